#include "render/PageFonts.h"

#include <QString>
#include <QStringList>

namespace tavrene {

namespace {

QString PageFaceName() {
    return QString::fromUtf16(kPageFontFace);
}

} // namespace

void RegisterPageFontSubstitution() {
    const QString face = PageFaceName();
    const QString substitute = QString::fromLatin1(kPageFontSubstitute);
    if (!QFont::substitutes(face).contains(substitute)) {
        QFont::insertSubstitution(face, substitute);
    }
}

QFont PageFont(int pixelHeight, bool bold) {
    QFont font(PageFaceName());
    // A zero height would fall back to the default size; the smallest drawable one is 1.
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    font.setBold(bold);
    return font;
}

} // namespace tavrene
