/*
 * Runs the main window's logic on one settings record and reaches the controls only through the
 * view. The constructor binds record fields to controls; from then on the user's changes are
 * committed into the record, and changes made here are shown by a refresh. Buttons are enabled by
 * asking CanRun about a default record that holds just the texts in question. A commit stops at
 * the first refused value, so the record can lag behind the window, and it matters whether a
 * method reads the view or the record.
 */
#include "kv_wexel/dialogs/model/main_window_model.h"

#include <algorithm>
#include <iterator>

#include "kv_wexel/core/actions.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/number_text.h"
#include "kv_wexel/dialogs/model/path_choosers.h"
#include "sys/path_text.h"

namespace kvwexel {
namespace {

// The limits of the threads, surface chop and bounces spins repeat the ranges bound in the
// constructor, and those of the chop also its step rule; change them together.
constexpr SpinSetup kSpins[] = {
    {IDC_THREADS_SPIN, IDC_THREADS, SpinKind::SetsBuddyNumber, 1, 64, 1},
    {IDC_SURFACE_CHOP_SPIN, IDC_SURFACE_CHOP, SpinKind::ReportsSteps, 240, 1024, 240},
    // Position 20 of 1..200 stands for 1.0 of 0.05..10 in steps of 0.05.
    {IDC_RAD_SCALE_SPIN, IDC_RAD_SCALE, SpinKind::ReportsSteps, 1, 200, 20},
    {IDC_RAD_BOUNCES_SPIN, IDC_RAD_BOUNCES, SpinKind::SetsBuddyNumber, 0, 16, 0},
};

constexpr NumericFieldSetup kNumericFields[] = {
    {IDC_RAD_SCALE, 4, false, 6},
};

constexpr Tooltip kTooltips[] = {
    {IDC_GAME_DIR, "The path to Korvane's data folder, e.g. C:\\Korvane\\data"},
    {IDC_MOD_DIR,
     "The path to the Korvane mod folder (optional), e.g. C:\\Korvane\\mymod  Compiled maps and "
     "textures will be copied here instead of Korvane's data folder."},
    {IDC_MAPS_DIR, "The path to the map editing folder, e.g. C:\\KVtools\\kvmapdev"},
    {IDC_MAP_FILE, "The path to the map or region file to compile, e.g. C:\\KVtools\\kvmapdev\\mymapset\\mymap.map"},
    {IDC_MAP_FOLDER,
     "The path to the map folder where the texture set is to be built, e.g. "
     "C:\\KVtools\\kvmapdev\\mymapset"},
    {IDC_CONFIGURE_AND_COPY, "Sets up configuration and batch files, and copies essential editing files."},
    {IDC_THREADS,
     "The number of computation threads for Qvis and Qrad/ArghRad to use, this should be the number "
     "of CPU cores in your system."},
    {IDC_SURFACE_CHOP,
     "The size of QBSP surface subdivisions, from 240 - 1024.  Larger values result in lower "
     "r_speeds."},
    {IDC_RAD_SCALE, "The lighting scale for Qrad/ArghRad to use, higher means brigher."},
    {IDC_RAD_BOUNCES, "The number of radiosity bounces for Qrad/ArghRad to use, higher means light spreads further."},
};

// A row points at either an integer or a float field and leaves the other pointer null.
// SpinStepped ignores a spin that has no row here.
const StepRule kStepRules[] = {
    {IDC_SURFACE_CHOP_SPIN, &CompileSettings::nSurfaceChop, nullptr, 16, 240, 1024},
    {IDC_RAD_SCALE_SPIN, nullptr, &CompileSettings::fRadScale, 0.05, 0.05, 10},
};

bool IsFastType(std::int32_t compileType) { return compileType == FastArghRad || compileType == FastQrad3; }

bool IsCompileTypeButton(ControlId button) {
    return std::find(std::begin(kCompileTypeButtons), std::end(kCompileTypeButtons), button) !=
           std::end(kCompileTypeButtons);
}

}  // namespace

// These spans point into tables that live as long as the program, so a view may keep them.
std::span<const SpinSetup> MainWindowSpins() { return kSpins; }
std::span<const NumericFieldSetup> MainWindowNumericFields() { return kNumericFields; }
std::span<const Tooltip> MainWindowTooltips() { return kTooltips; }

MainWindowModel::MainWindowModel(DialogView& view, UserInterface& ui, PathChoosers& choosers,
                                 AdvancedDialogRunner runAdvancedDialog)
    : view_(view), ui_(ui), choosers_(choosers), runAdvancedDialog_(std::move(runAdvancedDialog)), exchange_(view, ui) {
    // In the order the values are committed and shown.
    exchange_.BindText(IDC_MAP_FILE, settings_.MapFile);
    exchange_.BindText(IDC_MAP_FOLDER, settings_.MapFolder);
    // A number refused here or in the next binding ends the commit before the mod, game and maps
    // folders, which then keep their former values in the record.
    exchange_.BindDecimal(IDC_RAD_SCALE, settings_.fRadScale);
    exchange_.BindInteger(IDC_RAD_BOUNCES, settings_.nRadBounces, 0, 16);
    exchange_.BindMaxChars(IDC_MAP_FILE, kMaxMapPathLength);
    exchange_.BindMaxChars(IDC_MAP_FOLDER, kMaxMapPathLength);
    exchange_.BindText(IDC_MOD_DIR, settings_.ModDir);
    exchange_.BindText(IDC_GAME_DIR, settings_.GameDir);
    exchange_.BindText(IDC_MAPS_DIR, settings_.MapsDir);
    // The record stores the button's index, so the order of kCompileTypeButtons has to agree with
    // the compile type constants that IsFastType compares against.
    exchange_.BindRadioGroup({std::begin(kCompileTypeButtons), std::end(kCompileTypeButtons)}, settings_.nCompileType);
    exchange_.BindInteger(IDC_THREADS, settings_.nCompileThreads, 1, 64);
    exchange_.BindInteger(IDC_SURFACE_CHOP, settings_.nSurfaceChop, 240, 1024);
}

void MainWindowModel::ShowDefaults() { exchange_.Refresh(); }

void MainWindowModel::Initialise(const CompileSettings& loaded) {
    settings_ = loaded;
    exchange_.Refresh();
    // The refresh raises no TextChanged, so the enabling rules have to be applied by hand after
    // it.
    ApplyStartRule(settings_.MapFile);
    ApplyTextureRule(settings_.MapFolder);
    ApplySetupRule();
}

void MainWindowModel::ApplyStartRule(const std::string& mapFile) {
    // The other fields stay at their defaults, so the answer depends on the map file alone,
    // whatever else the record holds.
    CompileSettings shown;
    shown.MapFile = mapFile;
    view_.SetEnabled(IDC_START, CanRun(Action::Compile, shown));
}

void MainWindowModel::ApplyTextureRule(const std::string& mapFolder) {
    CompileSettings shown;
    shown.MapFolder = mapFolder;
    view_.SetEnabled(IDC_OPEN_IN_EXPLORER, CanRun(Action::OpenGfx, shown));
    view_.SetEnabled(IDC_MAKE_WALS, CanRun(Action::MakeWals, shown));
}

// On the texts the fields show, which a refused value before them in the
// bindings can keep out of the record.
void MainWindowModel::ApplySetupRule() {
    CompileSettings shown;
    shown.GameDir = view_.Text(IDC_GAME_DIR);
    shown.MapsDir = view_.Text(IDC_MAPS_DIR);
    view_.SetEnabled(IDC_CONFIGURE_AND_COPY, CanRun(Action::Setup, shown));
}

void MainWindowModel::TextChanged(ControlId edit) {
    switch (edit) {
        case IDC_MAP_FILE:
            // The rule reads the shown text and runs before the commit, so the button follows the
            // typing even when the commit is refused.
            ApplyStartRule(view_.Text(IDC_MAP_FILE));
            exchange_.Commit();
            break;
        case IDC_MAP_FOLDER:
            ApplyTextureRule(view_.Text(IDC_MAP_FOLDER));
            exchange_.Commit();
            break;
        case IDC_GAME_DIR:
        case IDC_MAPS_DIR:
            ApplySetupRule();
            exchange_.Commit();
            break;
        case IDC_MOD_DIR:
            exchange_.Commit();
            break;
        case IDC_RAD_SCALE:
            // Set ahead of the commit, so the record follows the typed text even where the commit
            // refuses it.
            settings_.fRadScale = LeadingNumber(DecimalEditText(view_, IDC_RAD_SCALE));
            exchange_.Commit();
            break;
        default:
            // The integer fields are taken at the next commit.
            break;
    }
}

void MainWindowModel::Clicked(ControlId button) {
    if (IsCompileTypeButton(button)) {
        CompileTypeClicked();
        return;
    }
    switch (button) {
        case IDC_BROWSE_MAP_FILE:
            BrowseMapFile();
            break;
        case IDC_BROWSE_MAP_FOLDER:
            BrowseMapFolder();
            break;
        case IDC_BROWSE_GAME_DIR:
            BrowseGameDir();
            break;
        case IDC_BROWSE_MOD_DIR:
            BrowseModDir();
            break;
        case IDC_BROWSE_MAPS_DIR:
            BrowseMapsDir();
            break;
        case IDC_START:
            Start();
            break;
        // This action and the two below use the record as last committed; unlike Start, they make
        // no commit first.
        case IDC_MAKE_WALS:
            (void)RunAction(Action::MakeWals, settings_, ui_);
            break;
        case IDC_OPEN_IN_EXPLORER:
            (void)RunAction(Action::OpenGfx, settings_, ui_);
            break;
        case IDC_CONFIGURE_AND_COPY:
            (void)RunAction(Action::Setup, settings_, ui_);
            break;
        case IDC_ADVANCED_OPTIONS:
            AdvancedOptions();
            break;
        case kOkButton:
            Ok();
            break;
        case kCancelButton:
            // Neither commits nor saves; the record keeps what earlier commits took.
            view_.EndDialog(false);
            break;
        default:
            break;
    }
}

// The spins that set their buddy's number do nothing else.
void MainWindowModel::SpinStepped(ControlId spin, int delta) {
    if (HasStepRule(kStepRules, spin)) {
        // Update commits first, so the step starts from a number just typed, and then shows the
        // result in the edit.
        exchange_.Update([&] { ApplyStepRule(kStepRules, spin, delta, settings_); });
    }
}

void MainWindowModel::CompileTypeClicked() {
    // The commit has to come first: it puts the clicked button's index into nCompileType, which is
    // then handed to SetCompileType.
    exchange_.Commit();
    SetCompileType(settings_, settings_.nCompileType);
}

bool MainWindowModel::TakeChosenPath(const std::optional<std::string>& path, std::string CompileSettings::*field) {
    if (!path) {
        return false;
    }
    // The path is stored after Update's commit and before its refresh. Stored any earlier, it
    // would be overwritten by the old text still in the edit.
    exchange_.Update([&] { settings_.*field = *path; });
    return true;
}

void MainWindowModel::BrowseMapFile() {
    if (TakeChosenPath(choosers_.ChooseMapFile(settings_.MapsDir), &CompileSettings::MapFile)) {
        // Showing the path raised no TextChanged, so the Start button is updated here.
        ApplyStartRule(settings_.MapFile);
    }
}

void MainWindowModel::BrowseMapFolder() {
    const std::string& preselect = settings_.MapsDir.empty() ? settings_.ToolDir : settings_.MapsDir;
    TakeChosenPath(choosers_.ChooseFolder("Select the folder for the texture set:", preselect),
                   &CompileSettings::MapFolder);
    // Runs after a cancel too, then with the folder the record already holds.
    ApplyTextureRule(settings_.MapFolder);
}

void MainWindowModel::BrowseGameDir() {
    const std::string preselect = sys::ThroughLastSeparator(settings_.ToolDir, sys::SystemPathRule());
    if (TakeChosenPath(choosers_.ChooseFolder("Select the Korvane data folder:", preselect),
                       &CompileSettings::GameDir)) {
        // This rule reads the edits, which works because Update has already shown the chosen
        // folder.
        ApplySetupRule();
    }
}

// No enabling rule follows, since none of them looks at the mod folder.
void MainWindowModel::BrowseModDir() {
    const std::string& base = settings_.GameDir.empty() ? settings_.ToolDir : settings_.GameDir;
    TakeChosenPath(choosers_.ChooseFolder("Select the Korvane mod folder:",
                                          sys::ThroughLastSeparator(base, sys::SystemPathRule())),
                   &CompileSettings::ModDir);
}

void MainWindowModel::BrowseMapsDir() {
    if (TakeChosenPath(choosers_.ChooseFolder("Select the root maps folder:", settings_.ToolDir),
                       &CompileSettings::MapsDir)) {
        ApplySetupRule();
    }
}

// A refused value has shown its message; the script is still written with
// the record as committed so far.
void MainWindowModel::Start() {
    // Takes integers typed since the last commit, as their edits don't commit on a change.
    exchange_.Commit();
    (void)RunAction(Action::Compile, settings_, ui_);
}

void MainWindowModel::AdvancedOptions() {
    exchange_.Commit();
    // The runner is called untested, so the constructor needs a callable one: an empty
    // std::function throws. A cancelled dialog returns nothing and leaves the record as committed.
    if (std::optional<CompileSettings> values = runAdvancedDialog_(settings_, IsFastType(settings_.nCompileType))) {
        settings_ = WithCompileOptions(settings_, *values);
        exchange_.Refresh();
    }
}

void MainWindowModel::Ok() {
    // Here a refused value stops the action, whereas Start goes on regardless.
    if (!exchange_.Commit()) {
        return;
    }
    // The callback is optional; without one the dialog ends with OK and nothing is saved here.
    if (saveOnOk) {
        if (Outcome saved = saveOnOk(settings_); !saved) {
            ui_.ShowMessage("Error", saved.Why(), MessageIcon::Error);
            return;
        }
    }
    view_.EndDialog(true);
}

}  // namespace kvwexel
