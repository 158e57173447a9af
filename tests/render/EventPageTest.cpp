// The user's events on the page: the lines' texts, the drawing (a calendar's square where the
// layout puts it, 「ほか N 件」, nothing outside the rows at 100 %, fitted and in print), a page
// without events exactly as before, the tip and the cell's reading.

#include "PageTestSupport.h"

#include "ical/PageEvents.h"
#include "render/EventLines.h"
#include "render/EventTexts.h"
#include "render/HoverHitTest.h"
#include "render/PageFonts.h"
#include "render/PageLayout.h"
#include "render/PageTexts.h"
#include "render/ZoomedPage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tavrene;
using namespace tavrene::test;

namespace {

constexpr std::uint32_t kWorkColor = 0x1E66F5;
constexpr std::uint32_t kHomeColor = 0xF4A300;

// Wraps property lines in a VEVENT with a fixed DTSTAMP. The END line is appended straight after
// them, so what the caller passes in `lines` must itself finish with CRLF, or its last property
// would run into END:VEVENT.
std::string Event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20270101T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

// Puts VEVENT blocks into a complete VCALENDAR and reads it with ReadUserCalendarText, so the page
// tests start from calendar text rather than from hand-built occurrences.
UserCalendar Calendar(const std::string& events, const std::string& name, std::uint32_t color) {
    UserCalendar calendar = ReadUserCalendarText(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + events + "END:VCALENDAR\r\n",
        name, {});
    // Set after reading, so that the drawing tests know exactly which colour to look for in the
    // squares.
    calendar.color = color;
    return calendar;
}

// Floating times, as written whatever the zone. March 2027: the 3rd has two events, the 24th
// eight (more than any cell has rows), the 10th a title far wider than its cell.
std::shared_ptr<const ShownCalendars> MarchCalendars() {
    // The dentist has a place and the dinner has none, which lets the tip test see the text both
    // with and without the brackets around a place. The long event has no DTEND.
    std::string work = Event("dentist", "DTSTART:20270303T093000\r\nDTEND:20270303T103000\r\n"
                                        "SUMMARY:歯医者\r\nLOCATION:駅前クリニック\r\n") +
                       Event("dinner", "DTSTART:20270303T190000\r\nDTEND:20270303T210000\r\n"
                                       "SUMMARY:会食\r\n") +
                       Event("long", "DTSTART:20270310T080000\r\n"
                                     "SUMMARY:とても長い件名の予定がセルの幅を越えて続く\r\n");
    // Half-hour meetings starting at 10:00, 11:00 and so on up to 17:00. Beginning at 10 keeps the
    // hour at two digits, as the DTSTART format needs, without padding.
    for (int i = 0; i < 8; ++i) {
        const std::string hour = std::to_string(10 + i);
        work += Event("busy" + hour, "DTSTART:20270324T" + hour + "0000\r\nDTEND:20270324T" + hour +
                                         "3000\r\nSUMMARY:会議" + hour + "\r\n");
    }
    // A date-only DTEND is exclusive: ending on the 12th, the trip covers the 10th and the 11th.
    const std::string home =
        Event("trip", "DTSTART;VALUE=DATE:20270310\r\nDTEND;VALUE=DATE:20270312\r\n"
                      "SUMMARY:家族旅行\r\n");
    auto calendars = std::make_shared<ShownCalendars>();
    // The work calendar goes in first on purpose of order: on the 10th the tests still expect the
    // all-day trip of the second calendar above the 8:00 work event, so lines don't simply follow
    // the calendars' order.
    calendars->push_back(Calendar(work, "仕事", kWorkColor));
    calendars->push_back(Calendar(home, "家族", kHomeColor));
    return calendars;
}

// Builds an occurrence from minutes counted from midnight of `day`. endMinute may pass 1440 to
// reach later days: 24 * 60 + 6 * 60 = 1800 is 6:00 on the next morning. Equal start and end make
// an event without length.
Occurrence Timed(std::int64_t day, int startMinute, int endMinute, std::string summary) {
    Occurrence occurrence;
    occurrence.start = day * kSecondsPerDay + startMinute * 60;
    occurrence.end = day * kSecondsPerDay + endMinute * 60;
    occurrence.summary = std::move(summary);
    return occurrence;
}

// The end is the midnight after the last day: three days from 3 March end at 0:00 on 6 March,
// which the span text must give as 3月3日〜3月5日.
Occurrence AllDay(std::int64_t day, int days, std::string summary) {
    Occurrence occurrence;
    occurrence.start = day * kSecondsPerDay;
    occurrence.end = (day + days) * kSecondsPerDay;
    occurrence.allDay = true;
    occurrence.summary = std::move(summary);
    return occurrence;
}

// The line depends on which day of the event is asked for, while the span is the same on each of
// its days. That is why the night bus appears twice below, with two lines and one span.
TEST(EventTextsTest, LinesAndSpans) {
    const std::int64_t day = DayOfDate(2027, 3, 3);
    const Occurrence dentist = Timed(day, 9 * 60 + 30, 10 * 60 + 30, "歯医者");
    const Occurrence bus = Timed(day, 22 * 60, 24 * 60 + 6 * 60, "夜行バス");
    const Occurrence toMidnight = Timed(day, 22 * 60, 24 * 60, "夜勤");
    const Occurrence reminder = Timed(day, 7 * 60 + 5, 7 * 60 + 5, "薬");
    const Occurrence holiday = AllDay(day, 1, "休み");
    const Occurrence trip = AllDay(day, 3, "旅行");
    // A title of nothing but a space and a tab counts as missing and is replaced by (件名なし).
    const Occurrence untitled = Timed(day, 0, 60, " \t");
    // A tab or a line break inside a title must become a space, because the text has to fit on one
    // line of the cell.
    const Occurrence twoLines = AllDay(day, 1, "a\tb\nc");
    // Lasts from 23:00 to 3:00 two days later. The day in between has neither a start nor an end
    // to show, so its line gets an arrow instead of a time.
    const Occurrence maintenance = Timed(day, 23 * 60, 2 * 24 * 60 + 3 * 60, "夜間メンテナンス");
    // Ends at the midnight closing the second day. The line there says 〜24:00 and the event does
    // not spill onto a third day, yet the span gives the same moment as 3月5日 0:00.
    const Occurrence night = Timed(day, 22 * 60, 2 * 24 * 60, "夜勤");
    const struct {
        const Occurrence& occurrence;
        std::int64_t day;
        std::u16string line;
        std::u16string span;
    } cases[] = {
        {dentist, day, u"9:30 歯医者", u"9:30〜10:30"},
        {bus, day, u"22:00 夜行バス", u"3月3日 22:00〜3月4日 6:00"},
        {bus, day + 1, u"〜6:00 夜行バス", u"3月3日 22:00〜3月4日 6:00"},
        {maintenance, day + 1, u"→夜間メンテナンス", u"3月3日 23:00〜3月5日 3:00"},
        {maintenance, day + 2, u"〜3:00 夜間メンテナンス", u"3月3日 23:00〜3月5日 3:00"},
        {night, day + 1, u"〜24:00 夜勤", u"3月3日 22:00〜3月5日 0:00"},
        {toMidnight, day, u"22:00 夜勤", u"3月3日 22:00〜3月4日 0:00"},
        {reminder, day, u"7:05 薬", u"7:05"},
        {holiday, day, u"休み", u"終日"},
        {trip, day + 2, u"旅行", u"3月3日〜3月5日"},
        {untitled, day, u"0:00 (件名なし)", u"0:00〜1:00"},
        {twoLines, day, u"a b c", u"終日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventLineText(c.occurrence, c.day), c.line);
        EXPECT_EQ(EventSpanText(c.occurrence), c.span);
    }
    EXPECT_EQ(MoreEventsText(3), u"ほか 3 件");
    // A day without events gives no words at all, not a count of zero, so a caller can append the
    // result unconditionally.
    EXPECT_EQ(EventsDescription({}, day), u"");
}

// A rule repeating every minute gives a day hundreds of events: the tip and the spoken words
// list the first ones and count the rest; one more than the list holds is still listed.
TEST(EventTextsTest, ADayOfManyEventsListsTheFirstAndCountsTheRest) {
    const std::int64_t day = DayOfDate(2027, 3, 3);
    // Up to 31 events are listed in full. From 32 on, 30 are listed and the last entry counts the
    // others, so 32 gives 30 and 「ほか 2 件」, and 1440 gives 30 and 「ほか 1410 件」. Either way there are
    // at most 31 entries.
    const struct {
        int count;
        int listed;
    } cases[] = {{3, 3}, {31, 31}, {32, 30}, {1440, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<Occurrence> store;
        for (int i = 0; i < c.count; ++i) {
            store.push_back(Timed(day, i, i + 1, "分"));
        }
        // The pointers are collected only once `store` is full: a push_back that reallocates would
        // leave earlier pointers dangling.
        std::vector<const Occurrence*> onDay;
        for (const Occurrence& occurrence : store) {
            onDay.push_back(&occurrence);
        }
        const std::u16string rest =
            c.listed < c.count ? MoreEventsText(c.count - c.listed) : std::u16string();
        const std::u16string tip = EventsTipText(PageEvents{}, onDay);
        // Entries are counted by their separators, one more than the line breaks. This works
        // because the title 「分」 contains no separator itself; the same holds for 「、」 in the spoken
        // words.
        const auto tipLines = std::count(tip.begin(), tip.end(), u'\n') + 1;
        EXPECT_EQ(tipLines, c.listed + (rest.empty() ? 0 : 1));
        const std::u16string said = EventsDescription(onDay, day);
        EXPECT_EQ(std::count(said.begin(), said.end(), u'、') + 1,
                  c.listed + (rest.empty() ? 0 : 1));
        if (!rest.empty()) {
            EXPECT_TRUE(tip.ends_with(u"\n" + rest));
            EXPECT_TRUE(said.ends_with(u"、" + rest));
        }
    }
}

// WCAG's contrast of a colour against white.
double ContrastOnWhite(std::uint32_t rgb) {
    // Undoes the sRGB encoding of one channel, given as 0 to 255, since luminance is a weighted
    // sum of linear light.
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) +
                     0.0722 * linear(rgb & 0xFF);
    // White has luminance 1, so the numerator is 1 + 0.05. Black gives 1.05 / 0.05 = 21, the
    // largest possible contrast, and white on itself gives 1.
    return 1.05 / (l + 0.05);
}

TEST(EventTextsTest, TextColoursReadOnWhiteAndKeepTheirHue) {
    // White, yellow and pure green are far too light for text. 0x7F7F7F is a near miss at about
    // 4.0, while kWorkColor already reaches about 4.9.
    for (const std::uint32_t color :
         {0xFFFFFFu, 0xFFFF00u, kHomeColor, kWorkColor, 0x00FF00u, 0x7F7F7Fu}) {
        const std::uint32_t text = ReadableTextColor(color);
        SCOPED_TRACE(color);
        EXPECT_GE(ContrastOnWhite(text), 4.5);
        // Darkened, not changed: every channel scaled by about the same factor.
        const int r = (color >> 16) & 0xFF;
        const int tr = (text >> 16) & 0xFF;
        const int g = (color >> 8) & 0xFF;
        const int tg = (text >> 8) & 0xFF;
        EXPECT_LE(tr, r);
        EXPECT_LE(tg, g);
        // The ratios are compared only where both channels are above zero, which avoids a division
        // by zero for pure green. The tolerance leaves room for rounding to whole channel values.
        if (r > 0 && g > 0) {
            EXPECT_NEAR(static_cast<double>(tr) / r, static_cast<double>(tg) / g, 0.02);
        }
    }
    // Dark enough already: kept.
    EXPECT_EQ(ReadableTextColor(0x1A237Eu), 0x1A237Eu);
    EXPECT_EQ(ReadableTextColor(0x000000u), 0x000000u);
}

// How many pixels differ between the drawings with and without events, every one of them inside
// a row; -1, with a failure, at the first outside.
int ChangedInsideRows(const QImage& with, const QImage& without, const std::vector<QRect>& rows) {
    int changed = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) {
                continue;
            }
            ++changed;
            if (std::none_of(rows.begin(), rows.end(),
                             [x, y](const QRect& row) { return row.contains(x, y); })) {
                // Stopping at the first stray pixel keeps one misplaced line from reporting
                // thousands of failures. The callers expect a result above 0, so -1 fails there
                // too, and so does a page on which nothing was drawn.
                ADD_FAILURE() << "drawn at " << x << ", " << y;
                return -1;
            }
        }
    }
    return changed;
}

