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

EventLine EntryLine(const LayoutBox& row, const EventEntry& entry, const EventMetrics& metrics) {
    EventLine line;
    line.row = row;
    const int markTop = row.top + (metrics.textHeight + 1 - metrics.MarkSize()) / 2;
    line.mark = {row.left, markTop, row.left + metrics.MarkSize(), markTop + metrics.MarkSize()};
    line.textLeft = row.left + metrics.TextIndent();
    line.text = FitText(entry.text, row.right - line.textLeft, metrics.textHeight);
    line.color = entry.color;
    return line;
}

std::size_t CharacterCount(std::u16string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char16_t c) {
        return c < 0xDC00 || c >= 0xE000; // a pair's second half is not a character of its own
    }));
}

// Whether the row shows enough of the entry's title: a full-width row always does; one narrowed
// by a text beside it keeps kEventTitleKept of the title's characters, or all of a shorter one.
bool KeepsTitle(const LayoutBox& row, const EventEntry& entry, const EventMetrics& metrics) {
    if (row.right >= kCellTextRight) {
        return true;
    }
    const std::u16string_view title = std::u16string_view(entry.text).substr(entry.titleStart);
    const std::u16string shown =
        FitText(entry.text, row.right - row.left - metrics.TextIndent(), metrics.textHeight);
    const bool cut = shown.size() < entry.text.size();
    const std::size_t end = shown.size() - (cut ? 1 : 0);
    const std::size_t kept =
        end > entry.titleStart ? CharacterCount(title.substr(0, end - entry.titleStart)) : 0;
    return kept >= std::min<std::size_t>(kEventTitleKept, CharacterCount(title));
}

EventLine MoreLine(const LayoutBox& row, int count, const EventMetrics& metrics) {
    EventLine more;
    more.row = row;
    more.textLeft = row.left;
    more.text = FitText(MoreEventsText(count), row.right - row.left, metrics.textHeight);
    more.more = true;
    return more;
}

bool MoreFits(const LayoutBox& row, int count, const EventMetrics& metrics) {
    return CellTextWidth(MoreEventsText(count), metrics.textHeight) <= row.right - row.left;
}

} // namespace

EventMetrics EventMetricsAtZoom(int zoomPercent) {
    EventMetrics metrics;
    if (zoomPercent > 100) {
        // The smallest page height that the zoom draws at kEventTextHeight pixels or more.
        metrics.textHeight = (kEventTextHeight * 100 + zoomPercent - 1) / zoomPercent;
    }
    return metrics;
}

std::vector<LayoutBox> EventRows(const DayCellLayout& layout, const EventMetrics& metrics) {
    int top = 0;
    for (int i = 0; i < layout.count; ++i) {
        const CellPlace& place = layout.places[static_cast<std::size_t>(i)];
        if (StartsAtLeft(place)) {
            // Boxes end exclusive and hold their text's descent: the rows may start right under.
            top = std::max(top, place.box.bottom);
        }
    }
    std::vector<LayoutBox> rows;
    const int height = metrics.textHeight + 1;
    for (; top + height <= kEventRowsBottom; top += metrics.LineStep()) {
        LayoutBox row{holidayNameBox.left, top, kCellTextRight, top + height};
        for (int i = 0; i < layout.count; ++i) {
            const LayoutBox& box = layout.places[static_cast<std::size_t>(i)].box;
            if (box.top < row.bottom && row.top < box.bottom && box.left >= row.left) {
                row.right = std::min(row.right, box.left - kCellTextGap);
            }
        }
        if (row.right - row.left >= metrics.MinRowWidth()) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<EventLine> LayOutEventLines(const std::vector<LayoutBox>& rows,
                                        const std::vector<EventEntry>& entries,
                                        const EventMetrics& metrics) {
    std::vector<EventLine> lines;
    if (rows.empty() || entries.empty()) {
        return lines;
    }
    std::size_t listed = 0;
    while (listed < entries.size() && listed < rows.size() &&
           KeepsTitle(rows[listed], entries[listed], metrics)) {
        ++listed;
    }
    if (listed < entries.size()) {
        // The count goes in the first row from the one after the listed lines upwards that
        // holds it whole; the lines above it stay.
        std::size_t moreRow = std::min(listed, rows.size() - 1);
        while (moreRow > 0 &&
               !MoreFits(rows[moreRow], static_cast<int>(entries.size() - moreRow), metrics)) {
            --moreRow;
        }
        listed = moreRow;
    }
    for (std::size_t i = 0; i < listed; ++i) {
        lines.push_back(EntryLine(rows[i], entries[i], metrics));
    }
    if (listed < entries.size()) {
        lines.push_back(MoreLine(rows[listed], static_cast<int>(entries.size() - listed), metrics));
    }
    return lines;
}

std::vector<EventLine> EventLinesOfCell(const PageSource& source, const DayCell& cell,
                                        const EventMetrics& metrics) {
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
        const std::u16string prefix = EventLinePrefix(*occurrence, day);
        entries.push_back({prefix + EventTitle(*occurrence),
                           CalendarOf(*source.events, *occurrence).color, prefix.size()});
    }
    return LayOutEventLines(EventRows(LayOutDayCell(source, cell), metrics), entries, metrics);
}

std::int64_t DayOfCell(const PageSource& source, const DayCell& cell) {
    return DayOfDate(source.year, source.month, cell.day);
}

std::u16string FitText(const std::u16string& text, int width, int height) {
    if (CellTextWidth(text, height) <= width) {
        return text;
    }
    const int room = width - CellTextWidth(std::u16string_view(&kEllipsis, 1), height);
    int used = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character, as wide as a full-width one.
        const bool pair = end + 1 < text.size() && text[end] >= 0xD800 && text[end] < 0xDC00;
        const std::size_t length = pair ? 2 : 1;
        const int w = CellTextWidth(std::u16string_view(text).substr(end, 1), height);
        if (used + w > room) {
            break;
        }
        used += w;
        end += length;
    }
    if (room < 0) {
        return {};
    }
    return text.substr(0, end) + kEllipsis;
}

} // namespace tavrene
