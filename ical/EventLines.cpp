/*
 * Edits one event as a flat list of lines, with no tree: nesting is worked out afresh from the
 * BEGIN and END lines at each query. The lookups turn that depth into indices, and the edits
 * insert or erase at those indices. An insert or erase shifts the lines behind it, so an index or
 * pointer got before an edit must not be used after it.
 */
#include "ical/EventLines.h"

#include <strings.h>

namespace tavrene {

namespace {

// The depth of each line inside the event: 1 for its own properties, 0 for BEGIN:VEVENT and
// END:VEVENT.
std::vector<int> Depths(const std::vector<ContentLine>& lines) {
    std::vector<int> depths(lines.size());
    int depth = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // END lowers the depth before it is stored and BEGIN raises it after, so a pair shares one
        // number: an alarm's BEGIN and END get 1, its TRIGGER 2.
        if (lines[i].name == "END") {
            --depth;
        }
        depths[i] = depth;
        if (lines[i].name == "BEGIN") {
            ++depth;
        }
    }
    return depths;
}

} // namespace

std::vector<std::size_t> EventLines::own(std::string_view name) const {
    const std::vector<int> depths = Depths(lines_);
    std::vector<std::size_t> found;
    // Leaves out the event's own BEGIN and END. Written as i + 1 < size because size - 1 would
    // wrap on an empty list.
    for (std::size_t i = 1; i + 1 < lines_.size(); ++i) {
        if (depths[i] == 1 && lines_[i].name == name) {
            found.push_back(i);
        }
    }
    return found;
}

const ContentLine* EventLines::first(std::string_view name) const {
    const std::vector<std::size_t> found = own(name);
    return found.empty() ? nullptr : &lines_[found.front()];
}

std::size_t EventLines::endOfOwnProperties() const {
    const std::vector<int> depths = Depths(lines_);
    // Stays 0 when the event has no own property, so the result is 1, right behind BEGIN:VEVENT.
    std::size_t last = 0;
    for (std::size_t i = 1; i + 1 < lines_.size(); ++i) {
        // An alarm's BEGIN and END lie at depth 1 too and must not count as properties.
        if (depths[i] == 1 && lines_[i].name != "BEGIN" && lines_[i].name != "END") {
            last = i;
        }
    }
    return last + 1;
}

void EventLines::set(ContentLine line) {
    std::vector<std::size_t> found = own(line.name);
    if (found.empty()) {
        lines_.insert(lines_.begin() + std::ptrdiff_t(endOfOwnProperties()), std::move(line));
        return;
    }
    // From the back, so that the indices still to be used stay right; the first one is kept for
    // the new line.
    for (std::size_t i = found.size(); i-- > 1;) {
        lines_.erase(lines_.begin() + std::ptrdiff_t(found[i]));
    }
    lines_[found.front()] = std::move(line);
}

void EventLines::insertAfter(std::string_view after, ContentLine line) {
    const std::vector<std::size_t> found = own(after);
    const std::size_t at = found.empty() ? endOfOwnProperties() : found.back() + 1;
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), std::move(line));
}

void EventLines::remove(std::string_view name) {
    const std::vector<std::size_t> found = own(name);
    for (std::size_t i = found.size(); i-- > 0;) {
        lines_.erase(lines_.begin() + std::ptrdiff_t(found[i]));
    }
}

std::vector<std::pair<std::size_t, std::size_t>> EventLines::children(std::string_view name) const {
    const std::vector<int> depths = Depths(lines_);
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 1; i + 1 < lines_.size(); ++i) {
        if (depths[i] == 1 && lines_[i].name == "BEGIN") {
            std::size_t end = i + 1;
            while (end + 1 < lines_.size() && !(depths[end] == 1 && lines_[end].name == "END")) {
                ++end;
            }
            // The component's name is the value of its BEGIN line, compared without regard to
            // case. The sizes must match first, or a longer name with the same beginning would
            // pass.
            if (lines_[i].value.size() == name.size() &&
                strncasecmp(lines_[i].value.data(), name.data(), name.size()) == 0) {
                found.emplace_back(i, end);
            }
            i = end;
        }
    }
    return found;
}

void EventLines::removeChildren(std::string_view name) {
    const auto found = children(name);
    for (std::size_t i = found.size(); i-- > 0;) {
        // second is the index of the END line and erase stops before its end iterator, hence the +
        // 1.
        lines_.erase(lines_.begin() + std::ptrdiff_t(found[i].first),
                     lines_.begin() + std::ptrdiff_t(found[i].second + 1));
    }
}

void EventLines::addChild(const std::vector<ContentLine>& component) {
    lines_.insert(lines_.end() - 1, component.begin(), component.end());
}

} // namespace tavrene
