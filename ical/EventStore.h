#pragma once
// What one calendar holds once read: its series and the zones they point into. Internal to
// ical/; never changed after reading but for the note of series cut short, which is guarded,
// so readers on several threads may share it.

#include "ical/EventSeries.h"
#include "ical/ZoneSet.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tavrene {

struct EventStore {
    // First: the series point into it. Shared, so that a copy of the series may keep it.
    std::shared_ptr<ZoneSet> zones = std::make_shared<ZoneSet>();
    std::vector<EventSeries> series;
    // The full paths of the files read, in reading order (for a calendar read from text, its
    // name): EventSeries::file indexes it.
    std::vector<std::string> files;
    // The zones of items read again on their own after the calendar (CalendarWithItem), which
    // the series they gave point into.
    std::vector<std::shared_ptr<const ZoneSet>> itemZones;

    // The series (by index) whose expansion stopped at a limit in a span asked for so far;
    // spans are expanded on several threads.
    void noteLimited(std::size_t index) const {
        const std::lock_guard lock(limitedMutex_);
        limited_.insert(index);
    }
    std::set<std::size_t> limited() const {
        const std::lock_guard lock(limitedMutex_);
        return limited_;
    }

  private:
    mutable std::mutex limitedMutex_;
    mutable std::set<std::size_t> limited_;
};

} // namespace tavrene
