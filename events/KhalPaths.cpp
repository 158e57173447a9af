/*
 * Expands the paths of khal's configuration and finds the folders that a pattern names.
 * ExpandKhalPath replaces variables and then "~", asking the KhalEnvironment it is given, not the
 * process directly. DiscoverFolders lets FolderGlob walk the disk and then keeps only the deepest
 * matches. PatternBase and PatternFolders split a pattern at its first wildcard instead, to give
 * the folders on the way to its matches. Relative patterns are looked up from the working
 * directory.
 */
#include "events/KhalPaths.h"

#include <dirent.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <span>
#include <utility>

namespace tavrene {
namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The variable's name at text (just after a "$") and the length it takes; nothing when no
// name follows.
std::optional<std::pair<std::string, std::size_t>> VariableAt(std::string_view text) {
    if (!text.empty() && text.front() == '{') {
        const std::size_t close = text.find('}');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The length counts both braces: "{HOME}/x" gives "HOME" and 6. A brace that is never
        // closed gives nothing, so the "$" stays as text.
        return std::pair{std::string(text.substr(1, close - 1)), close + 1};
    }
    std::size_t length = 0;
    while (length < text.size() && IsNameCharacter(text[length]))
        ++length;
    if (length == 0)
        return std::nullopt;
    return std::pair{std::string(text.substr(0, length)), length};
}

std::optional<std::string> PasswdHome(const passwd* entry) {
    if (entry == nullptr || entry->pw_dir == nullptr)
        return std::nullopt;
    // Copied, as the entry points into storage that a later passwd call may overwrite.
    return std::string(entry->pw_dir);
}

// A folder's identity, to see a symbolic link that leads back up.
struct FolderId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FolderId&, const FolderId&) = default;
};

