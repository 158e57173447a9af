/*
 * Reads each calendar entry on a low-priority thread of its own and hands the result back through
 * a queued call, with one cancel flag shared between the object and its threads.
 */
#include "events/SourcePreview.h"

#include <QThread>

#include <set>

namespace tavrene {

SourcePreview::SourcePreview(QObject* parent)
    : QObject(parent), cancel_(std::make_shared<std::atomic<bool>>(false)) {}

SourcePreview::~SourcePreview() {
    cancel_->store(true);
    // The threads use this object through a captured pointer, so each must end before it goes.
    for (const QPointer<QThread>& thread : threads_) {
        if (thread) {
            thread->wait();
            delete thread.data();
        }
    }
}

void SourcePreview::read(const CalendarSource& source) {
    // Finished threads delete themselves, which nulls their QPointer; those slots are dropped
    // here.
    std::erase_if(threads_, [](const QPointer<QThread>& thread) { return thread.isNull(); });
    QThread* thread = QThread::create([this, source, cancel = cancel_] {
        std::set<std::string> seen;
        SourceState state = ReadSource(source, 0, seen, cancel.get());
        if (cancel->load())
            return;
        // Delivered on the dialog's thread; dropped with this object if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, state = std::move(state)] { emit done(state); }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    threads_.push_back(thread);
    thread->start(QThread::LowPriority);
}

} // namespace tavrene
