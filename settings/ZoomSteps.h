#pragma once
// The zoom of the page on the screen: a percentage out of a fixed set of steps, the values the
// settings file's Zoom key may hold and the steps 拡大 and 縮小 go through.

#include <algorithm>
#include <array>

namespace tavrene {

inline constexpr std::array<int, 12> kZoomSteps{50,  67,  75,  90,  100, 110,
                                                125, 150, 175, 200, 250, 300};
inline constexpr int kNormalZoom = 100;

constexpr bool IsZoomStep(int percent) {
    return std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end();
}

// A page fitted to the window takes any whole percentage within the steps' range.
constexpr bool IsZoomInRange(int percent) {
    return percent >= kZoomSteps.front() && percent <= kZoomSteps.back();
}

// The step above (below) percent, held at the largest (smallest) step; a percent between two
// steps goes to the neighbouring step in that direction.
constexpr int ZoomStepAbove(int percent) {
    for (const int step : kZoomSteps) {
        if (step > percent) {
            return step;
        }
    }
    return kZoomSteps.back();
}

constexpr int ZoomStepBelow(int percent) {
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step < percent) {
            return *step;
        }
    }
    return kZoomSteps.front();
}

// A zoom read from the settings file: a step as it is, anything else as 100 %.
constexpr int ZoomFromSettings(int percent) {
    return IsZoomStep(percent) ? percent : kNormalZoom;
}

} // namespace tavrene
