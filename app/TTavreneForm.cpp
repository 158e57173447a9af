#include "app/TTavreneForm.h"
#include "platform/DialogFont.h"

#include "access/PageAccessible.h"
#include "access/PageCursor.h"
#include "app/DaySearchCommand.h"
#include "app/EventCommands.h"
#include "app/ExportCommand.h"
#include "app/HelpLauncher.h"
#include "app/MainMenu.h"
#include "app/MonthNavigator.h"
#include "app/PageZoom.h"
#include "app/TSettingForm.h"
#include "app/TVersionForm.h"
#include "app/YearMonthBar.h"
#include "daycount/TDaysForm.h"
#include "events/EventsService.h"
#include "platform/ErrorMessage.h"
#include "platform/Messages.h"
#include "platform/UpDown.h"
#include "platform/WindowPlacement.h"
#include "print/PrintController.h"
#include "reminders/ReminderSwitch.h"
#include "render/DayAtPoint.h"
#include "render/HoverHitTest.h"
#include "render/HoverTip.h"
#include "render/PageLayout.h"
#include "render/PagePaintBox.h"
#include "render/ZoomedPage.h"
#include "settings/SettingsAutosave.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "settings/ZoomSteps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrene {
namespace {

SettingsLocation ChosenSettingsLocation(const StartupEnvironment& environment) {
    if (!environment.settings.path.isEmpty())
        return environment.settings;
    if (!environment.exeDir.isEmpty())
        return {SettingsFilePath(environment.exeDir), {}};
    return LocateProgramSettings();
}

} // namespace

TTavreneForm::TTavreneForm(StartupEnvironment environment)
    : settingsLocation_(ChosenSettingsLocation(environment)),
      todayDate_(environment.clock ? environment.clock() : QDate::currentDate()),
      help_(std::make_unique<HelpLauncher>(QCoreApplication::applicationDirPath())) {
    todayYear_ = todayDate_.year();
    todayMonth_ = todayDate_.month();
    todayDay_ = todayDate_.day();
    setObjectName(QStringLiteral("TTavreneForm"));
    setWindowTitle(QStringLiteral("Tavrene"));
    setFont(DialogFont());
    InstallPageAccessible();
    createControls();
    menu_ = CreateMainMenu(menuBar());
    createNavigator();
    placement_ = new WindowPlacement(this);
    print_ =
        new PrintController(this, printState_, settings_.preview, [this] { return pageSource(); });
    export_ = new ExportCommand(this);
    events_ = new EventsService(this);
    createEventCommands();
    connectHandlers();
}

TTavreneForm::~TTavreneForm() {
    // The page's reader asks this window for the month, and assistive tools read the page
    // until its widget goes, after this window's state: the page reads as empty from here.
    delete pageCursor_;
    pageCursor_ = nullptr;
}

void TTavreneForm::createControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bar_ = CreateYearMonthBar(central);

    SCBXmain = new QScrollArea(central);
    SCBXmain->setObjectName(QStringLiteral("SCBXmain"));
    SCBXmain->setBackgroundRole(QPalette::Base);
    SCBXmain->setFrameShape(QFrame::NoFrame);
    SCBXmain->setFocusPolicy(Qt::StrongFocus);
    SCBXmain->setAccessibleName(QStringLiteral("カレンダー"));
    Pmain = new QWidget;
    Pmain->setObjectName(QStringLiteral("Pmain"));
    Pmain->setFixedSize(kPageWidth, kPageHeight);
    PNTBmain = new PagePaintBox(&pageBitmap_, Pmain);
    PNTBmain->setObjectName(QStringLiteral("PNTBmain"));
    PNTBmain->setGeometry(0, 0, kPageWidth, kPageHeight);
    pageCursor_ = new PageCursor(PNTBmain, SCBXmain, [this] { return pageSource(); });
    SCBXmain->setWidget(Pmain);

    layout->addWidget(bar_.Pinfo);
    layout->addWidget(SCBXmain, 1);
    setCentralWidget(central);
    resize(804, 775 + menuBar()->sizeHint().height());

    // The page takes the keyboard first, the year and month controls after it.
    setTabOrder(SCBXmain, bar_.Eyear);
    setTabOrder(bar_.Eyear, bar_.UDyear);
    setTabOrder(bar_.UDyear, bar_.Emonth);
    setTabOrder(bar_.Emonth, bar_.UDmonth);
    SCBXmain->setFocus();
}

