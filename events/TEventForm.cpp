/*
 * Runs one dialog in two modes, chosen by whether Setup.existing holds an event. The constructor
 * builds the controls, then the buttons and their signal connections, and last fills in the
 * values; each stage uses what the one before it made. For a new event, OK turns the controls into
 * a NewEvent, settles the calendar, and writes the built item into that calendar's folder. For an
 * existing one, filling the controls also takes a snapshot in Shown, and OK passes Setup.applyEdit
 * only what differs from it. The time handlers share StartToEnd, the distance that a moved start
 * carries over to the end.
 */
#include "events/TEventForm.h"

#include "events/ChoiceBoxes.h"
#include "events/EditTimes.h"
#include "events/NamedControl.h"
#include "events/RepeatWords.h"
#include "ical/NewEventItem.h"
#include "ical/VdirItem.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"
#include "platform/ErrorMessage.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QVBoxLayout>

#include <ctime>

namespace tavrene {

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
const QString kDateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm");

// Seconds are dropped, so clocks made here compare by the minute.
WallClock ClockOf(const QDateTime& time) {
    const QDate d = time.date();
    return WallClock{d.year(), d.month(), d.day(), time.time().hour(), time.time().minute()};
}

// Used for whole days: the hour and minute are left at their defaults.
WallClock ClockOf(QDate day) {
    return WallClock{day.year(), day.month(), day.day()};
}

// A calendar without a valid colour gets a gray square, so each entry in the list still has an
// icon.
QIcon ColorIcon(const QColor& color) {
    QPixmap swatch(12, 12);
    swatch.fill(color.isValid() ? color : QColor(Qt::gray));
    return QIcon(swatch);
}

} // namespace

TEventForm::TEventForm(QWidget* owner, EventFormSetup setup)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Setup(std::move(setup)) {
    setObjectName(QStringLiteral("TEventForm"));
    setWindowTitle(Setup.existing ? QStringLiteral("予定の編集") : QStringLiteral("予定の作成"));
    setFont(DialogFont());
    createControls();
    createButtons();
    UseDialogKeys(this, EscapeKey::Cancels);
    FormCreate();
}

// Widgets are made in the order they are shown, because Qt's default tab order follows
// construction. The dialog or the details box is their parent and owns them.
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
        // The edits hold local times; eventOfControls depends on this when it converts them with
        // toUTC.
        edit->setTimeSpec(Qt::LocalTime);
    }
    form->addRow(QStringLiteral("開始(&B):"), DTstart);
    form->addRow(QStringLiteral("終了(&E):"), DTend);

    Elocation = Named(new QLineEdit(this), "Elocation", QStringLiteral("場所"));
    form->addRow(QStringLiteral("場所(&L):"), Elocation);
    Mmemo = Named(new QPlainTextEdit(this), "Mmemo", QStringLiteral("メモ"));
    // The Tab key moves on to the next control instead of typing a tab into the note.
    Mmemo->setTabChangesFocus(true);
    Mmemo->setFixedHeight(60);
    form->addRow(QStringLiteral("メモ(&M):"), Mmemo);
    CBcalendar = Named(new QComboBox(this), "CBcalendar", QStringLiteral("カレンダー"));
    form->addRow(QStringLiteral("カレンダー(&K):"), CBcalendar);

    // Given the dialog as parent, this becomes its main layout, which createButtons fetches again
    // through layout() to add the button row.
    auto* layout = new QVBoxLayout(this);
    LBreadOnly = new QLabel(this);
    LBreadOnly->setObjectName(QStringLiteral("LBreadOnly"));
    LBreadOnly->setAccessibleName(QStringLiteral("変更できない理由"));
    LBreadOnly->setWordWrap(true);
    // Stays hidden unless showReadOnly gives it a text.
    LBreadOnly->hide();
    layout->addWidget(LBreadOnly);
    layout->addLayout(form);
    auto* repeat = new QFormLayout;
    Repeat = new RepeatControls(this, repeat);
    CBalarm = Named(new QComboBox(this), "CBalarm", QStringLiteral("通知"));
    ListAlarms(CBalarm, AlarmChoice{});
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
    ListZones(CBzone, Setup.zone.isEmpty());
    details->addRow(QStringLiteral("タイムゾーン(&Z):"), CBzone);
    // Matches the unchecked button. The toggled signal comes only on a change, so this first state
    // has to be set by hand.
    GBdetails->setVisible(false);
    layout->addWidget(GBdetails);
}

// The cancel and close buttons share the mnemonic C and both reject. This works because one of
// them is hidden at any time: close normally, cancel once showReadOnly has swapped them.
void TEventForm::createButtons() {
    BTNok = Named(new QPushButton(QStringLiteral("OK(&O)"), this), "BTNok", QStringLiteral("OK"));
    BTNcancel = Named(new QPushButton(QStringLiteral("キャンセル(&C)"), this), "BTNcancel",
                      QStringLiteral("キャンセル"));
    BTNdelete = Named(new QPushButton(QStringLiteral("削除(&X)"), this), "BTNdelete",
                      QStringLiteral("削除"));
    BTNclose = Named(new QPushButton(QStringLiteral("閉じる(&C)"), this), "BTNclose",
                     QStringLiteral("閉じる"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BTNdelete);
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    buttons->addWidget(BTNclose);
    // In the order they stand.
    QWidget::setTabOrder(BTNdelete, BTNok);
    QWidget::setTabOrder(BTNcancel, BTNclose);
    BTNdelete->setVisible(Setup.existing && Setup.readOnlyReason.isEmpty() &&
                          Setup.removeEvent != nullptr);
    BTNclose->hide();
    // The cast holds because createControls installed a QVBoxLayout as the dialog's layout, so it
    // has to run first.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &TEventForm::BTNokClick);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTNdelete, &QPushButton::clicked, this, &TEventForm::BTNdeleteClick);
    connect(BTNclose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CallDay, &QCheckBox::toggled, this, &TEventForm::CallDayClick);
    connect(DTstart, &QDateTimeEdit::dateTimeChanged, this, &TEventForm::DTstartChange);
    // Moving the end alone sets a new distance. With a start at 9:00, an end moved to 11:30 makes
    // it 9000 seconds; a start then moved to 10:00 takes the end to 12:30.
    connect(DTend, &QDateTimeEdit::dateTimeChanged, this,
            [this] { StartToEnd = DTstart->dateTime().secsTo(DTend->dateTime()); });
    connect(BTNdetails, &QPushButton::toggled, this, &TEventForm::BTNdetailsClick);
}

// 9:00 to 10:00 on another day; today from the next full hour, for an hour.
void TEventForm::FormCreate() {
    QDateTime start(Setup.day, QTime(9, 0));
    if (Setup.day == Setup.now.date()) {
        const QTime now = Setup.now.time();
        // At 14:25 this gives 15:00. At 23:40 it gives 0:00 of the next day, since adding seconds
        // to a QDateTime carries over into the date.
        start = QDateTime(Setup.day, QTime(now.hour(), 0)).addSecs(3600);
    }
    for (QDateTimeEdit* edit : {DTstart, DTend}) {
        edit->setDisplayFormat(kDateTimeFormat);
    }
    DTstart->setDateTime(start);
    DTend->setDateTime(start.addSecs(3600));
    StartToEnd = 3600;
    // addMonths stays within the month it reaches: a start on January 31 offers the last day of
    // February.
    Repeat->setLastDay(start.date().addMonths(1));
    ShowZone(CBzone, Setup.zone);
    listCalendars();
    // Called directly because setDateTime signals only a real change, and the repeat's words must
    // match the start even when there was none.
    DTstartChange();
    if (Setup.existing) {
        // Events of other programs may lie well before the edits' default range.
        for (QDateTimeEdit* edit : {DTstart, DTend}) {
            edit->setMinimumDate(QDate(100, 1, 1));
        }
        // Comes after listCalendars, which enables the box whenever there are calendars. An edited
        // event stays in the calendar it is in.
        CBcalendar->setEnabled(false);
        Repeat->setEnabled(!Setup.occurrence);
        showFields(*Setup.existing);
        if (!Setup.readOnlyReason.isEmpty()) {
            showReadOnly();
        }
    }
    adjustSize();
}

// Each entry carries its calendar's path as item data, which BTNokClick reads as the folder to
// write to. Rebuilding the list makes the first entry the current one.
void TEventForm::listCalendars() {
    CBcalendar->clear();
    for (const WritableCalendar& calendar : Setup.calendars) {
        CBcalendar->addItem(ColorIcon(calendar.color), calendar.name, calendar.path);
    }
    CBcalendar->setEnabled(!Setup.calendars.empty());
}

// The handlers are blocked while the formats change, so StartToEnd is worked out once at the end,
// from the values both edits finally hold.
void TEventForm::CallDayClick() {
    const bool allDay = CallDay->isChecked();
    for (QDateTimeEdit* edit : {DTstart, DTend}) {
        const QSignalBlocker block(edit);
        edit->setDisplayFormat(allDay ? kDateFormat : kDateTimeFormat);
    }
    // An end earlier than the start is possible while typing; turning on whole days pulls it up to
    // the start's day, giving an event of one day.
    if (allDay && DTend->date() < DTstart->date()) {
        DTend->setDate(DTstart->date());
    }
    StartToEnd = DTstart->dateTime().secsTo(DTend->dateTime());
}

// The end keeps its distance from the start; the repeat's words follow the start's day.
void TEventForm::DTstartChange() {
    {
        // Keeps the end's own handler from measuring the distance again. If the edit limited the
        // new end to its range, the shortened distance would otherwise replace the one the user
        // chose.
        const QSignalBlocker block(DTend);
        DTend->setDateTime(DTstart->dateTime().addSecs(StartToEnd));
    }
    Repeat->followStart(DTstart->date());
}

void TEventForm::BTNdetailsClick() {
    GBdetails->setVisible(BTNdetails->isChecked());
    adjustSize();
}

// Only shows the text; the caller must still return, which leaves the dialog open with the user's
// input in place.
void TEventForm::refuse(const QString& text) {
    ShowErrorMessage(this, text);
}

// An end before the start is refused, and one at the start too unless sameAllowed.
bool TEventForm::timesAreSound(bool sameAllowed) {
    const QDateTime start = DTstart->dateTime();
    const QDateTime end = DTend->dateTime();
    const bool allDay = CallDay->isChecked();
    // Whole days compare by date alone, so the same day for both is accepted whatever sameAllowed
    // says. Timed events compare by wall clock to the minute: 10:00 to 10:00 passes only with
    // sameAllowed, and 10:00 to 9:59 never does.
    if (allDay
            ? end.date() < start.date()
            : ClockOf(end) < ClockOf(start) || (!sameAllowed && ClockOf(end) == ClockOf(start))) {
        refuse(allDay ? QStringLiteral("終了日は開始日より前にはできません。")
                      : QStringLiteral("終了は開始より後の時刻にしてください。"));
        return false;
    }
    return true;
}

// Stops at the first problem, in the order title, times, repeat, so that one attempt shows one
// message. timesAreSound has already shown its own when it returns false.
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
    if (!timesAreSound(false)) {
        return std::nullopt;
    }
    const QDateTime start = DTstart->dateTime();
    const QDateTime end = DTend->dateTime();
    event.start = event.allDay ? ClockOf(start.date()) : ClockOf(start);
    // A whole day's end is the day after the last, as iCalendar counts it.
    event.end = event.allDay ? ClockOf(end.date().addDays(1)) : ClockOf(end);
    event.zone = CBzone->currentText().toStdString();
    // A local zone without a name readers could look up: its times go out in UTC.
    const bool local = IsUnnamedLocalZone(CBzone);
    if (local) {
        event.zone = "UTC";
        // Whole days keep their dates. Converting them could move the day: at UTC+9, midnight on
        // May 5 is 15:00 on May 4 in UTC.
        if (!event.allDay) {
            event.start = ClockOf(start.toUTC());
            event.end = ClockOf(end.toUTC());
        }
    }
    QString problem;
    const std::optional<RepeatOfControls> repeat = Repeat->read(start.date(), problem);
    if (!repeat) {
        refuse(problem);
        return std::nullopt;
    }
    event.repeat = repeat->rule;
    if (repeat->lastDay) {
        event.repeatUntil = ClockOf(*repeat->lastDay);
        if (local && !event.allDay) {
            // The local day's last second, in UTC.
            const QDateTime last(*repeat->lastDay, QTime(23, 59, 59), Qt::LocalTime);
            // At UTC+9, a last day of May 5, 2027 becomes 20270505T145959Z, so an occurrence late
            // that evening still counts.
            event.repeat.until =
                last.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString();
            // The UTC text above now holds the limit, so the day set before is taken back and only
            // one of the two remains.
            event.repeatUntil.reset();
        }
    }
    event.alarm = ChosenAlarm(CBalarm).value_or(AlarmChoice{});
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
    // Added to Setup because listCalendars rebuilds the box from there. The list was empty until
    // now, so the new calendar becomes the current entry and BTNokClick reads its path.
    Setup.calendars.push_back(*made);
    listCalendars();
    return true;
}

void TEventForm::BTNokClick() {
    if (Setup.existing) {
        applyEdit();
        return;
    }
    std::optional<NewEvent> event = eventOfControls();
    // The event is checked first, so the user is not asked to create a calendar for an event that
    // cannot be written yet.
    if (!event || !chooseCalendar()) {
        return;
    }
    const QString folder = CBcalendar->currentData().toString();
    const NewEventItem item = BuildNewEventItem(*event);
    // A problem in building the item is reported before anything is written to the folder.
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
    // Set only once the item exists, and before accept, so a caller that sees the dialog accepted
    // can read the path.
    WrittenPath = QDir(folder).absoluteFilePath(QString::fromStdString(item.fileName));
    accept();
}

void TEventForm::showFields(const EventFields& fields) {
    // On the call from FormCreate, fields is Setup.existing's own value. On a later call from the
    // applyEdit callback it replaces the event that editOfControls compares with.
    Setup.existing = fields;
    Esummary->setText(QString::fromStdString(fields.summary));
    Elocation->setText(QString::fromStdString(fields.location));
    Mmemo->setPlainText(QString::fromStdString(fields.description));
    CallDay->setChecked(fields.allDay);
    ShowZoneOf(CBzone, fields.start, Setup.zone);
    // A whole-day event shows its last day; cleared, it offers 9:00 to 10:00.
    const QDateTime start = fields.allDay ? QDateTime(ShownTime(fields.start).date(), QTime(9, 0))
                                          : ShownTime(fields.start);
    // A timed end before the start is shown at the start. The snapshot is taken afterwards, so
    // this adjustment does not count as a change by the user.
    const QDateTime end = fields.allDay
                              ? QDateTime(LastDayOf(fields.start, fields.end), QTime(10, 0))
                              : std::max(start, ShownTimeIn(fields.end, fields.start));
    // The start goes first because its handler moves the end along. For an event from 13:00 to
    // 15:30 with a distance of 3600, the end jumps to 14:00 and is then set to 15:30, which makes
    // the distance 9000. In the other order the end would be shifted away from its real time.
    DTstart->setDateTime(start);
    DTend->setDateTime(end);
    const QString words = fields.customRule.empty()
                              ? QStringLiteral("カスタム")
                              : QStringLiteral("カスタム: %1")
                                    .arg(QString::fromStdString(RepeatWords(fields.customRule)));
    std::optional<QDate> lastDay;
    if (fields.repeat && !fields.repeat->until.empty()) {
        lastDay = LastDayOfUntil(fields.repeat->until, fields.start);
    }
    // Gives the last-day field a useful date before the rule is shown; lastDay below is empty when
    // the rule has no until.
    Repeat->setLastDay(start.date().addMonths(1));
    Repeat->showRule(fields.repeat, words, start.date(), lastDay);
    ListAlarms(CBalarm, fields.alarm);
    // Must stay last. Taken earlier, the snapshot would miss values filled in after it, and those
    // would later look like the user's changes.
    Shown = shownControls();
}

