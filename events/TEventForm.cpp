#include "events/TEventForm.h"

#include "ical/NewEventItem.h"
#include "ical/VdirItem.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"
#include "platform/ErrorMessage.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeZone>
#include <QVBoxLayout>

#include <ctime>

namespace tavrene {

namespace {

constexpr int kNoAlarm = -1;
const QString kLocalZone = QStringLiteral("local"); // CBzone's data for a zone without a name
const char* const kWeekdayNames[] = {"月", "火", "水", "木", "金", "土", "日"};
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
const QString kDateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm");

enum RepeatEnd { EndNever, EndAfterCount, EndOnDay };

WallClock ClockOf(const QDateTime& time) {
    const QDate d = time.date();
    return WallClock{d.year(), d.month(), d.day(), time.time().hour(), time.time().minute()};
}

WallClock ClockOf(QDate day) {
    return WallClock{day.year(), day.month(), day.day()};
}

// The week of the month a day falls in, as 「第 N」 counts it; the fifth reads as the last.
int WeekOfMonth(QDate day) {
    const int week = (day.day() - 1) / 7 + 1;
    return week == 5 ? -1 : week;
}

QIcon ColorIcon(const QColor& color) {
    QPixmap swatch(12, 12);
    swatch.fill(color.isValid() ? color : QColor(Qt::gray));
    return QIcon(swatch);
}

template <class Control> Control* Named(Control* control, const char* name, const QString& label) {
    control->setObjectName(QLatin1String(name));
    control->setAccessibleName(label);
    // A spin box's own edit is read on its own too.
    if (QAbstractSpinBox* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        if (auto* edit = spin->findChild<QLineEdit*>()) {
            edit->setAccessibleName(label);
        }
    }
    return control;
}

} // namespace

TEventForm::TEventForm(QWidget* owner, EventFormSetup setup)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Setup(std::move(setup)) {
    setObjectName(QStringLiteral("TEventForm"));
    setWindowTitle(QStringLiteral("予定の作成"));
    setFont(DialogFont());
    createControls();
    createButtons();
    UseDialogKeys(this, EscapeKey::Cancels);
    FormCreate();
}

void TEventForm::createControls() {
    auto* form = new QFormLayout;
    Esummary = Named(new QLineEdit(this), "Esummary", QStringLiteral("件名"));
    form->addRow(QStringLiteral("件名(&S):"), Esummary);

    CallDay =
        Named(new QCheckBox(QStringLiteral("終日(&A)"), this), "CallDay", QStringLiteral("終日"));
    form->addRow(QString(), CallDay);
    DTstart = Named(new QDateTimeEdit(this), "DTstart", QStringLiteral("開始"));
    DTend = Named(new QDateTimeEdit(this), "DTend", QStringLiteral("終了"));
    for (QDateTimeEdit* edit : {DTstart, DTend}) {
        edit->setCalendarPopup(true);
        edit->setTimeSpec(Qt::LocalTime);
    }
    form->addRow(QStringLiteral("開始(&B):"), DTstart);
    form->addRow(QStringLiteral("終了(&E):"), DTend);

    Elocation = Named(new QLineEdit(this), "Elocation", QStringLiteral("場所"));
    form->addRow(QStringLiteral("場所(&L):"), Elocation);
    Mmemo = Named(new QPlainTextEdit(this), "Mmemo", QStringLiteral("メモ"));
    Mmemo->setTabChangesFocus(true);
    Mmemo->setFixedHeight(60);
    form->addRow(QStringLiteral("メモ(&M):"), Mmemo);
    CBcalendar = Named(new QComboBox(this), "CBcalendar", QStringLiteral("カレンダー"));
    form->addRow(QStringLiteral("カレンダー(&K):"), CBcalendar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    createRepeatControls();
    auto* repeat = new QFormLayout;
    repeat->addRow(QStringLiteral("繰り返し(&R):"), CBrepeat);
    Wweekdays = new QWidget(this);
    Wweekdays->setObjectName(QStringLiteral("Wweekdays"));
    auto* days = new QHBoxLayout(Wweekdays);
    days->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* day : CHweekday) {
        day->setParent(Wweekdays);
        days->addWidget(day);
    }
    repeat->addRow(QString(), Wweekdays);
    RepeatForm = repeat;
    auto* end = new QHBoxLayout;
    end->addWidget(CBrepeatEnd);
    end->addWidget(SErepeatCount);
    end->addWidget(DErepeatUntil);
    auto* endLabel = new QLabel(QStringLiteral("繰り返しの終了(&U):"), this);
    endLabel->setBuddy(CBrepeatEnd);
    repeat->addRow(endLabel, end);
    CBalarm = Named(new QComboBox(this), "CBalarm", QStringLiteral("通知"));
    const std::pair<const char*, int> alarms[] = {
        {"なし", kNoAlarm}, {"開始時刻", 0}, {"5 分前", 5},    {"10 分前", 10},
        {"15 分前", 15},    {"30 分前", 30}, {"1 時間前", 60}, {"1 日前", 1440}};
    for (const auto& [text, minutes] : alarms) {
        CBalarm->addItem(QString::fromUtf8(text), minutes);
    }
    repeat->addRow(QStringLiteral("通知(&N):"), CBalarm);
    layout->addLayout(repeat);

    BTNdetails = Named(new QPushButton(QStringLiteral("詳細(&D)"), this), "BTNdetails",
                       QStringLiteral("詳細"));
    BTNdetails->setCheckable(true);
    layout->addWidget(BTNdetails, 0, Qt::AlignLeft);
    GBdetails = new QGroupBox(QStringLiteral("詳細"), this);
    GBdetails->setObjectName(QStringLiteral("GBdetails"));
    auto* details = new QFormLayout(GBdetails);
    CBzone = Named(new QComboBox(GBdetails), "CBzone", QStringLiteral("タイムゾーン"));
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        // IANA names only: "UTC+09:00" and the like are Qt's own.
        if (id.contains('/') || id == "UTC") {
            CBzone->addItem(QString::fromLatin1(id));
        }
    }
    details->addRow(QStringLiteral("タイムゾーン(&Z):"), CBzone);
    GBdetails->setVisible(false);
    layout->addWidget(GBdetails);
}

