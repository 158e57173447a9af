// The almanac on the command line. --agenda: each flag's items against the page's own texts for
// them (those the day cells and their tips show), in the text and the --tsv forms; the settings
// turn them on as they do the page's. --print-pdf: the phases with their times and the key to
// the abbreviated 選日 labels, read back with pdftotext.

#include "CommandLineFixture.h"
#include "PdfProbe.h"

#include "calendar/Almanac.h"
#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"
#include "render/AlmanacTexts.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using namespace tavrene;
using tavrene::test::CommandLineTest;
using tavrene::test::Outcome;

struct AlmanacOfMonth {
    AlmanacOfMonth(int year, int month) {
        PatchEquinoxRows(table, year);
        BuildMonth(grid, table, year, month);
        BuildAlmanacMonth(almanac, grid, year, month, AlmanacRules{});
    }
    const DayCell& Cell(int day) const {
        for (const DayCell& cell : grid.cells) {
            if (cell.inUse && cell.day == day) {
                return cell;
            }
        }
        return grid.cells.front();
    }
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    AlmanacMonth almanac;
};

// The page's texts of one layer for a day, in the page's order.
QStringList PageTexts(const AlmanacDay& day, const char* flag) {
    QStringList texts;
    const std::string f = flag;
    for (int kind = 0; f == "--zassetsu" && kind < kZassetsuCount; ++kind) {
        if ((day.zassetsu >> kind) & 1) {
            texts << QString::fromStdU16String(std::u16string(ZassetsuName(kind)));
        }
    }
    if (f == "--moon" && day.moonPhase.phase >= 0) {
        texts << QString::fromStdU16String(MoonPhaseText(day.moonPhase));
    }
    for (int kind = 0; f == "--senjitsu" && kind < kSenjitsuCount; ++kind) {
        if ((day.senjitsu >> kind) & 1) {
            texts << QString::fromStdU16String(std::u16string(SenjitsuName(kind)));
        }
    }
    if (f == "--choku") {
        texts << QString::fromStdU16String(ChokuShukuText(day));
    }
    return texts;
}

// The items after the date (and the holiday) of each day's line of a one-month agenda.
std::map<int, QStringList> DayItems(const QString& agenda, const AlmanacOfMonth& month) {
    std::map<int, QStringList> items;
    static const QRegularExpression dayLine(QStringLiteral("^\\d{4}-\\d\\d-(\\d\\d) \\S+(.*)$"),
                                            QRegularExpression::MultilineOption);
    for (auto it = dayLine.globalMatch(agenda); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int day = m.captured(1).toInt();
        QStringList fields = m.captured(2).split(QStringLiteral("  "), Qt::SkipEmptyParts);
        if (month.Cell(day).holidayIndex >= 0 && !fields.isEmpty()) {
            fields.removeFirst();
        }
        items[day] = fields;
    }
    return items;
}

