#include "platform/DigitEdit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tavrene {

QLineEdit* MakeDigitEdit(QWidget* parent, int maxLength) {
    auto* edit = new QLineEdit(parent);
    // ASCII digits only: full-width digits from an input method are refused as well.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    edit->setMaxLength(maxLength);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

} // namespace tavrene
