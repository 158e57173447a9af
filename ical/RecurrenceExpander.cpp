#include "ical/RecurrenceExpander.h"

#include "ical/EventReader.h"
#include "ical/RuleIterator.h"

#include <algorithm>
#include <memory>

namespace tavrene {

namespace {

std::int64_t AxisOf(const icaltimetype& time, TimeKind kind, const icaltimezone* zone) {
    if (kind != TimeKind::Zoned) {
        return WallSeconds(time);
    }
    return ZonedSeconds(time, zone);
}

std::int64_t WindowFrom(const AxisWindow& window, TimeKind kind) {
    return kind == TimeKind::Zoned ? window.utcFrom : window.wallFrom;
}
std::int64_t WindowTo(const AxisWindow& window, TimeKind kind) {
    return kind == TimeKind::Zoned ? window.utcTo : window.wallTo;
}

bool Overlaps(std::int64_t start, std::int64_t end, std::int64_t from, std::int64_t to) {
    return start < to && (end > from || (end == start && start >= from));
}

// The longest an instance of the series lasts on its axis, with a day to spare for DST.
std::int64_t LongestLength(const EventSeries& series) {
    std::int64_t longest = 0;
    const auto consider = [&longest](const EventLength& length) {
        longest = std::max(longest, (length.days + 1) * 86400 + length.seconds);
    };
    consider(series.master.length);
    for (const EventInstance& date : series.rdates) {
        consider(date.length);
    }
    return longest;
}

// UNTIL as the iterator compares it with the series's times: a date on a timed series means up
// to the end of that day, a date-time on an all-day series means its date.
icalrecurrencetype NormalisedRule(icalrecurrencetype rule, const EventInstance& master) {
    if (icaltime_is_null_time(rule.until)) {
        return rule;
    }
    if (master.kind == TimeKind::Date && !rule.until.is_date) {
        rule.until.is_date = 1;
        rule.until.hour = rule.until.minute = rule.until.second = 0;
        rule.until.zone = nullptr;
    } else if (master.kind != TimeKind::Date && rule.until.is_date) {
        rule.until.is_date = 0;
        rule.until.hour = 23;
        rule.until.minute = 59;
        rule.until.second = 59;
        rule.until.zone = master.start.zone;
    }
    return rule;
}

// Whether a rule filters or expands its instances with BY parts: without them every step of
// the iterator is an instance.
bool HasByParts(const icalrecurrencetype& rule) {
    const short* firsts[] = {rule.by_second,  rule.by_minute,    rule.by_hour,
                             rule.by_day,     rule.by_month_day, rule.by_year_day,
                             rule.by_week_no, rule.by_month,     rule.by_set_pos};
    for (const short* values : firsts) {
        if (values[0] != ICAL_RECURRENCE_ARRAY_MAX) {
            return true;
        }
    }
    return false;
}

class SeriesExpansion {
  public:
    SeriesExpansion(const EventSeries& series, const AxisWindow& window,
                    const ExpansionLimits& limits, std::vector<AxisInstance>& out)
        : series_(series), master_(series.master), shown_(window), limits_(limits), out_(out) {
        for (const EventOverride& instance : series.overrides) {
            overridden_.push_back(instance.recurrenceKey);
            if (instance.thisAndFuture) {
                future_.push_back(&instance);
            }
        }
        std::sort(overridden_.begin(), overridden_.end());
        std::sort(future_.begin(), future_.end(),
                  [](const EventOverride* a, const EventOverride* b) {
                      return a->recurrenceKey < b->recurrenceKey;
                  });
        // Instances a THISANDFUTURE override moves may come from outside the window.
        const std::int64_t reach = FutureReach(future_);
        window_ = AxisWindow{window.wallFrom - reach, window.wallTo + reach, window.utcFrom - reach,
                             window.utcTo + reach};
        from_ = WindowFrom(window_, master_.kind);
        to_ = WindowTo(window_, master_.kind);
    }

