// A dialog view that keeps its controls' state in maps and records what the
// model asks of it, with a user's hands that change that state and report
// the events as a real view does; and choosers answered by the test.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kv_wexel/dialogs/model/dialog_view.h"
#include "kv_wexel/dialogs/model/path_choosers.h"

namespace kvwexel_test {

using kvwexel::ControlId;

struct RecordingView : kvwexel::DialogView {
    std::map<ControlId, std::string> texts;
    std::map<ControlId, bool> checks;
    std::map<ControlId, bool> enabled;  // as last set; a control never set is enabled
    std::vector<ControlId> focused;     // every control the focus was put on
    std::optional<bool> ended;          // how the dialog ended, if it did

    std::string text(ControlId control) const override {
        auto found = texts.find(control);
        return found == texts.end() ? std::string() : found->second;
    }
    void setText(ControlId control, const std::string& text) override { texts[control] = text; }
    bool isChecked(ControlId control) const override {
        auto found = checks.find(control);
        return found != checks.end() && found->second;
    }
    void setChecked(ControlId control, bool checked) override { checks[control] = checked; }
    void setEnabled(ControlId control, bool on) override { enabled[control] = on; }
    void focusRefused(ControlId control) override { focused.push_back(control); }
    void endDialog(bool accepted) override { ended = accepted; }

    bool isEnabled(ControlId control) const {
        auto found = enabled.find(control);
        return found == enabled.end() || found->second;
    }
};

// What a user does to a dialog of model type Model through its view.
template <class Model>
struct Hands {
    RecordingView& view;
    Model& model;

    // Selects the whole text and types the new one key by key, the first
    // key replacing the selection; an empty text is a press of Delete.
    void retype(ControlId edit, const std::string& text) {
        if (text.empty()) {
            if (!view.text(edit).empty()) {
                view.texts[edit].clear();
                model.textChanged(edit);
            }
            return;
        }
        view.texts[edit] = text.substr(0, 1);
        model.textChanged(edit);
        type(edit, text.substr(1));
    }
    // Types at the end of the text, key by key.
    void type(ControlId edit, const std::string& text) {
        for (char c : text) {
            view.texts[edit] += c;
            model.textChanged(edit);
        }
    }
    void click(ControlId button) {
        if (view.isEnabled(button)) {
            model.clicked(button);
        }
    }
    // An auto check box: the view ticks or clears it, then reports the click.
    void toggle(ControlId box) {
        view.checks[box] = !view.isChecked(box);
        model.clicked(box);
    }
    // An auto radio button: the view checks it alone in its group.
    void choose(ControlId button, std::span<const ControlId> group) {
        for (ControlId other : group) {
            view.checks[other] = other == button;
        }
        model.clicked(button);
    }
    void spin(ControlId spin, int steps) {
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            model.spinStepped(spin, steps < 0 ? -1 : 1);
        }
    }
};

struct RecordedChoosers : kvwexel::PathChoosers {
    struct Call {
        std::string title;  // "map file" for the file chooser
        std::string start;
    };
    std::vector<Call> calls;
    std::optional<std::string> answer;  // nothing: the user cancels

    std::optional<std::string> chooseMapFile(const std::string& startFolder) override {
        calls.push_back({"map file", startFolder});
        return answer;
    }
    std::optional<std::string> chooseFolder(const std::string& title, const std::string& preselect) override {
        calls.push_back({title, preselect});
        return answer;
    }
};

}  // namespace kvwexel_test