TEST_F(CommandLineTest, TheAgendaShowsEachAlmanacFlagAsThePageDoes) {
    const AlmanacOfMonth january(2027, 1);
    const Outcome plain = run({"--agenda", "--months", "2027-01"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    for (const char* flag : {"--zassetsu", "--moon", "--senjitsu", "--choku"}) {
        SCOPED_TRACE(flag);
        const Outcome shown = run({"--agenda", "--months", "2027-01", flag});
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        const std::map<int, QStringList> items = DayItems(shown.out, january);
        ASSERT_EQ(items.size(), 31u);
        int listed = 0;
        for (const auto& [day, texts] : items) {
            const QStringList expected =
                PageTexts(january.almanac.days[static_cast<std::size_t>(day - 1)], flag);
            EXPECT_EQ(texts, expected) << day;
            listed += static_cast<int>(expected.size());
        }
        EXPECT_GT(listed, 0);
        EXPECT_NE(shown.out, plain.out);
    }
    // The moon's four phases of the month with their times, as the tip gives them.
    const Outcome moon = run({"--agenda", "--months", "2027-01", "--moon"});
    EXPECT_EQ(
        moon.out.count(QRegularExpression(QStringLiteral("(新月|上弦|満月|下弦) \\d+:\\d\\d"))), 4);
}

// --tsv: the events' lines as before, and each item as a line of its layer; a phase at its time.
TEST_F(CommandLineTest, TheAgendasTsvListsTheAlmanacAsLinesOfItsLayers) {
    const AlmanacOfMonth january(2027, 1);
    const Outcome plain = run({"--agenda", "--tsv", "--months", "2027-01"});
    ASSERT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, QString());
    const Outcome all = run({"--agenda", "--tsv", "--months", "2027-01", "--zassetsu", "--moon",
                             "--senjitsu", "--choku"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    std::set<std::pair<QString, QString>> got;
    for (const QString& line : all.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        got.insert({f[0] + u' ' + f[1] + u' ' + f[3], f[2]});
    }
    std::set<std::pair<QString, QString>> expected;
    const struct {
        const char* flag;
        const char* layer;
    } layers[] = {{"--zassetsu", "雑節"},
                  {"--moon", "月相"},
                  {"--senjitsu", "選日"},
                  {"--choku", "十二直・二十八宿"}};
    for (int day = 1; day <= 31; ++day) {
        const AlmanacDay& a = january.almanac.days[static_cast<std::size_t>(day - 1)];
        const QString date = QStringLiteral("2027-01-%1").arg(day, 2, 10, QLatin1Char('0'));
        const QString next =
            day < 31 ? QStringLiteral("2027-01-%1").arg(day + 1, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("2027-02-01");
        for (const auto& layer : layers) {
            for (const QString& text : PageTexts(a, layer.flag)) {
                QString span = date + u' ' + next;
                if (std::string(layer.flag) == "--moon") {
                    const QString at =
                        date + QStringLiteral("T%1:%2")
                                   .arg(a.moonPhase.minuteOfDay / 60, 2, 10, QLatin1Char('0'))
                                   .arg(a.moonPhase.minuteOfDay % 60, 2, 10, QLatin1Char('0'));
                    span = at + u' ' + at;
                }
                expected.insert({span + u' ' + QString::fromUtf8(layer.layer), text});
            }
        }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(all.out.count(u'\n'), static_cast<qsizetype>(expected.size()));
}

// The settings that show a layer on the page show it in the agenda too, without a flag.
TEST_F(CommandLineTest, TheAgendaFollowsThePagesAlmanacSettings) {
    QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Option]\nMoon=1\nSenjitsu=1\nSenjitsuKinds=1024\n"); // 寅の日 only
    ini.close();
    const Outcome fromSettings = run({"--agenda", "--months", "2027-01"});
    ASSERT_EQ(fromSettings.exitCode, 0) << fromSettings.err.toStdString();
    EXPECT_EQ(fromSettings.out,
              run({"--agenda", "--months", "2027-01", "--moon", "--senjitsu"}).out);
    EXPECT_TRUE(fromSettings.out.contains(QStringLiteral("満月 ")));
    EXPECT_TRUE(fromSettings.out.contains(QStringLiteral("寅の日")));
    EXPECT_FALSE(fromSettings.out.contains(QStringLiteral("一粒万倍日")));
    EXPECT_FALSE(fromSettings.out.contains(QStringLiteral("土用")));
}

// Paper has no tips: each phase is printed with its time, and the foot of the page spells out
// the abbreviated 選日 labels that appear on it, and only those.
TEST_F(CommandLineTest, APrintedPageCarriesThePhasesTimesAndAKeyToItsLabels) {
    const AlmanacOfMonth january(2027, 1);
    const auto page = [this](const QStringList& flags) {
        EXPECT_EQ(run(QStringList{"--print-pdf", "a.pdf", "--months", "2027-01"} + flags).exitCode,
                  0);
        return tavrene::test::PdfPageText(work(QStringLiteral("a.pdf")), 1);
    };
    const QString plain = page({});
    const QString almanac = page({"--moon", "--senjitsu"});
    int phases = 0;
    for (const AlmanacDay& day : january.almanac.days) {
        const QString phase = QString::fromStdU16String(MoonPhaseText(day.moonPhase));
        if (!phase.isEmpty()) {
            ++phases;
            EXPECT_TRUE(almanac.contains(phase)) << phase.toStdString();
            EXPECT_FALSE(plain.contains(phase)) << phase.toStdString();
        }
    }
    EXPECT_EQ(phases, 4);
    // The key is the page's last line; the labels in the cells above decide what it holds.
    const QString layout = tavrene::test::ToolOutput(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), work(QStringLiteral("a.pdf")), QStringLiteral("-")});
    QStringList lines = layout.split(u'\n');
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    ASSERT_FALSE(lines.isEmpty());
    const QStringList key =
        lines.takeLast().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QStringList cells =
        lines.join(u'\n').split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    int keyed = 0;
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        const QString label = QString::fromStdU16String(std::u16string(SenjitsuLabel(kind)));
        const QString name = QString::fromStdU16String(std::u16string(SenjitsuName(kind)));
        const QString entry = label + u'＝' + name;
        SCOPED_TRACE(entry.toStdString());
        EXPECT_EQ(key.contains(entry), label != name && cells.contains(label))
            << key.join(u' ').toStdString();
        keyed += key.contains(entry) ? 1 : 0;
    }
    EXPECT_EQ(key.size(), keyed);
    EXPECT_GE(keyed, 2);
    EXPECT_FALSE(plain.contains(u'＝'));
    // 寅の日 alone needs no key.
    QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Option]\nSenjitsuKinds=1024\n");
    ini.close();
    const QString tora = page({"--senjitsu"});
    EXPECT_TRUE(tora.contains(QStringLiteral("寅の日")));
    EXPECT_FALSE(tora.contains(u'＝'));
}

} // namespace
