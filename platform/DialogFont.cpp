/*
 * Builds the controls' font, sized in pixels so font DPI does not scale it.
 */
#include "platform/DialogFont.h"

namespace tavrene {

QFont DialogFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(kDialogFontPixelSize);
    return font;
}

} // namespace tavrene
