#include "ical/VdirItem.h"

#include "ical/CalendarFileText.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrene {

namespace {

// Reads of an item that keeps changing while it is read, before it is called changed.
constexpr int kReadAttempts = 3;
// Temporary names tried before giving up; each is random, so a clash is another writer's file.
constexpr int kTemporaryAttempts = 8;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, for the error that close itself reports (a delayed write on NFS).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int fd_;
};

ItemResult Outcome(ItemOutcome outcome, int error = 0) {
    ItemResult result;
    result.outcome = outcome;
    result.error = error;
    return result;
}

ItemResult Failure(int error) {
    return Outcome(ItemOutcome::Failed, error);
}

ItemTag TagOf(const struct stat& info) {
    return ItemTag{std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
                   static_cast<std::uint64_t>(info.st_ino), std::int64_t{info.st_size}};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

std::string JoinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// Hidden and ending in .tmp: vdir readers skip it, and so does our own folder listing.
std::string TemporaryName() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // O_EXCL keeps a guessable name safe; it only makes a clash likelier.
        bits = static_cast<std::uint64_t>(
                   std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<std::uint64_t>(::getpid()) << 32);
    }
    char name[40];
    std::snprintf(name, sizeof name, ".tavrene-%016llx.tmp", static_cast<unsigned long long>(bits));
    return name;
}

// Every byte written, across short writes and signals.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

struct Temporary {
    std::string path;
    ItemTag tag;
    int error = 0;
};

// bytes in a new temporary file in folder, on disk and closed; removed again on any failure.
// replaced: the item it is to replace, whose permission bits and owner it takes; none for a new
// item, which gets what the umask leaves of 0666, as any new file.
Temporary WriteTemporary(const std::string& folder, std::string_view bytes,
                         const struct stat* replaced) {
    Temporary temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
        temporary.path = JoinPath(folder, TemporaryName());
        fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    replaced != nullptr ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            temporary.error = errno;
            return temporary;
        }
    }
    if (fd < 0) {
        temporary.error = EEXIST;
        return temporary;
    }
    FileDescriptor file(fd);
    struct stat info {};
    int error = 0;
    if (replaced != nullptr) {
        // The item stays its owner's where the writer may give it (root, a shared group);
        // elsewhere it becomes the writer's, as any edit by rename makes it.
        [[maybe_unused]] const int ignored = ::fchown(fd, replaced->st_uid, replaced->st_gid);
        if (::fchmod(fd, replaced->st_mode & 07777) != 0) {
            error = errno;
        }
    }
    if (error == 0) {
        error = WriteAll(fd, bytes);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0 && ::fstat(fd, &info) != 0) {
        error = errno;
    }
    if (error == 0 && file.close() != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.path.c_str());
        temporary.error = error;
        return temporary;
    }
    temporary.tag = TagOf(info);
    return temporary;
}

// The folder's entries on disk. A file system that cannot sync a folder (EINVAL) keeps its
// entries some other way.
int SyncFolder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno;
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        return errno;
    }
    return 0;
}

// Whether the item at path is still the one read: Done, or why not.
ItemResult CheckUnchanged(const std::string& path, const ItemTag& read, struct stat& info) {
    if (::lstat(path.c_str(), &info) != 0) {
        // Gone: another program deleted or renamed it.
        return errno == ENOENT ? Outcome(ItemOutcome::ChangedOnDisk) : Failure(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return Outcome(ItemOutcome::NotAnItem);
    }
    return TagOf(info) == read ? Outcome(ItemOutcome::Done) : Outcome(ItemOutcome::ChangedOnDisk);
}

// One read of the item: its bytes and the tag from before the read, Done when the file did not
// change while it was read.
ItemBytes ReadOnce(const std::string& path) {
    ItemBytes item;
    const FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        item.result = errno == ELOOP ? Outcome(ItemOutcome::NotAnItem) : Failure(errno);
        return item;
    }
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0) {
        item.result = Failure(errno);
        return item;
    }
    if (!S_ISREG(before.st_mode)) {
        item.result = Outcome(ItemOutcome::NotAnItem);
        return item;
    }
    if (static_cast<std::size_t>(before.st_size) > kMaxCalendarFileBytes) {
        item.result = Failure(EFBIG);
        return item;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            item.result = Failure(errno);
            return item;
        }
        if (got == 0) {
            break;
        }
        item.bytes.append(buffer, static_cast<std::size_t>(got));
        if (item.bytes.size() > kMaxCalendarFileBytes) {
            item.result = Failure(EFBIG);
            return item;
        }
    }
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0) {
        item.result = Failure(errno);
        return item;
    }
    item.result.tag = TagOf(before);
    const bool steady = TagOf(after) == item.result.tag &&
                        item.bytes.size() == static_cast<std::size_t>(before.st_size);
    item.result.outcome = steady ? ItemOutcome::Done : ItemOutcome::ChangedOnDisk;
    return item;
}

} // namespace

