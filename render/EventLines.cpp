#include "render/EventLines.h"

#include "ical/CalendarOccurrences.h"
#include "render/EventTexts.h"

#include <algorithm>

namespace tavrene {

namespace {

// Texts that start at the cell's left edge, under which the event rows begin; the others (the
// 干支, the moon, 十二直・二十八宿, the 六曜) sit to the right and only narrow the rows beside
// them.
bool StartsAtLeft(const CellPlace& place) {
    return place.box.left <= holidayNameBox.left;
}

EventLine EntryLine(const LayoutBox& row, const EventEntry& entry) {
    EventLine line;
    line.row = row;
    const int markTop = row.top + (kEventTextHeight + 1 - kEventMarkSize) / 2;
    line.mark = {row.left, markTop, row.left + kEventMarkSize, markTop + kEventMarkSize};
    line.textLeft = row.left + kEventTextIndent;
    line.text = FitText(entry.text, row.right - line.textLeft, kEventTextHeight);
    line.color = entry.color;
    return line;
}

} // namespace

std::vector<LayoutBox> EventRows(const DayCellLayout& layout) {
    int top = 0;
    for (int i = 0; i < layout.count; ++i) {
        const CellPlace& place = layout.places[static_cast<std::size_t>(i)];
        if (StartsAtLeft(place)) {
            top = std::max(top, place.box.bottom + 1);
        }
    }
    std::vector<LayoutBox> rows;
    for (; top + kEventTextHeight + 1 <= kEventRowsBottom; top += kEventLineStep) {
        LayoutBox row{holidayNameBox.left, top, kCellTextRight, top + kEventTextHeight + 1};
        for (int i = 0; i < layout.count; ++i) {
            const LayoutBox& box = layout.places[static_cast<std::size_t>(i)].box;
            if (box.top < row.bottom && row.top < box.bottom && box.left >= row.left) {
                row.right = std::min(row.right, box.left - kCellTextGap);
            }
        }
        if (row.right - row.left >= kEventMinRowWidth) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<EventLine> LayOutEventLines(const std::vector<LayoutBox>& rows,
                                        const std::vector<EventEntry>& entries) {
    std::vector<EventLine> lines;
    if (rows.empty() || entries.empty()) {
        return lines;
    }
    const bool allFit = entries.size() <= rows.size();
    const std::size_t listed = allFit ? entries.size() : rows.size() - 1;
    for (std::size_t i = 0; i < listed; ++i) {
        lines.push_back(EntryLine(rows[i], entries[i]));
    }
    if (!allFit) {
        EventLine more;
        more.row = rows[listed];
        more.textLeft = more.row.left;
        more.text = FitText(MoreEventsText(static_cast<int>(entries.size() - listed)),
                            more.row.right - more.row.left, kEventTextHeight);
        more.more = true;
        lines.push_back(more);
    }
    return lines;
}

std::vector<EventLine> EventLinesOfCell(const PageSource& source, const DayCell& cell) {
    if (source.events == nullptr || source.events->Empty() || cell.inUse == 0) {
        return {};
    }
    const std::int64_t day = DayOfCell(source, cell);
    const std::vector<const Occurrence*> onDay = OccurrencesOnDay(*source.events, day);
    if (onDay.empty()) {
        return {};
    }
    std::vector<EventEntry> entries;
    entries.reserve(onDay.size());
    for (const Occurrence* occurrence : onDay) {
        entries.push_back(
            {EventLineText(*occurrence, day), CalendarOf(*source.events, *occurrence).color});
    }
    return LayOutEventLines(EventRows(LayOutDayCell(source, cell)), entries);
}

std::int64_t DayOfCell(const PageSource& source, const DayCell& cell) {
    return DayOfDate(source.year, source.month, cell.day);
}

std::u16string FitText(const std::u16string& text, int width, int height) {
    int used = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character, as wide as a full-width one.
        const bool pair = end + 1 < text.size() && text[end] >= 0xD800 && text[end] < 0xDC00;
        const std::size_t length = pair ? 2 : 1;
        const int w = CellTextWidth(std::u16string_view(text).substr(end, 1), height);
        if (used + w > width) {
            break;
        }
        used += w;
        end += length;
    }
    return text.substr(0, end);
}

} // namespace tavrene
