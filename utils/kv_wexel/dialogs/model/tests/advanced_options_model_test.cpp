// The advanced compile options dialog's rules against a recording view.
#include <gtest/gtest.h>

#include <set>

#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/tests/recording_view.h"

namespace kvwexel {
namespace {

using kvwexel_test::Hands;
using kvwexel_test::RecordingUi;
using kvwexel_test::RecordingView;

// The spin beside each edit, as the dialog's template pairs them.
ControlId SpinOf(ControlId edit) {
    // The spins are written as plain numbers, so a changed spin id in the dialog has to be changed
    // here too.
    const std::pair<ControlId, ControlId> pairs[] = {
        {IDC_ADV_THREADS, 1109},        {IDC_ADV_SURFACE_CHOP, 1114},    {IDC_ADV_RAD_BOUNCES, 1073},
        {IDC_ADV_RAD_CHOP, 1116},       {IDC_ADV_RAD_SCALE, 1074},       {IDC_ADV_RAD_SURF_SCALE, 1076},
        {IDC_ADV_RAD_ENT_SCALE, 1078},  {IDC_ADV_RAD_AMBIENT, 1096},     {IDC_ADV_RAD_MAXLIGHT, 1098},
        {IDC_ADV_RAD_CHOP_SKY, 1087},   {IDC_ADV_RAD_CHOP_WARP, 1089},   {IDC_ADV_RAD_CHOP_LIGHT, 1091},
        {IDC_ADV_RAD_CHOP_CURVE, 1093}, {IDC_ADV_RAD_AMBIENT_ABS, 1100}, {IDC_ADV_RAD_MAXLIGHT_ABS, 1102},
        {IDC_ADV_RAD_RADMIN, 1105},
    };
    for (const auto& [buddy, spin] : pairs) {
        if (buddy == edit) return spin;
    }
    // An edit missing from the table gives 0, which is the id of none of the spins listed.
    return 0;
}

// One open dialog for a test. The order of the members matters: the model is built with the view
// and the ui, and the hands with the view and the model, so each must come after what it is given.
struct Dialog {
    RecordingView view;
    RecordingUi ui;
    AdvancedOptionsModel model;
    Hands user{view, model};

