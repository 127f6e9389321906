// What the dialog tests share: choosers answered by the test, a window on
// an in-memory store with a recording user interface, and a user's hands.
#pragma once

#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kv_wexel/core/tests/memory_settings_store.h"
#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/choosers.h"
#include "kv_wexel/dialogs/main_window.h"
#include "kv_wexel/dialogs/spin_button.h"

namespace kvwexel_test {

// Stands in for the system's choosers: records what it was asked, then gives the prepared answer.
// The answer is not used up, so it holds for later calls until a test changes it.
struct RecordingChoosers : kvwexel::Choosers {
    struct Call {
        std::string title;  // "map file" for the file chooser
        std::string start;
    };
    std::vector<Call> calls;
    std::optional<std::string> answer;  // nothing: the user cancels

    std::optional<std::string> chooseMapFile(QWidget*, const std::string& startFolder) override {
        calls.push_back({"map file", startFolder});
        return answer;
    }
    std::optional<std::string> chooseFolder(QWidget*, const std::string& title, const std::string& preselect) override {
        calls.push_back({title, preselect});
        return answer;
    }
};

// Replaces a field's text as a user does: select all, type.
inline void Retype(QLineEdit* edit, const QString& text) {
    // Real key events are sent rather than setText, as those raise textEdited, the signal of a
    // user's change.
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string sends no key and would leave the selected text in place, so Delete
    // clears it.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// The sign gives the direction and the size the number of clicks; 0 clicks nothing.
inline void Spin(kvwexel::SpinButton* spin, int steps) {
    for (int i = 0; i < std::abs(steps); ++i) {
        Click(steps < 0 ? spin->downButton() : spin->upButton());
    }
}

// Owns what the window is built on. The window is declared last and therefore destroyed first,
// while the recorder, choosers and store still exist.
struct MainWindowHarness {
    RecordingUi ui;
    RecordingChoosers choosers;
    kvwexel::MemorySettingsStore store;
    std::unique_ptr<kvwexel::MainWindow> window;

    // Separate from construction so that a test can fill the store first; initialise runs before
    // the window is shown.
    void open(const std::string& toolDir = "/k/tools") {
        window = std::make_unique<kvwexel::MainWindow>(ui, choosers);
        window->initialise(store, toolDir);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <class Widget = QWidget>
    Widget* find(const char* name) const {
        // Looks a control up by object name and type. A wrong name or type ends the whole run with
        // that name, instead of a null pointer failing later.
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) {
            qFatal("no control %s", name);
        }
        return widget;
    }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(name); }
    kvwexel::SpinButton* spin(const char* name) const { return find<kvwexel::SpinButton>(name); }

    std::string lastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

}  // namespace kvwexel_test