// Holds March 2027 with the events of MarchCalendars and finds, for a given day, its cell's
// rectangle on the drawn page and its event lines. The tests take positions from the layout and
// check the pixels there, so they follow the layout if its measures change. gridTop has to come
// from a drawing of the page before Corner or ScreenBox can be used.
class EventPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calendars_ = MarchCalendars();
        source_ = month_.Source(false);
        // Held by pointer, so a test can copy source_ and drop or replace the events in the copy
        // without touching the fixture's own.
        source_.events = std::make_shared<PageEvents>(EventsOfMonth(calendars_, 2027, 3));
    }

    // The top-left corner of a day's cell on the screen page.
    QPoint Corner(int day, int gridTop) const {
        // 24 March lies in row 3, column 3 (counted from 0), so its corner is three cells right of
        // the grid's left edge and three cells below gridTop.
        return QPoint(calendarOrigin.x + month_.Column(day) * CELL_SIZE,
                      gridTop + month_.Row(day) * CELL_SIZE);
    }

    QRect ScreenBox(int day, int gridTop, const LayoutBox& box) const {
        const QPoint corner = Corner(day, gridTop);
        // Layout boxes are relative to the cell and their right and bottom are exclusive, so the
        // plain differences are the width and height QRect expects.
        return QRect(corner.x() + box.left, corner.y() + box.top, box.right - box.left,
                     box.bottom - box.top);
    }

    std::vector<EventLine> Lines(int day, const EventMetrics& metrics = {}) const {
        // The grid stores its cells row by row, seven to a row; 24 March is at 3 * 7 + 3 = 24.
        const DayCell& cell =
            month_.grid.cells[static_cast<std::size_t>(month_.Row(day) * 7 + month_.Column(day))];
        return EventLinesOfCell(source_, cell, metrics);
    }

    BuiltMonth month_{2027, 3};
    // Kept apart from source_ so that a test can work out the events of another month from the
    // same calendars.
    std::shared_ptr<const ShownCalendars> calendars_;
    PageSource source_;
};

