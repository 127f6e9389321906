// The rules of the "Advanced Compile Options" dialog without its controls:
// it edits the 48 compile options of a copy of the record, which the main
// window takes back after OK. A view creates the controls with the ids of
// AdvancedOptionsBindings and the spins, sets them up from the tables below
// and passes their events here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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

enum class ValueControl { Integer, Check, Decimal };

// A control bound to a field of the record by the field's name; integers
// are refused outside low..high.
struct AdvancedBinding {
    ControlId control;
    const char* field;
    ValueControl kind;
    std::int32_t low = 0;
    std::int32_t high = 0;
};

// In the order the values are committed and shown.
std::span<const AdvancedBinding> AdvancedOptionsBindings();
// The control bound to a field, or 0.
ControlId AdvancedControlOf(std::string_view field);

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
