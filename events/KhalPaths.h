#pragma once
// A calendar path of khal's configuration as khal turns it into folders: the path expanded
// (environment variables, then "~"), and a discover pattern matched as khal matches it
// (Python's glob with "**" spanning folders).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

// What the expansion reads of the surroundings; tests give their own.
struct KhalEnvironment {
    // An environment variable's value; nothing when it is not set.
    std::function<std::optional<std::string>(const std::string& name)> variable;
    // A user's home folder ("" for the user running the program); nothing for an unknown user.
    std::function<std::optional<std::string>(const std::string& user)> userHome;
};

// The process's environment and the system's user database.
KhalEnvironment ProcessKhalEnvironment();

// $NAME and ${NAME} replaced by the variable's value (NAME of ASCII letters, digits and "_"
// in the first form); a variable not set stays as written, a value is not expanded again.
std::string ExpandVariables(std::string_view path, const KhalEnvironment& environment);

// A leading "~" (the HOME variable, else the user's home) or "~user" replaced by that home
// folder; an unknown user leaves the path as written.
std::string ExpandHome(std::string_view path, const KhalEnvironment& environment);

// Variables first, then the home folder, as khal does.
std::string ExpandKhalPath(std::string_view path, const KhalEnvironment& environment);

// The folders the pattern matches: "*", "?" and "[...]" within a name, never a leading "."
// unless the pattern's name starts with one; "**" as a whole name matches any number of
// folders, itself included; symbolic links to folders are followed, a loop only once.
// Without a wildcard, the path itself when it is a folder. In the order found.
std::vector<std::string> GlobFolders(const std::string& pattern);

// The matches that hold no other match: a folder of calendars is not a calendar itself.
// Sorted, without trailing "/".
std::vector<std::string> LeafFolders(std::vector<std::string> folders);

// The calendars of a discover pattern as khal finds them: the leaves among its folders.
std::vector<std::string> DiscoverFolders(const std::string& pattern);

// The folder a pattern's matches all lie in: its names before the first with a wildcard.
std::string PatternBase(const std::string& pattern);

// The folders where a new match of the pattern would first show: its base and the matches of
// each shorter pattern made of its leading names ("a/*/cals" for "a/*/cals/*"), so that an
// account folder made before its calendars is followed into.
std::vector<std::string> PatternFolders(const std::string& pattern);

} // namespace tavrene
