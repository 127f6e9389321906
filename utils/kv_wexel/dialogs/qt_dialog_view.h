// The Qt view's side of a dialog's model: the controls of one QDialog by
// their template ids, shown and read as the model asks, and their signals
// passed to the model's events.
#pragma once

#include <map>
#include <span>

#include "kv_wexel/dialogs/model/dialog_view.h"

class QDialog;
class QWidget;

namespace kvwexel {

class QtDialogView : public DialogView {
public:
    explicit QtDialogView(QDialog& dialog) : dialog_(dialog) {}

    // A control under its id; its signals go to the events once attached.
    void Add(ControlId id, QWidget* control) { controls_[id] = control; }
    QWidget* Control(ControlId id) const;
    void AddTooltips(std::span<const Tooltip> tooltips);

    // Passes the user's changes to the events: an edit's edited text, a
    // button's click, a spin's step.
    void Attach(DialogEvents& events);

    std::string Text(ControlId control) const override;
    void SetText(ControlId control, const std::string& text) override;
    bool IsChecked(ControlId control) const override;
    void SetChecked(ControlId control, bool checked) override;
    void SetEnabled(ControlId control, bool enabled) override;
    void FocusRefused(ControlId control) override;
    void EndDialog(bool accepted) override;

private:
    QDialog& dialog_;
    std::map<ControlId, QWidget*> controls_;
};

}  // namespace kvwexel
