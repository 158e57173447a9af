#pragma once
// The month page: drawn for the screen into the page bitmap, and for a printer at device
// resolution. Both draw one layout (PageLayout.h); the printer converts every distance.

#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"
#include "ical/PageEvents.h"
#include "render/AlmanacLayers.h"

#include <QPoint>
#include <QRect>

#include <memory>

class QColor;
class QImage;
class QPainter;
class QRect;

namespace tavrene {

// What a drawing of the page reads.
struct PageSource {
    const MonthGrid* grid = nullptr;     // required
    const HolidayTable* table = nullptr; // required
    int year = 0;                        // the displayed year and month
    int month = 0;
    bool showEto = false;
    int todayYear = 0; // today's outline; the printer draws none
    int todayMonth = 0;
    int todayDay = 0;
    bool showRokuyo = false;               // 六曜 in each day cell
    bool showSekki = false;                // 二十四節気 names
    AlmanacLayers almanacLayers;           // what of the almanac each day cell shows
    const AlmanacMonth* almanac = nullptr; // the month's; required when almanacLayers shows any
    AlmanacRules almanacRules;             // how it was reckoned, for the other months of a print
    // The user's events of the month; null or empty: the page is drawn as without calendars.
    // Its calendars expand the other months of a print. Held, not borrowed: a page handed to a
    // print job outlives the print dialog, during which reads of the calendars may land.
    std::shared_ptr<const PageEvents> events;
    // Drawn for paper, which has no tips: each moon phase is written out with its time beside
    // its disc, and a key at the foot spells out the 選日 labels the page abbreviates. The
    // printer sets it.
    bool forPaper = false;
};

// Where and how large the printed page goes.
struct PrintPlacement {
    int printableWidth = 0; // device pixels
    int printableHeight = 0;
    int originX = 0; // device pixels from the printable area's top-left
    int originY = 0;
    int scale = 100;     // percent
    int screenPpiX = 96; // logical pixels per inch of the main window's screen; never 0
    int screenPpiY = 96;
};

// A white page bitmap of 800 x 730 logical pixels at the given device pixel ratio; null when
// it cannot be had.
QImage CreatePageBitmap(double devicePixelRatio);

// Draws the whole page onto page (800 x 730 logical pixels, any device pixel ratio) and returns
// gridTop, the top of the first week row: 112 with the sexagenary names, 96 without.
int DrawMonthPage(QImage& page, const PageSource& source);
// The same at a zoom: each page pixel drawn zoom times as large, on a page bitmap that much
// larger; only the area (the bitmap's logical pixels) when it is not null, the rest of the
// bitmap left as it was. gridTop stays in page pixels.
int DrawMonthPage(QImage& page, const PageSource& source, double zoom, const QRect& area);

// Copies the page bitmap to the same rectangle of a paint box's painter, a plain copy. The
// painter keeps the source composition mode.
void CopyPageToPaintBox(QPainter& painter, const QImage& page);

// The keyboard's focus frame over a day cell (its box with the grid lines, in the painter's
// coordinates): two pixels wide, inside today's outline and clear of the cell's texts. Drawn on
// the screen only, over the copied page.
void DrawFocusFrame(QPainter& painter, const QRect& cell, const QColor& color);

// ((v * ppi * scale) / screenPpi) / 100, truncating toward zero.
int ToDeviceX(int v, int ppiX, const PrintPlacement& placement);
int ToDeviceY(int v, int ppiY, const PrintPlacement& placement);

// Draws the page at device resolution straight onto target, its top-left at the print origin,
// clipped to the printable area right of and below the origin (a negative origin puts the page
// left of or above that area, and its outer part is cut off). The same conversion, fonts and
// colours as the screen; lines one device pixel wide at every density (a cosmetic pen: a
// vector device keeps them as lines, and text stays text); no today mark. The target shows
// white paper where nothing is drawn; an empty area draws nothing. The painter's state is
// restored afterwards.
void PrintMonthPage(QPainter& target, const PageSource& source, const PrintPlacement& placement,
                    int ppiX, int ppiY);

// The preview's sheet: PrintMonthPage onto a painter on sheet translated by areaOffset (where
// the printable area's top-left lies on the sheet), with the printed area made white first.
// False, drawing nothing, when the area is beyond what the raster engine can draw (32767
// pixels a side); an empty area draws nothing and gives true.
bool PrintMonthPageOnSheet(QImage& sheet, QPoint areaOffset, const PageSource& source,
                           const PrintPlacement& placement, int ppiX, int ppiY);

} // namespace tavrene
