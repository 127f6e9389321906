// The advanced compile options dialog's rules against a recording view.
#include <gtest/gtest.h>

#include <set>

#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/control_ids.h"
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
    Hands<AdvancedOptionsModel> user{view, model};

    explicit Dialog(const CompileSettings& values = {}, bool fastMode = false) : model(values, fastMode, view, ui) {
        model.showValues();
    }
    static ControlId id(const char* field) { return AdvancedControlOf(field); }
    std::string text(const char* field) const { return view.text(id(field)); }
    // The spin beside a field's edit, stepped; the field's text after it.
    std::string stepped(const char* field, int steps) {
        user.spin(SpinOfBuddy(AdvancedOptionsSpins(), id(field))->spin, steps);
        return text(field);
    }
    std::string lastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

TEST(AdvancedOptionsModel, ShowsTheValuesCopiedIn) {
    CompileSettings values;
    values.nRadChop = 512;
    values.fRadAmbient = 0.25f;
    values.bNoWeld = 1;
    values.bVerbose = 5;  // a stored 5 still counts as true
    Dialog d(values);
    EXPECT_EQ(d.text("nRadChop"), "512");
    EXPECT_EQ(d.text("fRadAmbient"), "0.25");
    EXPECT_EQ(d.text("fRadRadmin"), "0");
    EXPECT_TRUE(d.view.isChecked(d.id("bNoWeld")));
    EXPECT_TRUE(d.view.isChecked(d.id("bVerbose")));
    EXPECT_FALSE(d.view.isChecked(d.id("bNoCSG")));
    d.user.click(kOkButton);
    EXPECT_EQ(d.view.ended, true);
    EXPECT_EQ(d.model.values().bVerbose, 1);
    EXPECT_EQ(d.model.values().fRadAmbient, 0.25f);
    EXPECT_EQ(d.model.values().nRadChop, 512);
}

TEST(AdvancedOptionsModel, EveryOptionHasOneControlAndTheFoldersNone) {
    std::set<ControlId> controls;
    std::set<std::string> fields;
    for (const AdvancedBinding& binding : AdvancedOptionsBindings()) {
        controls.insert(binding.control);
        fields.insert(binding.field);
        ASSERT_NE(FindField(binding.field), nullptr) << binding.field;
    }
    EXPECT_EQ(AdvancedOptionsBindings().size(), 48u);
    EXPECT_EQ(controls.size(), 48u);
    EXPECT_EQ(fields.size(), 48u);
    for (const char* field : {"ToolDir", "GameDir", "ModDir", "MapsDir", "MapFile", "MapFolder", "nCompileType"}) {
        EXPECT_EQ(AdvancedControlOf(field), 0) << field;
    }
    EXPECT_EQ(AdvancedOptionsTooltips().size(), 47u);  // all but "Bugged Colors"
    EXPECT_EQ(AdvancedOptionsSpins().size(), 16u);
    EXPECT_EQ(AdvancedOptionsNumericFields().size(), 6u);
}

TEST(AdvancedOptionsModel, ChecksAreTakenAtTheNextCommit) {
    Dialog d;
    d.user.toggle(d.id("bNoWeld"));
    d.user.toggle(d.id("bRadOnlyBounce"));
    EXPECT_EQ(d.model.values().bNoWeld, 0);
    d.user.click(kOkButton);
    EXPECT_EQ(d.model.values().bNoWeld, 1);
    EXPECT_EQ(d.model.values().bRadOnlyBounce, 1);
}

TEST(AdvancedOptionsModel, TheSpinsStepTheirValuesWithinTheirBounds) {
    CompileSettings values;
    values.nSurfaceChop = 250;
    values.nRadChopWarp = 1000;
    Dialog d(values);
    EXPECT_EQ(d.stepped("nSurfaceChop", -1), "240");
    d.view.texts[d.id("nSurfaceChop")] = "250";
    EXPECT_EQ(d.stepped("nSurfaceChop", 1), "266");
    EXPECT_EQ(d.stepped("nRadChopSky", -1), "0");
    EXPECT_EQ(d.stepped("nRadChopSky", 1), "32");
    EXPECT_EQ(d.stepped("nRadChopWarp", 1), "1024");
    EXPECT_EQ(d.stepped("nRadChopLight", 3), "96");
    EXPECT_EQ(d.stepped("nRadChopCurve", 40), "1024");
    EXPECT_EQ(d.stepped("nRadChop", -4), "32");
    EXPECT_EQ(d.stepped("fRadAmbient", -1), "0");
    EXPECT_EQ(d.stepped("fRadAmbient", 3), "0.03");
    EXPECT_EQ(d.stepped("fRadMaxlight", 250), "2");
    EXPECT_EQ(d.stepped("fRadRadmin", 2), "0.002");
    EXPECT_EQ(d.stepped("fRadSurfScale", 1), "1.05");
    EXPECT_EQ(d.stepped("fRadEntScale", 300), "10");
    EXPECT_TRUE(d.ui.messages.empty());
}

