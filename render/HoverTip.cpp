#include "render/HoverTip.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStringView>

#include <algorithm>

namespace tavrene {

namespace {

constexpr QPoint kPointerOffset{15, 15};
constexpr int kTipFontPixelSize = 12;
constexpr int kLargestTipZoom = 200;

QFont TipFont(int pixelSize = kTipFontPixelSize) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixelSize);
    return font;
}

// Qt 6.4 on Wayland binds xdg_wm_base version 2, which cannot reposition a popup: move() of
// a shown tip does nothing there.
bool ShownTipCanMove() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

// Transparent for input at the window system too: a pointer that moves onto the tip must not
// leave the page, which would hide the tip under it.
HoverTip::HoverTip(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    CreateLabel();
    hide();
}

void HoverTip::CreateLabel() {
    label_ = new QLabel(this);
    label_->setFont(TipFont());
    label_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label_->setMargin(2);
    label_->setAutoFillBackground(true);
    label_->setBackgroundRole(QPalette::ToolTipBase);
    label_->setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
}

void HoverTip::ShowHoverTip(QPoint globalPointer, const QString& text) {
    if (!hidden_ && !ShownTipCanMove()) {
        // Where a shown popup cannot be moved (Wayland), the tip stays where it is while it
        // reads the same and the pointer is not on it, and is shown anew at the pointer
        // otherwise.
        if (label_->text() == text && !geometry().contains(globalPointer)) {
            return;
        }
        HideHoverTip();
    }
    move(globalPointer + kPointerOffset);
    // A pointer that jumps from one name straight onto another (a fast move sends few events)
    // must not carry the first name's reading along.
    if (hidden_ || label_->text() != text) {
        label_->setText(text);
        adjustSize();
    }
    if (hidden_) {
        show();
        hidden_ = false;
    }
}

void HoverTip::setZoom(int percent) {
    const int size = kTipFontPixelSize * std::clamp(percent, 100, kLargestTipZoom) / 100;
    if (label_->font().pixelSize() != size) {
        label_->setFont(TipFont(size));
        adjustSize();
    }
}

void HoverTip::HideHoverTip() {
    if (hidden_) {
        return;
    }
    hide();
    hidden_ = true;
}

void HoverTip::Apply(const TipDecision& decision, QPoint globalPointer) {
    switch (decision.action) {
    case TipAction::Keep:
        break;
    case TipAction::Hide:
        HideHoverTip();
        break;
    case TipAction::Show:
        ShowHoverTip(globalPointer, QString::fromStdU16String(tavrene::TipText(decision)));
        break;
    }
}

QString HoverTip::TipText() const {
    return label_->text();
}

} // namespace tavrene
