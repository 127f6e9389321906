/*
 * Builds the advanced options dialog: five titled groups of check boxes and number fields, with
 * OK, Cancel and Reset Defaults below. The constructor calls CreateGroups, which runs one builder
 * per group, and the builders go through AddNumberRow and AddChecks. These two create a control,
 * register it in view_ under its id and place it in the group's grid. A row counter passed by
 * reference runs through their calls, so the order of the calls is the order on screen. No value
 * is filled in here; that is done from outside through View(), and PlaceOver is a separate step
 * for before the dialog is shown.
 */
#include "kv_wexel/dialogs/advanced_options_dialog.h"

#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "kv_wexel/dialogs/dialog_layout.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/presentation.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/spin_button.h"

namespace kvwexel {

// A labelled number field with its spin, the edit as wide as in the
// dialog's template.
struct AdvancedOptionsDialog::Row {
    const char* label;
    ControlId edit;
    // In dialog units; EditWithSpin turns them into pixels and adds 8.
    int editUnits;
    // When set, the label gets a grid row of its own across both columns, so a long text does not
    // widen the label column for the other rows.
    bool labelAbove = false;
};

namespace {

// The least width of column 0, in dialog units. In a group whose labels are narrower, the fields
// in column 1 still start this far in.
constexpr int kCheckIndentUnits = 23;

struct Caption {
    ControlId box;
    const char* text;
};

// An id passed to AddChecks needs an entry here, or its box shows no text. The order of the
// entries has no effect on the layout, which follows the lists in the group builders.
constexpr Caption kCheckCaptions[] = {
    {IDC_ADV_VERBOSE, "Verbose Output"},
    {IDC_ADV_VERBOSE_LOGGED, "Verbose Logged Output"},
    {IDC_ADV_OLD_BOUNDS, "Use old +/- 4096 map bounds"},
    {IDC_ADV_VERBOSE_ENTS, "Verbose Entities"},
    {IDC_ADV_VERBOSE_BRUSHES, "Verbose Brushes"},
    {IDC_ADV_NO_WELD, "Don't Weld Vertices"},
    {IDC_ADV_NO_CSG, "Don't Chop Brushes"},
    {IDC_ADV_NO_SHARE, "Don't Share Edges"},
    {IDC_ADV_NOT_JUNC, "Don't Fix Edges"},
    {IDC_ADV_NO_WATER, "Disable Water"},
    {IDC_ADV_NO_OPT, "Don't Free Tree"},
    {IDC_ADV_NO_PRUNE, "Don't Prune Nodes"},
    {IDC_ADV_NO_MERGE, "Don't Merge Node Faces"},
    {IDC_ADV_NO_SUBDIV, "Don't Subdivide Node Faces"},
    {IDC_ADV_NO_DETAIL, "No Detail Brushes"},
    {IDC_ADV_FULL_DETAIL, "Full Detail"},
    {IDC_ADV_NO_HINTS, "No Hint Brushes"},
    {IDC_ADV_QBSP_GLVIEW, "Output GLView"},
    {IDC_ADV_VIS_NO_SORT, "Don't sort portals"},
    {IDC_ADV_RAD_EXTRA, "Extra Qualtiy Light Sampling"},
    {IDC_ADV_RAD_NO_PVS, "No PVS Checking"},
    {IDC_ADV_RAD_DUMP_PATCHES, "Dump Patch Info to File"},
    {IDC_ADV_RAD_GLVIEW, "Output GL View"},
    {IDC_ADV_RAD_NO_COLOR, "Grayscale, RGB Weighted"},
    {IDC_ADV_RAD_NO_COLOR_U, "Grayscale, Unweighted"},
    {IDC_ADV_RAD_NO_MINLIMIT, "Allow Antilights Below Minlight"},
    {IDC_ADV_RAD_NO_BMODLIGHT, "No Brush Model Lights"},
    {IDC_ADV_RAD_NO_STOPBLEED, "No Bleeding Light Correction"},
    {IDC_ADV_RAD_NO_CURVE, "No Phong Shading"},
    {IDC_ADV_RAD_NO_SPLOTCHFIX, "No Anti-Splotch Fix"},
    {IDC_ADV_RAD_ONLY_BOUNCE, "Only Save Bounced Light"},
    {IDC_ADV_BUGGED_COLORS, "Bugged Colors"},
};

// Searches from the top and returns the first match. An unknown id gives an empty text and not
// null, so the result can go straight into a QString.
const char* CaptionOf(ControlId box) {
    for (const Caption& caption : kCheckCaptions) {
        if (caption.box == box) return caption.text;
    }
    return "";
}

// Null is a normal answer: it means the id has no numeric setup, and AddNumberRow then makes a
// digits-only edit. The pointer refers to an entry of AdvancedOptionsNumericFields(), so those
// entries must outlive the call.
const NumericFieldSetup* NumericFieldOf(ControlId edit) {
    for (const NumericFieldSetup& setup : AdvancedOptionsNumericFields()) {
        if (setup.edit == edit) return &setup;
    }
    return nullptr;
}

}  // namespace

AdvancedOptionsDialog::AdvancedOptionsDialog(QWidget* parent) : QDialog(parent), view_(*this) {
    setWindowTitle(QString::fromLatin1(kAdvancedOptionsTitle));
    // The flags are listed in full, so the title bar gets a close button but none to minimise or
    // maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    CreateGroups();
    view_.AddTooltips(AdvancedOptionsTooltips());
}

namespace {

// QRect::right() and bottom() name the last pixel inside, while ScreenRect takes the edge after
// it. With left 100 and width 300, right() is 399 and the result holds 400, so right minus left is
// the width again.
ScreenRect ScreenRectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

}  // namespace

// Both rectangles without their frames: Qt knows a frame only once the
// window is shown, and the two frames are alike.
void AdvancedOptionsDialog::PlaceOver(const QWidget& owner) {
    // Must come first: width() and height() below are only the final ones once the layout has
    // sized the dialog.
    adjustSize();
    const QScreen* screen = owner.screen();
    // An owner without a screen lends its own rectangle as the work area.
    const ScreenRect place = CentredOn(ScreenRectOf(owner.geometry()), width(), height(),
                                       ScreenRectOf(screen ? screen->availableGeometry() : owner.geometry()));
    setGeometry(place.left, place.top, place.Width(), place.Height());
}

// The groups in the order of the template, which is the tab order; "Bugged
// Colors" comes last although it sits in the Qrad group.
void AdvancedOptionsDialog::CreateGroups() {
    // Shared sits above QBSP and Qvis above Qrad, while ArghRad spans both rows in the third
    // column. The third grid row holds the buttons.
    auto* grid = new QGridLayout(this);
    grid->addWidget(SharedGroup(), 0, 0);
    grid->addWidget(QbspGroup(), 1, 0);
    grid->addWidget(QvisGroup(), 0, 1);
    // Kept in a variable because one more check box joins this group at the end.
    QGroupBox* qrad = QradGroup();
    grid->addWidget(qrad, 1, 1);
    grid->addWidget(ArghradGroup(), 0, 2, 2, 1);

    auto* ok = MakeButton(QStringLiteral("OK"), this);
    auto* cancel = MakeButton(QStringLiteral("Cancel"), this);
    auto* reset = MakeButton(QStringLiteral("Reset Defaults"), this);
    ok->setDefault(true);
    view_.Add(kOkButton, ok);
    view_.Add(kCancelButton, cancel);
    view_.Add(IDC_ADV_RESET_DEFAULTS, reset);
    // The stretch between them pushes OK and Cancel to the two ends of the middle column.
    auto* okCancel = new QHBoxLayout;
    okCancel->addWidget(ok);
    okCancel->addStretch();
    okCancel->addWidget(cancel);
    grid->addLayout(okCancel, 2, 1);
    grid->addWidget(reset, 2, 2, Qt::AlignRight);

    // The cast holds because QradGroup gives its box a QGridLayout; changing the layout type there
    // means changing this line too.
    auto* qradGrid = static_cast<QGridLayout*>(qrad->layout());
    // The first free row. Seven number rows and four check boxes fill rows 0 to 10, so this is 11;
    // AddChecks uses it and leaves 12 for the stretch.
    int row = qradGrid->rowCount();
    AddChecks(qradGrid, row, {IDC_ADV_BUGGED_COLORS});
    qradGrid->setRowStretch(row, 1);
    // The dialog stays at the size its contents ask for, and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* AdvancedOptionsDialog::SharedGroup() {
    auto* group = new QGroupBox(QStringLiteral("Shared Options"), this);
    auto* grid = new QGridLayout(group);
    // Each builder starts its own counter at 0. Here the thread count takes row 0 and the two
    // check boxes rows 1 and 2.
    int row = 0;
    AddNumberRow(grid, row, {"Threads", IDC_ADV_THREADS, 32});
    AddChecks(grid, row, {IDC_ADV_VERBOSE, IDC_ADV_VERBOSE_LOGGED});
    return group;
}

QGroupBox* AdvancedOptionsDialog::QbspGroup() {
    auto* group = new QGroupBox(QStringLiteral("QBSP Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    AddNumberRow(grid, row, {"Surface Subdivide Size", IDC_ADV_SURFACE_CHOP, 40});
    AddChecks(grid, row,
              {IDC_ADV_OLD_BOUNDS, IDC_ADV_VERBOSE_ENTS, IDC_ADV_VERBOSE_BRUSHES, IDC_ADV_NO_WELD, IDC_ADV_NO_CSG,
               IDC_ADV_NO_SHARE, IDC_ADV_NOT_JUNC, IDC_ADV_NO_WATER, IDC_ADV_NO_OPT, IDC_ADV_NO_PRUNE, IDC_ADV_NO_MERGE,
               IDC_ADV_NO_SUBDIV, IDC_ADV_NO_DETAIL, IDC_ADV_FULL_DETAIL, IDC_ADV_NO_HINTS, IDC_ADV_QBSP_GLVIEW});
    // The counter is now 17, after one number row and sixteen check boxes. This empty row takes
    // the spare height, which keeps the controls together at the top.
    grid->setRowStretch(row, 1);
    return group;
}

QGroupBox* AdvancedOptionsDialog::QvisGroup() {
    auto* group = new QGroupBox(QStringLiteral("Qvis options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    AddChecks(grid, row, {IDC_ADV_VIS_NO_SORT});
    grid->setRowStretch(row, 1);
    return group;
}

// Sets no closing row stretch, unlike the other tall groups, because CreateGroups still appends a
// row and sets the stretch after it.
QGroupBox* AdvancedOptionsDialog::QradGroup() {
    auto* group = new QGroupBox(QStringLiteral("Qrad Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    AddNumberRow(grid, row, {"Radiosity Bounces", IDC_ADV_RAD_BOUNCES, 32});
    AddNumberRow(grid, row, {"Surface Patch Size", IDC_ADV_RAD_CHOP, 40});
    AddNumberRow(grid, row, {"Lighting Scale", IDC_ADV_RAD_SCALE, 40});
    AddNumberRow(grid, row, {"Surface Lighting Scale", IDC_ADV_RAD_SURF_SCALE, 40});
    AddNumberRow(grid, row, {"Entity Lighting Scale", IDC_ADV_RAD_ENT_SCALE, 40});
    AddNumberRow(grid, row, {"Ambient Brightness", IDC_ADV_RAD_AMBIENT, 40});
    AddNumberRow(grid, row, {"Maximum Brightness", IDC_ADV_RAD_MAXLIGHT, 40});
    AddChecks(grid, row, {IDC_ADV_RAD_EXTRA, IDC_ADV_RAD_NO_PVS, IDC_ADV_RAD_DUMP_PATCHES, IDC_ADV_RAD_GLVIEW});
    return group;
}

QGroupBox* AdvancedOptionsDialog::ArghradGroup() {
    auto* group = new QGroupBox(QStringLiteral("ArghRad Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    AddNumberRow(grid, row, {"Sky Patch Size", IDC_ADV_RAD_CHOP_SKY, 40});
    AddNumberRow(grid, row, {"Warp Patch Size", IDC_ADV_RAD_CHOP_WARP, 40});
    AddNumberRow(grid, row, {"Light Patch Size", IDC_ADV_RAD_CHOP_LIGHT, 40});
    AddNumberRow(grid, row, {"Curve Patch Size", IDC_ADV_RAD_CHOP_CURVE, 40});
    // The last argument puts the label above the field, so each of these three calls uses two
    // rows: after four plain rows the check boxes start at row 4 + 3 * 2 = 10.
    AddNumberRow(grid, row, {"Ambient Brighnesss (Absolute)", IDC_ADV_RAD_AMBIENT_ABS, 40, true});
    AddNumberRow(grid, row, {"Maximum Brightness (Absolute)", IDC_ADV_RAD_MAXLIGHT_ABS, 40, true});
    AddNumberRow(grid, row, {"Radiosity Min Transfer Cutoff", IDC_ADV_RAD_RADMIN, 40, true});
    AddChecks(grid, row,
              {IDC_ADV_RAD_NO_COLOR, IDC_ADV_RAD_NO_COLOR_U, IDC_ADV_RAD_NO_MINLIMIT, IDC_ADV_RAD_NO_BMODLIGHT,
               IDC_ADV_RAD_NO_STOPBLEED, IDC_ADV_RAD_NO_CURVE, IDC_ADV_RAD_NO_SPLOTCHFIX, IDC_ADV_RAD_ONLY_BOUNCE});
    grid->setRowStretch(row, 1);
    return group;
}

// Leaves row one past the last box, ready for the next call or for a stretch. The boxes span both
// columns, so their long captions do not push the number fields aside.
void AdvancedOptionsDialog::AddChecks(QGridLayout* grid, int& row, std::initializer_list<ControlId> boxes) {
    for (ControlId id : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(CaptionOf(id)), this);
        view_.Add(id, box);
        grid->addWidget(box, row++, 0, 1, 2);
    }
    grid->setColumnMinimumWidth(0, DialogUnitsWide(this, kCheckIndentUnits));
}

// The spin setup is looked up by the edit's id and used at once, so that id must have an entry in
// AdvancedOptionsSpins().
void AdvancedOptionsDialog::AddNumberRow(QGridLayout* grid, int& row, const Row& spec) {
    const SpinSetup& spinSetup = *SpinOfBuddy(AdvancedOptionsSpins(), spec.edit);
    QLineEdit* edit = nullptr;
    // The numeric table decides the kind of edit: an id listed there gets a NumericEdit with its
    // setup, and one that is not gets an edit for digits.
    if (const NumericFieldSetup* numeric = NumericFieldOf(spec.edit)) {
        edit = new NumericEdit(*numeric, this);
    } else {
        edit = new DigitsEdit(this);
    }
    auto* spin = new SpinButton(edit, spinSetup, this);
    view_.Add(spec.edit, edit);
    view_.Add(spinSetup.spin, spin);
    auto* label = new QLabel(QString::fromLatin1(spec.label), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Comes back without a parent; the addLayout call below hands it to the grid.
    QHBoxLayout* field = EditWithSpin(edit, spec.editUnits, spin);
    field->addStretch();
    if (spec.labelAbove) {
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addLayout(field, row++, 1);
    } else {
        grid->addWidget(label, row, 0);
        grid->addLayout(field, row++, 1);
    }
}

}  // namespace kvwexel
