// Which texts the page draws, and where: every row of the page's text table, drawn on its own
// into a reference image in the page font at the position the layout gives it, must match that
// region of the drawn page, on the screen and on paper.

#include "PageTestSupport.h"
#include "render/PageFonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace tavrene;
using namespace tavrene::test;

namespace {

enum class Place {
    At,      // (x, y) in layout pixels from the page's top-left, plus extra device pixels
    Centred, // centred over the 708-pixel heading width, at layout y
    Weekday, // centred by the width of "日" in grid column x, at layout y
};

struct TextRow {
    const char* what;
    QString text;
    int height; // layout pixels
    bool bold;
    QColor color;
    Place place;
    int x;
    int y;
    int extra = 0; // device pixels added to both coordinates after conversion
};

// May 2013 with the sexagenary names: a Saturday holiday, a Sunday holiday and its substitute.
// Positions are relative to the page's top-left (the screen's calendarOrigin); the grid's frame
// top is 61 and its first week row 87.
std::vector<TextRow> May2013Texts() {
    const QColor red = kRed, blue = kBlue, black = kBlack;
    const auto cell = [](int row, int column, int dx, int dy) {
        return std::pair{101 * column + dx, 87 + 101 * row + dy};
    };
    std::vector<TextRow> rows = {
        {"month number", QStringLiteral("5"), 40, true, black, Place::Centred, 0, 0},
        {"month sexagenary", QStringLiteral("丁巳 月"), 14, false, black, Place::Centred, 0, 42},
        {"year", QStringLiteral("2013年"), 14, false, black, Place::At, 0, 10},
        {"era", QStringLiteral("平成25年"), 14, false, black, Place::At, 0, 26},
        {"year sexagenary", QStringLiteral("癸巳 年"), 14, false, black, Place::At, 0, 42},
    };
    const QString initials = QStringLiteral("日月火水木金土");
    for (int k = 0; k < 7; ++k) {
        rows.push_back({"weekday", initials.mid(k, 1), 14, false,
                        k == 0 ? red : (k == 6 ? blue : black), Place::Weekday, k, 61 + 6});
    }
    const struct {
        int day, row, column;
        QColor color;
        const char* holiday; // null: none
        const char* sexagenary;
    } days[] = {
        {1, 0, 3, black, nullptr, "丁卯"},    {3, 0, 5, red, "憲法記念日", "己巳"},
        {4, 0, 6, red, "みどりの日", "庚午"}, {5, 1, 0, red, "こどもの日", "辛未"},
        {6, 1, 1, red, "振替休日", "壬申"},   {11, 1, 6, blue, nullptr, "丁丑"},
        {12, 2, 0, red, nullptr, "戊寅"},     {31, 4, 5, black, nullptr, "丁酉"},
    };
    for (const auto& d : days) {
        const auto [nx, ny] = cell(d.row, d.column, 9, 5);
        rows.push_back({"day number", QStringLiteral("%1").arg(d.day, 2), 26, true, d.color,
                        Place::At, nx, ny});
        if (d.holiday != nullptr) {
            const auto [hx, hy] = cell(d.row, d.column, 10, 37);
            rows.push_back({"holiday name", QString::fromUtf8(d.holiday), 11, false, d.color,
                            Place::At, hx, hy});
        }
        const auto [sx, sy] = cell(d.row, d.column, 45, 5);
        rows.push_back({"day sexagenary", QString::fromUtf8(d.sexagenary), 12, false, black,
                        Place::At, sx, sy, 1});
    }
    return rows;
}

// Where a row's text lies on a device of `factor` device pixels per layout pixel, with the
// page's top-left at origin: its top-left and its width, and the font it is drawn in.
struct Placed {
    QFont font;
    QRect box;
};

Placed PlaceRow(const TextRow& row, int factor, QPoint origin) {
    Placed placed{PageFont(row.height * factor, row.bold), {}};
    const QFontMetrics metrics(placed.font);
    const int width = metrics.horizontalAdvance(row.text);
    QPoint topLeft;
    switch (row.place) {
    case Place::At:
        topLeft = QPoint(row.x * factor + row.extra, row.y * factor + row.extra);
        break;
    case Place::Centred:
        topLeft = QPoint((708 * factor - width) / 2, row.y * factor);
        break;
    case Place::Weekday:
        topLeft = QPoint(101 * factor * row.x +
                             (100 * factor - metrics.horizontalAdvance(QStringLiteral("日"))) / 2,
                         row.y * factor);
        break;
    }
    placed.box = QRect(origin + topLeft, QSize(width, metrics.height()));
    return placed;
}

// The drawn page must hold exactly the reference's pixels in the box of every text.
void ExpectTextsAsInTheTable(const QImage& drawn, int factor, QPoint origin) {
    QImage reference(drawn.size(), drawn.format());
    reference.fill(Qt::white);
    const std::vector<TextRow> rows = May2013Texts();
    {
        QPainter painter(&reference);
        for (const TextRow& row : rows) {
            const Placed placed = PlaceRow(row, factor, origin);
            painter.setFont(placed.font);
            painter.setPen(row.color);
            painter.drawText(placed.box.topLeft() + QPoint(0, QFontMetrics(placed.font).ascent()),
                             row.text);
        }
    }
    const QImage want = reference.convertToFormat(QImage::Format_RGB32);
    const QImage got = drawn.convertToFormat(QImage::Format_RGB32);
    for (const TextRow& row : rows) {
        const QRect box = PlaceRow(row, factor, origin).box;
        ASSERT_FALSE(InkBounds(want, box).isEmpty()) << row.what << " has no ink of its own";
        int differing = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                differing += want.pixel(x, y) != got.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << row.what << " \"" << row.text.toStdString() << "\" at "
                                << box.x() << "," << box.y() << " (x" << factor << ")";
    }
}

TEST(PageText, TheScreenPageDrawsEachTextOfTheTableAtItsPlace) {
    const BuiltMonth m(2013, 5);
    ExpectTextsAsInTheTable(DrawScreenPage(m.Source(true)), 1, QPoint(50, 25));
}

// At the screen's density the printed page is the screen's layout at the print origin; at twice
// that density every distance and every font height doubles.
TEST(PageText, ThePrintedPageDrawsEachTextOfTheTableAtItsPlace) {
    const BuiltMonth m(2013, 5);
    for (const int factor : {1, 2}) {
        const QPoint origin(30, 40);
        PrintPlacement placement;
        placement.printableWidth = 800 * factor;
        placement.printableHeight = 730 * factor;
        placement.originX = origin.x();
        placement.originY = origin.y();
        QImage sheet(placement.printableWidth, placement.printableHeight, QImage::Format_RGB16);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            PrintMonthPage(painter, m.Source(true), placement, 96 * factor, 96 * factor);
        }
        ExpectTextsAsInTheTable(sheet, factor, origin);
    }
}

} // namespace
