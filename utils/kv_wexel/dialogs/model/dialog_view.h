// How a dialog's model and its window meet. A view (Qt, Win32, a test's
// recorder) creates the controls with the ids of control_ids.h, passes
// their events to the model as DialogEvents and carries out what the model
// asks of it as a DialogView. The view decides nothing itself.
#pragma once

#include <string>

#include "kv_wexel/dialogs/model/control_ids.h"

namespace kvwexel {

// A control's tooltip, shown when the pointer rests on it.
struct Tooltip {
    ControlId control;
    const char* text;
};

// What the model asks of the window.
class DialogView {
public:
    virtual ~DialogView() = default;

    // An edit's text, UTF-8.
    virtual std::string Text(ControlId control) const = 0;
    // Shows a text in an edit; the view reports no change for it.
    virtual void SetText(ControlId control, const std::string& text) = 0;

    virtual bool IsChecked(ControlId control) const = 0;
    // Ticks or clears a check box or radio button, also one of an exclusive
    // group; the view reports no click for it.
    virtual void SetChecked(ControlId control, bool checked) = 0;

    virtual void SetEnabled(ControlId control, bool enabled) = 0;

    // Puts the focus on a control whose value was refused (an edit with its
    // whole text selected).
    virtual void FocusRefused(ControlId control) = 0;

    // Ends the modal dialog with OK (accepted) or Cancel.
    virtual void EndDialog(bool accepted) = 0;
};

// What the window tells the model: the user's own changes only, never what
// the model has shown.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;

    // The user changed an edit's text.
    virtual void TextChanged(ControlId edit) = 0;
    // The user clicked a button (OK and Cancel, also by Enter and Escape), a
    // check box or a radio button.
    virtual void Clicked(ControlId button) = 0;
    // A spin reported a step: delta below zero for down, else up.
    virtual void SpinStepped(ControlId spin, int delta) = 0;
};

}  // namespace kvwexel
