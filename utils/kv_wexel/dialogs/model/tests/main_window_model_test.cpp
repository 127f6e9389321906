// The main window's rules against a recording view: what the user's changes,
// clicks and spin steps do to the record, the controls and the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "kv_wexel/core/tests/memory_settings_store.h"
#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/model/edit_rules.h"
#include "kv_wexel/dialogs/model/tests/recording_view.h"
#include "test_support.h"

namespace kvwexel {
namespace {

// A path as the user writes it on this system: only the backslash separates
// the parts of a user's path on Windows.
std::string UserPath(std::string path) {
#ifdef _WIN32
    // Elsewhere the path is returned as it came, so the same expectation can be written once for
    // both systems.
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

// The group of radio buttons that Choose switches within. Its first entry is IDC_FULL_ARGHRAD, the
// default, which is why a test can use subspan(1) for the buttons that must stay unchecked.
const std::span<const ControlId> kCompileTypes(kCompileTypeButtons);

struct Window {
    RecordingView view;
    RecordingUi ui;
    RecordedChoosers choosers;
    MemorySettingsStore store;
    // The advanced dialog's answer: its values after OK, or nothing.
    std::function<std::optional<CompileSettings>(const CompileSettings&, bool)> advanced =
        [](const CompileSettings&, bool) { return std::nullopt; };
    // The lambda looks up advanced at each call instead of passing the function itself, which lets
    // a test assign a new answer after the window has been opened.
    MainWindowModel model{view, ui, choosers,
                          [this](const CompileSettings& values, bool fastMode) { return advanced(values, fastMode); }};
    Hands user{view, model};

    // Loads the store over a record that already has its tool folder, then shows the defaults and
    // the loaded values in that order. The store is read here, so a test writes its stored values
    // before calling Open.
    void Open(const std::string& toolDir = "/k/tools") {
        CompileSettings loaded;
        loaded.ToolDir = toolDir;
        LoadSettings(store, loaded);
        model.ShowDefaults();
        model.Initialise(loaded);
    }
    // Gives an empty string when nothing was shown, so that a missing message fails the comparison
    // instead of reading the back of an empty vector.
    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

TEST(MainWindowModel, AnEmptyStoreShowsTheDefaultsWithTheActionsDisabled) {
    Window w;
    w.Open();
    // Start depends on the map file, the next two on the map folder, and the last on the game and
    // maps paths. An empty store supplies none of them.
    for (ControlId action : {IDC_START, IDC_MAKE_WALS, IDC_OPEN_IN_EXPLORER, IDC_CONFIGURE_AND_COPY}) {
        EXPECT_FALSE(w.view.IsEnabled(action)) << action;
    }
    EXPECT_EQ(w.view.Text(IDC_THREADS), "4");
    EXPECT_EQ(w.view.Text(IDC_SURFACE_CHOP), "256");
    EXPECT_EQ(w.view.Text(IDC_RAD_SCALE), "1");
    EXPECT_EQ(w.view.Text(IDC_RAD_BOUNCES), "1");
    EXPECT_EQ(w.view.Text(IDC_GAME_DIR), "");
    EXPECT_TRUE(w.view.IsChecked(IDC_FULL_ARGHRAD));
    for (ControlId other : kCompileTypes.subspan(1)) {
        EXPECT_FALSE(w.view.IsChecked(other)) << other;
    }
    EXPECT_EQ(w.model.Settings().ToolDir, "/k/tools");
    EXPECT_TRUE(w.ui.messages.empty());
}

TEST(MainWindowModel, StoredValuesAreShownAndEnableTheirActions) {
    Window w;
    w.store.WriteString("GameDir", "C:\\Korvane\\data");
    w.store.WriteString("MapsDir", "C:\\maps");
    w.store.WriteFloat("fRadScale", 2.5f);
    w.store.WriteDword("nCompileType", FastQrad3);
    w.Open();
    EXPECT_EQ(w.view.Text(IDC_GAME_DIR), "C:\\Korvane\\data");
    EXPECT_EQ(w.view.Text(IDC_RAD_SCALE), "2.5");
    EXPECT_TRUE(w.view.IsChecked(IDC_FAST_QRAD3));
    EXPECT_FALSE(w.view.IsChecked(IDC_FULL_ARGHRAD));
    EXPECT_TRUE(w.view.IsEnabled(IDC_CONFIGURE_AND_COPY));
    // Each button has its own condition: game and maps paths are stored, but no map file.
    EXPECT_FALSE(w.view.IsEnabled(IDC_START));
}

// On Windows a '/' in a path, typed or stored, is a backslash before any
// rule looks at the path (the set name is what follows the last one); on
// Linux it stays as written.
TEST(MainWindowModel, SlashesOfTypedAndStoredPathsAreTakenAsTheSystemReadsThem) {
    Window w;
    // The maps path enters through the store and the other three through typing, so both ways into
    // the record are covered. Its closing slash is kept, as a backslash on Windows.
    w.store.WriteString("MapsDir", "C:/maps/");
    w.Open();
    w.user.Retype(IDC_GAME_DIR, "C:/Korvane/data");
    w.user.Retype(IDC_MAP_FOLDER, "C:/maps/my set");
    w.user.Retype(IDC_MAP_FILE, "C:\\maps/my set/x.map");
    const CompileSettings& record = w.model.Settings();
#ifdef _WIN32
    EXPECT_EQ(record.MapsDir, "C:\\maps\\");
    EXPECT_EQ(record.GameDir, "C:\\Korvane\\data");
    EXPECT_EQ(record.MapFolder, "C:\\maps\\my set");
    EXPECT_EQ(record.MapFile, "C:\\maps\\my set\\x.map");
#else
    EXPECT_EQ(record.MapsDir, "C:/maps/");
    EXPECT_EQ(record.GameDir, "C:/Korvane/data");
    EXPECT_EQ(record.MapFolder, "C:/maps/my set");
    EXPECT_EQ(record.MapFile, "C:\\maps/my set/x.map");
#endif
    EXPECT_EQ(w.view.Text(IDC_GAME_DIR), "C:/Korvane/data");  // the field keeps what was typed
}

TEST(MainWindowModel, TheSetupButtonNeedsGameAndMapsPathsOfFourCharacters) {
    Window w;
    w.Open();
    w.user.Retype(IDC_MAPS_DIR, "C:\\maps");
    // "C:\" has three characters, one short of the limit. The "a" typed next is appended and makes
    // it four.
    w.user.Retype(IDC_GAME_DIR, "C:\\");
    EXPECT_FALSE(w.view.IsEnabled(IDC_CONFIGURE_AND_COPY));
    w.user.Type(IDC_GAME_DIR, "a");
    EXPECT_TRUE(w.view.IsEnabled(IDC_CONFIGURE_AND_COPY));
    w.user.Retype(IDC_MAPS_DIR, "");
    EXPECT_FALSE(w.view.IsEnabled(IDC_CONFIGURE_AND_COPY));
    EXPECT_EQ(w.model.Settings().GameDir, "C:\\a");
    EXPECT_EQ(w.model.Settings().MapsDir, "");
}

TEST(MainWindowModel, TheActionButtonsFollowTheirFields) {
    Window w;
    w.Open();
    // One character is enough here, unlike the four the setup button asks of its paths.
    w.user.Type(IDC_MAP_FILE, "m");
    EXPECT_TRUE(w.view.IsEnabled(IDC_START));
    w.user.Type(IDC_MAP_FOLDER, "f");
    EXPECT_TRUE(w.view.IsEnabled(IDC_MAKE_WALS));
    EXPECT_TRUE(w.view.IsEnabled(IDC_OPEN_IN_EXPLORER));
    w.user.Retype(IDC_MAP_FOLDER, "");
    EXPECT_FALSE(w.view.IsEnabled(IDC_MAKE_WALS));
    EXPECT_FALSE(w.view.IsEnabled(IDC_OPEN_IN_EXPLORER));
    w.user.Retype(IDC_MAP_FILE, "");
    EXPECT_FALSE(w.view.IsEnabled(IDC_START));
    EXPECT_EQ(w.model.Settings().MapFile, "");
}

TEST(MainWindowModel, ZeroThreadsAreRefusedAtTheNextCommitWithTheFocusOnThem) {
    Window w;
    w.Open();
    w.user.Retype(IDC_THREADS, "0");
    EXPECT_TRUE(w.ui.messages.empty());  // threads are taken at the next commit
    // A change in the map file commits the other fields too, and that is when the 0 typed before
    // is looked at.
    w.user.Type(IDC_MAP_FILE, "x");
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.ui.messages[0].title, "kv_wexel");
    EXPECT_EQ(w.ui.messages[0].text, "Please enter an integer between 1 and 64.");
    EXPECT_EQ(w.ui.messages[0].icon, MessageIcon::Warning);
    // focused lists the focus requests in order, so comparing it with a single entry also shows
    // that no other control was given the focus.
    EXPECT_EQ(w.view.focused, std::vector<ControlId>{IDC_THREADS});
    // The bindings before it were taken, the refused value too.
    EXPECT_EQ(w.model.Settings().MapFile, "x");
    EXPECT_EQ(w.model.Settings().nCompileThreads, 0);
}

TEST(MainWindowModel, ACommitStopsAtTheFirstRefusedBindingInTheirOrder) {
    // Radiosity Bounces is bound before the paths, the paths before IDC_THREADS.
    Window w;
    w.Open();
    // Writing into view.texts changes a control without reporting it, so nothing is committed
    // until the map folder is typed into below. That puts several bad values before one commit.
    w.view.texts[IDC_RAD_BOUNCES] = "17";
    w.view.texts[IDC_THREADS] = "x";
    w.view.texts[IDC_GAME_DIR] = "C:\\game";
    w.user.Type(IDC_MAP_FOLDER, "f");
    EXPECT_EQ(w.LastMessage(), "Please enter an integer between 0 and 16.");
    EXPECT_EQ(w.model.Settings().MapFolder, "f");
    EXPECT_EQ(w.model.Settings().nRadBounces, 17);
    // The commit ended at the 17, so the new game path is still waiting in its control.
    EXPECT_EQ(w.model.Settings().GameDir, "");
    // 16 is the top of the range and passes. The commit now gets past the game path and ends at
    // the threads, where "x" is no integer at all and brings the other message.
    w.view.texts[IDC_RAD_BOUNCES] = "16";
    w.user.Type(IDC_MAP_FOLDER, "g");
    EXPECT_EQ(w.LastMessage(), "Please enter an integer.");
    EXPECT_EQ(w.model.Settings().GameDir, "C:\\game");
    // One entry for each refused commit, which shows that the first one never reached the threads.
    EXPECT_EQ(w.view.focused, (std::vector<ControlId>{IDC_RAD_BOUNCES, IDC_THREADS}));
}

TEST(MainWindowModel, MapPathsOfMoreThan1023CharactersAreRefused) {
    Window w;
    w.Open();
    // Put in without a report, so the commit set off by the map file is the first to test it. 1023
    // characters pass; the one typed afterwards makes 1024.
    w.view.texts[IDC_MAP_FOLDER] = std::string(1023, 'f');
    w.user.Type(IDC_MAP_FILE, "m");
    EXPECT_TRUE(w.ui.messages.empty());
    w.user.Type(IDC_MAP_FOLDER, "f");
    EXPECT_EQ(w.LastMessage(), "Please enter no more than 1023 characters.");
    EXPECT_EQ(w.model.Settings().MapFolder.size(), 1024u);  // taken before the test
    EXPECT_EQ(w.view.focused.back(), IDC_MAP_FOLDER);
}

TEST(MainWindowModel, RefusedValuesKeepTheWindowOpenOnOk) {
    Window w;
    w.Open();
    w.user.Retype(IDC_RAD_BOUNCES, "17");
    w.user.Click(kOkButton);
    EXPECT_EQ(w.LastMessage(), "Please enter an integer between 0 and 16.");
    // ended is an optional: empty while the window is open, true after OK and false after Cancel.
    // EXPECT_FALSE asks for an empty one, so a cancelled window would fail here too.
    EXPECT_FALSE(w.view.ended);
    // An empty field is not read as 0, which would be within the range, but refused as no integer.
    w.user.Retype(IDC_RAD_BOUNCES, "");
    w.user.Click(kOkButton);
    EXPECT_EQ(w.LastMessage(), "Please enter an integer.");
    EXPECT_FALSE(w.view.ended);
    w.user.Retype(IDC_RAD_BOUNCES, "3");
    w.user.Click(kOkButton);
    EXPECT_EQ(w.view.ended, true);
    EXPECT_EQ(w.model.Settings().nRadBounces, 3);
}

TEST(MainWindowModel, EmptyingTheRadiosityScaleIsRefusedAtOnce) {
    Window w;
    w.Open();
    // The scale is read at each change, where the threads wait for a commit, so the message comes
    // without touching another field.
    w.user.Retype(IDC_RAD_SCALE, "");
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.LastMessage(), "Please enter a number.");
    EXPECT_EQ(w.view.focused, std::vector<ControlId>{IDC_RAD_SCALE});
}

TEST(MainWindowModel, TheRadiosityScaleIsTakenAsTypedUntilASpinStepClampsIt) {
    Window w;
    w.Open();
    // 25 is beyond the 10 at which the spin stops, but typing has no such limit and brings no
    // message. The step up then starts from 25 and is brought back to 10.
    w.user.Retype(IDC_RAD_SCALE, "25");
    EXPECT_EQ(w.model.Settings().fRadScale, 25.0f);
    w.user.Spin(IDC_RAD_SCALE_SPIN, 1);
    EXPECT_EQ(w.view.Text(IDC_RAD_SCALE), "10");
    w.user.Retype(IDC_RAD_SCALE, "2.5");
    EXPECT_EQ(w.model.Settings().fRadScale, 2.5f);
    EXPECT_TRUE(w.ui.messages.empty());
}

TEST(MainWindowModel, TheRadiositySpinStepsTheSinglePrecisionValueDownToItsMinimum) {
    Window w;
    w.Open();
    std::vector<std::string> shown;
    for (int i = 0; i < 20; ++i) {
        w.user.Spin(IDC_RAD_SCALE_SPIN, -1);
        shown.push_back(w.view.Text(IDC_RAD_SCALE));
    }
    // Taking 0.05 off again and again in single precision gathers a rounding error. It first shows
    // at the 18th step, as 0.0999998 where exact arithmetic gives 0.1. The 19th step would fall
    // just below 0.05 and is raised to that minimum, where the 20th stays. Rounding the record to
    // the shown text would change this list.
    const std::vector<std::string> expected = {"0.95", "0.9",  "0.85", "0.8",       "0.75", "0.7",  "0.65",
                                               "0.6",  "0.55", "0.5",  "0.45",      "0.4",  "0.35", "0.3",
                                               "0.25", "0.2",  "0.15", "0.0999998", "0.05", "0.05"};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(w.ui.messages.empty());
}

TEST(MainWindowModel, TheSurfaceSubdivideSpinStopsAtBothEnds) {
    Window w;
    w.Open();
    // The step is 16, so 256 goes down to 240, which is already the lower end; the second click
    // changes nothing.
    w.user.Spin(IDC_SURFACE_CHOP_SPIN, -1);
    EXPECT_EQ(w.view.Text(IDC_SURFACE_CHOP), "240");
    w.user.Spin(IDC_SURFACE_CHOP_SPIN, -1);
    EXPECT_EQ(w.view.Text(IDC_SURFACE_CHOP), "240");
    // A value off the steps: 1020 + 16 = 1036 is cut to the upper end, 1024.
    w.user.Retype(IDC_SURFACE_CHOP, "1020");
    w.user.Spin(IDC_SURFACE_CHOP_SPIN, 1);
    EXPECT_EQ(w.view.Text(IDC_SURFACE_CHOP), "1024");
    EXPECT_EQ(w.model.Settings().nSurfaceChop, 1024);
}

TEST(MainWindowModel, ASpinStepAfterARefusedValueStillStepsAndShowsTheMessage) {
    Window w;
    w.Open();
    w.user.Retype(IDC_THREADS, "0");
    // The step commits the fields first, which refuses the 0 threads, and then still goes from 256
    // to 272. This differs from OK, which a refused value stops.
    w.user.Spin(IDC_SURFACE_CHOP_SPIN, 1);
    EXPECT_EQ(w.LastMessage(), "Please enter an integer between 1 and 64.");
    EXPECT_EQ(w.view.Text(IDC_SURFACE_CHOP), "272");
    EXPECT_EQ(w.view.Text(IDC_THREADS), "0");  // the refresh shows the refused value taken
}

TEST(MainWindowModel, TheSpinsThatSetTheirBuddyLeaveTheRecordAlone) {
    Window w;
    w.Open();
    // Set without a report. If either of these spins committed the fields, the 0 would bring a
    // message and replace the 4 in the record. The recording view does not move the buddy's number
    // itself, so the 5 stays.
    w.view.texts[IDC_THREADS] = "0";
    w.view.texts[IDC_RAD_BOUNCES] = "5";
    w.user.Spin(IDC_THREADS_SPIN, 1);
    w.user.Spin(IDC_RAD_BOUNCES_SPIN, -1);
    EXPECT_TRUE(w.ui.messages.empty());
    EXPECT_EQ(w.model.Settings().nCompileThreads, 4);
    EXPECT_EQ(w.view.Text(IDC_RAD_BOUNCES), "5");
}

TEST(MainWindowModel, ACompileTypeClickResetsTheAdvancedPatchSize) {
    Window w;
    w.Open();
    // Answers like an OK in the advanced dialog with the patch size changed to 64, a value that
    // neither compile type below sets by itself.
    w.advanced = [](const CompileSettings& values, bool) {
        CompileSettings changed = values;
        changed.nRadChop = 64;
        return std::optional<CompileSettings>(changed);
    };
    w.user.Click(IDC_ADVANCED_OPTIONS);
    EXPECT_EQ(w.model.Settings().nRadChop, 64);
    w.user.Choose(IDC_FAST_ARGHRAD, kCompileTypes);
    EXPECT_EQ(w.model.Settings().nCompileType, FastArghRad);
    EXPECT_EQ(w.model.Settings().nRadChop, 1024);
    w.user.Choose(IDC_FULL_QRAD3, kCompileTypes);
    EXPECT_EQ(w.model.Settings().nRadChop, 128);
    // Brings the 64 back, so that the last choice shows the reset does not depend on the type
    // having changed.
    w.user.Click(IDC_ADVANCED_OPTIONS);
    w.user.Choose(IDC_FULL_QRAD3, kCompileTypes);  // the same button again resets it too
    EXPECT_EQ(w.model.Settings().nRadChop, 128);
}

TEST(MainWindowModel, TheAdvancedDialogGetsACopyAndFastModeAndIsKeptOnlyAfterOk) {
    Window w;
    w.Open();
    w.user.Choose(IDC_FAST_QRAD3, kCompileTypes);
    w.user.Retype(IDC_THREADS, "6");
    std::vector<std::pair<std::int32_t, bool>> opened;
    // Notes what the dialog was given and answers with nothing, as after Cancel.
    w.advanced = [&](const CompileSettings& values, bool fastMode) {
        opened.push_back({values.nCompileThreads, fastMode});
        return std::optional<CompileSettings>();
    };
    w.user.Click(IDC_ADVANCED_OPTIONS);
    EXPECT_EQ(w.view.Text(IDC_THREADS), "6");
    w.user.Choose(IDC_FULL_ARGHRAD, kCompileTypes);
    w.advanced = [&](const CompileSettings& values, bool fastMode) {
        opened.push_back({values.nCompileThreads, fastMode});
        CompileSettings changed = values;
        // Three fields differ in the answer, but just the thread count belongs to the advanced
        // dialog. The game path and the compile type must come out of it as the main window had
        // them.
        changed.nCompileThreads = 12;
        changed.GameDir = "ignored";
        changed.nCompileType = LeakTest;
        return std::optional<CompileSettings>(changed);
    };
    w.user.Click(IDC_ADVANCED_OPTIONS);
    // Both openings saw 6 threads, so the typed value had been committed before the dialog got its
    // copy. Fast mode follows the checked button: true for IDC_FAST_QRAD3, false for
    // IDC_FULL_ARGHRAD.
    EXPECT_EQ(opened, (std::vector<std::pair<std::int32_t, bool>>{{6, true}, {6, false}}));
    EXPECT_EQ(w.view.Text(IDC_THREADS), "12");
    EXPECT_EQ(w.model.Settings().GameDir, "");
    EXPECT_EQ(w.model.Settings().nCompileType, FullArghRad);
    EXPECT_TRUE(w.view.IsChecked(IDC_FULL_ARGHRAD));
}

TEST(MainWindowModel, TheFolderChoosersHaveTheirTitlesAndPreselections) {
    Window w;
    w.Open(UserPath("/k/tools"));
    // The order of the clicks matters, because each answer becomes part of the record from which a
    // later chooser takes its start.
    w.choosers.answer = UserPath("/games/k/data");
    w.user.Click(IDC_BROWSE_GAME_DIR);
    w.choosers.answer = UserPath("/games/k/mod");
    w.user.Click(IDC_BROWSE_MOD_DIR);
    w.choosers.answer = UserPath("/k/maps");
    w.user.Click(IDC_BROWSE_MAPS_DIR);
    // No answer stands for Cancel. The maps path is not touched by it, so the second click starts
    // in the same folder.
    w.choosers.answer = std::nullopt;
    w.user.Click(IDC_BROWSE_MAP_FOLDER);
    w.choosers.answer = UserPath("/k/maps/set");
    w.user.Click(IDC_BROWSE_MAP_FOLDER);
    // The data chooser starts in the parent of the tool folder and the mod chooser in the parent
    // of the game folder just chosen, both with the closing separator. The maps chooser starts in
    // the tool folder itself, the texture chooser in the maps folder.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Select the Korvane data folder:", UserPath("/k/")},
        {"Select the Korvane mod folder:", UserPath("/games/k/")},
        {"Select the root maps folder:", UserPath("/k/tools")},
        {"Select the folder for the texture set:", UserPath("/k/maps")},
        {"Select the folder for the texture set:", UserPath("/k/maps")},
    };
    // ASSERT, since the loop below uses the indexes of expected on the recorded calls.
    ASSERT_EQ(w.choosers.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.choosers.calls[i].title, expected[i].first);
        EXPECT_EQ(w.choosers.calls[i].start, expected[i].second);
    }
    EXPECT_EQ(w.view.Text(IDC_GAME_DIR), UserPath("/games/k/data"));
    EXPECT_EQ(w.view.Text(IDC_MOD_DIR), UserPath("/games/k/mod"));
    EXPECT_EQ(w.view.Text(IDC_MAP_FOLDER), UserPath("/k/maps/set"));
    EXPECT_TRUE(w.view.IsEnabled(IDC_CONFIGURE_AND_COPY));
    EXPECT_TRUE(w.view.IsEnabled(IDC_MAKE_WALS));
    EXPECT_TRUE(w.view.IsEnabled(IDC_OPEN_IN_EXPLORER));
}

