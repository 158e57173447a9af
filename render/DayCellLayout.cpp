#include "render/DayCellLayout.h"

#include "render/AlmanacTexts.h"
#include "render/PageTexts.h"

#include <string>

namespace tavrene {

namespace {

constexpr int kTextLeft = holidayNameBox.left;

int LineTop(int line) {
    return holidayNameBox.top + line * kCellTextLineStep;
}

LayoutBox TextBox(int left, int top, std::u16string_view text, int height) {
    return {left, top, left + CellTextWidth(text, height), top + height + 1};
}

class CellPlacer {
  public:
    explicit CellPlacer(DayCellLayout& layout) : layout_(layout) {}

    void Put(CellPart part, int kind, LayoutBox box) {
        if (layout_.count >= static_cast<int>(layout_.places.size())) {
            ++layout_.unplaced;
            return;
        }
        layout_.places[static_cast<std::size_t>(layout_.count++)] = {
            part, static_cast<std::int8_t>(kind), box};
    }

    // A text on the text lines: beside the text before it on the same line when it may share
    // that line and fits, else at the start of the next line.
    void PutOnLine(CellPart part, int kind, std::u16string_view text, int height, bool share) {
        const int width = CellTextWidth(text, height);
        if (share && shareX_ > 0 && shareX_ + width <= kCellTextRight) {
            Put(part, kind, TextBox(shareX_, LineTop(linesUsed_ - 1), text, height));
            shareX_ += width + kCellTextGap;
            return;
        }
        if (linesUsed_ >= kCellTextLines) {
            ++layout_.unplaced;
            return;
        }
        Put(part, kind, TextBox(kTextLeft, LineTop(linesUsed_), text, height));
        ++linesUsed_;
        shareX_ = share ? kTextLeft + width + kCellTextGap : 0;
    }

    // The labels fill the text lines left over, then the bottom row up to bottomRight. Where
    // they do not all fit so, they begin beside the last 節気 or 雑節.
    void PutLabels(const std::array<std::u16string_view, kSenjitsuCount>& labels, int bottomRight) {
        int row = linesUsed_;
        int x = kTextLeft;
        if (!FlowLabels(labels, bottomRight, row, x, false) && shareX_ > 0) {
            row = linesUsed_ - 1;
            x = shareX_;
        }
        FlowLabels(labels, bottomRight, row, x, true);
    }

  private:
    static int RowRight(int row, int bottomRight) {
        return row < kCellTextLines ? kCellTextRight : bottomRight;
    }

    // Places the labels (empty entries are not shown) from row and x on, or only tells whether
    // they all fit. Rows are the text lines, then the bottom row.
    bool FlowLabels(const std::array<std::u16string_view, kSenjitsuCount>& labels, int bottomRight,
                    int row, int x, bool place) {
        bool fits = true;
        for (int kind = 0; kind < kSenjitsuCount; ++kind) {
            const std::u16string_view text = labels[static_cast<std::size_t>(kind)];
            if (text.empty()) {
                continue;
            }
            const int width = CellTextWidth(text, kAlmanacLabelHeight);
            while (row <= kCellTextLines && x + width > RowRight(row, bottomRight)) {
                ++row;
                x = kTextLeft;
            }
            if (row > kCellTextLines) {
                fits = false;
                if (place) {
                    ++layout_.unplaced;
                }
                continue;
            }
            if (place) {
                // On a text line one pixel down, so that its foot meets the taller texts'.
                const int top = row < kCellTextLines ? LineTop(row) + 1 : kLabelBottomRowTop;
                Put(CellPart::Senjitsu, kind, TextBox(x, top, text, kAlmanacLabelHeight));
            }
            x += width + kCellTextGap;
        }
        return fits;
    }

