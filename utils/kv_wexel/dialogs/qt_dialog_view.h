// The Qt view's side of the dialogs' model: the controls of one QDialog by
// their template ids, shown and read as the model asks.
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

    void add(ControlId id, QWidget* control) { controls_[id] = control; }
    QWidget* control(ControlId id) const;
    void addTooltips(std::span<const Tooltip> tooltips);

    std::string text(ControlId control) const override;
    void setText(ControlId control, const std::string& text) override;
    bool isChecked(ControlId control) const override;
    void setChecked(ControlId control, bool checked) override;
    void setEnabled(ControlId control, bool enabled) override;
    void focusRefused(ControlId control) override;
    void endDialog(bool accepted) override;

private:
    QDialog& dialog_;
    std::map<ControlId, QWidget*> controls_;
};

}  // namespace kvwexel