std::optional<FolderId> FolderAt(const std::string& path) {
    // An empty path is the start of a relative pattern, hence the working directory. stat follows
    // links, so a link to a folder has the identity of its target; descend relies on that to
    // notice loops.
    struct stat st {};
    if (::stat(path.empty() ? "." : path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone exists too. Whether the path is
    // a folder is settled at the end of match.
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsHidden(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?[") != std::string_view::npos;
}

std::string Joined(const std::string& folder, const std::string& name) {
    // No "./" is put in front of relative matches, and "/" gets no second separator.
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// The names of the folders in folder (links to folders too), in the order listed.
std::vector<std::string> SubFolders(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // The listed type spares a stat for each entry; only links and file systems that report no
        // type need one.
        const bool folderType = entry->d_type == DT_DIR;
        const bool unknown = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (folderType || (unknown && FolderAt(Joined(folder, name))))
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

// Matches the pattern's names against the disk one at a time, depth first. In match, base is the
// path settled so far and index the next name to match. A folder can be found twice, as with two
// "**" in one pattern; LeafFolders removes the repeats.
class FolderGlob {
  public:
    explicit FolderGlob(std::vector<std::string> names) : names_(std::move(names)) {}

    void match(const std::string& base, std::size_t index) {
        if (index == names_.size()) {
            // Needed because a name without wildcards was only checked for existence and may be a
            // file.
            if (FolderAt(base))
                found_.push_back(base.empty() ? "." : base);
            return;
        }
        const std::string& name = names_[index];
        if (name == "**") {
            std::vector<FolderId> path;
            descend(base, index + 1, path);
        } else if (HasWildcard(name)) {
            for (const std::string& entry : SubFolders(base)) {
                // "*" passes over ".trash" while ".*" takes it. FNM_NOESCAPE makes a backslash in
                // the pattern an ordinary character.
                if ((!IsHidden(entry) || IsHidden(name)) &&
                    ::fnmatch(name.c_str(), entry.c_str(), FNM_NOESCAPE) == 0)
                    match(Joined(base, entry), index + 1);
            }
        } else if (Exists(Joined(base, name))) {
            match(Joined(base, name), index + 1);
        }
    }

    std::vector<std::string> found() && { return std::move(found_); }

  private:
    // "**": this folder and every one below it that is not hidden, each followed by the rest
    // of the pattern.
    void descend(const std::string& folder, std::size_t next, std::vector<FolderId>& path) {
        // Matched before the loop check: a link leading back up is found itself, but not entered.
        match(folder, next);
        const std::optional<FolderId> id = FolderAt(folder);
        if (!id || std::find(path.begin(), path.end(), *id) != path.end())
            return;
        // Holds only the folders from the start of "**" down to this one, hence the pop at the
        // end. Two links side by side to one folder are therefore both walked; only a folder
        // inside itself stops the descent.
        path.push_back(*id);
        for (const std::string& entry : SubFolders(folder)) {
            if (!IsHidden(entry))
                descend(Joined(folder, entry), next, path);
        }
        path.pop_back();
    }

    std::vector<std::string> names_;
    std::vector<std::string> found_;
};

// The path's names between its separators, without empty ones and ".".
std::vector<std::string_view> PathNames(std::string_view path) {
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && name != ".")
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

// The names joined with single separators, under "/" for an absolute path; "." for none.
std::string JoinedNames(bool absolute, std::span<const std::string_view> names) {
    std::string result = absolute ? "/" : "";
    for (const std::string_view name : names) {
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += name;
    }
    return result.empty() ? "." : result;
}

// The path with its separators single and without "." names or a trailing "/".
std::string Normalized(const std::string& path) {
    // ".." names stay: removing one together with the name before it could lead elsewhere when
    // that name is a link.
    return JoinedNames(path.starts_with('/'), PathNames(path));
}

} // namespace

KhalEnvironment ProcessKhalEnvironment() {
    // A variable set to nothing gives an empty string, an unset one gives no value;
    // ExpandVariables keeps the text of the second only.
    return {[](const std::string& name) -> std::optional<std::string> {
                if (const char* value = std::getenv(name.c_str()))
                    return std::string(value);
                return std::nullopt;
            },
            [](const std::string& user) -> std::optional<std::string> {
                return PasswdHome(user.empty() ? ::getpwuid(::getuid()) : ::getpwnam(user.c_str()));
            }};
}

// With A set to "x" and B unset, "$A/$B" becomes "x/$B". Values are appended without being scanned
// again, so a "$" inside one stays as it is.
std::string ExpandVariables(std::string_view path, const KhalEnvironment& environment) {
    std::string result;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t dollar = path.find('$', start);
        if (dollar == std::string_view::npos)
            break;
        result += path.substr(start, dollar - start);
        const auto variable = VariableAt(path.substr(dollar + 1));
        std::optional<std::string> value;
        // A name with "=" or an empty one is never set.
        if (variable && !variable->first.empty() && variable->first.find('=') == std::string::npos)
            value = environment.variable(variable->first);
        if (value) {
            result += *value;
            start = dollar + 1 + variable->second;
        } else if (variable) {
            result += path.substr(dollar, 1 + variable->second);
            start = dollar + 1 + variable->second;
        } else {
            result += '$';
            start = dollar + 1;
        }
    }
    if (start < path.size())
        result += path.substr(start);
    return result;
}

std::string ExpandHome(std::string_view path, const KhalEnvironment& environment) {
    if (!path.starts_with('~'))
        return std::string(path);
    // For "~" alone slash is 1, the path's size: the user is empty and nothing is appended after
    // the home.
    const std::size_t slash = std::min(path.find('/', 1), path.size());
    const std::string user(path.substr(1, slash - 1));
    std::optional<std::string> home;
    if (user.empty())
        home = environment.variable("HOME");
    // Reached for a named user, and for the current one when HOME is unset.
    if (!home)
        home = environment.userHome(user);
    if (!home)
        return std::string(path);
    std::string folder = *home;
    // A home of "/" becomes empty here, so "~/cal" gives "/cal" and not "//cal"; the last line
    // turns a bare "~" back into "/".
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    folder += path.substr(slash);
    return folder.empty() ? "/" : folder;
}

std::string ExpandKhalPath(std::string_view path, const KhalEnvironment& environment) {
    // Variables go first, so that a value beginning with "~" is expanded as well.
    return ExpandHome(ExpandVariables(path, environment), environment);
}

std::vector<std::string> GlobFolders(const std::string& pattern) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        const std::size_t end = std::min(pattern.find('/', start), pattern.size());
        if (end > start)
            names.push_back(pattern.substr(start, end - start));
        start = end + 1;
    }
    FolderGlob glob(std::move(names));
    // Splitting lost the leading "/", so the starting base carries it.
    glob.match(pattern.starts_with('/') ? "/" : "", 0);
    return std::move(glob).found();
}

// Keeps the folders that hold no other folder of the list: of "/c", "/c/home" and "/c/work" the
// last two remain. The sets make the result sorted and free of repeats.
std::vector<std::string> LeafFolders(std::vector<std::string> folders) {
    std::set<std::string> all;
    for (const std::string& folder : folders)
        all.insert(Normalized(folder));
    std::set<std::string> holders;
    for (const std::string& folder : all) {
        // Adds each parent by cutting at the last separator: "/a/b/c" gives "/a/b" and "/a". The
        // loop stops at a separator in front, so "/" is added separately below, though not for "/"
        // itself, which would then hold itself.
        std::string parent = folder;
        for (std::size_t slash = parent.rfind('/'); slash != std::string::npos && slash > 0;
             slash = parent.rfind('/')) {
            parent.resize(slash);
            holders.insert(parent);
        }
        if (folder.size() > 1 && folder.front() == '/')
            holders.insert("/");
    }
    std::vector<std::string> leaves;
    std::copy_if(all.begin(), all.end(), std::back_inserter(leaves),
                 [&holders](const std::string& folder) { return !holders.contains(folder); });
    return leaves;
}

std::vector<std::string> DiscoverFolders(const std::string& pattern) {
    return LeafFolders(GlobFolders(pattern));
}

std::string PatternBase(const std::string& pattern) {
    const std::vector<std::string_view> names = PathNames(pattern);
    const auto wild = std::find_if(names.begin(), names.end(), HasWildcard);
    return JoinedNames(pattern.starts_with('/'),
                       std::span(names.begin(), std::size_t(wild - names.begin())));
}

std::vector<std::string> PatternFolders(const std::string& pattern) {
    const std::vector<std::string_view> names = PathNames(pattern);
    const bool absolute = pattern.starts_with('/');
    const auto wild = std::find_if(names.begin(), names.end(), HasWildcard);
    std::vector<std::string> folders{PatternBase(pattern)};
    for (auto end = wild + (wild != names.end() ? 1 : 0); end < names.end(); ++end) {
        for (std::string& folder : GlobFolders(
                 JoinedNames(absolute, std::span(names.begin(), std::size_t(end - names.begin())))))
            folders.push_back(std::move(folder));
    }
    return folders;
}

} // namespace tavrene
