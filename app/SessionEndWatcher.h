#pragma once
// The end of a session seen from the main window: a termination signal (logout, shutdown, a
// closed terminal, Ctrl+C) closes the window as 終了 does, after closing any open dialog as if
// it had been cancelled; the session manager's request to save (X11, before logout) saves the
// settings without asking anything.

#include <QObject>

class QSessionManager;

namespace tavrene {

class TTavreneForm;
class TerminationSignals;

class SessionEndWatcher : public QObject {
    Q_OBJECT
  public:
    // A child of window; watches for as long as the window lives.
    explicit SessionEndWatcher(TTavreneForm* window);

  private:
    void closeForTermination();
    void commitData(QSessionManager& manager);

    TTavreneForm* window_;
    TerminationSignals* signals_;
};

} // namespace tavrene
