// The months the events service keeps ready: the shown month's neighbours are prepared on its
// thread, equal to an expansion from scratch, and months far from the shown one are let go.

#include "events/EventsService.h"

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

} // namespace
} // namespace tavrene

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