    bool run() {
        const std::size_t first = out_.size();
        consider(master_.start, master_);
        for (const EventInstance& date : series_.rdates) {
            consider(date.start, date);
        }
        for (std::size_t i = 0; i < series_.rules.size(); ++i) {
            expandRule(NormalisedRule(series_.rules[i].rule(), master_), i);
        }
        // An RDATE or DTSTART that a rule also gives is one instance.
        std::sort(out_.begin() + static_cast<std::ptrdiff_t>(first), out_.end(),
                  [](const AxisInstance& a, const AxisInstance& b) { return a.start < b.start; });
        out_.erase(std::unique(out_.begin() + static_cast<std::ptrdiff_t>(first), out_.end(),
                               [](const AxisInstance& a, const AxisInstance& b) {
                                   return a.start == b.start;
                               }),
                   out_.end());
        if (!future_.empty()) {
            applyFutureOverrides(first);
        }
        for (const EventOverride& instance : series_.overrides) {
            if (!instance.cancelled) {
                AddAlone(instance, shown_, out_);
            }
        }
        return limited_;
    }

    // A single instance with its own times.
    static void AddAlone(const EventOverride& instead, const AxisWindow& window,
                         std::vector<AxisInstance>& out) {
        const EventInstance& instance = instead.instance;
        const std::int64_t start = AxisOf(instance.start, instance.kind, instance.start.zone);
        const std::int64_t end = AxisEnd(instance.start, instance.kind, instance.length, start);
        if (Overlaps(start, end, WindowFrom(window, instance.kind),
                     WindowTo(window, instance.kind))) {
            out.push_back(
                AxisInstance{start, end, instance.kind, &instance, instead.recurrenceKey});
        }
    }

  private:
    // How far a THISANDFUTURE override may move an instance on the axis, and its length.
    static std::int64_t FutureReach(const std::vector<const EventOverride*>& future) {
        std::int64_t reach = 0;
        for (const EventOverride* instance : future) {
            const EventInstance& moved = instance->instance;
            const std::int64_t shift =
                AxisOf(moved.start, moved.kind, moved.start.zone) - instance->recurrenceKey;
            reach = std::max(reach, (shift < 0 ? -shift : shift) + (moved.length.days + 1) * 86400 +
                                        moved.length.seconds);
        }
        return reach;
    }

    // A THISANDFUTURE override changes every later instance as it changed its own: the same
    // shift of the start, its length and its texts, until the next such override (RFC 5545
    // 3.8.4.4); one that cancels its instance cancels the later ones. Then only the instances
    // in the window asked for stay.
    void applyFutureOverrides(std::size_t first) {
        const auto begin = out_.begin() + static_cast<std::ptrdiff_t>(first);
        for (auto it = begin; it != out_.end(); ++it) {
            const auto after = std::upper_bound(future_.begin(), future_.end(), it->start,
                                                [](std::int64_t start, const EventOverride* o) {
                                                    return start < o->recurrenceKey;
                                                });
            if (after == future_.begin()) {
                continue;
            }
            const EventOverride& o = **(after - 1);
            if (o.cancelled) {
                it->end = it->start = INT64_MIN; // out of every window
                continue;
            }
            const EventInstance& moved = o.instance;
            const std::int64_t start = AxisOf(moved.start, moved.kind, moved.start.zone);
            it->start += start - o.recurrenceKey;
            it->end = it->start + AxisEnd(moved.start, moved.kind, moved.length, start) - start;
            it->texts = &moved;
        }
        out_.erase(std::remove_if(begin, out_.end(),
                                  [this](const AxisInstance& instance) {
                                      return !Overlaps(instance.start, instance.end,
                                                       WindowFrom(shown_, instance.kind),
                                                       WindowTo(shown_, instance.kind));
                                  }),
                   out_.end());
    }

    bool excluded(std::int64_t key, const icaltimetype& time) const {
        return std::binary_search(series_.exdateKeys.begin(), series_.exdateKeys.end(), key) ||
               std::binary_search(overridden_.begin(), overridden_.end(), key) ||
               (!series_.exdateDays.empty() &&
                std::find(series_.exdateDays.begin(), series_.exdateDays.end(),
                          WallSeconds(time) / 86400) != series_.exdateDays.end());
    }

