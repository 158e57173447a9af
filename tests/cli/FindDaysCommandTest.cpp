// tavrene --find-days as the real program, with no display: its lines against the model, the
// TSV, names joined with + and given as alternatives, and the usage errors.

#include "calendar/DayNumber.h"
#include "calendar/DaySearch.h"

#include <QDate>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// exitCode stays at -1 unless the program ran to a normal end, so a program that never started,
// hung or crashed fails a check for 0 and a check for 2 alike.
struct Outcome {
    int exitCode = -1;
    QStringList lines; // standard output, a line each
    QString err;
};

// Runs the program with --find-days ahead of the given arguments and waits for it to end. lang
// becomes LANG, which chooses the language of the messages.
Outcome FindDays(const QStringList& arguments, const char* lang = "C.UTF-8") {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the first three variables the program is told of no display or Qt platform. The last
    // three outrank LANG, so one left over from the tester's own session would override lang.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAVRENE_PROGRAM), QStringList{"--find-days"} + arguments);
    Outcome run;
    // The wait is in milliseconds, two minutes at most, and also fails when the program could not
    // be started. After a crash the exit code means nothing, so the untouched Outcome goes back.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last newline, which takeLast
    // removes. Empty output splits into one empty piece, so lines then ends up empty, as the usage
    // errors expect.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // Outcome can't do.
    EXPECT_EQ(run.lines.takeLast(), QString()) << "the output ends with a newline";
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The expected lines, worked out in this process by the search itself and kept in its order. The
// qualified name matters, as the FindDays above runs the program instead.
QStringList ModelLines(const tavrene::DayQuery& query) {
    QStringList lines;
    for (const tavrene::FoundDay& day : tavrene::FindDays(query)) {
        lines << QString::fromStdU16String(tavrene::FoundDayText(day, query));
    }
    return lines;
}

} // namespace

