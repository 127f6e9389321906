#include "kv_wexel/dialogs/main_window.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "kv_wexel/core/actions.h"
#include "kv_wexel/core/settings_store.h"
#include "kv_wexel/core/user_paths.h"
#include "kv_wexel/dialogs/advanced_options_dialog.h"
#include "kv_wexel/dialogs/choosers.h"
#include "kv_wexel/dialogs/dialog_layout.h"
#include "kv_wexel/dialogs/digits_edit.h"
#include "kv_wexel/dialogs/number_text.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/spin_button.h"
#include "kv_wexel/dialogs/spin_steps.h"

namespace kvwexel {
namespace {

constexpr const char* kCompileTypeCaptions[] = {
    "Full ArghRad", "Full Qrad3", "Fast ArghRad", "Fast Qrad3",
    "Relight ArghRad", "Relight Qrad3", "Entities Only", "Leak Test",
};
constexpr const char* kCompileTypeNames[] = {
    "FullArghRad", "FullQrad3", "FastArghRad", "FastQrad3",
    "RelightArghRad", "RelightQrad3", "EntitiesOnly", "LeakTest",
};

constexpr int kPathEditUnits = 212;

bool IsFastType(std::int32_t compileType) {
    return compileType == FastArghRad || compileType == FastQrad3;
}

QLabel* RightLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A labelled path edit with its "Browse..." button as one grid row; the
// label column is as wide in every group, so the edits line up.
void AddPathRow(QGridLayout* grid, int row, const char* label, QLineEdit* edit, QPushButton* browse) {
    QLabel* text = RightLabel(label, edit->parentWidget());
    grid->addWidget(text, row, 0);
    int widest = 0;
    for (const char* other : {"Game Path", "Mod Path", "Maps Path", "Map File", "Map Folder"}) {
        widest = std::max(widest, text->fontMetrics().horizontalAdvance(QString::fromLatin1(other)));
    }
    grid->setColumnMinimumWidth(0, widest + 2);
    edit->setMinimumWidth(DialogUnitsWide(edit, kPathEditUnits));
    grid->addWidget(edit, row, 1);
    grid->addWidget(browse, row, 2);
}

}  // namespace

MainWindow::MainWindow(UserInterface& ui, Choosers& choosers, QWidget* parent)
    : QDialog(parent), ui_(ui), choosers_(choosers), exchange_(ui) {
    runAdvancedDialog = [](AdvancedOptionsDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    createControls();
    arrangeControls();
    bindControls();
    connectHandlers();
    exchange_.refresh();
}

// In the order of the window's template, which is the tab order.
void MainWindow::createControls() {
    ok_ = MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
    cancel_ = MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
    gameDir_ = new QLineEdit(this);
    Describe(gameDir_, QStringLiteral("GameDir"), "The path to Korvane's data folder, e.g. C:\\Korvane\\data");
    browseGameDir_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseGameDir"), this);
    modDir_ = new QLineEdit(this);
    Describe(modDir_, QStringLiteral("ModDir"),
             "The path to the Korvane mod folder (optional), e.g. C:\\Korvane\\mymod  Compiled maps and "
             "textures will be copied here instead of Korvane's data folder.");
    browseModDir_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseModDir"), this);
    mapsDir_ = new QLineEdit(this);
    Describe(mapsDir_, QStringLiteral("MapsDir"), "The path to the map editing folder, e.g. C:\\KVtools\\kvmapdev");
    browseMapsDir_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseMapsDir"), this);
    setup_ = MakeButton(QStringLiteral("Configure and Copy Files"), QStringLiteral("ConfigureAndCopyFiles"), this);
    setup_->setToolTip(QStringLiteral("Sets up configuration and batch files, and copies essential editing files."));
    mapFile_ = new QLineEdit(this);
    Describe(mapFile_, QStringLiteral("MapFile"),
             "The path to the map or region file to compile, e.g. C:\\KVtools\\kvmapdev\\mymapset\\mymap.map");
    browseMapFile_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseMapFile"), this);
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        compileTypes_[i] = new QRadioButton(QString::fromLatin1(kCompileTypeCaptions[i]), this);
        compileTypes_[i]->setObjectName(QString::fromLatin1(kCompileTypeNames[i]));
    }
    threads_ = new DigitsEdit(this);
    Describe(threads_, QStringLiteral("nCompileThreads"),
             "The number of computation threads for Qvis and Qrad/ArghRad to use, this should be the number "
             "of CPU cores in your system.");
    threadsSpin_ = new SpinButton(threads_, SpinButton::Mode::SetsBuddyNumber, this);
    surfaceChop_ = new DigitsEdit(this);
    Describe(surfaceChop_, QStringLiteral("nSurfaceChop"),
             "The size of QBSP surface subdivisions, from 240 - 1024.  Larger values result in lower r_speeds.");
    surfaceChopSpin_ = new SpinButton(surfaceChop_, SpinButton::Mode::ReportsSteps, this);
    radScale_ = new NumericEdit(this);
    Describe(radScale_, QStringLiteral("fRadScale"),
             "The lighting scale for Qrad/ArghRad to use, higher means brigher.");
    radScaleSpin_ = new SpinButton(radScale_, SpinButton::Mode::ReportsSteps, this);
    radBounces_ = new DigitsEdit(this);
    Describe(radBounces_, QStringLiteral("nRadBounces"),
             "The number of radiosity bounces for Qrad/ArghRad to use, higher means light spreads further.");
    radBouncesSpin_ = new SpinButton(radBounces_, SpinButton::Mode::SetsBuddyNumber, this);
    advanced_ = MakeButton(QStringLiteral("Advanced Compile Options..."), QStringLiteral("AdvancedCompileOptions"), this);
    start_ = MakeButton(QStringLiteral("Start!"), QStringLiteral("Start"), this);
    mapFolder_ = new QLineEdit(this);
    Describe(mapFolder_, QStringLiteral("MapFolder"),
             "The path to the map folder where the texture set is to be built, e.g. C:\\KVtools\\kvmapdev\\mymapset");
    browseMapFolder_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseMapFolder"), this);
    openFolder_ = MakeButton(QStringLiteral("Open in Explorer"), QStringLiteral("OpenInExplorer"), this);
    makeWals_ = MakeButton(QStringLiteral("Make WALs!"), QStringLiteral("MakeWals"), this);
    threadsSpin_->setObjectName(QStringLiteral("nCompileThreadsSpin"));
    surfaceChopSpin_->setObjectName(QStringLiteral("nSurfaceChopSpin"));
    radScaleSpin_->setObjectName(QStringLiteral("fRadScaleSpin"));
    radBouncesSpin_->setObjectName(QStringLiteral("nRadBouncesSpin"));
    // Enter in a field opens the map file chooser rather than closing.
    browseMapFile_->setDefault(true);
    setUpSpins();
}

void MainWindow::setUpSpins() {
    threadsSpin_->setRange(1, 64);
    radBouncesSpin_->setRange(0, 16);
    radScale_->setTypingLimit(4);
    radScale_->bAllowNegative = false;
}

void MainWindow::arrangeControls() {
    auto* shared = new QGroupBox(QStringLiteral("Shared Settings"), this);
    auto* sharedGrid = new QGridLayout(shared);
    AddPathRow(sharedGrid, 0, "Game Path", gameDir_, browseGameDir_);
    AddPathRow(sharedGrid, 1, "Mod Path", modDir_, browseModDir_);
    AddPathRow(sharedGrid, 2, "Maps Path", mapsDir_, browseMapsDir_);
    sharedGrid->addLayout(Centred(setup_), 3, 0, 1, 3);

    auto* compile = new QGroupBox(QStringLiteral("Map Compile"), this);
    auto* compileColumn = new QVBoxLayout(compile);
    auto* mapFileGrid = new QGridLayout;
    AddPathRow(mapFileGrid, 0, "Map File", mapFile_, browseMapFile_);
    compileColumn->addLayout(mapFileGrid);
    auto* radios = new QGridLayout;
    radios->setColumnMinimumWidth(0, DialogUnitsWide(this, 50));
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        radios->addWidget(compileTypes_[i], static_cast<int>(i % 4), 1 + static_cast<int>(i / 4));
    }
    radios->setColumnStretch(3, 1);
    compileColumn->addLayout(radios);
    auto* numbers = new QGridLayout;
    numbers->addWidget(RightLabel("Threads", compile), 0, 0);
    numbers->addLayout(EditWithSpin(threads_, 32, threadsSpin_), 0, 1);
    numbers->addWidget(RightLabel("Surface subdivide size", compile), 0, 3);
    numbers->addLayout(EditWithSpin(surfaceChop_, 40, surfaceChopSpin_), 0, 4);
    numbers->addWidget(RightLabel("Radiosity Scale", compile), 1, 0);
    numbers->addLayout(EditWithSpin(radScale_, 32, radScaleSpin_), 1, 1);
    numbers->addWidget(RightLabel("Radiosity Bounces", compile), 1, 3);
    numbers->addLayout(EditWithSpin(radBounces_, 32, radBouncesSpin_), 1, 4);
    numbers->setColumnMinimumWidth(2, DialogUnitsWide(this, 24));
    numbers->setColumnStretch(5, 1);
    compileColumn->addLayout(numbers);
    compileColumn->addLayout(Centred(advanced_));
    start_->setMinimumSize(DialogUnitsWide(this, 70), start_->sizeHint().height() * 5 / 4);
    compileColumn->addLayout(Centred(start_));

