// Numbers as the dialogs show and read them: C library conventions with "."
// as the decimal point whatever the process's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kvwexel {

// An integer field's text: blanks around an optional sign and decimal
// digits. Nothing when it does not parse; numbers beyond 32 bits are cut to
// the nearest 32-bit value, as the range test then refuses them.
std::optional<std::int32_t> ParseIntegerText(const std::string& text);

// A decimal field's text: blanks around one number of the C library's
// text-to-float form. Nothing when it does not parse.
std::optional<float> ParseDecimalText(const std::string& text);

// The leading number of a text as atof takes it, 0 when there is none.
float LeadingNumber(const std::string& text);

// Up to 6 significant digits, no trailing zeros ("%.*g" with precision 6).
std::string FormatDecimal(float value);

// Decimal texts as the edits show them (UTF-8), with the numeric edits'
// separator, and back to the "." the C library reads.
std::string DecimalToEditText(float value, const std::string& separator);
std::string EditTextToCDecimal(const std::string& text, const std::string& separator);

}  // namespace kvwexel