    // The values are shown at once, so a test starts from filled controls as a user would.
    explicit Dialog(const CompileSettings& values = {}, bool fastMode = false) : model(values, fastMode, view, ui) {
        model.ShowValues();
    }
    // The spin beside an edit, stepped; the edit's text after it.
    std::string Stepped(ControlId edit, int steps) {
        user.Spin(SpinOf(edit), steps);
        return view.Text(edit);
    }
    // Empty when no message has come up, so a comparison fails plainly instead of reading the back
    // of an empty list.
    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

TEST(AdvancedOptionsModel, ShowsTheValuesCopiedIn) {
    CompileSettings values;
    values.nRadChop = 512;
    values.fRadAmbient = 0.25f;
    values.bNoWeld = 1;
    values.bVerbose = 5;  // a stored 5 still counts as true
    Dialog d(values);
    EXPECT_EQ(d.view.Text(IDC_ADV_RAD_CHOP), "512");
    EXPECT_EQ(d.view.Text(IDC_ADV_RAD_AMBIENT), "0.25");
    EXPECT_EQ(d.view.Text(IDC_ADV_RAD_RADMIN), "0");
    EXPECT_TRUE(d.view.IsChecked(IDC_ADV_NO_WELD));
    EXPECT_TRUE(d.view.IsChecked(IDC_ADV_VERBOSE));
    EXPECT_FALSE(d.view.IsChecked(IDC_ADV_NO_CSG));
    d.user.Click(kOkButton);
    EXPECT_EQ(d.view.ended, true);
    // The stored 5 comes back as 1, because a check holds only on or off.
    EXPECT_EQ(d.model.Values().bVerbose, 1);
    EXPECT_EQ(d.model.Values().fRadAmbient, 0.25f);
    EXPECT_EQ(d.model.Values().nRadChop, 512);
}

// Every one of the 48 options is shown and taken back: a record whose options
// all differ from the defaults comes back through the controls unchanged.
TEST(AdvancedOptionsModel, EveryOptionGoesThroughItsControlAndBack) {
    CompileSettings values;
    int next = 1;
    for (const SettingField& field : PersistedFields()) {
        // Flags get 1, as a check could not carry another number; the other numbers differ from
        // each other, so two fields swapped on the way would be noticed.
        if (field.number) values.*field.number = field.name[0] == 'b' ? 1 : 16 + next++;
        // Halves such as 12.5 are exact in binary and short enough for six significant digits, so
        // they survive the way through the text and can be compared exactly.
        if (field.decimal) values.*field.decimal = 0.5f + float(next++);
    }
    // These fields have ranges that OK enforces, such as 240 to 1024 for nSurfaceChop. The counted
    // values are replaced by ones inside the ranges, since a refused value would keep the dialog
    // open.
    values.nCompileThreads = 3;
    values.nSurfaceChop = 300;
    values.nRadBounces = 2;
    values.nRadChop = 64;
    values.nRadAmbientAbs = 5;
    values.nRadMaxlightAbs = 6;
    Dialog d(values);
    // What the controls show is taken back by the commit of OK.
    d.user.Click(kOkButton);
    // Stops the test here when OK was refused, and prints the refusal, as the comparisons below
    // mean nothing without a commit.
    ASSERT_EQ(d.view.ended, true) << d.LastMessage();
    for (const SettingField& field : PersistedFields()) {
        if (field.number) {
            EXPECT_EQ(d.model.Values().*field.number, values.*field.number) << field.name;
        } else if (field.decimal) {
            EXPECT_EQ(d.model.Values().*field.decimal, values.*field.decimal) << field.name;
        }
    }
    // Two options sharing a control, or one without any, would change this sum.
    EXPECT_EQ(d.view.texts.size() + d.view.checks.size(), 48u);  // one control each
}

TEST(AdvancedOptionsModel, ChecksAreTakenAtTheNextCommit) {
    Dialog d;
    d.user.Toggle(IDC_ADV_NO_WELD);
    d.user.Toggle(IDC_ADV_RAD_ONLY_BOUNCE);
    // The record still holds the old value although the check is already toggled.
    EXPECT_EQ(d.model.Values().bNoWeld, 0);
    d.user.Click(kOkButton);
    EXPECT_EQ(d.model.Values().bNoWeld, 1);
    EXPECT_EQ(d.model.Values().bRadOnlyBounce, 1);
}

TEST(AdvancedOptionsModel, TheSpinsStepTheirValuesWithinTheirBounds) {
    CompileSettings values;
    values.nSurfaceChop = 250;
    values.nRadChopWarp = 1000;
    Dialog d(values);
    // One step of 16 down from 250 would be 234, below the lower bound of 240.
    EXPECT_EQ(d.Stepped(IDC_ADV_SURFACE_CHOP, -1), "240");
    // Written into the edit only. The step to 266 then shows that stepping starts from the text,
    // 250, and not from the 240 left by the step before.
    d.view.texts[IDC_ADV_SURFACE_CHOP] = "250";
    EXPECT_EQ(d.Stepped(IDC_ADV_SURFACE_CHOP, 1), "266");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_CHOP_SKY, -1), "0");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_CHOP_SKY, 1), "32");
    // Starting at 1000, the step is cut at the upper bound of 1024.
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_CHOP_WARP, 1), "1024");
    // The steps add up, 3 times 32, although StepInteger moves by one step per call whatever the
    // size of delta.
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_CHOP_LIGHT, 3), "96");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_CHOP_CURVE, 40), "1024");
    // This field stops at 32, unlike the four chop fields above, which go down to 0.
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_CHOP, -4), "32");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_AMBIENT, -1), "0");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_AMBIENT, 3), "0.03");
    // Far more steps than the range holds, so the value ends on its upper bound.
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_MAXLIGHT, 250), "2");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_RADMIN, 2), "0.002");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_SURF_SCALE, 1), "1.05");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_ENT_SCALE, 300), "10");
    // Being stopped at a bound is no refusal and brings up no message.
    EXPECT_TRUE(d.ui.messages.empty());
}

// Those spins change their edit's number themselves (the view does it); the
// model takes the number at the next commit.
TEST(AdvancedOptionsModel, TheSpinsThatSetTheirBuddyLeaveTheValuesAlone) {
    Dialog d;
    for (ControlId edit : {IDC_ADV_THREADS, IDC_ADV_RAD_BOUNCES, IDC_ADV_RAD_AMBIENT_ABS, IDC_ADV_RAD_MAXLIGHT_ABS}) {
        d.view.texts[edit] = "7";
        // The recording view does not change the number itself, so the 7 must stay; any other text
        // would mean that the model had stepped it.
        EXPECT_EQ(d.Stepped(edit, 1), "7") << edit;
    }
    // The edit shows 7 while the record keeps 0, so these spins cause no commit either.
    EXPECT_EQ(d.model.Values().nRadAmbientAbs, 0);
    EXPECT_TRUE(d.ui.messages.empty());
}