    // Returns false once the instance lies past the window.
    // An RDATE keeps the kind and zone it was written with.
    bool consider(const icaltimetype& time, const EventInstance& instance) {
        const std::int64_t start = AxisOf(time, instance.kind, instance.start.zone);
        if (start >= WindowTo(window_, instance.kind)) {
            return false;
        }
        const std::int64_t end = AxisEnd(time, instance.kind, instance.length, start);
        if (!Overlaps(start, end, WindowFrom(window_, instance.kind),
                      WindowTo(window_, instance.kind))) {
            return true;
        }
        const std::int64_t key = InstanceKey(time, master_);
        if (excluded(key, time)) {
            return true;
        }
        if (++kept_ > limits_.maxOccurrencesPerEvent) {
            limited_ = true;
            return false;
        }
        out_.push_back(AxisInstance{start, end, instance.kind, &instance, key});
        return true;
    }

    // The last mark of rule index at or before axis; null when there is none.
    const CountMark* markBefore(std::size_t index, std::int64_t axis) const {
        if (index >= series_.countMarks.size()) {
            return nullptr;
        }
        const std::vector<CountMark>& marks = series_.countMarks[index];
        const auto after = std::upper_bound(
            marks.begin(), marks.end(), axis,
            [](std::int64_t value, const CountMark& mark) { return value < mark.axis; });
        return after == marks.begin() ? nullptr : &*(after - 1);
    }

    icaltimetype markTime(const CountMark& mark) const {
        icaltimetype time = TimeOfWallSeconds(mark.wall, master_.start.is_date != 0);
        time.zone = master_.start.zone;
        return time;
    }

    // libical checks UNTIL inside its search for the next match, so an UNTIL at the window's
    // end bounds the search even for a rule that never matches. It refuses COUNT together
    // with UNTIL, so COUNT is counted here instead.
    void expandRule(icalrecurrencetype rule, std::size_t index) {
        if (series_.rulesEnd <= from_) {
            return;
        }
        const int count = rule.count;
        rule.count = 0;
        const icaltimetype windowEnd = TimeOnAxis(to_, master_);
        if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, windowEnd) > 0) {
            rule.until = windowEnd;
        }
        RuleIterator iterator(rule, master_);
        if (!iterator.valid()) {
            return;
        }
        std::int64_t walkFrom = AxisOf(master_.start, master_.kind, master_.start.zone);
        // Without COUNT the iterator may start just before the window instead of at DTSTART;
        // with COUNT at the last instance marked before it, whose number is known.
        const std::int64_t skipTo = from_ - LongestLength(series_);
        int steps = 0;
        if (count == 0 && skipTo > walkFrom && iterator.setStart(TimeOnAxis(skipTo, master_))) {
            walkFrom = skipTo;
        } else if (const CountMark* mark = markBefore(index, skipTo);
                   mark != nullptr && count <= limits_.maxRuleSteps &&
                   iterator.setStart(markTime(*mark))) {
            walkFrom = mark->axis;
            steps = mark->before;
        }
        if (const std::int64_t unit = SubDailyUnit(rule.freq); unit != 0 && HasByParts(rule)) {
            // libical walks every second (minute, hour) between matches, a few microseconds
            // each; rare matches would keep it busy for seconds.
            if ((to_ - walkFrom) / (unit * rule.interval) > limits_.maxSubDailySteps) {
                limited_ = true;
                return;
            }
        }
        // Steps in a row that gave nothing in the window: a rule far from it or never
        // matching. Instances in the window are bounded by maxOccurrencesPerEvent instead.
        int idleSteps = 0;
        for (; count == 0 || steps < count; ++steps) {
            if (idleSteps >= limits_.maxRuleSteps) {
                limited_ = true;
                return;
            }
            const icaltimetype time = iterator.next();
            if (icaltime_is_null_time(time)) {
                return;
            }
            if (icaltime_compare(time, master_.start) == 0) {
                continue; // DTSTART, considered once above
            }
            const std::size_t kept = out_.size();
            if (!consider(time, master_)) {
                return;
            }
            idleSteps = out_.size() > kept ? 0 : idleSteps + 1;
        }
    }

