#pragma once
// A throwaway home for an unprivileged user and the real program started there as that user:
// when the tests run as root (as in CI) the processes drop to "nobody", so that folders that
// user may not write are really read-only to the program; otherwise they run as the caller.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace tavrene::faults {

class UserSandbox {
  public:
    // The home, its private runtime folder and a copy of the channel helper, all the user's.
    UserSandbox();
    ~UserSandbox();
    UserSandbox(const UserSandbox&) = delete;
    UserSandbox& operator=(const UserSandbox&) = delete;

    bool isValid() const { return valid_; }
    QString home() const { return home_.path(); }
    QString path(const QString& relative) const;
    // The per-user settings file under the default configuration folder of this home.
    QString userSettingsPath() const;

    // Whether path belongs to the user the programs run as.
    static bool ownedByUser(const QString& path);
    // Makes path the user's (it stays root's otherwise, so the user may not write it).
    static bool giveToUser(const QString& path);

    // Starts program as the user in the home, with HOME set and no XDG_CONFIG_HOME, then the
    // changes below applied.
    QProcess& start(const QString& program, const QStringList& arguments = {});
    // Later starts keep their standard error apart, to be read from the process.
    void keepStandardError() { keepErrors_ = true; }
    // Sets (or, with a null value, removes) a variable in the environment of later starts.
    void setEnvironment(const QString& name, const QString& value);
    // Until the running instance answers the user's raise request.
    bool waitForInstance() const;
    // Asks the instance to close, as the user, and waits for it to end with code 0.
    ::testing::AssertionResult closeInstance(QProcess& process) const;
    // A start that waits for the window and closes it again.
    ::testing::AssertionResult runOnce(const QString& program);

  private:
    bool send(const char* request) const;
    QProcess& launch(const QString& program, const QStringList& arguments) const;

    QTemporaryDir home_;
    QString channelPeer_;
    std::vector<std::pair<QString, QString>> environmentChanges_;
    bool keepErrors_ = false;
    mutable std::vector<std::unique_ptr<QProcess>> processes_;
    bool valid_ = false;
};

} // namespace tavrene::faults