// Three ways of having no events must draw the same pixels: no PageEvents set, PageEvents made
// from null calendars, and calendars whose events all lie in another month.
TEST_F(EventPageTest, WithoutEventsThePageIsAsBefore) {
    PageSource none = month_.Source(false);
    const QImage before = DrawScreenPage(none);
    none.events = std::make_shared<PageEvents>(EventsOfMonth(nullptr, 2027, 3));
    EXPECT_EQ(DrawScreenPage(none), before);
    // Calendars without an event in the month.
    const auto quiet = std::make_shared<PageEvents>(EventsOfMonth(calendars_, 2026, 3));
    const BuiltMonth march2026{2026, 3};
    PageSource other = march2026.Source(false);
    const QImage otherBefore = DrawScreenPage(other);
    other.events = quiet;
    // Makes sure the comparison below really is about a month without events; the calendars' dates
    // are all in 2027.
    ASSERT_TRUE(quiet->Empty());
    EXPECT_EQ(DrawScreenPage(other), otherBefore);
}

TEST_F(EventPageTest, SquaresInTheCalendarColourWhereTheLayoutPutsThem) {
    int gridTop = 0;
    // The drawing also reports where the grid begins, which the rectangles below depend on.
    const QImage page = DrawScreenPage(source_, &gridTop);
    struct Expected {
        int day;
        // The 10th shows the all-day trip first and the timed work event second; the 11th shows
        // the trip's second day alone.
        std::vector<std::uint32_t> colors;
    } days[] = {{3, {kWorkColor, kWorkColor}}, {10, {kHomeColor, kWorkColor}}, {11, {kHomeColor}}};
    for (const Expected& e : days) {
        SCOPED_TRACE(e.day);
        const std::vector<EventLine> lines = Lines(e.day);
        // Must stop the test on a mismatch, because the loop indexes the expected colours by line
        // number.
        ASSERT_EQ(lines.size(), e.colors.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LayoutBox& m = lines[i].mark;
            // One pixel is taken off each side because the square's edge has a darker colour of
            // its own. Inside it, the count must equal the area, so a single blended or missing
            // pixel fails.
            const QRect inner =
                ScreenBox(e.day, gridTop, {m.left + 1, m.top + 1, m.right - 1, m.bottom - 1});
            EXPECT_EQ(CountColor(page, inner, QColor::fromRgb(e.colors[i])),
                      inner.width() * inner.height());
            // Its edge dark enough for print, and ink of the text after it.
            EXPECT_EQ(page.pixelColor(ScreenBox(e.day, gridTop, m).topLeft()),
                      QColor::fromRgb(ReadableTextColor(e.colors[i])));
            EXPECT_FALSE(InkBounds(page, ScreenBox(e.day, gridTop,
                                                   {lines[i].textLeft, lines[i].row.top,
                                                    lines[i].row.right, lines[i].row.bottom}))
                             .isEmpty());
        }
    }
}

