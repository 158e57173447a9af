/*
 * Converts between ItemTime and Qt's dates and times, both for the clock the dialog shows and for
 * the UNTIL value of a series. ShownTime and WallTime carry the wall clock over digit by digit
 * without any zone arithmetic. Only where a moment has to be expressed in another zone is a real
 * QTimeZone taken from ZoneOf.
 */
#include "events/EditTimes.h"

#include <QTimeZone>

namespace tavrene {

namespace {

// The zone is invalid both for a floating time and for a name Qt does not know, so callers check
// isValid before converting.
QTimeZone ZoneOf(const ItemTime& time) {
    if (time.utc) {
        return QTimeZone::utc();
    }
    return time.zone.empty() ? QTimeZone() : QTimeZone(QByteArray::fromStdString(time.zone));
}

} // namespace

QDateTime ShownTime(const ItemTime& time) {
    return QDateTime(QDate(time.year, time.month, time.day),
                     QTime(time.hour, time.minute, time.second));
}

QDateTime ShownTimeIn(const ItemTime& time, const ItemTime& like) {
    const QDateTime wall = ShownTime(time);
    if (time.date || like.date || (time.utc == like.utc && time.zone == like.zone)) {
        return wall;
    }
    const QTimeZone from = ZoneOf(time);
    const QTimeZone to = ZoneOf(like);
    if (!from.isValid() || !to.isValid()) {
        return wall;
    }
    // An end at 03:00 UTC with a start in Asia/Tokyo becomes 12:00. The result is then rebuilt
    // from its date and time alone, which drops the zone again.
    const QDateTime moved = QDateTime(wall.date(), wall.time(), from).toTimeZone(to);
    return QDateTime(moved.date(), moved.time());
}

QDate LastDayOf(const ItemTime& start, const ItemTime& end) {
    const QDate first(start.year, start.month, start.day);
    // The end of a whole-day event is exclusive: from the 1st to the 4th, the last day is the 3rd.
    // An end equal to the start would give the day before it, hence the check below.
    const QDate last = QDate(end.year, end.month, end.day).addDays(-1);
    return last < first ? first : last;
}

ItemTime DateTime(QDate day) {
    ItemTime time;
    time.year = day.year();
    time.month = day.month();
    time.day = day.day();
    time.date = true;
    return time;
}

ItemTime WallTime(const QDateTime& wall, bool utc, const QString& zone) {
    ItemTime time = DateTime(wall.date());
    // DateTime marks its result as a date, which has to be taken back for a time of day to count.
    time.date = false;
    time.hour = wall.time().hour();
    time.minute = wall.time().minute();
    time.second = wall.time().second();
    time.utc = utc;
    time.zone = utc ? std::string() : zone.toStdString();
    return time;
}

std::string UntilOfLastDay(QDate last, const ItemTime& start) {
    if (start.date) {
        return last.toString(QStringLiteral("yyyyMMdd")).toStdString();
    }
    if (!start.utc && start.zone.empty()) {
        return last.toString(QStringLiteral("yyyyMMdd'T'235959")).toStdString();
    }
    // A zone Qt does not know (a TZID of the file's own) ends the day in UTC.
    const QTimeZone zone = ZoneOf(start);
    // For Asia/Tokyo, the 10th ends at 23:59:59 local time and is written as 14:59:59Z on the
    // 10th.
    const QDateTime end(last, QTime(23, 59, 59), zone.isValid() ? zone : QTimeZone::utc());
    return end.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString();
}

QDate LastDayOfUntil(const std::string& until, const ItemTime& start) {
    const QString text = QString::fromStdString(until);
    const QDate day = QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
    // Only the full 16-character UTC form is converted between zones. Other values give the day in
    // their first eight characters, or an invalid date when those are none.
    if (!text.endsWith(u'Z') || text.size() != 16 || !day.isValid()) {
        return day;
    }
    const QDateTime utc(day, QTime::fromString(text.mid(9, 6), QStringLiteral("HHmmss")),
                        QTimeZone::utc());
    const QTimeZone zone = ZoneOf(start);
    if (start.date || (!start.utc && start.zone.empty())) {
        return utc.toLocalTime().date();
    }
    // Falls back to UTC just as UntilOfLastDay does, so a day written there reads back as the same
    // day.
    return zone.isValid() ? utc.toTimeZone(zone).date() : utc.date();
}

} // namespace tavrene
