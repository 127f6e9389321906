/*
 * Moves values between a dialog's controls and the caller's fields. Each bind function appends a
 * Binding with two closures, one that takes the control's content into the field and may return a
 * refusal, and one that shows the field in the control. commit runs the first kind in the order of
 * binding, refresh runs the second, and update wraps a change of the fields between the two. The
 * closures keep control pointers and references to the fields, so both must live as long as the
 * exchange is used.
 */
#include "kv_wexel/dialogs/data_exchange.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "kv_wexel/core/user_interface.h"
#include "kv_wexel/dialogs/number_text.h"
#include "kv_wexel/dialogs/numeric_edit.h"

namespace kvwexel {
namespace {

// Clears every button of an exclusive group, which Qt does not allow while
// the buttons exclude each other.
void CheckOnly(const std::vector<QRadioButton*>& buttons, std::int32_t index) {
    // An index that matches no button, such as -1, leaves the whole group unchecked. Each button
    // gets its earlier setting back, so clicks exclude each other again.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QRadioButton* button = buttons[i];
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(static_cast<std::int32_t>(i) == index);
        button->setAutoExclusive(exclusive);
    }
}

}  // namespace

// Replaces the first occurrence of each marker and ignores a marker that is absent: "%1 to %2"
// with 0 and 32 becomes "0 to 32".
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

// With a comma as the separator, a value formatted as 1.5 shows as "1,5"; EditTextToCDecimal turns
// it back before parsing.
QString DecimalToEditText(float value) {
    QString text = QString::fromStdString(FormatDecimal(value));
    text.replace(u'.', NumericEdit::chDecimalSeparator);
    return text;
}

std::string EditTextToCDecimal(const QString& text) {
    QString cText = text;
    cText.replace(NumericEdit::chDecimalSeparator, u'.');
    return cText.toStdString();
}

void DataExchange::bindText(QLineEdit* edit, std::string& field) {
    bindings_.push_back({edit,
                         [edit, &field]() -> std::optional<std::string> {
                             field = edit->text().toStdString();
                             return std::nullopt;
                         },
                         [edit, &field] { edit->setText(QString::fromStdString(field)); },
                         {edit}});
}

// Only checks: it stores nothing and shows nothing, so the text itself needs bindText as well. The
// limit counts the bytes of the UTF-8 text, in which a letter such as é takes two.
void DataExchange::bindMaxChars(QLineEdit* edit, std::size_t limit) {
    bindings_.push_back({edit,
                         [edit, limit]() -> std::optional<std::string> {
                             if (edit->text().toStdString().size() > limit) {
                                 return FillMessage(kEnterNoMoreThan, std::to_string(limit));
                             }
                             return std::nullopt;
                         },
                         [] {},
                         {}});
}

void DataExchange::bindInteger(QLineEdit* edit, std::int32_t& field, std::int32_t low,
                               std::int32_t high) {
    bindings_.push_back({edit,
                         [edit, &field, low, high]() -> std::optional<std::string> {
                             const auto value = ParseIntegerText(edit->text().toStdString());
                             if (!value) {
                                 return std::string(kEnterInteger);
                             }
                             // Stored before the range is checked. With a range of 1 to 32, typing
                             // 50 leaves 50 in the field although commit then returns false; text
                             // that is no integer leaves the field as it was.
                             field = *value;
                             if (field < low || field > high) {
                                 return FillMessage(kEnterIntegerBetween, std::to_string(low),
                                                    std::to_string(high));
                             }
                             return std::nullopt;
                         },
                         [edit, &field] { edit->setText(QString::number(field)); },
                         {edit}});
}

void DataExchange::bindDecimal(QLineEdit* edit, float& field) {
    bindings_.push_back({edit,
                         [edit, &field]() -> std::optional<std::string> {
                             // While the edit still shows the field, the field keeps its
                             // full precision: spin steps accumulate on the value itself,
                             // not on its six-digit text.
                             if (edit->text() == DecimalToEditText(field)) {
                                 return std::nullopt;
                             }
                             // Reached only when the text differs from what the field would show.
                             // Without that test, a field of 0.1234567 shown in six digits would
                             // come back as 0.123457.
                             const auto value = ParseDecimalText(EditTextToCDecimal(edit->text()));
                             if (!value) {
                                 return std::string(kEnterNumber);
                             }
                             field = *value;
                             return std::nullopt;
                         },
                         [edit, &field] { edit->setText(DecimalToEditText(field)); },
                         {edit}});
}

// Any value but 0 shows as checked, and taking the box back stores 1, so a 2 does not survive the
// round trip.
void DataExchange::bindCheck(QAbstractButton* box, std::int32_t& field) {
    bindings_.push_back({box,
                         [box, &field]() -> std::optional<std::string> {
                             field = box->isChecked() ? 1 : 0;
                             return std::nullopt;
                         },
                         [box, &field] { box->setChecked(field != 0); },
                         {box}});
}

// The field holds the index of the checked button, or -1 when none is checked. The list must not
// be empty, because its first button is the one that gets the focus.
void DataExchange::bindRadioGroup(std::vector<QRadioButton*> buttons, std::int32_t& field) {
    QWidget* first = buttons.front();
    bindings_.push_back({first,
                         [buttons, &field]() -> std::optional<std::string> {
                             field = -1;
                             for (std::size_t i = 0; i < buttons.size(); ++i) {
                                 if (buttons[i]->isChecked()) {
                                     field = static_cast<std::int32_t>(i);
                                     break;
                                 }
                             }
                             return std::nullopt;
                         },
                         [buttons, &field] { CheckOnly(buttons, field); },
                         {buttons.begin(), buttons.end()}});
}

// Stops at the first refusal, so one message appears at a time. Fields bound before the refused
// one already hold their new values, and those after it keep their old ones.
bool DataExchange::commit() {
    for (const Binding& binding : bindings_) {
        if (std::optional<std::string> message = binding.take()) {
            refuse(binding, *message);
            return false;
        }
    }
    return true;
}

void DataExchange::refresh() {
    for (const Binding& binding : bindings_) {
        // Signals stay blocked while the field is shown, so filling a control does not look like
        // an edit by the user to whatever listens to it. The blockers end with each round of the
        // loop.
        std::vector<QSignalBlocker> blockers;
        blockers.reserve(binding.shown.size());
        for (QWidget* control : binding.shown) {
            blockers.emplace_back(control);
        }
        binding.show();
    }
}

// The change runs even when commit refuses something. refresh then writes the fields over the
// controls, so text that could not be read gives way to the field's value.
void DataExchange::update(const std::function<void()>& change) {
    commit();
    change();
    refresh();
}

void DataExchange::refuse(const Binding& binding, const std::string& message) {
    ui_.ShowMessage(kExchangeMessageTitle, message, MessageIcon::Warning);
    binding.control->setFocus();
    // Selecting the text lets the next key replace it; other kinds of control only get the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(binding.control)) {
        edit->selectAll();
    }
}

}  // namespace kvwexel
