/*
 * Finds where list entries meet on disk, by reducing them to real paths and comparing those as
 * text. FindListOverlap sets a new entry against the listed ones before anything is read, while
 * KeepUnread drops repeats from the locations about to be read. The latter depends on the caller
 * passing the same set for entry after entry, in list order.
 */
#include "events/CalendarOverlap.h"

#include "events/KhalPaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tavrene {

std::string RealPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    // When the path can't be resolved, "." and ".." are still folded by text, but links are not
    // followed.
    if (error)
        real = std::filesystem::path(path).lexically_normal();
    std::string text = real.string();
    // "/a/b/" and "/a/b" must compare equal; a lone "/" is kept.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

PathRelation RelatePaths(std::string_view path, std::string_view other) {
    // The character after the shared start has to be a "/": "/cal/work" is under "/cal",
    // "/calendar" is not. The root already ends in one, hence its own case.
    const auto under = [](std::string_view inner, std::string_view outer) {
        if (outer == "/")
            return inner.size() > 1 && inner.front() == '/';
        return inner.size() > outer.size() && inner.starts_with(outer) &&
               inner[outer.size()] == '/';
    };
    if (path == other)
        return PathRelation::Same;
    if (under(path, other))
        return PathRelation::Inside;
    if (under(other, path))
        return PathRelation::Contains;
    return PathRelation::Apart;
}

// A pattern that matches no folder gives an empty list, which RelateCovered finds Apart from
// everything.
std::vector<std::string> CoveredPaths(const CalendarSource& source) {
    if (source.discover == 0)
        return {RealPath(source.path)};
    std::vector<std::string> covered;
    for (const std::string& folder : DiscoverFolders(source.path))
        covered.push_back(RealPath(folder));
    return covered;
}

PathRelation RelateCovered(const std::vector<std::string>& added,
                           const std::vector<std::string>& listed) {
    bool contains = false;
    for (const std::string& path : added) {
        for (const std::string& other : listed) {
            const PathRelation relation = RelatePaths(path, other);
            if (relation == PathRelation::Same || relation == PathRelation::Inside)
                return relation;
            // Only remembered, as a later pair may still be Same or Inside: {"/a", "/b/x"} against
            // {"/a/c", "/b"} meets Contains first, yet the result is Inside.
            contains = contains || relation == PathRelation::Contains;
        }
    }
    return contains ? PathRelation::Contains : PathRelation::Apart;
}

ListOverlap FindListOverlap(const CalendarSource& added,
                            const std::vector<CalendarSource>& listed) {
    const std::vector<std::string> covered = CoveredPaths(added);
    ListOverlap overlap;
    // The result holds positions in listed, valid only while that list keeps its order.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        switch (RelateCovered(covered, CoveredPaths(listed[i]))) {
        case PathRelation::Same:
        case PathRelation::Inside:
            overlap.within.push_back(i);
            break;
        case PathRelation::Contains:
            overlap.contained.push_back(i);
            break;
        case PathRelation::Apart:
            break;
        }
    }
    return overlap;
}

std::size_t KeepUnread(std::vector<CalendarLocation>& locations, std::set<std::string>& seen) {
    // The insert both tests and records, so repeats within this one call are dropped too. A
    // dropped folder counts as 1, however many files it has.
    std::size_t left = std::erase_if(locations, [&seen](CalendarLocation& location) {
        return location.folder && !seen.insert(RealPath(location.path)).second;
    });
    for (CalendarLocation& location : locations) {
        // Runs over the folders kept above as well, so a file read earlier on its own is left out
        // of its folder's calendar.
        left += std::erase_if(location.files, [&seen](const std::string& file) {
            return !seen.insert(RealPath(file)).second;
        });
    }
    // A file calendar whose one file was read is gone (counted with its file); a folder stays,
    // even when empty.
    std::erase_if(locations,
                  [](const CalendarLocation& l) { return !l.folder && l.files.empty(); });
    return left;
}

} // namespace tavrene
