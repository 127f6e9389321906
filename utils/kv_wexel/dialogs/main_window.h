// The main window of kv_wexel in Qt: the three shared folders, the map
// compile panel and the texture set panel. It creates the controls and
// passes their events to the window's model, which holds the rules and the
// program's one settings record.
#pragma once

#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/model/path_choosers.h"
#include "kv_wexel/dialogs/qt_dialog_view.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvwexel {

class AdvancedOptionsDialog;
class Choosers;
class DigitsEdit;
class NumericEdit;
class SettingsStore;
class SpinButton;
class UserInterface;

class MainWindow : public QDialog {
    Q_OBJECT
public:
    MainWindow(UserInterface& ui, Choosers& choosers, QWidget* parent = nullptr);

    // What opening the window does after its controls exist: takes the tool
    // folder, loads the record from the store, lets adjust change it (the
    // command line's settings for this run) and shows it.
    void initialise(SettingsStore& store, const std::string& toolDir,
                    const std::function<void(CompileSettings&)>& adjust = {});

    const CompileSettings& settings() const { return model_.settings(); }

    // Runs the advanced dialog; true when it ended with OK. Tests drive the
    // dialog here instead of running it modally.
    std::function<bool(AdvancedOptionsDialog&)> runAdvancedDialog;

    // Saves the committed record when OK is pressed; when it fails, an error
    // box says why and the window stays open, so nothing typed is lost.
    void setSaveOnOk(std::function<Outcome(const CompileSettings&)> save) { model_.saveOnOk = std::move(save); }

private:
    // The choosers of the model, owned by this window.
    class OwnedChoosers : public PathChoosers {
    public:
        OwnedChoosers(Choosers& choosers, QWidget* owner) : choosers_(choosers), owner_(owner) {}
        std::optional<std::string> chooseMapFile(const std::string& startFolder) override;
        std::optional<std::string> chooseFolder(const std::string& title, const std::string& preselect) override;

    private:
        Choosers& choosers_;
        QWidget* owner_;
    };

    void createControls();
    void arrangeControls();
    void registerControls();
    void connectHandlers();
    std::optional<CompileSettings> runAdvanced(const CompileSettings& values, bool fastMode);

    UserInterface& ui_;
    OwnedChoosers choosers_;
    QtDialogView view_;
    MainWindowModel model_;

    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* gameDir_ = nullptr;
    QPushButton* browseGameDir_ = nullptr;
    QLineEdit* modDir_ = nullptr;
    QPushButton* browseModDir_ = nullptr;
    QLineEdit* mapsDir_ = nullptr;
    QPushButton* browseMapsDir_ = nullptr;
    QPushButton* setup_ = nullptr;
    QLineEdit* mapFile_ = nullptr;
    QPushButton* browseMapFile_ = nullptr;
    std::array<QRadioButton*, 8> compileTypes_{};
    DigitsEdit* threads_ = nullptr;
    SpinButton* threadsSpin_ = nullptr;
    DigitsEdit* surfaceChop_ = nullptr;
    SpinButton* surfaceChopSpin_ = nullptr;
    NumericEdit* radScale_ = nullptr;
    SpinButton* radScaleSpin_ = nullptr;
    DigitsEdit* radBounces_ = nullptr;
    SpinButton* radBouncesSpin_ = nullptr;
    QPushButton* advanced_ = nullptr;
    QPushButton* start_ = nullptr;
    QLineEdit* mapFolder_ = nullptr;
    QPushButton* browseMapFolder_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QPushButton* makeWals_ = nullptr;
};

}  // namespace kvwexel
