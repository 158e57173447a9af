#include "app/PageZoom.h"

#include "render/ZoomedPage.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>

namespace tavrene {

PageZoom::PageZoom(const Page& page, std::uint8_t& fitted, QObject* parent)
    : QObject(parent), page_(page), fitted_(fitted) {
    // A page smaller than the view sits in its middle rather than at its top-left corner.
    page_.scroll->setAlignment(Qt::AlignCenter);
    page_.scroll->installEventFilter(this);
    page_.window->installEventFilter(this);
}

int PageZoom::AnchoredScroll(int anchor, int pageOffset, int oldZoom, int newZoom, int newLength,
                             int viewLength) {
    if (oldZoom <= 0) {
        return 0;
    }
    const double pagePoint = double(anchor - pageOffset) / oldZoom; // at 1 %, fractional
    const int scroll = qRound(pagePoint * newZoom) - anchor;
    return std::clamp(scroll, 0, std::max(0, newLength - viewLength));
}

void PageZoom::zoomAround(int percent, QPoint anchor) {
    fitted_ = 0;
    redrawAround(percent, anchor);
}

void PageZoom::zoomAroundCentre(int percent) {
    zoomAround(percent, viewCentre());
}

void PageZoom::fitToWindow() {
    fitted_ = 1;
    refit();
}

void PageZoom::redrawAround(int percent, QPoint anchor) {
    const int old = page_.current();
    if (percent == old) {
        return;
    }
    const QWidget* page = page_.scroll->widget();
    const QPoint offset = page->pos();
    page_.redraw(percent);
    if (page_.current() != percent) {
        return;
    }
    // The scroll bars have taken the new page size by now; the viewport may have lost or gained
    // them.
    const QSize view = page_.scroll->viewport()->size();
    page_.scroll->horizontalScrollBar()->setValue(
        AnchoredScroll(anchor.x(), offset.x(), old, percent, page->width(), view.width()));
    page_.scroll->verticalScrollBar()->setValue(
        AnchoredScroll(anchor.y(), offset.y(), old, percent, page->height(), view.height()));
}

// The whole scroll box without scroll bars: a fitted page needs none.
void PageZoom::refit() {
    if (!fitted()) {
        return;
    }
    const QSize area = page_.scroll->maximumViewportSize();
    redrawAround(FitZoom(area.width(), area.height()), viewCentre());
}

QPoint PageZoom::viewCentre() const {
    return page_.scroll->viewport()->rect().center();
}

bool PageZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_.scroll && event->type() == QEvent::Resize) {
        refit();
    } else if (watched == page_.window && event->type() == QEvent::ScreenChangeInternal) {
        // Another screen may have another pixel ratio: the page is drawn anew at the window's
        // (the redraw keeps a bitmap that has it already).
        page_.redraw(page_.current());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrene
