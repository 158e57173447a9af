/*
 * Carries the user's changes to events from the window into their item files. An action opens the
 * occurrence, which reads its item, builds a patch from exactly those bytes and hands it to write,
 * which stores it under the tag of that read, records the step, has the service take the item in
 * again and sends the signals. For an event that repeats, the user is first asked whether the
 * occurrence or the series is meant, unless the edit touches the repeat itself. Undo and redo skip
 * the patching and put back recorded bytes through the history.
 */
#include "events/EventEditing.h"

#include "events/EventQuestions.h"
#include "events/EventsService.h"
#include "events/TDayEventsForm.h"
#include "events/TEventForm.h"
#include "platform/ErrorMessage.h"

#include <QDateTime>

#include <cerrno>
#include <utility>

namespace tavrene {

struct EventEditing::Opened {
    OccurrenceItem item;
    // Bytes and tag of one read belong together: patches are made from the bytes and written under
    // the tag, so they must be replaced as a pair.
    ItemBytes read;
    ReadFields fields;   // of the occurrence (or of the event, when it does not repeat)
    std::string summary; // for the questions
};

namespace {

std::int64_t NowUtc() {
    return QDateTime::currentSecsSinceEpoch();
}

std::int64_t DayOf(const ItemTime& time) {
    return DayOfWallSecond(WallOf(time));
}

// A start and end of one occurrence turned into the series' own: the same time of day on the
// master's date moved by as many days as the occurrence moved, and the same length.
void ToSeriesTimes(EventEdit& edit, const EventFields& occurrence, const EventFields& master) {
    // An edit without times must pass unchanged, or the occurrence's time of day would be written
    // over the series' own.
    if (!edit.start && !edit.end) {
        return;
    }
    const ItemTime start = edit.start ? *edit.start : occurrence.start;
    // With a master on the 3rd at 10:00, an occurrence of the 17th changed to the 18th, 14:00 to
    // 15:30, has moved by 1 day. The series then starts on the 4th at 14:00 and ends 90 minutes
    // later.
    const std::int64_t moved = DayOf(start) - DayOf(occurrence.start);
    const std::int64_t masterDay = DayOf(master.start) + moved;
    ItemTime seriesStart = MovedBy(start, (masterDay - DayOf(start)) * kSecondsPerDay);
    if (edit.end) {
        edit.end = MovedBy(seriesStart, WallOf(*edit.end) - WallOf(start));
    }
    edit.start = seriesStart;
}

QString QuestionSummary(const std::string& summary) {
    return summary.empty() ? QStringLiteral("(件名なし)") : QString::fromStdString(summary);
}

QString EntryText(const Occurrence& occurrence, std::int64_t day, const QString& calendar) {
    QString when = QStringLiteral("終日");
    if (!occurrence.allDay) {
        const auto clock = [](std::int64_t wall) {
            // Leaves the seconds since midnight: 32700 gives "9:05", with the minutes padded to
            // two digits and the hour not.
            const std::int64_t inDay = wall - DayOfWallSecond(wall) * kSecondsPerDay;
            return QStringLiteral("%1:%2")
                .arg(inDay / 3600)
                .arg((inDay % 3600) / 60, 2, 10, QLatin1Char('0'));
        };
        const bool startsToday = FirstDayOf(occurrence) == day;
        const bool endsToday = LastDayOf(occurrence) == day;
        // An event over several days shows a clock only where it begins or ends: "22:00〜" on its
        // first day, "〜1:00" on its last and a bare "〜" between them.
        when = QStringLiteral("%1〜%2").arg(startsToday ? clock(occurrence.start) : QString(),
                                            endsToday ? clock(occurrence.end) : QString());
    }
    // The arguments go in through one arg call, so a "%3" typed into a summary stays text and is
    // not filled in.
    return QStringLiteral("%1 %2 (%3)").arg(when, QuestionSummary(occurrence.summary), calendar);
}

} // namespace

// An empty text means that nothing was refused. readOnlyReason passes it on, and move and remove
// take an empty reason as leave to go ahead.
QString RefusalText(ItemRefusal refusal) {
    switch (refusal) {
    case ItemRefusal::None:
        return {};
    case ItemRefusal::Invitation:
        return QStringLiteral(
            "この予定は招待です。ここで変更すると主催者の予定と食い違うため、変更できません。");
    case ItemRefusal::NoSuchEvent:
        return QStringLiteral("この予定はファイルに見つかりません。");
    case ItemRefusal::ExceptionsOrphaned:
        return QStringLiteral("この繰り返しにすると、個別に変更・削除した回が失われるため、"
                              "変更できません。");
    case ItemRefusal::BadEdit:
        return QStringLiteral("終了が開始より前か、この予定には使えない変更です。");
    case ItemRefusal::CheckFailed:
        return QStringLiteral("書き込む内容を確かめたところ、変更しない部分まで変わるため、"
                              "書き込みませんでした。");
    // Listed by name rather than under a default, so that compilers which check enum switches can
    // point out a new refusal without a text.
    case ItemRefusal::NotAnItem:
    case ItemRefusal::BrokenProperty:
    case ItemRefusal::ThisAndFuture:
    case ItemRefusal::UnknownZone:
        break;
    }
    return QStringLiteral("この予定のファイルは正確に読み取れないため、変更できません。");
}

// The window is also the QObject parent and deletes this object with itself. The service is held
// by reference and has to outlive it.
EventEditing::EventEditing(QWidget* window, EventsService& events,
                           std::function<bool(const std::string&)> isWritable)
    : QObject(window), window_(window), events_(events), isWritable_(std::move(isWritable)) {}

void EventEditing::created(const QString& itemPath) {
    const std::string path = itemPath.toStdString();
    const ItemBytes read = ReadItem(path);
    // The calendar is the folder holding the item, so the path needs at least one slash.
    const std::string calendar = path.substr(0, path.rfind('/'));
    if (read.result.ok()) {
        // With no bytes before, undoing this step deletes the file. When the item could not be
        // read there is nothing to compare against later, so no step is recorded, but the page is
        // still told.
        history_.record({calendar, path, std::nullopt, read.bytes});
        emit historyChanged();
    }
    // The service hears of the item before itemsChanged is sent, here as in write and stepDone,
    // because slots of that signal may ask it for events at once.
    events_.itemWritten(calendar, path);
    emit itemsChanged();
}

std::optional<EventEditing::Opened> EventEditing::open(const PageEvents& month,
                                                       const Occurrence& occurrence) {
    std::optional<OccurrenceItem> item = ItemOfOccurrence(month, occurrence);
    if (!item) {
        return std::nullopt;
    }
    // The page's summary stands in until reopen finds one in the file, and it stays when a later
    // read fails.
    Opened opened{std::move(*item), {}, {}, occurrence.summary};
    reopen(opened);
    if (!opened.read.result.ok()) {
        ShowErrorMessage(window_, QStringLiteral("予定のファイルを読めませんでした。\n%1\n%2")
                                      .arg(QString::fromStdString(opened.item.itemPath),
                                           QString::fromLocal8Bit(opened.read.result.reason())));
        return std::nullopt;
    }
    // Past this check fields.fields is set, and edit and move use it without testing again. After
    // a later reopen that no longer holds.
    if (!opened.fields.fields) {
        ShowErrorMessage(window_, RefusalText(opened.fields.verdict.refusal));
        return std::nullopt;
    }
    return opened;
}

// Replaces bytes, tag and fields together. When the read fails the fields are emptied, so nothing
// from the older version is mixed with the new result.
void EventEditing::reopen(Opened& opened) {
    opened.read = ReadItem(opened.item.itemPath);
    opened.fields = opened.read.result.ok() ? ReadEventFields(opened.read.bytes, opened.item.target)
                                            : ReadFields{};
    if (opened.fields.fields) {
        opened.summary = opened.fields.fields->summary;
    }
}

// The reasons that do not depend on the event's own text come first. edit hands the answer to the
// dialog, which still opens, while move and remove show it and stop.
QString EventEditing::readOnlyReason(const Opened& opened) const {
    if (!isWritable_(opened.item.calendarPath)) {
        return QStringLiteral("このカレンダーは読み取り専用です。");
    }
    if (opened.item.spread) {
        return QStringLiteral(
            "この予定は複数のファイルに分かれて書かれているため、変更できません。");
    }
    return RefusalText(opened.fields.verdict.refusal);
}

void EventEditing::edit(const PageEvents& month, const Occurrence& occurrence) {
    std::optional<Opened> opened = open(month, occurrence);
    if (!opened) {
        return;
    }
    const UserCalendar& calendar = CalendarOf(month, occurrence);
    EventFormSetup setup;
    setup.now = QDateTime::currentDateTime();
    setup.day = setup.now.date();
    // Only the event's own calendar is offered, as the patches made here rewrite an item in place
    // and do not carry it to another calendar.
    setup.calendars = {WritableCalendar{QString::fromStdString(calendar.name),
                                        QColor::fromRgb(calendar.color),
                                        QString::fromStdString(calendar.path)}};
    setup.existing = opened->fields.fields;
    setup.readOnlyReason = readOnlyReason(*opened);
    // The callbacks need the dialog as owner of their messages, yet they go into the setup before
    // the dialog exists. They capture this pointer by reference and see its value once it is set
    // below, so they must not run while TEventForm is being constructed.
    TEventForm* form = nullptr;
    setup.applyEdit = [&](const EventEdit& edit) { return applyEdit(form, *opened, edit); };
    setup.removeEvent = [&] { return removeOpened(form, *opened); };
    TEventForm dialog(window_, std::move(setup));
    form = &dialog;
    dialog.exec();
}

bool EventEditing::applyEdit(TEventForm* owner, Opened& opened, const EventEdit& edit) {
    const OccurrenceItem& item = opened.item;
    PatchResult patch;
    // A target without an occurrence is an event that does not repeat, so there is no scope to ask
    // about.
    if (!item.target.occurrence) {
        patch = EditSeries(opened.read.bytes, item.target.uid, edit, NowUtc());
    } else {
        // A changed repeat rule can only belong to the series, so the question is skipped.
        // Otherwise the user chooses.
        const EditScope scope =
            edit.repeat ? EditScope::Series
                        : AskEditScope(owner, QuestionSummary(opened.summary), EditAction::Change);
        if (scope == EditScope::Cancel) {
            return false;
        }
        if (scope == EditScope::Occurrence) {
            patch = EditOccurrence(opened.read.bytes, item.target, edit, NowUtc());
        } else {
            // The same uid without an occurrence gives the master's fields. They come from the
            // bytes already read, so they fit the patch made from them.
            const ReadFields master = ReadEventFields(opened.read.bytes, {item.target.uid, {}});
            if (!master.fields) {
                ShowErrorMessage(owner, RefusalText(master.verdict.refusal));
                return false;
            }
            EventEdit series = edit;
            ToSeriesTimes(series, *opened.fields.fields, *master.fields);
            patch = EditSeries(opened.read.bytes, item.target.uid, series, NowUtc());
        }
    }
    const Written written = write(owner, opened, patch);
    // After a conflict write has read the item again, and the dialog shows the new fields. If that
    // read failed there are none, and the dialog is left as it is.
    if (written == Written::Conflict && opened.fields.fields) {
        owner->showFields(*opened.fields.fields);
    }
    return written == Written::Yes;
}

void EventEditing::move(const PageEvents& month, const Occurrence& occurrence, std::int64_t days) {
    std::optional<Opened> opened = open(month, occurrence);
    if (!opened || days == 0) {
        return;
    }
    if (const QString reason = readOnlyReason(*opened); !reason.isEmpty()) {
        ShowErrorMessage(window_, reason);
        return;
    }
    const OccurrenceItem& item = opened->item;
    EventEdit edit;
    // Only the start is set. How the end follows is left to EditSeries and EditOccurrence, which
    // find it unset.
    edit.start = MovedBy(opened->fields.fields->start, days * kSecondsPerDay);
    PatchResult patch;
    if (!item.target.occurrence) {
        patch = EditSeries(opened->read.bytes, item.target.uid, edit, NowUtc());
    } else {
        const EditScope scope =
            AskEditScope(window_, QuestionSummary(opened->summary), EditAction::Move);
        if (scope == EditScope::Cancel) {
            return;
        }
        if (scope == EditScope::Occurrence) {
            patch = EditOccurrence(opened->read.bytes, item.target, edit, NowUtc());
        } else {
            const ReadFields master = ReadEventFields(opened->read.bytes, {item.target.uid, {}});
            if (!master.fields) {
                ShowErrorMessage(window_, RefusalText(master.verdict.refusal));
                return;
            }
            EventEdit series;
            // The master's own start is shifted, not the occurrence's, so an occurrence held at
            // another hour does not change the hour of the series. With days at -2, a master on
            // the 10th moves to the 8th.
            series.start = MovedBy(master.fields->start, days * kSecondsPerDay);
            patch = EditSeries(opened->read.bytes, item.target.uid, series, NowUtc());
        }
    }
    // The result can be dropped, as write has already shown any message and sent the signals.
    write(window_, *opened, patch);
}

void EventEditing::remove(const PageEvents& month, const Occurrence& occurrence) {
    std::optional<Opened> opened = open(month, occurrence);
    if (!opened) {
        return;
    }
    if (const QString reason = readOnlyReason(*opened); !reason.isEmpty()) {
        ShowErrorMessage(window_, reason);
        return;
    }
    // The question is asked in there, so deleting from the dialog and from the page behave alike.
    removeOpened(window_, *opened);
}

bool EventEditing::removeOpened(QWidget* owner, Opened& opened) {
    const OccurrenceItem& item = opened.item;
    const QString summary = QuestionSummary(opened.summary);
    PatchResult patch;
    if (!item.target.occurrence) {
        if (!ConfirmDelete(owner, summary)) {
            return false;
        }
        patch = DeleteEvent(opened.read.bytes, item.target.uid);
    } else {
        const EditScope scope = AskEditScope(owner, summary, EditAction::Delete);
        if (scope == EditScope::Cancel) {
            return false;
        }
        // Deleting the whole series takes the same path as an event that does not repeat:
        // DeleteEvent by uid.
        patch = scope == EditScope::Occurrence
                    ? DeleteOccurrence(opened.read.bytes, item.target, NowUtc())
                    : DeleteEvent(opened.read.bytes, item.target.uid);
    }
    return write(owner, opened, patch) == Written::Yes;
}

// Yes means the item holds what the edit asked for, No that nothing was written, and Conflict that
// the file had changed and opened now holds the result of a new read. A message has been shown for
// No and Conflict.
EventEditing::Written EventEditing::write(QWidget* owner, Opened& opened,
                                          const PatchResult& patch) {
    if (!patch.verdict.ok()) {
        ShowErrorMessage(owner, RefusalText(patch.verdict.refusal));
        return Written::No;
    }
    // An edit that changes nothing succeeds without touching the file, so undo never gets a step
    // with no effect.
    if (!patch.changed) {
        return Written::Yes;
    }
    const std::string& path = opened.item.itemPath;
    // When the patch leaves no event in the item, the file is deleted instead of being written
    // without content.
    const ItemResult result = patch.itemEmpty
                                  ? DeleteItem(path, opened.read.result.tag)
                                  : ReplaceItem(path, opened.read.result.tag, patch.text);
    if (result.outcome == ItemOutcome::ChangedOnDisk) {
        ShowErrorMessage(owner, QStringLiteral("この予定は他のプログラムで変更されました。\n"
                                               "新しい内容を表示します。"));
        events_.itemWritten(opened.item.calendarPath, path);
        reopen(opened);
        return Written::Conflict;
    }
    // A result that is not ok but has been applied counts as written: the file has changed, so the
    // history and the page must follow it.
    if (!result.ok() && !result.applied) {
        ShowErrorMessage(
            owner, QStringLiteral("予定を書き込めませんでした。\n%1\n%2")
                       .arg(QString::fromStdString(path), QString::fromLocal8Bit(result.reason())));
        return Written::No;
    }
    // Has to come before opened.read is replaced below, since the bytes from before the write are
    // still in it here.
    history_.record({opened.item.calendarPath, path, opened.read.bytes,
                     patch.itemEmpty ? std::nullopt : std::optional<std::string>(patch.text)});
    // The new text is paired with the result of this write, so a further edit on the same opened
    // item starts from what was just written and not from the first read.
    opened.read = ItemBytes{patch.text, result};
    events_.itemWritten(opened.item.calendarPath, path);
    emit historyChanged();
    emit itemsChanged();
    return Written::Yes;
}

void EventEditing::undo() {
    stepDone(history_.undo(), true);
}

void EventEditing::redo() {
    stepDone(history_.redo(), false);
}

void EventEditing::stepDone(const HistoryStep& step, bool undo) {
    const QString verb = undo ? QStringLiteral("元に戻せません") : QStringLiteral("やり直せません");
    switch (step.outcome) {
    // With no step there was nothing to try, so neither a message nor a signal is due.
    case HistoryOutcome::Empty:
        return;
    case HistoryOutcome::ChangedSince:
        ShowErrorMessage(
            window_,
            QStringLiteral("%1。この予定は、その後ほかのプログラムで変更されています。").arg(verb));
        break;
    case HistoryOutcome::Failed:
        ShowErrorMessage(window_, QStringLiteral("%1。\n%2\n%3")
                                      .arg(verb, QString::fromStdString(step.write.itemPath),
                                           QString::fromLocal8Bit(step.result.reason())));
        break;
    case HistoryOutcome::Done:
        events_.itemWritten(step.write.calendarPath, step.write.itemPath);
        emit itemsChanged();
        break;
    }
    // A done step changes stacks and an outdated one is dropped, so canUndo and canRedo may both
    // answer differently now.
    emit historyChanged();
}

void EventEditing::openDay(QDate day, const std::function<void()>& add) {
    const std::int64_t dayIndex = DayOfDate(day.year(), day.month(), day.day());
    // Asks the service anew on every call, as an edit made from the list changes the day. The
    // month is returned beside the copied occurrences because CalendarOf, edit and remove need it,
    // and the shared pointer keeps it alive while a dialog is open.
    const auto onDay = [this, day, dayIndex] {
        std::shared_ptr<const PageEvents> month = events_.eventsFor(day.year(), day.month());
        std::vector<Occurrence> list;
        if (month) {
            for (const Occurrence* occurrence : OccurrencesOnDay(*month, dayIndex)) {
                list.push_back(*occurrence);
            }
        }
        return std::make_pair(month, list);
    };
    const auto entries = [&] {
        std::vector<DayEventEntry> rows;
        const auto [month, list] = onDay();
        // When the service has no month the list is empty, so the null pointer is not dereferenced
        // in here.
        for (const Occurrence& occurrence : list) {
            const UserCalendar& calendar = CalendarOf(*month, occurrence);
            rows.push_back({EntryText(occurrence, dayIndex, QString::fromStdString(calendar.name)),
                            QColor::fromRgb(calendar.color), !isWritable_(calendar.path)});
        }
        return rows;
    };
    const auto act = [&](std::size_t index, bool removing) {
        const auto [month, list] = onDay();
        // The index counts rows that entries built from the same onDay order. If the day has
        // become shorter since then, an index past its end is ignored.
        if (index < list.size()) {
            removing ? remove(*month, list[index]) : edit(*month, list[index]);
        }
    };
    TDayEventsForm form(
        window_, day, entries, add, [&](std::size_t index) { act(index, false); },
        [&](std::size_t index) { act(index, true); });
    form.exec();
}

} // namespace tavrene
