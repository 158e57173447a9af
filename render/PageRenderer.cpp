#include "render/PageRenderer.h"

#include "calendar/Colors.h"
#include "render/AlmanacPainter.h"
#include "render/AlmanacTexts.h"
#include "render/BoldText.h"
#include "render/DayCellLayout.h"
#include "render/EventPainter.h"
#include "render/PageColors.h"
#include "render/PageFonts.h"
#include "render/PageLayout.h"
#include "render/PageTexts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QString>
#include <QStringView>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tavrene {

namespace {

// The raster engine draws reliably only within 2^15 device pixels of the origin: a sheet's area
// beyond that cannot be drawn.
constexpr int kMaxRasterSide = 32767;
// A printer's area is clipped to this; no sheet comes near it.
constexpr std::int64_t kMaxPrintSide = 1 << 30;

QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

// How a one-pixel line is drawn. The screen's lines are one logical pixel, filled rectangles
// that grow with the screen's pixel ratio; a printer's are one device pixel at every density, a
// cosmetic pen stroked through the pixel centres, so that a vector device keeps them as lines
// (the thinnest its output can show) and a bitmap gets exactly the same pixels. A zoomed
// screen page's are the zoom's whole number of device pixels wide at their rounded places: a
// filled rectangle 1.1 pixels high would be one pixel here and two there, and one 0.5 pixels
// high none at all.
enum class LineWidth { LogicalPixel, DevicePixel, ZoomedPixel };

class LinePainter {
  public:
    LinePainter(QPainter& painter, LineWidth width) : painter_(painter), width_(width) {
        if (width_ == LineWidth::ZoomedPixel) {
            toDevice_ = painter.deviceTransform();
            thickness_ = std::max(1, qRound(toDevice_.m11()));
        }
    }

    void SetColor(const QColor& color) {
        color_ = color;
        if (width_ == LineWidth::DevicePixel) {
            QPen pen(color, 0);
            pen.setCosmetic(true);
            // Square ends reach to the last pixel centre's edge: the line covers exactly its
            // pixels on a bitmap and on a rasterised PDF alike.
            pen.setCapStyle(Qt::SquareCap);
            painter_.setPen(pen);
        }
    }

    // The pixels [left, right) of row y.
    void Horizontal(int left, int right, int y) {
        if (right <= left) {
            return;
        }
        if (width_ == LineWidth::ZoomedPixel) {
            FillDevice(X(left), Y(y), X(right), Y(y) + thickness_);
        } else if (width_ == LineWidth::LogicalPixel) {
            painter_.fillRect(QRect(left, y, right - left, 1), color_);
        } else {
            painter_.drawLine(QPointF(left + 0.5, y + 0.5), QPointF(right - 0.5, y + 0.5));
        }
    }

    // The pixels [top, bottom) of column x.
    void Vertical(int x, int top, int bottom) {
        if (bottom <= top) {
            return;
        }
        if (width_ == LineWidth::ZoomedPixel) {
            FillDevice(X(x), Y(top), X(x) + thickness_, Y(bottom));
        } else if (width_ == LineWidth::LogicalPixel) {
            painter_.fillRect(QRect(x, top, 1, bottom - top), color_);
        } else {
            painter_.drawLine(QPointF(x + 0.5, top + 0.5), QPointF(x + 0.5, bottom - 0.5));
        }
    }

    // The outline of a rectangle whose right and bottom edges are exclusive, lines pixels wide
    // inwards.
    void Outline(int left, int top, int right, int bottom, int lines = 1) {
        if (width_ == LineWidth::ZoomedPixel) {
            // The sides end where the other sides' snapped lines end: no corner sticks out.
            const int w = lines * thickness_;
            const int l = X(left);
            const int t = Y(top);
            const int r = X(right - lines) + w;
            const int b = Y(bottom - lines) + w;
            FillDevice(l, t, r, t + w);
            FillDevice(l, b - w, r, b);
            FillDevice(l, t, l + w, b);
            FillDevice(r - w, t, r, b);
            return;
        }
        for (int i = 0; i < lines; ++i) {
            Horizontal(left + i, right - i, top + i);
            Horizontal(left + i, right - i, bottom - 1 - i);
            Vertical(left + i, top + i, bottom - i);
            Vertical(right - 1 - i, top + i, bottom - i);
        }
    }

  private:
    int X(int v) const { return qRound(toDevice_.m11() * v + toDevice_.dx()); }
    int Y(int v) const { return qRound(toDevice_.m22() * v + toDevice_.dy()); }