TEST(MainWindowModel, ACancelledTextureChooserStillAppliesItsRule) {
    Window w;
    w.Open();
    w.view.enabled[IDC_MAKE_WALS] = true;  // out of step with the empty map folder
    w.user.Click(IDC_BROWSE_MAP_FOLDER);
    EXPECT_FALSE(w.view.IsEnabled(IDC_MAKE_WALS));
    EXPECT_FALSE(w.view.IsEnabled(IDC_OPEN_IN_EXPLORER));
}

TEST(MainWindowModel, TheModChooserFallsBackToTheToolFoldersParent) {
    Window w;
    w.Open(UserPath("/k/tools"));
    w.user.Click(IDC_BROWSE_MOD_DIR);
    EXPECT_EQ(w.choosers.calls.at(0).start, UserPath("/k/"));
    Window bare;
    // A tool folder without a separator has no parent, so the choosers that want the parent start
    // with an empty path. The texture chooser has no maps folder to use and takes the tool folder
    // as it stands.
    bare.Open("tools");
    bare.user.Click(IDC_BROWSE_MOD_DIR);
    bare.user.Click(IDC_BROWSE_MAP_FOLDER);
    bare.user.Click(IDC_BROWSE_GAME_DIR);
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
    w.Open();
    // The chooser has no answer yet, so this first click is a Cancel and Start stays disabled.
    w.user.Click(IDC_BROWSE_MAP_FILE);
    EXPECT_FALSE(w.view.IsEnabled(IDC_START));
    w.choosers.answer = maps + UserPath("/my.map");
    w.user.Click(IDC_BROWSE_MAP_FILE);
    EXPECT_EQ(w.choosers.calls.at(0).title, "map file");
    EXPECT_EQ(w.choosers.calls.at(0).start, maps);
    EXPECT_EQ(w.view.Text(IDC_MAP_FILE), maps + UserPath("/my.map"));
    EXPECT_TRUE(w.view.IsEnabled(IDC_START));
    w.user.Click(IDC_START);
    ASSERT_FALSE(w.ui.events.empty());
    // The model joins the folder and the script name with a backslash on every system, so this
    // expectation must not go through UserPath.
    EXPECT_EQ(w.ui.events.back(), "run " + maps + "\\kvwexel_map.bat in " + maps);
    // Start writes a real file, which is why the test needs a temporary folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "kvwexel_map.bat"));
}

