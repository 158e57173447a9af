// 「予定の作成」 driven through its controls: its defaults, what OK writes (read back by the
// program's own reader and by python3-icalendar with recurring-ical-events), what it refuses,
// and a write that fails.

#include "DialogTestSupport.h"
#include "app/NewEventCommand.h"
#include "events/TEventForm.h"
#include "ical/CalendarLocation.h"
#include "ical/CalendarOccurrences.h"
#include "ical/ItemText.h"
#include "ical/UserCalendar.h"
#include "platform/ErrorMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrene {
namespace {

// Wednesday 10 March 2027, 14:25 in Tokyo.
const QDateTime kNow(QDate(2027, 3, 10), QTime(14, 25));

class EventFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("cal"));
        ASSERT_TRUE(QDir().mkpath(folder));
        SetErrorMessageSinkForTesting([this](const QString& text) { messages << text; });
    }
    void TearDown() override { SetErrorMessageSinkForTesting({}); }

    std::unique_ptr<TEventForm> open(QDate day) {
        EventFormSetup setup;
        setup.day = day;
        setup.now = kNow;
        setup.zone = QStringLiteral("Asia/Tokyo");
        setup.calendars = {{QStringLiteral("仕事"), QColor(Qt::red), folder}};
        setup.productVersion = QStringLiteral("1.2.3");
        auto form = std::make_unique<TEventForm>(nullptr, setup);
        form->show();
        return form;
    }

    template <class C> static C* control(TEventForm& form, const char* name) {
        C* found = form.findChild<C*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void ok(TEventForm& form) {
        QTest::mouseClick(control<QPushButton>(form, "BTNok"), Qt::LeftButton);
    }

    QStringList items() const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // The one item written, as content lines.
    ItemText writtenItem() const {
        const QStringList names = items();
        EXPECT_EQ(names.size(), 1) << names.join(u' ').toStdString();
        QFile file(QDir(folder).filePath(names.value(0)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ReadItemText(file.readAll().toStdString());
    }

    static const ItemComponent* vevent(const ItemText& item) {
        for (const ItemComponent& child : item.root.children) {
            if (child.name == "VEVENT") {
                return &child;
            }
        }
        return nullptr;
    }

    // The occurrences' starts in March and April 2027 as the program reads the folder, as
    // "MM-DD HH:MM".
    std::vector<std::string> readStarts() const {
        const std::vector<CalendarLocation> locations = LocateCalendars(folder.toStdString());
        EXPECT_EQ(locations.size(), 1U);
        const std::vector<UserCalendar> calendars = {
            ReadUserCalendar(locations.front(), 0, ReadOptions{})};
        std::vector<std::string> starts;
        for (const Occurrence& o :
             OccurrencesInDays(calendars, DayOfDate(2027, 3, 1), DayOfDate(2027, 4, 30))) {
            const QDateTime start = QDateTime::fromSecsSinceEpoch(o.start, Qt::UTC);
            starts.push_back(start.toString(QStringLiteral("MM-dd HH:mm")).toStdString());
        }
        return starts;
    }

    QTemporaryDir dir;
    QString folder;
    QStringList messages;
};

TEST_F(EventFormTest, StartsAtNineOnAnotherDayAndAtTheNextHourToday) {
    const struct {
        QDate day;
        QDateTime start, end;
    } cases[] = {
        {QDate(2027, 3, 12), QDateTime(QDate(2027, 3, 12), QTime(9, 0)),
         QDateTime(QDate(2027, 3, 12), QTime(10, 0))},
        {kNow.date(), QDateTime(kNow.date(), QTime(15, 0)), QDateTime(kNow.date(), QTime(16, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        const auto form = open(c.day);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("予定の作成"));
        EXPECT_EQ(control<QDateTimeEdit>(*form, "DTstart")->dateTime(), c.start);
        EXPECT_EQ(control<QDateTimeEdit>(*form, "DTend")->dateTime(), c.end);
        EXPECT_EQ(control<QComboBox>(*form, "CBzone")->currentText(), QStringLiteral("Asia/Tokyo"));
        auto* calendars = control<QComboBox>(*form, "CBcalendar");
        ASSERT_EQ(calendars->count(), 1);
        EXPECT_EQ(calendars->itemText(0), QStringLiteral("仕事"));
        EXPECT_FALSE(calendars->itemIcon(0).isNull());
    }
}

// A timed event with its place and note, read back by the program; moving the start keeps
// the length.
TEST_F(EventFormTest, OkWritesTheEventTheControlsDescribe) {
    const auto form = open(QDate(2027, 3, 12));
    control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("打ち合わせ"));
    control<QLineEdit>(*form, "Elocation")->setText(QStringLiteral("会議室"));
    control<QPlainTextEdit>(*form, "Mmemo")->setPlainText(QStringLiteral("資料, 持参"));
    auto* start = control<QDateTimeEdit>(*form, "DTstart");
    start->setDateTime(QDateTime(QDate(2027, 3, 12), QTime(13, 30)));
    EXPECT_EQ(control<QDateTimeEdit>(*form, "DTend")->dateTime(),
              QDateTime(QDate(2027, 3, 12), QTime(14, 30)));
    ok(*form);
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const ItemText item = writtenItem();
    const ItemComponent* event = vevent(item);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(FirstValue(item, *event, "SUMMARY"), "打ち合わせ");
    EXPECT_EQ(FirstValue(item, *event, "LOCATION"), "会議室");
    EXPECT_EQ(FirstValue(item, *event, "DESCRIPTION"), "資料\\, 持参");
    EXPECT_EQ(FirstValue(item, *event, "DTSTART"), "20270312T133000");
    EXPECT_EQ(form->writtenPath(), QDir(folder).filePath(items().value(0)));
    EXPECT_EQ(readStarts(), std::vector<std::string>{"03-12 13:30"});
}

TEST_F(EventFormTest, AnAllDayEventEndsTheDayAfterItsLastDay) {
    const auto form = open(QDate(2027, 3, 12));
    control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("旅行"));
    control<QCheckBox>(*form, "CallDay")->setChecked(true);
    control<QDateTimeEdit>(*form, "DTend")->setDate(QDate(2027, 3, 14));
    ok(*form);
    const ItemText item = writtenItem();
    const ItemComponent* event = vevent(item);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(FirstValue(item, *event, "DTSTART"), "20270312");
    EXPECT_EQ(FirstValue(item, *event, "DTEND"), "20270315");
    EXPECT_EQ(readStarts(), std::vector<std::string>{"03-12 00:00"});
}

// Every repeat and alarm choice, from Wednesday 10 March 2027 at 9:00: the rule and trigger
// written, and the starts the program reads from them.
TEST_F(EventFormTest, EachRepeatAndAlarmIsWrittenAsItsRuleAndAlarm) {
    enum { Never, Count, Until };
    const struct {
        int repeat;
        int end;
        const char* weekdays; // Weekly: the boxes checked besides Wednesday
        int alarm;            // CBalarm's index
        const char* rule;
        const char* trigger;
        std::vector<std::string> starts; // in March and April, the first three
    } cases[] = {
        {0, Never, "", 0, "", "", {"03-10 09:00"}},
        {1,
         Count,
         "",
         1,
         "FREQ=DAILY;COUNT=3",
         "PT0S",
         {"03-10 09:00", "03-11 09:00", "03-12 09:00"}},
        {2,
         Count,
         "",
         2,
         "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=3",
         "-PT5M",
         {"03-10 09:00", "03-11 09:00", "03-12 09:00"}},
        {3,
         Count,
         "CHfriday",
         3,
         "FREQ=WEEKLY;BYDAY=WE,FR;COUNT=3",
         "-PT10M",
         {"03-10 09:00", "03-12 09:00", "03-17 09:00"}},
        {4, Count, "", 4, "FREQ=MONTHLY;COUNT=3", "-PT15M", {"03-10 09:00", "04-10 09:00"}},
        {5,
         Count,
         "",
         5,
         "FREQ=MONTHLY;BYDAY=2WE;COUNT=3",
         "-PT30M",
         {"03-10 09:00", "04-14 09:00"}},
        {6, Count, "", 6, "FREQ=YEARLY;COUNT=3", "-PT1H", {"03-10 09:00"}},
        // The last day's end in Tokyo, in UTC.
        {1,
         Until,
         "",
         7,
         "FREQ=DAILY;UNTIL=20270311T145959Z",
         "-PT24H",
         {"03-10 09:00", "03-11 09:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        for (const QString& name : items()) {
            QFile::remove(QDir(folder).filePath(name));
        }
        const auto form = open(QDate(2027, 3, 10));
        control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("定例"));
        control<QDateTimeEdit>(*form, "DTstart")
            ->setDateTime(QDateTime(QDate(2027, 3, 10), QTime(9, 0)));
        control<QComboBox>(*form, "CBrepeat")->setCurrentIndex(c.repeat);
        if (*c.weekdays != '\0') {
            QTest::mouseClick(control<QCheckBox>(*form, c.weekdays), Qt::LeftButton);
        }
        control<QComboBox>(*form, "CBrepeatEnd")->setCurrentIndex(c.end);
        control<QSpinBox>(*form, "SErepeatCount")->setValue(3);
        control<QDateEdit>(*form, "DErepeatUntil")->setDate(QDate(2027, 3, 11));
        control<QComboBox>(*form, "CBalarm")->setCurrentIndex(c.alarm);
        ok(*form);
        EXPECT_EQ(messages, QStringList());
        const ItemText item = writtenItem();
        const ItemComponent* event = vevent(item);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(FirstValue(item, *event, "RRULE"), c.rule);
        const ItemComponent* alarm = event->children.empty() ? nullptr : &event->children.front();
        EXPECT_EQ(alarm != nullptr ? FirstValue(item, *alarm, "TRIGGER") : "", c.trigger);
        if (alarm != nullptr) {
            EXPECT_EQ(FirstValue(item, *alarm, "ACTION"), "DISPLAY");
        }
        std::vector<std::string> starts = readStarts();
        starts.resize(std::min<std::size_t>(starts.size(), 3));
        EXPECT_EQ(starts, c.starts);
    }
}

// The weekdays and the monthly weekday, as python3-icalendar and recurring-ical-events expand
// them.
TEST_F(EventFormTest, OutsideReadersExpandTheWrittenRepeat) {
    const auto form = open(QDate(2027, 3, 10));
    control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("第二水曜"));
    control<QComboBox>(*form, "CBrepeat")->setCurrentIndex(5);
    control<QComboBox>(*form, "CBrepeatEnd")->setCurrentIndex(1);
    control<QSpinBox>(*form, "SErepeatCount")->setValue(3);
    ok(*form);
    ASSERT_EQ(items().size(), 1);
    QProcess python;
    // Debian's own Python, for which python3-icalendar is installed.
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, datetime, icalendar, recurring_ical_events\n"
                        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                        "for e in recurring_ical_events.of(cal).between("
                        "datetime.date(2027, 1, 1), datetime.date(2028, 1, 1)):\n"
                        "    print(e['DTSTART'].dt.isoformat(), e['DTSTART'].dt.tzinfo)\n"),
         QDir(folder).filePath(items().value(0))});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("2027-03-10T15:00:00+09:00 Asia/Tokyo\n"
                             "2027-04-14T15:00:00+09:00 Asia/Tokyo\n"
                             "2027-05-12T15:00:00+09:00 Asia/Tokyo\n"));
}

