/*
 * Builds the main window: three titled groups for the paths, the map compile and the texture set,
 * above OK and Cancel. The constructor runs CreateControls, ArrangeControls and RegisterControls
 * in that order, because the last two use the pointers that the first one sets. Creation decides
 * the tab order, arranging decides only the place on screen, and registering makes each control
 * known to view_ under its id. No field gets a value here; that comes later through the view.
 */
#include "kv_wexel/dialogs/main_window.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "kv_wexel/dialogs/dialog_layout.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/spin_button.h"

namespace kvwexel {
namespace {

// Read by index, so the order must match kCompileTypeButtons, which gives the same radio button
// its id. The first four entries form the left column on screen and the last four the right one.
constexpr const char* kCompileTypeCaptions[] = {
    "Full ArghRad",    "Full Qrad3",    "Fast ArghRad",  "Fast Qrad3",
    "Relight ArghRad", "Relight Qrad3", "Entities Only", "Leak Test",
};

// The least width of a path edit, in dialog units: with an average letter of 7 pixels it is 212 *
// 7 / 4 = 371 pixels.
constexpr int kPathEditUnits = 212;

// The result of the lookup is used at once, so buddyId must have an entry in MainWindowSpins().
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
    // Measures all the captions used for path rows, not just this one, in the label's own font. A
    // new caption has to join the list; if it is longer than the rest and missing here, it widens
    // only its own group and the edits no longer line up.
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

MainWindow::MainWindow(QWidget* parent) : QDialog(parent), view_(*this) {
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    // Has a minimise button but none to maximise, which goes with the fixed size set in
    // ArrangeControls.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    CreateControls();
    ArrangeControls();
    RegisterControls();
}

// In the order of the window's template, which is the tab order.
void MainWindow::CreateControls() {
    ok_ = MakeButton(QStringLiteral("OK"), this);
    cancel_ = MakeButton(QStringLiteral("Cancel"), this);
    gameDir_ = new QLineEdit(this);
    browseGameDir_ = MakeButton(QStringLiteral("Browse..."), this);
    modDir_ = new QLineEdit(this);
    browseModDir_ = MakeButton(QStringLiteral("Browse..."), this);
    mapsDir_ = new QLineEdit(this);
    browseMapsDir_ = MakeButton(QStringLiteral("Browse..."), this);
    setup_ = MakeButton(QStringLiteral("Configure and Copy Files"), this);
    mapFile_ = new QLineEdit(this);
    browseMapFile_ = MakeButton(QStringLiteral("Browse..."), this);
    // The position in compileTypes_ ties a button to its caption here, to its cell in
    // ArrangeControls and to its id in RegisterControls.
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        compileTypes_[i] = new QRadioButton(QString::fromLatin1(kCompileTypeCaptions[i]), this);
    }
    // In each of these pairs the edit comes first, because the spin is built on it.
    threads_ = new DigitsEdit(this);
    threadsSpin_ = MakeSpin(threads_, IDC_THREADS, this);
    surfaceChop_ = new DigitsEdit(this);
    surfaceChopSpin_ = MakeSpin(surfaceChop_, IDC_SURFACE_CHOP, this);
    // Takes the first numeric setup by position, so the entry for the radiosity scale must stay at
    // the front of MainWindowNumericFields().
    radScale_ = new NumericEdit(MainWindowNumericFields()[0], this);
    radScaleSpin_ = MakeSpin(radScale_, IDC_RAD_SCALE, this);
    radBounces_ = new DigitsEdit(this);
    radBouncesSpin_ = MakeSpin(radBounces_, IDC_RAD_BOUNCES, this);
    advanced_ = MakeButton(QStringLiteral("Advanced Compile Options..."), this);
    start_ = MakeButton(QStringLiteral("Start!"), this);
    mapFolder_ = new QLineEdit(this);
    browseMapFolder_ = MakeButton(QStringLiteral("Browse..."), this);
    openFolder_ = MakeButton(QStringLiteral("Open in Explorer"), this);
    makeWals_ = MakeButton(QStringLiteral("Make WALs!"), this);
    // Enter in a field opens the map file chooser rather than closing.
    browseMapFile_->setDefault(true);
}

// The controls were created as children of the window; adding them to a group's layout moves them
// under that group box. Moving a line here changes where a control appears, not when the Tab key
// reaches it.
void MainWindow::ArrangeControls() {
    auto* shared = new QGroupBox(QStringLiteral("Shared Settings"), this);
    auto* sharedGrid = new QGridLayout(shared);
    AddPathRow(sharedGrid, 0, "Game Path", gameDir_, browseGameDir_);
    AddPathRow(sharedGrid, 1, "Mod Path", modDir_, browseModDir_);
    AddPathRow(sharedGrid, 2, "Maps Path", mapsDir_, browseMapsDir_);
    // Spans the three columns of label, edit and browse button, so it is centred on the whole
    // group.
    sharedGrid->addLayout(Centred(setup_), 3, 0, 1, 3);

    auto* compile = new QGroupBox(QStringLiteral("Map Compile"), this);
    auto* compileColumn = new QVBoxLayout(compile);
    auto* mapFileGrid = new QGridLayout;
    AddPathRow(mapFileGrid, 0, "Map File", mapFile_, browseMapFile_);
    // The grid belongs to no widget until this call, which also brings the controls added to it
    // into the group.
    compileColumn->addLayout(mapFileGrid);
    auto* radios = new QGridLayout;
    // Column 0 stays empty and only indents the radio buttons.
    radios->setColumnMinimumWidth(0, DialogUnitsWide(this, 50));
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        // Fills downwards, four to a column: index 5, "Relight Qrad3", lands in row 5 % 4 = 1 and
        // column 1 + 5 / 4 = 2.
        radios->addWidget(compileTypes_[i], static_cast<int>(i % 4), 1 + static_cast<int>(i / 4));
    }
    // An empty last column takes the spare width, so the two columns of buttons stay together on
    // the left.
    radios->setColumnStretch(3, 1);
    compileColumn->addLayout(radios);
    // Two label and field pairs per row, in columns 0 and 1 and in columns 3 and 4. Column 2 is
    // the gap between them, and the empty column 5 takes the spare width.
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
    // At least 70 dialog units wide and a quarter taller than its hint: a hint of 24 pixels gives
    // 24 * 5 / 4 = 30. The texture group's button follows the same rule.
    start_->setMinimumSize(DialogUnitsWide(this, 70), start_->sizeHint().height() * 5 / 4);
    compileColumn->addLayout(Centred(start_));