    // The device pixels [left, right) x [top, bottom), whatever the painter's conversion.
    void FillDevice(int left, int top, int right, int bottom) {
        if (right <= left || bottom <= top) {
            return;
        }
        const qreal ratio = painter_.device()->devicePixelRatio();
        painter_.save();
        painter_.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter_.fillRect(QRect(left, top, right - left, bottom - top), color_);
        painter_.restore();
    }

    QPainter& painter_;
    LineWidth width_;
    QColor color_;
    QTransform toDevice_;
    int thickness_ = 1;
};

void UseFont(QPainter& painter, int pixelHeight, bool bold, std::int32_t color) {
    painter.setFont(PageFont(pixelHeight, bold));
    painter.setPen(ToQColor(color));
}

QString SexagenaryLine(int index, std::u16string_view suffix) {
    return ToQString(SexagenaryLineText(index, suffix));
}

void DrawHeading(QPainter& painter, const PageGeometry& g, const PageSource& source,
                 BoldText bold) {
    UseFont(painter, g.monthNumberHeight, true, kColorBlack);
    const QString month = QString::number(source.month);
    DrawBoldTextAt(painter, CentredTextX(g, painter.fontMetrics().horizontalAdvance(month)), 0,
                   month, bold);

    UseFont(painter, g.headingHeight, false, kColorBlack);
    const MonthGrid& grid = *source.grid;
    if (source.showEto) {
        const QString line = SexagenaryLine(grid.monthSexagenaryIndex, u" 月");
        const int x = CentredTextX(g, painter.fontMetrics().horizontalAdvance(line));
        DrawTextAt(painter, x, g.monthSexagenaryTop, line);
    }
    DrawTextAt(painter, 0, g.yearLineTop, ToQString(YearLineText(source.year)));
    DrawTextAt(painter, 0, g.eraLineTop, ToQString(grid.eraText));
    if (source.showEto) {
        DrawTextAt(painter, 0, g.yearSexagenaryTop,
                   SexagenaryLine(grid.yearSexagenaryIndex, u" 年"));
    }
}

void DrawGridLines(LinePainter& lines, const PageGeometry& g) {
    lines.SetColor(ToQColor(kColorBlack));
    lines.Outline(0, g.frameTop, g.frameRight + 1, g.frameBottom + 1);
    for (int i = 1; i < kGridColumns; ++i) {
        lines.Vertical(i * g.columnPitch, g.frameTop, g.frameBottom);
    }
    // The line under the last week row is the frame's.
    for (int j = 0; j < g.rowCount; ++j) {
        lines.Horizontal(0, g.frameRight, g.ruleTop + j * g.rowPitch);
    }
}

void DrawWeekdayInitials(QPainter& painter, const PageGeometry& g) {
    UseFont(painter, g.headingHeight, false, kColorBlack);
    const int width = painter.fontMetrics().horizontalAdvance(ToQString(WeekdayInitial(0)));
    for (int k = 0; k < kGridColumns; ++k) {
        const std::int32_t color = k == 0 ? kColorRed : (k == 6 ? kColorBlue : kColorBlack);
        painter.setPen(ToQColor(color));
        DrawTextAt(painter, WeekdayTextX(g, k, width), g.weekdayTop, ToQString(WeekdayInitial(k)));
    }
}

void DrawTodayOutline(LinePainter& lines, LayoutPoint cell) {
    lines.SetColor(ToQColor(kColorLime));
    // One outline per inset, from the outer one inwards.
    lines.Outline(cell.x + kTodayOuterInset, cell.y + kTodayOuterInset,
                  cell.x + CELL_SIZE - kTodayOuterInset + 1,
                  cell.y + CELL_SIZE - kTodayOuterInset + 1,
                  kTodayInnerInset - kTodayOuterInset + 1);
}

// The 二十四節気 name in black under the holiday name (or in its place), and the 六曜.
void DrawLunisolarTexts(QPainter& painter, const PageGeometry& g, const PageSource& source,
                        const DayCell& cell, LayoutPoint origin) {
    const std::u16string_view term = SolarTermText(cell);
    if (source.showSekki && !term.empty()) {
        UseFont(painter, g.solarTermHeight, false, kColorBlack);
        const bool holiday = !HolidayNameText(*source.table, cell).empty();
        const LayoutPoint at = holiday ? g.solarTermLineOffset : g.holidayNameOffset;
        DrawTextAt(painter, origin.x + at.x, origin.y + at.y, ToQString(term));
    }
    const std::u16string_view rokuyo = RokuyoText(cell);
    if (source.showRokuyo && !rokuyo.empty()) {
        UseFont(painter, g.rokuyoHeight, false, kColorBlack);
        DrawTextAt(painter, origin.x + g.rokuyoOffset.x, origin.y + g.rokuyoOffset.y,
                   ToQString(rokuyo));
    }
}

void DrawDayCell(QPainter& painter, const PageGeometry& g, const PageSource& source,
                 const DayCell& cell, LayoutPoint origin, BoldText bold,
                 const EventMetrics& events) {
    UseFont(painter, g.dayNumberHeight, true, cell.color);
    DrawBoldTextAt(painter, origin.x + g.dayNumberOffset.x, origin.y + g.dayNumberOffset.y,
                   QStringLiteral("%1").arg(cell.day, 2), bold);
    const std::u16string_view holiday = HolidayNameText(*source.table, cell);
    if (!holiday.empty()) {
        UseFont(painter, g.holidayNameHeight, false, cell.color);
        DrawTextAt(painter, origin.x + g.holidayNameOffset.x, origin.y + g.holidayNameOffset.y,
                   ToQString(holiday));
    }
    const std::u16string_view sexagenary = DaySexagenaryText(cell);
    if (source.showEto && !sexagenary.empty()) {
        UseFont(painter, g.daySexagenaryHeight, false, kColorBlack);
        DrawTextAt(painter, origin.x + g.daySexagenaryOffset.x, origin.y + g.daySexagenaryOffset.y,
                   ToQString(sexagenary));
    }
    DrawLunisolarTexts(painter, g, source, cell, origin);
    if (const AlmanacDay* day = ShownAlmanacDay(source, cell)) {
        DrawAlmanacParts(painter, g, LayOutDayCell(source, cell), *day, origin);
    }
    DrawEventLines(painter, g, EventLinesOfCell(source, cell, events), origin, events, bold);
}

// Walks the days as the grid was filled: from the 1st's column of row 0, row by row, stopping
// after the row that holds the last day. markedDay gets today's outline; 0 marks none. A cell
// wholly outside a non-null shown area is left out: large text is drawn as outlines, which
// cost their time even where a clip then drops every pixel.
void DrawDays(QPainter& painter, LinePainter& lines, const PageGeometry& g,
              const PageSource& source, int markedDay, const QRect& shown, BoldText bold,
              const EventMetrics& events) {
    const MonthGrid& grid = *source.grid;
    int day = 1;
    for (int row = 0; row < kGridRows && day <= grid.daysInMonth; ++row) {
        const int firstColumn = row == 0 ? grid.firstWeekday - 1 : 0;
        for (int column = firstColumn; column < kGridColumns && day <= grid.daysInMonth;
             ++column, ++day) {
            const LayoutPoint origin = CellOrigin(g, row, column);
            if (!shown.isNull() &&
                !shown.intersects(QRect(origin.x, origin.y, g.columnPitch + 1, g.rowPitch + 1))) {
                continue;
            }
            if (day == markedDay) {
                DrawTodayOutline(lines, origin);
            }
            DrawDayCell(painter, g, source, grid.cells[static_cast<std::size_t>(row * 7 + column)],
                        origin, bold, events);
        }
    }
}

// Paper has no tips: a line under the frame spells out the abbreviated 選日 labels it shows.
void DrawSenjitsuKey(QPainter& painter, const PageGeometry& g, const PageSource& source) {
    const std::u16string key = SenjitsuKeyText(SenjitsuLabelsOnPage(source));
    if (key.empty()) {
        return;
    }
    UseFont(painter, g.scale.Y(kAlmanacLabelHeight), false, kColorBlack);
    DrawTextAt(painter, 0, g.frameBottom + g.scale.Y(kSenjitsuKeyGap), ToQString(key));
}

// The one layout walk. The painter's origin is the page's top-left in device pixels. A page for
// a vector device (a PDF, the print system) strokes its bold texts itself.
void DrawPage(QPainter& painter, const PageGeometry& g, const PageSource& source, int markedDay,
              LineWidth lineWidth, const EventMetrics& events, const QRect& shown = {}) {
    const BoldText bold = BoldTextFor(painter);
    LinePainter lines(painter, lineWidth);
    DrawHeading(painter, g, source, bold);
    DrawGridLines(lines, g);
    DrawWeekdayInitials(painter, g);
    DrawDays(painter, lines, g, source, markedDay, shown, bold, events);
    if (source.forPaper) {
        DrawSenjitsuKey(painter, g, source);
    }
}

PageGeometry GeometryFor(const DeviceScale& scale, const PageSource& source) {
    return ComputePageGeometry(scale, source.grid->rowCount, source.showEto);
}

DeviceScale PrintScale(const PrintPlacement& placement, int ppiX, int ppiY) {
    return {ppiX, ppiY, placement.scale, placement.screenPpiX, placement.screenPpiY};
}

// The extent of the page on the printer: the printable area right of and below the print origin,
// in page coordinates (the page's top-left at 0, 0). Empty when the origin lies at or beyond
// the area's right or bottom edge.
QRect PrintArea(const PrintPlacement& placement) {
    const auto side = [](std::int64_t length) {
        return static_cast<int>(std::clamp<std::int64_t>(length, 0, kMaxPrintSide));
    };
    return QRect(0, 0, side(std::int64_t{placement.printableWidth} - placement.originX),
                 side(std::int64_t{placement.printableHeight} - placement.originY));
}

} // namespace