void TEventForm::createRepeatControls() {
    CBrepeat = Named(new QComboBox(this), "CBrepeat", QStringLiteral("繰り返し"));
    // In RepeatChoice's order: the index is the choice; the monthly two follow the start.
    for (const char* text :
         {"なし", "毎日", "平日 (月〜金)", "毎週 (曜日を選ぶ)", "毎月", "毎月", "毎年"}) {
        CBrepeat->addItem(QString::fromUtf8(text));
    }
    const char* const names[] = {"CHmonday", "CHtuesday",  "CHwednesday", "CHthursday",
                                 "CHfriday", "CHsaturday", "CHsunday"};
    for (int day = 0; day < 7; ++day) {
        const QString text = QString::fromUtf8(kWeekdayNames[day]);
        CHweekday[std::size_t(day)] =
            Named(new QCheckBox(text, this), names[day], text + QStringLiteral("曜日"));
    }
    CBrepeatEnd = Named(new QComboBox(this), "CBrepeatEnd", QStringLiteral("繰り返しの終了"));
    CBrepeatEnd->addItems(
        {QStringLiteral("なし"), QStringLiteral("回数"), QStringLiteral("日付まで")});
    SErepeatCount = Named(new QSpinBox(this), "SErepeatCount", QStringLiteral("繰り返しの回数"));
    SErepeatCount->setRange(1, 999);
    SErepeatCount->setValue(10);
    SErepeatCount->setSuffix(QStringLiteral(" 回"));
    DErepeatUntil =
        Named(new QDateEdit(this), "DErepeatUntil", QStringLiteral("繰り返しの最後の日"));
    DErepeatUntil->setDisplayFormat(kDateFormat);
    DErepeatUntil->setCalendarPopup(true);
}

void TEventForm::createButtons() {
    BTNok = Named(new QPushButton(QStringLiteral("OK(&O)"), this), "BTNok", QStringLiteral("OK"));
    BTNcancel = Named(new QPushButton(QStringLiteral("キャンセル(&C)"), this), "BTNcancel",
                      QStringLiteral("キャンセル"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &TEventForm::BTNokClick);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CallDay, &QCheckBox::toggled, this, &TEventForm::CallDayClick);
    connect(DTstart, &QDateTimeEdit::dateTimeChanged, this, &TEventForm::DTstartChange);
    connect(DTend, &QDateTimeEdit::dateTimeChanged, this,
            [this] { StartToEnd = DTstart->dateTime().secsTo(DTend->dateTime()); });
    connect(CBrepeat, &QComboBox::currentIndexChanged, this, &TEventForm::CBrepeatChange);
    connect(CBrepeatEnd, &QComboBox::currentIndexChanged, this, &TEventForm::CBrepeatChange);
    connect(BTNdetails, &QPushButton::toggled, this, &TEventForm::BTNdetailsClick);
}

