/*
 * A small fixed-size dialog built in code: the constructor sets the font and size, then places the
 * picture, two lines of text and the OK button at fixed pixel positions. The controls are children
 * of the dialog and go with it. RunVersionForm keeps the dialog on its stack and blocks in exec()
 * until it ends.
 */
#include "app/TVersionForm.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#ifndef TAVRENE_VERSION_TEXT
// Must be a plain string literal, since it is joined to the text before it at compile time.
#define TAVRENE_VERSION_TEXT "1.0"
#endif

namespace tavrene {
TVersionForm::TVersionForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("TVersionForm"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // Set before the controls exist, because adjustSize() measures the labels in the font they
    // inherit.
    setFont(DialogFont());
    setFixedSize(321, 107);
    createControls();
    UseDialogKeys(this);
}

void TVersionForm::createControls() {
    Iapp = new QLabel(this);
    Iapp->setObjectName(QStringLiteral("Iapp"));
    Iapp->setGeometry(12, 8, 48, 48);
    Iapp->setPixmap(QPixmap(IconResource()));
    Iapp->setAccessibleName(QStringLiteral("Tavrene のアイコン"));

    Lversion = new QLabel(QStringLiteral("Tavrene Version " TAVRENE_VERSION_TEXT), this);
    Lversion->setObjectName(QStringLiteral("Lversion"));
    Lversion->move(72, 12);
    Lversion->adjustSize();

    Lcopyright = new QLabel(QStringLiteral("Copyright © 2026 Tavrene developers"), this);
    Lcopyright->setObjectName(QStringLiteral("Lcopyright"));
    Lcopyright->move(72, 34);
    Lcopyright->adjustSize();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(121, 72, 75, 25);
    OKBtn->setFocus();
    connect(OKBtn, &QPushButton::clicked, this, &TVersionForm::OKBtnClick);
}

void TVersionForm::OKBtnClick() {
    accept();
}

void RunVersionForm(QWidget* owner) {
    TVersionForm box(owner);
    box.exec();
}

} // namespace tavrene
