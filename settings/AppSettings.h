#pragma once
// Everything the settings file "Tavrene.ini" holds, as plain data; each field names its
// section and key.

#include "platform/Bounds.h"

#include <cstdint>

namespace tavrene {

struct AppOptions {
    std::uint8_t StartOnCurrentMonth = 1; // key Option/Yrmn
    std::uint8_t ShowEto = 1;             // key Option/Eto
    std::uint8_t ShowRokuyo = 0;          // key Option/Rokuyo: 六曜 in the day cells
    std::uint8_t ShowSekki = 0;           // key Option/Sekki: 二十四節気 names
    friend bool operator==(const AppOptions&, const AppOptions&) = default;
};

struct AppSettings {
    Bounds form{0, 0, 806, 859};    // Form/Left, Top, Width, Height
    int Zoom = 100;                 // Form/Zoom: the page on the screen, percent
    std::uint8_t ZoomFit = 0;       // Form/ZoomFit: the zoom follows the window (see Zoom key)
    std::uint8_t Maximized = 0;     // Form/Maximized: closed maximised; form is the normal bounds
    int SettingFormLeft = 0;        // Option/Left
    int SettingFormTop = 0;         // Option/Top
    AppOptions options;             // Option/Yrmn, Eto, Rokuyo, Sekki
    int ShownYear = 2014;           // Option/Year
    int ShownMonth = 1;             // Option/Month
    Bounds preview{0, 0, 780, 900}; // Preview/Left, Top, Width, Height
    int MarginLeft = 150;           // Print/Mleft, tenths of a millimetre
    int MarginTop = 150;            // Print/Mtop
    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The reset values (those a default-constructed AppSettings holds).
inline AppSettings ResetSettingsValues() {
    return AppSettings{};
}

} // namespace tavrene