    const EventSeries& series_;
    const EventInstance& master_;
    const AxisWindow& shown_;
    AxisWindow window_; // shown_, widened for THISANDFUTURE overrides
    const ExpansionLimits& limits_;
    std::vector<AxisInstance>& out_;
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
    std::vector<std::int64_t> overridden_;
    std::vector<const EventOverride*> future_; // THISANDFUTURE, by recurrenceKey
    int kept_ = 0;
    bool limited_ = false;
};

} // namespace

std::int64_t AxisEnd(const icaltimetype& start, TimeKind kind, const EventLength& length,
                     std::int64_t axisStart) {
    if (kind != TimeKind::Zoned || length.days == 0) {
        return axisStart + length.days * 86400 + length.seconds;
    }
    // Nominal days keep the wall-clock time across a DST change.
    icaltimetype end = start;
    icaltime_adjust(&end, static_cast<int>(length.days), 0, 0, 0);
    return AxisOf(end, kind, start.zone) + length.seconds;
}

// The start of a COUNT rule's last instance, searched with an UNTIL of our own (libical takes
// no COUNT with UNTIL) so that a rule that stops matching cannot keep libical busy: up to the
// last year read, or for a sub-daily rule with BY parts as far as its step limit reaches.
// INT64_MAX when the search ends before the count.
std::int64_t LastOfCount(icalrecurrencetype rule, const EventInstance& master,
                         const ExpansionLimits& limits, std::vector<CountMark>& marks) {
    const int count = rule.count;
    rule.count = 0;
    const std::int64_t from = AxisOf(master.start, master.kind, master.start.zone);
    const std::int64_t unit = SubDailyUnit(rule.freq);
    const bool subDaily = unit != 0 && HasByParts(rule);
    const std::int64_t horizon =
        subDaily ? from + limits.maxSubDailySteps * unit * rule.interval
                 : (static_cast<std::int64_t>(kLastReadYear) + 1 - 1970) * 366 * 86400;
    rule.until = TimeOnAxis(horizon, master);
    RuleIterator iterator(rule, master);
    std::int64_t last = from;
    int found = 0;
    for (; iterator.valid() && found < count; ++found) {
        const icaltimetype time = iterator.next();
        if (icaltime_is_null_time(time)) {
            break;
        }
        last = AxisOf(time, master.kind, master.start.zone);
        // libical resumes a sub-daily rule at a UTC time some hours off its steps: those walk
        // from DTSTART.
        if (unit == 0 && found > 0 && found % kCountMarkSpacing == 0) {
            marks.push_back(CountMark{last, WallSeconds(time), found});
        }
    }
    return found < count && subDaily ? INT64_MAX : last;
}

std::int64_t RulesEnd(const EventSeries& series, const ExpansionLimits& limits,
                      std::vector<std::vector<CountMark>>* marks) {
    const EventInstance& master = series.master;
    std::vector<std::vector<CountMark>> found(series.rules.size());
    std::int64_t end = INT64_MIN;
    for (std::size_t i = 0; i < series.rules.size(); ++i) {
        const icalrecurrencetype rule = NormalisedRule(series.rules[i].rule(), master);
        std::int64_t last = INT64_MAX;
        if (!icaltime_is_null_time(rule.until)) {
            last = AxisOf(rule.until, master.kind,
                          rule.until.zone != nullptr ? rule.until.zone : master.start.zone);
        } else if (rule.count > 0 && rule.count <= limits.maxRuleSteps) {
            last = LastOfCount(rule, master, limits, found[i]);
        }
        // Without an end, the rules are walked from where a span begins; no marks needed.
        if (last != INT64_MAX) {
            end = std::max(end, last + LongestLength(series));
        } else {
            end = INT64_MAX;
        }
    }
    if (marks != nullptr) {
        *marks = std::move(found);
    }
    return end == INT64_MIN ? INT64_MAX : end;
}

bool ExpandSeries(const EventSeries& series, const AxisWindow& window,
                  const ExpansionLimits& limits, std::vector<AxisInstance>& out) {
    if (!series.hasMaster) {
        for (const EventOverride& instance : series.overrides) {
            if (!instance.cancelled) {
                SeriesExpansion::AddAlone(instance, window, out);
            }
        }
        return false;
    }
    if (series.cancelled) {
        return false;
    }
    return SeriesExpansion(series, window, limits, out).run();
}

} // namespace tavrene