TEST(MainWindowModel, StartStillRunsAfterARefusedValue) {
    kvtest::TempDir folder;
    const std::string maps = folder.path().string();
    Window w;
    w.store.WriteString("GameDir", maps + UserPath("/game"));
    w.Open();
    w.user.Retype(IDC_MAP_FILE, maps + UserPath("/my.map"));
    // 100 is below the lower end of 240. Start reports it and runs all the same, whereas OK would
    // keep the window open.
    w.user.Retype(IDC_SURFACE_CHOP, "100");
    w.user.Click(IDC_START);
    EXPECT_EQ(w.LastMessage(), "Please enter an integer between 240 and 1024.");
    // No maps folder is stored in this test, so the folder to run in comes from the path of the
    // map file.
    EXPECT_EQ(w.ui.events.back(), "run " + maps + "\\kvwexel_map.bat in " + maps);
}

TEST(MainWindowModel, OpenInExplorerWorksOnTheRecordWithoutACommit) {
    kvtest::TempDir folder;
    const std::string set = (folder.path() / "set").string();
    std::filesystem::create_directory(set);
    Window w;
    w.Open();
    w.user.Retype(IDC_MAP_FOLDER, set);
    w.view.texts[IDC_MAP_FOLDER] = set + "/elsewhere";  // no change reported: not taken
    w.user.Click(IDC_OPEN_IN_EXPLORER);
    ASSERT_FALSE(w.ui.events.empty());
    // rfind with position 0 tests whether the event begins with this text and leaves the rest of
    // it open.
    EXPECT_EQ(w.ui.events.back().rfind("open " + set, 0), 0u) << w.ui.events.back();
    EXPECT_EQ(w.ui.events.back().find("elsewhere"), std::string::npos);
}

