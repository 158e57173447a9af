// The file steps of every write to a vdir: a new item never replaces one, a replacement or a
// deletion never lands on another program's change, and nothing is left behind when a step
// fails (no temporary file, no half-written item).

#include "ical/VdirItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrene::test {
namespace {

namespace fs = std::filesystem;

// Both texts are 41 bytes long, so after one replaces the other the size in an ItemTag is the same
// and only the time or the inode can tell them apart.
const std::string kOld = "BEGIN:VCALENDAR\r\nUID:old\r\nEND:VCALENDAR\r\n";
const std::string kNew = "BEGIN:VCALENDAR\r\nUID:new\r\nEND:VCALENDAR\r\n";

// Each test gets its own root_ with the calendar in folder_ one level below it. The extra level
// lets a test look in root_ for a file that got out of the calendar, while entries() lists the
// calendar alone.
class VdirItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/tavrene-vdir-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ / "calendar";
        ASSERT_TRUE(fs::create_directory(folder_));
    }
    void TearDown() override {
        // A folder without its write bit would keep its entries from being removed, so the owner's
        // rights come back first. remove_all gets an error code so that a failed clean-up doesn't
        // throw.
        fs::permissions(folder_, fs::perms::owner_all);
        std::error_code error;
        fs::remove_all(root_, error);
    }

    std::string item(const std::string& name) const { return (folder_ / name).string(); }

    // Goes round CreateItem, as another program would. An existing file is truncated in place and
    // keeps its inode and mode; the temporary stream is closed at the end of the statement, so the
    // bytes are there for the next one.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    // A file that can't be opened reads as an empty string, so a test that must tell missing from
    // empty has to check for existence as well.
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Names with a leading dot are listed too, which is how a forgotten temporary file would show.
    // Directory order is unspecified, hence the sort before lists are compared.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Works the tag out independently of the code under test: modification time in nanoseconds,
    // inode and size. A time of 5 s and 20 ns becomes 5,000,000,020. lstat describes a link
    // itself, not its target.
    static ItemTag tagOnDisk(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0);
        return ItemTag{info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec, info.st_ino,
                       info.st_size};
    }

    // body run in a child process, as nobody when the tests run as root (whom no folder
    // refuses), with the limits it sets for itself; its exit code.
    int inChild(const std::function<int()>& body, bool unprivileged) {
        // mkdtemp makes root_ with mode 0700, so without these rights the nobody child couldn't
        // even reach folder_ and would be refused for the wrong reason.
        if (unprivileged && ::geteuid() == 0) {
            fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
        }
        const pid_t child = ::fork();
        // The child leaves through _exit on both paths, so it never returns into the test runner
        // and doesn't flush output buffers copied from the parent.
        if (child == 0) {
            // The user id goes last: once it is given up, the process may no longer change its
            // groups. Exit code 126 keeps a failed switch apart from the small step numbers a body
            // returns.
            if (unprivileged && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(126);
            }
            ::_exit(body());
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal gives -1, which can't pass for the 0 that means success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(VdirItemTest, ACreatedItemIsWholeAndNeverReplacesOne) {
    // The returned tag must equal the one on disk, so that a caller can replace or delete the new
    // item without reading it first.
    const ItemResult created = CreateItem(folder_.string(), "a.ics", kOld);
    ASSERT_TRUE(created.ok()) << created.reason();
    EXPECT_EQ(contents(item("a.ics")), kOld);
    EXPECT_EQ(created.tag, tagOnDisk(item("a.ics")));

    const ItemResult again = CreateItem(folder_.string(), "a.ics", kNew);
    EXPECT_EQ(again.outcome, ItemOutcome::AlreadyExists);
    EXPECT_EQ(contents(item("a.ics")), kOld);

    // A name held by a link that leads nowhere is taken too: writing through it would create a
    // file elsewhere.
    fs::create_symlink(root_ / "elsewhere.ics", folder_ / "b.ics");
    EXPECT_EQ(CreateItem(folder_.string(), "b.ics", kNew).outcome, ItemOutcome::AlreadyExists);
    EXPECT_FALSE(fs::exists(root_ / "elsewhere.ics"));

    // One bad form each: a path to the parent, a hidden name, another suffix, a suffix with
    // nothing before it, and a path into a subfolder.
    for (const char* name : {"../c.ics", ".hidden.ics", "c.txt", ".ics", "x/c.ics"}) {
        EXPECT_EQ(CreateItem(folder_.string(), name, kNew).outcome, ItemOutcome::NotAnItem) << name;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.ics", "b.ics"}));
    // entries() doesn't look above folder_, so a file made through "../c.ics" has to be looked for
    // in root_.
    EXPECT_FALSE(fs::exists(root_ / "c.ics"));
}

TEST_F(VdirItemTest, ReplaceKeepsTheNameAndModeAndTakesOnlyTheTagItRead) {
    write("a.ics", kOld);
    // Mode 0640 differs from both 0600 and the common 0644, so a replacement that took a default
    // mode instead of copying the old one would be noticed.
    fs::permissions(folder_ / "a.ics",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Root editing a user's item leaves it the user's.
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    // A group of -1 leaves the group alone. When not run as root this sets the owner the file
    // already has, which is allowed.
    ASSERT_EQ(::lchown(item("a.ics").c_str(), owner, static_cast<gid_t>(-1)), 0);
    const ItemBytes read = ReadItem(item("a.ics"));
    ASSERT_TRUE(read.result.ok()) << read.result.reason();
    EXPECT_EQ(read.bytes, kOld);
    EXPECT_EQ(read.result.tag, tagOnDisk(item("a.ics")));

    const ItemResult replaced = ReplaceItem(item("a.ics"), read.result.tag, kNew);
    ASSERT_TRUE(replaced.ok()) << replaced.reason();
    EXPECT_EQ(contents(item("a.ics")), kNew);
    EXPECT_EQ(replaced.tag, tagOnDisk(item("a.ics")));
    EXPECT_EQ(fs::status(folder_ / "a.ics").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat info {};
    ASSERT_EQ(::lstat(item("a.ics").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(entries(), std::vector<std::string>{"a.ics"});

    // The tag of before the replacement no longer fits; the new one does.
    EXPECT_EQ(ReplaceItem(item("a.ics"), read.result.tag, kOld).outcome,
              ItemOutcome::ChangedOnDisk);
    EXPECT_EQ(DeleteItem(item("a.ics"), read.result.tag).outcome, ItemOutcome::ChangedOnDisk);
    EXPECT_EQ(contents(item("a.ics")), kNew);
    // The tag from ReplaceItem is used with no read in between, so it must describe the file as it
    // finally stands under its name.
    const ItemResult deleted = DeleteItem(item("a.ics"), replaced.tag);
    ASSERT_TRUE(deleted.ok()) << deleted.reason();
    EXPECT_TRUE(entries().empty());
}

// Another program's change between our read and our write, each kind of it: the write is
// refused as a change on disk and the other program's file stays as it left it.
TEST_F(VdirItemTest, AChangeOnDiskSinceTheReadIsNeverOverwritten) {
    const std::string theirs = "BEGIN:VCALENDAR\r\nUID:the\r\nEND:VCALENDAR\r\n";
    // With equal sizes, the cases that write this text can't be caught by size and have to be
    // caught by time or by inode.
    ASSERT_EQ(theirs.size(), kOld.size());
    // Each change leaves a different trace: a new time, a new size, a new inode, or no file at
    // all. A check that dropped one part of the tag would let one of them through.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"rewritten in place, same size, a later time",
         [&](const fs::path& path) {
             std::ofstream(path, std::ios::binary) << theirs;
             // A rewrite soon after the read could fall on the same clock tick and keep the old
             // time, so the modification time is put 5 s ahead. UTIME_OMIT leaves the access time
             // as it is.
             const timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
             ::utimensat(AT_FDCWD, path.c_str(), later, 0);
         }},
        {"grown",
         [&](const fs::path& path) {
             // Appends 10 bytes, from 41 to 51, under the same inode.
             std::ofstream(path, std::ios::binary | std::ios::app) << "X-MORE:1\r\n";
         }},
        {"replaced by rename, same size and time",
         [&](const fs::path& path) {
             struct stat before {};
             ::lstat(path.c_str(), &before);
             // The second file exists beside the first before the rename, so the two can't share
             // an inode number. With size and times copied, the inode is the only part of the tag
             // that differs.
             const fs::path temporary = path.parent_path() / ".other.tmp";
             std::ofstream(temporary, std::ios::binary) << theirs;
             const timespec same[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, temporary.c_str(), same, 0);
             fs::rename(temporary, path);
         }},
        {"deleted", [](const fs::path& path) { fs::remove(path); }},
    };
    for (const auto& c : cases) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (deleting ? ", then deleted" : ", then replaced"));
            // Every one of the eight runs starts from kOld again, whether the run before left a
            // changed file or none.
            write("a.ics", kOld);
            const ItemBytes read = ReadItem(item("a.ics"));
            ASSERT_TRUE(read.result.ok());
            c.change(folder_ / "a.ics");
            // An empty string stands for a missing file here; the other three changes all leave
            // text, so the two can't be confused.
            const std::string after = fs::exists(folder_ / "a.ics") ? contents(item("a.ics")) : "";
            const ItemResult result = deleting ? DeleteItem(item("a.ics"), read.result.tag)
                                               : ReplaceItem(item("a.ics"), read.result.tag, kNew);
            EXPECT_EQ(result.outcome, ItemOutcome::ChangedOnDisk) << result.reason();
            EXPECT_EQ(fs::exists(folder_ / "a.ics") ? contents(item("a.ics")) : "", after);
            const std::vector<std::string> left = entries();
            // After the deletion the folder must stay empty: a replacement may not bring back an
            // item that the other program removed.
            EXPECT_EQ(left, after.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{"a.ics"});
        }
    }
}

TEST_F(VdirItemTest, WhatIsNotAPlainFileIsNotAnItem) {
    write("real.ics", kOld);
    fs::create_symlink(folder_ / "real.ics", folder_ / "link.ics");
    // Opening a fifo to read normally waits for a writer, and there is none here, so ReadItem has
    // to refuse it without getting stuck.
    ASSERT_EQ(::mkfifo(item("fifo.ics").c_str(), 0600), 0);
    for (const char* name : {"link.ics", "fifo.ics"}) {
        SCOPED_TRACE(name);
        const ItemBytes read = ReadItem(item(name));
        EXPECT_EQ(read.result.outcome, ItemOutcome::NotAnItem);
        // With the target's own tag, a link is still not replaced by a plain file.
        const ItemTag real = tagOnDisk(item("real.ics"));
        // Any refusal will do, as the rule is only that nothing was done.
        EXPECT_NE(ReplaceItem(item(name), real, kNew).outcome, ItemOutcome::Done);
        EXPECT_NE(DeleteItem(item(name), real).outcome, ItemOutcome::Done);
    }
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.ics"));
    EXPECT_EQ(contents(item("real.ics")), kOld);
    EXPECT_EQ(entries(), (std::vector<std::string>{"fifo.ics", "link.ics", "real.ics"}));
}

// A folder the user may not write, and a file size limit that stops the write half-way: the
// failure is the system's, and the folder holds what it held.
TEST_F(VdirItemTest, AFailedWriteLeavesTheFolderAsItWas) {
    write("a.ics", kOld);
    const ItemTag tag = tagOnDisk(item("a.ics"));
    // Far above the 4096 byte limit set below, so the write can't complete.
    const std::string large(200'000, 'x');
    const std::string folder = folder_.string();
    const std::string path = item("a.ics");

    // 0: as expected; n > 0: the step that went wrong.
    const auto refused = [&](int expectedError) {
        // Returns the body to run in the child. expectedError is copied because it is gone once
        // the outer lambda returns. Steps are reported by exit code, since a failed EXPECT in the
        // child wouldn't be counted in the parent.
        return [&, expectedError] {
            const ItemResult created = CreateItem(folder, "b.ics", large);
            if (created.outcome != ItemOutcome::Failed || created.error != expectedError) {
                return 1;
            }
            const ItemResult replaced = ReplaceItem(path, tag, large);
            if (replaced.outcome != ItemOutcome::Failed || replaced.error != expectedError ||
                replaced.applied) {
                return 2;
            }
            return 0;
        };
    };
    {
        SCOPED_TRACE("a folder of another user's");
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        // An ordinary user owns the folder and stays the same user in the child, so the folder is
        // refused by taking away its own write bit. As root, mode 0755 already shuts out nobody.
        if (::geteuid() != 0) {
            fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
        }
        EXPECT_EQ(inChild(refused(EACCES), true), 0);
        EXPECT_EQ(inChild([&] { return DeleteItem(path, tag).error == EACCES ? 0 : 1; }, true), 0);
        // The next case needs a writable folder, or it would fail with EACCES before reaching the
        // size limit.
        fs::permissions(folder_, fs::perms::owner_all);
    }
    {
        SCOPED_TRACE("a file size limit");
        EXPECT_EQ(inChild(
                      [&] {
                          // By default SIGXFSZ ends the process. Ignored, it lets the write past
                          // the limit return EFBIG, which is the error expected here. Signal
                          // setting and limit end with the child.
                          std::signal(SIGXFSZ, SIG_IGN);
                          const rlimit limit{4096, 4096};
                          ::setrlimit(RLIMIT_FSIZE, &limit);
                          return refused(EFBIG)();
                      },
                      false),
                  0);
    }
    EXPECT_EQ(contents(path), kOld);
    // An equal tag shows that the file is the very same one, not a copy with the same text put in
    // its place.
    EXPECT_EQ(tagOnDisk(path), tag);
    EXPECT_EQ(entries(), std::vector<std::string>{"a.ics"});
}

} // namespace
} // namespace tavrene::test
