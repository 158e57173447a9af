/*
 * Splits an item's text into content lines that keep their original bytes, and builds the tree of
 * components over them. ReadItemText cuts physical lines, joins folded ones, splits each into
 * name, parameters and value, and lets TreeReader pair BEGIN with END. The tree holds indices into
 * the line list, so inserting or removing a line makes the later indices stale. JoinLines writes
 * the raw bytes back, while MakeLine produces new lines in the same form. A caller must look at
 * problem before using the tree, as reading stops at the first fault.
 */
#include "ical/ItemText.h"

#include <algorithm>
#include <cctype>

namespace tavrene {

namespace {

constexpr std::size_t kLineOctets = 75;

std::string Upper(std::string_view text) {
    std::string upper(text);
    // The unsigned char parameter matters: toupper is undefined for negative values, which bytes
    // of UTF-8 text can be where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return upper;
}

// Each physical line with its break: "\r\n", "\n", or a lone "\r".
std::vector<std::string_view> PhysicalLines(std::string_view text) {
    // The pieces are views into text and together cover it without gaps, which is what lets the
    // raw lines join back to the same bytes. A last line without a break is kept too.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The "\r" of a "\r\n" does not end the line; the "\n" after it does, so the pair stays
        // together.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            lines.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string_view WithoutBreak(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

std::string Unfolded(const std::vector<std::string_view>& pieces) {
    std::string text(WithoutBreak(pieces.front()));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // Drops the one blank that marks the fold; further blanks belong to the value. Each later
        // piece must start with that blank, which ReadItemText checks before adding it.
        text += WithoutBreak(pieces[i]).substr(1);
    }
    return text;
}

// Name, parameters and value of an unfolded line; false when it has no name or no ':' outside
// quotes.
bool SplitLine(const std::string& text, ContentLine& line) {
    std::size_t i = 0;
    while (i < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-')) {
        ++i;
    }
    if (i == 0 || i == text.size() || (text[i] != ';' && text[i] != ':')) {
        return false;
    }
    line.name = Upper(text.substr(0, i));
    const std::size_t paramsStart = i;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        // A colon inside quotes belongs to a parameter: in DTSTART;TZID="a:b":20260105T100000 the
        // value starts after the second colon. A quote that is never closed hides the remaining
        // colons, and the line is refused.
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ':' && !quoted) {
            line.params = text.substr(paramsStart, i - paramsStart);
            line.value = text.substr(i + 1);
            return true;
        }
    }
    return false;
}

bool IsBlankLine(std::string_view line) {
    return WithoutBreak(line).find_first_not_of(" \t") == std::string_view::npos;
}

// Recursive reader of one component and those inside it. read expects next to stand on a BEGIN
// line and, on success, leaves it just past the matching END. On failure the innermost problem is
// kept, as the outer calls return without changing it.
struct TreeReader {
    const std::vector<ContentLine>& lines;
    std::size_t next = 0;
    std::string problem;

    bool read(ItemComponent& component) {
        component.begin = next;
        component.name = Upper(lines[next].value);
        ++next;
        while (next < lines.size()) {
            const ContentLine& line = lines[next];
            if (line.name == "BEGIN") {
                ItemComponent child;
                if (!read(child)) {
                    return false;
                }
                component.children.push_back(std::move(child));
            } else if (line.name == "END") {
                // Names are compared in upper case, so end:vevent closes BEGIN:VEVENT. Overlapping
                // components fail here, because an END must match the innermost open one.
                if (Upper(line.value) != component.name) {
                    problem = "END:" + line.value + " closes BEGIN:" + component.name;
                    return false;
                }
                component.end = next++;
                return true;
            } else {
                component.properties.push_back(next++);
            }
        }
        problem = "BEGIN:" + component.name + " is never closed";
        return false;
    }
};

// Steps back from a UTF-8 continuation byte (10xxxxxx) to the byte that starts the character. The
// index must be inside text.
std::size_t Utf8Lead(std::string_view text, std::size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

} // namespace

