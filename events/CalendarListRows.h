#pragma once
// The rows of the calendars dialog's list: one entry of the list a row, showing its name, colour
// and counts as read, and keeping what the user chose for it (shown, name, colour, read-only).

#include "events/CalendarReading.h"
#include "settings/AppSettings.h"

class QString;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavrene {

enum CalendarColumn {
    ColumnName,
    ColumnEvents,
    ColumnUnread,
    ColumnReadOnly,
    ColumnPath,
    ColumnCount
};

// A new row at the end of the list for the entry, its counts not known yet.
QTreeWidgetItem* NewSourceRow(QTreeWidget* list, const CalendarSource& source);

// The entry a row stands for, with the user's choices.
CalendarSource SourceOfRow(const QTreeWidgetItem* row);

// Shows what a read found for the row's entry (null: being read), the user's name and colour
// over the calendar's own.
void ShowSourceRead(QTreeWidgetItem* row, const SourceState* read);

// Takes the name typed over the row's as the user's name for its entry; false when none is
// left (blank, or not one the settings can keep): the calendar's own is to be read again.
bool TakeTypedName(QTreeWidgetItem* row);
void SetChosenColor(QTreeWidgetItem* row, std::uint32_t rgb);

} // namespace tavrene
