/*
 * Maps a pointer position to a decision to keep, hide or show the tip, and a decision to its
 * words. For a whole page the almanac is asked first, then the plain test of the sexagenary names,
 * 六曜 and 二十四節気, and last the day's events are appended to whatever came out. Inside these steps
 * Keep doubles as "nothing to explain here", which lets the next step answer. Page pixels become
 * cell pixels by subtracting the grid's left edge and gridTop, then taking quotient and remainder
 * by CELL_SIZE.
 */
#include "render/HoverHitTest.h"
#include "calendar/DayNumber.h"
#include "calendar/Sexagenary.h"
#include "calendar/SolarTermTime.h"
#include "render/AlmanacTexts.h"
#include "render/DayCellLayout.h"
#include "render/EventLines.h"
#include "render/EventTexts.h"
#include "render/PageLayout.h"
#include "render/PageTexts.h"

namespace tavrene {

namespace {

// Shows the reading of a sexagenary index; an index outside the cycle names nothing and
// leaves the tip as it is.
TipDecision ShowReading(int index) {
    if (index < 0 || index >= kSexagenaryCount) {
        return {};
    }
    return {TipAction::Show, SexagenaryNames[static_cast<std::size_t>(index)].reading};
}

TipDecision ShowLunarDate(const DayCell& day) {
    // A date that passes has a month of at least 1, and TipText relies on that to tell a lunar
    // date from a reading.
    if (day.lunarMonth < 1 || day.lunarMonth > 12 || day.lunarDay < 1) {
        return {};
    }
    return {TipAction::Show, {}, day.lunarMonth, day.lunarLeap != 0, day.lunarDay};
}

// The moment of the day's 二十四節気, whose name sits under the holiday name or in its place.
TipDecision HitTestSolarTerm(const MonthGrid& grid, const DayCell& day, int x, int y) {
    // The box follows where the name is drawn: on the second text line when a holiday name takes
    // the first, otherwise on the first.
    const LayoutBox& name = day.holidayIndex >= 0 ? solarTermLineBox : holidayNameBox;
    if (day.solarTermIndex < 0 || !name.Contains(x, y)) {
        return {TipAction::Hide, {}};
    }
    const SolarTermTime time = SolarTermTimeOn(DayNumber(grid.year, grid.month, day.day));
    // The computed term has to agree with the one the grid holds for the day; otherwise the tip
    // would give a moment that belongs to another name.
    if (time.index != day.solarTermIndex) {
        return {TipAction::Hide, {}};
    }
    TipDecision decision{TipAction::Show, {}};
    decision.solarTerm = time.index;
    decision.termMonth = grid.month;
    decision.termDay = day.day;
    decision.termMinute = time.minuteOfDay;
    return decision;
}

TipDecision HitTestDay(const MonthGrid& grid, bool showEto, bool showRokuyo, bool showSekki,
                       int gridTop, int dx, int y) {
    const int dy = y - gridTop;
    // The quotients pick the cell and the remainders the place in it: with 7 columns, dx 250 and
    // dy 130 give row 1, column 2, so cell 9, at (48, 29) inside it.
    const int cell = (dy / CELL_SIZE) * kGridColumns + dx / CELL_SIZE;
    if (cell < 0 || cell >= kGridCells) {
        return {TipAction::Hide, {}};
    }
    const DayCell& day = grid.cells[static_cast<std::size_t>(cell)];
    if (day.inUse == 0) {
        return {TipAction::Hide, {}};
    }
    if (showEto && daySexagenaryBox.Contains(dx % CELL_SIZE, dy % CELL_SIZE)) {
        return ShowReading(day.sexagenaryIndex);
    }
    if (showRokuyo && rokuyoBox.Contains(dx % CELL_SIZE, dy % CELL_SIZE)) {
        return ShowLunarDate(day);
    }
    // This comes last because HitTestSolarTerm answers for the rest of the cell, with Hide
    // wherever the pointer is off the name.
    if (showSekki) {
        return HitTestSolarTerm(grid, day, dx % CELL_SIZE, dy % CELL_SIZE);
    }
    return {TipAction::Hide, {}};
}

TipDecision ShowText(std::u16string text) {
    // An empty text hides the tip, so a Show made here has words to display.
    if (text.empty()) {
        return {TipAction::Hide, {}};
    }
    TipDecision decision{TipAction::Show, {}};
    decision.text = std::move(text);
    return decision;
}

// What the almanac explains at (cx, cy) in the cell; Keep where it explains nothing.
TipDecision HitTestAlmanac(const PageSource& source, const DayCell& cell, int cx, int cy) {
    const AlmanacDay* day = ShownAlmanacDay(source, cell);
    if (day == nullptr) {
        return {};
    }
    // The places depend on what source shows for this day, so they are worked out for each test.
    // Their boxes are compared with cx and cy, which count from the cell's corner.
    const DayCellLayout layout = LayOutDayCell(source, cell);
    for (int i = 0; i < layout.count; ++i) {
        const CellPlace& place = layout.places[static_cast<std::size_t>(i)];
        if (!place.box.Contains(cx, cy)) {
            continue;
        }
        switch (place.part) {
        case CellPart::Moon:
        case CellPart::MoonTime:
            return ShowText(MoonPhaseTipText(*day));
        case CellPart::DayNumber:
            // With the moon layer off the day number explains nothing; the break leaves only the
            // switch, and the loop goes on to the remaining places.
            if (source.almanacLayers.moon) {
                return ShowText(MoonAgeText(day->noonMoonAgeTenths));
            }
            break;
        case CellPart::Senjitsu:
            return ShowText(std::u16string(SenjitsuName(place.kind)));
        case CellPart::Zassetsu:
            return ShowText(
                ZassetsuRuleText(place.kind, DayNumber(source.year, source.month, cell.day)));
        default:
            break;
        }
    }
    return {};
}

// The cell of source's grid under (x, y) in page pixels; null off the days.
const DayCell* CellAt(const PageSource& source, int gridTop, int x, int y) {
    const MonthGrid& grid = *source.grid;
    const int dx = x - calendarOrigin.x;
    const int dy = y - gridTop;
    // The bounds are tested before dividing, because division truncates toward zero: a dx of -50
    // would otherwise land in column 0. The pointer returned points into source's grid and is good
    // only as long as that grid.
    if (dx < 0 || dx >= kGridWidth || dy < 0 || dy >= grid.rowCount * CELL_SIZE) {
        return nullptr;
    }
    const DayCell& cell =
        grid.cells[static_cast<std::size_t>((dy / CELL_SIZE) * kGridColumns + dx / CELL_SIZE)];
    return cell.inUse != 0 ? &cell : nullptr;
}

// The day's events after what the tip shows for the place: anywhere over a day that has any.
TipDecision WithDayEvents(const PageSource& source, int gridTop, int x, int y,
                          TipDecision decision) {
    // Without events the decision passes through untouched, a Keep included.
    if (source.events == nullptr || source.events->Empty()) {
        return decision;
    }
    const DayCell* cell = CellAt(source, gridTop, x, y);
    // Off the days there is nothing to look up, and the empty list is then handled like a day
    // without events.
    const std::vector<const Occurrence*> onDay =
        cell != nullptr ? OccurrencesOnDay(*source.events, DayOfCell(source, *cell))
                        : std::vector<const Occurrence*>{};
    if (onDay.empty()) {
        // Another day's events may be in the tip: it goes when the pointer leaves them.
        if (decision.action == TipAction::Keep) {
            decision.action = TipAction::Hide;
        }
        return decision;
    }
    // A Show is turned into words first, because the combined decision carries only text: a
    // reading, lunar date or term moment becomes the opening line and the events follow below it.
    // Keep and Hide contribute no line, so the events stand alone.
    std::u16string text = decision.action == TipAction::Show ? TipText(decision) + u'\n' : u"";
    return ShowText(text + EventsTipText(*source.events, onDay));
}

TipDecision HitTestPage(const PageSource& source, int gridTop, int x, int y) {
    const MonthGrid& grid = *source.grid;
    // gridBox limits dx to 0 to 706, and the separate test against gridTop keeps dy from going
    // negative, so the index below cannot be negative.
    if (source.almanacLayers.Any() && gridBox.Contains(x, y) && y >= gridTop) {
        const int dx = x - calendarOrigin.x;
        const int dy = y - gridTop;
        const int index = (dy / CELL_SIZE) * kGridColumns + dx / CELL_SIZE;
        if (index < kGridCells && grid.cells[static_cast<std::size_t>(index)].inUse != 0) {
            const TipDecision almanac =
                HitTestAlmanac(source, grid.cells[static_cast<std::size_t>(index)], dx % CELL_SIZE,
                               dy % CELL_SIZE);
            // Keep means the almanac has nothing at this spot, and the plain test below gets its
            // turn. A Hide from the almanac is final here.
            if (almanac.action != TipAction::Keep) {
                return almanac;
            }
        }
    }
    TipDecision decision =
        HitTestHoverTip(grid, source.showEto, gridTop, x, y, source.showRokuyo, source.showSekki);
    // With the almanac shown there is always something on the page to explain.
    if (source.almanacLayers.Any() && decision.action == TipAction::Keep) {
        decision.action = TipAction::Hide;
    }
    return decision;
}

} // namespace

// The place under the pointer is decided first, since WithDayEvents needs that answer to put its
// words above the events or to hide a stale tip.
TipDecision HitTestHoverTip(const PageSource& source, int gridTop, int x, int y) {
    return WithDayEvents(source, gridTop, x, y, HitTestPage(source, gridTop, x, y));
}

std::u16string TipText(const TipDecision& decision) {
    // The order matters: text comes first because it already holds the full wording, then the
    // solar term, then the lunar date. The reading is what remains, and a decision with no field
    // set gives an empty string.
    if (!decision.text.empty()) {
        return decision.text;
    }
    if (decision.solarTerm >= 0) {
        return SolarTermMomentText(decision.solarTerm, decision.termMonth, decision.termDay,
                                   decision.termMinute);
    }
    if (decision.lunarMonth == 0) {
        return std::u16string(decision.reading);
    }
    return LunarDateText(decision.lunarMonth, decision.lunarLeap, decision.lunarDay);
}

TipDecision HitTestHoverTip(const MonthGrid& grid, bool showEto, int gridTop, int x, int y,
                            bool showRokuyo, bool showSekki) {
    // With all three switches off the answer is Keep wherever the pointer is, even outside the
    // calendar; the page's version turns that into Hide while an almanac layer is shown.
    if (!showEto && !showRokuyo && !showSekki) {
        return {};
    }
    // The right edge is inclusive here; gridBox below excludes it again.
    const int dx = x - calendarOrigin.x;
    // The upper limit is the top of the headings, not of the grid, because the year's and month's
    // sexagenary names lie above the frame.
    if (dx < 0 || dx > kGridWidth || y < calendarOrigin.y ||
        y > gridTop + grid.rowCount * CELL_SIZE) {
        return {TipAction::Hide, {}};
    }
    // The two heading boxes are in page pixels and take x and y as they are, unlike the boxes
    // inside a cell.
    if (showEto && yearSexagenaryBox.Contains(x, y)) {
        return ShowReading(grid.yearSexagenaryIndex);
    }
    if (showEto && monthSexagenaryBox.Contains(x, y)) {
        return ShowReading(grid.monthSexagenaryIndex);
    }
    if (gridBox.Contains(x, y)) {
        return HitTestDay(grid, showEto, showRokuyo, showSekki, gridTop, dx, y);
    }
    return {TipAction::Hide, {}};
}

} // namespace tavrene