// Has to follow showFields, which fills the controls. The details button stays usable, so the zone
// can still be looked at, though not changed.
void TEventForm::showReadOnly() {
    LBreadOnly->setText(Setup.readOnlyReason);
    LBreadOnly->show();
    for (QWidget* input : std::initializer_list<QWidget*>{
             Esummary, CallDay, DTstart, DTend, Elocation, Mmemo, CBcalendar, CBalarm, CBzone}) {
        input->setEnabled(false);
    }
    Repeat->setEnabled(false);
    BTNok->hide();
    BTNcancel->hide();
    BTNdelete->hide();
    BTNclose->show();
    BTNclose->setFocus();
}

// Values are taken just as the widgets hold them, without trimming, so two snapshots differ only
// where a control does.
ShownControls TEventForm::shownControls() const {
    return ShownControls{
        Esummary->text(),      Elocation->text(),   Mmemo->toPlainText(),
        CallDay->isChecked(),  DTstart->dateTime(), DTend->dateTime(),
        CBzone->currentText(), Repeat->state(),     CBalarm->currentData().toInt()};
}

// The start and (exclusive) end in the zone chosen: the event's own form unless another was.
std::pair<ItemTime, ItemTime> TEventForm::timesOfControls() const {
    if (CallDay->isChecked()) {
        // The end edit shows the last day, so one day is added to get the exclusive end.
        return {DateTime(DTstart->date()), DateTime(DTend->date().addDays(1))};
    }
    // Needs Setup.existing to be set; editOfControls returns before calling this when it is not.
    const ItemTime& own = Setup.existing->start;
    return {TimeInChosenZone(CBzone, DTstart->dateTime(), own),
            TimeInChosenZone(CBzone, DTend->dateTime(), own)};
}

