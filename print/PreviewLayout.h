#pragma once
// Where the print preview puts the sheet: plain numbers in, plain numbers out.

#include <cstdint>

namespace tavrene {

enum class ZoomMode {
    pzWhole = 0, // the sheet fitted whole into the window
    pzFull = 1,  // the sheet at its physical size for the screen's resolution
};

struct PreviewGeometry {
    std::int32_t sheetWidth = 0; // device pixels of the printer
    std::int32_t sheetHeight = 0;
    std::int32_t printerPpiX = 0;
    std::int32_t printerPpiY = 0;
    std::int32_t screenPpiX = 96;
    std::int32_t screenPpiY = 96;
    std::int32_t clientWidth = 0; // the window's client area
    std::int32_t clientHeight = 0;
    std::int32_t panelHeight = 29;     // the button panel along the top
    std::int32_t scrollBarExtent = 16; // thickness of a scroll bar
};

// A rectangle with exclusive right and bottom edges.
struct ViewRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

struct PreviewLayout {
    std::int32_t viewWidth = 0; // the scrolled view and its back buffer
    std::int32_t viewHeight = 0;
    std::int32_t bufferWidth = 0; // the back buffer; in pzWhole the whole client area
    std::int32_t bufferHeight = 0;
    ViewRect sheetRect;      // where the sheet is scaled to, inside the buffer
    bool sheetShown = false; // false when the sheet would come out empty or inverted
    bool overflowX = false;  // pzFull: the view scrolls horizontally
    bool overflowY = false;
};

// The 20-pixel allowance around the sheet, 10 on each side where it overflows.
inline constexpr std::int32_t kSheetAllowance = 20;

PreviewLayout LayoutPreview(ZoomMode mode, const PreviewGeometry& geometry);

} // namespace tavrene
