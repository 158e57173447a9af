#include "reminders/DayOpener.h"

#include "platform/InstanceNames.h"
#include "platform/WindowChannel.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

namespace tavrene {

namespace {

// A window started for the request opens its channel within a few seconds, on a busy machine
// a few more.
constexpr int kRetryMs = 250;
constexpr int kTries = 120;
constexpr int kSendTimeoutMs = 1000;

} // namespace

DayOpener::DayOpener(QObject* parent) : QObject(parent), retry_(new QTimer(this)) {
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &DayOpener::tryAgain);
}

void DayOpener::open(QDate day) {
    day_ = day;
    if (WindowChannel::sendDay(WindowInstanceName(), day_, kSendTimeoutMs)) {
        retry_->stop();
        return;
    }
    // The program itself, by its own path: nothing from the event reaches its command line.
    if (!retry_->isActive() &&
        !QProcess::startDetached(QCoreApplication::applicationFilePath(), {})) {
        return;
    }
    triesLeft_ = kTries;
    retry_->start();
}

void DayOpener::tryAgain() {
    if (WindowChannel::sendDay(WindowInstanceName(), day_, kSendTimeoutMs) || --triesLeft_ <= 0) {
        retry_->stop();
    }
}

} // namespace tavrene
