/*
 * Works out which calendars lie at a path the user gave. LocateCalendars tells a file from a
 * folder, and ListFolder sorts a folder's entries into calendar files, metadata and subfolders.
 * Those findings decide whether the folder is itself a calendar or a root whose subfolders are
 * calendars. The search goes no deeper than one level below the given path.
 */
#include "ical/CalendarLocation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tavrene {

namespace {

namespace fs = std::filesystem;

// The name must have something before the ending, and the case counts: "a.ics" qualifies, ".ics"
// and "a.ICS" do not.
bool IsCalendarFileName(const std::string& name) {
    return name.size() > 4 && name[0] != '.' && name.compare(name.size() - 4, 4, ".ics") == 0;
}

bool IsVdirMetadata(const std::string& name) {
    return name == "displayname" || name == "color";
}

struct FolderListing {
    std::vector<std::string> calendarFiles;
    std::vector<std::string> subfolders;
    bool metadata = false;
};

// One level, without recursion; an entry whose type cannot be known (a broken link, a loop)
// is taken for a file when its name says so.
FolderListing ListFolder(const fs::path& folder) {
    FolderListing listing;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // The name is tested before the type, so a folder called "x.ics" is also listed as a file.
        if (IsCalendarFileName(name)) {
            listing.calendarFiles.push_back(it->path().string());
        } else if (IsVdirMetadata(name)) {
            listing.metadata = true;
        } else if (name[0] != '.' && it->is_directory(typeError)) {
            listing.subfolders.push_back(it->path().string());
        }
    }
    // Directory iteration has no defined order; sorting gives the same calendars and files in the
    // same order on each run.
    std::sort(listing.calendarFiles.begin(), listing.calendarFiles.end());
    std::sort(listing.subfolders.begin(), listing.subfolders.end());
    return listing;
}

CalendarLocation FolderCalendar(const std::string& path, std::vector<std::string> files) {
    return CalendarLocation{path, true, std::move(files)};
}

} // namespace

std::vector<CalendarLocation> LocateCalendars(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        return {};
    }
    // A path that is not a folder is taken as one calendar whatever its name; the .ics ending
    // matters only inside folders.
    if (!fs::is_directory(status)) {
        return {CalendarLocation{path, false, {path}}};
    }
    FolderListing listing = ListFolder(path);
    // Calendar files or metadata win over subfolders: a folder with one .ics file and three
    // subfolders is one calendar, and the subfolders are ignored.
    if (!listing.calendarFiles.empty() || listing.metadata || listing.subfolders.empty()) {
        return {FolderCalendar(path, std::move(listing.calendarFiles))};
    }
    std::vector<CalendarLocation> calendars;
    for (const std::string& subfolder : listing.subfolders) {
        // A subfolder becomes a calendar even when it has no .ics files; its own subfolders are
        // not looked into.
        calendars.push_back(FolderCalendar(subfolder, ListFolder(subfolder).calendarFiles));
    }
    return calendars;
}

} // namespace tavrene
