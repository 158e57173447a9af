#include "platform/DisplayAvailability.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrene {
namespace {

// Whether an option of Qt's is on the command line, as "-name", "--name" or with "=value".
bool HasQtOption(int argc, char** argv, const char* name) {
    const QByteArray single = QByteArray("-") + name;
    const QByteArray twice = QByteArray("--") + name;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == single || argument == twice || argument.startsWith(single + '=') ||
            argument.startsWith(twice + '='))
            return true;
    }
    return false;
}

// Whether something listens on the Unix socket at path; abstract names begin with '\0'.
bool Answers(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    const bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(socket);
    return connected;
}

bool WaylandDisplayAnswers() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    if (name.startsWith('/'))
        return Answers(name);
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    return !folder.isEmpty() && Answers(folder + '/' + name);
}

// DISPLAY is [host]:number[.screen]; a local server listens on the socket X<number> in
// /tmp/.X11-unix, under the abstract name or the file or both.
bool XDisplayAnswers() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    if (!host.isEmpty() && host != "unix")
        return true; // over the network: Qt tries it
    const QByteArray number = display.mid(colon + 1).split('.').front();
    bool numeric = false;
    number.toUInt(&numeric);
    if (!numeric)
        return false;
    const QByteArray socket = "/tmp/.X11-unix/X" + number;
    return Answers(QByteArray(1, '\0') + socket) || Answers(socket);
}

} // namespace

bool WindowSystemAvailable(int argc, char** argv) {
    if (HasQtOption(argc, argv, "platform") || HasQtOption(argc, argv, "display") ||
        !qgetenv("QT_QPA_PLATFORM").isEmpty())
        return true;
    return WaylandDisplayAnswers() || XDisplayAnswers();
}

} // namespace tavrene
