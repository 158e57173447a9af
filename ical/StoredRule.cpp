/*
 * Packs a libical recurrence rule into one vector of BY values plus the end position of each list,
 * and unpacks it again. Both directions go through the same visitor, whose order alone tells which
 * values belong to which list.
 */
#include "ical/StoredRule.h"

#include <cstddef>

namespace tavrene {

namespace {

// The BY lists of a rule with their sizes, in one order for storing and rebuilding.
template <class Rule, class Visit> void ForEachList(Rule& rule, Visit visit) {
    // Each visit uses one entry of ends_, which has nine, so a list added here needs a larger
    // array.
    visit(rule.by_second, std::size(rule.by_second));
    visit(rule.by_minute, std::size(rule.by_minute));
    visit(rule.by_hour, std::size(rule.by_hour));
    visit(rule.by_day, std::size(rule.by_day));
    visit(rule.by_month_day, std::size(rule.by_month_day));
    visit(rule.by_year_day, std::size(rule.by_year_day));
    visit(rule.by_week_no, std::size(rule.by_week_no));
    visit(rule.by_month, std::size(rule.by_month));
    visit(rule.by_set_pos, std::size(rule.by_set_pos));
}

} // namespace

StoredRule::StoredRule(const icalrecurrencetype& rule)
    : freq_(rule.freq), until_(rule.until), count_(rule.count), interval_(rule.interval),
      weekStart_(rule.week_start), skip_(rule.skip), hasRscale_(rule.rscale != nullptr),
      rscale_(rule.rscale != nullptr ? rule.rscale : "") {
    std::size_t list = 0;
    ForEachList(rule, [this, &list](const short* values, std::size_t size) {
        // A completely filled list has no end mark, hence the bound by size.
        for (std::size_t i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            values_.push_back(values[i]);
        }
        // An empty list repeats the previous end: two BYDAY values and one BYMONTH value give
        // 0,0,0,2,2,2,2,3,3.
        ends_[list++] = static_cast<unsigned short>(values_.size());
    });
    values_.shrink_to_fit();
}

icalrecurrencetype StoredRule::rule() const {
    icalrecurrencetype rule;
    // Clearing fills the BY lists with end marks, so the copying below need not write them.
    icalrecurrencetype_clear(&rule);
    rule.freq = freq_;
    rule.until = until_;
    rule.count = count_;
    rule.interval = interval_;
    rule.week_start = weekStart_;
    rule.skip = skip_;
    rule.rscale = hasRscale_ ? const_cast<char*>(rscale_.c_str()) : nullptr;
    std::size_t list = 0;
    std::size_t from = 0;
    ForEachList(rule, [this, &list, &from](short* values, std::size_t size) {
        const std::size_t end = ends_[list++];
        for (std::size_t i = 0; from + i < end && i < size; ++i) {
            values[i] = values_[from + i];
        }
        from = end;
    });
    return rule;
}

} // namespace tavrene
