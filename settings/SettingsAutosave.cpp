#include "settings/SettingsAutosave.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace tavrene {
namespace {

// What the user does that may change a setting: the month, the zoom, the options, the margins.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// What the window manager or the user does to the window's bounds.
bool IsBoundsChange(QEvent::Type type) {
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange;
}

} // namespace

SettingsAutosave::SettingsAutosave(QObject* window, std::function<AppSettings()> current,
                                   std::function<void()> save, const AppSettings& saved,
                                   std::chrono::milliseconds quiet)
    : QObject(window), window_(window), current_(std::move(current)), save_(std::move(save)),
      saved_(saved) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quiet);
    connect(&quiet_, &QTimer::timeout, this, &SettingsAutosave::saveIfChanged);
    QCoreApplication::instance()->installEventFilter(this);
}

void SettingsAutosave::markSaved(const AppSettings& saved) {
    saved_ = saved;
    quiet_.stop();
}

bool SettingsAutosave::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (IsInput(type) || (watched == window_ && IsBoundsChange(type))) {
        // Restarted at each: a drag or a run of keys is saved once, when it is over.
        quiet_.start();
    }
    return QObject::eventFilter(watched, event);
}

void SettingsAutosave::saveIfChanged() {
    if (current_() != saved_) {
        save_();
    }
}

} // namespace tavrene
