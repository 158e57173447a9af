#pragma once
// One VEVENT's content lines, BEGIN to END with its alarms, edited a property at a time; every
// line not named in an edit stays as it was.

#include "ical/ItemText.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrene {

class EventLines {
  public:
    EventLines(std::vector<ContentLine> lines, std::string lineBreak)
        : lines_(std::move(lines)), lineBreak_(std::move(lineBreak)) {}

    const std::vector<ContentLine>& lines() const { return lines_; }
    const std::string& lineBreak() const { return lineBreak_; }

    // The event's own properties named so (not its alarms'), in order.
    std::vector<std::size_t> own(std::string_view name) const;
    const ContentLine* first(std::string_view name) const;

    // Puts line in place of the first own property of its name and removes the others of
    // that name; without one, adds it after the event's last own property.
    void set(ContentLine line);
    // Adds line after the last own property named after (or after the last own property).
    void insertAfter(std::string_view after, ContentLine line);
    void remove(std::string_view name);
    void replace(std::size_t index, ContentLine line) { lines_[index] = std::move(line); }

    // The sub-components named so: each as its BEGIN and END indices.
    std::vector<std::pair<std::size_t, std::size_t>> children(std::string_view name) const;
    void removeChildren(std::string_view name);
    // Adds a sub-component's lines before the event's END.
    void addChild(const std::vector<ContentLine>& component);

  private:
    std::size_t endOfOwnProperties() const;

    std::vector<ContentLine> lines_;
    std::string lineBreak_;
};

} // namespace tavrene
