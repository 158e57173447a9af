// khal's configuration: the calendars of its [calendars] section from small texts, paths
// expanded and patterns matched as khal itself does (khal and its Python are asked the same
// questions and must agree), vCard folders kept apart.

#include "events/KhalConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tavrene {
namespace {

// HOME=/home/u, WORK=/srv/work, EMPTY set but empty; users u and ann.
KhalEnvironment FixedEnvironment() {
    // Fixed answers in place of the real environment and user database, so the expected paths do
    // not depend on the machine. The process environment in ExpandsAsKhalDoes repeats these
    // values, and the two must change together.
    return {[](const std::string& name) -> std::optional<std::string> {
                static const std::map<std::string, std::string> variables{
                    {"HOME", "/home/u"}, {"WORK", "/srv/work"}, {"EMPTY", ""}};
                const auto found = variables.find(name);
                // EMPTY comes back as an empty string, an unknown name as nullopt. That is why
                // "$WORK$EMPTY/y" becomes "/srv/work/y" while "$NOSUCH/cal" stays as written.
                return found == variables.end() ? std::nullopt : std::optional(found->second);
            },
            [](const std::string& user) -> std::optional<std::string> {
                // An empty user name is the plain "~".
                if (user.empty() || user == "u")
                    return "/home/u";
                // The closing slash is deliberate input: "~ann/cal" must still give
                // "/home/ann/cal", with one slash.
                if (user == "ann")
                    return "/home/ann/";
                return std::nullopt;
            }};
}

struct KhalCase {
    const char* what;
    std::string text;
    // Compared as a vector, so the entries must stand in the order of the text.
    std::vector<KhalCalendarEntry> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KhalCase. A failure then shows the case's name.
void PrintTo(const KhalCase& c, std::ostream* os) {
    *os << c.what;
}

class KhalParseTest : public ::testing::TestWithParam<KhalCase> {};

TEST_P(KhalParseTest, ReadsTheCalendarEntries) {
    EXPECT_EQ(ParseKhalCalendars(GetParam().text, FixedEnvironment()), GetParam().expected);
}

constexpr KhalCollection kCalendar = KhalCollection::Calendar;
constexpr KhalCollection kDiscover = KhalCollection::Discover;
constexpr KhalCollection kBirthdays = KhalCollection::Birthdays;

// A few rules the texts pin down: "#" starts a comment only outside quotes, "Discover" is read in
// any case shown here, a subsection without a path gives no entry, and [[d]] after [default] no
// longer belongs to [calendars]. The third value of an entry is its read-only mark, left out where
// the text says False or nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, KhalParseTest,
    ::testing::Values(
        KhalCase{"two calendars, tilde expanded",
                 "[calendars]\n  [[home]]\n    path = ~/.calendars/home/\n    color = dark green\n"
                 "  [[work]]\n    path = /srv/cal/work\n",
                 {{"/home/u/.calendars/home/", kCalendar}, {"/srv/cal/work", kCalendar}}},
        KhalCase{"discover with a glob, birthdays",
                 "[calendars]\n[[all]]\ntype = discover\npath = ~/.calendars/*\n"
                 "[[bd]]\ntype = birthdays\npath = ~/.contacts/family/\n",
                 {{"/home/u/.calendars/*", kDiscover}, {"/home/u/.contacts/family/", kBirthdays}}},
        KhalCase{"variables, braced or not, then the tilde",
                 "[calendars]\n[[a]]\npath = $HOME/calendars/work\n[[b]]\npath = ${WORK}/x\n"
                 "[[c]]\npath = ~ann/cal\n[[d]]\npath = $WORK$EMPTY/y\n",
                 {{"/home/u/calendars/work", kCalendar},
                  {"/srv/work/x", kCalendar},
                  {"/home/ann/cal", kCalendar},
                  {"/srv/work/y", kCalendar}}},
        KhalCase{"quoted values and comments",
                 "# mine\n[calendars]\n[[a]]\npath = \"/x/with # hash\"  # here\n"
                 "[[b]]\npath = '/y' \ntype = 'Discover'\n",
                 {{"/x/with # hash", kCalendar}, {"/y", kDiscover}}},
        KhalCase{"other sections are not calendars",
                 "[locale]\npath = /not\n[[sub]]\npath = /not/either\n[calendars]\n[[c]]\n"
                 "path = /c\n[default]\n[[d]]\npath = /not/this\n",
                 {{"/c", kCalendar}}},
        KhalCase{"subsection without a path",
                 "[calendars]\n[[a]]\ncolor = red\n[[b]]\npath=/b\n",
                 {{"/b", kCalendar}}},
        KhalCase{"CRLF lines and no final newline",
                 "[calendars]\r\n[[a]]\r\npath = /a\r\n[[b]]",
                 {{"/a", kCalendar}}},
        KhalCase{"read-only calendars, in khal's spellings of true",
                 "[calendars]\n[[a]]\npath = /a\nreadonly = True\n[[b]]\npath = /b\n"
                 "readonly = False\n[[c]]\nreadonly = yes\ntype = discover\npath = /c/*\n",
                 {{"/a", kCalendar, true}, {"/b", kCalendar}, {"/c/*", kDiscover, true}}},
        KhalCase{"no calendars section", "[default]\ndefault_calendar = a\n", {}},
        KhalCase{"empty text", "", {}}));

// Expansions as the table gives them, and as khal's own expand_path gives them in the same
// environment.
TEST(KhalPathsTest, ExpandsAsKhalDoes) {
    struct Row {
        const char* path;
        const char* expected; // HOME=/home/u, WORK=/srv/work, EMPTY=""
    };
    // A variable's name runs as far as it can, so "$WORKx" asks for WORKx, which is not set, and
    // stays. An unclosed or empty brace stays too. A tilde counts only at the start, and
    // "/a/$HOME" keeps both slashes.
    const Row rows[] = {
        {"$HOME/calendars/work", "/home/u/calendars/work"},
        {"${HOME}/calendars", "/home/u/calendars"},
        {"~/cal", "/home/u/cal"},
        {"~", "/home/u"},
        {"~ann/cal", "/home/ann/cal"},
        {"~nosuchuser1/cal", "~nosuchuser1/cal"},
        {"$NOSUCH/cal", "$NOSUCH/cal"},
        {"${NOSUCH}/cal", "${NOSUCH}/cal"},
        {"$WORK$EMPTY/y", "/srv/work/y"},
        {"$WORKx/y", "$WORKx/y"},
        {"${WORK/y", "${WORK/y"},
        {"${}/y", "${}/y"},
        {"$/y$", "$/y$"},
        {"/x/~y", "/x/~y"},
        {"$EMPTY~/x", "/home/u/x"}, // variables first: the tilde they leave is expanded
        {"/a/$HOME", "/a//home/u"},
    };
    // The table is checked first, so these expectations hold even where khal is missing and the
    // rest is skipped.
    for (const Row& row : rows)
        EXPECT_EQ(ExpandKhalPath(row.path, FixedEnvironment()), row.expected) << row.path;

    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
    environment.insert(QStringLiteral("WORK"), QStringLiteral("/srv/work"));
    environment.insert(QStringLiteral("EMPTY"), QString());
    // The machine may have set NOSUCH, and then khal would expand it.
    environment.remove(QStringLiteral("NOSUCH"));
    probe.setProcessEnvironment(environment);
    // No shell is involved, so "$" and "~" reach Python untouched. The script prints one line per
    // argument, in order, which is what lets the answers be matched to the rows later.
    QStringList arguments{
        QStringLiteral("-c"),
        QStringLiteral("import sys\nfrom khal.settings.utils import expand_path\n"
                       "print('\\n'.join(expand_path(p) for p in sys.argv[1:]))")};
    for (const Row& row : rows) {
        if (QString::fromUtf8(row.path).startsWith(QStringLiteral("~ann")))
            continue; // no such user on this machine
        arguments << QString::fromUtf8(row.path);
    }
    probe.start(python, arguments);
    ASSERT_TRUE(probe.waitForFinished(60000));
    // A failed import of khal ends Python with a nonzero code.
    if (probe.exitCode() != 0)
        GTEST_SKIP() << "khal's Python module is not installed: "
                     << probe.readAllStandardError().toStdString();
    const QStringList khal = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n');
    // Counts khal's answers, not the rows. The loop must leave out the same rows as the one that
    // built the arguments, or each later path would be compared with its neighbour's answer: 16
    // rows, 15 answers.
    int line = 0;
    for (const Row& row : rows) {
        if (QString::fromUtf8(row.path).startsWith(QStringLiteral("~ann")))
            continue;
        ASSERT_LT(line, khal.size());
        // EXPECT_EQ evaluates each argument once, so line moves on by exactly one per compared
        // row.
        EXPECT_EQ(QString::fromStdString(ExpandKhalPath(row.path, FixedEnvironment())),
                  khal[line++])
            << row.path;
    }
}

} // namespace
} // namespace tavrene
