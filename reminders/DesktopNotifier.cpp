#include "reminders/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

namespace tavrene {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A server started by the bus for the first notification may take a moment.
constexpr int kCallTimeoutMs = 10'000;

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // Only from the process that owns the server's name, now or later: any other client on the
    // bus could otherwise snooze or open on the user's behalf.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(takeAction(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(takeClosed(uint, uint)));
    auto* watcher =
        new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &DesktopNotifier::serverAppeared);
}

uint DesktopNotifier::notify(const QString& summary, const QString& body,
                             const QList<Action>& actions, QString& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = bus.lastError().message();
        return 0;
    }
    QStringList actionList;
    for (const Action& action : actions) {
        actionList << action.key << action.label;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tavrene")},
                            {QStringLiteral("category"), QStringLiteral("x-tavrene.reminder")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar{1})}};
    // Shown until the user closes it: a reminder that vanishes unread is no reminder.
    call << QStringLiteral("Tavrene") << uint{0} << QStringLiteral("tavrene") << summary << body
         << actionList << hints << 0;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return 0;
    }
    const uint id = reply.arguments().constFirst().toUInt();
    if (id == 0) {
        error = QStringLiteral("the notification server gave no id");
    }
    return id;
}

void DesktopNotifier::takeAction(uint id, const QString& key) {
    emit actionInvoked(id, key);
}

void DesktopNotifier::takeClosed(uint id, uint) {
    emit closed(id);
}

} // namespace tavrene
