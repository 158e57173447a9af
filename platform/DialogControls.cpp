/*
 * Builds controls that several dialogs share. Each one is created as a child of the widget passed
 * in, which deletes it, so a caller places it but does not free it.
 */
#include "platform/DialogControls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace tavrene {

QSpinBox* MakeNumberBox(QWidget* parent, int minimum, int maximum, int value,
                        const QString& accessibleName, const QString& suffix) {
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    // The range is set first because QSpinBox bounds every value by the range in force, 0 to 99 by
    // default: 150 in a box for 1 to 200 would otherwise end as 99. std::clamp needs minimum <=
    // maximum.
    box->setValue(std::clamp(value, minimum, maximum));
    box->setSuffix(suffix);
    box->setAccessibleName(accessibleName);
    return box;
}

QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    const std::pair<QDialogButtonBox::StandardButton, QString> texts[] = {
        {QDialogButtonBox::Ok, QStringLiteral("OK")},
        {QDialogButtonBox::Cancel, QStringLiteral("キャンセル")},
    };
    for (const auto& [which, text] : texts) {
        // Not null, since the constructor above was asked for both buttons.
        QPushButton* button = buttons->button(which);
        button->setText(text);
        button->setAccessibleName(text);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace tavrene
