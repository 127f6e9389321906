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

struct Dialog {
    RecordingView view;
    RecordingUi ui;
    AdvancedOptionsModel model;
    Hands user{view, model};

    explicit Dialog(const CompileSettings& values = {}, bool fastMode = false) : model(values, fastMode, view, ui) {
        model.ShowValues();
    }
    static ControlId Id(const char* field) { return AdvancedControlOf(field); }
    std::string TextOf(const char* field) const { return view.Text(Id(field)); }
    // The spin beside a field's edit, stepped; the field's text after it.
    std::string Stepped(const char* field, int steps) {
        user.Spin(SpinOfBuddy(AdvancedOptionsSpins(), Id(field))->spin, steps);
        return TextOf(field);
    }
    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

TEST(AdvancedOptionsModel, ShowsTheValuesCopiedIn) {
    CompileSettings values;
    values.nRadChop = 512;
    values.fRadAmbient = 0.25f;
    values.bNoWeld = 1;
    values.bVerbose = 5;  // a stored 5 still counts as true
    Dialog d(values);
    EXPECT_EQ(d.TextOf("nRadChop"), "512");
    EXPECT_EQ(d.TextOf("fRadAmbient"), "0.25");
    EXPECT_EQ(d.TextOf("fRadRadmin"), "0");
    EXPECT_TRUE(d.view.IsChecked(d.Id("bNoWeld")));
    EXPECT_TRUE(d.view.IsChecked(d.Id("bVerbose")));
    EXPECT_FALSE(d.view.IsChecked(d.Id("bNoCSG")));
    d.user.Click(kOkButton);
    EXPECT_EQ(d.view.ended, true);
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
        if (field.number) values.*field.number = field.name[0] == 'b' ? 1 : 16 + next++;
        if (field.decimal) values.*field.decimal = 0.5f + float(next++);
    }
    values.nCompileThreads = 3;
    values.nSurfaceChop = 300;
    values.nRadBounces = 2;
    values.nRadChop = 64;
    values.nRadAmbientAbs = 5;
    values.nRadMaxlightAbs = 6;
    Dialog d(values);
    // What the controls show is taken back by the commit of OK.
    d.user.Click(kOkButton);
    ASSERT_EQ(d.view.ended, true) << d.LastMessage();
    for (const SettingField& field : PersistedFields()) {
        if (field.number) EXPECT_EQ(d.model.Values().*field.number, values.*field.number) << field.name;
        if (field.decimal) EXPECT_EQ(d.model.Values().*field.decimal, values.*field.decimal) << field.name;
    }
    EXPECT_EQ(d.view.texts.size() + d.view.checks.size(), 48u);  // one control each
}

TEST(AdvancedOptionsModel, ChecksAreTakenAtTheNextCommit) {
    Dialog d;
    d.user.Toggle(d.Id("bNoWeld"));
    d.user.Toggle(d.Id("bRadOnlyBounce"));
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
    EXPECT_EQ(d.Stepped("nSurfaceChop", -1), "240");
    d.view.texts[d.Id("nSurfaceChop")] = "250";
    EXPECT_EQ(d.Stepped("nSurfaceChop", 1), "266");
    EXPECT_EQ(d.Stepped("nRadChopSky", -1), "0");
    EXPECT_EQ(d.Stepped("nRadChopSky", 1), "32");
    EXPECT_EQ(d.Stepped("nRadChopWarp", 1), "1024");
    EXPECT_EQ(d.Stepped("nRadChopLight", 3), "96");
    EXPECT_EQ(d.Stepped("nRadChopCurve", 40), "1024");
    EXPECT_EQ(d.Stepped("nRadChop", -4), "32");
    EXPECT_EQ(d.Stepped("fRadAmbient", -1), "0");
    EXPECT_EQ(d.Stepped("fRadAmbient", 3), "0.03");
    EXPECT_EQ(d.Stepped("fRadMaxlight", 250), "2");
    EXPECT_EQ(d.Stepped("fRadRadmin", 2), "0.002");
    EXPECT_EQ(d.Stepped("fRadSurfScale", 1), "1.05");
    EXPECT_EQ(d.Stepped("fRadEntScale", 300), "10");
    EXPECT_TRUE(d.ui.messages.empty());
}

TEST(AdvancedOptionsModel, TheSpinsThatSetTheirBuddyLeaveTheValuesAlone) {
    Dialog d;
    for (const char* field : {"nCompileThreads", "nRadBounces", "nRadAmbientAbs", "nRadMaxlightAbs"}) {
        const SpinSetup* spin = SpinOfBuddy(AdvancedOptionsSpins(), d.Id(field));
        ASSERT_NE(spin, nullptr) << field;
        EXPECT_EQ(spin->kind, SpinKind::SetsBuddyNumber) << field;
        d.view.texts[d.Id(field)] = "7";
        d.user.Spin(spin->spin, 1);
        EXPECT_EQ(d.TextOf(field), "7") << field;
    }
    EXPECT_EQ(d.model.Values().nRadAmbientAbs, 0);
    EXPECT_EQ(SpinOfBuddy(AdvancedOptionsSpins(), d.Id("nRadMaxlightAbs"))->high, 255);
}

