#pragma once
// A top-level window's outer bounds, as the settings file stores them.

#include "platform/Bounds.h"

class QWidget;

namespace tavrene {

// Moves the window's frame to (left, top) and sizes it so that the frame is width x height,
// as far as the frame is known; no check against the screens.
void ApplyOuterBounds(QWidget* window, const Bounds& bounds);

// The frame's left, top, width and height.
Bounds OuterBounds(const QWidget* window);

} // namespace tavrene
