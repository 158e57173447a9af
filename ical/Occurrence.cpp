#include "ical/Occurrence.h"

#include <tuple>

namespace tavrene {

bool ShownBefore(const Occurrence& a, const Occurrence& b) {
    return std::tie(a.start, a.end, a.summary, a.calendar) <
           std::tie(b.start, b.end, b.summary, b.calendar);
}

} // namespace tavrene