TEST(AdvancedOptionsModel, TheLightingScaleStepsDownToItsMinimum) {
    Dialog d;
    std::string shown;
    for (int i = 0; i < 17; ++i) {
        shown = d.Stepped("fRadScale", -1);
    }
    EXPECT_EQ(shown, "0.15");
    EXPECT_EQ(d.Stepped("fRadScale", -1), "0.0999998");
    EXPECT_EQ(d.Stepped("fRadScale", -1), "0.05");
    EXPECT_EQ(d.Stepped("fRadScale", -1), "0.05");
}

TEST(AdvancedOptionsModel, ATypedZeroScaleIsKeptUntilTheNextStep) {
    Dialog d;
    d.user.Retype(d.Id("fRadScale"), "0");
    EXPECT_EQ(d.model.Values().fRadScale, 0.0f);
    EXPECT_EQ(d.Stepped("fRadScale", 1), "0.05");
    d.user.Retype(d.Id("fRadScale"), "0");
    EXPECT_EQ(d.Stepped("fRadScale", -1), "0.05");
    d.user.Retype(d.Id("fRadScale"), "0");
    d.user.Click(kOkButton);
    EXPECT_EQ(d.view.ended, true);
    EXPECT_EQ(d.model.Values().fRadScale, 0.0f);
}

TEST(AdvancedOptionsModel, ZeroThreadsStayRefusedWhileOtherDecimalsAreTyped) {
    Dialog d;
    d.user.Retype(d.Id("nCompileThreads"), "0");
    d.user.Click(kOkButton);
    EXPECT_EQ(d.LastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_FALSE(d.view.ended);
    EXPECT_EQ(d.view.focused, std::vector<ControlId>{d.Id("nCompileThreads")});
    d.user.Retype(d.Id("fRadEntScale"), "2");
    d.user.Type(d.Id("fRadEntScale"), "5");
    EXPECT_EQ(d.ui.messages.size(), 3u);
    EXPECT_EQ(d.LastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_EQ(d.model.Values().fRadEntScale, 25.0f);
    // An integer field's text changes commit nothing.
    d.user.Type(d.Id("nRadChop"), "0");
    EXPECT_EQ(d.ui.messages.size(), 3u);
}

TEST(AdvancedOptionsModel, RefusedValuesNameTheirBounds) {
    const std::pair<const char*, const char*> cases[] = {
        {"nCompileThreads", "Please enter an integer between 1 and 64."},
        {"nSurfaceChop", "Please enter an integer between 240 and 1024."},
        {"nRadBounces", "Please enter an integer between 0 and 16."},
        {"nRadChop", "Please enter an integer between 32 and 1024."},
        {"nRadChopSky", "Please enter an integer between 0 and 1024."},
        {"nRadChopCurve", "Please enter an integer between 0 and 1024."},
        {"nRadAmbientAbs", "Please enter an integer between 0 and 128."},
        {"nRadMaxlightAbs", "Please enter an integer between 0 and 255."},
    };
    for (const auto& [field, message] : cases) {
        Dialog d;
        d.view.texts[d.Id(field)] = "2000";
        d.user.Click(kOkButton);
        EXPECT_EQ(d.LastMessage(), message) << field;
        EXPECT_FALSE(d.view.ended) << field;
        EXPECT_EQ(d.view.focused, std::vector<ControlId>{d.Id(field)}) << field;
        d.view.texts[d.Id(field)] = "x";
        d.user.Click(kOkButton);
        EXPECT_EQ(d.LastMessage(), "Please enter an integer.") << field;
    }
    Dialog d;
    d.view.texts[d.Id("fRadRadmin")] = "1.5.";  // a pasted text can be anything
    d.user.Click(kOkButton);
    EXPECT_EQ(d.LastMessage(), "Please enter a number.");
}

TEST(AdvancedOptionsModel, ResetDefaultsFollowsTheFastModeWithoutACommit) {
    CompileSettings values;
    values.GameDir = "C:\\Korvane\\data";
    values.nCompileType = FastQrad3;
    values.nCompileThreads = 16;
    values.bNoWeld = 1;
    values.fRadScale = 3.0f;
    values.nRadChopSky = 64;
    for (bool fast : {true, false}) {
        Dialog d(values, fast);
        d.view.texts[d.Id("nCompileThreads")] = "0";  // refused by a commit; reset makes none
        d.user.Click(IDC_ADV_RESET_DEFAULTS);
        EXPECT_TRUE(d.ui.messages.empty());
        EXPECT_EQ(d.TextOf("nRadChop"), fast ? "1024" : "128");
        EXPECT_EQ(d.TextOf("nCompileThreads"), "4");
        EXPECT_FALSE(d.view.IsChecked(d.Id("bNoWeld")));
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
    d.view.texts[d.Id("nCompileThreads")] = "0";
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