// The month keys, the wheel and the zoom, with their menu items, and the search for days that
// goes to the month of a found day; children of the window.
void TTavreneForm::createNavigator() {
    zoom_ = new PageZoom({this, SCBXmain, [this] { return settings_.Zoom; },
                          [this](int percent) { applyZoom(percent); }},
                         settings_.ZoomFit, this);
    auto* navigator = new MonthNavigator({this, menu_.MMview, bar_.UDyear, bar_.UDmonth, SCBXmain},
                                         todayDate_, *zoom_, this);
    navigator_ = navigator;
    new DaySearchCommand({this, menu_.MMview, menu_.MMVIdays, SCBXmain, pageCursor_,
                          [navigator](YearMonth month) { navigator->showMonth(month); },
                          todayDate_},
                         this);
}

void TTavreneForm::connectHandlers() {
    connect(bar_.Eyear, &QLineEdit::textChanged, this, &TTavreneForm::EyearChange);
    connect(bar_.Emonth, &QLineEdit::textChanged, this, &TTavreneForm::EmonthChange);
    connect(PNTBmain, &PagePaintBox::mouseMoved, this, &TTavreneForm::PNTBmainMouseMove);
    connect(PNTBmain, &PagePaintBox::pointerLeft, this, &TTavreneForm::HideHoverTip);
    connect(PNTBmain, &PagePaintBox::aboutToPaint, this, &TTavreneForm::drawPageWhereShown);
    connect(menu_.MMFIpagesetup, &QAction::triggered, print_, &PrintController::PageSetupCommand);
    connect(menu_.MMFIpreview, &QAction::triggered, print_, &PrintController::PreviewCommand);
    connect(menu_.MMFIprint, &QAction::triggered, print_, &PrintController::PrintCommand);
    connect(menu_.MMFIrangeprint, &QAction::triggered, print_, &PrintController::RangePrintCommand);
    connect(menu_.MMFIexport, &QAction::triggered, this, [this] { export_->run(shownYear()); });
    connect(menu_.MMFIexit, &QAction::triggered, this, &QWidget::close);
    connect(menu_.MMVIdays, &QAction::triggered, this, &TTavreneForm::OpenDaysForm);
    connect(menu_.MMOIsetting, &QAction::triggered, this, &TTavreneForm::OpenSettingForm);
    connect(pageCursor_, &PageCursor::dayChosen, eventCommands_, &EventCommands::chooseDay);
    connect(PNTBmain, &PagePaintBox::doubleClicked, eventCommands_, &EventCommands::doubleClick);
    connect(menu_.MMOIcalendars, &QAction::triggered, this, [this] {
        RunReportingMemory(this, [this] {
            OpenCalendarsForm(this, settings_.calendars, *events_, calendarPickers_);
        });
    });
    // Newly read events: the page as it stands, drawn again.
    connect(events_, &EventsService::changed, this, [this] {
        HideHoverTip();
        DrawMonthPage();
        PNTBmain->update();
    });
    connect(menu_.MMHIhelp, &QAction::triggered, this, [this] { help_->OpenHelp(); });
    connect(menu_.MMHIversion, &QAction::triggered, this,
            [this] { RunReportingMemory(this, [this] { RunVersionForm(this); }); });
}

