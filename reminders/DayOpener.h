#pragma once
// A reminder's 「開く」: the window brought forward at the event's day through its instance
// channel, started first when it does not run.

#include <QDate>
#include <QObject>

class QTimer;

namespace tavrene {

class DayOpener : public QObject {
    Q_OBJECT
  public:
    explicit DayOpener(QObject* parent);

    // Asks the running window for day; else starts the program and asks it once it listens.
    void open(QDate day);

  private:
    void tryAgain();

    QTimer* retry_;
    QDate day_;
    int triesLeft_ = 0;
};

} // namespace tavrene
