#include "print/MarginText.h"

namespace tavrene {

namespace {

bool IsBlankOrControl(char16_t c) {
    return c <= u' ';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Tenths of a millimetre from "ddd", "ddd." or "ddd.d" (one to three integer digits), or
// nothing for anything else. Whatever follows the first decimal is not looked at. Its own
// scanner rather than the settings file's integer reader: a margin has a decimal point, no sign,
// and what the user typed beyond the first decimal is dropped, not refused.
bool ScanMargin(std::u16string_view text, std::int32_t& tenths) {
    enum class State { Start, Integer, Fraction };
    State state = State::Start;
    std::int32_t integer = 0;
    int integerDigits = 0;
    std::int32_t decimal = 0;
    for (const char16_t c : text) {
        if (state == State::Start || state == State::Integer) {
            if (IsDigit(c)) {
                if (++integerDigits > 3) {
                    return false;
                }
                integer = integer * 10 + (c - u'0');
                state = State::Integer;
            } else if (c == u'.') {
                state = State::Fraction;
            } else {
                return false;
            }
        } else {
            if (!IsDigit(c)) {
                return false;
            }
            decimal = c - u'0';
            break;
        }
    }
    if (state == State::Start) {
        return false;
    }
    tenths = integer * 10 + decimal;
    return true;
}

} // namespace

std::int32_t ParseMarginText(std::u16string_view text, std::int32_t lowerLimit) {
    std::int32_t tenths = 0;
    if (!ScanMargin(Trimmed(text), tenths)) {
        return 0;
    }
    if (tenths < lowerLimit) {
        return lowerLimit;
    }
    return tenths > kMaxMargin ? kMaxMargin : tenths;
}

std::u16string FormatMargin(std::int32_t tenths) {
    const std::int64_t magnitude = tenths < 0 ? -std::int64_t{tenths} : tenths;
    std::u16string text = tenths < 0 ? u"-" : u"";
    for (const char c : std::to_string(magnitude / 10)) {
        text += static_cast<char16_t>(c);
    }
    text += u'.';
    text += static_cast<char16_t>(u'0' + magnitude % 10);
    return text;
}

std::int32_t MarginAfterClick(std::int32_t typed, std::int32_t after, std::int32_t before,
                              std::int32_t lowerLimit) {
    if (after > before) {
        if (lowerLimit <= typed && typed < kMaxMargin) {
            return typed + 1;
        }
        if (typed >= kMaxMargin && after < kMaxMargin) {
            return kMaxMargin;
        }
        return after;
    }
    if (after < before) {
        if (typed > lowerLimit) {
            return typed - 1;
        }
        if (after > lowerLimit) {
            return lowerLimit;
        }
        return after;
    }
    return after;
}

} // namespace tavrene
