// The main window of kv_wexel: the three shared folders, the map compile
// panel and the texture set panel over the program's one settings record.
#pragma once

#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/dialogs/data_exchange.h"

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

inline constexpr const char* kWindowTitle = "KV Wexel";

class MainWindow : public QDialog {
    Q_OBJECT
public:
    MainWindow(UserInterface& ui, Choosers& choosers, QWidget* parent = nullptr);

    // What opening the window does after its controls exist: takes the tool
    // folder, loads the record from the store, lets adjust change it (the
    // command line's settings for this run) and shows it.
    void initialise(SettingsStore& store, const std::string& toolDir,
                    const std::function<void(CompileSettings&)>& adjust = {});

    const CompileSettings& settings() const { return settings_; }

    // Runs the advanced dialog; true when it ended with OK. Tests drive the
    // dialog here instead of running it modally.
    std::function<bool(AdvancedOptionsDialog&)> runAdvancedDialog;

    // Saves the committed record when OK is pressed; when it fails, an error
    // box says why and the window stays open, so nothing typed is lost.
    std::function<Outcome(const CompileSettings&)> saveOnOk;

private:
    void createControls();
    void arrangeControls();
    void bindControls();
    void connectHandlers();
    void setUpSpins();

    void applyStartRule(const std::string& mapFile);
    void applyTextureRule(const std::string& mapFolder);
    void applySetupRule();
    // Shows a chosen path in its field (through a commit and a refresh);
    // false when the chooser was cancelled.
    bool takeChosenPath(const std::optional<std::string>& path, std::string CompileSettings::*field);

    void onMapFileChanged();
    void onMapFolderChanged();
    void onGameOrMapsDirChanged();
    void onModDirChanged();
    void onRadScaleChanged();
    void onCompileTypeClicked();
    void onSurfaceChopStepped(int delta);
    void onRadScaleStepped(int delta);
    void onBrowseMapFile();
    void onBrowseMapFolder();
    void onBrowseGameDir();
    void onBrowseModDir();
    void onBrowseMapsDir();
    void onStart();
    void onMakeWals();
    void onOpenFolder();
    void onSetup();
    void onAdvanced();
    void onOk();

    UserInterface& ui_;
    Choosers& choosers_;
    CompileSettings settings_;
    DataExchange exchange_;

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