TEST(AdvancedOptionsModel, TheSpinsThatSetTheirBuddyLeaveTheValuesAlone) {
    Dialog d;
    for (const char* field : {"nCompileThreads", "nRadBounces", "nRadAmbientAbs", "nRadMaxlightAbs"}) {
        const SpinSetup* spin = SpinOfBuddy(AdvancedOptionsSpins(), d.id(field));
        ASSERT_NE(spin, nullptr) << field;
        EXPECT_EQ(spin->kind, SpinKind::SetsBuddyNumber) << field;
        d.view.texts[d.id(field)] = "7";
        d.user.spin(spin->spin, 1);
        EXPECT_EQ(d.text(field), "7") << field;
    }
    EXPECT_EQ(d.model.values().nRadAmbientAbs, 0);
    EXPECT_EQ(SpinOfBuddy(AdvancedOptionsSpins(), d.id("nRadMaxlightAbs"))->high, 255);
}

TEST(AdvancedOptionsModel, TheLightingScaleStepsDownToItsMinimum) {
    Dialog d;
    std::string shown;
    for (int i = 0; i < 17; ++i) {
        shown = d.stepped("fRadScale", -1);
    }
    EXPECT_EQ(shown, "0.15");
    EXPECT_EQ(d.stepped("fRadScale", -1), "0.0999998");
    EXPECT_EQ(d.stepped("fRadScale", -1), "0.05");
    EXPECT_EQ(d.stepped("fRadScale", -1), "0.05");
}

TEST(AdvancedOptionsModel, ATypedZeroScaleIsKeptUntilTheNextStep) {
    Dialog d;
    d.user.retype(d.id("fRadScale"), "0");
    EXPECT_EQ(d.model.values().fRadScale, 0.0f);
    EXPECT_EQ(d.stepped("fRadScale", 1), "0.05");
    d.user.retype(d.id("fRadScale"), "0");
    EXPECT_EQ(d.stepped("fRadScale", -1), "0.05");
    d.user.retype(d.id("fRadScale"), "0");
    d.user.click(kOkButton);
    EXPECT_EQ(d.view.ended, true);
    EXPECT_EQ(d.model.values().fRadScale, 0.0f);
}

TEST(AdvancedOptionsModel, ZeroThreadsStayRefusedWhileOtherDecimalsAreTyped) {
    Dialog d;
    d.user.retype(d.id("nCompileThreads"), "0");
    d.user.click(kOkButton);
    EXPECT_EQ(d.lastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_FALSE(d.view.ended);
    EXPECT_EQ(d.view.focused, std::vector<ControlId>{d.id("nCompileThreads")});
    d.user.retype(d.id("fRadEntScale"), "2");
    d.user.type(d.id("fRadEntScale"), "5");
    EXPECT_EQ(d.ui.messages.size(), 3u);
    EXPECT_EQ(d.lastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_EQ(d.model.values().fRadEntScale, 25.0f);
    // An integer field's text changes commit nothing.
    d.user.type(d.id("nRadChop"), "0");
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
        d.view.texts[d.id(field)] = "2000";
        d.user.click(kOkButton);
        EXPECT_EQ(d.lastMessage(), message) << field;
        EXPECT_FALSE(d.view.ended) << field;
        EXPECT_EQ(d.view.focused, std::vector<ControlId>{d.id(field)}) << field;
        d.view.texts[d.id(field)] = "x";
        d.user.click(kOkButton);
        EXPECT_EQ(d.lastMessage(), "Please enter an integer.") << field;
    }
    Dialog d;
    d.view.texts[d.id("fRadRadmin")] = "1.5.";  // a pasted text can be anything
    d.user.click(kOkButton);
    EXPECT_EQ(d.lastMessage(), "Please enter a number.");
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
        d.view.texts[d.id("nCompileThreads")] = "0";  // refused by a commit; reset makes none
        d.user.click(advanced_ids::ResetDefaults);
        EXPECT_TRUE(d.ui.messages.empty());
        EXPECT_EQ(d.text("nRadChop"), fast ? "1024" : "128");
        EXPECT_EQ(d.text("nCompileThreads"), "4");
        EXPECT_FALSE(d.view.isChecked(d.id("bNoWeld")));
        d.user.click(kOkButton);
        EXPECT_EQ(d.view.ended, true);
        const CompileSettings expected = WithDefaultOptions(values, fast);
        EXPECT_EQ(d.model.values().nCompileThreads, 4);
        EXPECT_EQ(d.model.values().bNoWeld, 0);
        EXPECT_EQ(d.model.values().fRadScale, 1.0f);
        EXPECT_EQ(d.model.values().nRadChopSky, 0);
        EXPECT_EQ(d.model.values().nRadChop, expected.nRadChop);
        EXPECT_EQ(d.model.values().GameDir, values.GameDir);
        EXPECT_EQ(d.model.values().nCompileType, FastQrad3);
    }
}

TEST(AdvancedOptionsModel, CancelEndsTheDialogWithoutACommit) {
    Dialog d;
    d.view.texts[d.id("nCompileThreads")] = "0";
    d.user.click(kCancelButton);
    EXPECT_EQ(d.view.ended, false);
    EXPECT_TRUE(d.ui.messages.empty());
    EXPECT_EQ(d.model.values().nCompileThreads, 4);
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
