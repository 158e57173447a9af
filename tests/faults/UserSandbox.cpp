/*
 * Runs programs in a temporary home, under an unprivileged account when the tests are root. The
 * constructor prepares the folders and the channel helper, and launch() builds the environment,
 * drops the rights and stores the process until the destructor stops it. Requests to the running
 * instance go through launch() too, so the helper shares its user, home and runtime folder.
 * Environment and error channel settings must be made before the start they are meant for.
 */
#include "tests/faults/UserSandbox.h"

#include "tests/faults/FaultTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <grp.h>
#include <unistd.h>

namespace tavrene::faults {
namespace {

constexpr uid_t kUserId = 65534; // nobody
constexpr gid_t kGroupId = 65534;

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

} // namespace

UserSandbox::UserSandbox() {
    if (!home_.isValid()) {
        return;
    }
    const QDir home(home_.path());
    channelPeer_ = home.filePath(QStringLiteral("channel_peer"));
    // The first failing step skips the rest and leaves valid_ false. The temporary home is private
    // to its creator, so without giveToUser() the dropped user could not enter it.
    valid_ = home.mkdir(QStringLiteral("runtime")) &&
             QFile::setPermissions(path(QStringLiteral("runtime")),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
             giveToUser(home_.path()) && giveToUser(path(QStringLiteral("runtime"))) &&
             QFile::copy(QStringLiteral(TAVRENE_CHANNEL_PEER), channelPeer_);
}

UserSandbox::~UserSandbox() {
    // processes_ is declared after home_ and so destroyed first: the processes are gone before
    // their folder is removed.
    for (auto& process : processes_) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
}

QString UserSandbox::path(const QString& relative) const {
    return QDir(home_.path()).filePath(relative);
}

QString UserSandbox::userSettingsPath() const {
    return path(QStringLiteral(".config/Tavrene/Tavrene.ini"));
}

bool UserSandbox::ownedByUser(const QString& path) {
    return QFileInfo(path).ownerId() == (RunningAsRoot() ? kUserId : ::geteuid());
}

bool UserSandbox::giveToUser(const QString& path) {
    // Without root there is nothing to change, which counts as success. lchown changes a symbolic
    // link itself, not its target.
    return !RunningAsRoot() ||
           ::lchown(QFile::encodeName(path).constData(), kUserId, kGroupId) == 0;
}

QProcess& UserSandbox::launch(const QString& program, const QStringList& arguments) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited values would win over HOME and lead the program to the caller's own folders.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Applied last and in order, so a change can replace even HOME, and the later of two changes
    // to one name wins.
    for (const auto& [name, value] : environmentChanges_) {
        if (value.isNull()) {
            environment.remove(name);
        } else {
            environment.insert(name, value);
        }
    }
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(home_.path());
    process->setProcessChannelMode(keepErrors_ ? QProcess::SeparateChannels
                                               : QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    if (RunningAsRoot()) {
        process->setChildProcessModifier([] {
            // Groups and group id go first, because after setuid the process may no longer change
            // them. Exiting here keeps the program from running with root's rights.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kGroupId) != 0 || ::setuid(kUserId) != 0) {
                ::_exit(126);
            }
        });
    }
    process->start(program, arguments);
    // The list holds pointers, so a returned reference stays valid when later starts make the
    // vector grow.
    processes_.push_back(std::move(process));
    return *processes_.back();
}

void UserSandbox::setEnvironment(const QString& name, const QString& value) {
    environmentChanges_.emplace_back(name, value);
}

QProcess& UserSandbox::start(const QString& program, const QStringList& arguments) {
    return launch(program, arguments);
}

bool UserSandbox::send(const char* request) const {
    // The instance answers only its own user, so the request goes out as that user too.
    QProcess& peer =
        launch(channelPeer_, {QStringLiteral("send"), InstanceName(), QLatin1String(request)});
    return Finished(peer, 20000) && peer.exitStatus() == QProcess::NormalExit &&
           peer.exitCode() == 0;
}

bool UserSandbox::waitForInstance() const {
    // The deadline is looked at after a failed request, so at least one is sent, and one begun
    // just before the end may still finish late.
    const QDeadlineTimer deadline(60000);
    while (!send("raise")) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

::testing::AssertionResult UserSandbox::closeInstance(QProcess& process) const {
    if (!send("close")) {
        return ::testing::AssertionFailure() << "the instance did not take the close request";
    }
    return EndedCleanly(process);
}

::testing::AssertionResult UserSandbox::runOnce(const QString& program) {
    QProcess& process = start(program);
    if (!waitForInstance()) {
        return ::testing::AssertionFailure()
               << "the program did not come up (state " << process.state() << ", code "
               << process.exitCode() << ")";
    }
    return closeInstance(process);
}

} // namespace tavrene::faults