std::string ItemResult::reason() const {
    switch (outcome) {
    case ItemOutcome::Done:
        return "done";
    case ItemOutcome::AlreadyExists:
        return "an item of that name exists";
    case ItemOutcome::ChangedOnDisk:
        return "changed on disk since it was read";
    case ItemOutcome::NotAnItem:
        return "not a plain calendar item file";
    case ItemOutcome::Failed:
        break;
    }
    return std::strerror(error);
}

bool IsItemFileName(std::string_view name) {
    return name.size() > 4 && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.ends_with(".ics");
}

ItemBytes ReadItem(const std::string& path) {
    ItemBytes item;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        item = ReadOnce(path);
        if (item.result.outcome != ItemOutcome::ChangedOnDisk) {
            break;
        }
    }
    if (!item.result.ok()) {
        item.bytes.clear();
    }
    return item;
}

ItemResult CreateItem(const std::string& folder, std::string_view name, std::string_view bytes) {
    if (!IsItemFileName(name)) {
        return Outcome(ItemOutcome::NotAnItem);
    }
    const std::string path = JoinPath(folder, name);
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        return Outcome(ItemOutcome::AlreadyExists);
    }
    const Temporary temporary = WriteTemporary(folder, bytes, nullptr);
    if (temporary.error != 0) {
        return Failure(temporary.error);
    }
    // link, not rename: it fails when the name was taken meanwhile, where rename would replace.
    if (::link(temporary.path.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.path.c_str());
        return error == EEXIST ? Outcome(ItemOutcome::AlreadyExists) : Failure(error);
    }
    int error = ::unlink(temporary.path.c_str()) != 0 ? errno : 0;
    if (error == 0) {
        error = SyncFolder(folder);
    }
    if (error != 0) {
        // Not known to be on disk: taken back, so that a failure leaves nothing.
        ::unlink(path.c_str());
        ::unlink(temporary.path.c_str());
        return Failure(error);
    }
    ItemResult result;
    result.tag = temporary.tag;
    return result;
}

ItemResult ReplaceItem(const std::string& path, const ItemTag& read, std::string_view bytes) {
    if (!IsItemFileName(NameOf(path))) {
        return Outcome(ItemOutcome::NotAnItem);
    }
    struct stat info {};
    if (ItemResult early = CheckUnchanged(path, read, info); !early.ok()) {
        return early;
    }
    const struct stat replaced = info;
    const std::string folder = FolderOf(path);
    const Temporary temporary = WriteTemporary(folder, bytes, &replaced);
    if (temporary.error != 0) {
        return Failure(temporary.error);
    }
    // Checked again once the new file is on disk, right before it takes the item's place, to
    // keep the time between the two as short as it can be. It cannot be nothing: POSIX has no
    // rename that happens only if the target is unchanged, so another program that replaces the
    // item between this check and the rename below loses its change. Writers that keep vdir's
    // rules replace items by rename, too, and that window is a few system calls long.
    if (ItemResult late = CheckUnchanged(path, read, info); !late.ok()) {
        ::unlink(temporary.path.c_str());
        return late;
    }
    if (::rename(temporary.path.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.path.c_str());
        return Failure(error);
    }
    ItemResult result;
    result.tag = temporary.tag;
    if (const int error = SyncFolder(folder); error != 0) {
        result.outcome = ItemOutcome::Failed;
        result.error = error;
        result.applied = true;
    }
    return result;
}

ItemResult DeleteItem(const std::string& path, const ItemTag& read) {
    if (!IsItemFileName(NameOf(path))) {
        return Outcome(ItemOutcome::NotAnItem);
    }
    struct stat info {};
    // The same unavoidable window as in ReplaceItem, between this check and the unlink.
    if (ItemResult check = CheckUnchanged(path, read, info); !check.ok()) {
        return check;
    }
    if (::unlink(path.c_str()) != 0) {
        return Failure(errno);
    }
    ItemResult result;
    if (const int error = SyncFolder(FolderOf(path)); error != 0) {
        result.outcome = ItemOutcome::Failed;
        result.error = error;
        result.applied = true;
    }
    return result;
}

} // namespace tavrene
