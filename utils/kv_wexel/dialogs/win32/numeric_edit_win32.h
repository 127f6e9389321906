// The numeric edit on Win32: a plain edit control whose key-downs are
// filtered before the dialog's message loop translates them, and whose paste
// follows the paste rules (both in the model's numeric_input.h).
#pragma once

#include <windows.h>

namespace kvwexel {

// Reads the decimal separator and the negative sign from the user's locale
// into the shared characters; once, before any window exists.
void ReadLocaleNumericCharacters();

// Makes an edit of a dialog a numeric edit.
void MakeNumericEdit(HWND edit, bool allowNegative, int maxDecimals);

// Filters the key-downs of every numeric edit while the calling thread runs
// modal dialogs; the filter ends with the object.
class NumericKeyFilter {
public:
    NumericKeyFilter();
    ~NumericKeyFilter();
    NumericKeyFilter(const NumericKeyFilter&) = delete;
    NumericKeyFilter& operator=(const NumericKeyFilter&) = delete;

private:
    HHOOK hook_;
};

}  // namespace kvwexel
