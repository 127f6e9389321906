/*
 * Moves values between a dialog's controls and the fields of a record. Each Bind method appends a
 * pair of functions, one that takes the control's content into the field or returns a message, and
 * one that shows the field in the control. Commit runs the first kind and Refresh the second, both
 * in the order of binding, and Update wraps a change to the record between them. The functions
 * hold references to the fields, so the record has to outlive the exchange and stay at its place.
 */
#include "kv_wexel/dialogs/model/data_exchange.h"

#include "kv_wexel/core/user_interface.h"
#include "kv_wexel/dialogs/model/number_text.h"
#include "kv_wexel/dialogs/model/edit_rules.h"
#include "sys/path_text.h"

namespace kvwexel {
namespace {

// Shared by both directions of a decimal edit, so the text written by a refresh compares equal at
// the next commit.
const std::string& Separator() { return SharedNumericCharacters().decimalSeparator; }

}  // namespace

// Replaces the first occurrence of each marker and ignores a missing one: "%1 to %2" with 240 and
// 1024 becomes "240 to 1024". The second search sees the result of the first, so a "%2" inside the
// first value would be filled in as well.
std::string FillMessage(std::string message, const std::string& first, const std::string& second) {
    auto replace = [&message](const std::string& marker, const std::string& value) {
        const std::size_t at = message.find(marker);
        if (at != std::string::npos) {
            message.replace(at, marker.size(), value);
        }
    };
    replace("%1", first);
    replace("%2", second);
    return message;
}

std::string DecimalEditText(const DialogView& view, ControlId edit) {
    return EditTextToCDecimal(view.Text(edit), Separator());
}

// Accepts any text, but stores what UserPathText makes of it, so a refresh may show a different
// spelling from the one typed.
void DataExchange::BindText(ControlId edit, std::string& field) {
    bindings_.push_back({edit,
                         [this, edit, &field]() -> std::optional<std::string> {
                             field = sys::UserPathText(view_.Text(edit), sys::SystemPathRule());
                             return std::nullopt;
                         },
                         [this, edit, &field] { view_.SetText(edit, field); }});
}

// Only checks and has no field, hence the empty show function. Bound ahead of the same edit's
// BindText, it stops a commit before the long text reaches the field.
void DataExchange::BindMaxChars(ControlId edit, std::size_t limit) {
    bindings_.push_back({edit,
                         [this, edit, limit]() -> std::optional<std::string> {
                             // A text of exactly limit passes.
                             if (view_.Text(edit).size() > limit) {
                                 return FillMessage(kEnterNoMoreThan, std::to_string(limit));
                             }
                             return std::nullopt;
                         },
                         [] {}});
}

void DataExchange::BindInteger(ControlId edit, std::int32_t& field, std::int32_t low, std::int32_t high) {
    bindings_.push_back({edit,
                         [this, edit, &field, low, high]() -> std::optional<std::string> {
                             const auto value = ParseIntegerText(view_.Text(edit));
                             if (!value) {
                                 return std::string(kEnterInteger);
                             }
                             // Written before the range check, so a refused number stays in the
                             // field: 2000 with a range of 240 to 1024 fails the commit but is
                             // stored. Text that doesn't parse leaves the field alone.
                             field = *value;
                             if (field < low || field > high) {
                                 return FillMessage(kEnterIntegerBetween, std::to_string(low), std::to_string(high));
                             }
                             return std::nullopt;
                         },
                         [this, edit, &field] { view_.SetText(edit, std::to_string(field)); }});
}

void DataExchange::BindDecimal(ControlId edit, float& field) {
    bindings_.push_back({edit,
                         [this, edit, &field]() -> std::optional<std::string> {
                             const std::string text = view_.Text(edit);
                             // While the edit still shows the field, the field keeps its
                             // full precision: spin steps accumulate on the value itself,
                             // not on its six-digit text.
                             if (text == DecimalToEditText(field, Separator())) {
                                 return std::nullopt;
                             }
                             // Reached only when the text differs from the field's own; there is
                             // no range check for decimals.
                             const auto value = ParseDecimalText(EditTextToCDecimal(text, Separator()));
                             if (!value) {
                                 return std::string(kEnterNumber);
                             }
                             field = *value;
                             return std::nullopt;
                         },
                         [this, edit, &field] { view_.SetText(edit, DecimalToEditText(field, Separator())); }});
}

void DataExchange::BindCheck(ControlId box, std::int32_t& field) {
    bindings_.push_back({box,
                         [this, box, &field]() -> std::optional<std::string> {
                             // Stores just 0 or 1, while showing treats any nonzero value as
                             // checked, so a field of 2 becomes 1 at the next commit.
                             field = view_.IsChecked(box) ? 1 : 0;
                             return std::nullopt;
                         },
                         [this, box, &field] { view_.SetChecked(box, field != 0); }});
}

// The list must not be empty, since its first button stands for the whole group when the binding
// is recorded.
void DataExchange::BindRadioGroup(std::vector<ControlId> buttons, std::int32_t& field) {
    const ControlId first = buttons.front();
    bindings_.push_back({first,
                         [this, buttons, &field]() -> std::optional<std::string> {
                             // Stays -1 when no button is checked; showing -1 in turn clears them
                             // all.
                             field = -1;
                             for (std::size_t i = 0; i < buttons.size(); ++i) {
                                 if (view_.IsChecked(buttons[i])) {
                                     field = static_cast<std::int32_t>(i);
                                     break;
                                 }
                             }
                             return std::nullopt;
                         },
                         [this, buttons, &field] {
                             for (std::size_t i = 0; i < buttons.size(); ++i) {
                                 view_.SetChecked(buttons[i], static_cast<std::int32_t>(i) == field);
                             }
                         }});
}

// Stops at the first refusal: fields bound earlier already hold their new values, later ones still
// have their old ones.
bool DataExchange::Commit() {
    for (const Binding& binding : bindings_) {
        if (std::optional<std::string> message = binding.take()) {
            ui_.ShowMessage(kExchangeMessageTitle, *message, MessageIcon::Warning);
            view_.FocusRefused(binding.control);
            return false;
        }
    }
    return true;
}

void DataExchange::Refresh() {
    for (const Binding& binding : bindings_) {
        binding.show();
    }
}

void DataExchange::Update(const std::function<void()>& change) {
    // The result is ignored on purpose of the flow: after a refusal the change still runs on the
    // fields as they are, and Refresh then overwrites the refused text and any later entries that
    // were not taken.
    Commit();
    change();
    Refresh();
}

}  // namespace kvwexel
