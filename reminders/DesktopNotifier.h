#pragma once
// Notifications on the desktop through org.freedesktop.Notifications on the session bus, and
// the actions the user picks on them.

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavrene {

class DesktopNotifier : public QObject {
    Q_OBJECT
  public:
    explicit DesktopNotifier(QObject* parent);

    struct Action {
        QString key;
        QString label;
    };

    // The notification's id from the server, or 0 when none took it (error says why: no
    // session bus, no notification server, or its refusal).
    uint notify(const QString& summary, const QString& body, const QList<Action>& actions,
                QString& error);

  signals:
    void actionInvoked(uint id, const QString& key);
    void closed(uint id);
    // A notification server took the name on the bus: what could not be shown may be now.
    void serverAppeared();

  private slots:
    void takeAction(uint id, const QString& key);
    void takeClosed(uint id, uint reason);
};

} // namespace tavrene
