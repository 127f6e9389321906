// What the dialogs' model asks of a window: the controls of one dialog by
// their template ids. A view (Qt, Win32, a test's recorder) creates the
// controls, passes their events to the model and carries out these calls.
#pragma once

#include <string>

namespace kvwexel {

// A control's id in its dialog's template.
using ControlId = int;

// The ids every dialog's OK and Cancel buttons have.
inline constexpr ControlId kOkButton = 1;
inline constexpr ControlId kCancelButton = 2;

// A control's tooltip, shown when the pointer rests on it.
struct Tooltip {
    ControlId control;
    const char* text;
};

class DialogView {
public:
    virtual ~DialogView() = default;

    // An edit's text, UTF-8.
    virtual std::string text(ControlId control) const = 0;
    // Shows a text in an edit; the view reports no change for it.
    virtual void setText(ControlId control, const std::string& text) = 0;

    virtual bool isChecked(ControlId control) const = 0;
    // Ticks or clears a check box or radio button, also one of an exclusive
    // group; the view reports no click for it.
    virtual void setChecked(ControlId control, bool checked) = 0;

    virtual void setEnabled(ControlId control, bool enabled) = 0;

    // Puts the focus on a control whose value was refused (an edit with its
    // whole text selected).
    virtual void focusRefused(ControlId control) = 0;

    // Ends the modal dialog with OK (accepted) or Cancel.
    virtual void endDialog(bool accepted) = 0;
};

}  // namespace kvwexel
