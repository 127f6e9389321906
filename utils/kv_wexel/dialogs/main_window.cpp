#include "kv_wexel/dialogs/main_window.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "kv_wexel/dialogs/advanced_options_dialog.h"
#include "kv_wexel/dialogs/choosers.h"
#include "kv_wexel/dialogs/dialog_layout.h"
#include "kv_wexel/dialogs/digits_edit.h"
#include "kv_wexel/dialogs/model/control_ids.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/spin_button.h"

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

SpinButton* MakeSpin(QLineEdit* buddy, ControlId buddyId, QWidget* parent) {
    return new SpinButton(buddy, *SpinOfBuddy(MainWindowSpins(), buddyId), parent);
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
    : QDialog(parent),
      ui_(ui),
      choosers_(choosers, this),
      view_(*this),
      model_(view_, ui, choosers_,
             [this](const CompileSettings& values, bool fastMode) { return runAdvanced(values, fastMode); }) {
    runAdvancedDialog = [](AdvancedOptionsDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    createControls();
    arrangeControls();
    registerControls();
    connectHandlers();
    model_.showDefaults();
}

// In the order of the window's template, which is the tab order.
void MainWindow::createControls() {
    using namespace main_ids;
    ok_ = MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
    cancel_ = MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
    gameDir_ = new QLineEdit(this);
    Describe(gameDir_, QStringLiteral("GameDir"));
    browseGameDir_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseGameDir"), this);
    modDir_ = new QLineEdit(this);
    Describe(modDir_, QStringLiteral("ModDir"));
    browseModDir_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseModDir"), this);
    mapsDir_ = new QLineEdit(this);
    Describe(mapsDir_, QStringLiteral("MapsDir"));
    browseMapsDir_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseMapsDir"), this);
    setup_ = MakeButton(QStringLiteral("Configure and Copy Files"), QStringLiteral("ConfigureAndCopyFiles"), this);
    mapFile_ = new QLineEdit(this);
    Describe(mapFile_, QStringLiteral("MapFile"));
    browseMapFile_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseMapFile"), this);
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        compileTypes_[i] = new QRadioButton(QString::fromLatin1(kCompileTypeCaptions[i]), this);
        compileTypes_[i]->setObjectName(QString::fromLatin1(kCompileTypeNames[i]));
    }
    threads_ = new DigitsEdit(this);
    Describe(threads_, QStringLiteral("nCompileThreads"));
    threadsSpin_ = MakeSpin(threads_, Threads, this);
    surfaceChop_ = new DigitsEdit(this);
    Describe(surfaceChop_, QStringLiteral("nSurfaceChop"));
    surfaceChopSpin_ = MakeSpin(surfaceChop_, SurfaceChop, this);
    radScale_ = new NumericEdit(this);
    Describe(radScale_, QStringLiteral("fRadScale"));
    radScaleSpin_ = MakeSpin(radScale_, RadScale, this);
    radBounces_ = new DigitsEdit(this);
    Describe(radBounces_, QStringLiteral("nRadBounces"));
    radBouncesSpin_ = MakeSpin(radBounces_, RadBounces, this);
    advanced_ = MakeButton(QStringLiteral("Advanced Compile Options..."), QStringLiteral("AdvancedCompileOptions"), this);
    start_ = MakeButton(QStringLiteral("Start!"), QStringLiteral("Start"), this);
    mapFolder_ = new QLineEdit(this);
    Describe(mapFolder_, QStringLiteral("MapFolder"));
    browseMapFolder_ = MakeButton(QStringLiteral("Browse..."), QStringLiteral("BrowseMapFolder"), this);
    openFolder_ = MakeButton(QStringLiteral("Open in Explorer"), QStringLiteral("OpenInExplorer"), this);
    makeWals_ = MakeButton(QStringLiteral("Make WALs!"), QStringLiteral("MakeWals"), this);
    threadsSpin_->setObjectName(QStringLiteral("nCompileThreadsSpin"));
    surfaceChopSpin_->setObjectName(QStringLiteral("nSurfaceChopSpin"));
    radScaleSpin_->setObjectName(QStringLiteral("fRadScaleSpin"));
    radBouncesSpin_->setObjectName(QStringLiteral("nRadBouncesSpin"));
    // Enter in a field opens the map file chooser rather than closing.
    browseMapFile_->setDefault(true);
    radScale_->setUp(MainWindowNumericFields()[0]);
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

// The controls by their template ids, for the model.
void MainWindow::registerControls() {
    using namespace main_ids;
    const std::pair<ControlId, QWidget*> controls[] = {
        {kOkButton, ok_},
        {kCancelButton, cancel_},
        {GameDir, gameDir_},
        {BrowseGameDir, browseGameDir_},
        {ModDir, modDir_},
        {BrowseModDir, browseModDir_},
        {MapsDir, mapsDir_},
        {BrowseMapsDir, browseMapsDir_},
        {ConfigureAndCopyFiles, setup_},
        {MapFile, mapFile_},
        {BrowseMapFile, browseMapFile_},
        {Threads, threads_},
        {ThreadsSpin, threadsSpin_},
        {SurfaceChop, surfaceChop_},
        {SurfaceChopSpin, surfaceChopSpin_},
        {RadScale, radScale_},
        {RadScaleSpin, radScaleSpin_},
        {RadBounces, radBounces_},
        {RadBouncesSpin, radBouncesSpin_},
        {AdvancedOptions, advanced_},
        {Start, start_},
        {MapFolder, mapFolder_},
        {BrowseMapFolder, browseMapFolder_},
        {OpenInExplorer, openFolder_},
        {MakeWals, makeWals_},
    };
    for (const auto& [id, control] : controls) {
        view_.add(id, control);
    }
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        view_.add(kCompileTypeButtons[i], compileTypes_[i]);
    }
    view_.addTooltips(MainWindowTooltips());
}

void MainWindow::connectHandlers() {
    using namespace main_ids;
    for (const auto& [id, edit] : {std::pair{MapFile, mapFile_}, {MapFolder, mapFolder_}, {GameDir, gameDir_},
                                   {MapsDir, mapsDir_}, {ModDir, modDir_}}) {
        connect(edit, &QLineEdit::textChanged, this, [this, id = id] { model_.textChanged(id); });
    }
    connect(radScale_, &QLineEdit::textChanged, this, [this] { model_.textChanged(RadScale); });
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        connect(compileTypes_[i], &QRadioButton::clicked, this,
                [this, id = kCompileTypeButtons[i]] { model_.clicked(id); });
    }
    for (const auto& [id, spin] : {std::pair{ThreadsSpin, threadsSpin_}, {SurfaceChopSpin, surfaceChopSpin_},
                                   {RadScaleSpin, radScaleSpin_}, {RadBouncesSpin, radBouncesSpin_}}) {
        connect(spin, &SpinButton::stepped, this, [this, id = id](int delta) { model_.spinStepped(id, delta); });
    }
    for (const auto& [id, button] :
         {std::pair{BrowseMapFile, browseMapFile_}, {BrowseMapFolder, browseMapFolder_},
          {BrowseGameDir, browseGameDir_}, {BrowseModDir, browseModDir_}, {BrowseMapsDir, browseMapsDir_},
          {Start, start_}, {MakeWals, makeWals_}, {OpenInExplorer, openFolder_}, {ConfigureAndCopyFiles, setup_},
          {AdvancedOptions, advanced_}, {kOkButton, ok_}, {kCancelButton, cancel_}}) {
        connect(button, &QPushButton::clicked, this, [this, id = id] { model_.clicked(id); });
    }
}

void MainWindow::initialise(SettingsStore& store, const std::string& toolDir,
                            const std::function<void(CompileSettings&)>& adjust) {
    model_.initialise(store, toolDir, adjust);
}

std::optional<CompileSettings> MainWindow::runAdvanced(const CompileSettings& values, bool fastMode) {
    AdvancedOptionsDialog dialog(values, fastMode, ui_, this);
    if (!runAdvancedDialog(dialog)) {
        return std::nullopt;
    }
    return dialog.values();
}

std::optional<std::string> MainWindow::OwnedChoosers::chooseMapFile(const std::string& startFolder) {
    return choosers_.chooseMapFile(owner_, startFolder);
}

std::optional<std::string> MainWindow::OwnedChoosers::chooseFolder(const std::string& title,
                                                                   const std::string& preselect) {
    return choosers_.chooseFolder(owner_, title, preselect);
}

}  // namespace kvwexel
