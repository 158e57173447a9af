/*
 * Holds an INI text as a list of lines and edits it in place, so that comments, spacing and line
 * endings survive a change to one key. Parsing splits the bytes and classifies each line once;
 * lookups then walk the lines while tracking which section they are in. Setting a key rewrites the
 * tail of its line or inserts a new line, and joining each line's text and ending gives the bytes
 * back. Every edit has to keep a line's text, kind, name and value offset in agreement, because
 * the lookups rely on the stored classification.
 */
#include "settings/IniText.h"

#include <algorithm>

namespace tavrene {
namespace {

// The '\r' matters for a last line that ends in one without '\n': it stays in the line's text and
// is trimmed from the value here.
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // A non-blank character is known to exist by now, so the search from the end succeeds. "  a b
    // " has its first at 2 and its last at 4, which gives length 3.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Independent of the locale. Bytes outside A to Z pass unchanged, so non-ASCII names must match
// exactly.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    // Passing both ends makes names of different length unequal instead of reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Sets the kind, name and value offset of line from its text; false for an unclosed section.
// Only the first line of a text may start with a UTF-8 signature.
bool ClassifyLine(IniLine& line, bool firstLine) {
    // The views below point into line.text, so the text must be in its final place before this
    // runs.
    std::string_view text = line.text;
    if (firstLine && text.starts_with(kUtf8Signature))
        text.remove_prefix(kUtf8Signature.size());
    const std::string_view body = Trimmed(text);
    // Counted from the start of the whole line, so a signature and leading blanks are included: in
    // " Key = 1" the value starts at 7.
    const auto offset = [&line](std::string_view part) {
        return std::size_t(part.data() - line.text.data());
    };
    if (body.empty()) {
        line.kind = IniLine::Kind::Blank;
    } else if (body.front() == ';' || body.front() == '#') {
        line.kind = IniLine::Kind::Comment;
    } else if (body.front() == '[') {
        // The name ends at the first ']'. Whatever follows it does not count towards the name but
        // stays in the line's text.
        const std::size_t close = body.find(']');
        if (close == std::string_view::npos)
            return false;
        line.kind = IniLine::Kind::Section;
        line.name = Trimmed(body.substr(1, close - 1));
    } else if (const std::size_t equals = body.find('='); equals != std::string_view::npos) {
        // The first '=' divides the line, so "a=b=c" is the key a with the value "b=c".
        line.kind = IniLine::Kind::Entry;
        line.name = Trimmed(body.substr(0, equals));
        const std::string_view rest = body.substr(equals + 1);
        const std::string_view value = Trimmed(rest);
        // An empty value is a view without a position in the line, so its offset is taken from the
        // end of rest: for "Key=" that is 4, just after the '=', where a later value is put.
        line.valueStart = value.empty() ? offset(rest) + rest.size() : offset(value);
    } else {
        line.kind = IniLine::Kind::Other;
    }
    return true;
}

IniLine MakeLine(std::string text, const std::string& ending) {
    IniLine line;
    line.text = std::move(text);
    line.ending = ending;
    ClassifyLine(line, false);
    return line;
}

std::optional<std::size_t> FindEntry(const IniText& text, std::string_view section,
                                     std::string_view key) {
    bool inSection = false;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const IniLine& line = text.lines[i];
        // Assigned at each header and not just set, so another section's header ends the match and
        // a second header of the same name resumes it. Lines before the first header belong to no
        // section, and the first matching entry wins.
        if (line.kind == IniLine::Kind::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == IniLine::Kind::Entry && SameName(line.name, key))
            return i;
    }
    return std::nullopt;
}

// Where a key added to the first section of that name goes: after its last line that is
// neither blank nor a comment, so that comments before the next section stay with that one.
std::optional<std::size_t> SectionInsertPoint(const IniText& text, std::string_view section) {
    const auto isHeader = [section](const IniLine& line) {
        return line.kind == IniLine::Kind::Section && SameName(line.name, section);
    };
    const auto header = std::find_if(text.lines.begin(), text.lines.end(), isHeader);
    if (header == text.lines.end())
        return std::nullopt;
    // Starts just below the header, which is where a key goes in a section without entries. With
    // the header at 3, entries at 4 and 5, a blank at 6 and a comment at 7, the result is 6.
    std::size_t after = std::size_t(header - text.lines.begin()) + 1;
    for (std::size_t i = after; i < text.lines.size(); ++i) {
        const IniLine::Kind kind = text.lines[i].kind;
        if (kind == IniLine::Kind::Section)
            break;
        if (kind == IniLine::Kind::Entry || kind == IniLine::Kind::Other)
            after = i + 1;
    }
    return after;
}

// Puts line before index at, ending the line before it first if that was the text's last.
void InsertLine(IniText& text, std::size_t at, IniLine line) {
    // A last line without an ending would otherwise run together with the new one.
    if (at > 0 && text.lines[at - 1].ending.empty())
        text.lines[at - 1].ending = text.newline;
    text.lines.insert(text.lines.begin() + std::ptrdiff_t(at), std::move(line));
}

// A new section at the end, set off by two blank lines from what comes before it.
std::size_t AppendSection(IniText& text, std::string_view section) {
    const auto lastText = std::find_if(text.lines.rbegin(), text.lines.rend(), [](const auto& l) {
        return l.kind != IniLine::Kind::Blank;
    });
    // The number of blank lines already at the end; they count towards the two.
    const std::ptrdiff_t blanks = lastText - text.lines.rbegin();
    for (std::ptrdiff_t i = blanks; lastText != text.lines.rend() && i < 2; ++i)
        InsertLine(text, text.lines.size(), MakeLine({}, text.newline));
    InsertLine(text, text.lines.size(), MakeLine("[" + std::string(section) + "]", text.newline));
    // The index just past the new header, where its first key is inserted.
    return text.lines.size();
}

} // namespace