bool TTavreneForm::FormCreate() {
    loadSettings();
    ValidateSettings(settings_);
    printState_.MarginLeft = settings_.MarginLeft;
    printState_.MarginTop = settings_.MarginTop;
    print_->start();

    // Drawn at the screen's pixel density so that the page stays sharp; laid out in
    // logical pixels.
    pageBitmap_ = CreateZoomedPageBitmap(devicePixelRatioF(), settings_.Zoom);
    if (pageBitmap_.isNull() && settings_.Zoom != kNormalZoom) {
        settings_.Zoom = kNormalZoom; // rather the page at 100 % than none
        pageBitmap_ = CreatePageBitmap(devicePixelRatioF());
    }
    if (pageBitmap_.isNull()) {
        ShowErrorMessage(this, MemoryQuitMessage());
        return false;
    }
    showZoomedSize();

    const bool current = settings_.options.StartOnCurrentMonth != 0;
    {
        // The handlers run once below, with both positions in place.
        const QSignalBlocker blockYear(bar_.Eyear);
        const QSignalBlocker blockMonth(bar_.Emonth);
        bar_.UDyear->setPosition(static_cast<qint16>(current ? todayYear_ : settings_.ShownYear));
        bar_.UDmonth->setPosition(
            static_cast<qint16>(current ? todayMonth_ : settings_.ShownMonth));
    }
    hoverTip_ = new HoverTip(this);
    EyearChange(); // patches the equinox rows, builds the month and draws the page, once
    // The printer is prepared once the page is first on the screen (see eventFilter).
    PNTBmain->installEventFilter(this);
    // From here on what the user changes reaches the file a moment later, not only at the close.
    autosave_ = new SettingsAutosave(
        this, [this] { return currentSettings(); }, [this] { saveSettings(); }, currentSettings());
    return true;
}

void TTavreneForm::loadSettings() {
    const bool firstStart = !QFileInfo::exists(SettingsReadPath(settingsLocation_));
    if (!LoadSettings(SettingsReadPath(settingsLocation_), settings_)) {
        ShowErrorMessage(this, SettingsReadErrorMessage());
    }
    // Nothing stored yet: open at the size that shows the whole page, as far as the screen
    // allows, with the frame on the screen; so too a window whose title bar was left off every
    // screen.
    settings_.form = WindowPlacement::StartBounds(
        firstStart ? ResetSettingsValues().form : settings_.form, firstStart);
    placement_->apply(settings_.form, settings_.Maximized != 0);
}

AppSettings TTavreneForm::currentSettings() const {
    AppSettings current = settings_;
    current.form = placement_->boundsToStore(settings_.form);
    current.Maximized = isMaximized() ? 1 : 0;
    current.MarginLeft = printState_.MarginLeft;
    current.MarginTop = printState_.MarginTop;
    return current;
}

void TTavreneForm::saveSettings() {
    settings_ = currentSettings();
    // A failure here shows as a failed save: silent, as any other.
    PrepareSettingsFolder(settingsFilePath());
    SaveSettings(settingsFilePath(), settings_);
    if (autosave_ != nullptr)
        autosave_->markSaved(settings_);
}

void TTavreneForm::EyearChange() {
    const QString text = bar_.Eyear->text();
    if (text.size() < 4) {
        return; // still typing
    }
    const int year = UpDown::ParseInteger(text).value_or(todayYear_);
    if (year < 1970 || year > 2050) {
        return;
    }
    bar_.UDyear->setPosition(static_cast<qint16>(year));
    settings_.ShownYear = year;
    // A month moved together with the year is in the month control already.
    settings_.ShownMonth = bar_.UDmonth->position();
    PatchEquinoxRows(holidayTable_, year);
    buildShownMonth();
    HideHoverTip(); // its reading belonged to the old month
    DrawMonthPage();
    PNTBmain->update();
}

void TTavreneForm::EmonthChange() {
    const QString text = bar_.Emonth->text();
    if (text.isEmpty()) {
        return;
    }
    const int month = UpDown::ParseInteger(text).value_or(todayMonth_);
    if (month < 1 || month > 12) {
        return;
    }
    bar_.UDmonth->setPosition(static_cast<qint16>(month));
    settings_.ShownMonth = month;
    // The equinox rows follow the year only.
    buildShownMonth();
    HideHoverTip();
    DrawMonthPage();
    PNTBmain->update();
}