ItemText ReadItemText(std::string_view text) {
    ItemText item;
    const std::vector<std::string_view> physical = PhysicalLines(text);
    std::string pending; // blank lines and the like before the next content line
    for (std::size_t i = 0; i < physical.size();) {
        // Reached just for a blank line at the very start or after another blank line or an empty
        // one; a line of spaces right after content is taken as a fold below.
        if (IsBlankLine(physical[i])) {
            pending += physical[i++];
            continue;
        }
        std::vector<std::string_view> pieces{physical[i++]};
        // A line that starts with a blank continues the one before, even when it holds nothing
        // else, as libical reads it.
        while (i < physical.size() && !physical[i].empty() &&
               (physical[i][0] == ' ' || physical[i][0] == '\t')) {
            pieces.push_back(physical[i++]);
        }
        ContentLine line;
        for (std::string_view piece : pieces) {
            line.raw += piece;
        }
        std::string unfolded = Unfolded(pieces);
        // The byte order mark is removed from the parsed copy, or the name would not be read as
        // BEGIN. It stays in raw, so it is written back.
        if (item.lines.empty() && unfolded.starts_with("\xEF\xBB\xBF")) {
            unfolded.erase(0, 3);
        }
        if (!SplitLine(unfolded, line)) {
            item.problem = "a line is not name:value: " + unfolded.substr(0, 40);
            return item;
        }
        line.raw.insert(0, pending);
        pending.clear();
        item.lines.push_back(std::move(line));
    }
    if (item.lines.empty()) {
        item.problem = "no content lines";
        return item;
    }
    // Trailing blank lines have no content line after them and go to the last one; without this
    // JoinLines would lose them.
    item.lines.back().raw += pending;
    const std::string& first = item.lines.front().raw;
    const std::size_t firstBreak = first.find_first_of("\r\n");
    item.lineBreak = firstBreak == std::string::npos             ? "\r\n"
                     : first.compare(firstBreak, 2, "\r\n") == 0 ? "\r\n"
                                                                 : first.substr(firstBreak, 1);
    const ContentLine& opening = item.lines.front();
    if (opening.name != "BEGIN" || Upper(opening.value) != "VCALENDAR") {
        item.problem = "it does not begin with BEGIN:VCALENDAR";
        return item;
    }
    TreeReader reader{item.lines, 0, {}};
    if (!reader.read(item.root)) {
        item.problem = reader.problem;
    } else if (reader.next != item.lines.size()) {
        item.problem = "lines follow END:VCALENDAR";
    }
    return item;
}

std::string JoinLines(const std::vector<ContentLine>& lines) {
    std::string text;
    for (const ContentLine& line : lines) {
        text += line.raw;
    }
    return text;
}

// Nothing is escaped here, so value must already be in its written form. The continuation blank
// counts towards the limit: 160 ASCII octets become pieces of 75, 74 and 11 octets of text, the
// last two with a blank in front.
ContentLine MakeLine(std::string_view name, std::string_view params, std::string_view value,
                     std::string_view lineBreak) {
    ContentLine line{{}, Upper(name), std::string(params), std::string(value)};
    const std::string text = line.name + line.params + ":" + line.value;
    std::size_t start = 0;
    std::size_t room = kLineOctets;
    while (text.size() - start > room) {
        // A two-byte character at octets 74 and 75 would be split by a cut at 75, so the cut moves
        // to 74 and the character goes whole to the next line.
        std::size_t cut = Utf8Lead(text, start + room);
        // Without this fallback a run of continuation bytes could put the cut back at start, and
        // the loop would never advance.
        if (cut <= start) {
            cut = start + room; // not UTF-8: cut where the octets run out
        }
        line.raw.append(text, start, cut - start).append(lineBreak).append(" ");
        start = cut;
        room = kLineOctets - 1;
    }
    line.raw.append(text, start).append(lineBreak);
    return line;
}

std::vector<LineParameter> ParametersOf(const ContentLine& line) {
    std::vector<LineParameter> params;
    const std::string& text = line.params;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ';') {
        const std::size_t rawStart = i;
        const std::size_t nameStart = ++i;
        while (i < text.size() && text[i] != '=' && text[i] != ';') {
            ++i;
        }
        std::string name = Upper(text.substr(nameStart, i - nameStart));
        // A parameter without '=' gets an empty value. The loop below then stops at once on the
        // ';' or the end.
        std::size_t valueStart = i < text.size() && text[i] == '=' ? ++i : i;
        bool quoted = false;
        while (i < text.size() && (quoted || text[i] != ';')) {
            // A ';' inside quotes does not end the parameter: ;X="a;b";Y=1 gives two parameters,
            // not three.
            quoted = text[i] == '"' ? !quoted : quoted;
            ++i;
        }
        params.push_back({std::move(name), text.substr(valueStart, i - valueStart),
                          text.substr(rawStart, i - rawStart)});
    }
    return params;
}

std::string ParameterOf(const ContentLine& line, std::string_view name) {
    for (const LineParameter& param : ParametersOf(line)) {
        if (param.name == name) {
            const std::string& value = param.value;
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                return value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

std::string ParamsWithout(const ContentLine& line, const std::vector<std::string>& names) {
    std::string kept;
    for (const LineParameter& param : ParametersOf(line)) {
        if (std::find(names.begin(), names.end(), param.name) == names.end()) {
            // The raw pieces carry their own ';', so joining them gives valid parameter text with
            // the spelling and order unchanged.
            kept += param.raw;
        }
    }
    return kept;
}

std::vector<std::size_t> PropertiesNamed(const ItemText& item, const ItemComponent& component,
                                         std::string_view name) {
    std::vector<std::size_t> found;
    // Looks at the component's own lines, not those of its children, so a VALARM's DESCRIPTION is
    // not found in its VEVENT. The name must be in upper case.
    for (std::size_t index : component.properties) {
        if (item.lines[index].name == name) {
            found.push_back(index);
        }
    }
    return found;
}

std::string FirstValue(const ItemText& item, const ItemComponent& component,
                       std::string_view name) {
    const std::vector<std::size_t> found = PropertiesNamed(item, component, name);
    return found.empty() ? std::string() : item.lines[found.front()].value;
}

} // namespace tavrene