std::optional<IniText> ParseIniText(std::string_view bytes) {
    IniText text;
    // One allocation for the lines, with room for a few added ones: a file of a million short
    // lines should not be moved about as it grows.
    text.lines.reserve(std::size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 64);
    // The first ending found becomes the one for added lines. Existing lines keep their own, so a
    // text with mixed endings is not evened out.
    bool endingSeen = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view lineText = bytes.substr(0, end);
        IniLine line;
        // The last line has no line break, and its empty ending records that, so none is added
        // when the text is put together again.
        if (end == std::string_view::npos) {
            bytes = {};
        } else {
            bytes.remove_prefix(end + 1);
            line.ending = "\n";
            if (lineText.ends_with('\r')) {
                lineText.remove_suffix(1);
                line.ending = "\r\n";
            }
            if (!endingSeen)
                text.newline = line.ending;
            endingSeen = true;
        }
        line.text = lineText;
        // The list is still empty only for the first line, the one place where a signature is
        // skipped. A single unclosed section header rejects the whole text.
        if (!ClassifyLine(line, text.lines.empty()))
            return std::nullopt;
        text.lines.push_back(std::move(line));
    }
    return text;
}

std::optional<std::string> FindIniValue(const IniText& text, std::string_view section,
                                        std::string_view key) {
    const std::optional<std::size_t> at = FindEntry(text, section, key);
    if (!at)
        return std::nullopt;
    const IniLine& line = text.lines[*at];
    // The offset already skips blanks before the value, so the trimming removes those after it.
    return std::string(Trimmed(std::string_view(line.text).substr(line.valueStart)));
}

void SetIniValue(IniText& text, std::string_view section, std::string_view key,
                 std::string_view value) {
    if (const std::optional<std::size_t> at = FindEntry(text, section, key)) {
        IniLine& line = text.lines[*at];
        // Cutting at the value's start keeps the key as the user wrote it, with its spacing:
        // "Shown1 = 1" becomes "Shown1 = 0". The offset stays right for the new value, but
        // trailing blanks of the old one are lost.
        line.text.resize(line.valueStart);
        line.text += value;
        return;
    }
    const std::optional<std::size_t> inSection = SectionInsertPoint(text, section);
    // Without such a section one is added at the end, and the key goes straight under its header.
    const std::size_t at = inSection ? *inSection : AppendSection(text, section);
    InsertLine(text, at, MakeLine(std::string(key) + "=" + std::string(value), text.newline));
}

void RemoveIniEntries(IniText& text, std::string_view section, std::string_view key) {
    bool inSection = false;
    std::vector<IniLine> kept;
    kept.reserve(text.lines.size());
    for (IniLine& line : text.lines) {
        if (line.kind == IniLine::Kind::Section)
            inSection = SameName(line.name, section);
        // Drops every match, also in a repeated section of that name, whereas SetIniValue changes
        // only the first. If one duplicate stayed, the next lookup would find it and the key would
        // seem not to be removed.
        if (!(inSection && line.kind == IniLine::Kind::Entry && SameName(line.name, key)))
            kept.push_back(std::move(line));
    }
    text.lines = std::move(kept);
}

// Lines that were not edited come out byte for byte as they were read, signature included.
std::string IniBytes(const IniText& text) {
    std::string bytes;
    for (const IniLine& line : text.lines)
        bytes += line.text + line.ending;
    return bytes;
}

} // namespace tavrene
