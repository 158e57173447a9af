// The local zone's IANA name, from TZ or /etc/localtime's link, and none where there is no name
// a reader could look up.

#include "cli/LocalZoneName.h"

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST(LocalZoneNameTest, FromTzThenTheLinkOfLocaltime) {
    const struct {
        const char* tz; // nullptr: unset
        const char* link;
        const char* name;
    } cases[] = {
        {"Asia/Tokyo", "", "Asia/Tokyo"},
        {":America/New_York", "/usr/share/zoneinfo/Asia/Tokyo", "America/New_York"},
        {":/usr/share/zoneinfo/Europe/Berlin", "", "Europe/Berlin"},
        {"/usr/share/zoneinfo/posix/Asia/Tokyo", "", "Asia/Tokyo"},
        // POSIX rules, an empty TZ (UTC by the C library), a path out of the database: no name,
        // and /etc/localtime is not asked, as the C library does not ask it either.
        {"JST-9", "/usr/share/zoneinfo/Asia/Tokyo", ""},
        {"", "/usr/share/zoneinfo/Asia/Tokyo", ""},
        {"Nowhere/Town", "", ""},
        {"../../../etc/passwd", "", ""},
        {":/etc/passwd", "", ""},
        {nullptr, "/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
        {nullptr, "../usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
        {nullptr, "/usr/share/zoneinfo/right/America/New_York", "America/New_York"},
        // A copied file, not a link.
        {nullptr, "", ""},
        {nullptr, "/usr/share/zoneinfo/../../../etc/passwd", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalZoneName(c.tz, c.link), c.name)
            << (c.tz != nullptr ? c.tz : "(unset)") << " " << c.link;
    }
}

} // namespace
} // namespace tavrene
