// Loading "Tavrene.ini" from arbitrary bytes (binary, huge lines, missing brackets, duplicate
// sections and keys, numbers beyond 32 bits, NUL bytes, any encoding), as the main window does
// at start: LoadSettings, then ValidateSettings. Checked for every file:
// - a failed load gives exactly the reset values, and a save keeps the file whole as
//   "Tavrene.ini.bak" and writes a fresh one;
// - after validation the year, month and margins lie in their accepted ranges, values already
//   in range are kept and the others take their reset values;
// - a file that loads keeps every line that holds no value through a save, in its order;
// - reading the saved file back gives the values saved, and saving the same values again
//   writes the same bytes;
// - the stored window bounds go through the placement arithmetic without overflow and come
//   out as a window can have them, fitted inside a screen when asked.

#include "fuzz/FuzzCheck.h"
#include "platform/WindowPlacement.h"
#include "settings/SettingsFile.h"
#include "settings/ZoomSteps.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace tavrene;

namespace {

// A folder of its own for the one file, in memory where the system offers that.
const QString& ScratchFile() {
    static const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/tavrene-fuzz-settings-XXXXXX"));
    static const QString path = SettingsFilePath(dir.path());
    FUZZ_CHECK(dir.isValid());
    return path;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

// Values that no key of the file would leave behind by chance.
AppSettings Poisoned() {
    AppSettings settings;
    settings.form = {-7, -7, -7, -7};
    settings.SettingFormLeft = settings.SettingFormTop = -7;
    settings.options = {7, 7, 7, 7, 7, 7, 7, 0xFFFF, 7, 7};
    settings.ShownYear = settings.ShownMonth = -7;
    settings.preview = {-7, -7, -7, -7};
    settings.MarginLeft = settings.MarginTop = -7;
    settings.Zoom = -7;
    settings.ZoomFit = settings.Maximized = 7;
    return settings;
}

int Validated(int value, int low, int high, int reset) {
    return value >= low && value <= high ? value : reset;
}

void CheckValidation(const AppSettings& loaded) {
    AppSettings validated = loaded;
    ValidateSettings(validated);
    const AppSettings reset = ResetSettingsValues();
    FUZZ_CHECK(validated.ShownYear >= 1970 && validated.ShownYear <= 2050);
    FUZZ_CHECK(validated.ShownMonth >= 1 && validated.ShownMonth <= 12);
    FUZZ_CHECK(validated.MarginLeft >= 0 && validated.MarginLeft <= 4000);
    FUZZ_CHECK(validated.MarginTop >= 0 && validated.MarginTop <= 4000);
    // The zoom is a step as soon as it is read; the window's modes are flags.
    FUZZ_CHECK(IsZoomStep(loaded.Zoom));
    FUZZ_CHECK(loaded.ZoomFit <= 1 && loaded.Maximized <= 1);

    AppSettings expected = loaded;
    expected.ShownYear = Validated(loaded.ShownYear, 1970, 2050, reset.ShownYear);
    expected.ShownMonth = Validated(loaded.ShownMonth, 1, 12, reset.ShownMonth);
    expected.MarginLeft = Validated(loaded.MarginLeft, 0, 4000, reset.MarginLeft);
    expected.MarginTop = Validated(loaded.MarginTop, 0, 4000, reset.MarginTop);
    FUZZ_CHECK(validated == expected);
}

// Other values than the file held, so that a save has something to write.
AppSettings Changed(AppSettings settings, const std::uint8_t* data, std::size_t size) {
    const int seed = size > 0 ? data[size - 1] : 0;
    settings.form = {-seed, seed, 806 + seed, 859 - seed};
    settings.options.ShowEto = static_cast<std::uint8_t>(seed & 1);
    settings.options.ShowMoon = static_cast<std::uint8_t>((seed >> 1) & 1);
    settings.options.SenjitsuKinds = static_cast<std::uint16_t>((seed * 37) & kAllSenjitsuKinds);
    settings.ShownYear = 1970 + seed % 81;
    settings.ShownMonth = 1 + seed % 12;
    settings.MarginLeft = seed * 15;
    settings.ZoomFit = static_cast<std::uint8_t>((seed >> 1) & 1);
    settings.Maximized = static_cast<std::uint8_t>((seed >> 2) & 1);
    return settings;
}

// Whether every line of before that holds no value ("=") is in after, in the same order: only
// the lines of the keys may change. A last line without an ending gets the file's own, which
// may be CR LF.
bool KeepsLinesWithoutValues(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> lines = after.split('\n');
    const QList<QByteArray> kept = before.split('\n');
    auto at = lines.begin();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QByteArray& line = kept[i];
        if (line.contains('='))
            continue;
        const bool last = i + 1 == kept.size();
        at = std::find_if(at, lines.end(), [&](const QByteArray& candidate) {
            return candidate == line || (last && candidate == line + '\r');
        });
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

// The main window's and the preview's stored bounds as the placement uses them, on a screen
// at the origin and one left of it.
void CheckPlacement(const AppSettings& settings) {
    for (const Bounds& stored : {settings.form, settings.preview}) {
        const Bounds reachable = WindowPlacement::Reachable(stored);
        for (const int value : {reachable.left, reachable.top, reachable.width, reachable.height})
            FUZZ_CHECK(value >= -QWIDGETSIZE_MAX && value <= QWIDGETSIZE_MAX);
        FUZZ_CHECK(reachable.width >= 0 && reachable.height >= 0);
        for (const QRect& area : {QRect(0, 0, 1280, 1024), QRect(-1920, -200, 1920, 1080)}) {
            const Bounds fitted = WindowPlacement::FitIntoArea(stored, area);
            FUZZ_CHECK(fitted.width <= area.width() && fitted.height <= area.height());
            FUZZ_CHECK(fitted.left >= area.left() && fitted.top >= area.top());
            FUZZ_CHECK(fitted.left + fitted.width <= area.left() + area.width());
            FUZZ_CHECK(fitted.top + fitted.height <= area.top() + area.height());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString& path = ScratchFile();
    const QString backup = path + QStringLiteral(".bak");
    const QByteArray original(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(backup);
    WriteAll(path, original);

    AppSettings loaded = Poisoned();
    const bool read = LoadSettings(path, loaded);
    if (!read) {
        FUZZ_CHECK(loaded == ResetSettingsValues());
    }
    // Flags are stored as 0 or 1 whatever the text said, the kinds of 選日 as twelve bits.
    const AppOptions& o = loaded.options;
    FUZZ_CHECK(o.StartOnCurrentMonth <= 1 && o.ShowEto <= 1 && o.ShowRokuyo <= 1 &&
               o.ShowSekki <= 1);
    FUZZ_CHECK(o.ShowZassetsu <= 1 && o.ShowMoon <= 1 && o.ShowSenjitsu <= 1 && o.ShowChoku <= 1 &&
               o.ShanichiEarlier <= 1 && o.SenjitsuKinds <= kAllSenjitsuKinds);
    CheckValidation(loaded);
    CheckPlacement(loaded);

    const AppSettings saved = Changed(loaded, data, size);
    FUZZ_CHECK(SaveSettings(path, saved));
    const QByteArray once = ReadAll(path);
    if (!read || QFile::exists(backup)) {
        FUZZ_CHECK(ReadAll(backup) == original);
    } else {
        FUZZ_CHECK(KeepsLinesWithoutValues(original, once));
    }
    AppSettings reread = Poisoned();
    FUZZ_CHECK(LoadSettings(path, reread));
    FUZZ_CHECK(reread == saved);
    // Saving the same values again must leave the file as it is, or it would change at every
    // close.
    FUZZ_CHECK(SaveSettings(path, saved));
    const QByteArray twice = ReadAll(path);
    if (twice != once) {
        std::fprintf(stderr, "first save:\n%s\nsecond save:\n%s\n", once.constData(),
                     twice.constData());
    }
    FUZZ_CHECK(twice == once);
    // A page fitted to the window has any zoom in the steps' range; the step at or below it is
    // stored, and the mode.
    AppSettings fitted = saved;
    fitted.ZoomFit = 1;
    fitted.Zoom = kZoomSteps.front() + (size > 0 ? data[0] : 0) % (kZoomSteps.back() - 49);
    FUZZ_CHECK(SaveSettings(path, fitted));
    FUZZ_CHECK(LoadSettings(path, reread));
    FUZZ_CHECK(reread.ZoomFit == 1 && IsZoomStep(reread.Zoom) && reread.Zoom <= fitted.Zoom);
    FUZZ_CHECK(ZoomStepAbove(reread.Zoom) > fitted.Zoom || reread.Zoom == kZoomSteps.back());
    // The temporary file of each save is gone.
    const QStringList files = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        FUZZ_CHECK(file == QFileInfo(path).fileName() || file == QFileInfo(backup).fileName());
    }
    return 0;
}
