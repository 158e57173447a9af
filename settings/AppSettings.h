#pragma once
// Everything the settings file "Tavrene.ini" holds, as plain data; each field names its
// section and key.

#include "platform/Bounds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrene {

// Every 選日 kind: twelve bits.
inline constexpr std::uint16_t kAllSenjitsuKinds = 0x0FFF;

struct AppOptions {
    std::uint8_t StartOnCurrentMonth = 1; // key Option/Yrmn
    std::uint8_t ShowEto = 1;             // key Option/Eto
    std::uint8_t ShowRokuyo = 0;          // key Option/Rokuyo: 六曜 in the day cells
    std::uint8_t ShowSekki = 0;           // key Option/Sekki: 二十四節気 names
    std::uint8_t ShowZassetsu = 0;        // key Option/Zassetsu: 雑節 names
    std::uint8_t ShowMoon = 0;            // key Option/Moon: the moon's phases
    std::uint8_t ShowSenjitsu = 0;        // key Option/Senjitsu: 選日 labels
    // key Option/SenjitsuKinds: which 選日 the labels show, a bit per kind (calendar/Senjitsu.h)
    std::uint16_t SenjitsuKinds = kAllSenjitsuKinds;
    std::uint8_t ShowChoku = 0; // key Option/Choku: 十二直 and 二十八宿
    // key Option/Shanichi: 0 takes the 社日 of an equinox on a 癸 day by the equinox's moment
    // (the national almanac's rule), 1 always the earlier 戊 day
    std::uint8_t ShanichiEarlier = 0;
    friend bool operator==(const AppOptions&, const AppOptions&) = default;
};

// One of the user's calendars: a .ics file, a folder of them, or a folder of such folders; or a
// pattern of folders, each a calendar, matched anew at each read (khal's "type = discover").
struct CalendarSource {
    std::string path;          // UTF-8, absolute
    std::uint8_t shown = 1;    // its events on the page, in print and in the agenda
    std::uint8_t discover = 0; // path is a pattern of folders
    // The user's name and colour (0xRRGGBB) for it in this program, kept here and never in the
    // calendar's own files; empty: the calendar's own.
    std::string name = {};
    std::optional<std::uint32_t> color = {};
    // Whether this program leaves its events as they are: 1 or 0 as the user chose; unset, by
    // its kind (CalendarIsReadOnly).
    std::optional<std::uint8_t> readOnly = {};
    friend bool operator==(const CalendarSource&, const CalendarSource&) = default;
};

struct AppSettings {
    Bounds form{0, 0, 806, 859};    // Form/Left, Top, Width, Height
    int Zoom = 100;                 // Form/Zoom: the page on the screen, percent
    std::uint8_t ZoomFit = 0;       // Form/ZoomFit: the zoom follows the window (see Zoom key)
    std::uint8_t Maximized = 0;     // Form/Maximized: closed maximised; form is the normal bounds
    int SettingFormLeft = 0;        // Option/Left
    int SettingFormTop = 0;         // Option/Top
    AppOptions options;             // Option/Yrmn, Eto, Rokuyo, Sekki and the almanac's keys
    int ShownYear = 2014;           // Option/Year
    int ShownMonth = 1;             // Option/Month
    Bounds preview{0, 0, 780, 900}; // Preview/Left, Top, Width, Height
    int MarginLeft = 150;           // Print/Mleft, tenths of a millimetre
    int MarginTop = 150;            // Print/Mtop
    std::vector<CalendarSource> calendars; // section Calendars, in the user's order
    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The reset values (those a default-constructed AppSettings holds).
inline AppSettings ResetSettingsValues() {
    return AppSettings{};
}

} // namespace tavrene
