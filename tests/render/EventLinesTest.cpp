// Where a day cell's event lines go: the rows a cell leaves for them at 100 % and on a larger
// page, the lines laid out in them with 「ほか N 件」, the rule for a row narrowed by the 六曜,
// and titles cut with 「…」.

#include "render/EventLines.h"
#include "render/EventTexts.h"
#include "render/PageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tavrene;

namespace {

DayCellLayout Layout(std::initializer_list<LayoutBox> boxes) {
    DayCellLayout layout;
    for (const LayoutBox& box : boxes) {
        layout.places[static_cast<std::size_t>(layout.count++)] = {CellPart::DayNumber, 0, box};
    }
    return layout;
}

TEST(EventRowsTest, RowsFollowWhatTheCellShows) {
    const LayoutBox holiday{10, 37, 60, 49};
    const LayoutBox rokuyo{67, 83, 89, 95};
    const LayoutBox bottomLabel{10, 84, 30, 95};
    const EventMetrics normal;
    // Fitted to a maximised window on a 1280 x 1024 screen.
    const EventMetrics fitted = EventMetricsAtZoom(125);
    struct Case {
        const char* name;
        DayCellLayout layout;
        EventMetrics metrics;
        int firstTop;
        int count;
        int lastRight;
    } cases[] = {
        {"day number only", Layout({dayNumberBox}), normal, 33, 5, kCellTextRight},
        {"holiday name", Layout({dayNumberBox, holiday}), normal, 49, 3, kCellTextRight},
        // The rows beside the 六曜 end before it.
        {"rokuyo", Layout({dayNumberBox, rokuyo}), normal, 33, 5, rokuyo.left - kCellTextGap},
        {"bottom row of labels", Layout({dayNumberBox, bottomLabel}), normal, 96, 0, 0},
        // A larger page: more rows, not only larger ones.
        {"fitted", Layout({dayNumberBox}), fitted, 33, 6, kCellTextRight},
        // Only the last row beside the 六曜.
        {"fitted, rokuyo", Layout({dayNumberBox, rokuyo}), fitted, 33, 6,
         rokuyo.left - kCellTextGap},
        {"300 %", Layout({dayNumberBox}), EventMetricsAtZoom(300), 33, 12, kCellTextRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LayoutBox> rows = EventRows(c.layout, c.metrics);
        ASSERT_EQ(static_cast<int>(rows.size()), c.count);
        if (rows.empty()) {
            continue;
        }
        EXPECT_EQ(rows.front().top, c.firstTop);
        EXPECT_EQ(rows.back().right, c.lastRight);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].left, holidayNameBox.left);
            EXPECT_LE(rows[i].bottom, kEventRowsBottom);
            EXPECT_EQ(rows[i].bottom - rows[i].top, c.metrics.textHeight + 1);
            if (i > 0) {
                EXPECT_GE(rows[i].top, rows[i - 1].bottom);
            }
        }
    }
}

TEST(EventLinesTest, TheLastRowCountsWhatDoesNotFit) {
    const std::vector<LayoutBox> rows = EventRows(Layout({dayNumberBox}));
    ASSERT_EQ(rows.size(), 5u);
    std::vector<EventEntry> entries;
    for (int i = 0; i < 8; ++i) {
        entries.push_back({u"予定" + std::u16string(1, static_cast<char16_t>(u'0' + i)), 0x123456});
    }
    for (const std::size_t count :
         {std::size_t{1}, std::size_t{5}, std::size_t{6}, std::size_t{8}}) {
        SCOPED_TRACE(count);
        const std::vector<EventLine> lines = LayOutEventLines(
            rows, std::vector<EventEntry>(entries.begin(), entries.begin() + count));
        ASSERT_EQ(lines.size(), std::min(count, rows.size()));
        const bool more = count > rows.size();
        EXPECT_EQ(lines.back().more, more);
        if (more) {
            EXPECT_EQ(lines.back().text, MoreEventsText(static_cast<int>(count - 4)));
            EXPECT_EQ(lines.back().row.top, rows.back().top);
        }
        for (std::size_t i = 0; i + (more ? 1 : 0) < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, entries[i].text);
            EXPECT_EQ(lines[i].color, 0x123456u);
            EXPECT_EQ(lines[i].row.top, rows[i].top);
            // The square before the text, inside the row.
            EXPECT_EQ(lines[i].mark.left, rows[i].left);
            EXPECT_GE(lines[i].mark.top, rows[i].top);
            EXPECT_LE(lines[i].mark.bottom, rows[i].bottom);
            EXPECT_GE(lines[i].textLeft, lines[i].mark.right);
        }
    }
    EXPECT_TRUE(LayOutEventLines({}, entries).empty());
    EXPECT_TRUE(LayOutEventLines(rows, {}).empty());
}

