// For item_patch_readers.py only: applies one edit to an item file and prints the new text.
//
//   item_patch_tool FILE UID title TEXT
//   item_patch_tool FILE UID move DAYS            the series' start and end, DAYS later
//   item_patch_tool FILE UID occurrence-title OCCURRENCE TEXT
//   item_patch_tool FILE UID delete-occurrence OCCURRENCE
//   item_patch_tool FILE UID delete
//
// OCCURRENCE: 20260105 (a date) or 20260105T010000Z (UTC). Exit 1 with the refusal on standard
// error; 2 for a usage error. The clock stands at 2026-12-23T04:26:40Z.

#include "ical/CalendarFileText.h"
#include "ical/ItemPatch.h"
#include "ical/ItemText.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using namespace tavrene;

constexpr std::int64_t kNow = 1'798'000'000;

int Usage() {
    std::cerr << "usage: item_patch_tool FILE UID OPERATION [ARGUMENTS]\n";
    return 2;
}

std::optional<ItemTime> MasterTime(const std::string& text, const std::string& uid,
                                   const char* name) {
    const ItemText item = ReadItemText(text);
    for (const ItemComponent& event : item.root.children) {
        if (event.name == "VEVENT" && FirstValue(item, event, "UID") == uid &&
            PropertiesNamed(item, event, "RECURRENCE-ID").empty()) {
            for (std::size_t index : PropertiesNamed(item, event, name)) {
                const ContentLine& line = item.lines[index];
                return ReadItemTime(line.value, ParameterOf(line, "TZID"));
            }
        }
    }
    return std::nullopt;
}

PatchResult Apply(const std::string& text, const std::string& uid, int argc, char** argv) {
    const std::string operation = argv[3];
    EventEdit edit;
    if (operation == "title" && argc == 5) {
        edit.summary = argv[4];
        return EditSeries(text, uid, edit, kNow);
    }
    if (operation == "move" && argc == 5) {
        const std::int64_t seconds = std::atoll(argv[4]) * 86400;
        if (const auto start = MasterTime(text, uid, "DTSTART")) {
            edit.start = MovedBy(*start, seconds);
        }
        if (const auto end = MasterTime(text, uid, "DTEND")) {
            edit.end = MovedBy(*end, seconds);
        }
        return EditSeries(text, uid, edit, kNow);
    }
    const std::optional<ItemTime> occurrence = argc >= 5 ? ReadItemTime(argv[4], "") : std::nullopt;
    if (operation == "occurrence-title" && argc == 6 && occurrence) {
        edit.summary = argv[5];
        return EditOccurrence(text, {uid, occurrence}, edit, kNow);
    }
    if (operation == "delete-occurrence" && argc == 5 && occurrence) {
        return DeleteOccurrence(text, {uid, occurrence}, kNow);
    }
    if (operation == "delete" && argc == 4) {
        return DeleteEvent(text, uid);
    }
    PatchResult usage;
    usage.verdict = {ItemRefusal::BadEdit, "usage"};
    return usage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return Usage();
    }
    const FileText file = ReadCalendarFileText(argv[1]);
    if (file.problem != FileProblem::None) {
        std::cerr << "item_patch_tool: cannot read " << argv[1] << "\n";
        return 1;
    }
    const PatchResult result = Apply(file.bytes, argv[2], argc, argv);
    if (result.verdict.detail == "usage") {
        return Usage();
    }
    if (!result.verdict.ok()) {
        std::cerr << "refused " << static_cast<int>(result.verdict.refusal) << ": "
                  << result.verdict.detail << "\n";
        return 1;
    }
    std::cout << (result.itemEmpty ? std::string() : result.text);
    return std::cout.flush() ? 0 : 1;
}