// 9:00 to 10:00 on another day; today from the next full hour, for an hour.
void TEventForm::FormCreate() {
    QDateTime start(Setup.day, QTime(9, 0));
    if (Setup.day == Setup.now.date()) {
        const QTime now = Setup.now.time();
        start = QDateTime(Setup.day, QTime(now.hour(), 0)).addSecs(3600);
    }
    for (QDateTimeEdit* edit : {DTstart, DTend}) {
        edit->setDisplayFormat(kDateTimeFormat);
    }
    DTstart->setDateTime(start);
    DTend->setDateTime(start.addSecs(3600));
    StartToEnd = 3600;
    DErepeatUntil->setDate(start.date().addMonths(1));
    if (Setup.zone.isEmpty()) {
        // A local zone without a name readers could look up: its times go out in UTC.
        CBzone->insertItem(0, QStringLiteral("ローカル時刻 (UTC で書き込む)"), kLocalZone);
        CBzone->setCurrentIndex(0);
    } else {
        if (CBzone->findText(Setup.zone) < 0) {
            CBzone->addItem(Setup.zone);
        }
        CBzone->setCurrentText(Setup.zone);
    }
    listCalendars();
    DTstartChange();
    CBrepeatChange();
    adjustSize();
}

void TEventForm::listCalendars() {
    CBcalendar->clear();
    for (const WritableCalendar& calendar : Setup.calendars) {
        CBcalendar->addItem(ColorIcon(calendar.color), calendar.name, calendar.path);
    }
    CBcalendar->setEnabled(!Setup.calendars.empty());
}

void TEventForm::CallDayClick() {
    const bool allDay = CallDay->isChecked();
    for (QDateTimeEdit* edit : {DTstart, DTend}) {
        const QSignalBlocker block(edit);
        edit->setDisplayFormat(allDay ? kDateFormat : kDateTimeFormat);
    }
    if (allDay && DTend->date() < DTstart->date()) {
        DTend->setDate(DTstart->date());
    }
    StartToEnd = DTstart->dateTime().secsTo(DTend->dateTime());
}

// The end keeps its distance from the start; the monthly choices and the weekday follow the
// start's day.
void TEventForm::DTstartChange() {
    const QDate day = DTstart->date();
    {
        const QSignalBlocker block(DTend);
        DTend->setDateTime(DTstart->dateTime().addSecs(StartToEnd));
    }
    CBrepeat->setItemText(4, QStringLiteral("毎月 (%1 日)").arg(day.day()));
    const int week = WeekOfMonth(day);
    const QString weekday = QString::fromUtf8(kWeekdayNames[day.dayOfWeek() - 1]);
    CBrepeat->setItemText(5, week < 0
                                 ? QStringLiteral("毎月 (最終 %1曜日)").arg(weekday)
                                 : QStringLiteral("毎月 (第 %1 %2曜日)").arg(week).arg(weekday));
    if (CBrepeat->currentIndex() != int(RepeatChoice::Weekly)) {
        for (int d = 0; d < 7; ++d) {
            CHweekday[std::size_t(d)]->setChecked(d == day.dayOfWeek() - 1);
        }
    }
}

void TEventForm::CBrepeatChange() {
    const bool repeats = CBrepeat->currentIndex() != int(RepeatChoice::None);
    const bool weekly = CBrepeat->currentIndex() == int(RepeatChoice::Weekly);
    RepeatForm->setRowVisible(Wweekdays, weekly);
    CBrepeatEnd->setEnabled(repeats);
    SErepeatCount->setVisible(repeats && CBrepeatEnd->currentIndex() == EndAfterCount);
    DErepeatUntil->setVisible(repeats && CBrepeatEnd->currentIndex() == EndOnDay);
}

void TEventForm::BTNdetailsClick() {
    GBdetails->setVisible(BTNdetails->isChecked());
    adjustSize();
}

void TEventForm::refuse(const QString& text) {
    ShowErrorMessage(this, text);
}

