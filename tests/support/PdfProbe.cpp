#include "PdfProbe.h"

#include <QProcess>

namespace tavrene::test {

QString ToolOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000)) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfInfoField(const QString& pdf, const QString& field) {
    const QString prefix = field + u':';
    for (const QString& line : ToolOutput(QStringLiteral("pdfinfo"), {pdf}).split(u'\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed();
        }
    }
    return {};
}

QString PdfPageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return ToolOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

QStringList PdfFonts(const QString& pdf) {
    return ToolOutput(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
}

QString RenderPdfPage(const QString& pdf, int page, int dpi, const QString& pngBase) {
    const QString n = QString::number(page);
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-r"),
                   QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, pngBase});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return pngBase + QStringLiteral(".png");
}

} // namespace tavrene::test
