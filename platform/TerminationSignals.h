#pragma once
// SIGTERM, SIGINT and SIGHUP (how a session, a closed terminal or Ctrl+C end a program) turned
// into a Qt signal in the event loop, so that the program can close the normal way. The handler
// only writes the signal's number into a pipe; a notifier reads it in the loop. Once one has
// arrived the three get back the action they had before (in the program, the default), so that
// a second one while the program closes ends it at once. A signal that was ignored when the watch
// began (nohup, a background job) stays ignored.

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace tavrene {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // One watch per process: a second one while another lives watches nothing.
    explicit TerminationSignals(QObject* parent);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers are in place.
    bool isWatching() const { return notifier_ != nullptr; }

  signals:
    // The first of the three signals has arrived; signalNumber says which.
    void terminationRequested(int signalNumber);

  private:
    void readSignals();
    void restoreHandlers();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
    bool installed_[3] = {};
};

} // namespace tavrene
