#include "app/SettingsFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

// Bytes pass through unconverted; the text is checked to be UTF-8 before it is parsed. The
// template bodies are compiled here (Debian's header keeps them behind SI_IMPLEMENTATION).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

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
};

std::uint8_t AsFlag(int value) {
    return value != 0 ? 1 : 0;
}

// In the order in which they are read and written; a new file lists them so.
const std::array<SettingsKey, 18> kKeys{{
    {"Form", "Left", 0, [](const AppSettings& s) { return s.form.left; },
     [](AppSettings& s, int v) { s.form.left = v; }},
    {"Form", "Top", 0, [](const AppSettings& s) { return s.form.top; },
     [](AppSettings& s, int v) { s.form.top = v; }},
    {"Form", "Width", 800, [](const AppSettings& s) { return s.form.width; },
     [](AppSettings& s, int v) { s.form.width = v; }},
    {"Form", "Height", 600, [](const AppSettings& s) { return s.form.height; },
     [](AppSettings& s, int v) { s.form.height = v; }},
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
     [](AppSettings& s, int v) { s.options.ShowRokuyo = v == 1 ? 1 : 0; }},
    {"Option", "Sekki", 0, [](const AppSettings& s) { return int{AsFlag(s.options.ShowSekki)}; },
     [](AppSettings& s, int v) { s.options.ShowSekki = v == 1 ? 1 : 0; }},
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
// (letters, trailing garbage, too many digits) is not a number.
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

enum class FileState { Missing, Unreadable, Read };

struct FileText {
    FileState state = FileState::Missing;
    QByteArray bytes;
};

bool HasUtf8Signature(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF");
}

bool IsUtf8Text(const QByteArray& bytes) {
    // SimpleIni stops at a NUL byte, so a file holding one is not text we could keep whole.
    if (bytes.contains('\0'))
        return false;
    // Stateless: a character cut off at the end is an error, not something held back.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

// A line that opens a section without closing it ("[Form") makes the INI reader take the
// following lines into a section whose name spans lines, which a save would write back
// longer each time; such a file is not one we can read or keep.
bool HasUnclosedSection(QByteArray bytes) {
    if (HasUtf8Signature(bytes))
        bytes.remove(0, 3);
    // The reader ends a line at a carriage return as well as at a line feed.
    bytes.replace('\r', '\n');
    const QList<QByteArray> lines = bytes.split('\n');
    return std::any_of(lines.begin(), lines.end(), [](const QByteArray& line) {
        const QByteArray text = line.trimmed();
        return text.startsWith('[') && !text.contains(']');
    });
}

FileText ReadSettingsText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        // A link that leads nowhere is a broken file, not an absent one.
        return {info.isSymLink() ? FileState::Unreadable : FileState::Missing, {}};
    }
    if (!info.isFile() || info.size() > MaxSettingsFileSize)
        return {FileState::Unreadable, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {FileState::Unreadable, {}};
    QByteArray bytes = file.read(MaxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxSettingsFileSize ||
        !IsUtf8Text(bytes) || HasUnclosedSection(bytes))
        return {FileState::Unreadable, {}};
    return {FileState::Read, bytes};
}

void PrepareIni(CSimpleIniA& ini) {
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    // Keeps lines without an equals sign, so that a save does not drop them.
    ini.SetAllowKeyOnly(true);
}

bool IsEntryLine(const QByteArray& line) {
    const QByteArray text = line.trimmed();
    return !text.isEmpty() && text[0] != ';' && text[0] != '#';
}

// SimpleIni attaches a comment to the entry after it, so comment lines after the last entry
// would be lost on a save; they are carried over by hand. Empty when the file has no entries.
std::string TrailingComments(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    qsizetype first = lines.size();
    while (first > 0 && !IsEntryLine(lines[first - 1]))
        --first;
    std::string tail;
    for (qsizetype i = first; first > 0 && i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            tail += line.toStdString() + '\n';
    }
    return tail;
}

bool HasEntries(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    return std::any_of(lines.begin(), lines.end(), IsEntryLine);
}

// The new text of the file: its old text with the eighteen keys set, or nothing on failure.
std::optional<std::string> MergedText(const QByteArray& old, const AppSettings& settings) {
    CSimpleIniA ini;
    PrepareIni(ini);
    // A file of comments alone is kept word for word, with the sections added below it.
    const bool keepWhole = !HasEntries(old);
    if (!keepWhole && ini.LoadData(old.constData(), size_t(old.size())) < 0)
        return std::nullopt;
    for (const SettingsKey& key : kKeys) {
        if (ini.SetValue(key.section, key.name, std::to_string(key.get(settings)).c_str()) < 0)
            return std::nullopt;
    }
    std::string text;
    if (keepWhole && !old.isEmpty()) {
        text = old.toStdString();
        text += text.back() == '\n' ? "\n" : "\n\n";
    }
    std::string entries;
    if (ini.Save(entries, !keepWhole && HasUtf8Signature(old)) < 0)
        return std::nullopt;
    return text + entries + (keepWhole ? std::string() : TrailingComments(old));
}

} // namespace

QString SettingsFilePath(const QString& exeDir) {
    return QDir(exeDir).filePath(QStringLiteral("Tavrene.ini"));
}

bool LoadSettings(const QString& path, AppSettings& settings) {
    const FileText text = ReadSettingsText(path);
    CSimpleIniA ini;
    PrepareIni(ini);
    if (text.state == FileState::Unreadable ||
        (text.state == FileState::Read &&
         ini.LoadData(text.bytes.constData(), size_t(text.bytes.size())) < 0)) {
        ResetSettings(settings);
        return false;
    }
    for (const SettingsKey& key : kKeys) {
        const char* value = ini.GetValue(key.section, key.name, nullptr);
        key.set(settings, value ? ParseInteger(value).value_or(key.fallback) : key.fallback);
    }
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
    // What cannot be read cannot be kept: leave such a file alone rather than overwrite it.
    const FileText text = ReadSettingsText(path);
    if (text.state == FileState::Unreadable)
        return false;
    const std::optional<std::string> output = MergedText(text.bytes, settings);
    if (!output)
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flushed here and checked: QSaveFile's commit() alone puts in place a file whose buffered
    // write failed part way (a full disk, a file size limit), and reports success.
    const auto size = qint64(output->size());
    if (file.write(output->data(), size) != size || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tavrene
