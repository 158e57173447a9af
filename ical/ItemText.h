#pragma once
// An item's text as content lines, each kept as the bytes it was written with (folds and line
// break included), and the components those lines open and close. An edit replaces, inserts or
// removes whole lines and leaves every other byte as it was: libical 3.0 would drop unknown and
// lowercase x- properties, unknown parameters and empty values, split comma lists and change
// escapes if the item went through it (ItemLibicalTest shows each case).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

struct ContentLine {
    std::string raw;    // as in the file, the line break included
    std::string name;   // upper case
    std::string params; // unfolded, from the first ';' after the name up to the value's ':'
    std::string value;  // unfolded
};

struct ItemComponent {
    std::string name;                    // upper case
    std::size_t begin = 0;               // index of its BEGIN line
    std::size_t end = 0;                 // index of its END line
    std::vector<std::size_t> properties; // indices of its own content lines
    std::vector<ItemComponent> children;
};

struct ItemText {
    std::vector<ContentLine> lines;
    ItemComponent root;    // the VCALENDAR
    std::string lineBreak; // of the first line: new lines are written alike
    std::string problem;   // why the text is not an item; empty when it is
};

// Lines outside the VCALENDAR (blank lines, a byte order mark) are kept with the line before
// or after them, so that the text joins back to itself.
ItemText ReadItemText(std::string_view text);

std::string JoinLines(const std::vector<ContentLine>& lines);

// A content line from its name, its parameter text (each with its leading ';', or empty) and
// its value, folded at 75 octets on UTF-8 boundaries.
ContentLine MakeLine(std::string_view name, std::string_view params, std::string_view value,
                     std::string_view lineBreak);

struct LineParameter {
    std::string name;  // upper case
    std::string value; // as written, quotes included
    std::string raw;   // ";name=value" as written
};

std::vector<LineParameter> ParametersOf(const ContentLine& line);

// The value of parameter name (upper case), without its quotes; empty when absent.
std::string ParameterOf(const ContentLine& line, std::string_view name);

// The parameter text without the parameters named (upper case).
std::string ParamsWithout(const ContentLine& line, const std::vector<std::string>& names);

// The lines of a component with a name, in order.
std::vector<std::size_t> PropertiesNamed(const ItemText& item, const ItemComponent& component,
                                         std::string_view name);

// The value of the component's first property with that name; empty when none.
std::string FirstValue(const ItemText& item, const ItemComponent& component, std::string_view name);

} // namespace tavrene
