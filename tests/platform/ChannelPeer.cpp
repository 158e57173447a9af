// Test helper: "listen NAME [SPARE]" answers on a WindowChannel and prints each request it gets
// (and ends after "close"; a raise with a token prints "raise TOKEN"), with no more than SPARE
// descriptors left to open when SPARE is given; "send NAME raise|close [TOKEN]" sends one request
// (a raise with TOKEN) and prints whether it was taken.
#include "platform/WindowChannel.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using tavrene::WindowChannel;

namespace {

void PrintLine(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Lowers the limit of open descriptors and takes all free ones below it but spare.
bool LeaveSpareDescriptors(int spare) {
    int highest = 0;
    const QStringList open =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& entry : open) {
        highest = std::max(highest, entry.toInt());
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = static_cast<rlim_t>(highest + 1 + spare);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    // Inherited descriptors may leave gaps below the highest: fill them all, then free spare.
    std::vector<int> taken;
    for (int descriptor = 0; (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        taken.push_back(descriptor);
    }
    for (int i = 0; i < spare && !taken.empty(); ++i) {
        ::close(taken.back());
        taken.pop_back();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        return 2;
    }
    const QString& name = arguments[2];
    if (arguments[1] == QStringLiteral("send") &&
        (arguments.size() == 4 || arguments.size() == 5)) {
        const auto request = arguments[3] == QStringLiteral("close")
                                 ? WindowChannel::Request::Close
                                 : WindowChannel::Request::Raise;
        const QByteArray token = arguments.size() == 5 ? arguments[4].toLatin1() : QByteArray();
        const bool taken = WindowChannel::send(name, request, 2000, token);
        PrintLine(taken ? "sent" : "unanswered");
        return taken ? 0 : 1;
    }
    WindowChannel channel(name, &app);
    if (!channel.listen()) {
        PrintLine("busy");
        return 3;
    }
    if (arguments.size() == 4 && !LeaveSpareDescriptors(arguments[3].toInt())) {
        return 4;
    }
    QObject::connect(&channel, &WindowChannel::raiseRequested, &app, [](const QByteArray& token) {
        PrintLine(token.isEmpty() ? "raise" : ("raise " + token).constData());
    });
    QObject::connect(&channel, &WindowChannel::dayRequested, &app, [](QDate day) {
        PrintLine(("show " + day.toString(Qt::ISODate).toLatin1()).constData());
    });
    QObject::connect(&channel, &WindowChannel::closeRequested, &app, [] {
        PrintLine("close");
        QCoreApplication::quit();
    });
    PrintLine("listening");
    return app.exec();
}