// Beside the 六曜 a row that would keep fewer than four characters of the next title is not
// used for it; 「ほか N 件」 takes the first row from there upwards that holds it whole.
TEST(EventLinesTest, ANarrowRowIsUsedOnlyWhenItKeepsTheTitle) {
    const LayoutBox rokuyo{67, 83, 89, 95};
    const std::vector<LayoutBox> rows = EventRows(Layout({dayNumberBox, rokuyo}));
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_LT(rows.back().right, kCellTextRight);
    const EventEntry timed{u"10:00 週次定例", 0x123456, 6};
    const EventEntry shortAllDay{u"旅行", 0x123456, 0};
    const EventEntry longAllDay{u"年末年始帰省", 0x123456, 0};
    const struct {
        const char* name;
        std::vector<EventEntry> entries;
        std::size_t listed; // entries listed before 「ほか N 件」, or all when no count
        bool more;
    } cases[] = {
        {"timed title in the narrow row", std::vector<EventEntry>(5, timed), 4, true},
        {"short title whole in it", {timed, timed, timed, timed, shortAllDay}, 5, false},
        {"long title cut to three", {timed, timed, timed, timed, longAllDay}, 4, true},
        // 「ほか 11 件」 is wider than the narrow row: it goes up one.
        {"two-digit count", std::vector<EventEntry>(15, timed), 3, true},
        {"first rows full width", std::vector<EventEntry>(4, timed), 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<EventLine> lines = LayOutEventLines(rows, c.entries);
        ASSERT_EQ(lines.size(), c.listed + (c.more ? 1 : 0));
        EXPECT_EQ(lines.back().more, c.more);
        if (c.more) {
            EXPECT_EQ(lines.back().text,
                      MoreEventsText(static_cast<int>(c.entries.size() - c.listed)));
            EXPECT_EQ(lines.back().row.top, rows[c.listed].top);
        }
        for (std::size_t i = 0; i < c.listed; ++i) {
            EXPECT_EQ(lines[i].row.top, rows[i].top);
        }
    }
}

// The sizes at a zoom: never below the dialogs' text on the screen, and as small as that allows.
TEST(EventLinesTest, ALargerPageKeepsTheLinesReadable) {
    EXPECT_EQ(kEventTextHeight, 11);
    for (const int zoom : {50, 100, 101, 110, 128, 150, 200, 300}) {
        SCOPED_TRACE(zoom);
        const int height = EventMetricsAtZoom(zoom).textHeight;
        EXPECT_LE(height, kEventTextHeight);
        if (zoom <= 100) {
            EXPECT_EQ(height, kEventTextHeight);
            continue;
        }
        EXPECT_GE(height * zoom, kEventTextHeight * 100);
        EXPECT_LT((height - 1) * zoom, kEventTextHeight * 100);
    }
}

TEST(EventLinesTest, TextsAreCutToTheirRowWithAnEllipsis) {
    const struct {
        std::u16string text;
        int width;
        std::u16string fits;
    } cases[] = {
        {u"9:30 歯医者", 100, u"9:30 歯医者"},
        {u"9:30 歯医者", 55, u"9:30 歯医者"}, // exactly as wide; ASCII is half as wide
        {u"9:30 歯医者", 54, u"9:30 歯…"},
        {u"9:30 歯医者", 5 * 5 + 10, u"9:30 …"},
        {u"歯医者", 29, u"歯…"},
        {u"歯医者", 9, u""},
        {u"a\U0001F600b", 19, u"a…"}, // a pair is never split
        {u"\U0001F600bcd", 24, u"\U0001F600…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitText(c.text, c.width, 10), c.fits) << c.width;
    }
}

} // namespace