    auto* texture = new QGroupBox(QStringLiteral("Texture Set Generation"), this);
    auto* textureGrid = new QGridLayout(texture);
    AddPathRow(textureGrid, 0, "Map Folder", mapFolder_, browseMapFolder_);
    textureGrid->addWidget(openFolder_, 1, 1, Qt::AlignLeft);
    makeWals_->setMinimumSize(DialogUnitsWide(this, 70), makeWals_->sizeHint().height() * 5 / 4);
    textureGrid->addLayout(Centred(makeWals_), 2, 0, 1, 3);

    // Equal stretches on both sides keep the pair in the middle.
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
void MainWindow::RegisterControls() {
    // A new control needs a line here besides its creation and its place in the layout, or view_
    // has no entry for its id. The radio buttons are left out because their ids come from an array
    // of their own.
    const std::pair<ControlId, QWidget*> controls[] = {
        {kOkButton, ok_},
        {kCancelButton, cancel_},
        {IDC_GAME_DIR, gameDir_},
        {IDC_BROWSE_GAME_DIR, browseGameDir_},
        {IDC_MOD_DIR, modDir_},
        {IDC_BROWSE_MOD_DIR, browseModDir_},
        {IDC_MAPS_DIR, mapsDir_},
        {IDC_BROWSE_MAPS_DIR, browseMapsDir_},
        {IDC_CONFIGURE_AND_COPY, setup_},
        {IDC_MAP_FILE, mapFile_},
        {IDC_BROWSE_MAP_FILE, browseMapFile_},
        {IDC_THREADS, threads_},
        {IDC_THREADS_SPIN, threadsSpin_},
        {IDC_SURFACE_CHOP, surfaceChop_},
        {IDC_SURFACE_CHOP_SPIN, surfaceChopSpin_},
        {IDC_RAD_SCALE, radScale_},
        {IDC_RAD_SCALE_SPIN, radScaleSpin_},
        {IDC_RAD_BOUNCES, radBounces_},
        {IDC_RAD_BOUNCES_SPIN, radBouncesSpin_},
        {IDC_ADVANCED_OPTIONS, advanced_},
        {IDC_START, start_},
        {IDC_MAP_FOLDER, mapFolder_},
        {IDC_BROWSE_MAP_FOLDER, browseMapFolder_},
        {IDC_OPEN_IN_EXPLORER, openFolder_},
        {IDC_MAKE_WALS, makeWals_},
    };
    for (const auto& [id, control] : controls) {
        view_.Add(id, control);
    }
    // Pairs by index: the button captioned by entry i gets id i of kCompileTypeButtons, so
    // reordering just one of the two lists would give captions the wrong ids.
    for (std::size_t i = 0; i < compileTypes_.size(); ++i) {
        view_.Add(kCompileTypeButtons[i], compileTypes_[i]);
    }
    view_.AddTooltips(MainWindowTooltips());
}

}  // namespace kvwexel
