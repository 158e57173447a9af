#pragma once
// The event dialog's alarm and zone lists: their items, the event's own alarm or zone shown
// among them (added when they lack it), and what the chosen item stands for.

#include "ical/ItemPatch.h"
#include "ical/ItemTime.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QComboBox;

namespace tavrene {

// The alarm choices; with alarm unset, a first item keeping the event's alarms as they are,
// chosen; an alarm the choices lack, added in its place.
void ListAlarms(QComboBox* box, const std::optional<AlarmChoice>& alarm);

// The alarm chosen; nothing for the item keeping the event's alarms.
std::optional<AlarmChoice> ChosenAlarm(const QComboBox* box);

// The system's IANA zones; with unnamedLocal, first a local zone without a name.
void ListZones(QComboBox* box, bool unnamedLocal);

// zone chosen (added when missing); an empty one: the local zone without a name.
void ShowZone(QComboBox* box, const QString& zone);

// The zone of a time: its TZID, UTC, or an item for times without a zone; a date shows
// dateZone.
void ShowZoneOf(QComboBox* box, const ItemTime& time, const QString& dateZone);

// The local zone without a name is chosen: its times go out in UTC.
bool IsUnnamedLocalZone(const QComboBox* box);

// A wall-clock time in the zone chosen. "UTC" is a UTC time unless own names a zone "UTC".
ItemTime TimeInChosenZone(const QComboBox* box, const QDateTime& wall, const ItemTime& own);

} // namespace tavrene
