// The check before writing: a patched text must be the old one with only the intended changes;
// and which items may be edited at all.

#include "ical/ItemCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrene::test {
namespace {

// A master and one override with the same UID, so a check has to tell them apart by RECURRENCE-ID.
// The master also has an alarm and a lowercase x- line with a parameter, content that is easily
// lost in rewriting. Several lines occur in both events, which is why the searches below often
// include the start of the following line.
const std::string kItem = "BEGIN:VCALENDAR\r\n"
                          "VERSION:2.0\r\n"
                          "PRODID:-//t//EN\r\n"
                          "X-WR-CALNAME:家\r\n"
                          "BEGIN:VEVENT\r\n"
                          "UID:a\r\n"
                          "DTSTAMP:20260101T000000Z\r\n"
                          "DTSTART:20260105T100000Z\r\n"
                          "RRULE:FREQ=DAILY\r\n"
                          "SUMMARY:会議\r\n"
                          "x-custom;foo=bar:kept\r\n"
                          "BEGIN:VALARM\r\n"
                          "ACTION:DISPLAY\r\n"
                          "DESCRIPTION:会議\r\n"
                          "TRIGGER:-PT10M\r\n"
                          "END:VALARM\r\n"
                          "END:VEVENT\r\n"
                          "BEGIN:VEVENT\r\n"
                          "UID:a\r\n"
                          "RECURRENCE-ID:20260106T100000Z\r\n"
                          "DTSTAMP:20260101T000000Z\r\n"
                          "DTSTART:20260106T120000Z\r\n"
                          "SUMMARY:会議\r\n"
                          "END:VEVENT\r\n"
                          "END:VCALENDAR\r\n";

// Changes the first match only. If the text is not there, the expectation records it and replace
// throws on the position, so a case cannot go on with an unchanged item.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Without a second argument the key names the master. An override adds what follows RECURRENCE-ID,
// the colon included, as in ":20260106T100000Z".
const std::string kMaster = EventKey("a");

TEST(ItemCheckTest, AcceptsExactlyTheIntendedChange) {
    const std::string renamed =
        Replaced(kItem, "SUMMARY:会議\r\nx-custom", "SUMMARY:定例\r\nx-custom");
    EXPECT_TRUE(CheckPatchedItem(kItem, renamed, {{kMaster, kMaster, {"SUMMARY"}, false}}).ok());
    // The same text refolded and with LF line breaks still holds every property.
    const std::string refolded = Replaced(renamed, "X-WR-CALNAME:家\r\n", "X-WR-CALNAME:\r\n 家\n");
    EXPECT_TRUE(CheckPatchedItem(kItem, refolded, {{kMaster, kMaster, {"SUMMARY"}, false}}).ok());
}

TEST(ItemCheckTest, RefusesTextsThatLostOrAlteredWhatWasNotToChange) {
    // Permits a new SUMMARY in the master and nothing else. The keys before and after are the same
    // because the event stays; the final false keeps its alarms as they were.
    const std::vector<ComponentChange> summary = {{kMaster, kMaster, {"SUMMARY"}, false}};
    // Each text has one fault, so a case fails for its own reason. A permitted property is still
    // not enough by itself: the case with "DTEND:soon" allows both SUMMARY and DTEND and is
    // refused for a value that cannot be read. The last case is the reverse of the others: the
    // text is unchanged, but an empty second key announced a removal that did not happen.
    const struct {
        const char* what;
        std::string text;
        std::vector<ComponentChange> changes;
    } cases[] = {
        {"a property lost", Replaced(kItem, "x-custom;foo=bar:kept\r\n", ""), summary},
        {"a parameter lost", Replaced(kItem, "x-custom;foo=bar:kept", "x-custom:kept"), summary},
        {"a value altered", Replaced(kItem, "x-custom;foo=bar:kept", "x-custom;foo=bar:Kept"),
         summary},
        {"a calendar property lost", Replaced(kItem, "X-WR-CALNAME:家\r\n", ""), summary},
        {"a property added",
         Replaced(kItem, "RRULE:FREQ=DAILY\r\n", "RRULE:FREQ=DAILY\r\nGEO:1;2\r\n"), summary},
        {"a changed property not meant to change",
         Replaced(kItem, "RRULE:FREQ=DAILY", "RRULE:FREQ=WEEKLY"), summary},
        {"a UID changed", Replaced(kItem, "UID:a\r\nDTSTAMP", "UID:b\r\nDTSTAMP"), summary},
        {"the override dropped",
         Replaced(kItem,
                  "BEGIN:VEVENT\r\nUID:a\r\nRECURRENCE-ID:20260106T100000Z\r\n"
                  "DTSTAMP:20260101T000000Z\r\nDTSTART:20260106T120000Z\r\nSUMMARY:会議\r\n"
                  "END:VEVENT\r\n",
                  ""),
         summary},
        {"an alarm dropped",
         Replaced(kItem,
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:会議\r\nTRIGGER:-PT10M\r\n"
                  "END:VALARM\r\n",
                  ""),
         summary},
        {"an alarm's trigger changed when the alarms were not to",
         Replaced(kItem, "TRIGGER:-PT10M", "TRIGGER:-PT5M"), summary},
        {"a component added",
         Replaced(kItem, "END:VCALENDAR", "BEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\nEND:VCALENDAR"),
         summary},
        {"components that do not close", Replaced(kItem, "END:VALARM\r\n", ""), summary},
        {"a line libical cannot read",
         Replaced(kItem, "SUMMARY:会議\r\nx-custom", "DTEND:soon\r\nx-custom"),
         {{kMaster, kMaster, {"SUMMARY", "DTEND"}, false}}},
        {"an override to be removed still there",
         kItem,
         {{EventKey("a", ":20260106T100000Z"), "", {}, false}}},
    };
    for (const auto& c : cases) {
        const ItemVerdict verdict = CheckPatchedItem(kItem, c.text, c.changes);
        EXPECT_EQ(verdict.refusal, ItemRefusal::CheckFailed) << c.what;
        // The detail has to name something, as the refusal is the same for every case and would
        // not tell them apart.
        EXPECT_NE(verdict.detail, "") << c.what;
    }
}

// A new override repeats its master's content but not the whole of it: this one has no RRULE and
// no alarm and a later DTSTART, and is accepted. Leaving out the x-custom line is refused, so a
// property the program does not know cannot vanish from one occurrence unnoticed.
TEST(ItemCheckTest, AnAddedOverrideMustCopyItsMaster) {
    const std::string override = "BEGIN:VEVENT\r\nUID:a\r\nRECURRENCE-ID:20260107T100000Z\r\n"
                                 "DTSTAMP:20260101T000000Z\r\nDTSTART:20260107T100000Z\r\n"
                                 "SUMMARY:会議\r\nx-custom;foo=bar:kept\r\nEND:VEVENT\r\n";
    const std::string key = EventKey("a", ":20260107T100000Z");
    // An empty first key means that the component did not exist before; the second names it in the
    // new text.
    const std::vector<ComponentChange> added = {{"", key, {}, false}};
    EXPECT_TRUE(
        CheckPatchedItem(kItem, Replaced(kItem, "END:VCALENDAR", override + "END:VCALENDAR"), added)
            .ok());
    const std::string withoutCustom = Replaced(override, "x-custom;foo=bar:kept\r\n", "");
    EXPECT_EQ(CheckPatchedItem(
                  kItem, Replaced(kItem, "END:VCALENDAR", withoutCustom + "END:VCALENDAR"), added)
                  .refusal,
              ItemRefusal::CheckFailed);
}

TEST(ItemCheckTest, SaysWhyAnItemCannotBeEdited) {
    // Every variant starts from the editable item, so the one replacement alone decides the
    // refusal.
    const auto with = [](const std::string& from, const std::string& to) {
        return Replaced(kItem, from, to);
    };
    // The refusals form groups: text that does not parse into a calendar, events whose own
    // properties are broken or contradict each other, and events that are well formed but not to
    // be edited here. Replacing RRULE by a second DTSTART, or by DTEND together with DURATION,
    // gives lines that are each readable and only wrong in combination. A calendar with just a
    // VTODO is sound too, but has no event to edit.
    const struct {
        const char* what;
        std::string text;
        ItemRefusal refusal;
    } cases[] = {
        {"editable", kItem, ItemRefusal::None},
        {"an unreadable lowercase x- line is kept, not refused", with("x-custom", "x-other"),
         ItemRefusal::None},
        {"not a calendar", "BEGIN:VCARD\r\nEND:VCARD\r\n", ItemRefusal::NotAnItem},
        {"a line without a value", with("SUMMARY:会議\r\nx-custom", "SUMMARY\r\nx-custom"),
         ItemRefusal::NotAnItem},
        {"unclosed", with("END:VALARM\r\n", ""), ItemRefusal::NotAnItem},
        {"no UID",
         with("UID:a\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260105",
              "DTSTAMP:20260101T000000Z\r\nDTSTART:20260105"),
         ItemRefusal::BrokenProperty},
        {"DTSTART unreadable", with("DTSTART:20260105T100000Z", "DTSTART:tomorrow"),
         ItemRefusal::BrokenProperty},
        {"RRULE unreadable", with("RRULE:FREQ=DAILY", "RRULE:FREQ=SOMETIMES"),
         ItemRefusal::BrokenProperty},
        {"two DTSTARTs", with("RRULE:FREQ=DAILY", "DTSTART:20260105T110000Z"),
         ItemRefusal::BrokenProperty},
        {"DTEND and DURATION", with("RRULE:FREQ=DAILY", "DTEND:20260105T110000Z\r\nDURATION:PT1H"),
         ItemRefusal::BrokenProperty},
        {"two overrides of one instance",
         with("END:VCALENDAR", "BEGIN:VEVENT\r\nUID:a\r\nRECURRENCE-ID:20260106T100000Z\r\nDTSTART:"
                               "20260106T100000Z\r\n"
                               "END:VEVENT\r\nEND:VCALENDAR"),
         ItemRefusal::BrokenProperty},
        {"an invitation",
         with("SUMMARY:会議\r\nx-custom",
              "SUMMARY:会議\r\nORGANIZER:mailto:o@example.com\r\nATTENDEE:mailto:me@example.com\r\n"
              "x-custom"),
         ItemRefusal::Invitation},
        {"this and future", with("RECURRENCE-ID:", "RECURRENCE-ID;RANGE=THISANDFUTURE:"),
         ItemRefusal::ThisAndFuture},
        {"no event",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\n"
         "END:VCALENDAR\r\n",
         ItemRefusal::NoSuchEvent},
    };
    for (const auto& c : cases) {
        const ItemVerdict verdict = CheckEditable(c.text);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.what << ": " << verdict.detail;
    }
}

} // namespace
} // namespace tavrene::test
