// The rules of kv_wexel's main window without its controls: the bindings of
// the program's one settings record, the enabling rules of the action
// buttons, and what each change, click and spin step does. A view creates
// the controls with the ids of control_ids.h, sets them up from the tables
// below and passes their events here.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/dialogs/model/data_exchange.h"
#include "kv_wexel/dialogs/model/spin_rules.h"

namespace kvwexel {

class PathChoosers;
class SettingsStore;
class UserInterface;

inline constexpr const char* kWindowTitle = "KV Wexel";

// The main window's spins, numeric edit and tooltips (in the order added).
std::span<const SpinSetup> MainWindowSpins();
std::span<const NumericFieldSetup> MainWindowNumericFields();
std::span<const Tooltip> MainWindowTooltips();

// Runs the advanced dialog on a copy of the record's options; its values
// when it ended with OK.
using AdvancedDialogRunner =
    std::function<std::optional<CompileSettings>(const CompileSettings& values, bool fastMode)>;

class MainWindowModel {
public:
    MainWindowModel(DialogView& view, UserInterface& ui, PathChoosers& choosers,
                    AdvancedDialogRunner runAdvancedDialog);
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Shows the record at its defaults, as the controls are created.
    void showDefaults();

    // What opening the window does after its controls exist: takes the tool
    // folder, loads the record from the store, lets adjust change it (the
    // command line's settings for this run), shows it and applies the
    // enabling rules.
    void initialise(SettingsStore& store, const std::string& toolDir,
                    const std::function<void(CompileSettings&)>& adjust = {});

    const CompileSettings& settings() const { return settings_; }

    // The user changed an edit's text.
    void textChanged(ControlId edit);
    // The user clicked a button (OK and Cancel included) or a radio button.
    void clicked(ControlId button);
    // A spin reported a step: delta below zero for down, else up.
    void spinStepped(ControlId spin, int delta);

    // Saves the committed record when OK is pressed; when it fails, an error
    // box says why and the window stays open, so nothing typed is lost.
    std::function<Outcome(const CompileSettings&)> saveOnOk;

private:
    void applyStartRule(const std::string& mapFile);
    void applyTextureRule(const std::string& mapFolder);
    void applySetupRule();
    // Shows a chosen path in its field (through a commit and a refresh);
    // false when the chooser was cancelled.
    bool takeChosenPath(const std::optional<std::string>& path, std::string CompileSettings::*field);

    void compileTypeClicked();
    void browseMapFile();
    void browseMapFolder();
    void browseGameDir();
    void browseModDir();
    void browseMapsDir();
    void start();
    void advancedOptions();
    void ok();

    DialogView& view_;
    UserInterface& ui_;
    PathChoosers& choosers_;
    AdvancedDialogRunner runAdvancedDialog_;
    CompileSettings settings_;
    DataExchange exchange_;
};

}  // namespace kvwexel