TEST(MainWindowModel, AStoredCompileTypeOutsideTheButtonsChecksNone) {
    Window w;
    w.store.WriteDword("nCompileType", 9);
    // Loading does not check the range: 200 is shown as stored and refused at the first commit,
    // here the one of OK.
    w.store.WriteDword("nCompileThreads", 200);
    w.Open();
    for (ControlId button : kCompileTypes) {
        EXPECT_FALSE(w.view.IsChecked(button)) << button;
    }
    EXPECT_EQ(w.view.Text(IDC_THREADS), "200");
    w.user.Click(kOkButton);
    EXPECT_EQ(w.LastMessage(), "Please enter an integer between 1 and 64.");
    // The commit reads the compile type from the buttons before it ends at the threads, so the
    // stored 9 is replaced although the commit was refused.
    EXPECT_EQ(w.model.Settings().nCompileType, -1);  // no button checked
}

TEST(MainWindowModel, OkCommitsAndCancelClosesWithoutACommit) {
    Window w;
    w.store.WriteString("GameDir", "C:\\Korvane\\data");
    w.Open();
    w.view.texts[IDC_GAME_DIR] = "C:\\Other";  // no change reported: not taken yet
    w.user.Click(kCancelButton);
    EXPECT_EQ(w.view.ended, false);
    EXPECT_EQ(w.model.Settings().GameDir, "C:\\Korvane\\data");
    // Empties the result of the Cancel, so that the true expected below can come from OK alone.
    w.view.ended.reset();
    w.user.Click(kOkButton);
    EXPECT_EQ(w.view.ended, true);
    EXPECT_EQ(w.model.Settings().GameDir, "C:\\Other");
}

