#pragma once
// Enter and Escape in the program's dialogs, one rule for every window.

class QDialog;

namespace tavrene {

// Enter and keypad Enter press the focused push button and nothing else: no button is the
// dialog's default, so Enter in an edit or on a check box does nothing. Escape does nothing:
// none of the program's dialogs has a cancel button, and they close only through their own
// buttons or the close box. Call once the dialog's buttons exist.
void UseDialogKeys(QDialog* dialog);

} // namespace tavrene
