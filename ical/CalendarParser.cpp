#include "ical/CalendarParser.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace tavrene {

namespace {

// The white space libical drops from the end of a property name.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsFoldAt(std::string_view text, std::size_t i) {
    return i < text.size() && (text[i] == ' ' || text[i] == '\t');
}

// Lines end after lineBreak: '\n' (with "\r\n" one break), or '\r' where no '\n' follows,
// as libical's line source splits them.
struct Lines {
    std::string_view text;
    char lineBreak;
};

// Where the line break at i ends; i itself when there is none.
std::size_t AfterBreak(const Lines& lines, std::size_t i) {
    const std::string_view text = lines.text;
    if (text[i] == lines.lineBreak) {
        return i + 1;
    }
    if (lines.lineBreak == '\n' && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        return i + 2;
    }
    return i;
}

// The start of the next content line: past every line break that a fold does not continue.
std::size_t NextContentLine(const Lines& lines, std::size_t from) {
    for (;;) {
        const std::size_t found = lines.text.find(lines.lineBreak, from);
        if (found == std::string_view::npos) {
            return lines.text.size();
        }
        if (!IsFoldAt(lines.text, found + 1)) {
            return found + 1;
        }
        from = found + 2;
    }
}

enum class LineKind { Begin, End, Other };

// The kind of the content line at start, from its name: the text up to the first ':' or ';',
// read across folds, trailing blanks dropped (libical drops them too).
LineKind KindOfLine(const Lines& lines, std::size_t start) {
    constexpr std::size_t kLongestName = 5; // BEGIN
    const std::string_view text = lines.text;
    std::string name;
    for (std::size_t i = start; i < text.size();) {
        const std::size_t after = AfterBreak(lines, i);
        if (after != i) {
            if (!IsFoldAt(text, after)) {
                return LineKind::Other; // no ':' or ';': not a property libical takes
            }
            i = after + 1;
            continue;
        }
        const char c = text[i++];
        if (c == ':' || c == ';') {
            while (!name.empty() && IsBlank(name.back())) {
                name.pop_back();
            }
            return strcasecmp(name.c_str(), "BEGIN") == 0 ? LineKind::Begin
                   : strcasecmp(name.c_str(), "END") == 0 ? LineKind::End
                                                          : LineKind::Other;
        }
        if (name.size() <= kLongestName) {
            name.push_back(c);
        } else if (!IsBlank(c)) {
            return LineKind::Other;
        }
    }
    return LineKind::Other;
}

// Whether the lines take depth past limit; depth carries on from lines before.
bool Deeper(const Lines& lines, std::size_t limit, std::size_t& depth) {
    for (std::size_t line = 0; line < lines.text.size(); line = NextContentLine(lines, line)) {
        switch (KindOfLine(lines, line)) {
        case LineKind::Begin:
            if (++depth > limit) {
                return true;
            }
            break;
        case LineKind::End:
            depth -= depth > 0 ? 1 : 0;
            break;
        case LineKind::Other:
            break;
        }
    }
    return false;
}

// libical's own line source skips it too.
std::string_view WithoutByteOrderMark(std::string_view text) {
    const std::string_view mark = "\xEF\xBB\xBF";
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

// libical's own line source for a string looks for the end of the line from where it stands
// at every 80-byte piece it hands over: quadratic in the length of a line. This one hands over
// the same pieces (a line ends after '\n', or after '\r' in a text without '\n' from there
// on, which then reads as '\n') and finds each line's end once.
struct LineSource {
    const char* position;
    const char* end;
    const char* lineEnd = nullptr; // just past the end of the line at position
    bool carriageReturnEnds = false;
    bool noNewlineLeft = false;
};

const char* LineEndFrom(LineSource& source) {
    const std::size_t left = std::size_t(source.end - source.position);
    if (!source.noNewlineLeft) {
        if (const void* newline = std::memchr(source.position, '\n', left)) {
            source.carriageReturnEnds = false;
            return static_cast<const char*>(newline) + 1;
        }
        source.noNewlineLeft = true;
    }
    const void* carriageReturn = std::memchr(source.position, '\r', left);
    source.carriageReturnEnds = carriageReturn != nullptr;
    return carriageReturn != nullptr ? static_cast<const char*>(carriageReturn) + 1 : source.end;
}

char* NextPiece(char* out, std::size_t size, void* data) {
    auto* source = static_cast<LineSource*>(data);
    if (source->position == source->end) {
        return nullptr;
    }
    if (source->lineEnd == nullptr || source->lineEnd <= source->position) {
        source->lineEnd = LineEndFrom(*source);
    }
    const std::size_t length = std::min(size - 1, std::size_t(source->lineEnd - source->position));
    std::memcpy(out, source->position, length);
    source->position += length;
    if (source->carriageReturnEnds && source->position == source->lineEnd) {
        out[length - 1] = '\n';
    }
    out[length] = '\0';
    return out;
}

} // namespace

bool NestsDeeperThan(std::string_view text, std::size_t limit) {
    const std::size_t lastNewline = text.rfind('\n');
    const std::size_t split = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    std::size_t depth = 0;
    return Deeper({text.substr(0, split), '\n'}, limit, depth) ||
           Deeper({text.substr(split), '\r'}, limit, depth);
}

ParsedCalendar ParseCalendarText(const std::string& text) {
    // The parser reads a C string: nothing after a NUL byte.
    const std::string_view content = WithoutByteOrderMark(text.c_str());
    if (NestsDeeperThan(content, kMaxComponentNesting)) {
        return {nullptr, ParseProblem::TooDeep};
    }
    icalparser* parser = icalparser_new();
    if (parser == nullptr) {
        return {nullptr, ParseProblem::NoCalendar};
    }
    LineSource source{content.data(), content.data() + content.size()};
    icalparser_set_gen_data(parser, &source);
    icalcomponent* root = icalparser_parse(parser, NextPiece);
    icalparser_free(parser);
    return {root, root != nullptr ? ParseProblem::None : ParseProblem::NoCalendar};
}

} // namespace tavrene
