#pragma once
// Enter and Escape in the program's dialogs, one rule for every window.

class QDialog;

namespace tavrene {

// What Escape does in a dialog.
enum class EscapeKey {
    Ignored, // the dialogs of the original design close only through their own buttons or the
             // close box
    Cancels, // a dialog with a cancel button: as that button
};

// Enter and keypad Enter press the focused push button and nothing else: no button is the
// dialog's default, so Enter in an edit or on a check box does nothing. Call once the dialog's
// buttons exist.
void UseDialogKeys(QDialog* dialog, EscapeKey escape = EscapeKey::Ignored);

} // namespace tavrene
