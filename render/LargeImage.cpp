#include "render/LargeImage.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tavrene {

namespace {

// The huge page size of x86-64 and most other 64-bit systems; elsewhere the advice is only
// ignored.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void FreeBuffer(void* buffer) {
    std::free(buffer);
}

} // namespace

QImage AllocateLargeImage(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0 || format == QImage::Format_Invalid) {
        return {};
    }
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // QImage wants every line aligned to 4 bytes.
    const std::int64_t bytesPerLine = ((std::int64_t{width} * depth + 31) / 32) * 4;
    const std::int64_t bytes = bytesPerLine * height;
    if (bytes / height != bytesPerLine || bytes > std::numeric_limits<qsizetype>::max() / 2) {
        return {};
    }
    if (bytes < static_cast<std::int64_t>(kHugePage)) {
        return QImage(width, height, format);
    }
    const std::size_t size = (static_cast<std::size_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
    void* buffer = std::aligned_alloc(kHugePage, size);
    if (buffer == nullptr) {
        return {};
    }
    madvise(buffer, size, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(buffer), width, height, static_cast<qsizetype>(bytesPerLine),
                  format, FreeBuffer, buffer);
}

} // namespace tavrene
