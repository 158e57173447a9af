#pragma once
// Keeps the settings file close behind the window while it runs: a while after the last thing
// the user did (a key, a click, the wheel, the window moved or resized), the settings as they
// stand are saved when they differ from what was last saved. A display that goes away (the X
// server or the compositor gone) or a SIGKILL ends the program with no close to save anything;
// this way it loses at most what changed in the last moments. The close still saves as before.

#include "settings/AppSettings.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tavrene {

class SettingsAutosave : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds DefaultQuiet{2000};

    // current gives the settings as they stand; save saves them as they stand (the close's save,
    // which calls markSaved). saved is what the file holds now. A child of window, which it
    // watches together with the input the application gets.
    SettingsAutosave(QObject* window, std::function<AppSettings()> current,
                     std::function<void()> save, const AppSettings& saved,
                     std::chrono::milliseconds quiet = DefaultQuiet);

    // What the file holds after a save; no save is pending then.
    void markSaved(const AppSettings& saved);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void saveIfChanged();

    QObject* window_;
    std::function<AppSettings()> current_;
    std::function<void()> save_;
    AppSettings saved_;
    QTimer quiet_;
};

} // namespace tavrene