    auto* texture = new QGroupBox(QStringLiteral("Texture Set Generation"), this);
    auto* textureGrid = new QGridLayout(texture);
    AddPathRow(textureGrid, 0, "Map Folder", mapFolder_, browseMapFolder_);
    textureGrid->addWidget(openFolder_, 1, 1, Qt::AlignLeft);
    makeWals_->setMinimumSize(DialogUnitsWide(this, 70), makeWals_->sizeHint().height() * 5 / 4);
    textureGrid->addLayout(Centred(makeWals_), 2, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ok_, cancel_}) {
        button->setMinimumWidth(DialogUnitsWide(this, 50));
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* window = new QVBoxLayout(this);
    window->addWidget(shared);
    window->addWidget(compile);
    window->addWidget(texture);
    window->addLayout(buttons);
    // Fixed size, as large as the texts need.
    window->setSizeConstraint(QLayout::SetFixedSize);
}

// In the order the values are committed and shown.
void MainWindow::bindControls() {
    exchange_.bindText(mapFile_, settings_.MapFile);
    exchange_.bindText(mapFolder_, settings_.MapFolder);
    exchange_.bindDecimal(radScale_, settings_.fRadScale);
    exchange_.bindInteger(radBounces_, settings_.nRadBounces, 0, 16);
    exchange_.bindMaxChars(mapFile_, kMaxMapPathLength);
    exchange_.bindMaxChars(mapFolder_, kMaxMapPathLength);
    exchange_.bindText(modDir_, settings_.ModDir);
    exchange_.bindText(gameDir_, settings_.GameDir);
    exchange_.bindText(mapsDir_, settings_.MapsDir);
    exchange_.bindRadioGroup({compileTypes_.begin(), compileTypes_.end()}, settings_.nCompileType);
    exchange_.bindInteger(threads_, settings_.nCompileThreads, 1, 64);
    exchange_.bindInteger(surfaceChop_, settings_.nSurfaceChop, 240, 1024);
}

