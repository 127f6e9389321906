// The rules of the "Advanced Compile Options" dialog without its controls:
// it edits the 48 compile options of a copy of the record, which the main
// window takes back after OK. A view creates the controls with the ids of
// control_ids.h, sets them up from the tables below and passes their events
// here.
#pragma once

#include <cstdint>
#include <span>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/dialogs/model/data_exchange.h"
#include "kv_wexel/dialogs/model/spin_rules.h"

namespace kvwexel {

inline constexpr const char* kAdvancedOptionsTitle = "Advanced Compile Options";

// The record with the compile options of options: everything but the
// folders, the map file, the texture folder and the compile type.
CompileSettings WithCompileOptions(const CompileSettings& record, const CompileSettings& options);

// The record with its compile options at their defaults; the patch size
// follows the fast-mode rule of the compile types.
CompileSettings WithDefaultOptions(const CompileSettings& record, bool fastMode);

std::span<const SpinSetup> AdvancedOptionsSpins();
std::span<const NumericFieldSetup> AdvancedOptionsNumericFields();
std::span<const Tooltip> AdvancedOptionsTooltips();

class AdvancedOptionsModel final : public DialogEvents {
public:
    AdvancedOptionsModel(const CompileSettings& values, bool fastMode, DialogView& view, UserInterface& ui);
    AdvancedOptionsModel(const AdvancedOptionsModel&) = delete;
    AdvancedOptionsModel& operator=(const AdvancedOptionsModel&) = delete;

    // Shows the values copied in, once the controls exist.
    void ShowValues();

    const CompileSettings& Values() const { return values_; }

    void TextChanged(ControlId edit) override;
    void Clicked(ControlId button) override;
    void SpinStepped(ControlId spin, int delta) override;

private:
    CompileSettings values_;
    bool bFastMode_;
    DialogView& view_;
    DataExchange exchange_;
};

}  // namespace kvwexel
