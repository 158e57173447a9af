#include "events/KhalConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <glob.h>

#include <algorithm>

namespace tavrene {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr qint64 kMaxConfigBytes = 1024 * 1024;

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A value as the configuration format reads it: quoted, or up to an inline comment.
std::string Value(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && (text.front() == '"' || text.front() == '\'')) {
        const std::size_t close = text.find(text.front(), 1);
        if (close != std::string_view::npos)
            return std::string(text.substr(1, close - 1));
    }
    return std::string(Trimmed(text.substr(0, text.find('#'))));
}

std::string Expanded(const std::string& path, std::string_view home) {
    if (path == "~" || path.starts_with("~/"))
        return std::string(home) + path.substr(1);
    return path;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::vector<KhalCalendarEntry> ParseKhalCalendars(std::string_view text, std::string_view home) {
    std::vector<KhalCalendarEntry> entries;
    bool inCalendars = false;
    bool inEntry = false;
    KhalCalendarEntry entry;
    const auto finish = [&] {
        if (inEntry && !entry.path.empty())
            entries.push_back(entry);
        inEntry = false;
        entry = {};
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::size_t depth = line.find_first_not_of('[');
            if (depth == std::string_view::npos)
                continue;
            const std::string_view name = Trimmed(line.substr(depth, line.find(']') - depth));
            finish();
            if (depth == 1)
                inCalendars = name == "calendars";
            else if (depth == 2)
                inEntry = inCalendars;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntry || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (key == "path")
            entry.path = Expanded(Value(line.substr(equals + 1)), home);
        else if (key == "type")
            entry.discover = SameLetters(Value(line.substr(equals + 1)), "discover");
    }
    finish();
    return entries;
}

QString KhalConfigPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/khal/config");
}

QStringList KhalCalendarPaths(const QString& configPath) {
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kMaxConfigBytes);
    const std::vector<KhalCalendarEntry> entries =
        ParseKhalCalendars(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                           QFile::encodeName(QDir::homePath()).toStdString());
    QStringList paths;
    for (const KhalCalendarEntry& entry : entries) {
        if (!entry.discover) {
            paths << QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(entry.path)));
            continue;
        }
        glob_t found{};
        if (::glob(entry.path.c_str(), GLOB_ONLYDIR, nullptr, &found) == 0) {
            QStringList matches;
            // GLOB_ONLYDIR is a hint that file systems without entry types ignore.
            for (std::size_t i = 0; i < found.gl_pathc; ++i) {
                const QString match = QFile::decodeName(found.gl_pathv[i]);
                if (QFileInfo(match).isDir())
                    matches << QDir::cleanPath(match);
            }
            matches.sort();
            paths << matches;
        }
        ::globfree(&found);
    }
    paths.removeDuplicates();
    return paths;
}

} // namespace tavrene
