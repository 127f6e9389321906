/*
 * Keeps a private copy of the compile settings in step with the controls of a dialog and answers
 * that dialog's events. A table ties control ids to record fields by name, and the constructor
 * turns its rows into bindings of a data exchange, which then refer straight into the model's
 * copy. A commit moves the controls' contents into the copy and a refresh moves the copy back to
 * the controls, so events work by changing the copy between the two. The controls have to exist
 * before the first refresh, and the copy counts as the result only when the dialog ended with OK.
 */
#include "kv_wexel/dialogs/model/advanced_options_model.h"

#include "kv_wexel/dialogs/model/number_text.h"

namespace kvwexel {
namespace {

// Selects the exchange binding for a row and with it the member pointer that is used: Integer and
// Check go through the field's number, Decimal through its decimal.
enum class ValueControl { Integer, Check, Decimal };

// A control bound to a field of the record by the field's name; integers
// are refused outside low..high.
struct AdvancedBinding {
    // Also the key BindingOf searches by; it returns the first match, so an id belongs in one row
    // only.
    ControlId control;
    // Looked up with FindField, so the spelling has to match the record's field table exactly,
    // including case such as "bQBSP_GLView".
    const char* field;
    // Has to agree with the type of the named field, because nothing checks it before the member
    // pointer is used.
    ValueControl kind;
    // Both bounds are inclusive and are read for Integer rows only; the other rows leave them at
    // 0, which does not limit their values.
    std::int32_t low = 0;
    std::int32_t high = 0;
};

using VC = ValueControl;

// In the order the values are committed and shown.
constexpr AdvancedBinding kBindings[] = {
    {IDC_ADV_THREADS, "nCompileThreads", VC::Integer, 1, 64},
    {IDC_ADV_VERBOSE, "bVerbose", VC::Check},
    {IDC_ADV_VERBOSE_LOGGED, "bVerboseLogged", VC::Check},
    {IDC_ADV_SURFACE_CHOP, "nSurfaceChop", VC::Integer, 240, 1024},
    {IDC_ADV_OLD_BOUNDS, "bOldBounds", VC::Check},
    {IDC_ADV_VERBOSE_ENTS, "bVerboseEnts", VC::Check},
    {IDC_ADV_VERBOSE_BRUSHES, "bVerboseBrushes", VC::Check},
    {IDC_ADV_NO_WELD, "bNoWeld", VC::Check},
    {IDC_ADV_NO_CSG, "bNoCSG", VC::Check},
    {IDC_ADV_NO_SHARE, "bNoShare", VC::Check},
    {IDC_ADV_NOT_JUNC, "bNotJunc", VC::Check},
    {IDC_ADV_NO_WATER, "bNoWater", VC::Check},
    {IDC_ADV_NO_OPT, "bNoOpt", VC::Check},
    {IDC_ADV_NO_PRUNE, "bNoPrune", VC::Check},
    {IDC_ADV_NO_MERGE, "bNoMerge", VC::Check},
    {IDC_ADV_NO_SUBDIV, "bNoSubdiv", VC::Check},
    {IDC_ADV_NO_DETAIL, "bNoDetail", VC::Check},
    {IDC_ADV_FULL_DETAIL, "bFullDetail", VC::Check},
    {IDC_ADV_NO_HINTS, "bNoHints", VC::Check},
    {IDC_ADV_QBSP_GLVIEW, "bQBSP_GLView", VC::Check},
    {IDC_ADV_VIS_NO_SORT, "bVisNoSort", VC::Check},
    {IDC_ADV_RAD_BOUNCES, "nRadBounces", VC::Integer, 0, 16},
    {IDC_ADV_RAD_CHOP, "nRadChop", VC::Integer, 32, 1024},
    {IDC_ADV_RAD_SCALE, "fRadScale", VC::Decimal},
    {IDC_ADV_RAD_SURF_SCALE, "fRadSurfScale", VC::Decimal},
    {IDC_ADV_RAD_ENT_SCALE, "fRadEntScale", VC::Decimal},
    {IDC_ADV_RAD_AMBIENT, "fRadAmbient", VC::Decimal},
    {IDC_ADV_RAD_MAXLIGHT, "fRadMaxlight", VC::Decimal},
    {IDC_ADV_RAD_EXTRA, "bRadExtra", VC::Check},
    {IDC_ADV_RAD_NO_PVS, "bRadNoPVS", VC::Check},
    {IDC_ADV_RAD_DUMP_PATCHES, "bRadDumpPatches", VC::Check},
    {IDC_ADV_RAD_GLVIEW, "bRadGLView", VC::Check},
    {IDC_ADV_BUGGED_COLORS, "bBuggedColors", VC::Check},
    {IDC_ADV_RAD_CHOP_SKY, "nRadChopSky", VC::Integer, 0, 1024},
    {IDC_ADV_RAD_CHOP_WARP, "nRadChopWarp", VC::Integer, 0, 1024},
    {IDC_ADV_RAD_CHOP_LIGHT, "nRadChopLight", VC::Integer, 0, 1024},
    {IDC_ADV_RAD_CHOP_CURVE, "nRadChopCurve", VC::Integer, 0, 1024},
    {IDC_ADV_RAD_AMBIENT_ABS, "nRadAmbientAbs", VC::Integer, 0, 128},
    {IDC_ADV_RAD_MAXLIGHT_ABS, "nRadMaxlightAbs", VC::Integer, 0, 255},
    {IDC_ADV_RAD_RADMIN, "fRadRadmin", VC::Decimal},
    {IDC_ADV_RAD_NO_COLOR, "bRadNoColor", VC::Check},
    {IDC_ADV_RAD_NO_COLOR_U, "bRadNoColorU", VC::Check},
    {IDC_ADV_RAD_NO_MINLIMIT, "bRadNoMinlimit", VC::Check},
    {IDC_ADV_RAD_NO_BMODLIGHT, "bRadNoBModLight", VC::Check},
    {IDC_ADV_RAD_NO_STOPBLEED, "bRadNoStopBleed", VC::Check},
    {IDC_ADV_RAD_NO_CURVE, "bRadNoCurve", VC::Check},
    {IDC_ADV_RAD_NO_SPLOTCHFIX, "bRadNoSplotchFix", VC::Check},
    {IDC_ADV_RAD_ONLY_BOUNCE, "bRadOnlyBounce", VC::Check},
};

// The SetsBuddyNumber rows repeat the range of their edit in kBindings, while each ReportsSteps
// row has a rule in kStepRules and its range counts steps, not values. Surface chop runs 0 to 49
// because (1024 - 240) / 16 = 49, and the lighting scales end at 200 because 200 * 0.05 = 10. A
// changed step or limit in kStepRules therefore changes the range here too.
constexpr SpinSetup kSpins[] = {
    {IDC_ADV_THREADS_SPIN, IDC_ADV_THREADS, SpinKind::SetsBuddyNumber, 1, 64, 1},
    {IDC_ADV_SURFACE_CHOP_SPIN, IDC_ADV_SURFACE_CHOP, SpinKind::ReportsSteps, 0, 49, 0},
    {IDC_ADV_RAD_BOUNCES_SPIN, IDC_ADV_RAD_BOUNCES, SpinKind::SetsBuddyNumber, 0, 16, 0},
    {IDC_ADV_RAD_CHOP_SPIN, IDC_ADV_RAD_CHOP, SpinKind::ReportsSteps, 1, 32, 1},
    {IDC_ADV_RAD_SCALE_SPIN, IDC_ADV_RAD_SCALE, SpinKind::ReportsSteps, 1, 200, 20},
    {IDC_ADV_RAD_SURF_SCALE_SPIN, IDC_ADV_RAD_SURF_SCALE, SpinKind::ReportsSteps, 1, 200, 20},
    {IDC_ADV_RAD_ENT_SCALE_SPIN, IDC_ADV_RAD_ENT_SCALE, SpinKind::ReportsSteps, 1, 200, 20},
    {IDC_ADV_RAD_AMBIENT_SPIN, IDC_ADV_RAD_AMBIENT, SpinKind::ReportsSteps, 0, 100, 0},
    {IDC_ADV_RAD_MAXLIGHT_SPIN, IDC_ADV_RAD_MAXLIGHT, SpinKind::ReportsSteps, 0, 200, 0},
    {IDC_ADV_RAD_CHOP_SKY_SPIN, IDC_ADV_RAD_CHOP_SKY, SpinKind::ReportsSteps, 0, 32, 0},
    {IDC_ADV_RAD_CHOP_WARP_SPIN, IDC_ADV_RAD_CHOP_WARP, SpinKind::ReportsSteps, 0, 32, 0},
    {IDC_ADV_RAD_CHOP_LIGHT_SPIN, IDC_ADV_RAD_CHOP_LIGHT, SpinKind::ReportsSteps, 0, 32, 0},
    {IDC_ADV_RAD_CHOP_CURVE_SPIN, IDC_ADV_RAD_CHOP_CURVE, SpinKind::ReportsSteps, 0, 32, 0},
    {IDC_ADV_RAD_AMBIENT_ABS_SPIN, IDC_ADV_RAD_AMBIENT_ABS, SpinKind::SetsBuddyNumber, 0, 128, 0},
    {IDC_ADV_RAD_MAXLIGHT_ABS_SPIN, IDC_ADV_RAD_MAXLIGHT_ABS, SpinKind::SetsBuddyNumber, 0, 255, 0},
    {IDC_ADV_RAD_RADMIN_SPIN, IDC_ADV_RAD_RADMIN, SpinKind::ReportsSteps, 0, 1000, 0},
};

// These are the same six edits that kBindings marks as Decimal, the ones whose text changes are
// taken at once.
constexpr NumericFieldSetup kNumericFields[] = {
    {IDC_ADV_RAD_SCALE, 4, false, 6},   {IDC_ADV_RAD_SURF_SCALE, 4, false, 6}, {IDC_ADV_RAD_ENT_SCALE, 4, false, 6},
    {IDC_ADV_RAD_AMBIENT, 4, false, 6}, {IDC_ADV_RAD_MAXLIGHT, 4, false, 6},   {IDC_ADV_RAD_RADMIN, 5, false, 6},
};

// Each row names one field, an integer or a decimal one, and leaves the other pointer null; then
// come the step and the lowest and highest value. The limits of the integer rows equal those in
// kBindings, so a value kept within them also passes the range check of the next commit.
const StepRule kStepRules[] = {
    {IDC_ADV_SURFACE_CHOP_SPIN, &CompileSettings::nSurfaceChop, nullptr, 16, 240, 1024},
    {IDC_ADV_RAD_CHOP_SPIN, &CompileSettings::nRadChop, nullptr, 32, 32, 1024},
    {IDC_ADV_RAD_CHOP_SKY_SPIN, &CompileSettings::nRadChopSky, nullptr, 32, 0, 1024},
    {IDC_ADV_RAD_CHOP_WARP_SPIN, &CompileSettings::nRadChopWarp, nullptr, 32, 0, 1024},
    {IDC_ADV_RAD_CHOP_LIGHT_SPIN, &CompileSettings::nRadChopLight, nullptr, 32, 0, 1024},
    {IDC_ADV_RAD_CHOP_CURVE_SPIN, &CompileSettings::nRadChopCurve, nullptr, 32, 0, 1024},
    {IDC_ADV_RAD_SCALE_SPIN, nullptr, &CompileSettings::fRadScale, 0.05, 0.05, 10},
    {IDC_ADV_RAD_SURF_SCALE_SPIN, nullptr, &CompileSettings::fRadSurfScale, 0.05, 0.05, 10},
    {IDC_ADV_RAD_ENT_SCALE_SPIN, nullptr, &CompileSettings::fRadEntScale, 0.05, 0.05, 10},
    {IDC_ADV_RAD_AMBIENT_SPIN, nullptr, &CompileSettings::fRadAmbient, 0.01, 0, 1},
    {IDC_ADV_RAD_MAXLIGHT_SPIN, nullptr, &CompileSettings::fRadMaxlight, 0.01, 0, 2},
    {IDC_ADV_RAD_RADMIN_SPIN, nullptr, &CompileSettings::fRadRadmin, 0.001, 0, 1},
};

// "Bugged Colors", the spins, labels and push buttons have none.
constexpr Tooltip kTooltips[] = {
    {IDC_ADV_THREADS,
     "The number of computation threads for Qvis and Qrad/ArghRad to use, this should be the number of "
     "CPU cores in your system."},
    {IDC_ADV_VERBOSE, "Enables global verbose output."},
    {IDC_ADV_VERBOSE_LOGGED, "Enables global verbose logged output."},
    {IDC_ADV_SURFACE_CHOP,
     "The size of QBSP surface subdivisions, from 240 - 1024.  Larger values result in lower r_speeds."},
    {IDC_ADV_OLD_BOUNDS, "Enables old +/- 4096 map bounds for maps meant for Korvane v1.2 and earlier."},
    {IDC_ADV_VERBOSE_ENTS, "Enables verbose output of entity info by QBSP."},
    {IDC_ADV_VERBOSE_BRUSHES,
     "Enables verbose output of brush info by QBSP.  Handy for troubleshooting \"FloatPlane: bad normal\" "
     "errors."},
    {IDC_ADV_NO_WELD, "Disables welding of vertices for adjacent surface polygons."},
    {IDC_ADV_NO_CSG, "Disables chopping of intersecting brushes."},
    {IDC_ADV_NO_SHARE, "Disables edges sharing faces."},
    {IDC_ADV_NOT_JUNC, "Disables fixing of edges shared between faces."},
    {IDC_ADV_NO_WATER, "Disables water, slime, and lava brushes/volumes."},
    {IDC_ADV_NO_OPT, "Disables optimization of BSP tree structure."},
    {IDC_ADV_NO_PRUNE, "Disables pruning of BSP nodes."},
    {IDC_ADV_NO_MERGE, "Disables merging of node faces."},
    {IDC_ADV_NO_SUBDIV, "Disables subdivision of node faces."},
    {IDC_ADV_NO_DETAIL, "Disables detail brushes."},
    {IDC_ADV_FULL_DETAIL, "Forces detail brushes to be processed as structural brushes."},
    {IDC_ADV_NO_HINTS, "Disables hint brushes."},
    {IDC_ADV_QBSP_GLVIEW, "Enables output .gl text file of flat-shaded vertices."},
    {IDC_ADV_VIS_NO_SORT, "Disables sorting of VIS portals."},
    {IDC_ADV_RAD_BOUNCES,
     "The number of radiosity bounces for Qrad/ArghRad to use, higher means light spreads further."},
    {IDC_ADV_RAD_CHOP, "The surface patch size for Qrad/ArghRad to use, lower means higher quality."},
    {IDC_ADV_RAD_SCALE, "The lighting scale for Qrad/ArghRad to use, higher means brigher."},
    {IDC_ADV_RAD_SURF_SCALE, "The lighting scale for surface lights."},
    {IDC_ADV_RAD_ENT_SCALE, "The lighting scale for entity lights."},
    {IDC_ADV_RAD_AMBIENT, "The global minimum brightness, normalized scale (0-1)."},
    {IDC_ADV_RAD_MAXLIGHT, "The global maximum brightness, normalized scale (0-2)."},
    {IDC_ADV_RAD_EXTRA, "Enables extra quality light sampling."},
    {IDC_ADV_RAD_NO_PVS, "Disables PVS checking."},
    {IDC_ADV_RAD_DUMP_PATCHES, "Enables patch info dump (bounce*.txt)."},
    {IDC_ADV_RAD_GLVIEW, "Enables output .glr text file of vertices and light values."},
    {IDC_ADV_RAD_CHOP_SKY, "Sets sky patch size (default 256)."},
    {IDC_ADV_RAD_CHOP_WARP, "Sets warp patch size (default 256)."},
    {IDC_ADV_RAD_CHOP_LIGHT, "Sets normal light patch size (default 256)."},
    {IDC_ADV_RAD_CHOP_CURVE, "Sets curve patch size (default 32)."},
    {IDC_ADV_RAD_AMBIENT_ABS, "The global minumum brightness, absolute scale (0-128)."},
    {IDC_ADV_RAD_MAXLIGHT_ABS, "The global maximum brightness, absolute scale (0-255)."},
    {IDC_ADV_RAD_RADMIN, "The minimum cutoff value for radiosity transfers."},
    {IDC_ADV_RAD_NO_COLOR, "Converts lighting to grayscale, RGB weighted."},
    {IDC_ADV_RAD_NO_COLOR_U, "Converts lighting to grayscale, unweighted."},
    {IDC_ADV_RAD_NO_MINLIMIT, "Allows antilights to go darker than minlight."},
    {IDC_ADV_RAD_NO_BMODLIGHT, "Disables brush model lighting."},
    {IDC_ADV_RAD_NO_STOPBLEED, "Disables bleeding light correction."},
    {IDC_ADV_RAD_NO_CURVE, "Disables phong shading."},
    {IDC_ADV_RAD_NO_SPLOTCHFIX, "Disables anti-splotch fix for plain face lights."},
    {IDC_ADV_RAD_ONLY_BOUNCE, "Specifies saving of only bounced light."},
};

// Gives null for ids that have no row, such as the spins and the push buttons, so callers test the
// result first.
const AdvancedBinding* BindingOf(ControlId control) {
    for (const AdvancedBinding& binding : kBindings) {
        if (binding.control == control) {
            return &binding;
        }
    }
    return nullptr;
}

}  // namespace

// Starts from the options and puts back the seven fields that are not compile options, instead of
// copying the options one by one. A compile option added to the record is thus carried over
// without a change here, but a new folder or file field has to be added to the list, or it would
// come from options.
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

// A freshly constructed CompileSettings supplies the defaults, and the folders, files and compile
// type of the record survive the reset.
CompileSettings WithDefaultOptions(const CompileSettings& record, bool fastMode) {
    CompileSettings defaults = WithCompileOptions(record, CompileSettings{});
    // Replaces the default patch size after the merge, since it depends on the mode. The compile
    // type passed here only selects the size; the record's own nCompileType stays as it was.
    defaults.nRadChop = RadChopFor(fastMode ? FastArghRad : FullArghRad);
    return defaults;
}

// The spans refer to tables with static storage, so a view may keep them for as long as it likes.
std::span<const SpinSetup> AdvancedOptionsSpins() { return kSpins; }
std::span<const NumericFieldSetup> AdvancedOptionsNumericFields() { return kNumericFields; }
std::span<const Tooltip> AdvancedOptionsTooltips() { return kTooltips; }

// The values are copied, so the caller's record stays untouched while the dialog is open. The
// exchange keeps references to the fields of values_, which is why the model can't be copied and
// why values_ is only ever changed in place.
AdvancedOptionsModel::AdvancedOptionsModel(const CompileSettings& values, bool fastMode, DialogView& view,
                                           UserInterface& ui)
    : values_(values), bFastMode_(fastMode), view_(view), exchange_(view, ui) {
    // The row order becomes the commit order, so with several bad entries the one in the earliest
    // row is reported.
    for (const AdvancedBinding& binding : kBindings) {
        // The result is used without a test, so a name in kBindings that the field table lacks
        // would break the dialog as soon as it is constructed.
        const SettingField* field = FindField(binding.field);
        switch (binding.kind) {
            case ValueControl::Integer:
                exchange_.BindInteger(binding.control, values_.*(field->number), binding.low, binding.high);
                break;
            case ValueControl::Check:
                exchange_.BindCheck(binding.control, values_.*(field->number));
                break;
            case ValueControl::Decimal:
                exchange_.BindDecimal(binding.control, values_.*(field->decimal));
                break;
        }
    }
}

void AdvancedOptionsModel::ShowValues() { exchange_.Refresh(); }

// A decimal field's text is taken as atof takes it, then the whole dialog
// commits; the other fields are taken at the next commit.
void AdvancedOptionsModel::TextChanged(ControlId edit) {
    // Integer edits and unknown ids stop here, so a half-typed integer raises no message while the
    // user is still typing in it.
    const AdvancedBinding* binding = BindingOf(edit);
    if (!binding || binding->kind != ValueControl::Decimal) {
        return;
    }
    // Stored before the commit because that one stops at the first refusal: if an integer in an
    // earlier row is bad, this number has still reached values_.
    values_.*(FindField(binding->field)->decimal) = LeadingNumber(DecimalEditText(view_, edit));
    exchange_.Commit();
}

void AdvancedOptionsModel::Clicked(ControlId button) {
    switch (button) {
        case IDC_ADV_RESET_DEFAULTS:
            // Assigns into the existing object, so the exchange's references stay valid. Nothing
            // is committed first: text typed since the last commit is dropped, even if it would
            // have been refused.
            values_ = WithDefaultOptions(values_, bFastMode_);
            // Without this the controls would keep the old values and the next commit would write
            // them back over the defaults.
            exchange_.Refresh();
            break;
        case kOkButton:
            // A refused entry keeps the dialog open; Commit has by then shown the message and
            // moved the focus to the control.
            if (exchange_.Commit()) {
                view_.EndDialog(true);
            }
            break;
        case kCancelButton:
            // Earlier text changes and spin steps may already have altered values_, and nothing is
            // rolled back here, so the caller has to ignore Values() when the dialog ends with
            // false.
            view_.EndDialog(false);
            break;
        default:
            break;  // a check box is taken at the next commit
    }
}

void AdvancedOptionsModel::SpinStepped(ControlId spin, int delta) {
    // Spins of the SetsBuddyNumber kind have no rule and are ignored here; their number is read
    // from the edit at the next commit.
    if (HasStepRule(kStepRules, spin)) {
        // Update commits before it runs the step, so a step starts from what the user typed: with
        // 512 typed over 256 in the surface chop edit, the rule works on 512. The lambda runs
        // before Update returns, so capturing delta by reference is enough.
        exchange_.Update([&] { ApplyStepRule(kStepRules, spin, delta, values_); });
    }
}

}  // namespace kvwexel
