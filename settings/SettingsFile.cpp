#include "settings/SettingsFile.h"

#include "platform/WholeFile.h"
#include "settings/CalendarSection.h"
#include "settings/IniText.h"
#include "settings/ZoomSteps.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tavrene {
namespace {

// One key of the file: where it lives, what a missing or non-numeric value reads as, and the
// field of AppSettings it feeds. Flags read as integers too; any non-zero value is true.
struct SettingsKey {
    const char* section;
    const char* name;
    int fallback;
    int (*get)(const AppSettings&);
    void (*set)(AppSettings&, int);
    // Written only once it is on or already in the file, so that a file of a user who never
    // turns the option on stays as it was.
    bool optional = false;
};

std::uint8_t AsFlag(int value) {
    return value != 0 ? 1 : 0;
}

int StoredZoom(const AppSettings& settings) {
    return IsZoomStep(settings.Zoom) ? settings.Zoom : ZoomStepBelow(settings.Zoom + 1);
}

std::uint16_t SenjitsuKindsFromSettings(int value) {
    if (value < 0 || value > kAllSenjitsuKinds)
        return kAllSenjitsuKinds;
    return static_cast<std::uint16_t>(value);
}

// In the order in which they are read and written; a new file lists them so.
const std::array<SettingsKey, 27> kKeys{{
    {"Form", "Left", 0, [](const AppSettings& s) { return s.form.left; },
     [](AppSettings& s, int v) { s.form.left = v; }},
    {"Form", "Top", 0, [](const AppSettings& s) { return s.form.top; },
     [](AppSettings& s, int v) { s.form.top = v; }},
    {"Form", "Width", 800, [](const AppSettings& s) { return s.form.width; },
     [](AppSettings& s, int v) { s.form.width = v; }},
    {"Form", "Height", 600, [](const AppSettings& s) { return s.form.height; },
     [](AppSettings& s, int v) { s.form.height = v; }},
    // Added later, like Rokuyo and Sekki below; a zoom that is not one of the steps is 100 %.
    // While the page is fitted to the window, its zoom is any percentage: the step at or below
    // it is written, which a copy that knows nothing of fitting reads as it always did.
    {"Form", "Zoom", kNormalZoom, [](const AppSettings& s) { return StoredZoom(s); },
     [](AppSettings& s, int v) { s.Zoom = ZoomFromSettings(v); }, true},
    // Added later still; only 1 turns them on.
    {"Form", "ZoomFit", 0, [](const AppSettings& s) { return int{AsFlag(s.ZoomFit)}; },
     [](AppSettings& s, int v) { s.ZoomFit = v == 1 ? 1 : 0; }, true},
    {"Form", "Maximized", 0, [](const AppSettings& s) { return int{AsFlag(s.Maximized)}; },
     [](AppSettings& s, int v) { s.Maximized = v == 1 ? 1 : 0; }, true},
    {"Option", "Left", 0, [](const AppSettings& s) { return s.SettingFormLeft; },
     [](AppSettings& s, int v) { s.SettingFormLeft = v; }},
    {"Option", "Top", 0, [](const AppSettings& s) { return s.SettingFormTop; },
     [](AppSettings& s, int v) { s.SettingFormTop = v; }},
    {"Option", "Yrmn", 1,
     [](const AppSettings& s) { return int{AsFlag(s.options.StartOnCurrentMonth)}; },
     [](AppSettings& s, int v) { s.options.StartOnCurrentMonth = AsFlag(v); }},
    {"Option", "Eto", 1, [](const AppSettings& s) { return int{AsFlag(s.options.ShowEto)}; },
     [](AppSettings& s, int v) { s.options.ShowEto = AsFlag(v); }},
    {"Option", "Year", 2014, [](const AppSettings& s) { return s.ShownYear; },
     [](AppSettings& s, int v) { s.ShownYear = v; }},
    {"Option", "Month", 1, [](const AppSettings& s) { return s.ShownMonth; },
     [](AppSettings& s, int v) { s.ShownMonth = v; }},
    // Added later than the others, so written after them; only 1 turns them on.
    {"Option", "Rokuyo", 0, [](const AppSettings& s) { return int{AsFlag(s.options.ShowRokuyo)}; },
     [](AppSettings& s, int v) { s.options.ShowRokuyo = v == 1 ? 1 : 0; }, true},
    {"Option", "Sekki", 0, [](const AppSettings& s) { return int{AsFlag(s.options.ShowSekki)}; },
     [](AppSettings& s, int v) { s.options.ShowSekki = v == 1 ? 1 : 0; }, true},
    // The almanac's keys, added after those; its kinds of 選日 outside the twelve bits read as
    // all of them.
    {"Option", "Zassetsu", 0,
     [](const AppSettings& s) { return int{AsFlag(s.options.ShowZassetsu)}; },
     [](AppSettings& s, int v) { s.options.ShowZassetsu = v == 1 ? 1 : 0; }, true},
    {"Option", "Moon", 0, [](const AppSettings& s) { return int{AsFlag(s.options.ShowMoon)}; },
     [](AppSettings& s, int v) { s.options.ShowMoon = v == 1 ? 1 : 0; }, true},
    {"Option", "Senjitsu", 0,
     [](const AppSettings& s) { return int{AsFlag(s.options.ShowSenjitsu)}; },
     [](AppSettings& s, int v) { s.options.ShowSenjitsu = v == 1 ? 1 : 0; }, true},
    {"Option", "SenjitsuKinds", kAllSenjitsuKinds,
     [](const AppSettings& s) { return int{s.options.SenjitsuKinds}; },
     [](AppSettings& s, int v) { s.options.SenjitsuKinds = SenjitsuKindsFromSettings(v); }, true},
    {"Option", "Choku", 0, [](const AppSettings& s) { return int{AsFlag(s.options.ShowChoku)}; },
     [](AppSettings& s, int v) { s.options.ShowChoku = v == 1 ? 1 : 0; }, true},
    {"Option", "Shanichi", 0,
     [](const AppSettings& s) { return int{AsFlag(s.options.ShanichiEarlier)}; },
     [](AppSettings& s, int v) { s.options.ShanichiEarlier = v == 1 ? 1 : 0; }, true},
    {"Preview", "Left", 0, [](const AppSettings& s) { return s.preview.left; },
     [](AppSettings& s, int v) { s.preview.left = v; }},
    {"Preview", "Top", 0, [](const AppSettings& s) { return s.preview.top; },
     [](AppSettings& s, int v) { s.preview.top = v; }},
    {"Preview", "Width", 780, [](const AppSettings& s) { return s.preview.width; },
     [](AppSettings& s, int v) { s.preview.width = v; }},
    {"Preview", "Height", 900, [](const AppSettings& s) { return s.preview.height; },
     [](AppSettings& s, int v) { s.preview.height = v; }},
    {"Print", "Mleft", 150, [](const AppSettings& s) { return s.MarginLeft; },
     [](AppSettings& s, int v) { s.MarginLeft = v; }},
    {"Print", "Mtop", 150, [](const AppSettings& s) { return s.MarginTop; },
     [](AppSettings& s, int v) { s.MarginTop = v; }},
}};

// A whole signed 32-bit decimal number, nothing before or after it but blanks; anything else
// (letters, trailing garbage, too many digits) is not a number. Not shared with the margin edits
// or the command line on purpose: a stored value may be negative (a window left of the screen)
// and is read whole or not at all, where a margin is a decimal clamped to its range and a year
// on the command line is exactly four digits.
std::optional<int> ParseInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

enum class FileState { Missing, Unusable, Read };

struct SettingsText {
    FileState state = FileState::Missing;
    IniText ini;
};

// The file as lines, or Unusable for what no one could have meant as settings text: not a
// regular file, unreadable, beyond the size limit, holding a NUL byte (binary data) or a
// section that is opened and never closed. Any other bytes, whatever their encoding, are
// text: the keys are ASCII, and the rest is kept as it is.
SettingsText ReadSettingsText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        // A link that leads nowhere is a broken file, not an absent one.
        return {info.isSymLink() ? FileState::Unusable : FileState::Missing, {}};
    }
    if (!info.isFile() || info.size() > MaxSettingsFileSize)
        return {FileState::Unusable, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {FileState::Unusable, {}};
    const QByteArray bytes = file.read(MaxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxSettingsFileSize ||
        bytes.contains('\0'))
        return {FileState::Unusable, {}};
    std::optional<IniText> ini = ParseIniText(std::string_view(bytes.constData(), bytes.size()));
    if (!ini)
        return {FileState::Unusable, {}};
    return {FileState::Read, std::move(*ini)};
}