std::optional<NewEvent> TEventForm::eventOfControls() {
    NewEvent event;
    event.summary = Esummary->text().trimmed().toStdString();
    if (event.summary.empty()) {
        refuse(QStringLiteral("件名を入力してください。"));
        return std::nullopt;
    }
    event.location = Elocation->text().trimmed().toStdString();
    event.description = Mmemo->toPlainText().toStdString();
    event.allDay = CallDay->isChecked();
    const QDateTime start = DTstart->dateTime();
    const QDateTime end = DTend->dateTime();
    if (event.allDay ? end.date() < start.date() : ClockOf(end) <= ClockOf(start)) {
        refuse(event.allDay ? QStringLiteral("終了日は開始日より前にはできません。")
                            : QStringLiteral("終了は開始より後の時刻にしてください。"));
        return std::nullopt;
    }
    event.start = event.allDay ? ClockOf(start.date()) : ClockOf(start);
    // A whole day's end is the day after the last, as iCalendar counts it.
    event.end = event.allDay ? ClockOf(end.date().addDays(1)) : ClockOf(end);
    event.zone = CBzone->currentText().toStdString();
    const bool local = CBzone->currentData().toString() == kLocalZone;
    if (local) {
        event.zone = "UTC";
        if (!event.allDay) {
            event.start = ClockOf(start.toUTC());
            event.end = ClockOf(end.toUTC());
        }
    }
    event.repeat = RepeatRule(RepeatChoice(CBrepeat->currentIndex()));
    if (event.repeat.choice == RepeatChoice::Weekly ||
        event.repeat.choice == RepeatChoice::MonthlyByWeekday) {
        const int startDay = start.date().dayOfWeek() - 1;
        for (int d = 0; d < 7; ++d) {
            const bool on = event.repeat.choice == RepeatChoice::Weekly
                                ? CHweekday[std::size_t(d)]->isChecked()
                                : d == startDay;
            event.repeat.weekdays |= on ? 1U << d : 0U;
        }
        // The start is the series' first instance: a day list without it would read
        // differently in different programs.
        if ((event.repeat.weekdays & (1U << startDay)) == 0) {
            refuse(QStringLiteral("繰り返す曜日に開始日の曜日を含めてください。"));
            return std::nullopt;
        }
        event.repeat.weekOfMonth = WeekOfMonth(start.date());
    }
    if (event.repeat.choice != RepeatChoice::None) {
        if (CBrepeatEnd->currentIndex() == EndAfterCount) {
            event.repeat.count = SErepeatCount->value();
        } else if (CBrepeatEnd->currentIndex() == EndOnDay) {
            if (DErepeatUntil->date() < start.date()) {
                refuse(QStringLiteral("繰り返しの最後の日は開始日より後にしてください。"));
                return std::nullopt;
            }
            event.repeatUntil = ClockOf(DErepeatUntil->date());
            if (local && !event.allDay) {
                // The local day's last second, in UTC.
                const QDateTime last(DErepeatUntil->date(), QTime(23, 59, 59), Qt::LocalTime);
                event.repeat.until =
                    last.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString();
                event.repeatUntil.reset();
            }
        }
    }
    const int minutes = CBalarm->currentData().toInt();
    event.alarm = AlarmChoice{minutes != kNoAlarm, minutes == kNoAlarm ? 0 : minutes};
    event.productVersion = Setup.productVersion.toStdString();
    event.nowUtc = static_cast<std::int64_t>(std::time(nullptr));
    return event;
}

// Without a calendar to write to, the default one is offered.
bool TEventForm::chooseCalendar() {
    if (CBcalendar->count() > 0) {
        return true;
    }
    if (!Setup.createCalendar) {
        refuse(QStringLiteral("予定を書き込めるカレンダーがありません。"));
        return false;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("予定の作成"),
        QStringLiteral("予定を書き込めるカレンダーがありません。\n"
                       "カレンダー「予定」を作成して、そこに書き込みますか?"));
    if (answer != QMessageBox::Yes) {
        return false;
    }
    const std::optional<WritableCalendar> made = Setup.createCalendar(this);
    if (!made) {
        return false;
    }
    Setup.calendars.push_back(*made);
    listCalendars();
    return true;
}

void TEventForm::BTNokClick() {
    std::optional<NewEvent> event = eventOfControls();
    if (!event || !chooseCalendar()) {
        return;
    }
    const QString folder = CBcalendar->currentData().toString();
    const NewEventItem item = BuildNewEventItem(*event);
    if (!item.problem.empty()) {
        refuse(QStringLiteral("予定を書き込めませんでした。\n%1")
                   .arg(QString::fromStdString(item.problem)));
        return;
    }
    const ItemResult created = CreateItem(folder.toStdString(), item.fileName, item.text);
    if (!created.ok()) {
        refuse(QStringLiteral("予定を書き込めませんでした。\n%1\n%2")
                   .arg(folder, QString::fromLocal8Bit(created.reason())));
        return;
    }
    WrittenPath = QDir(folder).absoluteFilePath(QString::fromStdString(item.fileName));
    accept();
}

} // namespace tavrene
