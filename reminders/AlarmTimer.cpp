/*
 * Wraps a timerfd on the real-time clock: setAt arms it for one absolute instant, the socket
 * notifier sees it become readable in the event loop, and readExpiry turns that into a signal.
 * Without a descriptor nothing is armed and no signal comes.
 */
#include "reminders/AlarmTimer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace tavrene {

AlarmTimer::AlarmTimer(QObject* parent) : QObject(parent) {
    descriptor_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (descriptor_ < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &AlarmTimer::readExpiry);
}

AlarmTimer::~AlarmTimer() {
    if (descriptor_ >= 0) {
        // The notifier goes first, so that it never watches a closed descriptor.
        delete notifier_;
        ::close(descriptor_);
    }
}

void AlarmTimer::setAt(std::int64_t utc) {
    if (descriptor_ < 0) {
        return;
    }
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(utc);
    // An instant at or before 1970 would disarm the timer: the moment has come anyway.
    if (when.it_value.tv_sec <= 0) {
        when.it_value.tv_nsec = 1;
    }
    ::timerfd_settime(descriptor_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

// A full eight-byte read means the instant was reached; ECANCELED means the clock was set, which
// TFD_TIMER_CANCEL_ON_SET asks to be told. Other failures, such as EAGAIN, emit nothing.
void AlarmTimer::readExpiry() {
    std::uint64_t expirations = 0;
    const ssize_t read = ::read(descriptor_, &expirations, sizeof expirations);
    if (read == sizeof expirations) {
        emit fired();
    } else if (read < 0 && errno == ECANCELED) {
        emit clockChanged();
    }
}

} // namespace tavrene
