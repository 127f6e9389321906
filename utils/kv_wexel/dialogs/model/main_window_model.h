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

class MainWindowModel final : public DialogEvents {
public:
    MainWindowModel(DialogView& view, UserInterface& ui, PathChoosers& choosers,
                    AdvancedDialogRunner runAdvancedDialog);
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Shows the record at its defaults, as the controls are created.
    void ShowDefaults();

    // What opening the window does after its controls exist: takes the
    // record loaded for this run (the tool folder and the command line's
    // settings in it), shows it and applies the enabling rules.
    void Initialise(const CompileSettings& loaded);

    const CompileSettings& Settings() const { return settings_; }

    void TextChanged(ControlId edit) override;
    void Clicked(ControlId button) override;
    void SpinStepped(ControlId spin, int delta) override;

    // Saves the committed record when OK is pressed; when it fails, an error
    // box says why and the window stays open, so nothing typed is lost.
    std::function<Outcome(const CompileSettings&)> saveOnOk;

private:
    void ApplyStartRule(const std::string& mapFile);
    void ApplyTextureRule(const std::string& mapFolder);
    void ApplySetupRule();
    // Shows a chosen path in its field (through a commit and a refresh);
    // false when the chooser was cancelled.
    bool TakeChosenPath(const std::optional<std::string>& path, std::string CompileSettings::*field);

    void CompileTypeClicked();
    void BrowseMapFile();
    void BrowseMapFolder();
    void BrowseGameDir();
    void BrowseModDir();
    void BrowseMapsDir();
    void Start();
    void AdvancedOptions();
    void Ok();

    DialogView& view_;
    UserInterface& ui_;
    PathChoosers& choosers_;
    AdvancedDialogRunner runAdvancedDialog_;
    CompileSettings settings_;
    DataExchange exchange_;
};

}  // namespace kvwexel
