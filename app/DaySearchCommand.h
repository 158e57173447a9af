#pragma once
// 表示 > 日を探す: the menu item, the one search dialog (made at first use, kept while the window
// lives) and the way back from a found day to the page: its month shown, the day focused.

#include "calendar/MonthStep.h"

#include <QDate>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tavrene {

class PageCursor;
class TDaySearchForm;

class DaySearchCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QWidget* window = nullptr; // the dialog's owner, activated for a found day
        QMenu* viewMenu = nullptr; // gains the item after the item `after`
        QAction* after = nullptr;
        QWidget* page = nullptr; // takes the keyboard at a found day
        PageCursor* cursor = nullptr;
        std::function<void(YearMonth)> showMonth; // the window's own month change
        QDate today;
    };
    DaySearchCommand(const Controls& controls, QObject* parent);

    void open();
    TDaySearchForm* form() const { return form_; }

  private:
    void showDay(int year, int month, int day);

    Controls controls_;
    TDaySearchForm* form_ = nullptr;
};

} // namespace tavrene