QImage CreatePageBitmap(double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage page(qRound(kPageWidth * ratio), qRound(kPageHeight * ratio), QImage::Format_RGB32);
    if (!page.isNull()) {
        page.setDevicePixelRatio(ratio);
        page.fill(Qt::white);
    }
    return page;
}

int DrawMonthPage(QImage& page, const PageSource& source) {
    return DrawMonthPage(page, source, 1.0, QRect());
}

int DrawMonthPage(QImage& page, const PageSource& source, double zoom, const QRect& area) {
    const PageGeometry g = GeometryFor(DeviceScale{}, source);
    if (area.isNull()) {
        page.fill(Qt::white);
    }
    QPainter painter(&page);
    QRect shown;
    if (!area.isNull()) {
        painter.fillRect(area, Qt::white);
        painter.setClipRect(area);
        // In page pixels relative to the grid's origin, rounded outwards.
        shown = QRectF(QPointF(area.topLeft()) / zoom, QSizeF(area.size()) / zoom)
                    .toAlignedRect()
                    .adjusted(-1, -1, 1, 1)
                    .translated(-calendarOrigin.x, -calendarOrigin.y);
    }
    if (zoom != 1.0) {
        painter.scale(zoom, zoom);
    }
    painter.translate(calendarOrigin.x, calendarOrigin.y);
    const bool todayShown = source.todayYear == source.year && source.todayMonth == source.month;
    DrawPage(painter, g, source, todayShown ? source.todayDay : 0,
             zoom != 1.0 ? LineWidth::ZoomedPixel : LineWidth::LogicalPixel,
             EventMetricsAtZoom(qRound(zoom * 100)), shown);
    return calendarOrigin.y + g.ruleTop;
}

