#pragma once
// An event's times between its item's form (ItemTime: a date, a UTC, floating or zoned time)
// and the event dialog's edits, which show the wall clock in the event's own zone.

#include "ical/ItemPatch.h"
#include "ical/ItemTime.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <string>
#include <type_traits>

namespace tavrene {

// The wall clock as written, as a local date and time: the edits show it without its zone.
QDateTime ShownTime(const ItemTime& time);

// time's wall clock in like's zone: an end written in another zone than its start (or in UTC)
// shows in the start's. As written when either zone is unknown or floating.
QDateTime ShownTimeIn(const ItemTime& time, const ItemTime& like);

// The last day a whole-day event covers: the day before its end, never before its start.
QDate LastDayOf(const ItemTime& start, const ItemTime& end);

ItemTime DateTime(QDate day);

// A wall-clock time: UTC, floating (zone empty) or in zone.
ItemTime WallTime(const QDateTime& wall, bool utc, const QString& zone);

// UNTIL for a series ending on last and starting at start: a date for a date, the day's last
// second for a floating time, else that second in start's zone, in UTC.
std::string UntilOfLastDay(QDate last, const ItemTime& start);

// The day an UNTIL value ends a series on, in the zone of its start; invalid when it is none.
QDate LastDayOfUntil(const std::string& until, const ItemTime& start);

// A repeat as EventEdit holds it: the whole rule, or only its choice where the model takes no
// more.
template <class Repeat> Repeat EditRepeat(const RepeatRule& rule) {
    if constexpr (std::is_same_v<Repeat, RepeatRule>) {
        return rule;
    } else {
        return rule.choice;
    }
}

} // namespace tavrene