TEST_F(EventPageTest, ACrowdedDaySaysHowManyMore) {
    int gridTop = 0;
    const QImage page = DrawScreenPage(source_, &gridTop);
    const std::vector<EventLine> lines = Lines(24);
    // Stops here if there are no lines, as back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    const EventLine& more = lines.back();
    ASSERT_TRUE(more.more);
    // The last line is the count itself, so size() - 1 events are shown. With six lines that would
    // be five events and 8 - 5 = 3 more.
    EXPECT_EQ(more.text, MoreEventsText(8 - static_cast<int>(lines.size() - 1)));
    // Black text, no square.
    const QRect row = ScreenBox(24, gridTop, more.row);
    EXPECT_GT(CountTinted(page, row, kBlack), 0);
    EXPECT_EQ(CountColor(page, row, QColor::fromRgb(kWorkColor)), 0);
}

// Draws the page twice, with and without events, and compares pixel by pixel. Anything that
// differs comes from the events and must lie in a row the layout gave them.
TEST_F(EventPageTest, NothingIsDrawnOutsideTheEventRows) {
    int gridTop = 0;
    const QImage with = DrawScreenPage(source_, &gridTop);
    PageSource none = source_;
    none.events = nullptr;
    const QImage without = DrawScreenPage(none);
    // The rows of the whole month are gathered first, since a changed pixel may belong to any day.
    std::vector<QRect> rows;
    for (int day = 1; day <= 31; ++day) {
        for (const EventLine& line : Lines(day)) {
            rows.push_back(ScreenBox(day, gridTop, line.row));
        }
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(ChangedInsideRows(with, without, rows), 0);
    // The face's own widths keep each line, its 「…」 included, inside its row.
    const QFontMetricsF face(PageFont(kEventTextHeight, true));
    for (int day = 1; day <= 31; ++day) {
        for (const EventLine& line : Lines(day)) {
            const QString text = QString::fromStdU16String(line.text);
            EXPECT_LE(face.horizontalAdvance(text), line.row.right - line.textLeft)
                << text.toStdString();
        }
    }
    // The long title reaches its row's right end, cut with 「…」.
    const std::vector<EventLine> tenth = Lines(10);
    // The all-day trip comes first, so the long title is the second line.
    ASSERT_EQ(tenth.size(), 2u);
    EXPECT_EQ(tenth[1].text.back(), kEllipsis);
    const QRect row = ScreenBox(10, gridTop, tenth[1].row);
    // The title is cut between characters, so its ink may stop a little short of the edge; a gap
    // of up to 12 pixels is accepted. A larger one would mean too much was cut.
    EXPECT_GE(InkBounds(with, row).right(), row.right() - 12);
}

// The page fitted to a maximised window on a 1280 x 1024 screen and printed at 300 dpi: the
// busy day lists five events and the count, every line stays in its row as drawn (text in the
// face's own widths included), and the text is at least as tall as the dialogs'.
TEST_F(EventPageTest, TheLinesStayInTheirRowsFittedAndInPrint) {
    constexpr int kFitZoom = 125;
    constexpr int kDpi = 300;
    // 300 dpi against a base of 96 makes 3.125 device pixels out of one page pixel.
    const DeviceScale print{kDpi, kDpi, 100, 96, 96};
    const PageGeometry printed = ComputePageGeometry(print, month_.grid.rowCount, false);
    // Draws the page in either form, so that the same checks run on both and the pages with and
    // without events are made in the same way.
    const auto draw = [&](const PageSource& source, bool inPrint) {
        if (!inPrint) {
            QImage page = CreateZoomedPageBitmap(1.0, kFitZoom);
            DrawZoomedMonthPage(page, source, kFitZoom);
            return page;
        }
        QImage sheet(print.X(kPageWidth), print.Y(kPageHeight), QImage::Format_RGB32);
        // A new QImage's pixels are uninitialised. Without the fill, two sheets could differ where
        // nothing was printed.
        sheet.fill(kWhite);
        // The sheet is exactly one page large and the offsets are zero, so positions on the page
        // need only scaling, not shifting.
        PrintMonthPageOnSheet(sheet, QPoint(0, 0), source,
                              PrintPlacement{sheet.width(), sheet.height(), 0, 0, 100, 96, 96},
                              kDpi, kDpi);
        return sheet;
    };
    PageSource none = source_;
    none.events = nullptr;
    int gridTop = 0;
    // Drawn only to learn gridTop; the picture is not used. The fitted page's rectangles are the
    // 100 % ones scaled up.
    DrawScreenPage(source_, &gridTop);
    for (const bool inPrint : {false, true}) {
        SCOPED_TRACE(inPrint ? "print" : "fitted");
        // Print takes the default measures of the 100 % page, while the fitted page has measures
        // of its own for its zoom.
        const EventMetrics metrics = inPrint ? EventMetrics{} : EventMetricsAtZoom(kFitZoom);
        // A box of a day's cell in device pixels, one pixel larger each side for the edges'
        // blending.
        const auto device = [&](int day, const LayoutBox& box) {
            if (inPrint) {
                // The printer puts the calendar's origin at the print origin.
                const LayoutPoint o = CellOrigin(printed, month_.Row(day), month_.Column(day));
                const int x = o.x;
                const int y = o.y;
                // QRect made from two corner points includes both, so the exclusive right and
                // bottom already add one pixel there. That is why only the left and top are moved
                // outwards.
                return QRect(QPoint(x + print.X(box.left), y + print.Y(box.top)),
                             QPoint(x + print.X(box.right), y + print.Y(box.bottom)))
                    .adjusted(-1, -1, 0, 0);
            }
            // Scaling by 1.25 rarely lands on whole pixels: 101 becomes 126.25. toAlignedRect
            // rounds outwards, so no partly covered pixel is left out.
            const QRect page = ScreenBox(day, gridTop, box);
            return QRectF(QPointF(page.topLeft()) * kFitZoom / 100.0,
                          QSizeF(page.size()) * kFitZoom / 100.0)
                .toAlignedRect()
                .adjusted(-1, -1, 1, 1);
        };
        // Device pixels for one page pixel: 3.125 in print and 1.25 fitted.
        const double scale = inPrint ? kDpi / 96.0 : kFitZoom / 100.0;
        EXPECT_GE(metrics.textHeight * scale, kEventTextHeight);
        // The font is made at its size on the device, not scaled up from the page's, because glyph
        // widths need not grow exactly in step with the size.
        const QFontMetricsF face(PageFont(qRound(metrics.textHeight * scale), true));
        std::vector<QRect> rows;
        for (int day = 1; day <= 31; ++day) {
            for (const EventLine& line : Lines(day, metrics)) {
                rows.push_back(device(day, line.row));
                const QString text = QString::fromStdU16String(line.text);
                // One device pixel of tolerance absorbs the rounding of the font size and of the
                // scaled width.
                EXPECT_LE(face.horizontalAdvance(text),
                          (line.row.right - line.textLeft) * scale + 1)
                    << text.toStdString();
            }
        }
        const std::vector<EventLine> busy = Lines(24, metrics);
        if (!inPrint) {
            // Five events and the count, which leaves 8 - 5 = 3 for the last line. Checked for the
            // fitted page only.
            ASSERT_EQ(busy.size(), 6u);
            EXPECT_EQ(busy.back().text, MoreEventsText(3));
            // The same with the 六曜 beside the last row.
            PageSource rokuyo = source_;
            // Showing the 六曜 must not cost the busy day a line.
            rokuyo.showRokuyo = true;
            const std::vector<EventLine> beside = EventLinesOfCell(
                rokuyo,
                month_.grid.cells[static_cast<std::size_t>(month_.Row(24) * 7 + month_.Column(24))],
                metrics);
            ASSERT_EQ(beside.size(), 6u);
            EXPECT_EQ(beside.back().text, MoreEventsText(3));
        }
        const QImage with = draw(source_, inPrint);
        const QImage without = draw(none, inPrint);
        EXPECT_GT(ChangedInsideRows(with, without, rows), 0);
        // Each of the busy day's lines has ink in its row.
        for (const EventLine& line : busy) {
            EXPECT_FALSE(InkBounds(with, device(24, line.row)).isEmpty());
        }
    }
}

TEST_F(EventPageTest, TheTipListsTheDaysEventsAfterWhatItShows) {
    int gridTop = 0;
    DrawScreenPage(source_, &gridTop);
    const QPoint corner = Corner(3, gridTop);
    // An entry is the time span, the title, the place in （） if there is one, and the calendar's
    // name in ［］. The dinner has no place, so its brackets are left out as well.
    const std::u16string events =
        u"9:30〜10:30 歯医者（駅前クリニック）［仕事］\n19:00〜21:00 会食［仕事］";
    TipDecision tip = HitTestHoverTip(source_, gridTop, corner.x() + 50, corner.y() + 90);
    EXPECT_EQ(tip.action, TipAction::Show);
    EXPECT_EQ(TipText(tip), events);
    // Over the day's sexagenary name: its reading first.
    PageSource eto = source_;
    eto.showEto = true;
    int etoTop = 0;
    // The grid's top is taken again from this drawing, because showing the names can move the
    // grid: the hover tests use 112 with them and 96 without.
    DrawScreenPage(eto, &etoTop);
    const QPoint etoCorner = Corner(3, etoTop);
    // Two pixels inside the name's box, so the point hits the name and not merely the cell.
    tip = HitTestHoverTip(eto, etoTop, etoCorner.x() + daySexagenaryBox.left + 2,
                          etoCorner.y() + daySexagenaryBox.top + 2);
    EXPECT_EQ(tip.action, TipAction::Show);
    const std::u16string text = TipText(tip);
    // Only the ending is compared, which leaves the wording of the reading to other tests.
    EXPECT_EQ(text.substr(text.size() - events.size()), events);
    // More than one extra character: a separator alone, without a reading before it, would not do.
    EXPECT_GT(text.size(), events.size() + 1);
    // A day without events takes another day's tip away.
    const QPoint second = Corner(2, gridTop);
    // Must be Hide and not Keep, or the tip of the 3rd would stay up while the pointer is over the
    // 2nd.
    EXPECT_EQ(HitTestHoverTip(source_, gridTop, second.x() + 50, second.y() + 50).action,
              TipAction::Hide);
    // Without events and with nothing else to explain, the tip is left as it is.
    PageSource none = source_;
    none.events = nullptr;
    EXPECT_EQ(HitTestHoverTip(none, gridTop, corner.x() + 50, corner.y() + 90).action,
              TipAction::Keep);
}

TEST_F(EventPageTest, TheCellsReadingEndsWithItsEvents) {
    const DayCell& third =
        month_.grid.cells[static_cast<std::size_t>(month_.Row(3) * 7 + month_.Column(3))];
    // Uses the same short texts as the cell's lines, after a count of the events. Places and
    // calendar names are left to the tip.
    EXPECT_EQ(DayDescription(source_, third, month_.Column(3)),
              u"3月3日 水曜日 予定 2 件: 9:30 歯医者、19:00 会食");
    const DayCell& second =
        month_.grid.cells[static_cast<std::size_t>(month_.Row(2) * 7 + month_.Column(2))];
    // Without events the reading ends at the weekday, with no trailing space or count.
    EXPECT_EQ(DayDescription(source_, second, month_.Column(2)), u"3月2日 火曜日");
}

} // namespace