void CopyPageToPaintBox(QPainter& painter, const QImage& page) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), page);
}

void DrawFocusFrame(QPainter& painter, const QRect& cell, const QColor& color) {
    constexpr int kInset = kTodayInnerInset + 2;
    constexpr int kWidth = 2;
    const QRect outer = cell.adjusted(kInset, kInset, -kInset, -kInset);
    const QRect inner = outer.adjusted(kWidth, kWidth, -kWidth, -kWidth);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRegion(QRegion(outer).subtracted(QRegion(inner)));
    painter.fillRect(outer, color);
    painter.restore();
}

int ToDeviceX(int v, int ppiX, const PrintPlacement& placement) {
    return PrintScale(placement, ppiX, 0).X(v);
}

int ToDeviceY(int v, int ppiY, const PrintPlacement& placement) {
    return PrintScale(placement, 0, ppiY).Y(v);
}

void PrintMonthPage(QPainter& target, const PageSource& source, const PrintPlacement& placement,
                    int ppiX, int ppiY) {
    const QRect area = PrintArea(placement);
    if (area.isEmpty()) {
        return;
    }
    target.save();
    target.translate(placement.originX, placement.originY);
    target.setClipRect(area, Qt::IntersectClip);
    PageSource paper = source;
    paper.forPaper = true;
    DrawPage(target, GeometryFor(PrintScale(placement, ppiX, ppiY), paper), paper, 0,
             LineWidth::DevicePixel, EventMetrics{});
    target.restore();
}

bool PrintMonthPageOnSheet(QImage& sheet, QPoint areaOffset, const PageSource& source,
                           const PrintPlacement& placement, int ppiX, int ppiY) {
    const QRect area = PrintArea(placement);
    if (area.isEmpty()) {
        return true;
    }
    if (area.width() > kMaxRasterSide || area.height() > kMaxRasterSide) {
        return false;
    }
    QPainter painter(&sheet);
    painter.translate(areaOffset);
    // The area is white where the page leaves it so, whatever the sheet held.
    painter.fillRect(area.translated(placement.originX, placement.originY), Qt::white);
    PrintMonthPage(painter, source, placement, ppiX, ppiY);
    return true;
}

} // namespace tavrene
