// The months the events service keeps ready: the shown month's neighbours are prepared on its
// thread, equal to an expansion from scratch, and months far from the shown one are let go.

#include "events/EventsService.h"

#include "ical/ItemPatch.h"
#include "ical/OccurrenceItem.h"
#include "ical/VdirItem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace tavrene {
namespace {

bool WaitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

std::vector<std::string> Summaries(const std::shared_ptr<const PageEvents>& events) {
    std::vector<std::string> summaries;
    if (events != nullptr) {
        for (const Occurrence& occurrence : events->occurrences)
            summaries.push_back(occurrence.summary);
    }
    return summaries;
}

TEST(EventsServiceTest, NeighboursArePreparedAndFarMonthsLetGo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("weekly.ics")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
               "UID:w\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270101\r\n"
               "RRULE:FREQ=WEEKLY\r\nSUMMARY:週例\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();

    EventsService service(nullptr);
    service.showMonth(2027, 3);
    EXPECT_EQ(service.eventsFor(2027, 3), nullptr); // nothing read yet
    service.setSources({{file.fileName().toStdString(), 1}});
    ASSERT_TRUE(WaitUntil([&] { return service.state() != nullptr; }));
    // The next and previous month, and the same month of the next and previous year.
    const std::pair<int, int> near[] = {{2027, 2}, {2027, 3}, {2027, 4}, {2028, 3}, {2026, 3}};
    ASSERT_TRUE(WaitUntil([&] {
        return std::all_of(std::begin(near), std::end(near),
                           [&](const auto& m) { return service.prepared(m.first, m.second); });
    }));
    const auto shown = service.state()->shown;
    for (const auto& [year, month] : near) {
        EXPECT_EQ(Summaries(service.eventsFor(year, month)),
                  Summaries(std::make_shared<PageEvents>(EventsOfMonth(shown, year, month))))
            << year << '-' << month;
    }
    EXPECT_FALSE(Summaries(service.eventsFor(2027, 3)).empty());

    service.showMonth(2030, 1);
    EXPECT_FALSE(service.prepared(2027, 3));
    EXPECT_FALSE(service.prepared(2028, 3));
    ASSERT_TRUE(WaitUntil([&] { return service.prepared(2029, 12) && service.prepared(2030, 2); }));

    service.setSources({{file.fileName().toStdString(), 0}});
    ASSERT_TRUE(WaitUntil([&] { return service.eventsFor(2030, 1) == nullptr; }));
}

std::vector<std::string> Sorted(std::vector<std::string> summaries) {
    std::sort(summaries.begin(), summaries.end());
    return summaries;
}

// After the window wrote an item, the months kept show it at once, without a read of the whole
// folder, and as a full read would; what cannot be swapped alone is read in full.
TEST(EventsServiceTest, AWrittenItemShowsAtOnceAsAFullReadShowsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const auto item = [](const std::string& uid, const std::string& lines) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" +
               uid + "\r\nDTSTAMP:20270101T000000Z\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    ASSERT_TRUE(CreateItem(folder, "weekly.ics",
                           item("w", "DTSTART:20270301T100000\r\nRRULE:FREQ=WEEKLY\r\n"
                                     "SUMMARY:週例\r\n"))
                    .ok());
    ASSERT_TRUE(
        CreateItem(folder, "plain.ics", item("p", "DTSTART:20270303T090000\r\nSUMMARY:歯医者\r\n"))
            .ok());

    EventsService service(nullptr);
    service.showMonth(2027, 3);
    service.setSources({{folder, 1}});
    ASSERT_TRUE(WaitUntil([&] {
        return service.state() != nullptr && service.prepared(2027, 3) &&
               service.prepared(2027, 4) && !service.reading();
    }));
    const std::string plain = folder + "/plain.ics";
    const std::string weekly = folder + "/weekly.ics";

    // One occurrence of the series renamed, the plain event removed.
    const auto events = service.eventsFor(2027, 3);
    const auto isWeekly = [](const Occurrence& o) { return o.summary == "週例"; };
    const auto second = std::find_if(
        std::find_if(events->occurrences.begin(), events->occurrences.end(), isWeekly) + 1,
        events->occurrences.end(), isWeekly);
    ASSERT_NE(second, events->occurrences.end());
    const std::optional<OccurrenceItem> where = ItemOfOccurrence(*events, *second);
    ASSERT_TRUE(where && where->target.occurrence);
    EXPECT_EQ(where->itemPath, weekly);
    const ItemBytes read = ReadItem(weekly);
    EventEdit edit;
    edit.summary = "特別";
    const PatchResult patched = EditOccurrence(read.bytes, where->target, edit, 1'798'000'000);
    ASSERT_TRUE(patched.verdict.ok()) << patched.verdict.detail;
    ASSERT_TRUE(ReplaceItem(weekly, read.result.tag, patched.text).ok());
    service.itemWritten(folder, weekly);
    ASSERT_TRUE(DeleteItem(plain, ReadItem(plain).result.tag).ok());
    service.itemWritten(folder, plain);

    EXPECT_FALSE(service.reading()); // no full read asked for
    EXPECT_TRUE(service.prepared(2027, 4));
    const std::vector<std::string> swapped = Summaries(service.eventsFor(2027, 3));
    EXPECT_EQ(std::count(swapped.begin(), swapped.end(), "特別"), 1);
    EXPECT_EQ(std::count(swapped.begin(), swapped.end(), "歯医者"), 0);
    // What a full read of the folder gives, and the calendar's count with it.
    const auto full = std::make_shared<ShownCalendars>(ReadCalendarsAt(folder, 0));
    EXPECT_EQ(Sorted(swapped),
              Sorted(Summaries(std::make_shared<PageEvents>(EventsOfMonth(full, 2027, 3)))));
    EXPECT_EQ(service.state()->shown->front().eventCount, full->front().eventCount);
    EXPECT_EQ(service.state()->sources.front().calendars.front().events,
              service.state()->shown->front().events);
    // The swapped month's occurrences still lead to their items.
    const auto now = service.eventsFor(2027, 3);
    for (const Occurrence& occurrence : now->occurrences) {
        const std::optional<OccurrenceItem> of = ItemOfOccurrence(*now, occurrence);
        ASSERT_TRUE(of);
        EXPECT_EQ(of->itemPath, weekly);
    }

    // The folder watcher's read comes later and agrees.
    ASSERT_TRUE(WaitUntil([&] { return !service.reading() && service.prepared(2027, 3); }));
    service.readAgain();
    ASSERT_TRUE(WaitUntil([&] { return !service.reading() && service.prepared(2027, 3); }));
    EXPECT_EQ(Sorted(Summaries(service.eventsFor(2027, 3))), Sorted(swapped));

    // A file the calendar would not read as an item: read in full.
    service.itemWritten(folder, folder + "/.hidden.ics.tmp");
    EXPECT_TRUE(service.reading());
    ASSERT_TRUE(WaitUntil([&] { return !service.reading(); }));
}

} // namespace
} // namespace tavrene

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
