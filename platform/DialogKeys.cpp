#include "platform/DialogKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace tavrene {

namespace {

// Sees the keys that reach the dialog itself, that is those its focused control left unused,
// before the dialog's own default-button and reject handling does.
class DialogKeyFilter : public QObject {
  public:
    DialogKeyFilter(QDialog* dialog, EscapeKey escape)
        : QObject(dialog), dialog_(dialog), escape_(escape) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PressFocusedButton();
            return true;
        case Qt::Key_Escape:
            if (escape_ == EscapeKey::Cancels)
                dialog_->reject();
            return true;
        default:
            return false;
        }
    }

  private:
    void PressFocusedButton() const {
        auto* button = qobject_cast<QPushButton*>(dialog_->focusWidget());
        if (button != nullptr && button->isEnabled() && button->isVisible()) {
            button->click();
        }
    }

    QDialog* dialog_;
    EscapeKey escape_;
};

} // namespace

void UseDialogKeys(QDialog* dialog, EscapeKey escape) {
    // A default or auto-default button would take Enter from an edit or press itself on its
    // own; the filter presses the focused one instead.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    dialog->installEventFilter(new DialogKeyFilter(dialog, escape));
}

} // namespace tavrene
