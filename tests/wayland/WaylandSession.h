#pragma once
// A private Wayland desktop for tests: GNOME's compositor (mutter) headless, with one virtual
// monitor, in a D-Bus session and a runtime folder of its own, so that its socket, and the
// program's lock and instance channel, meet nothing of a real session.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace tavrene::wayland {

class WaylandSession {
  public:
    WaylandSession();
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Whether the compositor is up; problem() says why not.
    bool isReady() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    QString runtimeDir() const { return runtime_.path(); }
    QString displayName() const { return display_; }
    // What a client of this compositor needs: its display and runtime folder, Qt's Wayland
    // platform.
    QProcessEnvironment clientEnvironment() const;

  private:
    QTemporaryDir runtime_;
    QString display_;
    QProcess compositor_;
    std::string problem_;
};

} // namespace tavrene::wayland
