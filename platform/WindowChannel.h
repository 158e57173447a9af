#pragma once
// A per-user local channel named after a window's title (or an instance name): what stands in
// here for finding a top-level window by its title and asking it to come forward or to close.
// Only processes of the same user can reach it, and a listener acts only on the two requests
// it understands.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace tavrene {

class WindowChannel : public QObject {
    Q_OBJECT
  public:
    enum class Request { Raise, Close };

    WindowChannel(const QString& name, QObject* parent);
    ~WindowChannel() override;

    // Starts answering under the name; false when another live process already does.
    bool listen();

    // Asks the window listening under name; true when one was there and took the request.
    static bool send(const QString& name, Request request, int timeoutMs = 2000);
    // Whether a window listens under name now.
    static bool exists(const QString& name, int timeoutMs = 2000);

    // The socket's path for name: a hash of the name inside the user's runtime directory (which
    // only the user can enter); empty when there is no runtime directory.
    static QString SocketPath(const QString& name);

  signals:
    void raiseRequested();
    void closeRequested();

  private:
    void acceptConnections();
    void serve(QLocalSocket* socket);
    void readRequest(QLocalSocket* socket);

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace tavrene
