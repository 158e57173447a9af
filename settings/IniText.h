#pragma once
// An INI text held line by line, so that setting a value rewrites that one line and leaves every
// other byte as it was, whatever the file's encoding. Only ASCII matters to the syntax: a line
// "[name]" opens a section, "key=value" is an entry, ";" or "#" starts a comment, and section
// names and keys match without regard to ASCII case. Other bytes are carried through untouched.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

struct IniLine {
    enum class Kind { Blank, Comment, Section, Entry, Other };
    std::string text;   // the line's bytes without its ending
    std::string ending; // "\n", "\r\n", or empty for a last line that has none
    Kind kind = Kind::Blank;
    std::string name;           // a section's name or an entry's key, trimmed
    std::size_t valueStart = 0; // an entry's value: where its text begins
};

struct IniText {
    std::vector<IniLine> lines;
    std::string newline = "\n"; // the ending of added lines: the one the text uses first
};

// The lines of bytes, or nothing when a line opens a section and does not close it ("[Form"):
// which section the lines after it belong to cannot be told then.
std::optional<IniText> ParseIniText(std::string_view bytes);

// The value of the first entry of key, in file order, in any section of that name; trimmed.
std::optional<std::string> FindIniValue(const IniText& text, std::string_view section,
                                        std::string_view key);

// Rewrites the value (text of one line) of the entry that FindIniValue reads, keeping the
// line's text up to it.
// A missing key is added after the last line of the first section of that name; a missing
// section is added at the end.
void SetIniValue(IniText& text, std::string_view section, std::string_view key,
                 std::string_view value);

// Removes every entry of key in the sections of that name, line and all.
void RemoveIniEntries(IniText& text, std::string_view section, std::string_view key);

// The text's bytes: those it was parsed from, with the values set and the lines added.
std::string IniBytes(const IniText& text);

} // namespace tavrene
