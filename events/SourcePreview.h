#pragma once
// Entries added in the calendars dialog read while it stays open, each on a thread of its own,
// so that their names, colours and counts show before the dialog is closed.

#include "events/CalendarReading.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace tavrene {

class SourcePreview : public QObject {
    Q_OBJECT
  public:
    explicit SourcePreview(QObject* parent);
    // Asks the reads in progress to stop after the file each is reading, and waits for them.
    ~SourcePreview() override;

    // Reads the entry alone; done() is emitted when it is read.
    void read(const CalendarSource& source);

  signals:
    void done(const tavrene::SourceState& read);

  private:
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::vector<QPointer<QThread>> threads_;
};

} // namespace tavrene
