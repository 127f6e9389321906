// Moves values between a dialog's controls and its record. A commit takes
// every bound control into its field, a refresh shows every field in its
// control; both run over the bindings in the order they were made. A commit
// stops at the first refused control: its message is shown, the focus goes
// to that control and the fields before it (and the refused integer itself,
// taken before its range test) stay taken. The view reports no change for
// what a refresh shows, so the dialog's change handlers see only the
// user's edits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kv_wexel/dialogs/model/dialog_view.h"

namespace kvwexel {

class UserInterface;

// The framework's messages of a refused value.
inline constexpr const char* kEnterInteger = "Please enter an integer.";
inline constexpr const char* kEnterIntegerBetween = "Please enter an integer between %1 and %2.";
inline constexpr const char* kEnterNumber = "Please enter a number.";
inline constexpr const char* kEnterNoMoreThan = "Please enter no more than %1 characters.";

// The title of those messages: the program's name.
inline constexpr const char* kExchangeMessageTitle = "kv_wexel";

class DataExchange {
public:
    DataExchange(DialogView& view, UserInterface& ui) : view_(view), ui_(ui) {}
    DataExchange(const DataExchange&) = delete;
    DataExchange& operator=(const DataExchange&) = delete;

    // A path the user types: taken as sys::UserPathText makes it ready.
    void BindText(ControlId edit, std::string& field);
    // Refuses a text longer than the limit (the field is already taken).
    void BindMaxChars(ControlId edit, std::size_t limit);
    void BindInteger(ControlId edit, std::int32_t& field, std::int32_t low, std::int32_t high);
    // Shown and read with the numeric edits' decimal separator.
    void BindDecimal(ControlId edit, float& field);
    // Ticked for any non-zero value; taken as 0 or 1.
    void BindCheck(ControlId box, std::int32_t& field);
    // The index of the checked button, -1 when none is checked.
    void BindRadioGroup(std::vector<ControlId> buttons, std::int32_t& field);

    bool Commit();
    void Refresh();
    // Commits, makes the change to the record and refreshes; the change and
    // the refresh follow even a refused commit.
    void Update(const std::function<void()>& change);

private:
    struct Binding {
        // The control that takes the focus when its value is refused.
        ControlId control;
        // The message of a refused value, or nothing when taken.
        std::function<std::optional<std::string>()> take;
        std::function<void()> show;
    };

    DialogView& view_;
    UserInterface& ui_;
    std::vector<Binding> bindings_;
};

// A message with its %1 and %2 filled in.
std::string FillMessage(std::string message, const std::string& first, const std::string& second = {});

// A decimal edit's text as the C library reads it.
std::string DecimalEditText(const DialogView& view, ControlId edit);

}  // namespace kvwexel
