/*
 * Keeps the record of alarms shown and alarms put off, and turns it into text and back. Snoozing
 * also acknowledges, so an alarm that is put off sits in both lists, and pruning keeps it so.
 * Writing and reading share one record layout, with the UID as its last field. Reading goes
 * through the same acknowledging and snoozing functions as live changes, so a loaded state follows
 * the same rules.
 */
#include "reminders/ReminderState.h"

#include "reminders/AlarmSchedule.h"

#include <algorithm>
#include <charconv>

namespace tavrene {

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes Escaped in a single pass, so an escaped backslash followed by a t comes back as those two
// characters and not as a tab. A lone backslash at the end is kept, and one before an unknown
// letter yields just that letter.
std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Empty fields are kept, so n tabs give n + 1 fields. The views point into the text of line and
// must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', from)) {
        fields.push_back(line.substr(from, tab - from));
        from = tab + 1;
    }
    fields.push_back(line.substr(from));
    return fields;
}

// True only when the whole of text is one number that fits: "12x", an empty field or a leading
// space fails.
template <typename Number> bool ReadNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "<utc>\t<occurrence>\t<alarm>\t" ahead of the rest of a record.
std::string KeyFields(const AlarmKey& key) {
    return std::to_string(key.utc) + '\t' + std::to_string(key.occurrence) + '\t' +
           std::to_string(key.alarm) + '\t';
}

// Reads fields 1 to 3 without checking that they exist, so the caller must test the count first.
// The UID is set last, once the numbers have been read and it is known not to be empty.
bool ReadKey(const std::vector<std::string_view>& fields, AlarmKey& key) {
    return ReadNumber(fields[1], key.utc) && ReadNumber(fields[2], key.occurrence) &&
           ReadNumber(fields[3], key.alarm) && !fields.back().empty() &&
           (key.uid = Unescaped(fields.back()), true);
}

} // namespace

AlarmKey KeyOf(const AlarmMoment& moment) {
    return AlarmKey{moment.uid, moment.occurrence, moment.alarm, moment.utc};
}

bool IsAcknowledged(const ReminderState& state, const AlarmKey& key) {
    return std::find(state.acknowledged.begin(), state.acknowledged.end(), key) !=
           state.acknowledged.end();
}

void Acknowledge(ReminderState& state, const AlarmKey& key) {
    if (!IsAcknowledged(state, key)) {
        state.acknowledged.push_back(key);
    }
}

void Snooze(ReminderState& state, const AlarmKey& key, std::int64_t until) {
    Acknowledge(state, key);
    std::erase_if(state.snoozed, [&key](const SnoozedAlarm& s) { return s.key == key; });
    state.snoozed.push_back(SnoozedAlarm{key, until});
}

void Prune(ReminderState& state, std::int64_t now) {
    // Ended snoozes go first, because the next step asks which snoozes are left.
    std::erase_if(state.snoozed,
                  [now](const SnoozedAlarm& s) { return s.until <= now - kMissedReach; });
    // A snoozed alarm stays acknowledged while its snooze runs, however old it is.
    std::erase_if(state.acknowledged, [&state, now](const AlarmKey& key) {
        return key.utc <= now - kMissedReach &&
               std::none_of(state.snoozed.begin(), state.snoozed.end(),
                            [&key](const SnoozedAlarm& s) { return s.key == key; });
    });
}

std::string StateText(const ReminderState& state) {
    std::string text;
    for (const AlarmKey& key : state.acknowledged) {
        text += "shown\t" + KeyFields(key) + Escaped(key.uid) + '\n';
    }
    for (const SnoozedAlarm& snoozed : state.snoozed) {
        text += "snoozed\t" + KeyFields(snoozed.key) + std::to_string(snoozed.until) + '\t' +
                Escaped(snoozed.key.uid) + '\n';
    }
    return text;
}

ReminderState ParseStateText(std::string_view text) {
    ReminderState state;
    while (!text.empty()) {
        // A last line without its newline runs to the end of the text: min turns npos into that
        // length.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::vector<std::string_view> fields = Fields(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        AlarmKey key;
        if (fields.size() == 5 && fields[0] == "shown" && ReadKey(fields, key)) {
            Acknowledge(state, key);
        } else if (std::int64_t until = 0; fields.size() == 6 && fields[0] == "snoozed" &&
                                           ReadKey(fields, key) && ReadNumber(fields[4], until)) {
            // This acknowledges the key too, even when its own "shown" line was lost. Of two
            // snoozes of one alarm the later line wins.
            Snooze(state, key, until);
        }
    }
    return state;
}

} // namespace tavrene