EventEdit TEventForm::editOfControls() {
    EventEdit edit;
    if (!Setup.existing) {
        return edit;
    }
    const ShownControls now = shownControls();
    if (now.summary != Shown.summary) {
        edit.summary = now.summary.trimmed().toStdString();
    }
    if (now.location != Shown.location) {
        edit.location = now.location.trimmed().toStdString();
    }
    if (now.memo != Shown.memo) {
        edit.description = now.memo.toStdString();
    }
    const auto [start, end] = timesOfControls();
    // Two tests are needed. The snapshot test leaves untouched times alone even where the controls
    // show them differently from the event, as with an end raised to its start. SameTime then
    // keeps only the side that moved: changing 9:00-10:00 to 9:00-11:00 sets just the end.
    if (now.allDay != Shown.allDay || now.start != Shown.start || now.end != Shown.end ||
        now.zone != Shown.zone) {
        if (!SameTime(start, Setup.existing->start)) {
            edit.start = start;
        }
        if (!SameTime(end, Setup.existing->end)) {
            edit.end = end;
        }
    }
    if (!Setup.occurrence && now.repeat != Shown.repeat && !Repeat->isCustom()) {
        QString problem;
        // A repeat that cannot be read is left out without a message; applyEdit has made the same
        // check before and shown the reason.
        if (std::optional<RepeatOfControls> read = Repeat->read(DTstart->date(), problem)) {
            if (read->lastDay) {
                // The limit is worked out from the start as edited, not from the event's earlier
                // one.
                read->rule.until = UntilOfLastDay(*read->lastDay, start);
            }
            edit.repeat = EditRepeat<decltype(edit.repeat)::value_type>(read->rule);
        }
    }
    if (now.alarm != Shown.alarm) {
        edit.alarm = ChosenAlarm(CBalarm);
    }
    return edit;
}

// Checks only what the user changed, so an event that came without a title can still get a new
// place or note.
void TEventForm::applyEdit() {
    const ShownControls now = shownControls();
    if (now.summary != Shown.summary && now.summary.trimmed().isEmpty()) {
        refuse(QStringLiteral("件名を入力してください。"));
        return;
    }
    // An event written without an end keeps ending at its start.
    const bool timesChanged =
        now.allDay != Shown.allDay || now.start != Shown.start || now.end != Shown.end;
    if (timesChanged && !timesAreSound(Shown.start == Shown.end)) {
        return;
    }
    QString problem;
    // The same conditions as in editOfControls, so the two have to be changed together; otherwise
    // a repeat could be dropped without the user being told.
    if (!Setup.occurrence && now.repeat != Shown.repeat && !Repeat->isCustom() &&
        !Repeat->read(DTstart->date(), problem)) {
        refuse(problem);
        return;
    }
    const EventEdit edit = editOfControls();
    const bool changed = edit.summary || edit.location || edit.description || edit.start ||
                         edit.end || edit.repeat || edit.alarm;
    // With nothing changed, the dialog closes without calling back. When the callback returns
    // false it stays open, and if showFields was called meanwhile, the next OK compares with the
    // newer event.
    if (!changed || (Setup.applyEdit && Setup.applyEdit(edit))) {
        accept();
    }
}

// A finished delete ends in accept, just as a saved edit does, so the dialog's result alone does
// not tell them apart.
void TEventForm::BTNdeleteClick() {
    if (Setup.removeEvent && Setup.removeEvent()) {
        accept();
    }
}

} // namespace tavrene