    DayCellLayout& layout_;
    int linesUsed_ = 0;
    int shareX_ = 0; // where a text beside the last one would start; 0 when none may
};

DayCellLayout LayOutCell(const PageSource& source, const DayCell& cell, bool withMoonTime) {
    DayCellLayout layout;
    CellPlacer placer(layout);
    placer.Put(CellPart::DayNumber, 0, dayNumberBox);
    const std::u16string_view holiday = HolidayNameText(*source.table, cell);
    if (!holiday.empty()) {
        placer.PutOnLine(CellPart::Holiday, 0, holiday, kHolidayNameHeight, false);
    }
    if (source.showEto && !DaySexagenaryText(cell).empty()) {
        placer.Put(CellPart::DaySexagenary, 0, daySexagenaryBox);
    }
    const std::u16string_view term = SolarTermText(cell);
    if (source.showSekki && !term.empty()) {
        placer.PutOnLine(CellPart::SolarTerm, 0, term, kSolarTermHeight, true);
    }
    const std::u16string_view rokuyo = RokuyoText(cell);
    if (source.showRokuyo && !rokuyo.empty()) {
        placer.Put(CellPart::Rokuyo, 0,
                   TextBox(rokuyoBox.left + 1, rokuyoBox.top + 1, rokuyo, kRokuyoHeight));
    }
    const AlmanacDay* day = ShownAlmanacDay(source, cell);
    if (day == nullptr) {
        return layout;
    }
    const AlmanacLayers& layers = source.almanacLayers;
    if (layers.moon && day->moonPhase.phase >= 0) {
        placer.Put(CellPart::Moon, day->moonPhase.phase, moonBox);
    }
    const std::u16string chokuShuku = ChokuShukuText(*day);
    if (layers.chokuShuku && !chokuShuku.empty()) {
        placer.Put(
            CellPart::ChokuShuku, 0,
            TextBox(chokuShukuOffset.x, chokuShukuOffset.y, chokuShuku, kAlmanacLabelHeight));
    }
    for (int kind = 0; layers.zassetsu && kind < kZassetsuCount; ++kind) {
        if ((day->zassetsu >> kind) & 1) {
            placer.PutOnLine(CellPart::Zassetsu, kind, ZassetsuName(kind), kZassetsuHeight, true);
        }
    }
    const std::u16string moonTime = MoonPhaseText(day->moonPhase);
    if (layers.moon && withMoonTime && !moonTime.empty()) {
        placer.PutOnLine(CellPart::MoonTime, day->moonPhase.phase, moonTime, kAlmanacLabelHeight,
                         true);
    }
    const int bottomRight = source.showRokuyo ? rokuyoBox.left + 1 - kCellTextGap : kCellTextRight;
    std::array<std::u16string_view, kSenjitsuCount> labels{};
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        if ((day->senjitsu & layers.senjitsu) >> kind & 1) {
            labels[static_cast<std::size_t>(kind)] = SenjitsuLabel(kind);
        }
    }
    placer.PutLabels(labels, bottomRight);
    return layout;
}

} // namespace

const AlmanacDay* ShownAlmanacDay(const PageSource& source, const DayCell& cell) {
    const AlmanacMonth* almanac = source.almanac;
    if (!source.almanacLayers.Any() || almanac == nullptr || cell.inUse == 0 || cell.day < 1 ||
        cell.day > almanac->daysInMonth) {
        return nullptr;
    }
    return &almanac->days[static_cast<std::size_t>(cell.day - 1)];
}

DayCellLayout LayOutDayCell(const PageSource& source, const DayCell& cell) {
    if (!source.forPaper) {
        return LayOutCell(source, cell, false);
    }
    // The time of a phase is written out only where it leaves room for every other text: its
    // disc shows the phase all the same.
    DayCellLayout layout = LayOutCell(source, cell, true);
    return layout.unplaced == 0 ? layout : LayOutCell(source, cell, false);
}

SenjitsuSet SenjitsuLabelsOnPage(const PageSource& source) {
    SenjitsuSet kinds = 0;
    if (source.almanacLayers.senjitsu == 0) {
        return kinds;
    }
    for (const DayCell& cell : source.grid->cells) {
        const DayCellLayout layout = LayOutDayCell(source, cell);
        for (int i = 0; i < layout.count; ++i) {
            const CellPlace& place = layout.places[static_cast<std::size_t>(i)];
            if (place.part == CellPart::Senjitsu) {
                kinds |= static_cast<SenjitsuSet>(1u << place.kind);
            }
        }
    }
    return kinds;
}

int CellTextWidth(std::u16string_view text, int height) {
    int width = 0;
    for (const char16_t c : text) {
        width += c < 0x80 ? (height + 1) / 2 : height;
    }
    return width;
}

} // namespace tavrene