TEST(MainWindowModel, OkClosesOnlyWhenTheRecordWasSaved) {
    Window w;
    w.Open();
    std::vector<std::string> offered;  // IDC_GAME_DIR of each record offered for saving
    w.model.saveOnOk = [&](const CompileSettings& s) {
        offered.push_back(s.GameDir);
        // The record was added just above, so a size of 1 means the first attempt, which fails;
        // the second succeeds.
        return offered.size() == 1 ? Outcome::Fail("The settings were not saved: why.") : Outcome::Success();
    };
    w.user.Retype(IDC_GAME_DIR, "C:\\Typed");
    w.user.Click(kOkButton);
    // A failed save leaves the window open with the typed text in place, so the user can simply
    // press OK again.
    EXPECT_FALSE(w.view.ended.has_value());
    EXPECT_EQ(w.view.Text(IDC_GAME_DIR), "C:\\Typed");
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.ui.messages[0].title, "Error");
    EXPECT_EQ(w.ui.messages[0].text, "The settings were not saved: why.");
    EXPECT_EQ(w.ui.messages[0].icon, MessageIcon::Error);
    w.user.Click(kOkButton);
    EXPECT_EQ(w.view.ended, true);
    // The second click offers the full record once more, not just what changed since the first.
    EXPECT_EQ(offered, (std::vector<std::string>{"C:\\Typed", "C:\\Typed"}));
}

TEST(MainWindowModel, ALocaleSeparatorIsShownAndRead) {
    // These characters are shared by the whole process. They are set before Open, which already
    // formats the scale with them.
    SharedNumericCharacters().decimalSeparator = ",";
    Window w;
    w.store.WriteFloat("fRadScale", 2.5f);
    w.Open();
    EXPECT_EQ(w.view.Text(IDC_RAD_SCALE), "2,5");
    w.user.Retype(IDC_RAD_SCALE, "1,25");
    EXPECT_EQ(w.model.Settings().fRadScale, 1.25f);
    EXPECT_TRUE(w.ui.messages.empty());
    // Puts the defaults back for the tests that run later and expect a point. The checks above are
    // EXPECTs, which do not leave the test early; a failing ASSERT would skip this line.
    SharedNumericCharacters() = NumericCharacters{};
}

}  // namespace
}  // namespace kvwexel
