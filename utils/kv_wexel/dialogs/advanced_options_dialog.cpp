#include "kv_wexel/dialogs/advanced_options_dialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "kv_wexel/dialogs/dialog_layout.h"
#include "kv_wexel/dialogs/digits_edit.h"
#include "kv_wexel/dialogs/number_text.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/spin_button.h"
#include "kv_wexel/dialogs/spin_steps.h"

namespace kvwexel {

// A labelled number field with its spin.
struct AdvancedOptionsDialog::Row {
    const char* label;
    const char* field;
    bool decimal;
    SpinButton::Mode spinMode;
    int low = 0;  // the range of a spin that sets its buddy's number
    int high = 0;
    int typingLimit = 0;  // decimal fields
    bool labelAbove = false;
};

namespace {

constexpr int kCheckIndentUnits = 23;
constexpr int kIntegerEditUnits = 32;
constexpr int kWideEditUnits = 40;

std::int32_t& NumberOf(CompileSettings& settings, const char* field) {
    return settings.*(FindField(field)->number);
}

float& DecimalOf(CompileSettings& settings, const char* field) {
    return settings.*(FindField(field)->decimal);
}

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

constexpr Caption kTooltips[] = {
    {"nCompileThreads", "The number of computation threads for Qvis and Qrad/ArghRad to use, this should be "
                        "the number of CPU cores in your system."},
    {"bVerbose", "Enables global verbose output."},
    {"bVerboseLogged", "Enables global verbose logged output."},
    {"nSurfaceChop", "The size of QBSP surface subdivisions, from 240 - 1024.  Larger values result in lower "
                     "r_speeds."},
    {"bOldBounds", "Enables old +/- 4096 map bounds for maps meant for Korvane v1.2 and earlier."},
    {"bVerboseEnts", "Enables verbose output of entity info by QBSP."},
    {"bVerboseBrushes", "Enables verbose output of brush info by QBSP.  Handy for troubleshooting "
                        "\"FloatPlane: bad normal\" errors."},
    {"bNoWeld", "Disables welding of vertices for adjacent surface polygons."},
    {"bNoCSG", "Disables chopping of intersecting brushes."},
    {"bNoShare", "Disables edges sharing faces."},
    {"bNotJunc", "Disables fixing of edges shared between faces."},
    {"bNoWater", "Disables water, slime, and lava brushes/volumes."},
    {"bNoOpt", "Disables optimization of BSP tree structure."},
    {"bNoPrune", "Disables pruning of BSP nodes."},
    {"bNoMerge", "Disables merging of node faces."},
    {"bNoSubdiv", "Disables subdivision of node faces."},
    {"bNoDetail", "Disables detail brushes."},
    {"bFullDetail", "Forces detail brushes to be processed as structural brushes."},
    {"bNoHints", "Disables hint brushes."},
    {"bQBSP_GLView", "Enables output .gl text file of flat-shaded vertices."},
    {"bVisNoSort", "Disables sorting of VIS portals."},
    {"nRadBounces", "The number of radiosity bounces for Qrad/ArghRad to use, higher means light spreads "
                    "further."},
    {"nRadChop", "The surface patch size for Qrad/ArghRad to use, lower means higher quality."},
    {"fRadScale", "The lighting scale for Qrad/ArghRad to use, higher means brigher."},
    {"fRadSurfScale", "The lighting scale for surface lights."},
    {"fRadEntScale", "The lighting scale for entity lights."},
    {"fRadAmbient", "The global minimum brightness, normalized scale (0-1)."},
    {"fRadMaxlight", "The global maximum brightness, normalized scale (0-2)."},
    {"bRadExtra", "Enables extra quality light sampling."},
    {"bRadNoPVS", "Disables PVS checking."},
    {"bRadDumpPatches", "Enables patch info dump (bounce*.txt)."},
    {"bRadGLView", "Enables output .glr text file of vertices and light values."},
    {"nRadChopSky", "Sets sky patch size (default 256)."},
    {"nRadChopWarp", "Sets warp patch size (default 256)."},
    {"nRadChopLight", "Sets normal light patch size (default 256)."},
    {"nRadChopCurve", "Sets curve patch size (default 32)."},
    {"nRadAmbientAbs", "The global minumum brightness, absolute scale (0-128)."},
    {"nRadMaxlightAbs", "The global maximum brightness, absolute scale (0-255)."},
    {"fRadRadmin", "The minimum cutoff value for radiosity transfers."},
    {"bRadNoColor", "Converts lighting to grayscale, RGB weighted."},
    {"bRadNoColorU", "Converts lighting to grayscale, unweighted."},
    {"bRadNoMinlimit", "Allows antilights to go darker than minlight."},
    {"bRadNoBModLight", "Disables brush model lighting."},
    {"bRadNoStopBleed", "Disables bleeding light correction."},
    {"bRadNoCurve", "Disables phong shading."},
    {"bRadNoSplotchFix", "Disables anti-splotch fix for plain face lights."},
    {"bRadOnlyBounce", "Specifies saving of only bounced light."},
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

const char* Tooltip(const std::string& field) {
    return Lookup(std::begin(kTooltips), std::end(kTooltips), field);
}

// What a spin that only reports steps does to its field.
struct SpinStep {
    const char* field;
    double step;
    double low;
    double high;
};

constexpr SpinStep kIntegerSteps[] = {
    {"nSurfaceChop", 16, 240, 1024}, {"nRadChop", 32, 32, 1024},     {"nRadChopSky", 32, 0, 1024},
    {"nRadChopWarp", 32, 0, 1024},   {"nRadChopLight", 32, 0, 1024}, {"nRadChopCurve", 32, 0, 1024},
};

constexpr SpinStep kDecimalSteps[] = {
    {"fRadScale", 0.05, 0.05, 10},  {"fRadSurfScale", 0.05, 0.05, 10}, {"fRadEntScale", 0.05, 0.05, 10},
    {"fRadAmbient", 0.01, 0, 1},    {"fRadMaxlight", 0.01, 0, 2},      {"fRadRadmin", 0.001, 0, 1},
};

const char* const kDecimalFields[] = {"fRadScale",   "fRadSurfScale", "fRadEntScale",
                                      "fRadAmbient", "fRadMaxlight",  "fRadRadmin"};

}  // namespace

CompileSettings WithCompileOptions(const CompileSettings& record, const CompileSettings& options) {
    CompileSettings result = options;
    result.ToolDir = record.ToolDir;
    result.GameDir = record.GameDir;
    result.ModDir = record.ModDir;
    result.MapsDir = record.MapsDir;
    result.MapFile = record.MapFile;
    result.MapFolder = record.MapFolder;
    result.nCompileType = record.nCompileType;
    return result;
}

CompileSettings WithDefaultOptions(const CompileSettings& record, bool fastMode) {
    CompileSettings defaults = WithCompileOptions(record, CompileSettings{});
    defaults.nRadChop = RadChopFor(fastMode ? FastArghRad : FullArghRad);
    return defaults;
}

AdvancedOptionsDialog::AdvancedOptionsDialog(const CompileSettings& values, bool fastMode, UserInterface& ui,
                                             QWidget* parent)
    : QDialog(parent), values_(values), bFastMode_(fastMode), exchange_(ui) {
    setWindowTitle(QStringLiteral("Advanced Compile Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    createGroups();
    bindControls();
    connectDecimalHandlers();
    exchange_.refresh();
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
    auto* okCancel = new QHBoxLayout;
    okCancel->addWidget(ok);
    okCancel->addStretch();
    okCancel->addWidget(cancel);
    grid->addLayout(okCancel, 2, 1);
    grid->addWidget(reset, 2, 2, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &AdvancedOptionsDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &AdvancedOptionsDialog::onResetDefaults);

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
    addNumberRow(grid, row, {"Threads", "nCompileThreads", false, SpinButton::Mode::SetsBuddyNumber, 1, 64});
    addChecks(grid, row, {"bVerbose", "bVerboseLogged"});
    return group;
}

QGroupBox* AdvancedOptionsDialog::qbspGroup() {
    auto* group = new QGroupBox(QStringLiteral("QBSP Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    addNumberRow(grid, row, {"Surface Subdivide Size", "nSurfaceChop", false, SpinButton::Mode::ReportsSteps});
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
    const auto reports = SpinButton::Mode::ReportsSteps;
    addNumberRow(grid, row, {"Radiosity Bounces", "nRadBounces", false, SpinButton::Mode::SetsBuddyNumber, 0, 16});
    addNumberRow(grid, row, {"Surface Patch Size", "nRadChop", false, reports});
    addNumberRow(grid, row, {"Lighting Scale", "fRadScale", true, reports, 0, 0, 4});
    addNumberRow(grid, row, {"Surface Lighting Scale", "fRadSurfScale", true, reports, 0, 0, 4});
    addNumberRow(grid, row, {"Entity Lighting Scale", "fRadEntScale", true, reports, 0, 0, 4});
    addNumberRow(grid, row, {"Ambient Brightness", "fRadAmbient", true, reports, 0, 0, 4});
    addNumberRow(grid, row, {"Maximum Brightness", "fRadMaxlight", true, reports, 0, 0, 4});
    addChecks(grid, row, {"bRadExtra", "bRadNoPVS", "bRadDumpPatches", "bRadGLView"});
    return group;
}

QGroupBox* AdvancedOptionsDialog::arghradGroup() {
    auto* group = new QGroupBox(QStringLiteral("ArghRad Options"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    const auto reports = SpinButton::Mode::ReportsSteps;
    const auto setsBuddy = SpinButton::Mode::SetsBuddyNumber;
    addNumberRow(grid, row, {"Sky Patch Size", "nRadChopSky", false, reports});
    addNumberRow(grid, row, {"Warp Patch Size", "nRadChopWarp", false, reports});
    addNumberRow(grid, row, {"Light Patch Size", "nRadChopLight", false, reports});
    addNumberRow(grid, row, {"Curve Patch Size", "nRadChopCurve", false, reports});
    addNumberRow(grid, row, {"Ambient Brighnesss (Absolute)", "nRadAmbientAbs", false, setsBuddy, 0, 128, 0, true});
    addNumberRow(grid, row, {"Maximum Brightness (Absolute)", "nRadMaxlightAbs", false, setsBuddy, 0, 255, 0, true});
    addNumberRow(grid, row, {"Radiosity Min Transfer Cutoff", "fRadRadmin", true, reports, 0, 0, 5, true});
    addChecks(grid, row,
              {"bRadNoColor", "bRadNoColorU", "bRadNoMinlimit", "bRadNoBModLight", "bRadNoStopBleed", "bRadNoCurve",
               "bRadNoSplotchFix", "bRadOnlyBounce"});
    grid->setRowStretch(row, 1);
    return group;
}

void AdvancedOptionsDialog::addChecks(QGridLayout* grid, int& row, std::initializer_list<const char*> fields) {
    for (const char* field : fields) {
        auto* box = new QCheckBox(QString::fromUtf8(CheckCaption(field)), this);
        Describe(box, QString::fromLatin1(field), Tooltip(field));
        controls_[field] = box;
        grid->addWidget(box, row++, 0, 1, 2);
    }
    grid->setColumnMinimumWidth(0, DialogUnitsWide(this, kCheckIndentUnits));
}

void AdvancedOptionsDialog::addNumberRow(QGridLayout* grid, int& row, const Row& spec) {
    QLineEdit* edit = nullptr;
    if (spec.decimal) {
        auto* numeric = new NumericEdit(this);
        numeric->setTypingLimit(spec.typingLimit);
        numeric->bAllowNegative = false;
        edit = numeric;
    } else {
        edit = new DigitsEdit(this);
    }
    Describe(edit, QString::fromLatin1(spec.field), Tooltip(spec.field));
    auto* spin = new SpinButton(edit, spec.spinMode, this);
    spin->setObjectName(QString::fromLatin1(spec.field) + QStringLiteral("Spin"));
    if (spec.spinMode == SpinButton::Mode::SetsBuddyNumber) {
        spin->setRange(spec.low, spec.high);
    } else {
        connect(spin, &SpinButton::stepped, this, [this, field = spec.field](int delta) {
            for (const SpinStep& step : kIntegerSteps) {
                if (std::string(field) == step.field) {
                    stepInteger(field, delta, static_cast<std::int32_t>(step.step),
                                static_cast<std::int32_t>(step.low), static_cast<std::int32_t>(step.high));
                }
            }
            for (const SpinStep& step : kDecimalSteps) {
                if (std::string(field) == step.field) {
                    stepDecimal(field, delta, static_cast<float>(step.step), static_cast<float>(step.low),
                                static_cast<float>(step.high));
                }
            }
        });
    }
    controls_[spec.field] = edit;
    spins_[spec.field] = spin;
    auto* label = new QLabel(QString::fromLatin1(spec.label), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const bool wide = spec.decimal || spec.spinMode == SpinButton::Mode::ReportsSteps ||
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

// In the order the values are committed and shown.
void AdvancedOptionsDialog::bindControls() {
    auto edit = [this](const char* field) { return static_cast<QLineEdit*>(controls_.at(field)); };
    auto integer = [&](const char* field, std::int32_t low, std::int32_t high) {
        exchange_.bindInteger(edit(field), NumberOf(values_, field), low, high);
    };
    auto decimal = [&](const char* field) { exchange_.bindDecimal(edit(field), DecimalOf(values_, field)); };
    auto checks = [&](std::initializer_list<const char*> fields) {
        for (const char* field : fields) {
            exchange_.bindCheck(static_cast<QCheckBox*>(controls_.at(field)), NumberOf(values_, field));
        }
    };
    integer("nCompileThreads", 1, 64);
    checks({"bVerbose", "bVerboseLogged"});
    integer("nSurfaceChop", 240, 1024);
    checks({"bOldBounds", "bVerboseEnts", "bVerboseBrushes", "bNoWeld", "bNoCSG", "bNoShare", "bNotJunc",
            "bNoWater", "bNoOpt", "bNoPrune", "bNoMerge", "bNoSubdiv", "bNoDetail", "bFullDetail", "bNoHints",
            "bQBSP_GLView", "bVisNoSort"});
    integer("nRadBounces", 0, 16);
    integer("nRadChop", 32, 1024);
    for (const char* field : {"fRadScale", "fRadSurfScale", "fRadEntScale", "fRadAmbient", "fRadMaxlight"}) {
        decimal(field);
    }
    checks({"bRadExtra", "bRadNoPVS", "bRadDumpPatches", "bRadGLView", "bBuggedColors"});
    for (const char* field : {"nRadChopSky", "nRadChopWarp", "nRadChopLight", "nRadChopCurve"}) {
        integer(field, 0, 1024);
    }
    integer("nRadAmbientAbs", 0, 128);
    integer("nRadMaxlightAbs", 0, 255);
    decimal("fRadRadmin");
    checks({"bRadNoColor", "bRadNoColorU", "bRadNoMinlimit", "bRadNoBModLight", "bRadNoStopBleed", "bRadNoCurve",
            "bRadNoSplotchFix", "bRadOnlyBounce"});
}

void AdvancedOptionsDialog::connectDecimalHandlers() {
    for (const char* field : kDecimalFields) {
        auto* edit = static_cast<QLineEdit*>(controls_.at(field));
        connect(edit, &QLineEdit::textChanged, this, [this, field] { onDecimalChanged(field); });
    }
}

void AdvancedOptionsDialog::onDecimalChanged(const char* field) {
    const QString text = static_cast<QLineEdit*>(controls_.at(field))->text();
    DecimalOf(values_, field) = LeadingNumber(EditTextToCDecimal(text));
    exchange_.commit();
}

void AdvancedOptionsDialog::stepInteger(const char* field, int delta, std::int32_t step, std::int32_t low,
                                        std::int32_t high) {
    std::int32_t& value = NumberOf(values_, field);
    exchange_.update([&] { value = StepInteger(value, delta, step, low, high); });
}

void AdvancedOptionsDialog::stepDecimal(const char* field, int delta, float step, float low, float high) {
    float& value = DecimalOf(values_, field);
    exchange_.update([&] { value = StepDecimal(value, delta, step, low, high); });
}

void AdvancedOptionsDialog::onResetDefaults() {
    values_ = WithDefaultOptions(values_, bFastMode_);
    exchange_.refresh();
}

void AdvancedOptionsDialog::onOk() {
    if (exchange_.commit()) {
        accept();
    }
}

}  // namespace kvwexel
