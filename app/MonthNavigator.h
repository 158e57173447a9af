#pragma once
// Moving through the months and zooming the page from the keyboard, the mouse wheel and the
// 表示 menu. Every month change goes through the year and month controls, as typing does, so
// that the window builds and draws the month as it always does.

#include "calendar/MonthStep.h"

#include <QDate>
#include <QObject>

class QAction;
class QMenu;
class QScrollArea;
class QWheelEvent;
class QWidget;

namespace tavrene {

class PageZoom;
class UpDown;

class MonthNavigator : public QObject {
    Q_OBJECT
  public:
    // What the navigator works on; all owned by window.
    struct Controls {
        QWidget* window = nullptr; // where the shortcuts live, whatever has the focus in it
        QMenu* viewMenu = nullptr; // gains the menu items at its end
        UpDown* year = nullptr;    // bound to the year and month edits
        UpDown* month = nullptr;
        QScrollArea* page = nullptr; // the wheel over its viewport
    };
    // zoom: the page's zoom, which the navigator steps and fits.
    MonthNavigator(const Controls& controls, QDate today, PageZoom& zoom, QObject* parent);

    // The month shown by the year and month controls.
    YearMonth shownMonth() const;
    // Writes the month into the controls; the window redraws once if anything changed.
    void showMonth(YearMonth month);
    void stepMonths(int months);
    void showToday();
    void zoomIn();
    void zoomOut();
    void resetZoom();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createActions(QMenu* view);
    void createFitAction(QMenu* view);
    void showZoomLevel();
    QAction* addCommand(QMenu* menu, const QString& text, const char* name);
    bool wheelOverPage(QWheelEvent* event);
    void zoomAtPointer(QWheelEvent* event);
    int wheelSteps(const QWheelEvent* event, int delta);

    Controls controls_;
    YearMonth today_;
    PageZoom& zoom_;
    QAction* zoomReset_ = nullptr;
    QAction* zoomFit_ = nullptr;
    // Wheel units not yet turned into a step (120 a notch), and the turn they were taken with.
    int wheelRemainder_ = 0;
    bool wheelZooms_ = false;
};

} // namespace tavrene
