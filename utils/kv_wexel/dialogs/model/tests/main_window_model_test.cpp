// The main window's rules against a recording view: what the user's changes,
// clicks and spin steps do to the record, the controls and the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "kv_wexel/core/tests/memory_settings_store.h"
#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/control_ids.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/model/numeric_input.h"
#include "kv_wexel/dialogs/model/tests/recording_view.h"
#include "test_support.h"

namespace kvwexel {
namespace {

using namespace main_ids;

// A path as the user writes it on this system: only the backslash separates
// the parts of a user's path on Windows.
std::string UserPath(std::string path) {
#ifdef _WIN32
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
#endif
    return path;
}

using kvwexel_test::Hands;
using kvwexel_test::RecordedChoosers;
using kvwexel_test::RecordingUi;
using kvwexel_test::RecordingView;

const std::span<const ControlId> kCompileTypes(kCompileTypeButtons);

struct Window {
    RecordingView view;
    RecordingUi ui;
    RecordedChoosers choosers;
    MemorySettingsStore store;
    // The advanced dialog's answer: its values after OK, or nothing.
    std::function<std::optional<CompileSettings>(const CompileSettings&, bool)> advanced =
        [](const CompileSettings&, bool) { return std::nullopt; };
    MainWindowModel model{view, ui, choosers, [this](const CompileSettings& values, bool fastMode) {
                              return advanced(values, fastMode);
                          }};
    Hands<MainWindowModel> user{view, model};