std::string SettingsBytes(IniText ini, const AppSettings& settings) {
    for (const SettingsKey& key : kKeys) {
        const int value = key.get(settings);
        if (key.optional && value == key.fallback && !FindIniValue(ini, key.section, key.name))
            continue;
        SetIniValue(ini, key.section, key.name, std::to_string(value));
    }
    WriteCalendarSection(ini, settings.calendars);
    return IniBytes(ini);
}

// Writes bytes through a file that replaces the old one only when complete and on disk.
bool WriteWhole(const QString& path, const std::string& bytes) {
    QString reason; // a settings save fails without a word
    return WriteWholeFile(
        path, QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), reason);
}

// Renames the entry at from (whatever it is) to to, replacing what is there. rename() puts a
// directory only in the place of another directory, so an older backup that is a file or a
// link makes way for one; a directory is never removed.
bool MoveReplacing(const QByteArray& from, const QByteArray& to) {
    if (std::rename(from.constData(), to.constData()) == 0)
        return true;
    return errno == ENOTDIR && ::unlink(to.constData()) == 0 &&
           std::rename(from.constData(), to.constData()) == 0;
}

// bytes in a new file beside path, complete and on disk; its name, or empty on failure.
QByteArray WriteNewFileBeside(const QString& path, const std::string& bytes) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    const auto size = qint64(bytes.size());
    if (!file.open() || file.write(bytes.data(), size) != size || !file.flush() ||
        ::fsync(file.handle()) != 0)
        return {};
    file.setAutoRemove(false);
    return QFile::encodeName(file.fileName());
}

