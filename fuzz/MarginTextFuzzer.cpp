// ParseMarginText on arbitrary text and lower limits: the margin is 0 (empty or malformed) or
// lies between the lower limit and 400.0 mm; it agrees with a plain reading of the format (a
// normalised number text read as a decimal value); blanks around the text change nothing; and
// a margin as the dialog shows it reads back as itself.
//
// Input: two bytes of lower limit (0..4000), one byte saying how the rest is text (odd: one
// character a byte, even: UTF-16 code units, little-endian), then the text.

#include "fuzz/FuzzCheck.h"
#include "print/MarginText.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace tavrene;

namespace {

// The normalised number text of the rules, or nothing for a malformed or empty text: at most
// three digits before the point, "0." for a leading point, and only the first decimal.
std::optional<std::string> NormalisedText(std::u16string_view text) {
    while (!text.empty() && text.front() <= u' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() <= u' ') {
        text.remove_suffix(1);
    }
    enum class State { Start, Integer, Fraction } state = State::Start;
    std::string normalised;
    int count = 0;
    for (const char16_t c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        if (state == State::Start) {
            if (digit) {
                normalised += static_cast<char>(c);
                count = 1;
                state = State::Integer;
            } else if (c == u'.') {
                normalised += "0.";
                count = 2;
                state = State::Fraction;
            } else {
                return std::nullopt;
            }
        } else if (state == State::Integer) {
            if (digit) {
                if (count == 3) {
                    return std::nullopt; // a fourth digit before the point
                }
                normalised += static_cast<char>(c);
                ++count;
            } else if (c == u'.') {
                normalised += '.';
                ++count;
                state = State::Fraction;
            } else {
                return std::nullopt;
            }
        } else {
            if (!digit) {
                return std::nullopt;
            }
            normalised += static_cast<char>(c);
            break;
        }
    }
    if (normalised.empty()) {
        return std::nullopt;
    }
    return normalised;
}

std::int32_t ReferenceMargin(std::u16string_view text, std::int32_t lowerLimit) {
    const std::optional<std::string> normalised = NormalisedText(text);
    if (!normalised) {
        return 0;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(normalised->data(), normalised->data() + normalised->size(), value);
    FUZZ_CHECK(error == std::errc{});
    // A text that ends in the point ("15.") leaves the point unread; nothing else may remain.
    FUZZ_CHECK(end == normalised->data() + normalised->size() ||
               (*end == '.' && end + 1 == normalised->data() + normalised->size()));
    const auto tenths = static_cast<std::int32_t>(value * 10);
    if (tenths < lowerLimit) {
        return lowerLimit;
    }
    return tenths > kMaxMargin ? kMaxMargin : tenths;
}

std::u16string Text(const std::uint8_t* data, std::size_t size, bool bytewise) {
    std::u16string text;
    if (bytewise) {
        text.assign(data, data + size);
        return text;
    }
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::int32_t lowerLimit = (data[0] | data[1] << 8) % (kMaxMargin + 1);
    const std::u16string text = Text(data + 3, size - 3, (data[2] & 1) != 0);

    const std::int32_t margin = ParseMarginText(text, lowerLimit);
    FUZZ_CHECK(margin == 0 || (margin >= lowerLimit && margin <= kMaxMargin));
    FUZZ_CHECK(margin == ReferenceMargin(text, lowerLimit));
    FUZZ_CHECK(ParseMarginText(u" \t" + text + u"\r\n ", lowerLimit) == margin);
    if (margin != 0) {
        FUZZ_CHECK(ParseMarginText(FormatMargin(margin), lowerLimit) == margin);
    }
    return 0;
}