void MainWindow::connectHandlers() {
    connect(mapFile_, &QLineEdit::textChanged, this, &MainWindow::onMapFileChanged);
    connect(mapFolder_, &QLineEdit::textChanged, this, &MainWindow::onMapFolderChanged);
    connect(gameDir_, &QLineEdit::textChanged, this, &MainWindow::onGameOrMapsDirChanged);
    connect(mapsDir_, &QLineEdit::textChanged, this, &MainWindow::onGameOrMapsDirChanged);
    connect(modDir_, &QLineEdit::textChanged, this, &MainWindow::onModDirChanged);
    connect(radScale_, &QLineEdit::textChanged, this, &MainWindow::onRadScaleChanged);
    for (QRadioButton* button : compileTypes_) {
        connect(button, &QRadioButton::clicked, this, &MainWindow::onCompileTypeClicked);
    }
    connect(surfaceChopSpin_, &SpinButton::stepped, this, &MainWindow::onSurfaceChopStepped);
    connect(radScaleSpin_, &SpinButton::stepped, this, &MainWindow::onRadScaleStepped);
    connect(browseMapFile_, &QPushButton::clicked, this, &MainWindow::onBrowseMapFile);
    connect(browseMapFolder_, &QPushButton::clicked, this, &MainWindow::onBrowseMapFolder);
    connect(browseGameDir_, &QPushButton::clicked, this, &MainWindow::onBrowseGameDir);
    connect(browseModDir_, &QPushButton::clicked, this, &MainWindow::onBrowseModDir);
    connect(browseMapsDir_, &QPushButton::clicked, this, &MainWindow::onBrowseMapsDir);
    connect(start_, &QPushButton::clicked, this, &MainWindow::onStart);
    connect(makeWals_, &QPushButton::clicked, this, &MainWindow::onMakeWals);
    connect(openFolder_, &QPushButton::clicked, this, &MainWindow::onOpenFolder);
    connect(setup_, &QPushButton::clicked, this, &MainWindow::onSetup);
    connect(advanced_, &QPushButton::clicked, this, &MainWindow::onAdvanced);
    connect(ok_, &QPushButton::clicked, this, &MainWindow::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void MainWindow::initialise(SettingsStore& store, const std::string& toolDir,
                            const std::function<void(CompileSettings&)>& adjust) {
    settings_.ToolDir = toolDir;
    loadSettings(store, settings_);
    if (adjust) {
        adjust(settings_);
    }
    exchange_.refresh();
    applyStartRule(settings_.MapFile);
    applyTextureRule(settings_.MapFolder);
    applySetupRule();
}

void MainWindow::applyStartRule(const std::string& mapFile) { start_->setEnabled(CanStartCompile(mapFile)); }

void MainWindow::applyTextureRule(const std::string& mapFolder) {
    const bool enabled = CanBuildTextureSet(mapFolder);
    openFolder_->setEnabled(enabled);
    makeWals_->setEnabled(enabled);
}

void MainWindow::applySetupRule() {
    setup_->setEnabled(CanRunSetup(gameDir_->text().toStdString(), mapsDir_->text().toStdString()));
}

void MainWindow::onMapFileChanged() {
    applyStartRule(mapFile_->text().toStdString());
    exchange_.commit();
}

void MainWindow::onMapFolderChanged() {
    applyTextureRule(mapFolder_->text().toStdString());
    exchange_.commit();
}

void MainWindow::onGameOrMapsDirChanged() {
    applySetupRule();
    exchange_.commit();
}

void MainWindow::onModDirChanged() { exchange_.commit(); }

void MainWindow::onRadScaleChanged() {
    settings_.fRadScale = LeadingNumber(EditTextToCDecimal(radScale_->text()));
    exchange_.commit();
}

void MainWindow::onCompileTypeClicked() {
    exchange_.commit();
    SetCompileType(settings_, settings_.nCompileType);
}

bool MainWindow::takeChosenPath(const std::optional<std::string>& path, std::string CompileSettings::*field) {
    if (!path) {
        return false;
    }
    exchange_.update([&] { settings_.*field = *path; });
    return true;
}

void MainWindow::onSurfaceChopStepped(int delta) {
    exchange_.update([&] { settings_.nSurfaceChop = StepInteger(settings_.nSurfaceChop, delta, 16, 240, 1024); });
}

void MainWindow::onRadScaleStepped(int delta) {
    exchange_.update([&] { settings_.fRadScale = StepDecimal(settings_.fRadScale, delta, 0.05f, 0.05f, 10.0f); });
}

void MainWindow::onBrowseMapFile() {
    if (takeChosenPath(choosers_.chooseMapFile(this, settings_.MapsDir), &CompileSettings::MapFile)) {
        applyStartRule(settings_.MapFile);
    }
}

void MainWindow::onBrowseMapFolder() {
    const std::string& preselect = settings_.MapsDir.empty() ? settings_.ToolDir : settings_.MapsDir;
    takeChosenPath(choosers_.chooseFolder(this, "Select the folder for the texture set:", preselect),
                   &CompileSettings::MapFolder);
    applyTextureRule(settings_.MapFolder);
}

void MainWindow::onBrowseGameDir() {
    if (takeChosenPath(choosers_.chooseFolder(this, "Select the Korvane data folder:",
                                              ThroughLastSeparator(settings_.ToolDir)),
                       &CompileSettings::GameDir)) {
        applySetupRule();
    }
}

void MainWindow::onBrowseModDir() {
    const std::string& base = settings_.GameDir.empty() ? settings_.ToolDir : settings_.GameDir;
    takeChosenPath(choosers_.chooseFolder(this, "Select the Korvane mod folder:", ThroughLastSeparator(base)),
                   &CompileSettings::ModDir);
}

void MainWindow::onBrowseMapsDir() {
    if (takeChosenPath(choosers_.chooseFolder(this, "Select the root maps folder:", settings_.ToolDir),
                       &CompileSettings::MapsDir)) {
        applySetupRule();
    }
}

// A refused value has shown its message; the script is still written with
// the record as committed so far.
void MainWindow::onStart() {
    exchange_.commit();
    runMapCompile(settings_, ui_);
}

void MainWindow::onMakeWals() { runTextureSet(settings_, ui_); }

void MainWindow::onOpenFolder() { openTextureFolder(settings_, ui_); }

void MainWindow::onSetup() { runSetup(settings_, ui_); }

void MainWindow::onAdvanced() {
    exchange_.commit();
    AdvancedOptionsDialog dialog(settings_, IsFastType(settings_.nCompileType), ui_, this);
    if (runAdvancedDialog(dialog)) {
        settings_ = WithCompileOptions(settings_, dialog.values());
        exchange_.refresh();
    }
}

void MainWindow::onOk() {
    if (!exchange_.commit()) {
        return;
    }
    if (saveOnOk) {
        if (Outcome saved = saveOnOk(settings_); !saved) {
            ui_.ShowMessage("Error", saved.why(), MessageIcon::Error);
            return;
        }
    }
    accept();
}

}  // namespace kvwexel
