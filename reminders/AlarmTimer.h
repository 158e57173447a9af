#pragma once
// One timer on the wall clock, set to an instant: it fires then, or as soon as the machine is
// awake again after it, and it tells when the system clock is set, so that the next alarm can
// be found anew. Between the two the process sleeps: no polling.

#include <QObject>

#include <cstdint>

class QSocketNotifier;

namespace tavrene {

class AlarmTimer : public QObject {
    Q_OBJECT
  public:
    explicit AlarmTimer(QObject* parent);
    ~AlarmTimer() override;
    AlarmTimer(const AlarmTimer&) = delete;
    AlarmTimer& operator=(const AlarmTimer&) = delete;

    // False when the system gave no timer (the service cannot run then).
    bool isValid() const { return descriptor_ >= 0; }

    // Fires at utc (seconds since 1970), replacing the instant set before.
    void setAt(std::int64_t utc);

  signals:
    void fired();
    void clockChanged();

  private:
    void readExpiry();

    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tavrene
