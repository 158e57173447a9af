#pragma once
// The page's one face and its stand-in on this system.

#include <QFont>

namespace tavrene {

// The face the page asks for, and the installed face drawn in its place (same metrics:
// half-width digits, full-width kanji).
inline constexpr char16_t kPageFontFace[] = u"ＭＳ ゴシック";
inline constexpr char kPageFontSubstitute[] = "IPAGothic";

// Maps the page face onto its stand-in. Call once before drawing; calling again changes nothing.
void RegisterPageFontSubstitution();

// The page face at a character height in pixels (the em, internal leading excluded).
QFont PageFont(int pixelHeight, bool bold);

} // namespace tavrene
