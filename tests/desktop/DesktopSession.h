#pragma once
// A private X desktop for tests of what a window manager decides: Xvfb on a display number it
// picks itself, openbox managing it, and the real program started there from its own folder
// (so with its own "Tavrene.ini") and its own runtime folder (so with its own instance lock).
// Windows are measured from outside, as the window manager placed them.

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrene::desktop {

// A top-level frame's position and size on the screen.
struct FrameGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameGeometry&, const FrameGeometry&) = default;
};
std::ostream& operator<<(std::ostream& out, const FrameGeometry& g);

// The program as a test finds it once started: its window active, the frame settled.
struct StartedWindow {
    QProcess* program = nullptr;
    unsigned long window = 0; // 0 when no window of the title came up active
    FrameGeometry frame;
};

// Polls done, handling events meanwhile, until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 60000);

class DesktopSession {
  public:
    explicit DesktopSession(QSize screen = {1280, 1024});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Whether the X server and the window manager are up and the program is in place.
    bool isReady() const { return problem_.isEmpty(); }
    // What kept the session from starting; empty when it is ready.
    std::string problem() const { return problem_.toStdString(); }
    QString display() const { return display_; }
    QString settingsPath() const;

    // Starts the program on this desktop.
    QProcess& startProgram();
    // Starts the program and waits until its window of that title is active and its frame
    // settled.
    StartedWindow startActiveWindow(const QString& title);
    // Runs a tool on this desktop and returns what it printed, or nothing when it failed.
    std::optional<QString> run(const QString& tool, const QStringList& arguments) const;
    // Starts a program on this desktop that the session ends with it.
    QProcess& startHelper(const QString& tool, const QStringList& arguments);

    // The visible top-level window of that exact title, or 0.
    unsigned long findWindow(const QString& title) const;
    unsigned long waitForWindow(const QString& title, int timeoutMs = 60000) const;
    // The window manager's frame around a client window (the client itself when unframed).
    std::optional<FrameGeometry> frameOf(unsigned long window) const;
    // Until the frame is where it will stay: the same in successive looks.
    std::optional<FrameGeometry> settledFrameOf(unsigned long window) const;
    bool isMinimised(unsigned long window) const;
    unsigned long activeWindow() const;
    // The managed window stacked above all others.
    unsigned long topmostWindow() const;

    // Asks the running program to close, as its close box does, and waits for it to end with 0.
    bool closeProgram(QProcess& program);
    bool screenshot(const QString& path) const;
    // Kills the X server with SIGKILL, as a crash takes it away, and waits for it to end.
    bool killServer();

  private:
    QProcessEnvironment environment() const;
    bool startServer(QSize screen);
    bool startWindowManager();

    QTemporaryDir home_;
    QString appDir_;
    QString runtimeDir_;
    QString display_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    QString problem_ = QStringLiteral("not started");
};

} // namespace tavrene::desktop