void TTavreneForm::buildShownMonth() {
    const int year = bar_.UDyear->position();
    const int month = bar_.UDmonth->position();
    BuildMonth(monthGrid_, holidayTable_, year, month);
    BuildShownAlmanac(almanacMonth_, monthGrid_, year, month, AlmanacLayersOf(settings_.options),
                      AlmanacRulesOf(settings_.options));
    events_->showMonth(year, month);
}

PageSource TTavreneForm::pageSource() const {
    PageSource source;
    source.grid = &monthGrid_;
    source.table = &holidayTable_;
    source.year = bar_.UDyear->position();
    source.month = bar_.UDmonth->position();
    source.showEto = settings_.options.ShowEto != 0;
    source.showRokuyo = settings_.options.ShowRokuyo != 0;
    source.showSekki = settings_.options.ShowSekki != 0;
    source.almanacLayers = AlmanacLayersOf(settings_.options);
    source.almanac = &almanacMonth_;
    source.almanacRules = AlmanacRulesOf(settings_.options);
    source.todayYear = todayYear_;
    source.todayMonth = todayMonth_;
    source.todayDay = todayDay_;
    source.events = events_->eventsFor(source.year, source.month);
    return source;
}

void TTavreneForm::DrawMonthPage() {
    if (pageBitmap_.isNull()) {
        return;
    }
    // A zoomed page can be many times the screen: only what is in view is drawn now, the rest
    // as it comes into view (a hidden window draws everything).
    const QRect shown =
        settings_.Zoom == kNormalZoom ? QRect() : PNTBmain->visibleRegion().boundingRect();
    gridTop_ = DrawZoomedMonthPage(pageBitmap_, pageSource(), settings_.Zoom, shown);
    pageNotDrawn_ = shown.isEmpty() ? QRegion() : QRegion(PNTBmain->rect()).subtracted(shown);
    pageCursor_->pageChanged();
}

void TTavreneForm::drawPageWhereShown(const QRect& rect) {
    const QRect area = pageNotDrawn_.intersected(rect).boundingRect();
    if (!area.isEmpty()) {
        DrawZoomedMonthPage(pageBitmap_, pageSource(), settings_.Zoom, area);
        pageNotDrawn_ -= area;
    }
}

void TTavreneForm::applyZoom(int percent) {
    const bool drawn =
        percent == settings_.Zoom && pageBitmap_.devicePixelRatio() == devicePixelRatioF();
    if (drawn || !IsZoomInRange(percent) || pageBitmap_.isNull()) {
        return;
    }
    // The old page stays until the new one is had: a failure leaves the window as it was.
    QImage page = CreateZoomedPageBitmap(devicePixelRatioF(), percent);
    if (page.isNull()) {
        ShowErrorMessage(this, MemoryAbortMessage());
        return;
    }
    HideHoverTip(); // its place belonged to the old size
    pageBitmap_ = std::move(page);
    settings_.Zoom = percent;
    showZoomedSize();
    DrawMonthPage();
    PNTBmain->update();
}

// The paint box and the scroll box's page take the zoomed size.
void TTavreneForm::showZoomedSize() {
    PNTBmain->setZoom(settings_.Zoom);
    Pmain->setFixedSize(PNTBmain->size());
}

void TTavreneForm::PNTBmainMouseMove(QPoint pagePosition, QPoint widgetPosition) {
    if (hoverTip_ == nullptr) {
        return;
    }
    hoverTip_->setZoom(settings_.Zoom);
    hoverTip_->Apply(HitTestHoverTip(pageSource(), gridTop_, pagePosition.x(), pagePosition.y()),
                     PNTBmain->mapToGlobal(widgetPosition));
}

