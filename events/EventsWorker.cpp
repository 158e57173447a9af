/*
 * Carries out requests on the events thread and answers with a finished signal, or with none when
 * the request is out of date or cancelled. A read loads the sources and expands months from what
 * it has just loaded; prepare only expands calendars handed to it. Both carry their generation
 * into the result, so that the receiver can tell which request it answers.
 */
#include "events/EventsWorker.h"

#include <QDateTime>

namespace tavrene {

EventsWorker::EventsWorker(std::shared_ptr<EventsControl> control) : control_(std::move(control)) {}

void EventsWorker::read(quint64 generation, const std::vector<CalendarSource>& sources,
                        const std::vector<int>& months, std::optional<std::int64_t> alarmLookBack) {
    if (generation < control_->latest.load() || control_->cancel.load())
        return;
    auto result = std::make_shared<EventsResult>();
    result->generation = generation;
    std::optional<std::int64_t> alarmsFrom;
    if (alarmLookBack)
        alarmsFrom = QDateTime::currentSecsSinceEpoch() - *alarmLookBack;
    auto state = std::make_shared<CalendarsState>(
        ReadCalendarSources(sources, &control_->cancel, alarmsFrom));
    // Cancelling may have cut the reading short, so the state is dropped rather than sent as a
    // complete one.
    if (control_->cancel.load())
        return;
    result->months = prepareMonths(state->shown, months);
    result->state = std::move(state);
    emit finished(result);
}

void EventsWorker::prepare(quint64 generation, std::shared_ptr<const ShownCalendars> shown,
                           const std::vector<int>& months) {
    if (generation < control_->latest.load() || control_->cancel.load())
        return;
    auto result = std::make_shared<EventsResult>();
    result->generation = generation;
    result->months = prepareMonths(shown, months);
    emit finished(result);
}

std::vector<PreparedMonth>
EventsWorker::prepareMonths(const std::shared_ptr<const ShownCalendars>& shown,
                            const std::vector<int>& months) const {
    std::vector<PreparedMonth> prepared;
    if (!shown)
        return prepared;
    for (const int index : months) {
        if (control_->cancel.load())
            break;
        // Undoes year * 12 + month - 1: 24303 gives the year 2025 and 3 + 1 = 4, April.
        prepared.push_back({index, std::make_shared<PageEvents>(
                                       EventsOfMonth(shown, index / 12, index % 12 + 1))});
    }
    return prepared;
}

} // namespace tavrene
