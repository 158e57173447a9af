#include "events/EventsService.h"

#include "ical/CalendarFileText.h"
#include "ical/ItemReread.h"
#include "ical/VdirItem.h"

#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <system_error>
#include <vector>

namespace tavrene {
namespace {

// Several writes of one sync come in a burst: one read after the last of them.
constexpr int kDebounceMs = 300;
// How long closing waits for a read to stop between two files.
constexpr int kStopWaitMs = 2000;
// Months kept on either side of the shown one.
constexpr int kKeptMonths = 2;

// The months a step away from the shown one, the shown one first: the month keys and the wheel
// go to the next or previous month, the year keys to the same month of the next or previous
// year.
std::vector<int> MonthsAStepAway(int shownIndex) {
    if (shownIndex < 0)
        return {};
    return {shownIndex, shownIndex + 1, shownIndex - 1, shownIndex + 12, shownIndex - 12};
}

// The item's text as a full read would take it; empty when the item is gone, nothing when it
// is there but unreadable or empty (a full read counts it as unreadable).
std::optional<std::string> ItemTextOf(const std::string& itemPath) {
    std::error_code error;
    if (std::filesystem::symlink_status(itemPath, error).type() ==
        std::filesystem::file_type::not_found)
        return std::string();
    FileText text = ReadCalendarFileText(itemPath);
    if (text.problem != FileProblem::None || text.bytes.empty())
        return std::nullopt;
    return std::move(text.bytes);
}

// Whether a full read of the calendar would read the item: the calendar's own file, or an item
// of its folder.
bool IsItemOf(const std::string& calendarPath, const std::string& itemPath) {
    const std::filesystem::path item(itemPath);
    return itemPath == calendarPath || (item.parent_path() == std::filesystem::path(calendarPath) &&
                                        IsItemFileName(item.filename().string()));
}

// The one calendar of the list at path; null when none or several are.
template <typename Calendars> auto* CalendarAt(Calendars& calendars, const std::string& path) {
    decltype(&calendars[0]) found = nullptr;
    for (auto& calendar : calendars) {
        if (calendar.path == path) {
            if (found != nullptr)
                return decltype(found)(nullptr);
            found = &calendar;
        }
    }
    return found;
}

bool IsAStepAway(int index, int shownIndex) {
    const int distance = index > shownIndex ? index - shownIndex : shownIndex - index;
    return distance <= kKeptMonths || distance == 12;
}

} // namespace

EventsService::EventsService(QObject* parent)
    : QObject(parent), control_(std::make_shared<EventsControl>()) {
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("tavrene-events"));
    worker_ = new EventsWorker(control_);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &EventsWorker::finished, this, &EventsService::accept, Qt::QueuedConnection);
    thread_->start(QThread::LowPriority);

    watcher_ = new QFileSystemWatcher(this);
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(kDebounceMs);
    connect(watcher_, &QFileSystemWatcher::fileChanged, debounce_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, debounce_,
            qOverload<>(&QTimer::start));
    connect(debounce_, &QTimer::timeout, this, &EventsService::requestRead);
}

EventsService::~EventsService() {
    control_->cancel = true;
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(kStopWaitMs))) {
        // The thread ends on its own after the calendar it is reading; it deletes itself then.
        thread_->setParent(nullptr);
        connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    }
}

void EventsService::setSources(const std::vector<CalendarSource>& sources) {
    sources_ = sources;
    // Only shown or hidden: the calendars read stay, no need to read 10,000 files again.
    if (state_ && awaitedRead_ == 0) {
        if (std::optional<CalendarsState> changed = WithShownFlags(*state_, sources)) {
            awaitedRead_ = ++control_->latest;
            accept(std::make_shared<EventsResult>(EventsResult{
                awaitedRead_, std::make_shared<CalendarsState>(std::move(*changed)), {}}));
            requestNeighbours();
            return;
        }
    }
    requestRead();
}

void EventsService::requestRead() {
    awaitedRead_ = ++control_->latest;
    if (sources_.empty()) {
        // Nothing to read: no thread work, and the page is as without calendars at once.
        accept(std::make_shared<EventsResult>(
            EventsResult{awaitedRead_, std::make_shared<CalendarsState>(), {}}));
        return;
    }
    const std::vector<int> months = MonthsAStepAway(shownIndex_);
    QMetaObject::invokeMethod(worker_, [worker = worker_, generation = awaitedRead_,
                                        sources = sources_, months, lookBack = alarmLookBack_] {
        worker->read(generation, sources, months, lookBack);
    });
}

