#pragma once
// A calendar file's bytes, read so that what is not a plain file of a sensible size cannot stall
// or flood the reader: a FIFO or device is never opened for blocking reads, a file larger than
// the limit is refused, also when it grows while being read.

#include <cstddef>
#include <string>

namespace tavrene {

inline constexpr std::size_t kMaxCalendarFileBytes = 16 * 1024 * 1024;

enum class FileProblem { None, CannotOpen, NotAFile, TooLarge, ReadError };

struct FileText {
    std::string bytes;
    FileProblem problem = FileProblem::None;
};

FileText ReadCalendarFileText(const std::string& path,
                              std::size_t maxBytes = kMaxCalendarFileBytes);

} // namespace tavrene
