// The Win32 view's side of a dialog's model: the controls of one dialog
// window by their template ids, shown and read as the model asks, and their
// notifications passed to the model's events.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "kv_wexel/dialogs/model/dialog_view.h"
#include "kv_wexel/dialogs/model/spin_rules.h"

namespace kvwexel {

class Win32DialogView : public DialogView {
public:
    void Attach(HWND dialog) { dialog_ = dialog; }
    HWND Handle() const { return dialog_; }
    HWND Control(ControlId id) const { return GetDlgItem(dialog_, id); }

    // The spins' ranges and positions, the numeric edits' typing limits and
    // rules.
    void SetUpSpins(std::span<const SpinSetup> spins);
    void SetUpNumericFields(std::span<const NumericFieldSetup> fields);
    // Creates the tooltip control and adds the tooltips; false when the
    // control cannot be created.
    bool AddTooltips(std::span<const Tooltip> tooltips);

    // Passes a control's notification to the events: an edit's change (not
    // one the model made), a button's click (OK and Cancel also by Enter,
    // Escape and the close box), a spin's step. True when it was one.
    bool Notify(DialogEvents& events, UINT message, WPARAM wParam, LPARAM lParam);

    std::string Text(ControlId control) const override;
    void SetText(ControlId control, const std::string& text) override;
    bool IsChecked(ControlId control) const override;
    void SetChecked(ControlId control, bool checked) override;
    void SetEnabled(ControlId control, bool enabled) override;
    void FocusRefused(ControlId control) override;
    void EndDialog(bool accepted) override;

private:
    HWND dialog_ = nullptr;
    // Above 0 while the model sets a control: the change notifications that
    // the control sends meanwhile are not the user's.
    int showing_ = 0;
};

}  // namespace kvwexel
