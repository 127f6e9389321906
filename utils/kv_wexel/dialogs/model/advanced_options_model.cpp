#include "kv_wexel/dialogs/model/advanced_options_model.h"

#include "kv_wexel/dialogs/model/control_ids.h"
#include "kv_wexel/dialogs/model/number_text.h"

namespace kvwexel {
namespace {

using VC = ValueControl;

constexpr AdvancedBinding kBindings[] = {
    {1108, "nCompileThreads", VC::Integer, 1, 64},
    {1041, "bVerbose", VC::Check},
    {1042, "bVerboseLogged", VC::Check},
    {1110, "nSurfaceChop", VC::Integer, 240, 1024},
    {1111, "bOldBounds", VC::Check},
    {1112, "bVerboseEnts", VC::Check},
    {1113, "bVerboseBrushes", VC::Check},
    {1047, "bNoWeld", VC::Check},
    {1048, "bNoCSG", VC::Check},
    {1049, "bNoShare", VC::Check},
    {1050, "bNotJunc", VC::Check},
    {1051, "bNoWater", VC::Check},
    {1052, "bNoOpt", VC::Check},
    {1053, "bNoPrune", VC::Check},
    {1054, "bNoMerge", VC::Check},
    {1055, "bNoSubdiv", VC::Check},
    {1056, "bNoDetail", VC::Check},
    {1057, "bFullDetail", VC::Check},
    {1058, "bNoHints", VC::Check},
    {1046, "bQBSP_GLView", VC::Check},
    {1045, "bVisNoSort", VC::Check},
    {1072, "nRadBounces", VC::Integer, 0, 16},
    {1115, "nRadChop", VC::Integer, 32, 1024},
    {1071, "fRadScale", VC::Decimal},
    {1075, "fRadSurfScale", VC::Decimal},
    {1077, "fRadEntScale", VC::Decimal},
    {1095, "fRadAmbient", VC::Decimal},
    {1097, "fRadMaxlight", VC::Decimal},
    {1066, "bRadExtra", VC::Check},
    {1068, "bRadNoPVS", VC::Check},
    {1094, "bRadDumpPatches", VC::Check},
    {1067, "bRadGLView", VC::Check},
    {1085, "bBuggedColors", VC::Check},
    {1086, "nRadChopSky", VC::Integer, 0, 1024},
    {1088, "nRadChopWarp", VC::Integer, 0, 1024},
    {1090, "nRadChopLight", VC::Integer, 0, 1024},
    {1092, "nRadChopCurve", VC::Integer, 0, 1024},
    {1099, "nRadAmbientAbs", VC::Integer, 0, 128},
    {1101, "nRadMaxlightAbs", VC::Integer, 0, 255},
    {1103, "fRadRadmin", VC::Decimal},
    {1069, "bRadNoColor", VC::Check},
    {1070, "bRadNoColorU", VC::Check},
    {1079, "bRadNoMinlimit", VC::Check},
    {1080, "bRadNoBModLight", VC::Check},
    {1081, "bRadNoStopBleed", VC::Check},
    {1082, "bRadNoCurve", VC::Check},
    {1083, "bRadNoSplotchFix", VC::Check},
    {1084, "bRadOnlyBounce", VC::Check},
};

constexpr SpinSetup kSpins[] = {
    {1109, 1108, SpinKind::SetsBuddyNumber, 1, 64, 1},
    {1114, 1110, SpinKind::ReportsSteps, 0, 49, 0},
    {1073, 1072, SpinKind::SetsBuddyNumber, 0, 16, 0},
    {1116, 1115, SpinKind::ReportsSteps, 1, 32, 1},
    {1074, 1071, SpinKind::ReportsSteps, 1, 200, 20},
    {1076, 1075, SpinKind::ReportsSteps, 1, 200, 20},
    {1078, 1077, SpinKind::ReportsSteps, 1, 200, 20},
    {1096, 1095, SpinKind::ReportsSteps, 0, 100, 0},
    {1098, 1097, SpinKind::ReportsSteps, 0, 200, 0},
    {1087, 1086, SpinKind::ReportsSteps, 0, 32, 0},
    {1089, 1088, SpinKind::ReportsSteps, 0, 32, 0},
    {1091, 1090, SpinKind::ReportsSteps, 0, 32, 0},
    {1093, 1092, SpinKind::ReportsSteps, 0, 32, 0},
    {1100, 1099, SpinKind::SetsBuddyNumber, 0, 128, 0},
    {1102, 1101, SpinKind::SetsBuddyNumber, 0, 255, 0},
    {1105, 1103, SpinKind::ReportsSteps, 0, 1000, 0},
};

constexpr NumericFieldSetup kNumericFields[] = {
    {1071, 4, false, 6}, {1075, 4, false, 6}, {1077, 4, false, 6},
    {1095, 4, false, 6}, {1097, 4, false, 6}, {1103, 5, false, 6},
};

const StepRule kStepRules[] = {
    {1114, &CompileSettings::nSurfaceChop, nullptr, 16, 240, 1024},
    {1116, &CompileSettings::nRadChop, nullptr, 32, 32, 1024},
    {1087, &CompileSettings::nRadChopSky, nullptr, 32, 0, 1024},
    {1089, &CompileSettings::nRadChopWarp, nullptr, 32, 0, 1024},
    {1091, &CompileSettings::nRadChopLight, nullptr, 32, 0, 1024},
    {1093, &CompileSettings::nRadChopCurve, nullptr, 32, 0, 1024},
    {1074, nullptr, &CompileSettings::fRadScale, 0.05, 0.05, 10},
    {1076, nullptr, &CompileSettings::fRadSurfScale, 0.05, 0.05, 10},
    {1078, nullptr, &CompileSettings::fRadEntScale, 0.05, 0.05, 10},
    {1096, nullptr, &CompileSettings::fRadAmbient, 0.01, 0, 1},
    {1098, nullptr, &CompileSettings::fRadMaxlight, 0.01, 0, 2},
    {1105, nullptr, &CompileSettings::fRadRadmin, 0.001, 0, 1},
};

// "Bugged Colors", the spins, labels and push buttons have none.
constexpr Tooltip kTooltips[] = {
    {1108, "The number of computation threads for Qvis and Qrad/ArghRad to use, this should be the number of "
           "CPU cores in your system."},
    {1041, "Enables global verbose output."},
    {1042, "Enables global verbose logged output."},
    {1110, "The size of QBSP surface subdivisions, from 240 - 1024.  Larger values result in lower r_speeds."},
    {1111, "Enables old +/- 4096 map bounds for maps meant for Korvane v1.2 and earlier."},
    {1112, "Enables verbose output of entity info by QBSP."},
    {1113, "Enables verbose output of brush info by QBSP.  Handy for troubleshooting \"FloatPlane: bad normal\" "
           "errors."},
    {1047, "Disables welding of vertices for adjacent surface polygons."},
    {1048, "Disables chopping of intersecting brushes."},
    {1049, "Disables edges sharing faces."},
    {1050, "Disables fixing of edges shared between faces."},
    {1051, "Disables water, slime, and lava brushes/volumes."},
    {1052, "Disables optimization of BSP tree structure."},
    {1053, "Disables pruning of BSP nodes."},
    {1054, "Disables merging of node faces."},
    {1055, "Disables subdivision of node faces."},
    {1056, "Disables detail brushes."},
    {1057, "Forces detail brushes to be processed as structural brushes."},
    {1058, "Disables hint brushes."},
    {1046, "Enables output .gl text file of flat-shaded vertices."},
    {1045, "Disables sorting of VIS portals."},
    {1072, "The number of radiosity bounces for Qrad/ArghRad to use, higher means light spreads further."},
    {1115, "The surface patch size for Qrad/ArghRad to use, lower means higher quality."},
    {1071, "The lighting scale for Qrad/ArghRad to use, higher means brigher."},
    {1075, "The lighting scale for surface lights."},
    {1077, "The lighting scale for entity lights."},
    {1095, "The global minimum brightness, normalized scale (0-1)."},
    {1097, "The global maximum brightness, normalized scale (0-2)."},
    {1066, "Enables extra quality light sampling."},
    {1068, "Disables PVS checking."},
    {1094, "Enables patch info dump (bounce*.txt)."},
    {1067, "Enables output .glr text file of vertices and light values."},
    {1086, "Sets sky patch size (default 256)."},
    {1088, "Sets warp patch size (default 256)."},
    {1090, "Sets normal light patch size (default 256)."},
    {1092, "Sets curve patch size (default 32)."},
    {1099, "The global minumum brightness, absolute scale (0-128)."},
    {1101, "The global maximum brightness, absolute scale (0-255)."},
    {1103, "The minimum cutoff value for radiosity transfers."},
    {1069, "Converts lighting to grayscale, RGB weighted."},
    {1070, "Converts lighting to grayscale, unweighted."},
    {1079, "Allows antilights to go darker than minlight."},
    {1080, "Disables brush model lighting."},
    {1081, "Disables bleeding light correction."},
    {1082, "Disables phong shading."},
    {1083, "Disables anti-splotch fix for plain face lights."},
    {1084, "Specifies saving of only bounced light."},
};

const AdvancedBinding* BindingOf(ControlId control) {
    for (const AdvancedBinding& binding : kBindings) {
        if (binding.control == control) {
            return &binding;
        }
    }
    return nullptr;
}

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

std::span<const AdvancedBinding> AdvancedOptionsBindings() { return kBindings; }

ControlId AdvancedControlOf(std::string_view field) {
    for (const AdvancedBinding& binding : kBindings) {
        if (field == binding.field) {
            return binding.control;
        }
    }
    return 0;
}

std::span<const SpinSetup> AdvancedOptionsSpins() { return kSpins; }
std::span<const NumericFieldSetup> AdvancedOptionsNumericFields() { return kNumericFields; }
std::span<const Tooltip> AdvancedOptionsTooltips() { return kTooltips; }

AdvancedOptionsModel::AdvancedOptionsModel(const CompileSettings& values, bool fastMode, DialogView& view,
                                           UserInterface& ui)
    : values_(values), bFastMode_(fastMode), view_(view), exchange_(view, ui) {
    for (const AdvancedBinding& binding : kBindings) {
        const SettingField* field = FindField(binding.field);
        switch (binding.kind) {
        case ValueControl::Integer:
            exchange_.bindInteger(binding.control, values_.*(field->number), binding.low, binding.high);
            break;
        case ValueControl::Check:
            exchange_.bindCheck(binding.control, values_.*(field->number));
            break;
        case ValueControl::Decimal:
            exchange_.bindDecimal(binding.control, values_.*(field->decimal));
            break;
        }
    }
}

void AdvancedOptionsModel::showValues() { exchange_.refresh(); }

// A decimal field's text is taken as atof takes it, then the whole dialog
// commits; the other fields are taken at the next commit.
void AdvancedOptionsModel::textChanged(ControlId edit) {
    const AdvancedBinding* binding = BindingOf(edit);
    if (!binding || binding->kind != ValueControl::Decimal) {
        return;
    }
    values_.*(FindField(binding->field)->decimal) = LeadingNumber(DecimalEditText(view_, edit));
    exchange_.commit();
}

void AdvancedOptionsModel::clicked(ControlId button) {
    switch (button) {
    case advanced_ids::ResetDefaults:
        values_ = WithDefaultOptions(values_, bFastMode_);
        exchange_.refresh();
        break;
    case kOkButton:
        if (exchange_.commit()) {
            view_.endDialog(true);
        }
        break;
    case kCancelButton: view_.endDialog(false); break;
    default: break;  // a check box is taken at the next commit
    }
}

void AdvancedOptionsModel::spinStepped(ControlId spin, int delta) {
    if (HasStepRule(kStepRules, spin)) {
        exchange_.update([&] { ApplyStepRule(kStepRules, spin, delta, values_); });
    }
}

}  // namespace kvwexel
