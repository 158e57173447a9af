/*
 * Reads a whole calendar file into memory within a size limit. The file is opened without
 * blocking, checked through its descriptor to be a regular file, and then read until end of file,
 * since the size found at first may change meanwhile. A failure returns its FileProblem with no
 * bytes, so partial content never reaches the caller.
 */
#include "ical/CalendarFileText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrene {

namespace {

// Closes the descriptor on each of the reader's many returns. Copying is disabled because two
// owners would close the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

FileText Failed(FileProblem problem) {
    FileText text;
    text.problem = problem;
    return text;
}

} // namespace

FileText ReadCalendarFileText(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return Failed(FileProblem::CannotOpen);
    }
    struct stat info {};
    // The check looks at the opened descriptor, not the path, so it judges the very file that is
    // read even if the path is replaced.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return Failed(FileProblem::NotAFile);
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        return Failed(FileProblem::TooLarge);
    }
    FileText text;
    // The extra byte leaves room for the read that reports the end: a file of 10 bytes gets a
    // buffer of 11, and the second read returns 0 without growing it.
    text.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.bytes.size()) {
            if (filled > maxBytes) {
                return Failed(FileProblem::TooLarge);
            }
            // Growth stops at one byte over the limit, which is enough to tell a file that is too
            // large from one that just fits.
            text.bytes.resize(std::min(maxBytes + 1, filled * 2 + 4096));
        }
        const ssize_t got =
            ::read(fd.get(), text.bytes.data() + filled, text.bytes.size() - filled);
        // A signal interrupted the read before any data came, so it is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Failed(FileProblem::ReadError);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) {
        return Failed(FileProblem::TooLarge);
    }
    text.bytes.resize(filled);
    return text;
}

} // namespace tavrene
