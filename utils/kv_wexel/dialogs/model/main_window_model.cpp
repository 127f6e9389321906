#include "kv_wexel/dialogs/model/main_window_model.h"

#include <algorithm>
#include <iterator>

#include "kv_wexel/core/actions.h"
#include "kv_wexel/core/settings_store.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/control_ids.h"
#include "kv_wexel/dialogs/model/number_text.h"
#include "kv_wexel/dialogs/model/path_choosers.h"
#include "sys/path_text.h"

namespace kvwexel {
namespace {

using namespace main_ids;

constexpr SpinSetup kSpins[] = {
    {ThreadsSpin, Threads, SpinKind::SetsBuddyNumber, 1, 64, 1},
    {SurfaceChopSpin, SurfaceChop, SpinKind::ReportsSteps, 240, 1024, 240},
    // Position 20 of 1..200 stands for 1.0 of 0.05..10 in steps of 0.05.
    {RadScaleSpin, RadScale, SpinKind::ReportsSteps, 1, 200, 20},
    {RadBouncesSpin, RadBounces, SpinKind::SetsBuddyNumber, 0, 16, 0},
};

constexpr NumericFieldSetup kNumericFields[] = {
    {RadScale, 4, false, 6},
};

constexpr Tooltip kTooltips[] = {
    {GameDir, "The path to Korvane's data folder, e.g. C:\\Korvane\\data"},
    {ModDir, "The path to the Korvane mod folder (optional), e.g. C:\\Korvane\\mymod  Compiled maps and "
             "textures will be copied here instead of Korvane's data folder."},
    {MapsDir, "The path to the map editing folder, e.g. C:\\KVtools\\kvmapdev"},
    {MapFile, "The path to the map or region file to compile, e.g. C:\\KVtools\\kvmapdev\\mymapset\\mymap.map"},
    {MapFolder, "The path to the map folder where the texture set is to be built, e.g. "
                "C:\\KVtools\\kvmapdev\\mymapset"},
    {ConfigureAndCopyFiles, "Sets up configuration and batch files, and copies essential editing files."},
    {Threads, "The number of computation threads for Qvis and Qrad/ArghRad to use, this should be the number "
              "of CPU cores in your system."},
    {SurfaceChop, "The size of QBSP surface subdivisions, from 240 - 1024.  Larger values result in lower "
                  "r_speeds."},
    {RadScale, "The lighting scale for Qrad/ArghRad to use, higher means brigher."},
    {RadBounces, "The number of radiosity bounces for Qrad/ArghRad to use, higher means light spreads further."},
};

const StepRule kStepRules[] = {
    {SurfaceChopSpin, &CompileSettings::nSurfaceChop, nullptr, 16, 240, 1024},
    {RadScaleSpin, nullptr, &CompileSettings::fRadScale, 0.05, 0.05, 10},
};

bool IsFastType(std::int32_t compileType) { return compileType == FastArghRad || compileType == FastQrad3; }

bool IsCompileTypeButton(ControlId button) {
    return std::find(std::begin(kCompileTypeButtons), std::end(kCompileTypeButtons), button) !=
           std::end(kCompileTypeButtons);
}

}  // namespace

std::span<const SpinSetup> MainWindowSpins() { return kSpins; }
std::span<const NumericFieldSetup> MainWindowNumericFields() { return kNumericFields; }
std::span<const Tooltip> MainWindowTooltips() { return kTooltips; }

MainWindowModel::MainWindowModel(DialogView& view, UserInterface& ui, PathChoosers& choosers,
                                 AdvancedDialogRunner runAdvancedDialog)
    : view_(view),
      ui_(ui),
      choosers_(choosers),
      runAdvancedDialog_(std::move(runAdvancedDialog)),
      exchange_(view, ui) {
    // In the order the values are committed and shown.
    exchange_.bindText(MapFile, settings_.MapFile);
    exchange_.bindText(MapFolder, settings_.MapFolder);
    exchange_.bindDecimal(RadScale, settings_.fRadScale);
    exchange_.bindInteger(RadBounces, settings_.nRadBounces, 0, 16);
    exchange_.bindMaxChars(MapFile, kMaxMapPathLength);
    exchange_.bindMaxChars(MapFolder, kMaxMapPathLength);
    exchange_.bindText(ModDir, settings_.ModDir);
    exchange_.bindText(GameDir, settings_.GameDir);
    exchange_.bindText(MapsDir, settings_.MapsDir);
    exchange_.bindRadioGroup({std::begin(kCompileTypeButtons), std::end(kCompileTypeButtons)},
                             settings_.nCompileType);
    exchange_.bindInteger(Threads, settings_.nCompileThreads, 1, 64);
    exchange_.bindInteger(SurfaceChop, settings_.nSurfaceChop, 240, 1024);
}

void MainWindowModel::showDefaults() { exchange_.refresh(); }

void MainWindowModel::initialise(SettingsStore& store, const std::string& toolDir,
                                 const std::function<void(CompileSettings&)>& adjust) {
    settings_.ToolDir = toolDir;
    LoadSettings(store, settings_);
    if (adjust) {
        adjust(settings_);
    }
    exchange_.refresh();
    applyStartRule(settings_.MapFile);
    applyTextureRule(settings_.MapFolder);
    applySetupRule();
}

void MainWindowModel::applyStartRule(const std::string& mapFile) {
    view_.setEnabled(Start, CanStartCompile(mapFile));
}

void MainWindowModel::applyTextureRule(const std::string& mapFolder) {
    const bool enabled = CanBuildTextureSet(mapFolder);
    view_.setEnabled(OpenInExplorer, enabled);
    view_.setEnabled(MakeWals, enabled);
}

void MainWindowModel::applySetupRule() {
    view_.setEnabled(ConfigureAndCopyFiles, CanRunSetup(view_.text(GameDir), view_.text(MapsDir)));
}

void MainWindowModel::textChanged(ControlId edit) {
    switch (edit) {
    case MapFile:
        applyStartRule(view_.text(MapFile));
        exchange_.commit();
        break;
    case MapFolder:
        applyTextureRule(view_.text(MapFolder));
        exchange_.commit();
        break;
    case GameDir:
    case MapsDir:
        applySetupRule();
        exchange_.commit();
        break;
    case ModDir:
        exchange_.commit();
        break;
    case RadScale:
        settings_.fRadScale = LeadingNumber(DecimalEditText(view_, RadScale));
        exchange_.commit();
        break;
    default:
        // The integer fields are taken at the next commit.
        break;
    }
}

void MainWindowModel::clicked(ControlId button) {
    if (IsCompileTypeButton(button)) {
        compileTypeClicked();
        return;
    }
    switch (button) {
    case BrowseMapFile: browseMapFile(); break;
    case BrowseMapFolder: browseMapFolder(); break;
    case BrowseGameDir: browseGameDir(); break;
    case BrowseModDir: browseModDir(); break;
    case BrowseMapsDir: browseMapsDir(); break;
    case Start: start(); break;
    case MakeWals: RunTextureSet(settings_, ui_); break;
    case OpenInExplorer: OpenTextureFolder(settings_, ui_); break;
    case ConfigureAndCopyFiles: RunSetup(settings_, ui_); break;
    case AdvancedOptions: advancedOptions(); break;
    case kOkButton: ok(); break;
    case kCancelButton: view_.endDialog(false); break;
    default: break;
    }
}

// The spins that set their buddy's number do nothing else.
void MainWindowModel::spinStepped(ControlId spin, int delta) {
    if (HasStepRule(kStepRules, spin)) {
        exchange_.update([&] { ApplyStepRule(kStepRules, spin, delta, settings_); });
    }
}

void MainWindowModel::compileTypeClicked() {
    exchange_.commit();
    SetCompileType(settings_, settings_.nCompileType);
}

bool MainWindowModel::takeChosenPath(const std::optional<std::string>& path,
                                     std::string CompileSettings::*field) {
    if (!path) {
        return false;
    }
    exchange_.update([&] { settings_.*field = *path; });
    return true;
}

void MainWindowModel::browseMapFile() {
    if (takeChosenPath(choosers_.chooseMapFile(settings_.MapsDir), &CompileSettings::MapFile)) {
        applyStartRule(settings_.MapFile);
    }
}

void MainWindowModel::browseMapFolder() {
    const std::string& preselect = settings_.MapsDir.empty() ? settings_.ToolDir : settings_.MapsDir;
    takeChosenPath(choosers_.chooseFolder("Select the folder for the texture set:", preselect),
                   &CompileSettings::MapFolder);
    applyTextureRule(settings_.MapFolder);
}

void MainWindowModel::browseGameDir() {
    if (takeChosenPath(choosers_.chooseFolder("Select the Korvane data folder:", sys::ThroughLastSeparator(settings_.ToolDir, sys::SystemPathRule())),
                       &CompileSettings::GameDir)) {
        applySetupRule();
    }
}

void MainWindowModel::browseModDir() {
    const std::string& base = settings_.GameDir.empty() ? settings_.ToolDir : settings_.GameDir;
    takeChosenPath(choosers_.chooseFolder("Select the Korvane mod folder:", sys::ThroughLastSeparator(base, sys::SystemPathRule())),
                   &CompileSettings::ModDir);
}

void MainWindowModel::browseMapsDir() {
    if (takeChosenPath(choosers_.chooseFolder("Select the root maps folder:", settings_.ToolDir),
                       &CompileSettings::MapsDir)) {
        applySetupRule();
    }
}

// A refused value has shown its message; the script is still written with
// the record as committed so far.
void MainWindowModel::start() {
    exchange_.commit();
    RunMapCompile(settings_, ui_);
}

void MainWindowModel::advancedOptions() {
    exchange_.commit();
    if (std::optional<CompileSettings> values = runAdvancedDialog_(settings_, IsFastType(settings_.nCompileType))) {
        settings_ = WithCompileOptions(settings_, *values);
        exchange_.refresh();
    }
}

void MainWindowModel::ok() {
    if (!exchange_.commit()) {
        return;
    }
    if (saveOnOk) {
        if (Outcome saved = saveOnOk(settings_); !saved) {
            ui_.ShowMessage("Error", saved.Why(), MessageIcon::Error);
            return;
        }
    }
    view_.endDialog(true);
}

}  // namespace kvwexel
