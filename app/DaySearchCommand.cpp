#include "app/DaySearchCommand.h"

#include "access/PageCursor.h"
#include "daysearch/TDaySearchForm.h"
#include "platform/ErrorMessage.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tavrene {

DaySearchCommand::DaySearchCommand(const Controls& controls, QObject* parent)
    : QObject(parent), controls_(controls) {
    auto* action = new QAction(QStringLiteral("日を探す(&F)..."), controls_.viewMenu);
    action->setObjectName(QStringLiteral("MMVIfinddays"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    const QList<QAction*> items = controls_.viewMenu->actions();
    const qsizetype next = items.indexOf(controls_.after) + 1;
    controls_.viewMenu->insertAction(next > 0 && next < items.size() ? items[next] : nullptr,
                                     action);
    connect(action, &QAction::triggered, this, &DaySearchCommand::open);
}

void DaySearchCommand::open() {
    if (form_ == nullptr) {
        // Made once and kept, with the choices the user made.
        if (!RunReportingMemory(controls_.window, [this] {
                form_ = new TDaySearchForm(controls_.window, controls_.today);
            }))
            return;
        connect(form_, &TDaySearchForm::dayChosen, this, &DaySearchCommand::showDay);
    }
    form_->show();
    form_->raise();
    form_->activateWindow();
}

// The dialog stays open on top of the window, for the next day the user wants to see.
void DaySearchCommand::showDay(int year, int month, int day) {
    controls_.showMonth({year, month});
    controls_.cursor->focusDay(day);
    controls_.window->activateWindow();
    controls_.page->setFocus();
}

} // namespace tavrene