    void open(const std::string& toolDir = "/k/tools") {
        model.showDefaults();
        model.initialise(store, toolDir);
    }
    std::string lastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

TEST(MainWindowModel, AnEmptyStoreShowsTheDefaultsWithTheActionsDisabled) {
    Window w;
    w.open();
    for (ControlId action : {Start, MakeWals, OpenInExplorer, ConfigureAndCopyFiles}) {
        EXPECT_FALSE(w.view.isEnabled(action)) << action;
    }
    EXPECT_EQ(w.view.text(Threads), "4");
    EXPECT_EQ(w.view.text(SurfaceChop), "256");
    EXPECT_EQ(w.view.text(RadScale), "1");
    EXPECT_EQ(w.view.text(RadBounces), "1");
    EXPECT_EQ(w.view.text(GameDir), "");
    EXPECT_TRUE(w.view.isChecked(FullArghRadButton));
    for (ControlId other : kCompileTypes.subspan(1)) {
        EXPECT_FALSE(w.view.isChecked(other)) << other;
    }
    EXPECT_EQ(w.model.settings().ToolDir, "/k/tools");
    EXPECT_TRUE(w.ui.messages.empty());
}

TEST(MainWindowModel, StoredValuesAreShownAndEnableTheirActions) {
    Window w;
    w.store.WriteString("GameDir", "C:\\Korvane\\data");
    w.store.WriteString("MapsDir", "C:\\maps");
    w.store.WriteFloat("fRadScale", 2.5f);
    w.store.WriteDword("nCompileType", FastQrad3);
    w.open();
    EXPECT_EQ(w.view.text(GameDir), "C:\\Korvane\\data");
    EXPECT_EQ(w.view.text(RadScale), "2.5");
    EXPECT_TRUE(w.view.isChecked(FastQrad3Button));
    EXPECT_FALSE(w.view.isChecked(FullArghRadButton));
    EXPECT_TRUE(w.view.isEnabled(ConfigureAndCopyFiles));
    EXPECT_FALSE(w.view.isEnabled(Start));
}

TEST(MainWindowModel, TheSetupButtonNeedsGameAndMapsPathsOfFourCharacters) {
    Window w;
    w.open();
    w.user.retype(MapsDir, "C:\\maps");
    w.user.retype(GameDir, "C:\\");
    EXPECT_FALSE(w.view.isEnabled(ConfigureAndCopyFiles));
    w.user.type(GameDir, "a");
    EXPECT_TRUE(w.view.isEnabled(ConfigureAndCopyFiles));
    w.user.retype(MapsDir, "");
    EXPECT_FALSE(w.view.isEnabled(ConfigureAndCopyFiles));
    EXPECT_EQ(w.model.settings().GameDir, "C:\\a");
    EXPECT_EQ(w.model.settings().MapsDir, "");
}

TEST(MainWindowModel, TheActionButtonsFollowTheirFields) {
    Window w;
    w.open();
    w.user.type(MapFile, "m");
    EXPECT_TRUE(w.view.isEnabled(Start));
    w.user.type(MapFolder, "f");
    EXPECT_TRUE(w.view.isEnabled(MakeWals));
    EXPECT_TRUE(w.view.isEnabled(OpenInExplorer));
    w.user.retype(MapFolder, "");
    EXPECT_FALSE(w.view.isEnabled(MakeWals));
    EXPECT_FALSE(w.view.isEnabled(OpenInExplorer));
    w.user.retype(MapFile, "");
    EXPECT_FALSE(w.view.isEnabled(Start));
    EXPECT_EQ(w.model.settings().MapFile, "");
}

TEST(MainWindowModel, ZeroThreadsAreRefusedAtTheNextCommitWithTheFocusOnThem) {
    Window w;
    w.open();
    w.user.retype(Threads, "0");
    EXPECT_TRUE(w.ui.messages.empty());  // threads are taken at the next commit
    w.user.type(MapFile, "x");
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.ui.messages[0].title, "kv_wexel");
    EXPECT_EQ(w.ui.messages[0].text, "Please enter an integer between 1 and 64.");
    EXPECT_EQ(w.ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(w.view.focused, std::vector<ControlId>{Threads});
    // The bindings before it were taken, the refused value too.
    EXPECT_EQ(w.model.settings().MapFile, "x");
    EXPECT_EQ(w.model.settings().nCompileThreads, 0);
}

TEST(MainWindowModel, ACommitStopsAtTheFirstRefusedBindingInTheirOrder) {
    // Radiosity Bounces is bound before the paths, the paths before Threads.
    Window w;
    w.open();
    w.view.texts[RadBounces] = "17";
    w.view.texts[Threads] = "x";
    w.view.texts[GameDir] = "C:\\game";
    w.user.type(MapFolder, "f");
    EXPECT_EQ(w.lastMessage(), "Please enter an integer between 0 and 16.");
    EXPECT_EQ(w.model.settings().MapFolder, "f");
    EXPECT_EQ(w.model.settings().nRadBounces, 17);
    EXPECT_EQ(w.model.settings().GameDir, "");
    w.view.texts[RadBounces] = "16";
    w.user.type(MapFolder, "g");
    EXPECT_EQ(w.lastMessage(), "Please enter an integer.");
    EXPECT_EQ(w.model.settings().GameDir, "C:\\game");
    EXPECT_EQ(w.view.focused, (std::vector<ControlId>{RadBounces, Threads}));
}

TEST(MainWindowModel, MapPathsOfMoreThan1023CharactersAreRefused) {
    Window w;
    w.open();
    w.view.texts[MapFolder] = std::string(1023, 'f');
    w.user.type(MapFile, "m");
    EXPECT_TRUE(w.ui.messages.empty());
    w.user.type(MapFolder, "f");
    EXPECT_EQ(w.lastMessage(), "Please enter no more than 1023 characters.");
    EXPECT_EQ(w.model.settings().MapFolder.size(), 1024u);  // taken before the test
    EXPECT_EQ(w.view.focused.back(), MapFolder);
}

TEST(MainWindowModel, RefusedValuesKeepTheWindowOpenOnOk) {
    Window w;
    w.open();
    w.user.retype(RadBounces, "17");
    w.user.click(kOkButton);
    EXPECT_EQ(w.lastMessage(), "Please enter an integer between 0 and 16.");
    EXPECT_FALSE(w.view.ended);
    w.user.retype(RadBounces, "");
    w.user.click(kOkButton);
    EXPECT_EQ(w.lastMessage(), "Please enter an integer.");
    EXPECT_FALSE(w.view.ended);
    w.user.retype(RadBounces, "3");
    w.user.click(kOkButton);
    EXPECT_EQ(w.view.ended, true);
    EXPECT_EQ(w.model.settings().nRadBounces, 3);
}

TEST(MainWindowModel, EmptyingTheRadiosityScaleIsRefusedAtOnce) {
    Window w;
    w.open();
    w.user.retype(RadScale, "");
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.lastMessage(), "Please enter a number.");
    EXPECT_EQ(w.view.focused, std::vector<ControlId>{RadScale});
}

TEST(MainWindowModel, TheRadiosityScaleIsTakenAsTypedUntilASpinStepClampsIt) {
    Window w;
    w.open();
    w.user.retype(RadScale, "25");
    EXPECT_EQ(w.model.settings().fRadScale, 25.0f);
    w.user.spin(RadScaleSpin, 1);
    EXPECT_EQ(w.view.text(RadScale), "10");
    w.user.retype(RadScale, "2.5");
    EXPECT_EQ(w.model.settings().fRadScale, 2.5f);
    EXPECT_TRUE(w.ui.messages.empty());
}

TEST(MainWindowModel, TheRadiositySpinStepsTheSinglePrecisionValueDownToItsMinimum) {
    Window w;
    w.open();
    std::vector<std::string> shown;
    for (int i = 0; i < 20; ++i) {
        w.user.spin(RadScaleSpin, -1);
        shown.push_back(w.view.text(RadScale));
    }
    const std::vector<std::string> expected = {"0.95", "0.9", "0.85", "0.8", "0.75", "0.7", "0.65",
                                               "0.6", "0.55", "0.5", "0.45", "0.4", "0.35", "0.3",
                                               "0.25", "0.2", "0.15", "0.0999998", "0.05", "0.05"};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(w.ui.messages.empty());
}

TEST(MainWindowModel, TheSurfaceSubdivideSpinStopsAtBothEnds) {
    Window w;
    w.open();
    w.user.spin(SurfaceChopSpin, -1);
    EXPECT_EQ(w.view.text(SurfaceChop), "240");
    w.user.spin(SurfaceChopSpin, -1);
    EXPECT_EQ(w.view.text(SurfaceChop), "240");
    w.user.retype(SurfaceChop, "1020");
    w.user.spin(SurfaceChopSpin, 1);
    EXPECT_EQ(w.view.text(SurfaceChop), "1024");
    EXPECT_EQ(w.model.settings().nSurfaceChop, 1024);
}

TEST(MainWindowModel, ASpinStepAfterARefusedValueStillStepsAndShowsTheMessage) {
    Window w;
    w.open();
    w.user.retype(Threads, "0");
    w.user.spin(SurfaceChopSpin, 1);
    EXPECT_EQ(w.lastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_EQ(w.view.text(SurfaceChop), "272");
    EXPECT_EQ(w.view.text(Threads), "0");  // the refresh shows the refused value taken
}

TEST(MainWindowModel, TheSpinsThatSetTheirBuddyLeaveTheRecordAlone) {
    Window w;
    w.open();
    w.view.texts[Threads] = "0";
    w.view.texts[RadBounces] = "5";
    w.user.spin(ThreadsSpin, 1);
    w.user.spin(RadBouncesSpin, -1);
    EXPECT_TRUE(w.ui.messages.empty());
    EXPECT_EQ(w.model.settings().nCompileThreads, 4);
    EXPECT_EQ(w.view.text(RadBounces), "5");
}

TEST(MainWindowModel, ACompileTypeClickResetsTheAdvancedPatchSize) {
    Window w;
    w.open();
    w.advanced = [](const CompileSettings& values, bool) {
        CompileSettings changed = values;
        changed.nRadChop = 64;
        return std::optional<CompileSettings>(changed);
    };
    w.user.click(AdvancedOptions);
    EXPECT_EQ(w.model.settings().nRadChop, 64);
    w.user.choose(FastArghRadButton, kCompileTypes);
    EXPECT_EQ(w.model.settings().nCompileType, FastArghRad);
    EXPECT_EQ(w.model.settings().nRadChop, 1024);
    w.user.choose(FullQrad3Button, kCompileTypes);
    EXPECT_EQ(w.model.settings().nRadChop, 128);
    w.user.click(AdvancedOptions);
    w.user.choose(FullQrad3Button, kCompileTypes);  // the same button again resets it too
    EXPECT_EQ(w.model.settings().nRadChop, 128);
}

TEST(MainWindowModel, TheAdvancedDialogGetsACopyAndFastModeAndIsKeptOnlyAfterOk) {
    Window w;
    w.open();
    w.user.choose(FastQrad3Button, kCompileTypes);
    w.user.retype(Threads, "6");
    std::vector<std::pair<std::int32_t, bool>> opened;
    w.advanced = [&](const CompileSettings& values, bool fastMode) {
        opened.push_back({values.nCompileThreads, fastMode});
        return std::optional<CompileSettings>();
    };
    w.user.click(AdvancedOptions);
    EXPECT_EQ(w.view.text(Threads), "6");
    w.user.choose(FullArghRadButton, kCompileTypes);
    w.advanced = [&](const CompileSettings& values, bool fastMode) {
        opened.push_back({values.nCompileThreads, fastMode});
        CompileSettings changed = values;
        changed.nCompileThreads = 12;
        changed.GameDir = "ignored";
        changed.nCompileType = LeakTest;
        return std::optional<CompileSettings>(changed);
    };
    w.user.click(AdvancedOptions);
    EXPECT_EQ(opened, (std::vector<std::pair<std::int32_t, bool>>{{6, true}, {6, false}}));
    EXPECT_EQ(w.view.text(Threads), "12");
    EXPECT_EQ(w.model.settings().GameDir, "");
    EXPECT_EQ(w.model.settings().nCompileType, FullArghRad);
    EXPECT_TRUE(w.view.isChecked(FullArghRadButton));
}

TEST(MainWindowModel, TheFolderChoosersHaveTheirTitlesAndPreselections) {
    Window w;
    w.open(UserPath("/k/tools"));
    w.choosers.answer = UserPath("/games/k/data");
    w.user.click(BrowseGameDir);
    w.choosers.answer = UserPath("/games/k/mod");
    w.user.click(BrowseModDir);
    w.choosers.answer = UserPath("/k/maps");
    w.user.click(BrowseMapsDir);
    w.choosers.answer = std::nullopt;
    w.user.click(BrowseMapFolder);
    w.choosers.answer = UserPath("/k/maps/set");
    w.user.click(BrowseMapFolder);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Select the Korvane data folder:", UserPath("/k/")},
        {"Select the Korvane mod folder:", UserPath("/games/k/")},
        {"Select the root maps folder:", UserPath("/k/tools")},
        {"Select the folder for the texture set:", UserPath("/k/maps")},
        {"Select the folder for the texture set:", UserPath("/k/maps")},
    };
    ASSERT_EQ(w.choosers.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.choosers.calls[i].title, expected[i].first);
        EXPECT_EQ(w.choosers.calls[i].start, expected[i].second);
    }
    EXPECT_EQ(w.view.text(GameDir), UserPath("/games/k/data"));
    EXPECT_EQ(w.view.text(ModDir), UserPath("/games/k/mod"));
    EXPECT_EQ(w.view.text(MapFolder), UserPath("/k/maps/set"));
    EXPECT_TRUE(w.view.isEnabled(ConfigureAndCopyFiles));
    EXPECT_TRUE(w.view.isEnabled(MakeWals));
    EXPECT_TRUE(w.view.isEnabled(OpenInExplorer));
}

TEST(MainWindowModel, ACancelledTextureChooserStillAppliesItsRule) {
    Window w;
    w.open();
    w.view.enabled[MakeWals] = true;  // out of step with the empty map folder
    w.user.click(BrowseMapFolder);
    EXPECT_FALSE(w.view.isEnabled(MakeWals));
    EXPECT_FALSE(w.view.isEnabled(OpenInExplorer));
}

TEST(MainWindowModel, TheModChooserFallsBackToTheToolFoldersParent) {
    Window w;
    w.open(UserPath("/k/tools"));
    w.user.click(BrowseModDir);
    EXPECT_EQ(w.choosers.calls.at(0).start, UserPath("/k/"));
    Window bare;
    bare.open("tools");
    bare.user.click(BrowseModDir);
    bare.user.click(BrowseMapFolder);
    bare.user.click(BrowseGameDir);
    EXPECT_EQ(bare.choosers.calls.at(0).start, "");
    EXPECT_EQ(bare.choosers.calls.at(1).start, "tools");
    EXPECT_EQ(bare.choosers.calls.at(2).start, "");
}

TEST(MainWindowModel, TheMapFileChooserStartsInTheMapsFolderAndStartRunsTheScript) {
    kvtest::TempDir folder;
    const std::string maps = folder.path().string();
    Window w;
    w.store.WriteString("MapsDir", maps);
    w.store.WriteString("GameDir", maps + UserPath("/game"));
    w.open();
    w.user.click(BrowseMapFile);
    EXPECT_FALSE(w.view.isEnabled(Start));
    w.choosers.answer = maps + UserPath("/my.map");
    w.user.click(BrowseMapFile);
    EXPECT_EQ(w.choosers.calls.at(0).title, "map file");
    EXPECT_EQ(w.choosers.calls.at(0).start, maps);
    EXPECT_EQ(w.view.text(MapFile), maps + UserPath("/my.map"));
    EXPECT_TRUE(w.view.isEnabled(Start));
    w.user.click(Start);
    ASSERT_FALSE(w.ui.events.empty());
    EXPECT_EQ(w.ui.events.back(), "run " + maps + "\\kvwexel_map.bat in " + maps);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "kvwexel_map.bat"));
}

