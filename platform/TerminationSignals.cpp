#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tavrene {
namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The handler can reach nothing but a global; it is set and cleared by the one live watch.
std::atomic<int> gWriteEnd{-1};

extern "C" void WriteSignalNumber(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal that will be seen; nothing is lost by dropping this.
    [[maybe_unused]] const ssize_t written = ::write(gWriteEnd.load(), &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int expected = -1;
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    if (!gWriteEnd.compare_exchange_strong(expected, pipe_[1])) {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        struct sigaction current {};
        if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        installed_[i] = ::sigaction(kSignals[i], &action, &previous_[i]) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr)
        return;
    restoreHandlers();
    gWriteEnd.store(-1);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::restoreHandlers() {
    for (int i = 0; i < 3; ++i) {
        if (installed_[i]) {
            ::sigaction(kSignals[i], &previous_[i], nullptr);
            installed_[i] = false;
        }
    }
}

void TerminationSignals::readSignals() {
    unsigned char bytes[16];
    ssize_t count = 0;
    int first = 0;
    int last = 0;
    int received = 0;
    while ((count = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
        if (received == 0)
            first = bytes[0];
        received += static_cast<int>(count);
        last = bytes[count - 1];
    }
    if (received == 0)
        return;
    // From now on a signal has its effect from before the watch (the default: the end): one more
    // ends the program at once.
    restoreHandlers();
    notifier_->setEnabled(false);
    if (received > 1) {
        // A second signal came before the first could be answered.
        ::raise(last);
    }
    emit terminationRequested(first);
}

} // namespace tavrene
