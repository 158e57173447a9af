#include "ical/UserCalendar.h"

#include "ical/AlarmHorizon.h"

#include "ical/CalendarColor.h"
#include "ical/CalendarFileText.h"
#include "ical/CalendarParser.h"
#include "ical/EventReader.h"
#include "ical/EventStore.h"
#include "ical/RecurrenceExpander.h"

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace tavrene {

namespace {

constexpr std::size_t kMaxMetadataBytes = 4096;

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Which copy of an item wins when a calendar holds several (an export after edits, files joined
// together, a sync conflict): the highest SEQUENCE, then the latest LAST-MODIFIED, then the
// latest DTSTAMP; on a tie the one read last.
struct Revision {
    int sequence = 0;
    std::int64_t lastModified = INT64_MIN;
    std::int64_t stamp = INT64_MIN;

    bool operator<=(const Revision& other) const {
        return std::tie(sequence, lastModified, stamp) <=
               std::tie(other.sequence, other.lastModified, other.stamp);
    }
};

std::int64_t StampOf(icalcomponent* vevent, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(vevent, kind);
    const icaltimetype time =
        p != nullptr ? icalvalue_get_datetime(icalproperty_get_value(p)) : icaltime_null_time();
    return icaltime_is_null_time(time) ? INT64_MIN : WallSeconds(time);
}

Revision RevisionOf(icalcomponent* vevent) {
    return Revision{icalcomponent_get_sequence(vevent), StampOf(vevent, ICAL_LASTMODIFIED_PROPERTY),
                    StampOf(vevent, ICAL_DTSTAMP_PROPERTY)};
}

struct PendingOverride {
    std::string uid;
    std::uint32_t file = 0;
    icaltimetype recurrenceId{};
    bool cancelled = false;
    bool thisAndFuture = false;
    EventInstance instance;
    Revision revision;
};

bool IsCancelled(icalcomponent* vevent) {
    return icalcomponent_get_status(vevent) == ICAL_STATUS_CANCELLED;
}

// RANGE=THISANDFUTURE on the RECURRENCE-ID: the override changes the later instances too.
bool RangesIntoFuture(icalproperty* recurrenceId) {
    icalparameter* range = icalproperty_get_first_parameter(recurrenceId, ICAL_RANGE_PARAMETER);
    return range != nullptr && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
}

std::string XPropertyValue(icalcomponent* calendar, std::string_view name) {
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char* xName = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (xName != nullptr && value != nullptr && name == xName) {
            return value;
        }
    }
    return {};
}

std::string PropertyText(icalcomponent* calendar, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(calendar, kind);
    const char* value = p != nullptr ? icalproperty_get_value_as_string(p) : nullptr;
    return value != nullptr ? value : "";
}

// The first line of a small text file, without surrounding blanks; empty when there is none.
std::string MetadataLine(const std::filesystem::path& path) {
    const FileText text = ReadCalendarFileText(path.string(), kMaxMetadataBytes);
    if (text.problem != FileProblem::None) {
        return {};
    }
    std::string line = text.bytes.substr(0, text.bytes.find_first_of("\r\n"));
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// Collects the events of a calendar's files, then joins each override to its series.
class CalendarBuilder {
  public:
    explicit CalendarBuilder(const ReadOptions& options)
        : store_(std::make_shared<EventStore>()), options_(options) {}

    // false when the text holds no calendar at all, or one nested too deeply to be read. path:
    // the file it came from, where an edit of its events goes.
    bool addText(const std::string& text, const std::string& path) {
        file_ = static_cast<std::uint32_t>(store_->files.size());
        store_->files.push_back(path);
        const Component root(ParseCalendarText(text).root);
        if (!root) {
            return false;
        }
        if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
            addCalendar(root.get());
            return true;
        }
        bool any = false;
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c != nullptr;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            addCalendar(c);
            any = true;
        }
        return any;
    }

    // color: the folder's own, which comes first.
    void finish(UserCalendar& calendar, std::optional<std::uint32_t> color, std::size_t position) {
        joinOverrides();
        for (const EventSeries& series : store_->series) {
            calendar.eventCount += CountedEvents(series);
        }
        calendar.skippedEvents = skippedEvents_;
        if (options_.alarmsFromUtc) {
            keepAlarmsFrom(*options_.alarmsFromUtc);
        }
        if (calendar.name.empty()) {
            calendar.name = name_;
        }
        calendar.color = color ? *color : color_ ? *color_ : PaletteColor(position);
        calendar.events = std::move(store_);
    }

  private:
    void keepAlarmsFrom(std::int64_t utc) {
        std::erase_if(store_->series,
                      [utc](const EventSeries& series) { return !MayAlarmFrom(series, utc); });
    }

    void addCalendar(icalcomponent* vcalendar) {
        readIdentity(vcalendar);
        EventContext context{vcalendar, store_->zones.get(), &options_.windowsZones};
        // Google and Apple name the calendar's zone in its header and may then write times
        // without one; an unknown name leaves them floating.
        if (const std::string zone = XPropertyValue(vcalendar, "X-WR-TIMEZONE"); !zone.empty()) {
            context.floatingZone = store_->zones->resolve(zone, vcalendar, options_.windowsZones);
        }
        // Reading an event looks up the calendar's zones, which moves libical's built-in
        // iterator over its components: the events go through an iterator of their own.
        for (icalcompiter it = icalcomponent_begin_component(vcalendar, ICAL_VEVENT_COMPONENT);
             icalcompiter_deref(&it) != nullptr; icalcompiter_next(&it)) {
            addEvent(icalcompiter_deref(&it), context);
        }
    }

    void readIdentity(icalcomponent* vcalendar) {
        if (name_.empty()) {
            name_ = XPropertyValue(vcalendar, "X-WR-CALNAME");
        }
        if (name_.empty()) {
            name_ = PropertyText(vcalendar, ICAL_NAME_PROPERTY);
        }
        if (!color_) {
            color_ = ParseCalendarColor(PropertyText(vcalendar, ICAL_COLOR_PROPERTY));
        }
        if (!color_) {
            color_ = ParseCalendarColor(XPropertyValue(vcalendar, "X-APPLE-CALENDAR-COLOR"));
        }
    }

    void addEvent(icalcomponent* vevent, const EventContext& context) {
        EventInstance instance;
        if (!ReadEventInstance(vevent, context, instance)) {
            ++skippedEvents_;
            return;
        }
        const char* uidText = icalcomponent_get_uid(vevent);
        std::string uid = uidText != nullptr ? uidText : "";
        if (icalproperty* idProperty =
                icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY)) {
            const icaltimetype id = ReadRecurrenceId(vevent, context);
            if (icaltime_is_null_time(id)) {
                ++skippedEvents_;
                return;
            }
            pending_.push_back(PendingOverride{std::move(uid), file_, id, IsCancelled(vevent),
                                               RangesIntoFuture(idProperty), std::move(instance),
                                               RevisionOf(vevent)});
            return;
        }
        EventSeries series;
        series.uid = uid;
        series.hasMaster = true;
        series.cancelled = IsCancelled(vevent);
        series.file = file_;
        series.master = std::move(instance);
        ReadRecurrence(vevent, context, series);
        series.rulesEnd = RulesEnd(series, {}, &series.countMarks);
        const Revision revision = RevisionOf(vevent);
        if (!uid.empty()) {
            const auto [it, added] = byUid_.try_emplace(std::move(uid), store_->series.size());
            if (!added) {
                // One master per UID: a newer copy replaces the series, an older one is dropped.
                EventSeries& kept = store_->series[it->second];
                const bool spread = kept.spread || kept.file != file_;
                if (revisions_[it->second] <= revision) {
                    kept = std::move(series);
                    revisions_[it->second] = revision;
                }
                kept.spread = spread;
                return;
            }
        }
        store_->series.push_back(std::move(series));
        revisions_.push_back(revision);
    }

    void joinOverrides() {
        // One override per instance of a series, chosen as the masters are: its place among the
        // series's overrides and its revision, by series and instance.
        std::map<std::pair<std::size_t, std::int64_t>, std::pair<std::size_t, Revision>> chosen;
        for (PendingOverride& pending : pending_) {
            auto it = pending.uid.empty() ? byUid_.end() : byUid_.find(pending.uid);
            if (it == byUid_.end()) {
                EventSeries orphan;
                orphan.uid = pending.uid;
                orphan.file = pending.file;
                orphan.master = pending.instance;
                if (!pending.uid.empty()) {
                    it = byUid_.emplace(pending.uid, store_->series.size()).first;
                }
                store_->series.push_back(std::move(orphan));
                if (pending.uid.empty()) {
                    store_->series.back().overrides.push_back(
                        EventOverride{0, pending.cancelled, false, std::move(pending.instance)});
                    continue;
                }
            }
            EventSeries& series = store_->series[it->second];
            series.spread = series.spread || series.file != pending.file;
            const std::int64_t key = InstanceKey(pending.recurrenceId, series.master);
            const auto [at, added] =
                chosen.try_emplace({it->second, key}, series.overrides.size(), pending.revision);
            EventOverride instance{key, pending.cancelled, pending.thisAndFuture,
                                   std::move(pending.instance)};
            if (added) {
                series.overrides.push_back(std::move(instance));
            } else if (at->second.second <= pending.revision) {
                series.overrides[at->second.first] = std::move(instance);
                at->second.second = pending.revision;
            }
        }
        pending_.clear();
    }

    std::shared_ptr<EventStore> store_;
    const ReadOptions& options_;
    std::unordered_map<std::string, std::size_t> byUid_;
    std::vector<Revision> revisions_; // of each master in store_->series, as it was read
    std::vector<PendingOverride> pending_;
    std::uint32_t file_ = 0; // index of the file being read in store_->files
    std::string name_;
    std::optional<std::uint32_t> color_;
    int skippedEvents_ = 0;
};

