/*
 * Computes where the preview's sheet lies and how large its view and buffer must be, from window,
 * sheet and resolution figures alone. LayoutPreview picks one of two calculations: fitting the
 * sheet into the area below the panel, or showing it at physical size with scroll bars where
 * needed. Both end in PlaceSheet, which decides whether there is a sheet to show.
 */
#include "print/PreviewLayout.h"

#include <algorithm>

namespace tavrene {

namespace {

// Products are formed before their divisions and in 64 bits, so a large sheet cannot overflow.
std::int32_t Scaled(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    // A missing sheet size or resolution gives 0 here, which PlaceSheet then turns into a hidden
    // sheet.
    if (denominator <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(value * numerator / denominator);
}

void PlaceSheet(PreviewLayout& layout, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t h) {
    // A window too small for the sheet shows the empty workspace, never an inverted rectangle.
    layout.sheetShown = w > 0 && h > 0;
    layout.sheetRect = layout.sheetShown ? ViewRect{x, y, x + w, y + h} : ViewRect{};
}

PreviewLayout LayoutWhole(const PreviewGeometry& g) {
    PreviewLayout layout;
    const std::int32_t boxHeight = std::max(0, g.clientHeight - g.panelHeight);
    layout.viewWidth = std::max(0, g.clientWidth);
    layout.viewHeight = boxHeight;
    layout.bufferWidth = std::max(0, g.clientWidth);
    layout.bufferHeight = std::max(0, g.clientHeight);

    // Height decides first: a client area of 1000 by 729 with a panel of 29 leaves h = 680, and a
    // 4960 by 7016 sheet gets w = 480, placed at x = 260, y = 10. If the client were only 400
    // wide, width would decide instead: w = 380 and h = 537.
    std::int32_t h = g.clientHeight - g.panelHeight - kSheetAllowance;
    std::int32_t w = Scaled(h, g.sheetWidth, g.sheetHeight);
    if (g.clientWidth < w) {
        w = g.clientWidth - kSheetAllowance;
        h = Scaled(w, g.sheetHeight, g.sheetWidth);
    }
    const std::int32_t x = (g.clientWidth - w) / 2;
    const std::int32_t y = (g.clientHeight - g.panelHeight - h) / 2;
    PlaceSheet(layout, x, y, w, h);
    return layout;
}

PreviewLayout LayoutFull(const PreviewGeometry& g) {
    PreviewLayout layout;
    // Printer pixels become screen pixels of the same physical length: 4960 at 600 per inch is 793
    // at 96.
    const std::int32_t w = Scaled(g.sheetWidth, g.screenPpiX, g.printerPpiX);
    const std::int32_t h = Scaled(g.sheetHeight, g.screenPpiY, g.printerPpiY);
    const std::int32_t boxWidth = std::max(0, g.clientWidth);
    const std::int32_t boxHeight = std::max(0, g.clientHeight - g.panelHeight);

    // A scroll bar for one direction narrows the other, which may make that one overflow too.
    const bool wideEvenWithoutBar = boxWidth < w + kSheetAllowance;
    const bool tallEvenWithoutBar = boxHeight < h + kSheetAllowance;
    const bool wideWithBar = boxWidth - g.scrollBarExtent < w + kSheetAllowance;
    const bool tallWithBar = boxHeight - g.scrollBarExtent < h + kSheetAllowance;
    bool overflowX = wideEvenWithoutBar;
    // With a box of 810 by 600, a sheet of 780 by 1100 and bars of 16, only the height overflows
    // at first. The vertical bar leaves 794 of the 800 needed, so the width overflows too.
    bool overflowY = tallEvenWithoutBar || (overflowX && tallWithBar);
    overflowX = overflowX || (overflowY && wideWithBar);
    overflowY = overflowY || (overflowX && tallWithBar);
    const std::int32_t clientWidth = std::max(0, boxWidth - (overflowY ? g.scrollBarExtent : 0));
    const std::int32_t clientHeight = std::max(0, boxHeight - (overflowX ? g.scrollBarExtent : 0));

    layout.overflowX = overflowX;
    layout.overflowY = overflowY;
    layout.viewWidth = overflowX ? w + kSheetAllowance : clientWidth;
    layout.viewHeight = overflowY ? h + kSheetAllowance : clientHeight;
    layout.bufferWidth = layout.viewWidth;
    layout.bufferHeight = layout.viewHeight;
    // An overflowing direction starts at 10, as its view is exactly the sheet plus 20; otherwise
    // the sheet is centred in what the bars leave.
    const std::int32_t x = overflowX ? kSheetAllowance / 2 : (clientWidth - w) / 2;
    const std::int32_t y = overflowY ? kSheetAllowance / 2 : (clientHeight - h) / 2;
    PlaceSheet(layout, x, y, w, h);
    return layout;
}

} // namespace

PreviewLayout LayoutPreview(ZoomMode mode, const PreviewGeometry& geometry) {
    return mode == ZoomMode::pzWhole ? LayoutWhole(geometry) : LayoutFull(geometry);
}

} // namespace tavrene
