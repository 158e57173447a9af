#pragma once
// The month page's layout: every number of it in one place, and the geometry of one drawing at
// a given device density. The screen draws the layout as it stands (96 pixels per inch), shifted
// by calendarOrigin; the printer converts each distance to its own pixels, one part at a time.

namespace tavrene {

struct LayoutPoint {
    int x = 0;
    int y = 0;
};

// A rectangle whose right and bottom edges are exclusive.
struct LayoutBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr bool Contains(int x, int y) const {
        return left <= x && x < right && top <= y && y < bottom;
    }
};

// The page bitmap, in logical pixels.
inline constexpr int kPageWidth = 800;
inline constexpr int kPageHeight = 730;

// Left edge of the grid and of the left heading lines; top of the month number.
inline constexpr LayoutPoint calendarOrigin{50, 25};
inline constexpr int CELL_SIZE = 101;
inline constexpr int kGridWidth = 7 * CELL_SIZE;         // 707
inline constexpr int kCentringWidth = kGridWidth + 1;    // 708: headings centre over this
inline constexpr int kCentringHalf = kCentringWidth / 2; // 354
inline constexpr int kWeekdayRowHeight = 26;             // frame top down to the first week row
inline constexpr int kFrameLine = 1;
inline constexpr int kWeekdayCellHeight = kWeekdayRowHeight - kFrameLine; // 25

// Character heights in pixels, internal leading excluded.
inline constexpr int kMonthNumberHeight = 40;
inline constexpr int kHeadingHeight = 14;
inline constexpr int kDayNumberHeight = 26;
inline constexpr int kHolidayNameHeight = 11;
inline constexpr int kDaySexagenaryHeight = 12;
inline constexpr int kRokuyoHeight = 11;
inline constexpr int kSolarTermHeight = kHolidayNameHeight;

// Heading lines, below calendarOrigin.
inline constexpr int kYearLineTop = 10;              // page y 35
inline constexpr int kEraLineTop = 26;               // page y 51
inline constexpr int kHeadingLineStep = 16;          // year's sexagenary name: 67
inline constexpr int kMonthSexagenaryTop = 42;       // under the month number: 67
inline constexpr int kFrameGap = kHeadingHeight + 5; // last left line to the frame top
inline constexpr int kWeekdayTextInset = (kWeekdayCellHeight - kHeadingHeight) / 2; // 5
inline constexpr int kWeekdayCentringHalf = (CELL_SIZE - 1) / 2;                    // 50

// Inside a cell, from its top-left corner.
inline constexpr LayoutPoint kDayNumberOffset{9, 5};
inline constexpr LayoutBox holidayNameBox{10, 37, 60, 49};
inline constexpr LayoutBox daySexagenaryBox{45, 5, 71, 19};
// The 二十四節気 name: the line under the holiday name, or the holiday name's place on a day
// without one. The 六曜 in the free lower right, clear of both lines at every row count (rows
// are always CELL_SIZE high); its box is also where the 旧暦 tip looks.
inline constexpr LayoutBox solarTermLineBox{10, 51, 60, 63};
inline constexpr LayoutBox rokuyoBox{66, 82, 94, 96};
// The almanac, where the options show it. The moon in the upper right corner, on the day
// number's line; 十二直 and 二十八宿 under the 干支; each 雑節 on the text lines of the holiday
// name and the 節気, beside the one before where it fits; the 選日 labels on the text lines left
// below them, then in the bottom row left of the 六曜. Texts stay left of kCellTextRight,
// clear of the keyboard's focus frame. The day number's box is where its tip (正午月齢) looks.
inline constexpr LayoutBox dayNumberBox{9, 5, 37, 33};
inline constexpr LayoutBox moonBox{80, 6, 94, 20};
inline constexpr LayoutPoint chokuShukuOffset{46, 21};
inline constexpr int kZassetsuHeight = kSolarTermHeight;
inline constexpr int kAlmanacLabelHeight = 10; // 選日 labels, 十二直 and 二十八宿
inline constexpr int kCellTextLineStep = solarTermLineBox.top - holidayNameBox.top; // 14
inline constexpr int kCellTextLines = 3;
inline constexpr int kCellTextRight = 96;
inline constexpr int kCellTextGap = 5; // between two texts on a line
inline constexpr int kLabelBottomRowTop = 84;
// The printed key to the 選日 labels: under the frame, at the labels' height, within the page.
inline constexpr int kSenjitsuKeyGap = 2;
// Today's double outline on the screen: two rectangles inset by 1 and by 2 pixels.
inline constexpr int kTodayOuterInset = 1;
inline constexpr int kTodayInnerInset = 2;

