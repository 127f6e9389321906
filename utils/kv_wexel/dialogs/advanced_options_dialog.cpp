#include "kv_wexel/dialogs/advanced_options_dialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "kv_wexel/dialogs/dialog_layout.h"
#include "kv_wexel/dialogs/digits_edit.h"
#include "kv_wexel/dialogs/model/control_ids.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/spin_button.h"

namespace kvwexel {

// A labelled number field with its spin.
struct AdvancedOptionsDialog::Row {
    const char* label;
    const char* field;
    bool labelAbove = false;
};

namespace {

constexpr int kCheckIndentUnits = 23;
constexpr int kIntegerEditUnits = 32;
constexpr int kWideEditUnits = 40;

struct Caption {
    const char* field;
    const char* text;
};

constexpr Caption kCheckCaptions[] = {
    {"bVerbose", "Verbose Output"}, {"bVerboseLogged", "Verbose Logged Output"},
    {"bOldBounds", "Use old +/- 4096 map bounds"}, {"bVerboseEnts", "Verbose Entities"},
    {"bVerboseBrushes", "Verbose Brushes"}, {"bNoWeld", "Don't Weld Vertices"},
    {"bNoCSG", "Don't Chop Brushes"}, {"bNoShare", "Don't Share Edges"},
    {"bNotJunc", "Don't Fix Edges"}, {"bNoWater", "Disable Water"}, {"bNoOpt", "Don't Free Tree"},
    {"bNoPrune", "Don't Prune Nodes"}, {"bNoMerge", "Don't Merge Node Faces"},
    {"bNoSubdiv", "Don't Subdivide Node Faces"}, {"bNoDetail", "No Detail Brushes"},
    {"bFullDetail", "Full Detail"}, {"bNoHints", "No Hint Brushes"}, {"bQBSP_GLView", "Output GLView"},
    {"bVisNoSort", "Don't sort portals"}, {"bRadExtra", "Extra Qualtiy Light Sampling"},
    {"bRadNoPVS", "No PVS Checking"}, {"bRadDumpPatches", "Dump Patch Info to File"},
    {"bRadGLView", "Output GL View"}, {"bRadNoColor", "Grayscale, RGB Weighted"},
    {"bRadNoColorU", "Grayscale, Unweighted"}, {"bRadNoMinlimit", "Allow Antilights Below Minlight"},
    {"bRadNoBModLight", "No Brush Model Lights"}, {"bRadNoStopBleed", "No Bleeding Light Correction"},
    {"bRadNoCurve", "No Phong Shading"}, {"bRadNoSplotchFix", "No Anti-Splotch Fix"},
    {"bRadOnlyBounce", "Only Save Bounced Light"}, {"bBuggedColors", "Bugged Colors"},
};

const char* Lookup(const Caption* begin, const Caption* end, const std::string& field) {
    for (const Caption* entry = begin; entry != end; ++entry) {
        if (field == entry->field) {
            return entry->text;
        }
    }
    return nullptr;
}

const char* CheckCaption(const std::string& field) {
    return Lookup(std::begin(kCheckCaptions), std::end(kCheckCaptions), field);
}

const NumericFieldSetup* NumericFieldOf(ControlId edit) {
    for (const NumericFieldSetup& setup : AdvancedOptionsNumericFields()) {
        if (setup.edit == edit) {
            return &setup;
        }
    }
    return nullptr;
}

}  // namespace

AdvancedOptionsDialog::AdvancedOptionsDialog(const CompileSettings& values, bool fastMode, UserInterface& ui,
                                             QWidget* parent)
    : QDialog(parent), view_(*this), model_(values, fastMode, view_, ui) {
    setWindowTitle(QString::fromLatin1(kAdvancedOptionsTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    createGroups();
    view_.addTooltips(AdvancedOptionsTooltips());
    connectHandlers();
    model_.showValues();
}

QWidget* AdvancedOptionsDialog::control(const std::string& name) const {
    auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

SpinButton* AdvancedOptionsDialog::spin(const std::string& fieldName) const {
    auto found = spins_.find(fieldName);
    return found == spins_.end() ? nullptr : found->second;
}

// The groups in the order of the template, which is the tab order; "Bugged
// Colors" comes last although it sits in the Qrad group.
void AdvancedOptionsDialog::createGroups() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(sharedGroup(), 0, 0);
    grid->addWidget(qbspGroup(), 1, 0);
    grid->addWidget(qvisGroup(), 0, 1);
    QGroupBox* qrad = qradGroup();
    grid->addWidget(qrad, 1, 1);
    grid->addWidget(arghradGroup(), 0, 2, 2, 1);

    auto* ok = MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
    auto* cancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
    auto* reset = MakeButton(QStringLiteral("Reset Defaults"), QStringLiteral("ResetDefaults"), this);
    ok->setDefault(true);
    controls_["OK"] = ok;
    controls_["Cancel"] = cancel;
    controls_["ResetDefaults"] = reset;
    view_.add(kOkButton, ok);
    view_.add(kCancelButton, cancel);
    view_.add(advanced_ids::ResetDefaults, reset);
    auto* okCancel = new QHBoxLayout;
    okCancel->addWidget(ok);
    okCancel->addStretch();
    okCancel->addWidget(cancel);
    grid->addLayout(okCancel, 2, 1);
    grid->addWidget(reset, 2, 2, Qt::AlignRight);

    auto* qradGrid = static_cast<QGridLayout*>(qrad->layout());
    int row = qradGrid->rowCount();
    addChecks(qradGrid, row, {"bBuggedColors"});
    qradGrid->setRowStretch(row, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* AdvancedOptionsDialog::sharedGroup() {
    auto* group = new QGroupBox(QStringLiteral("Shared Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    addNumberRow(grid, row, {"Threads", "nCompileThreads"});
    addChecks(grid, row, {"bVerbose", "bVerboseLogged"});
    return group;
}

QGroupBox* AdvancedOptionsDialog::qbspGroup() {
    auto* group = new QGroupBox(QStringLiteral("QBSP Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    addNumberRow(grid, row, {"Surface Subdivide Size", "nSurfaceChop"});
    addChecks(grid, row,
              {"bOldBounds", "bVerboseEnts", "bVerboseBrushes", "bNoWeld", "bNoCSG", "bNoShare", "bNotJunc",
               "bNoWater", "bNoOpt", "bNoPrune", "bNoMerge", "bNoSubdiv", "bNoDetail", "bFullDetail", "bNoHints",
               "bQBSP_GLView"});
    grid->setRowStretch(row, 1);
    return group;
}

QGroupBox* AdvancedOptionsDialog::qvisGroup() {
    auto* group = new QGroupBox(QStringLiteral("Qvis options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    addChecks(grid, row, {"bVisNoSort"});
    grid->setRowStretch(row, 1);
    return group;
}

QGroupBox* AdvancedOptionsDialog::qradGroup() {
    auto* group = new QGroupBox(QStringLiteral("Qrad Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    addNumberRow(grid, row, {"Radiosity Bounces", "nRadBounces"});
    addNumberRow(grid, row, {"Surface Patch Size", "nRadChop"});
    addNumberRow(grid, row, {"Lighting Scale", "fRadScale"});
    addNumberRow(grid, row, {"Surface Lighting Scale", "fRadSurfScale"});
    addNumberRow(grid, row, {"Entity Lighting Scale", "fRadEntScale"});
    addNumberRow(grid, row, {"Ambient Brightness", "fRadAmbient"});
    addNumberRow(grid, row, {"Maximum Brightness", "fRadMaxlight"});
    addChecks(grid, row, {"bRadExtra", "bRadNoPVS", "bRadDumpPatches", "bRadGLView"});
    return group;
}

QGroupBox* AdvancedOptionsDialog::arghradGroup() {
    auto* group = new QGroupBox(QStringLiteral("ArghRad Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    addNumberRow(grid, row, {"Sky Patch Size", "nRadChopSky"});
    addNumberRow(grid, row, {"Warp Patch Size", "nRadChopWarp"});
    addNumberRow(grid, row, {"Light Patch Size", "nRadChopLight"});
    addNumberRow(grid, row, {"Curve Patch Size", "nRadChopCurve"});
    addNumberRow(grid, row, {"Ambient Brighnesss (Absolute)", "nRadAmbientAbs", true});
    addNumberRow(grid, row, {"Maximum Brightness (Absolute)", "nRadMaxlightAbs", true});
    addNumberRow(grid, row, {"Radiosity Min Transfer Cutoff", "fRadRadmin", true});
    addChecks(grid, row,
              {"bRadNoColor", "bRadNoColorU", "bRadNoMinlimit", "bRadNoBModLight", "bRadNoStopBleed", "bRadNoCurve",
               "bRadNoSplotchFix", "bRadOnlyBounce"});
    grid->setRowStretch(row, 1);
    return group;
}

void AdvancedOptionsDialog::addChecks(QGridLayout* grid, int& row, std::initializer_list<const char*> fields) {
    for (const char* field : fields) {
        auto* box = new QCheckBox(QString::fromUtf8(CheckCaption(field)), this);
        Describe(box, QString::fromLatin1(field));
        controls_[field] = box;
        view_.add(AdvancedControlOf(field), box);
        grid->addWidget(box, row++, 0, 1, 2);
    }
    grid->setColumnMinimumWidth(0, DialogUnitsWide(this, kCheckIndentUnits));
}

void AdvancedOptionsDialog::addNumberRow(QGridLayout* grid, int& row, const Row& spec) {
    const ControlId id = AdvancedControlOf(spec.field);
    const SpinSetup& spinSetup = *SpinOfBuddy(AdvancedOptionsSpins(), id);
    const NumericFieldSetup* numeric = NumericFieldOf(id);
    QLineEdit* edit = nullptr;
    if (numeric) {
        auto* numericEdit = new NumericEdit(this);
        numericEdit->setUp(*numeric);
        edit = numericEdit;
    } else {
        edit = new DigitsEdit(this);
    }
    Describe(edit, QString::fromLatin1(spec.field));
    auto* spin = new SpinButton(edit, spinSetup, this);
    spin->setObjectName(QString::fromLatin1(spec.field) + QStringLiteral("Spin"));
    view_.add(id, edit);
    view_.add(spinSetup.spin, spin);
    controls_[spec.field] = edit;
    spins_[spec.field] = spin;
    auto* label = new QLabel(QString::fromLatin1(spec.label), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const bool wide = numeric || spinSetup.kind == SpinKind::ReportsSteps ||
                      std::string(spec.field).find("Abs") != std::string::npos;
    QHBoxLayout* field = EditWithSpin(edit, wide ? kWideEditUnits : kIntegerEditUnits, spin);
    field->addStretch();
    if (spec.labelAbove) {
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addLayout(field, row++, 1);
    } else {
        grid->addWidget(label, row, 0);
        grid->addLayout(field, row++, 1);
    }
}

void AdvancedOptionsDialog::connectHandlers() {
    for (const AdvancedBinding& binding : AdvancedOptionsBindings()) {
        QWidget* control = view_.control(binding.control);
        if (binding.kind == ValueControl::Check) {
            connect(static_cast<QCheckBox*>(control), &QCheckBox::clicked, this,
                    [this, id = binding.control] { model_.clicked(id); });
        } else {
            connect(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, this,
                    [this, id = binding.control] { model_.textChanged(id); });
        }
    }
    for (const SpinSetup& setup : AdvancedOptionsSpins()) {
        connect(static_cast<SpinButton*>(view_.control(setup.spin)), &SpinButton::stepped, this,
                [this, id = setup.spin](int delta) { model_.spinStepped(id, delta); });
    }
    for (ControlId button : {kOkButton, kCancelButton, advanced_ids::ResetDefaults}) {
        connect(static_cast<QPushButton*>(view_.control(button)), &QPushButton::clicked, this,
                [this, button] { model_.clicked(button); });
    }
}

}  // namespace kvwexel