void EventsService::accept(const EventsResultPtr& result) {
    bool pageChanges = false;
    if (result->state) {
        if (result->generation != awaitedRead_)
            return; // a newer read is on its way
        // Without calendars before and after, the page stays as it is drawn.
        pageChanges = (state_ && state_->shown) || result->state->shown;
        awaitedRead_ = 0;
        generation_ = result->generation;
        // Kept for hours with most of the read left out: copied here, so that the reading
        // thread's memory can go back to the system whole.
        state_ = alarmLookBack_ ? std::make_shared<CalendarsState>(CopiedState(*result->state))
                                : result->state;
        months_.clear();
        pending_.clear();
        watch(state_->watchPaths);
    } else if (result->generation != generation_) {
        return; // months of an older state
    }
    for (const PreparedMonth& month : result->months) {
        months_[month.index] = month.events;
        pending_.erase(month.index);
    }
    keepNearShownMonth();
    if (pageChanges)
        emit changed();
}

void EventsService::itemWritten(const std::string& calendarPath, const std::string& itemPath) {
    if (!swapItem(calendarPath, itemPath))
        requestRead();
}

bool EventsService::swapItem(const std::string& calendarPath, const std::string& itemPath) {
    // The reminder service keeps only events with alarms ahead: it reads everything.
    if (!state_ || !state_->shown || alarmLookBack_ || !IsItemOf(calendarPath, itemPath))
        return false;
    const UserCalendar* shownCalendar = CalendarAt(*state_->shown, calendarPath);
    const std::optional<std::string> text = ItemTextOf(itemPath);
    if (shownCalendar == nullptr || !text)
        return false;
    ReadOptions options;
    options.windowsZones = WindowsZoneToIana;
    std::optional<RereadCalendar> change =
        CalendarWithItem(*shownCalendar, itemPath, *text, options);
    if (!change)
        return false;
    const auto calendarIndex = static_cast<std::uint32_t>(shownCalendar - state_->shown->data());
    // A new state beside the old one: a print job or a dialog may still hold the old.
    auto state = std::make_shared<CalendarsState>(*state_);
    auto shown = std::make_shared<ShownCalendars>(*state_->shown);
    (*shown)[calendarIndex] = change->calendar;
    state->shown = shown;
    for (SourceState& source : state->sources) {
        if (UserCalendar* read = CalendarAt(source.calendars, calendarPath);
            read != nullptr && read->events == shownCalendar->events)
            *read = change->calendar;
    }
    for (auto& [index, month] : months_) {
        month = std::make_shared<PageEvents>(MonthWithItem(*month, shown, calendarIndex, *change));
    }
    state_ = std::move(state);
    // Months asked of the events thread before are of the old calendars: dropped when they come.
    pending_.clear();
    generation_ = ++control_->latest;
    if (awaitedRead_ != 0) {
        // A read that began before the write may not have seen it: a new one in its place.
        requestRead();
    } else {
        requestNeighbours();
    }
    emit changed();
    return true;
}

void EventsService::watch(const QStringList& paths) {
    // Watches are set anew after each read: a file renamed over a watched one is a new file.
    const QStringList old = watcher_->files() + watcher_->directories();
    if (!old.isEmpty())
        watcher_->removePaths(old);
    if (!paths.isEmpty())
        watcher_->addPaths(paths);
}

void EventsService::showMonth(int year, int month) {
    shownIndex_ = year * 12 + month - 1;
    keepNearShownMonth();
    requestNeighbours();
}

void EventsService::requestNeighbours() {
    if (!state_ || !state_->shown || shownIndex_ < 0)
        return;
    std::vector<int> wanted;
    for (const int index : MonthsAStepAway(shownIndex_)) {
        if (!months_.contains(index) && !pending_.contains(index))
            wanted.push_back(index);
    }
    if (wanted.empty())
        return;
    pending_.insert(wanted.begin(), wanted.end());
    QMetaObject::invokeMethod(worker_,
                              [worker = worker_, generation = generation_, shown = state_->shown,
                               wanted] { worker->prepare(generation, shown, wanted); });
}

std::shared_ptr<const PageEvents> EventsService::eventsFor(int year, int month) {
    if (!state_ || !state_->shown)
        return nullptr;
    const int index = year * 12 + month - 1;
    auto found = months_.find(index);
    if (found == months_.end()) {
        // Jumped past the prepared months: this one now, its neighbours on the events thread.
        found =
            months_
                .emplace(index,
                         std::make_shared<PageEvents>(EventsOfMonth(state_->shown, year, month)))
                .first;
    }
    return found->second;
}

void EventsService::keepNearShownMonth() {
    if (shownIndex_ < 0)
        return;
    std::erase_if(months_,
                  [this](const auto& entry) { return !IsAStepAway(entry.first, shownIndex_); });
}

} // namespace tavrene
