// The main window driven as a user drives it, with message boxes, choosers
// and hand-overs recorded.
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QRadioButton>

#include "kv_wexel/dialogs/advanced_options_dialog.h"
#include "kv_wexel/dialogs/application.h"
#include "kv_wexel/dialogs/tests/dialog_harness.h"

using namespace kvwexel;
using namespace kvwexel_test;

// Each slot builds its own harness, so no settings, messages or chooser calls carry over between
// tests.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void anEmptyStoreShowsTheDefaultsWithTheActionsDisabled() {
        MainWindowHarness h;
        h.open();
        QCOMPARE(h.window->windowTitle(), QStringLiteral("KV Wexel"));
        for (const char* action : {"Start", "MakeWals", "OpenInExplorer", "ConfigureAndCopyFiles"}) {
            // The button's name is passed as the failure text, since the loop would not otherwise
            // tell which one was enabled.
            QVERIFY2(!h.button(action)->isEnabled(), action);
        }
        QCOMPARE(h.edit("nCompileThreads")->text(), QStringLiteral("4"));
        QCOMPARE(h.edit("nSurfaceChop")->text(), QStringLiteral("256"));
        QCOMPARE(h.edit("fRadScale")->text(), QStringLiteral("1"));
        QCOMPARE(h.edit("nRadBounces")->text(), QStringLiteral("1"));
        QVERIFY(h.button("FullArghRad")->isChecked());
        // Comes from the argument of open(), as the store is empty.
        QCOMPARE(h.window->settings().ToolDir, std::string("/k/tools"));
        QVERIFY(h.ui.messages.empty());
    }

    // MapsDir is filled first, so GameDir alone decides: "C:\" has three characters and is too
    // short, and the "a" makes it four. Emptying MapsDir then disables the button again, which
    // shows that both are needed.
    void theSetupButtonNeedsGameAndMapsPathsOfFourCharacters() {
        MainWindowHarness h;
        h.open();
        Retype(h.edit("MapsDir"), QStringLiteral("C:\\maps"));
        Retype(h.edit("GameDir"), QStringLiteral("C:\\"));
        QVERIFY(!h.button("ConfigureAndCopyFiles")->isEnabled());
        QTest::keyClicks(h.edit("GameDir"), QStringLiteral("a"));
        QVERIFY(h.button("ConfigureAndCopyFiles")->isEnabled());
        Retype(h.edit("MapsDir"), QString());
        QVERIFY(!h.button("ConfigureAndCopyFiles")->isEnabled());
        QCOMPARE(h.window->settings().GameDir, std::string("C:\\a"));
    }

    // One character is enough here, unlike for the setup button. MapFile governs Start; MapFolder
    // governs MakeWals and OpenInExplorer together, in both directions.
    void theActionButtonsFollowTheirFields() {
        MainWindowHarness h;
        h.open();
        QTest::keyClicks(h.edit("MapFile"), QStringLiteral("m"));
        QVERIFY(h.button("Start")->isEnabled());
        QTest::keyClicks(h.edit("MapFolder"), QStringLiteral("f"));
        QVERIFY(h.button("MakeWals")->isEnabled());
        QVERIFY(h.button("OpenInExplorer")->isEnabled());
        Retype(h.edit("MapFolder"), QString());
        QVERIFY(!h.button("MakeWals")->isEnabled());
        QVERIFY(!h.button("OpenInExplorer")->isEnabled());
    }

    // Typing the 0 commits nothing, so no message appears yet. The character in MapFile does
    // commit the controls, meets the 0 and moves the focus from MapFile back to the threads. The
    // record then holds the refused 0, so settings() may carry a value out of range.
    void zeroThreadsAreRefusedAtTheNextCommitWithTheFocusOnThem() {
        MainWindowHarness h;
        h.open();
        Retype(h.edit("nCompileThreads"), QStringLiteral("0"));
        QVERIFY(h.ui.messages.empty());  // threads are taken at the next commit
        QTest::keyClicks(h.edit("MapFile"), QStringLiteral("x"));
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].title, std::string("kv_wexel"));
        QCOMPARE(h.lastMessage(), std::string("Please enter an integer between 1 and 64."));
        QVERIFY(h.ui.messages[0].icon == MessageIcon::Warning);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.edit("nCompileThreads")));
        // The bindings before it were taken, the refused value too.
        QCOMPARE(h.window->settings().MapFile, std::string("x"));
        QCOMPARE(h.window->settings().nCompileThreads, 0);
    }

    // 17 is one above the upper bound. An empty field gets a message without bounds, as there is
    // no number to compare, and integer and decimal fields word it differently.
    void refusedValuesKeepTheWindowOpenOnOk() {
        MainWindowHarness h;
        h.open();
        Retype(h.edit("nRadBounces"), QStringLiteral("17"));
        Click(h.button("OK"));
        QCOMPARE(h.lastMessage(), std::string("Please enter an integer between 0 and 16."));
        QVERIFY(h.window->isVisible());
        Retype(h.edit("nRadBounces"), QString());
        Click(h.button("OK"));
        QCOMPARE(h.lastMessage(), std::string("Please enter an integer."));
        // No OK is needed here: emptying the scale is itself a commit, and its message is the last
        // one although nRadBounces is still empty.
        Retype(h.edit("fRadScale"), QString());
        QCOMPARE(h.lastMessage(), std::string("Please enter a number."));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.edit("fRadScale")));
    }

    // Twenty steps from 1, one more than it takes to reach 0.05, so the last has to stay there.
    // The odd 0.0999998 is the sum of single precision errors at six digits; in double precision
    // the same steps would show 0.1. A change of type or of the order of the sums shows up in this
    // list.
    void theRadiositySpinStepsTheSinglePrecisionValueDownToItsMinimum() {
        MainWindowHarness h;
        h.open();
        QStringList shown;
        for (int i = 0; i < 20; ++i) {
            Spin(h.spin("fRadScaleSpin"), -1);
            shown << h.edit("fRadScale")->text();
        }
        const QStringList expected = {"0.95", "0.9", "0.85", "0.8", "0.75", "0.7", "0.65", "0.6", "0.55", "0.5",
                                      "0.45", "0.4", "0.35", "0.3", "0.25", "0.2", "0.15", "0.0999998", "0.05",
                                      "0.05"};
        QCOMPARE(shown, expected);
        QVERIFY(h.ui.messages.empty());
    }

    // 25 lies above the spin's upper bound of 10, yet typing puts it into the record unchanged and
    // without a message. The step up would go beyond 25 and is brought back to 10.
    void aTypedScaleIsTakenAsTypedUntilASpinStepClampsIt() {
        MainWindowHarness h;
        h.open();
        Retype(h.edit("fRadScale"), QStringLiteral("25"));
        QCOMPARE(h.window->settings().fRadScale, 25.0f);
        Spin(h.spin("fRadScaleSpin"), 1);
        QCOMPARE(h.edit("fRadScale")->text(), QStringLiteral("10"));
    }

    // One step of 16 leads from 256 to 240, and a second would give 224 but stays. At the other
    // end 1020 plus 16 would be 1036 and becomes 1024.
    void theSurfaceSubdivideSpinStopsAtBothEnds() {
        MainWindowHarness h;
        h.open();
        Spin(h.spin("nSurfaceChopSpin"), -1);
        QCOMPARE(h.edit("nSurfaceChop")->text(), QStringLiteral("240"));
        Spin(h.spin("nSurfaceChopSpin"), -1);
        QCOMPARE(h.edit("nSurfaceChop")->text(), QStringLiteral("240"));
        Retype(h.edit("nSurfaceChop"), QStringLiteral("1020"));
        Spin(h.spin("nSurfaceChopSpin"), 1);
        QCOMPARE(h.edit("nSurfaceChop")->text(), QStringLiteral("1024"));
        // The step has reached the record without OK.
        QCOMPARE(h.window->settings().nSurfaceChop, 1024);
    }

    // Two steps lead from 4 to 6. After 63 is typed the spin starts from that text and not from
    // the 6 it set before; three steps then stop at 64. The Down key in the edit steps the same
    // way: bounces go from 1 to 0 and stay there.
    void theThreadsSpinSetsItsBuddyWithinItsRange() {
        MainWindowHarness h;
        h.open();
        Spin(h.spin("nCompileThreadsSpin"), 2);
        QCOMPARE(h.edit("nCompileThreads")->text(), QStringLiteral("6"));
        Retype(h.edit("nCompileThreads"), QStringLiteral("63"));
        Spin(h.spin("nCompileThreadsSpin"), 3);
        QCOMPARE(h.edit("nCompileThreads")->text(), QStringLiteral("64"));
        QTest::keyClick(h.edit("nRadBounces"), Qt::Key_Down);
        QCOMPARE(h.edit("nRadBounces")->text(), QStringLiteral("0"));
        QTest::keyClick(h.edit("nRadBounces"), Qt::Key_Down);
        QCOMPARE(h.edit("nRadBounces")->text(), QStringLiteral("0"));
    }

    // An accepted dialog brings its patch size of 64 into the window's settings. Choosing a
    // compile type then overwrites it, with 1024 for a fast type and 128 for a full one.
    void aCompileTypeClickResetsTheAdvancedPatchSize() {
        MainWindowHarness h;
        h.open();
        // Plays the user's part in the modal dialog: it receives the dialog the window has built,
        // works its controls and returns whether it was accepted.
        h.window->runAdvancedDialog = [](AdvancedOptionsDialog& dialog) {
            Retype(static_cast<QLineEdit*>(dialog.control("nRadChop")), QStringLiteral("64"));
            Click(static_cast<QAbstractButton*>(dialog.control("OK")));
            return dialog.result() == QDialog::Accepted;
        };
        Click(h.button("AdvancedCompileOptions"));
        QCOMPARE(h.window->settings().nRadChop, 64);
        Click(h.button("FastArghRad"));
        QCOMPARE(h.window->settings().nCompileType, std::int32_t(FastArghRad));
        QCOMPARE(h.window->settings().nRadChop, 1024);
        Click(h.button("FullQrad3"));
        QCOMPARE(h.window->settings().nRadChop, 128);
        Click(h.button("FullQrad3"));  // the same button again resets it too
        QCOMPARE(h.window->settings().nRadChop, 128);
    }

    // Threads are typed as 9, reset, then typed as 12 and cancelled: the window still shows 4. The
    // same 12 confirmed with OK does arrive, and the compile type chosen before is untouched by
    // both rounds.
    void theAdvancedDialogWorksOnACopyKeptOnlyAfterOk() {
        MainWindowHarness h;
        h.open();
        // A fast type is chosen first so that the reset inside the dialog can show, by its 1024,
        // that it was told of the fast mode.
        Click(h.button("FastQrad3"));
        bool fastModeReset = false;
        h.window->runAdvancedDialog = [&](AdvancedOptionsDialog& dialog) {
            Retype(static_cast<QLineEdit*>(dialog.control("nCompileThreads")), QStringLiteral("9"));
            Click(static_cast<QAbstractButton*>(dialog.control("ResetDefaults")));
            // Kept in a flag and checked outside, because QVERIFY returns without a value on
            // failure and this lambda has to return a bool.
            fastModeReset = static_cast<QLineEdit*>(dialog.control("nRadChop"))->text() == QStringLiteral("1024");
            Retype(static_cast<QLineEdit*>(dialog.control("nCompileThreads")), QStringLiteral("12"));
            Click(static_cast<QAbstractButton*>(dialog.control("Cancel")));
            return dialog.result() == QDialog::Accepted;
        };
        Click(h.button("AdvancedCompileOptions"));
        QVERIFY(fastModeReset);
        QCOMPARE(h.edit("nCompileThreads")->text(), QStringLiteral("4"));
        h.window->runAdvancedDialog = [](AdvancedOptionsDialog& dialog) {
            Retype(static_cast<QLineEdit*>(dialog.control("nCompileThreads")), QStringLiteral("12"));
            Click(static_cast<QAbstractButton*>(dialog.control("OK")));
            return dialog.result() == QDialog::Accepted;
        };
        Click(h.button("AdvancedCompileOptions"));
        QCOMPARE(h.edit("nCompileThreads")->text(), QStringLiteral("12"));
        QCOMPARE(h.window->settings().nCompileType, std::int32_t(FastQrad3));
    }

    // Each chooser starts from what is already known. The data folder starts in the tool folder's
    // parent, "/k/"; the mod folder in the parent of the data folder just chosen, "/games/k/"; the
    // maps root in the tool folder itself; and the texture set in the maps root.
    void theFolderChoosersHaveTheirTitlesAndPreselections() {
        MainWindowHarness h;
        h.open("/k/tools");
        h.choosers.answer = "/games/k/data";
        Click(h.button("BrowseGameDir"));
        h.choosers.answer = "/games/k/mod";
        Click(h.button("BrowseModDir"));
        h.choosers.answer = "/k/maps";
        Click(h.button("BrowseMapsDir"));
        // A cancelled chooser is recorded too but leaves the field alone, so the next click on the
        // same button starts in the same folder. That is why the texture set is expected twice.
        h.choosers.answer = std::nullopt;
        Click(h.button("BrowseMapFolder"));
        h.choosers.answer = "/k/maps/set";
        Click(h.button("BrowseMapFolder"));
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"Select the Korvane data folder:", "/k/"},
            {"Select the Korvane mod folder:", "/games/k/"},
            {"Select the root maps folder:", "/k/tools"},
            {"Select the folder for the texture set:", "/k/maps"},
            {"Select the folder for the texture set:", "/k/maps"},
        };
        QCOMPARE(h.choosers.calls.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(h.choosers.calls[i].title, expected[i].first);
            QCOMPARE(h.choosers.calls[i].start, expected[i].second);
        }
        QCOMPARE(h.edit("GameDir")->text(), QStringLiteral("/games/k/data"));
        QCOMPARE(h.edit("ModDir")->text(), QStringLiteral("/games/k/mod"));
        QCOMPARE(h.edit("MapFolder")->text(), QStringLiteral("/k/maps/set"));
        // Paths from a chooser enable the buttons just as typed ones do.
        QVERIFY(h.button("ConfigureAndCopyFiles")->isEnabled());
        QVERIFY(h.button("MakeWals")->isEnabled());
    }

    // Without a data folder the mod chooser uses the tool folder's parent. "tools" has no
    // separator and so no parent, which gives an empty start. The texture set chooser, with no
    // maps root, falls back to the tool folder itself. No answer is prepared, so the clicks count
    // as cancelled and change nothing.
    void theModChooserFallsBackToTheToolFoldersParent() {
        MainWindowHarness h;
        h.open("/k/tools");
        Click(h.button("BrowseModDir"));
        QCOMPARE(h.choosers.calls.at(0).start, std::string("/k/"));
        MainWindowHarness bare;
        bare.open("tools");
        Click(bare.button("BrowseModDir"));
        Click(bare.button("BrowseMapFolder"));
        QCOMPARE(bare.choosers.calls.at(0).start, std::string());
        QCOMPARE(bare.choosers.calls.at(1).start, std::string("tools"));
    }

    void theMapFileChooserStartsInTheMapsFolderAndStartRunsTheScript() {
        // Declared before the harness, so the folder is removed after the window is gone.
        QTemporaryDir folder;
        const std::string maps = folder.path().toStdString();
        MainWindowHarness h;
        // The store has to be filled before open(), which loads the settings from it.
        h.store.WriteString("MapsDir", maps);
        h.store.WriteString("GameDir", maps + "/game");
        h.open();
        h.choosers.answer = std::nullopt;
        Click(h.button("BrowseMapFile"));
        // The cancelled chooser left MapFile empty, so Start stays disabled until the second round
        // names a file.
        QVERIFY(!h.button("Start")->isEnabled());
        h.choosers.answer = maps + "/my.map";
        Click(h.button("BrowseMapFile"));
        QCOMPARE(h.choosers.calls.at(0).start, maps);
        QCOMPARE(h.edit("MapFile")->text().toStdString(), maps + "/my.map");
        QVERIFY(h.button("Start")->isEnabled());
        Click(h.button("Start"));
        // The recorded hand-over names the script with a backslash and the map's folder as the
        // working folder. The script must really have been written there, which the next check
        // confirms.
        QCOMPARE(h.ui.events.back(), "run " + maps + "\\kvwexel_map.bat in " + maps);
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("kvwexel_map.bat"))));
    }

    // 100 is below the minimum of 240, so Start brings the refusal, but it warns without stopping
    // the run. No MapsDir is stored, so the script's folder comes from the map file's own path.
    void startStillRunsAfterARefusedValue() {
        QTemporaryDir folder;
        const std::string maps = folder.path().toStdString();
        MainWindowHarness h;
        h.store.WriteString("GameDir", maps + "/game");
        h.open();
        Retype(h.edit("MapFile"), QString::fromStdString(maps + "/my.map"));
        Retype(h.edit("nSurfaceChop"), QStringLiteral("100"));
        Click(h.button("Start"));
        QCOMPARE(h.lastMessage(), std::string("Please enter an integer between 240 and 1024."));
        QCOMPARE(h.ui.events.back(), "run " + maps + "\\kvwexel_map.bat in " + maps);
    }

    // Stored values are shown without a range check: type 9 belongs to no radio button and leaves
    // them all unchecked, and 200 threads appear as they are. The refusal comes when OK commits
    // them.
    void aStoredCompileTypeOutsideTheButtonsChecksNone() {
        MainWindowHarness h;
        h.store.WriteDword("nCompileType", 9);
        h.store.WriteDword("nCompileThreads", 200);
        h.open();
        for (QRadioButton* radio : h.window->findChildren<QRadioButton*>()) {
            QVERIFY(!radio->isChecked());
        }
        QCOMPARE(h.edit("nCompileThreads")->text(), QStringLiteral("200"));
        Click(h.button("OK"));
        QCOMPARE(h.lastMessage(), std::string("Please enter an integer between 1 and 64."));
    }

    // Two sessions over the same data. The first changes GameDir and cancels, so the store keeps
    // its single value. The second starts from a copy of that store, finds the old GameDir and
    // confirms a new scale.
    void okSavesTheCommittedRecordAndCancelSavesNothing() {
        MainWindowHarness first;
        first.store.WriteString("GameDir", "C:\\Korvane\\data");
        first.open();
        // RunMainWindow does not return until the window is closed, so the user's actions are
        // queued beforehand and run once its event loop starts.
        QTimer::singleShot(0, [&] {
            Retype(first.edit("GameDir"), QStringLiteral("C:\\Other"));
            Click(first.button("Cancel"));
        });
        int result = RunMainWindow(*first.window, [&](const CompileSettings& s) {
            SaveSettings(first.store, s);
            return Outcome::Success();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(first.store.values.size(), std::size_t(1));

        MainWindowHarness second;
        second.store = first.store;
        second.open();
        QCOMPARE(second.edit("GameDir")->text(), QStringLiteral("C:\\Korvane\\data"));
        QTimer::singleShot(0, [&] {
            Retype(second.edit("fRadScale"), QStringLiteral("2.5"));
            Click(second.button("OK"));
        });
        result = RunMainWindow(*second.window, [&](const CompileSettings& s) {
            SaveSettings(second.store, s);
            return Outcome::Success();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // One stored value has become 52, because the whole record is written and not just the
        // changed scale. A setting added to or removed from the saved ones changes this number.
        QCOMPARE(second.store.values.size(), std::size_t(52));
        float scale = 0;
        QVERIFY(second.store.ReadFloat("fRadScale", scale));
        QCOMPARE(scale, 2.5f);
    }

    // The failing save is tried once, with the typed GameDir, and its reason appears in an error
    // box. The window stays open with the text still in the field, so the user can try again or
    // give up.
    void aFailedSaveKeepsTheWindowOpenWithWhatWasTyped() {
        MainWindowHarness h;
        h.open();
        std::vector<std::string> attempts;  // GameDir of each record offered for saving
        QTimer::singleShot(0, [&] {
            Retype(h.edit("GameDir"), QStringLiteral("C:\\Typed"));
            Click(h.button("OK"));
            QVERIFY(h.window->isVisible());
            QCOMPARE(h.edit("GameDir")->text(), QStringLiteral("C:\\Typed"));
            // Ends the event loop, as the failed OK did not; RunMainWindow would otherwise not
            // return. Cancel makes no further attempt to save, which the single entry in attempts
            // confirms.
            Click(h.button("Cancel"));
        });
        int result = RunMainWindow(*h.window, [&](const CompileSettings& s) {
            attempts.push_back(s.GameDir);
            return Outcome::Fail("The settings were not saved: why.");
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(attempts, std::vector<std::string>{"C:\\Typed"});
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages.back().title, std::string("Error"));
        QCOMPARE(h.lastMessage(), std::string("The settings were not saved: why."));
        QVERIFY(h.ui.messages.back().icon == MessageIcon::Error);
    }

    // Return in a line edit presses the dialog's default button. Here that opens the map file
    // chooser and not OK, so the window has to stay open. With no answer prepared the chooser
    // counts as cancelled.
    void enterInAFieldOpensTheMapFileChooser() {
        MainWindowHarness h;
        h.open();
        h.edit("GameDir")->setFocus();
        QTest::keyClick(h.edit("GameDir"), Qt::Key_Return);
        QCOMPARE(h.choosers.calls.size(), std::size_t(1));
        QCOMPARE(h.choosers.calls[0].title, std::string("map file"));
        QVERIFY(h.window->isVisible());
    }

    // Starts at OK and notes twelve stops of the focus ring by object name.
    void theTabOrderFollowsTheTemplate() {
        MainWindowHarness h;
        h.open();
        QStringList order;
        QWidget* widget = h.button("OK");
        for (int i = 0; i < 12; ++i) {
            order << widget->objectName();
            do {
                // Moves on at least once, then past widgets that cannot take the focus or have no
                // name, since those are no stops the template lists.
                widget = widget->nextInFocusChain();
            } while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty());
        }
        const QStringList expected = {"OK",      "Cancel",        "GameDir",  "BrowseGameDir",
                                      "ModDir",  "BrowseModDir",  "MapsDir",  "BrowseMapsDir",
                                      "ConfigureAndCopyFiles", "MapFile", "BrowseMapFile", "FullArghRad"};
        QCOMPARE(order, expected);
    }
};

// Runs the slots under a widget application, whose event loop the queued actions and modal windows
// above need.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
