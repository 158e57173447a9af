#pragma once
// What a command's pages show (--print-pdf, --agenda): the settings' choices, with the flags
// given turning more on.

#include "print/RangePrint.h"
#include "settings/AppSettings.h"

namespace tavrene {

// A flag turns its item on; which 選日 --senjitsu shows stays the settings' choice. The user's
// calendars are left to the caller.
PageOptions ShownPageOptions(const PageOptions& given, const AppSettings& settings);

} // namespace tavrene