// A second name for the entry at from itself (a link stays a link), under a new name beside
// it; a copy where the file system or its protection allows no second name for a regular
// file; empty when neither can be made.
QByteArray SecondName(const QByteArray& from) {
    const QByteArray name = from + ".bak." + QByteArray::number(qint64(::getpid()));
    ::unlink(name.constData());
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), 0) == 0)
        return name;
    const QFileInfo entry(QFile::decodeName(from));
    if (entry.isFile() && !entry.isSymLink() &&
        QFile::copy(QFile::decodeName(from), QFile::decodeName(name)))
        return name;
    return {};
}

// A file that cannot be used is kept whole beside the settings as "<name>.bak" (replacing an
// older one) and a fresh file takes its place: nothing the user wrote is lost, and the
// settings persist from then on. A "Tavrene.ini" is there at every moment, so that a crash on
// the way is never taken for a first start: the backup is a second name of the old entry, and
// the fresh file is renamed over it once complete (which replaces a link instead of writing
// through it). Should a step fail, nothing has changed. A directory can be neither linked nor
// replaced by a file in one step: it is moved aside first.
bool ReplaceKeepingBackup(const QString& path, const std::string& bytes) {
    const QByteArray file = QFile::encodeName(path);
    const QByteArray backup = file + ".bak";
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        if (!MoveReplacing(file, backup))
            return false;
        if (WriteWhole(path, bytes))
            return true;
        std::rename(backup.constData(), file.constData());
        return false;
    }
    const QByteArray kept = SecondName(file);
    if (kept.isEmpty())
        return false;
    const QByteArray fresh = WriteNewFileBeside(path, bytes);
    if (!fresh.isEmpty() && MoveReplacing(kept, backup) &&
        std::rename(fresh.constData(), file.constData()) == 0)
        return true;
    ::unlink(kept.constData());
    if (!fresh.isEmpty())
        ::unlink(fresh.constData());
    return false;
}

} // namespace

QString SettingsFilePath(const QString& exeDir) {
    return QDir(exeDir).filePath(QStringLiteral("Tavrene.ini"));
}

bool LoadSettings(const QString& path, AppSettings& settings) {
    const SettingsText text = ReadSettingsText(path);
    if (text.state == FileState::Unusable) {
        ResetSettings(settings);
        return false;
    }
    for (const SettingsKey& key : kKeys) {
        const std::optional<std::string> value = FindIniValue(text.ini, key.section, key.name);
        key.set(settings, value ? ParseInteger(*value).value_or(key.fallback) : key.fallback);
    }
    settings.calendars = ReadCalendarSection(text.ini);
    return true;
}

void ValidateSettings(AppSettings& settings) {
    const AppSettings reset = ResetSettingsValues();
    if (settings.ShownYear < 1970 || settings.ShownYear > 2050)
        settings.ShownYear = reset.ShownYear;
    if (settings.ShownMonth < 1 || settings.ShownMonth > 12)
        settings.ShownMonth = reset.ShownMonth;
    if (settings.MarginLeft < 0 || settings.MarginLeft > 4000)
        settings.MarginLeft = reset.MarginLeft;
    if (settings.MarginTop < 0 || settings.MarginTop > 4000)
        settings.MarginTop = reset.MarginTop;
}

void ResetSettings(AppSettings& settings) {
    settings = ResetSettingsValues();
}

bool SaveSettings(const QString& path, const AppSettings& settings) {
    SettingsText text = ReadSettingsText(path);
    std::string bytes = SettingsBytes(std::move(text.ini), settings);
    // Grown past the size limit, the file could not be read back: it is set aside like one
    // that cannot be used.
    if (text.state == FileState::Read && qint64(bytes.size()) > MaxSettingsFileSize) {
        text.state = FileState::Unusable;
        bytes = SettingsBytes({}, settings);
    }
    if (text.state == FileState::Unusable)
        return ReplaceKeepingBackup(path, bytes);
    return WriteWhole(path, bytes);
}

} // namespace tavrene
