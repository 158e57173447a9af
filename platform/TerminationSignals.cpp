#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace tavrene {
namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The handler can reach nothing but this; the one live watch fills it before its handlers are
// in place and empties it after they are gone.
struct HandlerState {
    std::atomic<int> writeEnd{-1};
    // CLOCK_MONOTONIC nanoseconds of the first signal; 0 before it.
    std::atomic<long long> closeBegan{0};
    long long hungCloseNs = 0;
    struct sigaction previous[3] = {};
};
HandlerState gHandler;

long long MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Never 0, which stands for "no signal yet".
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec + 1;
}

int IndexOf(int signalNumber) {
    for (int i = 0; i < 3; ++i) {
        if (kSignals[i] == signalNumber)
            return i;
    }
    return -1;
}

// Only async-signal-safe calls in here.
extern "C" void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const long long now = MonotonicNs();
    long long began = 0;
    if (!gHandler.closeBegan.compare_exchange_strong(began, now) &&
        now - began >= gHandler.hungCloseNs) {
        // The close has had its time and has not ended the program: the signal does now what it
        // did before the watch. It is blocked while this runs, so it arrives as this returns.
        const int index = IndexOf(signalNumber);
        if (index >= 0 && ::sigaction(signalNumber, &gHandler.previous[index], nullptr) == 0) {
            ::raise(signalNumber);
        }
    }
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal that will be seen; nothing is lost by dropping this.
    [[maybe_unused]] const ssize_t written = ::write(gHandler.writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent, std::chrono::milliseconds hungClose)
    : QObject(parent) {
    int expected = -1;
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    if (!gHandler.writeEnd.compare_exchange_strong(expected, pipe_[1])) {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    gHandler.closeBegan.store(0);
    gHandler.hungCloseNs = std::chrono::nanoseconds(hungClose).count();
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The others wait while one is handled, so that the first one seen is the one that counts.
    for (const int signalNumber : kSignals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        struct sigaction current {};
        if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        gHandler.previous[i] = current;
        installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr)
        return;
    restoreHandlers();
    gHandler.writeEnd.store(-1);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::restoreHandlers() {
    for (int i = 0; i < 3; ++i) {
        if (installed_[i]) {
            ::sigaction(kSignals[i], &gHandler.previous[i], nullptr);
            installed_[i] = false;
        }
    }
}

void TerminationSignals::readSignals() {
    unsigned char bytes[16];
    ssize_t count = 0;
    int first = 0;
    while ((count = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
        if (first == 0)
            first = bytes[0];
    }
    // Later ones are read only to empty the pipe: the close they ask for is under way.
    if (first == 0 || reported_)
        return;
    reported_ = true;
    emit terminationRequested(first);
}

} // namespace tavrene
