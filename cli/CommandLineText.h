#pragma once
// What the command line prints, in Japanese when the locale is Japanese, else in English.

#include "cli/AddEventCommand.h"
#include "cli/CommandLine.h"

#include <QString>

namespace tavrene {

// Whether messages are to be in Japanese: LANGUAGE, then the locale of messages (LC_ALL,
// LC_MESSAGES, LANG), as the C library chooses.
bool UsesJapaneseMessages();

// --help's text, ending with a newline.
QString UsageText(bool japanese);

// The one line for a usage error, without the newline.
QString UsageErrorLine(const CommandRequest& request, bool japanese);

// The one line for a file that could not be written, without the newline.
QString WriteFailureLine(const QString& path, const QString& reason, bool japanese);

// The agenda's texts.
QString AllDayText(bool japanese);                                            // 終日
QString MonthHeading(int year, int month, const QString& era, bool japanese); // with newline
// weekday 0 = Sunday; without the newline.
QString DayHeading(int year, int month, int day, int weekday, bool japanese);
QString CalendarMissingLine(const QString& path, bool japanese);
QString UnreadableItemsLine(const QString& path, int files, int events, bool japanese);
// One line for each event whose recurrence stopped at a limit, naming it and its calendar.
QString LimitedEventLine(const QString& path, const QString& summary, bool japanese);

// --add-event's calendar that cannot take the event, and the settings that show none that can.
QString AddEventCalendarLine(const QString& path, const VdirCheck& check, bool japanese);
QString NoWritableCalendarLine(bool japanese);

} // namespace tavrene
