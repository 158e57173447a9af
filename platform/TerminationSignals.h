#pragma once
// SIGTERM, SIGINT and SIGHUP (how a session, a closed terminal or Ctrl+C end a program) turned
// into a Qt signal in the event loop, so that the program can close the normal way. The handler
// only writes the signal's number into a pipe; a notifier reads it in the loop. The first one
// begins the close; more of them while it runs change nothing (a session scope sends SIGTERM and
// SIGHUP together, a closed terminal may send SIGHUP twice), so that the close can save what it
// holds. Only one that comes when the close has had hungClose and still has not ended the program
// ends it at once, with the action the signal had before the watch (in the program, the
// default). A signal that was ignored when the watch began (nohup, a background job) stays
// ignored.

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace tavrene {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds DefaultHungClose{3000};

    // One watch per process: a second one while another lives watches nothing.
    explicit TerminationSignals(QObject* parent,
                                std::chrono::milliseconds hungClose = DefaultHungClose);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers are in place.
    bool isWatching() const { return notifier_ != nullptr; }

  signals:
    // The first of the three signals has arrived; signalNumber says which. Reported once.
    void terminationRequested(int signalNumber);

  private:
    void readSignals();
    void restoreHandlers();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    bool installed_[3] = {};
    bool reported_ = false;
};

} // namespace tavrene
