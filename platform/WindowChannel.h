#pragma once
// A per-user local channel named after a window's title (or an instance name): what stands in
// here for finding a top-level window by its title and asking it to come forward or to close.
// Only processes of the same user can reach it, and a listener acts only on the two requests
// it understands. A request to come forward may carry the activation token that the desktop
// gave the asking process (on Wayland XDG_ACTIVATION_TOKEN, on X11 DESKTOP_STARTUP_ID), which
// a window needs in order to be allowed to the front.
// Built on a plain Unix-domain socket rather than a networking library: it opens before the
// window shows, and loading one (with its security libraries) cost a visible part of the start.

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace tavrene {

class WindowChannel : public QObject {
    Q_OBJECT
  public:
    enum class Request { Raise, Close };

    WindowChannel(const QString& name, QObject* parent);
    ~WindowChannel() override;

    // Starts answering under the name; false when another live process already does.
    bool listen();

    // Asks the window listening under name; true when one was there and took the request. A
    // raise request carries activationToken when it is one (see IsActivationToken); anything
    // else is left out.
    static bool send(const QString& name, Request request, int timeoutMs = 2000,
                     const QByteArray& activationToken = {});
    // What may travel as a token: 1 to MaxActivationTokenBytes printable ASCII characters
    // other than the space.
    static bool IsActivationToken(const QByteArray& token);
    static constexpr qsizetype MaxActivationTokenBytes = 255;
    // Asks the window to come forward showing day (a reminder's 「開く」); true when it took
    // the request.
    static bool sendDay(const QString& name, QDate day, int timeoutMs = 2000);
    // Whether a window listens under name now.
    static bool exists(const QString& name, int timeoutMs = 2000);

    // The socket's path for name: a hash of the name inside the user's runtime directory (which
    // only the user can enter); empty when there is no runtime directory.
    static QString SocketPath(const QString& name);

    // At most this many clients are served at once; later ones wait in the queue.
    static constexpr int MaxClients = 16;

  signals:
    // activationToken is empty when the request carried none.
    void raiseRequested(const QByteArray& activationToken);
    void closeRequested();
    void dayRequested(QDate day);

  private:
    class Client;

    void acceptConnections();
    // Accepts again once a client is done or the pause after running out of descriptors is over.
    void resumeAccepting();
    void clientDone();
    void serve(int descriptor);
    void take(Client* client, const QByteArray& line);
    void stopListening();

    QString name_;
    // The listening socket and the file it is bound to; the file is removed on close only while
    // it is still this socket's.
    int listener_ = -1;
    QSocketNotifier* incoming_ = nullptr;
    QTimer* retry_ = nullptr;
    int clients_ = 0;
    QString boundPath_;
    quint64 boundDevice_ = 0;
    quint64 boundInode_ = 0;
};

} // namespace tavrene
