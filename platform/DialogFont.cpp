#include "platform/DialogFont.h"

namespace tavrene {

QFont DialogFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(11);
    return font;
}

} // namespace tavrene