// What OK refuses leaves the dialog open and writes nothing.
TEST_F(EventFormTest, AnEndNotAfterTheStartIsRefused) {
    const struct {
        const char* what;
        bool allDay;
        QDateTime end;
    } cases[] = {
        {"same time", false, QDateTime(QDate(2027, 3, 12), QTime(9, 0))},
        {"earlier", false, QDateTime(QDate(2027, 3, 12), QTime(8, 0))},
        {"day before", true, QDateTime(QDate(2027, 3, 11), QTime(9, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const auto form = open(QDate(2027, 3, 12));
        control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("会議"));
        control<QCheckBox>(*form, "CallDay")->setChecked(c.allDay);
        control<QDateTimeEdit>(*form, "DTend")->setDateTime(c.end);
        ok(*form);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().contains(QStringLiteral("終了")))
            << messages.front().toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(items(), QStringList());
    }
}

// The calendar's folder gone since the dialog opened: the system's reason is shown, and
// nothing is written anywhere.
TEST_F(EventFormTest, AWriteFailureIsShownAndLeavesNothing) {
    const auto form = open(QDate(2027, 3, 12));
    control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("会議"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ok(*form);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("No such file or directory")))
        << messages.front().toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->writtenPath().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// Without a calendar to write to, OK offers to make 「予定」 where vdirsyncer and khal keep
// calendars; accepted, it is made, shown in the list and written to.
TEST_F(EventFormTest, WithoutACalendarTheDefaultOneIsMadeAndUsed) {
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    const QString made = DefaultCalendarFolder();
    qputenv("XDG_DATA_HOME", oldData);
    EXPECT_EQ(made, dir.filePath(QStringLiteral("data/calendars/予定")));

    std::vector<CalendarSource> sources = {{folder.toStdString(), 0}}; // hidden: not offered
    EventFormSetup setup;
    setup.day = QDate(2027, 3, 12);
    setup.now = kNow;
    setup.zone = QStringLiteral("Asia/Tokyo");
    setup.calendars = WritableCalendars(sources, nullptr);
    EXPECT_TRUE(setup.calendars.empty());
    setup.createCalendar = [&](QWidget* owner) {
        return CreateDefaultCalendar(owner, made, sources);
    };
    TEventForm form(nullptr, setup);
    form.show();
    control<QLineEdit>(form, "Esummary")->setText(QStringLiteral("初詣"));
    testing::WhenShown<QMessageBox>(
        [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    ok(form);
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_EQ(sources.back().path, made.toStdString());
    EXPECT_EQ(sources.back().shown, 1);
    const std::vector<WritableCalendar> now = WritableCalendars(sources, nullptr);
    ASSERT_EQ(now.size(), 1U);
    EXPECT_EQ(now.front().path, made);
    QFile name(made + QStringLiteral("/displayname"));
    ASSERT_TRUE(name.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(name.readAll()), QStringLiteral("予定"));
    EXPECT_TRUE(QColor(QString::fromUtf8([&] {
                    QFile color(made + QStringLiteral("/color"));
                    return color.open(QIODevice::ReadOnly) ? color.readAll() : QByteArray();
                }()))
                    .isValid());
    EXPECT_EQ(QDir(made).entryList({QStringLiteral("*.ics")}).size(), 1);
    EXPECT_TRUE(form.writtenPath().startsWith(made + u'/'));
}

// A local zone without a name (TZ=JST-9, a copied /etc/localtime): the local times typed are
// written in UTC, the repeat's last day ending at its local end.
TEST_F(EventFormTest, TimesOfALocalZoneWithoutANameAreWrittenInUtc) {
    EventFormSetup setup;
    setup.day = QDate(2027, 3, 12);
    setup.now = kNow;
    setup.calendars = {{QStringLiteral("仕事"), QColor(Qt::red), folder}};
    TEventForm form(nullptr, setup);
    form.show();
    control<QLineEdit>(form, "Esummary")->setText(QStringLiteral("朝会"));
    control<QComboBox>(form, "CBrepeat")->setCurrentIndex(1);
    control<QComboBox>(form, "CBrepeatEnd")->setCurrentIndex(2);
    control<QDateEdit>(form, "DErepeatUntil")->setDate(QDate(2027, 3, 13));
    ok(form);
    EXPECT_EQ(messages, QStringList());
    const ItemText item = writtenItem();
    const ItemComponent* event = vevent(item);
    ASSERT_NE(event, nullptr);
    // 9:00 in Tokyo (the tests' TZ) is 00:00Z.
    EXPECT_EQ(FirstValue(item, *event, "DTSTART"), "20270312T000000Z");
    EXPECT_EQ(FirstValue(item, *event, "DTEND"), "20270312T010000Z");
    EXPECT_EQ(FirstValue(item, *event, "RRULE"), "FREQ=DAILY;UNTIL=20270313T145959Z");
    EXPECT_EQ(readStarts(), (std::vector<std::string>{"03-12 09:00", "03-13 09:00"}));
}

} // namespace
} // namespace tavrene
