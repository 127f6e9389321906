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

    std::string Text(ControlId control) const override {
        auto found = texts.find(control);
        return found == texts.end() ? std::string() : found->second;
    }
    void SetText(ControlId control, const std::string& text) override { texts[control] = text; }
    bool IsChecked(ControlId control) const override {
        auto found = checks.find(control);
        return found != checks.end() && found->second;
    }
    void SetChecked(ControlId control, bool checked) override { checks[control] = checked; }
    void SetEnabled(ControlId control, bool on) override { enabled[control] = on; }
    void FocusRefused(ControlId control) override { focused.push_back(control); }
    void EndDialog(bool accepted) override { ended = accepted; }

    bool IsEnabled(ControlId control) const {
        auto found = enabled.find(control);
        return found == enabled.end() || found->second;
    }
};

// What a user does to a dialog through its view, reported to its model.
struct Hands {
    RecordingView& view;
    kvwexel::DialogEvents& model;

    // Selects the whole text and types the new one key by key, the first
    // key replacing the selection; an empty text is a press of Delete.
    void Retype(ControlId edit, const std::string& text) {
        if (text.empty()) {
            if (!view.Text(edit).empty()) {
                view.texts[edit].clear();
                model.TextChanged(edit);
            }
            return;
        }
        view.texts[edit] = text.substr(0, 1);
        model.TextChanged(edit);
        Type(edit, text.substr(1));
    }
    // Types at the end of the text, key by key.
    void Type(ControlId edit, const std::string& text) {
        for (char c : text) {
            view.texts[edit] += c;
            model.TextChanged(edit);
        }
    }
    void Click(ControlId button) {
        if (view.IsEnabled(button)) model.Clicked(button);
    }
    // An auto check box: the view ticks or clears it, then reports the click.
    void Toggle(ControlId box) {
        view.checks[box] = !view.IsChecked(box);
        model.Clicked(box);
    }
    // An auto radio button: the view checks it alone in its group.
    void Choose(ControlId button, std::span<const ControlId> group) {
        for (ControlId other : group) view.checks[other] = other == button;
        model.Clicked(button);
    }
    void Spin(ControlId spin, int steps) {
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) model.SpinStepped(spin, steps < 0 ? -1 : 1);
    }
};

struct RecordedChoosers : kvwexel::PathChoosers {
    struct Call {
        std::string title;  // "map file" for the file chooser
        std::string start;
    };
    std::vector<Call> calls;
    std::optional<std::string> answer;  // nothing: the user cancels

    std::optional<std::string> ChooseMapFile(const std::string& startFolder) override {
        calls.push_back({"map file", startFolder});
        return answer;
    }
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& preselect) override {
        calls.push_back({title, preselect});
        return answer;
    }
};

}  // namespace kvwexel_test
