/*
 * Turns khal's configuration text into lists of calendar folders, birthday folders and sources.
 * ParseKhalCalendars goes through the text line by line and gathers an entry for each subsection
 * of [calendars] that has a path. ReadKhalCalendars loads the file, sorts those entries by type
 * and drops duplicates. Paths stay plain bytes until LocalPath decodes them.
 */
#include "events/KhalConfig.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tavrene {
namespace {

// "\r" counts as a blank so that lines ending in CR LF parse like the others; "\n" is already gone
// when lines are trimmed.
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
    // "~/a#b" in quotes keeps its "#" and loses whatever follows the closing quote; unquoted, it
    // ends as "~/a". A quote that is never closed is taken as an ordinary character.
    text = Trimmed(text);
    if (!text.empty() && (text.front() == '"' || text.front() == '\'')) {
        const std::size_t close = text.find(text.front(), 1);
        if (close != std::string_view::npos)
            return std::string(text.substr(1, close - 1));
    }
    return std::string(Trimmed(text.substr(0, text.find('#'))));
}

// The four-iterator form of equal also compares lengths, so "trues" is not "true". The casts
// matter: tolower is undefined for a negative char.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// khal's booleans as its configuration reader (configobj) takes them.
bool IsKhalTrue(std::string_view value) {
    return SameLetters(value, "true") || SameLetters(value, "yes") || SameLetters(value, "on") ||
           value == "1";
}

KhalCollection CollectionType(std::string_view value) {
    if (SameLetters(value, "discover"))
        return KhalCollection::Discover;
    if (SameLetters(value, "birthdays"))
        return KhalCollection::Birthdays;
    // Any other type, known to khal or not, is read as a plain calendar.
    return KhalCollection::Calendar;
}

QString LocalPath(const std::string& path) {
    return QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(path)));
}

} // namespace

std::vector<KhalCalendarEntry> ParseKhalCalendars(std::string_view text,
                                                  const KhalEnvironment& environment) {
    std::vector<KhalCalendarEntry> entries;
    bool inCalendars = false;
    bool inEntry = false;
    KhalCalendarEntry entry;
    // Runs at each section header and once after the last line, since nothing else marks the end
    // of an entry. The reset keeps a type or readonly from leaking into the next entry.
    const auto finish = [&] {
        if (inEntry && !entry.path.empty())
            entries.push_back(entry);
        inEntry = false;
        entry = {};
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // Without a last newline the whole rest is consumed; otherwise end + 1 steps over the
        // newline, so each round shortens the text and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // The count of opening brackets is the nesting level: 1 for "[calendars]", 2 for
            // "[[home]]".
            const std::size_t depth = line.find_first_not_of('[');
            if (depth == std::string_view::npos)
                continue;
            const std::string_view name = Trimmed(line.substr(depth, line.find(']') - depth));
            finish();
            // A deeper section matches neither case: finish has already closed the entry, so its
            // keys are skipped until the next "[[".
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
            entry.path = ExpandKhalPath(Value(line.substr(equals + 1)), environment);
        else if (key == "type")
            entry.type = CollectionType(Value(line.substr(equals + 1)));
        else if (key == "readonly")
            entry.readOnly = IsKhalTrue(Value(line.substr(equals + 1)));
    }
    finish();
    return entries;
}

QString KhalConfigPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory specification demands.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/khal/config");
}

KhalCalendars ReadKhalCalendars(const QString& configPath, const KhalEnvironment& environment) {
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kMaxConfigBytes);
    KhalCalendars found;
    for (const KhalCalendarEntry& entry : ParseKhalCalendars(
             std::string_view(bytes.constData(), std::size_t(bytes.size())), environment)) {
        switch (entry.type) {
        case KhalCollection::Calendar:
            found.calendars << LocalPath(entry.path);
            found.sources.push_back({LocalPath(entry.path).toStdString(), 1});
            break;
        case KhalCollection::Birthdays:
            found.birthdays << LocalPath(entry.path);
            break;
        case KhalCollection::Discover:
            // Only folders: khal globs the pattern with a "/" after it.
            for (const std::string& folder : DiscoverFolders(entry.path))
                found.calendars << LocalPath(folder);
            found.sources.push_back({LocalPath(entry.path).toStdString(), 1, 1});
            break;
        }
        // back() is the source this entry has just added. Birthdays add none, so without the
        // second test the flag would land on an earlier entry's source, or on an empty vector.
        if (entry.readOnly && entry.type != KhalCollection::Birthdays)
            found.sources.back().readOnly = 1;
    }
    found.calendars.removeDuplicates();
    found.birthdays.removeDuplicates();
    // The first of equal sources stays in its place; sorting to find duplicates would lose the
    // configuration's order.
    std::vector<CalendarSource> unique;
    for (CalendarSource& source : found.sources) {
        if (std::find(unique.begin(), unique.end(), source) == unique.end())
            unique.push_back(std::move(source));
    }
    found.sources = std::move(unique);
    return found;
}

} // namespace tavrene
