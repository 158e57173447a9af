#pragma once

namespace tavrene {

// A window's outer left, top, width and height in screen pixels, as stored in the settings file.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace tavrene
