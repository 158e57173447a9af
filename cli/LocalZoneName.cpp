/*
 * Finds the zone's name by cutting it out of a path into the zone database and accepting it only
 * if a regular file of that name exists there. The overload without arguments gathers TZ and the
 * link target of /etc/localtime; the other decides between them from its arguments and the
 * database folder. An empty string means "no name" at every step, so failures pass through without
 * special handling.
 */
#include "cli/LocalZoneName.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tavrene {

namespace {

namespace fs = std::filesystem;

// A name inside the database, never a path that leaves it.
bool IsRelativeZoneName(const std::string& name) {
    // Refusing the empty name matters too, since NameInDatabase returns one when it finds no
    // database folder.
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The part of an absolute path after the database's folder; "posix/" and "right/" hold the same
// zones under the same names.
std::string NameInDatabase(const std::string& path, const std::string& zoneinfo) {
    const std::string folder = zoneinfo + "/";
    std::size_t at = path.find(folder);
    std::size_t length = folder.size();
    if (at == std::string::npos) {
        // A relative link: "../usr/share/zoneinfo/Asia/Tokyo".
        at = path.find("zoneinfo/");
        // sizeof counts the closing null, hence the - 1. In the example the match is at 13 and the
        // length 9, so the name starts at 22.
        length = sizeof "zoneinfo/" - 1;
    }
    if (at == std::string::npos) {
        return {};
    }
    std::string name = path.substr(at + length);
    for (const char* variant : {"posix/", "right/"}) {
        if (name.starts_with(variant)) {
            name.erase(0, std::char_traits<char>::length(variant));
        }
    }
    return name;
}

std::string IfInDatabase(const std::string& name, const std::string& zoneinfo) {
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing. A folder such as "Asia" is
    // refused, as is "JST-9" when no such file exists.
    if (!IsRelativeZoneName(name) || !fs::is_regular_file(fs::path(zoneinfo) / name, error)) {
        return {};
    }
    return name;
}

} // namespace

// A set TZ decides alone: if it yields no name, even when empty, the link is not consulted.
std::string LocalZoneName(const char* tz, const std::string& localtimeTarget,
                          const std::string& zoneinfo) {
    if (tz != nullptr) {
        std::string name = tz;
        // The colon goes first so that ":/usr/share/zoneinfo/Asia/Tokyo" is then seen as an
        // absolute path.
        if (name.starts_with(':')) {
            name.erase(0, 1);
        }
        if (name.starts_with('/')) {
            name = NameInDatabase(name, zoneinfo);
        }
        return IfInDatabase(name, zoneinfo);
    }
    return IfInDatabase(NameInDatabase(localtimeTarget, zoneinfo), zoneinfo);
}

std::string LocalZoneName() {
    std::error_code error;
    const fs::path target = fs::read_symlink("/etc/localtime", error);
    return LocalZoneName(std::getenv("TZ"), error ? std::string() : target.string());
}

} // namespace tavrene
