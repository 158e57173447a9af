#pragma once
// What the command line prints, in Japanese when the locale is Japanese, else in English.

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

} // namespace tavrene