std::string FallbackName(const std::filesystem::path& path, bool folder) {
    const std::filesystem::path name =
        path.filename().empty() ? path.parent_path().filename() : path.filename();
    return folder ? name.string() : name.stem().string();
}

} // namespace

UserCalendar ReadUserCalendar(const CalendarLocation& location, std::size_t position,
                              const ReadOptions& options) {
    UserCalendar calendar;
    calendar.path = location.path;
    const std::filesystem::path path(location.path);
    std::optional<std::uint32_t> color;
    if (location.folder) {
        calendar.name = MetadataLine(path / "displayname");
        color = ParseCalendarColor(MetadataLine(path / "color"));
    }
    const std::size_t maxBytes =
        options.maxFileBytes != 0 ? options.maxFileBytes : kMaxCalendarFileBytes;
    CalendarBuilder builder(options);
    for (const std::string& file : location.files) {
        if (options.cancel != nullptr && options.cancel->load()) {
            break;
        }
        const FileText text = ReadCalendarFileText(file, maxBytes);
        if (text.problem != FileProblem::None || !builder.addText(text.bytes, file)) {
            ++calendar.unreadableFiles;
        }
    }
    builder.finish(calendar, color, position);
    if (calendar.name.empty()) {
        calendar.name = FallbackName(path, location.folder);
    }
    // libical keeps the last few thousand of its scratch strings for each thread until the
    // thread ends; a reading thread lives as long as the program, and those strings, spread
    // over all the memory the read took, would keep every page of it.
    icalmemory_free_ring();
    return calendar;
}

UserCalendar CopiedCalendar(const UserCalendar& calendar) {
    UserCalendar copy = calendar;
    auto store = std::make_shared<EventStore>();
    store->zones = calendar.events->zones;
    store->series = calendar.events->series;
    store->files = calendar.events->files;
    store->itemZones = calendar.events->itemZones;
    copy.events = std::move(store);
    return copy;
}

std::vector<std::string> LimitedEventSummaries(const UserCalendar& calendar) {
    std::vector<std::string> summaries;
    if (calendar.events) {
        for (const std::size_t index : calendar.events->limited()) {
            summaries.push_back(calendar.events->series[index].master.summary);
        }
    }
    return summaries;
}

UserCalendar ReadUserCalendarText(const std::string& text, const std::string& name,
                                  const ReadOptions& options) {
    UserCalendar calendar;
    calendar.path = name;
    CalendarBuilder builder(options);
    if (!builder.addText(text, name)) {
        ++calendar.unreadableFiles;
    }
    builder.finish(calendar, std::nullopt, 0);
    if (calendar.name.empty()) {
        calendar.name = name;
    }
    return calendar;
}

} // namespace tavrene
