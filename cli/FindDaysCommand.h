#pragma once
// --find-days: the days of a span that fit weekdays, 六曜, 選日, 十二直 and 二十八宿 given by
// name, one a line on standard output. Its --rokuyo, --senjitsu and --choku take lists of names,
// where the other modes take them as flags, so it has a parser of its own.

#include "calendar/DaySearch.h"
#include "cli/CommandLine.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrene {

// The request of a command line that asks for --find-days; nothing when it does not (the
// words "--find-days" given as another option's value). arguments: the program's own, program
// name first.
std::optional<CommandRequest> ParseFindDays(const QStringList& arguments, QDate today);

// YYYY-MM-DD<TAB>曜日<TAB>六曜<TAB>選日 separated by spaces<TAB>the holiday's name, a line a
// day, with the newline.
QString FoundDaysTsv(const std::vector<FoundDay>& days);

// Prints the days the request asks for and gives the exit code.
int RunFindDays(const CommandRequest& request);

} // namespace tavrene
