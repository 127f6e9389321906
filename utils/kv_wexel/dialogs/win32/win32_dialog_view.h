// The Win32 view's side of the dialogs' model: the controls of one dialog
// window by their template ids, shown and read as the model asks.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "kv_wexel/dialogs/model/dialog_view.h"
#include "kv_wexel/dialogs/model/spin_rules.h"

namespace kvwexel {

class Win32DialogView : public DialogView {
public:
    void attach(HWND dialog) { dialog_ = dialog; }
    HWND handle() const { return dialog_; }
    HWND control(ControlId id) const { return GetDlgItem(dialog_, id); }

    // True while the model sets a control: the change notifications that
    // the control sends meanwhile are not the user's.
    bool isShowing() const { return showing_ > 0; }

    // The spins' ranges and positions, the numeric edits' typing limits.
    void setUpSpins(std::span<const SpinSetup> spins);
    void setUpNumericFields(std::span<const NumericFieldSetup> fields);
    // Creates the tooltip control and adds the tooltips; false when the
    // control cannot be created.
    bool addTooltips(std::span<const Tooltip> tooltips);

    std::string text(ControlId control) const override;
    void setText(ControlId control, const std::string& text) override;
    bool isChecked(ControlId control) const override;
    void setChecked(ControlId control, bool checked) override;
    void setEnabled(ControlId control, bool enabled) override;
    void focusRefused(ControlId control) override;
    void endDialog(bool accepted) override;

private:
    HWND dialog_ = nullptr;
    int showing_ = 0;
};

}  // namespace kvwexel