TEST(AdvancedOptionsModel, TheLightingScaleStepsDownToItsMinimum) {
    Dialog d;
    std::string shown;
    // Seventeen steps of 0.05 take the scale from 1 to 0.15, still rounded away by the six digits
    // shown.
    for (int i = 0; i < 17; ++i) {
        shown = d.Stepped(IDC_ADV_RAD_SCALE, -1);
    }
    EXPECT_EQ(shown, "0.15");
    // The eighteenth step lets the gathered single-precision rounding show.
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_SCALE, -1), "0.0999998");
    // Another 0.05 down from 0.0999998 falls just below the minimum and is raised to 0.05, where
    // the next step leaves it.
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_SCALE, -1), "0.05");
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_SCALE, -1), "0.05");
}

TEST(AdvancedOptionsModel, ATypedZeroScaleIsKeptUntilTheNextStep) {
    Dialog d;
    d.user.Retype(IDC_ADV_RAD_SCALE, "0");
    // Typing is not held to the spin's minimum of 0.05, so the record takes the 0.
    EXPECT_EQ(d.model.Values().fRadScale, 0.0f);
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_SCALE, 1), "0.05");
    d.user.Retype(IDC_ADV_RAD_SCALE, "0");
    // A step down from 0 gives -0.05, which is raised to the minimum, so both directions end on
    // 0.05.
    EXPECT_EQ(d.Stepped(IDC_ADV_RAD_SCALE, -1), "0.05");
    d.user.Retype(IDC_ADV_RAD_SCALE, "0");
    d.user.Click(kOkButton);
    EXPECT_EQ(d.view.ended, true);
    EXPECT_EQ(d.model.Values().fRadScale, 0.0f);
}

