#pragma once
// Bitmaps of tens or hundreds of megabytes: a printer page or sheet at device resolution.

#include <QImage>

namespace tavrene {

// An uninitialised image of the given size and format, or a null image when the memory cannot
// be had. Large buffers are asked to be backed by huge pages: filling a fresh bitmap of a few
// hundred megabytes in 4 KB pages costs a page fault every 4 KB, which on virtual machines
// takes longer than the drawing itself.
QImage AllocateLargeImage(int width, int height, QImage::Format format);

} // namespace tavrene
