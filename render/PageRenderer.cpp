#include "render/PageRenderer.h"

#include "calendar/Colors.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Sexagenary.h"
#include "render/LargeImage.h"
#include "render/PageColors.h"
#include "render/PageFonts.h"
#include "render/PageLayout.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tavrene {

namespace {

// The raster engine draws reliably only within 2^15 device pixels of the origin, so a larger
// work bitmap could not hold the page; refusing it also keeps absurd sizes from eating memory.
constexpr std::int64_t kMaxWorkBitmapSide = 32767;

constexpr std::u16string_view kWeekdayInitials = u"日月火水木金土";

QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

// Exact one-pixel lines: filled rectangles, never antialiased.
void DrawHorizontalLine(QPainter& painter, int left, int right, int y, const QColor& color) {
    painter.fillRect(QRect(left, y, right - left, 1), color);
}

void DrawVerticalLine(QPainter& painter, int x, int top, int bottom, const QColor& color) {
    painter.fillRect(QRect(x, top, 1, bottom - top), color);
}

// The outline of a rectangle whose right and bottom edges are exclusive.
void DrawOutline(QPainter& painter, int left, int top, int right, int bottom, const QColor& color) {
    DrawHorizontalLine(painter, left, right, top, color);
    DrawHorizontalLine(painter, left, right, bottom - 1, color);
    DrawVerticalLine(painter, left, top, bottom, color);
    DrawVerticalLine(painter, right - 1, top, bottom, color);
}

// A text whose cell's top-left corner is (left, top), in the painter's current font.
void DrawTextAt(QPainter& painter, int left, int top, const QString& text) {
    painter.drawText(QPoint(left, top + painter.fontMetrics().ascent()), text);
}

void UseFont(QPainter& painter, int pixelHeight, bool bold, std::int32_t color) {
    painter.setFont(PageFont(pixelHeight, bold));
    painter.setPen(ToQColor(color));
}

QString SexagenaryLine(int index, std::u16string_view suffix) {
    if (index < 0 || index >= kSexagenaryCount) {
        return {};
    }
    return ToQString(SexagenaryNames[static_cast<std::size_t>(index)].name) + ToQString(suffix);
}

void DrawHeading(QPainter& painter, const PageGeometry& g, const PageSource& source) {
    UseFont(painter, g.monthNumberHeight, true, kColorBlack);
    const QString month = QString::number(source.month);
    DrawTextAt(painter, CentredTextX(g, painter.fontMetrics().horizontalAdvance(month)), 0, month);

    UseFont(painter, g.headingHeight, false, kColorBlack);
    const MonthGrid& grid = *source.grid;
    if (source.showEto) {
        const QString line = SexagenaryLine(grid.monthSexagenaryIndex, u" 月");
        const int x = CentredTextX(g, painter.fontMetrics().horizontalAdvance(line));
        DrawTextAt(painter, x, g.monthSexagenaryTop, line);
    }
    DrawTextAt(painter, 0, g.yearLineTop, QStringLiteral("%1年").arg(source.year, 4));
    DrawTextAt(painter, 0, g.eraLineTop, ToQString(grid.eraText));
    if (source.showEto) {
        DrawTextAt(painter, 0, g.yearSexagenaryTop,
                   SexagenaryLine(grid.yearSexagenaryIndex, u" 年"));
    }
}

void DrawGridLines(QPainter& painter, const PageGeometry& g) {
    const QColor black = ToQColor(kColorBlack);
    DrawOutline(painter, 0, g.frameTop, g.frameRight + 1, g.frameBottom + 1, black);
    for (int i = 1; i < kGridColumns; ++i) {
        DrawVerticalLine(painter, i * g.columnPitch, g.frameTop, g.frameBottom, black);
    }
    // The line under the last week row is the frame's.
    for (int j = 0; j < g.rowCount; ++j) {
        DrawHorizontalLine(painter, 0, g.frameRight, g.ruleTop + j * g.rowPitch, black);
    }
}

void DrawWeekdayInitials(QPainter& painter, const PageGeometry& g) {
    UseFont(painter, g.headingHeight, false, kColorBlack);
    const int width =
        painter.fontMetrics().horizontalAdvance(ToQString(kWeekdayInitials.substr(0, 1)));
    for (int k = 0; k < kGridColumns; ++k) {
        const std::int32_t color = k == 0 ? kColorRed : (k == 6 ? kColorBlue : kColorBlack);
        painter.setPen(ToQColor(color));
        DrawTextAt(painter, WeekdayTextX(g, k, width), g.weekdayTop,
                   ToQString(kWeekdayInitials.substr(static_cast<std::size_t>(k), 1)));
    }
}

void DrawTodayOutline(QPainter& painter, LayoutPoint cell) {
    const QColor lime = ToQColor(kColorLime);
    for (const int inset : {kTodayOuterInset, kTodayInnerInset}) {
        DrawOutline(painter, cell.x + inset, cell.y + inset, cell.x + CELL_SIZE - inset + 1,
                    cell.y + CELL_SIZE - inset + 1, lime);
    }
}

bool HasHolidayName(const DayCell& cell) {
    return cell.holidayIndex >= 0 && cell.holidayIndex < kHolidayRowCount;
}

// The 二十四節気 name in black under the holiday name (or in its place), and the 六曜.
void DrawLunisolarTexts(QPainter& painter, const PageGeometry& g, const PageSource& source,
                        const DayCell& cell, LayoutPoint origin) {
    if (source.showSekki && cell.solarTermIndex >= 0 && cell.solarTermIndex < kSolarTermCount) {
        UseFont(painter, g.solarTermHeight, false, kColorBlack);
        const LayoutPoint at = HasHolidayName(cell) ? g.solarTermLineOffset : g.holidayNameOffset;
        DrawTextAt(painter, origin.x + at.x, origin.y + at.y,
                   ToQString(SolarTermNames[static_cast<std::size_t>(cell.solarTermIndex)]));
    }
    if (source.showRokuyo && cell.rokuyoIndex >= 0 && cell.rokuyoIndex < kRokuyoCount) {
        UseFont(painter, g.rokuyoHeight, false, kColorBlack);
        DrawTextAt(painter, origin.x + g.rokuyoOffset.x, origin.y + g.rokuyoOffset.y,
                   ToQString(RokuyoNames[static_cast<std::size_t>(cell.rokuyoIndex)]));
    }
}

void DrawDayCell(QPainter& painter, const PageGeometry& g, const PageSource& source,
                 const DayCell& cell, LayoutPoint origin) {
    UseFont(painter, g.dayNumberHeight, true, cell.color);
    DrawTextAt(painter, origin.x + g.dayNumberOffset.x, origin.y + g.dayNumberOffset.y,
               QStringLiteral("%1").arg(cell.day, 2));
    if (HasHolidayName(cell)) {
        UseFont(painter, g.holidayNameHeight, false, cell.color);
        const HolidayRule& rule = (*source.table)[static_cast<std::size_t>(cell.holidayIndex)];
        DrawTextAt(painter, origin.x + g.holidayNameOffset.x, origin.y + g.holidayNameOffset.y,
                   ToQString(rule.name));
    }
    if (source.showEto && cell.sexagenaryIndex >= 0 && cell.sexagenaryIndex < kSexagenaryCount) {
        UseFont(painter, g.daySexagenaryHeight, false, kColorBlack);
        DrawTextAt(painter, origin.x + g.daySexagenaryOffset.x, origin.y + g.daySexagenaryOffset.y,
                   ToQString(SexagenaryNames[static_cast<std::size_t>(cell.sexagenaryIndex)].name));
    }
    DrawLunisolarTexts(painter, g, source, cell, origin);
}

// Walks the days as the grid was filled: from the 1st's column of row 0, row by row, stopping
// after the row that holds the last day. markedDay gets today's outline; 0 marks none.
void DrawDays(QPainter& painter, const PageGeometry& g, const PageSource& source, int markedDay) {
    const MonthGrid& grid = *source.grid;
    int day = 1;
    for (int row = 0; row < kGridRows && day <= grid.daysInMonth; ++row) {
        const int firstColumn = row == 0 ? grid.firstWeekday - 1 : 0;
        for (int column = firstColumn; column < kGridColumns && day <= grid.daysInMonth;
             ++column, ++day) {
            const LayoutPoint origin = CellOrigin(g, row, column);
            if (day == markedDay) {
                DrawTodayOutline(painter, origin);
            }
            DrawDayCell(painter, g, source, grid.cells[static_cast<std::size_t>(row * 7 + column)],
                        origin);
        }
    }
}

// The one layout walk. The painter's origin is the page's top-left in device pixels.
void DrawPage(QPainter& painter, const PageGeometry& g, const PageSource& source, int markedDay) {
    DrawHeading(painter, g, source);
    DrawGridLines(painter, g);
    DrawWeekdayInitials(painter, g);
    DrawDays(painter, g, source, markedDay);
}

PageGeometry GeometryFor(const DeviceScale& scale, const PageSource& source) {
    return ComputePageGeometry(scale, source.grid->rowCount, source.showEto);
}

DeviceScale PrintScale(const PrintPlacement& placement, int ppiX, int ppiY) {
    return {ppiX, ppiY, placement.scale, placement.screenPpiX, placement.screenPpiY};
}

bool WorkBitmapFits(std::int64_t width, std::int64_t height) {
    return width <= kMaxWorkBitmapSide && height <= kMaxWorkBitmapSide;
}

QImage CreateWorkBitmap(std::int64_t width, std::int64_t height, QImage::Format format) {
    if (!WorkBitmapFits(width, height)) {
        return {};
    }
    QImage image = AllocateLargeImage(static_cast<int>(width), static_cast<int>(height), format);
    if (!image.isNull()) {
        image.fill(Qt::white);
    }
    return image;
}

bool IsImage(const QPainter& target) {
    const QPaintDevice* device = target.device();
    return device != nullptr && device->devType() == QInternal::Image;
}

bool IsWhiteRun(const QRgb* pixels, int count) {
    return std::all_of(pixels, pixels + count, [](QRgb p) { return (p | 0xff000000u) == ~0u; });
}

// The bounding box of the pixels that are not white in a 32-bit bitmap.
QRect InkBounds(const QImage& image) {
    const int width = image.width();
    const auto row = [&image](int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y));
    };
    int top = 0;
    while (top < image.height() && IsWhiteRun(row(top), width)) {
        ++top;
    }
    if (top == image.height()) {
        return {};
    }
    int bottom = image.height() - 1;
    while (IsWhiteRun(row(bottom), width)) {
        --bottom;
    }
    int left = width - 1;
    int right = 0;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = row(y);
        int x = 0;
        while (x < left && (line[x] | 0xff000000u) == ~0u) {
            ++x;
        }
        left = x;
        x = width - 1;
        while (x > right && (line[x] | 0xff000000u) == ~0u) {
            --x;
        }
        right = x;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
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
    const PageGeometry g = GeometryFor(DeviceScale{}, source);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.translate(calendarOrigin.x, calendarOrigin.y);
    const bool todayShown = source.todayYear == source.year && source.todayMonth == source.month;
    DrawPage(painter, g, source, todayShown ? source.todayDay : 0);
    return calendarOrigin.y + g.ruleTop;
}