TEST(AdvancedOptionsModel, ZeroThreadsStayRefusedWhileOtherDecimalsAreTyped) {
    Dialog d;
    d.user.Retype(IDC_ADV_THREADS, "0");
    d.user.Click(kOkButton);
    EXPECT_EQ(d.LastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_FALSE(d.view.ended);
    // The refused edit gets the focus, once, so that the user can correct it.
    EXPECT_EQ(d.view.focused, std::vector<ControlId>{IDC_ADV_THREADS});
    d.user.Retype(IDC_ADV_RAD_ENT_SCALE, "2");
    d.user.Type(IDC_ADV_RAD_ENT_SCALE, "5");
    // One message comes from OK and one from each of the two changes to the decimal edit, as each
    // change commits the whole dialog and meets the zero threads again.
    EXPECT_EQ(d.ui.messages.size(), 3u);
    EXPECT_EQ(d.LastMessage(), "Please enter an integer between 1 and 64.");
    // The refusal of the threads does not keep the typed 25 out of the record.
    EXPECT_EQ(d.model.Values().fRadEntScale, 25.0f);
    // An integer field's text changes commit nothing.
    d.user.Type(IDC_ADV_RAD_CHOP, "0");
    EXPECT_EQ(d.ui.messages.size(), 3u);
}

TEST(AdvancedOptionsModel, RefusedValuesNameTheirBounds) {
    const std::pair<ControlId, const char*> cases[] = {
        {IDC_ADV_THREADS, "Please enter an integer between 1 and 64."},
        {IDC_ADV_SURFACE_CHOP, "Please enter an integer between 240 and 1024."},
        {IDC_ADV_RAD_BOUNCES, "Please enter an integer between 0 and 16."},
        {IDC_ADV_RAD_CHOP, "Please enter an integer between 32 and 1024."},
        {IDC_ADV_RAD_CHOP_SKY, "Please enter an integer between 0 and 1024."},
        {IDC_ADV_RAD_CHOP_WARP, "Please enter an integer between 0 and 1024."},
        {IDC_ADV_RAD_CHOP_LIGHT, "Please enter an integer between 0 and 1024."},
        {IDC_ADV_RAD_CHOP_CURVE, "Please enter an integer between 0 and 1024."},
        {IDC_ADV_RAD_AMBIENT_ABS, "Please enter an integer between 0 and 128."},
        {IDC_ADV_RAD_MAXLIGHT_ABS, "Please enter an integer between 0 and 255."},
    };
    for (const auto& [edit, message] : cases) {
        // A new dialog for each case, so that the focus list holds only the edit under test.
        Dialog d;
        // Above all the upper bounds in the table, the largest being 1024.
        d.view.texts[edit] = "2000";
        d.user.Click(kOkButton);
        EXPECT_EQ(d.LastMessage(), message) << edit;
        EXPECT_FALSE(d.view.ended) << edit;
        EXPECT_EQ(d.view.focused, std::vector<ControlId>{edit}) << edit;
        // A text that is no integer is reported without the bounds, since there is no value to
        // compare with them.
        d.view.texts[edit] = "x";
        d.user.Click(kOkButton);
        EXPECT_EQ(d.LastMessage(), "Please enter an integer.") << edit;
    }
    Dialog d;
    d.view.texts[IDC_ADV_RAD_RADMIN] = "1.5.";  // a pasted text can be anything
    d.user.Click(kOkButton);
    EXPECT_EQ(d.LastMessage(), "Please enter a number.");
}

TEST(AdvancedOptionsModel, ResetDefaultsFollowsTheFastModeWithoutACommit) {
    // The folder and the compile type are set to check that a reset leaves them alone; the option
    // values differ from the defaults so that their return can be seen.
    CompileSettings values;
    values.GameDir = "C:\\Korvane\\data";
    values.nCompileType = FastQrad3;
    values.nCompileThreads = 16;
    values.bNoWeld = 1;
    values.fRadScale = 3.0f;
    values.nRadChopSky = 64;
    for (bool fast : {true, false}) {
        Dialog d(values, fast);
        d.view.texts[IDC_ADV_THREADS] = "0";  // refused by a commit; reset makes none
        d.user.Click(IDC_ADV_RESET_DEFAULTS);
        EXPECT_TRUE(d.ui.messages.empty());
        // The rad chop is the one default checked here that depends on the mode: 1024 in fast
        // mode, otherwise 128.
        EXPECT_EQ(d.view.Text(IDC_ADV_RAD_CHOP), fast ? "1024" : "128");
        EXPECT_EQ(d.view.Text(IDC_ADV_THREADS), "4");
        EXPECT_FALSE(d.view.IsChecked(IDC_ADV_NO_WELD));
        // OK now succeeds, because the reset has replaced the refused 0 threads with 4.
        d.user.Click(kOkButton);
        EXPECT_EQ(d.view.ended, true);
        EXPECT_EQ(d.model.Values().nCompileThreads, 4);
        EXPECT_EQ(d.model.Values().bNoWeld, 0);
        EXPECT_EQ(d.model.Values().fRadScale, 1.0f);
        EXPECT_EQ(d.model.Values().nRadChopSky, 0);
        EXPECT_EQ(d.model.Values().nRadChop, fast ? 1024 : 128);
        EXPECT_EQ(d.model.Values().GameDir, values.GameDir);
        EXPECT_EQ(d.model.Values().nCompileType, FastQrad3);
    }
}

TEST(AdvancedOptionsModel, CancelEndsTheDialogWithoutACommit) {
    Dialog d;
    // A commit would refuse this 0 with a message, so the empty message list below shows that
    // Cancel made none.
    d.view.texts[IDC_ADV_THREADS] = "0";
    d.user.Click(kCancelButton);
    EXPECT_EQ(d.view.ended, false);
    EXPECT_TRUE(d.ui.messages.empty());
    EXPECT_EQ(d.model.Values().nCompileThreads, 4);
}

TEST(AdvancedOptionsModel, TheOptionsGoBackWithoutTheFoldersOrTheCompileType) {
    CompileSettings record;
    record.GameDir = "g";
    record.ToolDir = "t";
    record.MapFile = "m";
    record.nCompileType = LeakTest;
    CompileSettings options;
    // The folder and compile type differ from the record's, so copying them by mistake would show.
    // ToolDir and MapFile are left unset here, and a wrong copy would lose "t" and "m".
    options.GameDir = "other";
    options.nCompileType = FullQrad3;
    options.nRadChop = 64;
    options.bBuggedColors = 1;
    const CompileSettings merged = WithCompileOptions(record, options);
    EXPECT_EQ(merged.GameDir, "g");
    EXPECT_EQ(merged.ToolDir, "t");
    EXPECT_EQ(merged.MapFile, "m");
    EXPECT_EQ(merged.nCompileType, LeakTest);
    EXPECT_EQ(merged.nRadChop, 64);
    EXPECT_EQ(merged.bBuggedColors, 1);
}

}  // namespace
}  // namespace kvwexel