TEST(FindDaysCommandTest, WeddingDaysOf2027AsTheModelFindsThem) {
    const Outcome run = FindDays({"--from", "2027-01-01", "--to", "2027-12-31", "--weekday",
                                  "土,日,祝", "--rokuyo", "大安"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    tavrene::DayQuery query;
    query.firstDay = tavrene::DayNumber(2027, 1, 1);
    query.lastDay = tavrene::DayNumber(2027, 12, 31);
    // Bit 0 is 日 and bit 6 is 土. The holiday bit is one more alternative in the same group, which
    // is how Thursday 2027-02-11 gets in. Bit 0 of rokuyo is 大安.
    query.weekdays = 1u << 0 | 1u << 6 | tavrene::kHolidayBit;
    query.rokuyo = 1u << 0;
    EXPECT_EQ(run.lines, ModelLines(query));
    // Reckoned by hand from the 旧暦 months (DaySearchTest).
    for (const char* line :
         {"2027年2月11日(木) 大安 八専 建国記念の日", "2027年2月23日(火) 大安 天皇誕生日",
          "2027年3月7日(日) 大安 一粒万倍日 十方暮"}) {
        EXPECT_TRUE(run.lines.contains(QString::fromUtf8(line))) << line;
    }
}

// --senjitsu A+B,C is the days with both A and B, joined with the days with C; the page's short
// labels name the same 選日.
TEST(FindDaysCommandTest, JoinedNamesAndAlternatives) {
    // Shared by the four runs below, so that their lines differ only by what --senjitsu lets
    // through and can be compared as whole strings.
    const QStringList span = {"--from", "2026-01-01", "--to", "2026-12-31", "--tsv"};
    const Outcome both = FindDays(span + QStringList{"--senjitsu", "一粒万倍日+天赦日"});
    const Outcome tora = FindDays(span + QStringList{"--senjitsu", "寅の日"});
    const Outcome either = FindDays(span + QStringList{"--senjitsu", "一粒万倍日+天赦日,寅の日"});
    const Outcome labels = FindDays(span + QStringList{"--senjitsu", "万倍+天赦,寅の日"});
    ASSERT_EQ(both.exitCode, 0);
    // The calendar maker's 2026 list of 天赦日 that are 一粒万倍日 (SenjitsuTest).
    QStringList dates;
    for (const QString& line : both.lines) {
        const QStringList fields = line.split(u'\t');
        // The fields are date, weekday, 六曜, 選日 parted by spaces, and holiday. A day without a
        // holiday still ends in a tab, and split keeps the empty piece, so the count is five on
        // each line. It is checked before fields[3] is read.
        ASSERT_EQ(fields.size(), 5) << line.toStdString();
        EXPECT_TRUE(fields[3].split(u' ').contains(QStringLiteral("一粒万倍日")));
        EXPECT_TRUE(fields[3].split(u' ').contains(QStringLiteral("天赦日")));
        dates << fields[0];
    }
    EXPECT_EQ(dates, (QStringList{"2026-03-05", "2026-07-19", "2026-10-01", "2026-12-16"}));
    EXPECT_EQ(both.lines.first(),
              QStringLiteral("2026-03-05\t木\t大安\t一粒万倍日 天赦日 三隣亡 寅の日\t"));
    // The expected union. A day can stand in both lists, as 2026-03-05 does, being a 寅の日 too, and
    // must come out once. Sorting puts equal lines side by side, which std::unique needs, and
    // since lines start with an ISO date it also gives date order.
    QStringList joined = both.lines + tora.lines;
    std::sort(joined.begin(), joined.end());
    joined.erase(std::unique(joined.begin(), joined.end()), joined.end());
    EXPECT_EQ(either.lines, joined);
    EXPECT_EQ(labels.lines, joined);

    // A span of a single day: both ends count, so the same date twice finds that day.
    const Outcome holiday = FindDays({"--from", "2027-05-03", "--to", "2027-05-03", "--tsv"});
    EXPECT_EQ(holiday.lines,
              QStringList{QStringLiteral("2027-05-03\t月\t大安\t三隣亡\t憲法記念日")});
}

// --not takes 選日 and 六曜; each further option narrows the days.
TEST(FindDaysCommandTest, ExcludedNamesAndCombinedOptions) {
    const QStringList moving = {"--from",   "2027-01-01", "--to",        "2027-12-31", "--weekday",
                                "土,日,祝", "--not",      "三隣亡,仏滅", "--tsv"};
    const Outcome all = FindDays(moving);
    ASSERT_EQ(all.exitCode, 0);
    // An empty list would pass the loop below without checking a line.
    ASSERT_FALSE(all.lines.isEmpty());
    for (const QString& line : all.lines) {
        const QStringList fields = line.split(u'\t');
        EXPECT_NE(fields[2], QStringLiteral("仏滅")) << line.toStdString();
        EXPECT_FALSE(fields[3].split(u' ').contains(QStringLiteral("三隣亡")))
            << line.toStdString();
        // A day that is neither 土 nor 日 can only be here as a holiday, so its last field must be
        // filled.
        EXPECT_TRUE(fields[1] == QStringLiteral("土") || fields[1] == QStringLiteral("日") ||
                    !fields[4].isEmpty())
            << line.toStdString();
    }
    // Names within one option are alternatives, while the options must all hold. Each narrowed
    // line must therefore be among the earlier ones, and there must be fewer of them.
    const Outcome narrowed =
        FindDays(moving + QStringList{"--choku", "建,満", "--shuku", "角,牛,星"});
    ASSERT_EQ(narrowed.exitCode, 0);
    ASSERT_FALSE(narrowed.lines.isEmpty());
    EXPECT_LT(narrowed.lines.size(), all.lines.size());
    for (const QString& line : narrowed.lines) {
        EXPECT_TRUE(all.lines.contains(line)) << line.toStdString();
    }
}

// From today to a year later, when no span is given.
TEST(FindDaysCommandTest, DefaultSpanIsAYearFromToday) {
    // No condition is given, so every day of the span is listed and the first and last lines show
    // its ends.
    const Outcome run = FindDays({"--tsv"});
    ASSERT_EQ(run.exitCode, 0);
    const QDate today = QDate::currentDate();
    // Both ends count, so a full year gives 366 lines, or 367 when a 29 February falls inside.
    ASSERT_GE(run.lines.size(), 365);
    EXPECT_EQ(QDate::fromString(run.lines.first().section(u'\t', 0, 0), Qt::ISODate), today);
    const QDate last = QDate::fromString(run.lines.last().section(u'\t', 0, 0), Qt::ISODate);
    // The calendar stops at 2050-12-31, so a year that would run past it is cut there.
    EXPECT_EQ(last, std::min(today.addYears(1), QDate(2050, 12, 31)));
}

// Each row is one run of the program, with the whole of standard error expected, newline included.
// A null line marks arguments that are valid and must exit with 0.
TEST(FindDaysCommandTest, UsageErrorsExitWithTwo) {
    const struct {
        QStringList arguments;
        const char* lang;
        const char* line;
    } cases[] = {
        {{"--rokuyo", "大安,大吉"},
         "C.UTF-8",
         "tavrene: unknown name '大吉' for --rokuyo (valid: 大安,赤口,先勝,友引,先負,仏滅) (see "
         "tavrene --help)\n"},
        {{"--senjitsu", "一粒万倍日+天赦"}, "C.UTF-8", nullptr}, // a page label: valid
        {{"--weekday", "土曜"},
         "ja_JP.UTF-8",
         "tavrene: --weekday の名前が正しくありません: 土曜（使える名前: "
         "日,月,火,水,木,金,土,祝）（tavrene --help を参照）\n"},
        {{"--from", "1969-12-31"},
         "C.UTF-8",
         "tavrene: invalid date '1969-12-31' (YYYY-MM-DD within 1970-01-01 to 2050-12-31) (see "
         "tavrene --help)\n"},
        {{"--from", "2050-06-01", "--to", "2051-01-01"},
         "C.UTF-8",
         "tavrene: invalid date '2051-01-01' (YYYY-MM-DD within 1970-01-01 to 2050-12-31) (see "
         "tavrene --help)\n"},
        {{"--from", "2027-02-30"},
         "C.UTF-8",
         "tavrene: invalid date '2027-02-30' (YYYY-MM-DD within 1970-01-01 to 2050-12-31) (see "
         "tavrene --help)\n"},
        {{"--from", "2027-03-01", "--to", "2027-02-01"},
         "C.UTF-8",
         "tavrene: the range '2027-03-01..2027-02-01' ends before it starts (see tavrene "
         "--help)\n"},
        {{"--agenda"},
         "C.UTF-8",
         "tavrene: only one of --export-ics, --print-pdf, --agenda, --find-days, --reminders and "
         "--add-event can be used (see tavrene --help)\n"},
        {{"--months", "2027-01"},
         "C.UTF-8",
         "tavrene: --months needs --print-pdf or --agenda (see tavrene --help)\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = FindDays(c.arguments, c.lang);
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        if (c.line == nullptr) {
            EXPECT_EQ(run.exitCode, 0);
            continue;
        }
        EXPECT_EQ(run.exitCode, 2);
        // An error leaves standard output empty; the message goes to standard error alone.
        EXPECT_TRUE(run.lines.isEmpty());
        EXPECT_EQ(run.err.toStdString(), c.line);
    }
}