void CopyPageToPaintBox(QPainter& painter, const QImage& page) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), page);
}

int ToDeviceX(int v, int ppiX, const PrintPlacement& placement) {
    return PrintScale(placement, ppiX, 0).X(v);
}

int ToDeviceY(int v, int ppiY, const PrintPlacement& placement) {
    return PrintScale(placement, 0, ppiY).Y(v);
}

bool PrintMonthPage(QPainter& target, const PageSource& source, const PrintPlacement& placement,
                    int ppiX, int ppiY) {
    const std::int64_t width = std::int64_t{placement.printableWidth} - placement.originX;
    const std::int64_t height = std::int64_t{placement.printableHeight} - placement.originY;
    if (width < 1 || height < 1) {
        return true;
    }
    const bool ontoImage = IsImage(target);
    QImage work =
        CreateWorkBitmap(width, height, ontoImage ? QImage::Format_RGB16 : QImage::Format_RGB32);
    if (work.isNull()) {
        return false;
    }
    {
        QPainter painter(&work);
        DrawPage(painter, GeometryFor(PrintScale(placement, ppiX, ppiY), source), source, 0);
    }
    // The work bitmap is opaque, so where an engine (a printer's) has no copy mode the default
    // blend gives the same result.
    const QPaintEngine* engine = target.paintEngine();
    if (engine != nullptr && engine->hasFeature(QPaintEngine::PorterDuff)) {
        target.setCompositionMode(QPainter::CompositionMode_Source);
    }
    const QPoint origin(placement.originX, placement.originY);
    if (ontoImage) {
        target.drawImage(origin, work);
        return true;
    }
    // A printer's page is blank paper: the white around the page needs no pixels, and the
    // engine compresses and stores only what it is handed. A view of the inked part, not a
    // copy; the engine stores it without loss (the PDF engine would otherwise write JPEG,
    // which leaves grey specks around black lines).
    const QRect ink = InkBounds(work);
    if (ink.isEmpty()) {
        return true;
    }
    const QImage inked(work.constScanLine(ink.top()) + ink.left() * 4, ink.width(), ink.height(),
                       work.bytesPerLine(), work.format());
    target.setRenderHint(QPainter::LosslessImageRendering);
    target.drawImage(origin + ink.topLeft(), inked);
    return true;
}

bool PrintMonthPageOnSheet(QImage& sheet, QPoint areaOffset, const PageSource& source,
                           const PrintPlacement& placement, int ppiX, int ppiY) {
    const std::int64_t width = std::int64_t{placement.printableWidth} - placement.originX;
    const std::int64_t height = std::int64_t{placement.printableHeight} - placement.originY;
    if (width < 1 || height < 1) {
        return true;
    }
    if (!WorkBitmapFits(width, height)) {
        return false;
    }
    QPainter painter(&sheet);
    painter.translate(areaOffset.x() + placement.originX, areaOffset.y() + placement.originY);
    // The work bitmap's extent: white where the page leaves it so, and nothing drawn beyond.
    const QRect area(0, 0, static_cast<int>(width), static_cast<int>(height));
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    DrawPage(painter, GeometryFor(PrintScale(placement, ppiX, ppiY), source), source, 0);
    return true;
}

} // namespace tavrene