// A tip left shown would stay over whatever comes under it, with a reading that no longer
// belongs there.
void TTavreneForm::HideHoverTip() {
    if (hoverTip_ != nullptr) {
        hoverTip_->HideHoverTip();
    }
}

void TTavreneForm::OpenDaysForm() {
    // Made once and kept: the dialog remembers its dates until the window closes.
    if (daysForm_ == nullptr &&
        !RunReportingMemory(this, [this] { daysForm_ = new TDaysForm(this); }))
        return;
    daysForm_->show();
    daysForm_->raise();
    daysForm_->activateWindow();
}

QDate TTavreneForm::focusedDay() const {
    if (pageCursor_->hasKeyboardFocus()) {
        return QDate(shownYear(), shownMonth(), pageCursor_->currentDay());
    }
    return todayDate_;
}

void TTavreneForm::createEventCommands() {
    eventCommands_ = new EventCommands(
        {this, PNTBmain, pageCursor_, menu_.MMEInew, menu_.MMEIundo, menu_.MMEIredo, events_,
         &settings_.calendars, [this] { return pageSource(); }, [this] { return gridTop_; },
         [this] { return settings_.Zoom; }, [this] { return focusedDay(); },
         [this] { return todayDate_; }, [this] { HideHoverTip(); }},
        this);
}

void TTavreneForm::OpenSettingForm() {
    const ReminderSwitch reminderSwitch(QCoreApplication::applicationFilePath(),
                                        ProgramUserConfigFolder());
    const bool remindersWere = reminderSwitch.isOn();
    bool reminders = remindersWere;
    bool accepted = false;
    RunReportingMemory(this, [&] {
        accepted = RunSettingForm(this, settings_.options, reminders, settings_.SettingFormLeft,
                                  settings_.SettingFormTop);
    });
    if (accepted && reminders != remindersWere) {
        QString error;
        if (!(reminders ? reminderSwitch.turnOn(error) : reminderSwitch.turnOff(error))) {
            ShowErrorMessage(this, ReminderSwitchFailedMessage(reminders, error));
        }
    }
    if (accepted) {
        // The almanac is built only while the page shows some of it.
        buildShownMonth();
        DrawMonthPage();
        PNTBmain->update();
    }
}

void TTavreneForm::bringToFront() {
    // A minimised window is restored first: the user is to see the running calendar.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TTavreneForm::showDay(QDate day) {
    bringToFront();
    if (!day.isValid() || day.year() < kFirstShownMonth.year || day.year() > kLastShownMonth.year) {
        return;
    }
    navigator_->showMonth({day.year(), day.month()});
    pageCursor_->focusDay(day.day());
    SCBXmain->setFocus();
}

void TTavreneForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    const bool deactivated = event->type() == QEvent::ActivationChange && !isActiveWindow();
    const bool minimised = event->type() == QEvent::WindowStateChange && isMinimized();
    if (deactivated || minimised) {
        HideHoverTip();
    }
}

bool TTavreneForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PNTBmain && event->type() == QEvent::Paint) {
        // The first paint: the window is up. Preparing the printer before it would delay it by
        // loading the print support and asking the print system for its printers, and reading
        // the icon by having Qt look through its image plugins; queued, both run once this
        // paint is on the screen, and any print command prepares the printer first anyway.
        PNTBmain->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &TTavreneForm::finishStart, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TTavreneForm::finishStart() {
    setWindowIcon(QIcon(TVersionForm::IconResource()));
    print_->preparePrinter();
    // The user's calendars are read on a thread of their own; the page shows them when read.
    events_->setSources(settings_.calendars);
}

void TTavreneForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TTavreneForm::FormClose() {
    if (closed_) {
        return;
    }
    closed_ = true;
    saveSettings();
    pageBitmap_ = QImage();
    if (daysForm_ != nullptr) {
        delete daysForm_;
        daysForm_ = nullptr;
    }
    HideHoverTip();
    help_->CloseLaunchedHelp();
}

} // namespace tavrene
