#include "app/MonthNavigator.h"

#include "platform/UpDown.h"
#include "settings/ZoomSteps.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <cstdlib>

namespace tavrene {

MonthNavigator::MonthNavigator(const Controls& controls, QDate today, Zoom zoom, QObject* parent)
    : QObject(parent), controls_(controls), today_{today.year(), today.month()},
      zoom_(std::move(zoom)) {
    createActions(controls_.viewMenu);
    // Installed after the scroll area's own filter, so it sees the wheel first.
    controls_.page->viewport()->installEventFilter(this);
}

QAction* MonthNavigator::addCommand(QMenu* menu, const QString& text, const char* name) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

void MonthNavigator::createActions(QMenu* view) {
    view->addSeparator();
    QAction* previous = addCommand(view, QStringLiteral("前の月(&P)"), "MMVIprevious");
    previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    QAction* next = addCommand(view, QStringLiteral("次の月(&N)"), "MMVInext");
    next->setShortcut(QKeySequence(Qt::Key_PageDown));
    QAction* previousYear = addCommand(view, QStringLiteral("前の年(&R)"), "MMVIpreviousyear");
    previousYear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    QAction* nextYear = addCommand(view, QStringLiteral("次の年(&X)"), "MMVInextyear");
    nextYear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    // Inside the year and month edits Home stays theirs (the start of the text): a line edit
    // claims it before any shortcut.
    QAction* today = addCommand(view, QStringLiteral("今月(&T)"), "MMVItoday");
    today->setShortcut(QKeySequence(Qt::Key_Home));
    view->addSeparator();
    QAction* zoomIn = addCommand(view, QStringLiteral("拡大(&I)"), "MMVIzoomin");
    zoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* zoomOut = addCommand(view, QStringLiteral("縮小(&O)"), "MMVIzoomout");
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QAction* zoomReset = addCommand(view, QStringLiteral("100%(&Z)"), "MMVIzoomreset");
    zoomReset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

    connect(previous, &QAction::triggered, this, [this] { stepMonths(-1); });
    connect(next, &QAction::triggered, this, [this] { stepMonths(1); });
    connect(today, &QAction::triggered, this, &MonthNavigator::showToday);
    connect(previousYear, &QAction::triggered, this, [this] { stepMonths(-12); });
    connect(nextYear, &QAction::triggered, this, [this] { stepMonths(12); });
    connect(zoomIn, &QAction::triggered, this, &MonthNavigator::zoomIn);
    connect(zoomOut, &QAction::triggered, this, &MonthNavigator::zoomOut);
    connect(zoomReset, &QAction::triggered, this, &MonthNavigator::resetZoom);
}

YearMonth MonthNavigator::shownMonth() const {
    return {controls_.year->position(), controls_.month->position()};
}

void MonthNavigator::showMonth(YearMonth target) {
    QLineEdit* yearEdit = controls_.year->associate();
    if (yearEdit->text() == QString::number(target.year)) {
        // The month edit's handler builds and draws, when its text changes.
        controls_.month->setPosition(static_cast<qint16>(target.month));
        return;
    }
    {
        // The year's handler builds the month too: with the new month already in place, the
        // page is built and drawn once.
        const QSignalBlocker block(controls_.month->associate());
        controls_.month->setPosition(static_cast<qint16>(target.month));
    }
    controls_.year->setPosition(static_cast<qint16>(target.year));
}

void MonthNavigator::stepMonths(int months) {
    showMonth(StepMonths(shownMonth(), months));
}

void MonthNavigator::showToday() {
    showMonth(today_);
}

void MonthNavigator::zoomIn() {
    zoom_.apply(ZoomStepAbove(zoom_.current()));
}

void MonthNavigator::zoomOut() {
    zoom_.apply(ZoomStepBelow(zoom_.current()));
}

void MonthNavigator::resetZoom() {
    zoom_.apply(kNormalZoom);
}

bool MonthNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && wheelOverPage(static_cast<QWheelEvent*>(event))) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Ctrl+wheel zooms. Otherwise the wheel flips months while the whole page height is in view;
// when it is not, the wheel scrolls the page and Shift+wheel flips months.
bool MonthNavigator::wheelOverPage(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = wheelSteps(event, angle.y());
        for (int i = 0; i < std::abs(steps); ++i) {
            steps > 0 ? zoomIn() : zoomOut();
        }
        return true;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool pageScrolls = controls_.page->verticalScrollBar()->maximum() > 0;
    if (pageScrolls && !shift) {
        return false;
    }
    // Some systems turn a wheel held with Shift sideways.
    const int delta = shift && angle.y() == 0 ? angle.x() : angle.y();
    if (delta == 0 && event->phase() == Qt::NoScrollPhase) {
        return false; // a sideways wheel scrolls as it did
    }
    // Up, away from the user, goes back.
    stepMonths(-wheelSteps(event, delta));
    return true;
}

// Whole steps out of wheel units, 120 to a notch. A notched wheel steps once per notch,
// keeping what is left of a finer wheel's units for the next event. A touchpad (pixel deltas,
// scroll phases) steps once per notch's worth and drops the rest, at most once per event, and
// not at all on the momentum after the fingers leave: a flick moves one month, never several.
int MonthNavigator::wheelSteps(const QWheelEvent* event, int delta) {
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    const bool zooms = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool turned = (wheelRemainder_ > 0 && delta < 0) || (wheelRemainder_ < 0 && delta > 0);
    if (zooms != wheelZooms_ || turned || event->phase() == Qt::ScrollBegin ||
        event->phase() == Qt::ScrollEnd) {
        wheelRemainder_ = 0;
        wheelZooms_ = zooms;
    }
    if (event->phase() == Qt::ScrollMomentum) {
        return 0;
    }
    wheelRemainder_ += delta;
    const bool smooth = !event->pixelDelta().isNull() || event->phase() != Qt::NoScrollPhase;
    if (smooth) {
        if (std::abs(wheelRemainder_) < notch) {
            return 0;
        }
        const int step = wheelRemainder_ > 0 ? 1 : -1;
        wheelRemainder_ = 0;
        return step;
    }
    const int steps = wheelRemainder_ / notch;
    wheelRemainder_ -= steps * notch;
    return steps;
}

} // namespace tavrene
