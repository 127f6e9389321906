// The numeric edit on Win32: a plain edit control whose key-downs are
// filtered before the dialog's message loop translates them, and whose paste
// follows the paste rules (both the model's, edit_rules.h).
#pragma once

#include <windows.h>

#include "kv_wexel/dialogs/model/edit_rules.h"
#include "kv_wexel/dialogs/model/spin_rules.h"

namespace kvwexel {

// Reads the decimal separator and the negative sign from the user's locale
// into the shared characters; once, before any window exists.
void ReadLocaleNumericCharacters();

// Makes an edit of a dialog a numeric edit, as the model's set-up says (the
// dialog view gives it its typing limit).
void MakeNumericEdit(HWND edit, const NumericFieldSetup& setup);

// Which of the edits' keys a key-down is, by its virtual-key code.
EditKey EditKeyOf(WPARAM virtualKey, bool controlDown);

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