TEST(MainWindowModel, StartStillRunsAfterARefusedValue) {
    kvtest::TempDir folder;
    const std::string maps = folder.path().string();
    Window w;
    w.store.WriteString("GameDir", maps + UserPath("/game"));
    w.open();
    w.user.retype(MapFile, maps + UserPath("/my.map"));
    w.user.retype(SurfaceChop, "100");
    w.user.click(Start);
    EXPECT_EQ(w.lastMessage(), "Please enter an integer between 240 and 1024.");
    EXPECT_EQ(w.ui.events.back(), "run " + maps + "\\kvwexel_map.bat in " + maps);
}

TEST(MainWindowModel, OpenInExplorerWorksOnTheRecordWithoutACommit) {
    kvtest::TempDir folder;
    const std::string set = (folder.path() / "set").string();
    std::filesystem::create_directory(set);
    Window w;
    w.open();
    w.user.retype(MapFolder, set);
    w.view.texts[MapFolder] = set + "/elsewhere";  // no change reported: not taken
    w.user.click(OpenInExplorer);
    ASSERT_FALSE(w.ui.events.empty());
    EXPECT_EQ(w.ui.events.back().rfind("open " + set, 0), 0u) << w.ui.events.back();
    EXPECT_EQ(w.ui.events.back().find("elsewhere"), std::string::npos);
}

