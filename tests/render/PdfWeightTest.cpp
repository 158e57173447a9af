// The bold texts of the page keep their weight in a PDF: the page face has no bold face, so the
// screen's bold is the font engine's emboldening, which a PDF does not carry by itself.

#include "PageTestSupport.h"
#include "PdfProbe.h"

#include "ical/PageEvents.h"
#include "ical/UserCalendar.h"
#include "render/EventLines.h"
#include "render/PageLayout.h"
#include "render/ZoomedPage.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

namespace {

// The printer at three device pixels a page pixel, the screen at 300 %: the same scale.
constexpr int kDpi = 288;
constexpr int kZoom = 300;
constexpr int kScale = 3;

// Dark pixels (the text's core and its darker edge) inside the page-pixel box scaled by kScale.
int Ink(const QImage& image, QRect pageBox) {
    const QRect box(pageBox.topLeft() * kScale, pageBox.size() * kScale);
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return dark;
}

// The month number and the 19th's in printed (the page at kScale device pixels a page pixel,
// its top-left at the calendar's origin) ink as much as on the screen at the same scale.
void ExpectTheScreensWeight(const QImage& printed, const BuiltMonth& month) {
    QImage screen = CreateZoomedPageBitmap(1.0, kZoom);
    ASSERT_FALSE(screen.isNull());
    DrawZoomedMonthPage(screen, month.Source(false), kZoom);

    // Page pixels from the calendar's origin: the month number over the middle of the grid, and
    // the 19th's number (no holiday), clear of the grid lines.
    const PageGeometry g = ComputePageGeometry(DeviceScale{}, month.grid.rowCount, false);
    const LayoutPoint cell = CellOrigin(g, month.Row(19), month.Column(19));
    const struct {
        const char* what;
        QRect box;
    } texts[] = {
        {"month number", QRect(250, 0, 200, g.monthNumberHeight)},
        {"day number", QRect(cell.x + g.dayNumberOffset.x - 4, cell.y + g.dayNumberOffset.y - 3,
                             2 * g.dayNumberHeight / 2 + 8, g.dayNumberHeight + 5)},
    };
    const QPoint origin(calendarOrigin.x, calendarOrigin.y);
    for (const auto& text : texts) {
        SCOPED_TRACE(text.what);
        const int onScreen = Ink(screen, text.box.translated(origin));
        const int onPaper = Ink(printed, text.box);
        ASSERT_GT(onScreen, 0);
        // The regular face inks about a quarter less.
        EXPECT_NEAR(double(onPaper) / onScreen, 1.0, 0.08) << onPaper << " vs " << onScreen;
    }
}

void PrintPdf(const QString& path, const PageSource& source) {
    QPdfWriter writer(path);
    writer.setResolution(kDpi);
    // The page's 800 x 730 pixels at 96 per inch, in points.
    writer.setPageSize(QPageSize(QSizeF(600, 547.5), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintPlacement placement;
    placement.printableWidth = writer.width();
    placement.printableHeight = writer.height();
    QPainter painter(&writer);
    PrintMonthPage(painter, source, placement, kDpi, kDpi);
}

} // namespace

TEST(PdfWeight, TheMonthAndDayNumbersAreAsBoldAsOnTheScreenAndStayText) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    }
    const BuiltMonth month(2027, 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    PrintPdf(pdf, month.Source(false));
    const QImage printed(RenderPdfPage(pdf, 1, kDpi, dir.filePath(QStringLiteral("page"))));
    ASSERT_FALSE(printed.isNull());
    ExpectTheScreensWeight(printed, month);
    // Still text: found by search, once each.
    const QString words = PdfPageText(pdf, 1);
    EXPECT_TRUE(words.contains(QStringLiteral("19"))) << words.toStdString();
    EXPECT_EQ(words.count(QStringLiteral("31")), 1) << words.toStdString();
}

// A vector device other than Qt's PDF engine (a picture, played on a bitmap as a print system
// would rasterise it) gets the weight from the numbers' outlines stroked over them.
TEST(PdfWeight, OnAnotherVectorDeviceTheNumbersAreAsBoldByTheirOutlines) {
    const BuiltMonth month(2027, 1);
    QPicture picture;
    {
        QPainter painter(&picture);
        PrintPlacement placement;
        placement.printableWidth = kPageWidth * kScale;
        placement.printableHeight = kPageHeight * kScale;
        PrintMonthPage(painter, month.Source(false), placement, kDpi, kDpi);
    }
    QImage printed(kPageWidth * kScale, kPageHeight * kScale, QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.play(&painter);
    }
    ExpectTheScreensWeight(printed, month);
}

// The weight costs what it costs in a PDF: each bold number is one text, filled and stroked by
// the text render mode from the embedded font's glyphs, not its glyphs' outlines written again
// as paths.
TEST(PdfWeight, TheBoldNumbersAreTheFontsGlyphsStrokedNotPathsOfTheirOwn) {
    const BuiltMonth month(2027, 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    PrintPdf(pdf, month.Source(false));
    const QList<QByteArray> pages = PdfPageContents(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QByteArray& content = pages.first();
    ASSERT_TRUE(content.contains("BT\n")) << content.left(2000).toStdString();
    // The month's number and the 31 days'.
    EXPECT_EQ(content.count("\n2 Tr\n"), 1 + 31);
    EXPECT_EQ(content.count("\n0 Tr\n"), 1 + 31);
    // Nothing on this page is curved but the glyphs: no Bézier segment (x1 y1 x2 y2 x3 y3 c).
    static const QRegularExpression curve(QStringLiteral("\\sc\\n"));
    EXPECT_FALSE(QString::fromLatin1(content).contains(curve));
}

// The event lines read on paper as on the screen: bold, by the same stroke of the regular face,
// and still text.
TEST(PdfWeight, TheEventLinesArePrintedBoldAndStayText) {
    const BuiltMonth month(2027, 1);
    auto calendars = std::make_shared<ShownCalendars>();
    calendars->push_back(ReadUserCalendarText(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270119T093000\r\n"
        "DTEND:20270119T103000\r\nSUMMARY:歯医者\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270120\r\n"
        "DTEND;VALUE=DATE:20270122\r\nSUMMARY:出張\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        "仕事", {}));
    PageSource source = month.Source(false);
    source.events = std::make_shared<PageEvents>(EventsOfMonth(calendars, 2027, 1));
    int lines = 0;
    for (const DayCell& cell : month.grid.cells) {
        lines += static_cast<int>(EventLinesOfCell(source, cell).size());
    }
    ASSERT_EQ(lines, 3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("events.pdf"));
    PrintPdf(pdf, source);
    const QList<QByteArray> pages = PdfPageContents(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The month's number, the 31 days' and each event line, stroked.
    EXPECT_EQ(pages.first().count("\n2 Tr\n"), 1 + 31 + lines);
    const QString words = PdfPageText(pdf, 1);
    EXPECT_TRUE(words.contains(QStringLiteral("9:30 歯医者"))) << words.toStdString();
    EXPECT_EQ(words.count(QStringLiteral("出張")), 2) << words.toStdString();
}
