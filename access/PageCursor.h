#pragma once
// The page's current day, moved with the arrow keys while the page has the keyboard, and what
// the page shows, for reading it aloud (PageAccessible). The current day starts at today, or
// at the 1st when today is not in the month; it is framed on the screen once an arrow key has
// moved it, and announced as the accessibility focus.

#include "render/PageLayout.h"
#include "render/PageRenderer.h"

#include <QObject>

#include <functional>

class QAbstractScrollArea;

namespace tavrene {

class PagePaintBox;

class PageCursor : public QObject {
    Q_OBJECT
  public:
    // A child of paintBox; keys are taken from keyboardWidget, the widget that holds the focus
    // for the page (the scroll area around it). source gives what the page shows now.
    PageCursor(PagePaintBox* paintBox, QAbstractScrollArea* keyboardWidget,
               std::function<PageSource()> source);

    PageSource source() const { return source_(); }
    PagePaintBox* paintBox() const;
    int currentDay() const { return currentDay_; }
    bool hasKeyboardFocus() const;
    // Counts the changes of the page's contents; what caches the days drops them on a change.
    int generation() const { return generation_; }

    // The row and column of a day of the shown month in the grid; false for a day outside it.
    static bool FindDay(const MonthGrid& grid, int day, int& row, int& column);
    // The day's cell on the page in page pixels, grid lines included.
    static LayoutBox DayBox(const PageSource& source, int row, int column);

    // After every redraw of the page: a new month restarts the current day; every change is
    // told to assistive tools as a new table.
    void pageChanged();

    // Makes a day of the shown month the current day, framed and announced as after an arrow
    // key; a day outside the month leaves the current day where it is.
    void focusDay(int day);

    // After the current day's events changed (an edit): its new name is told, and read out
    // while the page has the keyboard.
    void announceDayChanged();

  signals:
    // Enter or keypad Enter on the page: the current day is chosen.
    void dayChosen(int day);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void moveBy(int days);
    void showCurrentDay();
    void announceCurrentDay();
    void announceNewMonth();
    int startDay(const PageSource& source) const;

    std::function<PageSource()> source_;
    QAbstractScrollArea* keyboardWidget_;
    int year_ = 0;
    int month_ = 0;
    int currentDay_ = 1;
    bool framed_ = false;
    int generation_ = 0;
};

} // namespace tavrene
