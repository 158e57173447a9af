/*
 * Collects the calendars a new event may go to, runs the modal event form on them and returns the
 * path of the item the form wrote. While the form is open, its callback can make the default
 * calendar, which changes the caller's source list at once. The events service gets the changed
 * list only after the form has closed.
 */
#include "app/NewEventCommand.h"

#include "cli/AddEventCommand.h"
#include "cli/LocalZoneName.h"
#include "events/CalendarFolder.h"
#include "events/EventsService.h"
#include "ical/NewEventItem.h"
#include "platform/ErrorMessage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace tavrene {

namespace {

constexpr char kDefaultColor[] = "#3a87ad";

// Until the service has read the source, the folder's own name and an invalid colour stand in.
// Once it has, the first calendar read from that path supplies both.
WritableCalendar Described(const CalendarSource& source, const CalendarsState* state) {
    const QString path = QString::fromStdString(source.path);
    WritableCalendar calendar{QFileInfo(path).fileName(), QColor(), path};
    if (state == nullptr) {
        return calendar;
    }
    for (const SourceState& read : state->sources) {
        if (read.source.path == source.path && !read.calendars.empty()) {
            calendar.name = QString::fromStdString(read.calendars.front().name);
            calendar.color = QColor::fromRgb(read.calendars.front().color);
        }
    }
    return calendar;
}

} // namespace

std::vector<WritableCalendar> WritableCalendars(const std::vector<CalendarSource>& sources,
                                                const CalendarsState* state) {
    std::vector<WritableCalendar> calendars;
    for (const CalendarSource& source : sources) {
        if (IsWritableCalendar(source)) {
            calendars.push_back(Described(source, state));
        }
    }
    return calendars;
}

QString DefaultCalendarFolder() {
    return CalendarsHome() + QStringLiteral("/予定");
}

std::optional<WritableCalendar> CreateDefaultCalendar(QWidget* owner, const QString& folder,
                                                      std::vector<CalendarSource>& sources) {
    QString error =
        CreateCalendarFolder(folder, QStringLiteral("予定"), QString::fromLatin1(kDefaultColor));
    const bool made = error.isEmpty();
    // The check runs even when creation failed, but the creation error is the one shown. The errno
    // text is used only if creation succeeded, and the fixed sentence only if the check gave no
    // errno.
    const VdirCheck check = CheckWritableVdir(folder.toStdString());
    if (!made || check.problem != VdirProblem::None) {
        if (error.isEmpty()) {
            error = check.error != 0 ? QString::fromLocal8Bit(std::strerror(check.error))
                                     : QStringLiteral("予定を書き込めるフォルダではありません。");
        }
        ShowErrorMessage(owner, QStringLiteral("カレンダー「予定」を作成できませんでした。\n%1\n%2")
                                    .arg(folder, error));
        return std::nullopt;
    }
    const std::string path = folder.toStdString();
    // A folder already listed is switched back to shown instead of being added twice. Paths are
    // compared as exact text.
    const auto listed = std::find_if(sources.begin(), sources.end(),
                                     [&](const CalendarSource& s) { return s.path == path; });
    if (listed != sources.end()) {
        listed->shown = 1;
    } else {
        sources.push_back(CalendarSource{path});
    }
    // The colour is read back rather than taken from kDefaultColor, because a color file that was
    // already there is kept. If it cannot be opened, the colour stays invalid.
    QFile color(folder + QStringLiteral("/color"));
    const QColor shade = color.open(QIODevice::ReadOnly)
                             ? QColor(QString::fromUtf8(color.readAll().trimmed()))
                             : QColor();
    return WritableCalendar{QStringLiteral("予定"), shade, folder};
}

QString OpenNewEventForm(QWidget* owner, QDate day, QDateTime now,
                         std::vector<CalendarSource>& sources, EventsService& events) {
    // Refreshes the C library's time zone before the name is looked up. A name that is not a
    // system zone reaches the form as an empty string.
    tzset();
    std::string zone = LocalZoneName();
    EventFormSetup setup;
    setup.day = day;
    setup.now = std::move(now);
    setup.zone = IsSystemZone(zone) ? QString::fromStdString(zone) : QString();
    setup.calendars = WritableCalendars(sources, events.state().get());
    setup.productVersion = QStringLiteral(TAVRENE_VERSION_FULL);
    bool listChanged = false;
    // The captured references stay valid because the form runs and ends within this function.
    setup.createCalendar = [&](QWidget* dialog) {
        std::optional<WritableCalendar> made =
            CreateDefaultCalendar(dialog, DefaultCalendarFolder(), sources);
        listChanged = made.has_value();
        return made;
    };
    TEventForm form(owner, std::move(setup));
    const bool written = form.exec() == QDialog::Accepted;
    // This does not depend on written: a calendar made before the form was cancelled stays in the
    // list.
    if (listChanged) {
        events.setSources(sources);
    }
    return written ? form.writtenPath() : QString();
}

} // namespace tavrene
