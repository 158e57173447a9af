// khal's configuration: the calendars of its [calendars] section, from small texts and from a
// real file whose discover pattern matches real folders.

#include "events/KhalConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace tavrene {
namespace {

struct KhalCase {
    const char* what;
    std::string text;
    std::vector<KhalCalendarEntry> expected;
};

void PrintTo(const KhalCase& c, std::ostream* os) {
    *os << c.what;
}

class KhalParseTest : public ::testing::TestWithParam<KhalCase> {};

TEST_P(KhalParseTest, ReadsTheCalendarEntries) {
    EXPECT_EQ(ParseKhalCalendars(GetParam().text, "/home/u"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KhalParseTest,
    ::testing::Values(
        KhalCase{"two calendars, tilde expanded",
                 "[calendars]\n  [[home]]\n    path = ~/.calendars/home/\n    color = dark green\n"
                 "  [[work]]\n    path = /srv/cal/work\n",
                 {{"/home/u/.calendars/home/", false}, {"/srv/cal/work", false}}},
        KhalCase{"discover with a glob",
                 "[calendars]\n[[all]]\ntype = discover\npath = ~/.calendars/*\n",
                 {{"/home/u/.calendars/*", true}}},
        KhalCase{"quoted values and comments",
                 "# mine\n[calendars]\n[[a]]\npath = \"/x/with # hash\"  # here\n"
                 "[[b]]\npath = '/y' \ntype = 'Discover'\n",
                 {{"/x/with # hash", false}, {"/y", true}}},
        KhalCase{"other sections are not calendars",
                 "[locale]\npath = /not\n[[sub]]\npath = /not/either\n[calendars]\n[[c]]\n"
                 "path = /c\n[default]\n[[d]]\npath = /not/this\n",
                 {{"/c", false}}},
        KhalCase{"subsection without a path",
                 "[calendars]\n[[a]]\ncolor = red\n[[b]]\npath=/b\n",
                 {{"/b", false}}},
        KhalCase{
            "tilde inside a name stays", "[calendars]\n[[a]]\npath = /x/~y\n", {{"/x/~y", false}}},
        KhalCase{"CRLF lines and no final newline",
                 "[calendars]\r\n[[a]]\r\npath = /a\r\n[[b]]",
                 {{"/a", false}}},
        KhalCase{"no calendars section", "[default]\ndefault_calendar = a\n", {}},
        KhalCase{"empty text", "", {}}));

TEST(KhalConfigTest, ConfigFollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(KhalConfigPath(), QStringLiteral("/cfg/khal/config"));
    qputenv("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(KhalConfigPath(), QDir::homePath() + QStringLiteral("/.config/khal/config"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(KhalConfigPath(), QDir::homePath() + QStringLiteral("/.config/khal/config"));
    if (!saved.isNull())
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(KhalConfigTest, DiscoverPatternGivesItsFoldersSorted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    for (const char* folder : {"cals/work", "cals/home", "cals/.hidden", "single"})
        ASSERT_TRUE(root.mkpath(QLatin1String(folder)));
    QFile notAFolder(dir.filePath(QStringLiteral("cals/notes.txt")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString config = dir.filePath(QStringLiteral("config"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[calendars]\n[[d]]\ntype = discover\npath = " + dir.path().toUtf8() +
               "/cals/*\n[[s]]\npath = " + dir.path().toUtf8() +
               "/single/\n[[none]]\n"
               "type = discover\npath = " +
               dir.path().toUtf8() + "/nothing/*\n");
    file.close();
    EXPECT_EQ(KhalCalendarPaths(config), (QStringList{dir.filePath(QStringLiteral("cals/home")),
                                                      dir.filePath(QStringLiteral("cals/work")),
                                                      dir.filePath(QStringLiteral("single"))}));
    EXPECT_TRUE(KhalCalendarPaths(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
} // namespace tavrene