TEST(MainWindowModel, AStoredCompileTypeOutsideTheButtonsChecksNone) {
    Window w;
    w.store.WriteDword("nCompileType", 9);
    w.store.WriteDword("nCompileThreads", 200);
    w.open();
    for (ControlId button : kCompileTypes) {
        EXPECT_FALSE(w.view.isChecked(button)) << button;
    }
    EXPECT_EQ(w.view.text(Threads), "200");
    w.user.click(kOkButton);
    EXPECT_EQ(w.lastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_EQ(w.model.settings().nCompileType, -1);  // no button checked
}

TEST(MainWindowModel, OkCommitsAndCancelClosesWithoutACommit) {
    Window w;
    w.store.WriteString("GameDir", "C:\\Korvane\\data");
    w.open();
    w.view.texts[GameDir] = "C:\\Other";  // no change reported: not taken yet
    w.user.click(kCancelButton);
    EXPECT_EQ(w.view.ended, false);
    EXPECT_EQ(w.model.settings().GameDir, "C:\\Korvane\\data");
    w.view.ended.reset();
    w.user.click(kOkButton);
    EXPECT_EQ(w.view.ended, true);
    EXPECT_EQ(w.model.settings().GameDir, "C:\\Other");
}

TEST(MainWindowModel, OkClosesOnlyWhenTheRecordWasSaved) {
    Window w;
    w.open();
    std::vector<std::string> offered;  // GameDir of each record offered for saving
    w.model.saveOnOk = [&](const CompileSettings& s) {
        offered.push_back(s.GameDir);
        return offered.size() == 1 ? Outcome::Fail("The settings were not saved: why.") : Outcome::Success();
    };
    w.user.retype(GameDir, "C:\\Typed");
    w.user.click(kOkButton);
    EXPECT_FALSE(w.view.ended.has_value());
    EXPECT_EQ(w.view.text(GameDir), "C:\\Typed");
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.ui.messages[0].title, "Error");
    EXPECT_EQ(w.ui.messages[0].text, "The settings were not saved: why.");
    EXPECT_EQ(w.ui.messages[0].icon, MessageIcon::Error);
    w.user.click(kOkButton);
    EXPECT_EQ(w.view.ended, true);
    EXPECT_EQ(offered, (std::vector<std::string>{"C:\\Typed", "C:\\Typed"}));
}

