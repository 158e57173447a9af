#include "render/PdfStrokedText.h"

#include <QIODevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QtGlobal>
#include <QtGui/private/qpdf_p.h>

namespace tavrene {

namespace {

// The engine's private data, which QPaintEngine keeps in a protected member: a pointer to that
// member taken through a class derived from it.
struct EngineData : QPaintEngine {
    static auto Member() { return &EngineData::d_ptr; }
};

// The device a page's content goes to, which QPdf::ByteStream keeps private: an explicit
// instantiation may name a private member, and this one hands it out through a friend.
using DeviceMember = QIODevice* QPdf::ByteStream::*;
DeviceMember PageDeviceMember();

template <DeviceMember Member> struct PageDeviceOf {
    friend DeviceMember PageDeviceMember() { return Member; }
};
template struct PageDeviceOf<&QPdf::ByteStream::dev>;

// Qt's PDF engine behind painter, when its private layout is the one compiled against.
QPdfEngine* PdfEngineOf(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Pdf ||
        qstrcmp(qVersion(), QT_VERSION_STR) != 0) {
        return nullptr;
    }
    return dynamic_cast<QPdfEngine*>(engine);
}

QIODevice* PageContent(QPdfEngine& engine) {
    const auto* d = static_cast<QPdfEnginePrivate*>((engine.*EngineData::Member()).data());
    return d == nullptr || d->currentPage == nullptr ? nullptr
                                                     : d->currentPage->*PageDeviceMember();
}

} // namespace

bool DrawStrokedPdfText(QPainter& painter, QPointF baseline, const QString& text,
                        double lineWidth) {
    QPdfEngine* engine = PdfEngineOf(painter);
    QIODevice* page = engine == nullptr ? nullptr : PageContent(*engine);
    if (page == nullptr) {
        return false;
    }
    painter.save();
    // Qt writes an opaque solid pen as the stroke's colour, width, caps and joins; the text's
    // fill is the same colour.
    painter.setPen(
        QPen(painter.pen().color(), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // The painter's state goes to the engine now, as for any drawing (an empty path draws
    // nothing), so that nothing Qt writes before the text (a new graphics state for a changed
    // transform or clip) resets the mode written after it.
    painter.drawPath(QPainterPath());
    page->write("2 Tr\n");
    painter.drawText(baseline, text);
    page->write("0 Tr\n");
    painter.restore();
    return true;
}

} // namespace tavrene
