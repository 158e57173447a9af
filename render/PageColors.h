#pragma once
// The model keeps colours as 0x00BBGGRR; this is the one place that turns them into QColor.

#include <QColor>

#include <cstdint>

namespace tavrene {

inline QColor ToQColor(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace tavrene