// Where the hover tips look, in page pixels.
inline constexpr LayoutBox yearSexagenaryBox{48, 65, 98, 81};
inline constexpr LayoutBox monthSexagenaryBox{377, 65, 427, 81};
inline constexpr LayoutBox gridBox{50, 112, 757, 718};

// Screen pixels to device pixels: ((v * ppi * scale) / screenPpi) / 100, truncating toward
// zero. The defaults are the identity.
struct DeviceScale {
    int ppiX = 96;
    int ppiY = 96;
    int scale = 100; // percent
    int screenPpiX = 96;
    int screenPpiY = 96;

    int X(int v) const;
    int Y(int v) const;
};

// One drawing's positions in device pixels, the page's top-left at (0, 0). Sums are built from
// separately converted parts, so the seventh column may end a few pixels off 7 column pitches.
struct PageGeometry {
    DeviceScale scale; // what converts the layout's other distances

    int monthNumberHeight = 0;
    int headingHeight = 0;
    int dayNumberHeight = 0;
    int holidayNameHeight = 0;
    int daySexagenaryHeight = 0;
    int rokuyoHeight = 0;
    int solarTermHeight = 0;

    int centringSpan = 0; // a centred text of width w starts at (centringSpan - w) / 2
    int monthSexagenaryTop = 0;
    int yearLineTop = 0;
    int eraLineTop = 0;
    int yearSexagenaryTop = 0;

    int frameTop = 0;
    int frameRight = 0;  // x of the right frame line
    int frameBottom = 0; // y of the bottom frame line
    int ruleTop = 0;     // y of the first horizontal line, the top of the first week row
    int columnPitch = 0;
    int rowPitch = 0;
    int rowCount = 0;

    int weekdaySpan =
        0; // a weekday initial of width w starts (weekdaySpan - w) / 2 into its column
    int weekdayTop = 0;
    int firstRowTop = 0; // top of the cells of row 0

    LayoutPoint dayNumberOffset;
    LayoutPoint holidayNameOffset;
    LayoutPoint daySexagenaryOffset;
    LayoutPoint solarTermLineOffset; // under a holiday name; else at holidayNameOffset
    LayoutPoint rokuyoOffset;
};

PageGeometry ComputePageGeometry(const DeviceScale& scale, int rowCount, bool showEto);

// x of a heading text of the given width, centred over the grid.
int CentredTextX(const PageGeometry& geometry, int textWidth);
// x of weekday initial k (0 = Sunday) of the given width.
int WeekdayTextX(const PageGeometry& geometry, int k, int textWidth);
// Top-left corner of the cell in row r, column c.
LayoutPoint CellOrigin(const PageGeometry& geometry, int row, int column);

// Boxes of the screen page in page pixels, each with the grid lines around it: the day cell in
// row r, column c; the weekday heading of column c; the headings above the grid.
LayoutBox ScreenCellBox(int rowCount, bool showEto, int row, int column);
LayoutBox ScreenWeekdayBox(int rowCount, bool showEto, int column);
LayoutBox ScreenHeadingBox(int rowCount, bool showEto);

} // namespace tavrene