TEST(MainWindowModel, ALocaleSeparatorIsShownAndRead) {
    SharedNumericCharacters().chDecimalSeparator = u',';
    Window w;
    w.store.WriteFloat("fRadScale", 2.5f);
    w.open();
    EXPECT_EQ(w.view.text(RadScale), "2,5");
    w.user.retype(RadScale, "1,25");
    EXPECT_EQ(w.model.settings().fRadScale, 1.25f);
    EXPECT_TRUE(w.ui.messages.empty());
    SharedNumericCharacters() = NumericCharacters{};
}

TEST(MainWindowModel, TheTablesNameTheWindowsSpinsFieldsAndTooltips) {
    ASSERT_EQ(MainWindowSpins().size(), 4u);
    EXPECT_EQ(SpinOfBuddy(MainWindowSpins(), Threads)->spin, ThreadsSpin);
    EXPECT_EQ(SpinOfBuddy(MainWindowSpins(), RadScale)->position, 20);
    EXPECT_EQ(SpinOfBuddy(MainWindowSpins(), RadBounces)->high, 16);
    EXPECT_EQ(SpinOfBuddy(MainWindowSpins(), SurfaceChop)->kind, SpinKind::ReportsSteps);
    ASSERT_EQ(MainWindowNumericFields().size(), 1u);
    EXPECT_EQ(MainWindowNumericFields()[0].typingLimit, 4);
    EXPECT_FALSE(MainWindowNumericFields()[0].allowNegative);
    ASSERT_EQ(MainWindowTooltips().size(), 10u);
    EXPECT_EQ(MainWindowTooltips()[0].control, GameDir);
    EXPECT_EQ(MainWindowTooltips()[9].control, RadBounces);
}

}  // namespace
}  // namespace kvwexel
