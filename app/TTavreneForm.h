#pragma once
// The main window: the year and month controls, the month page, the menu, and all state of
// the running program.

#include "app/MainMenu.h"
#include "app/YearMonthBar.h"
#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"
#include "events/TCalendarsForm.h"
#include "print/PrinterMetrics.h"
#include "render/PageRenderer.h"
#include "settings/AppSettings.h"
#include "settings/SettingsLocation.h"

#include <QDate>
#include <QImage>
#include <QMainWindow>
#include <QRegion>

#include <functional>
#include <memory>

class QScrollArea;

namespace tavrene {

class EventCommands;
class EventsService;
class ExportCommand;
class HelpLauncher;
class HoverTip;
class MonthNavigator;
class PageCursor;
class PagePaintBox;
class PageZoom;
class PrintController;
class SettingsAutosave;
class TDaysForm;
class WindowPlacement;

// What the window takes from its surroundings; tests replace them.
struct StartupEnvironment {
    SettingsLocation settings;    // empty path: exeDir's "Tavrene.ini" when that is given,
                                  // else where LocateProgramSettings decides
    QString exeDir;               // a folder whose "Tavrene.ini" is used as it is
    std::function<QDate()> clock; // today's date; empty: the local date
};

class TTavreneForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TTavreneForm(StartupEnvironment environment = {});
    ~TTavreneForm() override;

    // Reads the settings, prepares the printer and draws the start month. False when the
    // page bitmap cannot be made: the message has been shown and the program must end.
    bool FormCreate();

    // Brings the window to the front, as a second start asks.
    void bringToFront();
    // Shows the month of day with the day current and comes to the front, as a reminder's
    // 「開く」 asks; a day outside the calendar's months only brings the window forward.
    void showDay(QDate day);

    // Saves the settings as they stand, as a session manager asks before logout.
    void commitSettings() { saveSettings(); }

    // The state the commands and tests read.
    int shownYear() const { return settings_.ShownYear; }
    int shownMonth() const { return settings_.ShownMonth; }
    const AppOptions& appOptions() const { return settings_.options; }
    int zoom() const { return settings_.Zoom; }
    const MonthGrid& monthGrid() const { return monthGrid_; }
    const HolidayTable& holidayTable() const { return holidayTable_; }
    // At a zoom other than 100 %, drawn where the page has been in view since it last changed.
    const QImage& pageBitmap() const { return pageBitmap_; }
    int gridTop() const { return gridTop_; }
    const PrintState& printState() const { return printState_; }
    PrintController& printController() { return *print_; }
    ExportCommand& exportCommand() { return *export_; }
    TDaysForm* daysForm() const { return daysForm_; }
    HoverTip* hoverTip() const { return hoverTip_; }
    PageCursor* pageCursor() const { return pageCursor_; }
    QString settingsFilePath() const { return settingsLocation_.path; }
    EventsService& eventsService() { return *events_; }
    EventCommands& eventCommands() { return *eventCommands_; }
    // The calendars dialog's file dialogs and khal's configuration; tests replace them.
    void setCalendarPickers(CalendarPickers pickers) { calendarPickers_ = std::move(pickers); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls();
    // What the window does not need to be seen: the icon and the printer, after the first paint.
    void finishStart();
    void createNavigator();
    void connectHandlers();

    void EyearChange();
    void EmonthChange();
    // The grid of the shown year and month, and its almanac when the page shows any of it.
    void buildShownMonth();
    void DrawMonthPage();
    void drawPageWhereShown(const QRect& rect);
    // Draws the page at a new zoom (within the steps' range), or at the window's new pixel
    // ratio; a zoom out of range or a page too large for the memory leaves the zoom as it is.
    void applyZoom(int percent);
    void showZoomedSize();
    void PNTBmainMouseMove(QPoint pagePosition, QPoint widgetPosition);
    void HideHoverTip();
    void OpenDaysForm();
    void OpenSettingForm();
    // The 予定 menu, and the page's double clicks, Enter and drags on the user's events.
    void createEventCommands();
    // The page's current day while the page has the keyboard, else today.
    QDate focusedDay() const;
    void FormClose();

    void loadSettings();
    // The settings as they stand, the window's bounds and the margins included.
    AppSettings currentSettings() const;
    void saveSettings();
    PageSource pageSource() const;

    // Controls, named as in the form's design.
    YearMonthBar bar_;
    QScrollArea* SCBXmain = nullptr;
    QWidget* Pmain = nullptr;
    PagePaintBox* PNTBmain = nullptr;
    PageCursor* pageCursor_ = nullptr;
    MonthNavigator* navigator_ = nullptr;
    MainMenu menu_;

    // State.
    SettingsLocation settingsLocation_;
    QDate todayDate_; // taken once; the window keeps it past midnight
    int todayYear_ = 0;
    int todayMonth_ = 0;
    int todayDay_ = 0;
    AppSettings settings_;
    HolidayTable holidayTable_ = kDefaultHolidayTable;
    MonthGrid monthGrid_;
    AlmanacMonth almanacMonth_;
    QImage pageBitmap_;
    QRegion pageNotDrawn_; // at a zoom: what has not come into view since the page changed
    int gridTop_ = 0;
    PrintState printState_;
    WindowPlacement* placement_ = nullptr;
    PageZoom* zoom_ = nullptr;
    PrintController* print_ = nullptr;
    ExportCommand* export_ = nullptr;
    EventsService* events_ = nullptr;
    EventCommands* eventCommands_ = nullptr;
    CalendarPickers calendarPickers_;
    HoverTip* hoverTip_ = nullptr;
    TDaysForm* daysForm_ = nullptr;
    std::unique_ptr<HelpLauncher> help_;
    SettingsAutosave* autosave_ = nullptr;
    bool closed_ = false;
};

} // namespace tavrene
