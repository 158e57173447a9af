// 日を探す through the real main window: 表示 > 日を探す (Ctrl+F), the presets, a check box, the
// list read aloud, the copy, and a found day shown on the page.

#include "access/PageCursor.h"
#include "app/TTavreneForm.h"
#include "calendar/DayNumber.h"
#include "daysearch/TDaySearchForm.h"
#include "render/PagePaintBox.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/OpenMainWindow.h"
#include "tests/calendar/AlmanacFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavrene;
using tavrene::testing::WaitUntil;

// Failures show the text, not its code units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
QT_END_NAMESPACE

namespace {

const QDate kToday(2026, 12, 17);

class DaySearchWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nYrmn=0\nYear=2026\nMonth=12\n");
        file.close();
        window = tavrene::testing::OpenMainWindow(dir.path(), kToday);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The menu item's shortcut, as the user opens the dialog.
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        form = window->findChild<TDaySearchForm*>();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(WaitUntil([this] { return form->isActiveWindow(); }));
    }

    template <typename T> T* Child(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }
    void SetSpan(QDate from, QDate to) {
        Child<QDateEdit>("DEto")->setDate(to);
        Child<QDateEdit>("DEfrom")->setDate(from);
    }
    // Picks a preset from the combo with the keyboard, as the user does.
    void ChoosePreset(int index) {
        auto* combo = Child<QComboBox>("CBpreset");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i <= index; ++i) {
            QTest::keyClick(combo, Qt::Key_Down);
        }
        ASSERT_EQ(combo->currentIndex(), index + 1);
    }
    std::vector<int> Found() const {
        std::vector<int> days;
        for (const FoundDay& day : form->foundDays()) {
            days.push_back(day.dayNumber);
        }
        return days;
    }
    QStringList Lines() const {
        QStringList lines;
        const QAbstractItemModel* model = Child<QListView>("LVdays")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            lines << model->index(row, 0).data().toString();
        }
        return lines;
    }

    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> window;
    TDaySearchForm* form = nullptr;
};

} // namespace

// Each preset checks its boxes only, and its days are those the almanac's published lists and
// the search's own groups give.
TEST_F(DaySearchWindowTest, PresetsGiveTheirDays) {
    SetSpan(QDate(2026, 1, 1), QDate(2026, 12, 31));

    ChoosePreset(2); // 最上の吉日: 一粒万倍日 and 天赦日 on one day
    EXPECT_TRUE(Child<QAbstractButton>("Cinclude0")->isChecked());
    EXPECT_TRUE(Child<QAbstractButton>("Cinclude1")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("RBall")->isChecked());
    EXPECT_EQ(Found(), test::DaysOf(2026, {{}, {}, {5}, {}, {}, {}, {19}, {}, {}, {1}, {}, {16}}));
    EXPECT_EQ(Child<QLabel>("Lresult")->text(), QStringLiteral("該当する日(&L): 4 日"));

    ChoosePreset(1); // 開業・財布: 一粒万倍日 that are not 不成就日
    EXPECT_FALSE(Child<QAbstractButton>("Cinclude1")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("RBany")->isChecked());
    EXPECT_TRUE(Child<QAbstractButton>("Cexclude2")->isChecked());
    std::vector<int> opening;
    const std::vector<int> fujoju = test::PublishedIchiryumanbaiFujoju2026();
    for (const int day : test::PublishedIchiryumanbai2026()) {
        if (std::find(fujoju.begin(), fujoju.end(), day) == fujoju.end()) {
            opening.push_back(day);
        }
    }
    EXPECT_EQ(Found(), opening);

    // 結婚式・結納 and 引っ越し over 2027, against the search's groups set by hand.
    SetSpan(QDate(2027, 1, 1), QDate(2027, 12, 31));
    const WeekdaySet weekend = 1u << 0 | 1u << 6 | kHolidayBit;
    DayQuery wedding;
    wedding.firstDay = DayNumber(2027, 1, 1);
    wedding.lastDay = DayNumber(2027, 12, 31);
    wedding.weekdays = weekend;
    DayQuery moving = wedding;
    wedding.rokuyo = 1u << 0;                // 大安
    moving.rokuyo = kAnyRokuyo & ~(1u << 5); // not 仏滅
    moving.notSenjitsu = SenjitsuBit(Senjitsu::Sanrinbo);
    const auto numbers = [](const DayQuery& query) {
        std::vector<int> days;
        for (const FoundDay& day : FindDays(query)) {
            days.push_back(day.dayNumber);
        }
        return days;
    };
    ChoosePreset(0);
    EXPECT_EQ(Found(), numbers(wedding));
    ASSERT_EQ(Found().size(), 15u);
    EXPECT_EQ(Lines().at(7), QStringLiteral("2027年5月3日(月) 大安 三隣亡 憲法記念日"));
    ChoosePreset(3);
    EXPECT_TRUE(Child<QAbstractButton>("Cweekday7")->isChecked());
    EXPECT_FALSE(Child<QAbstractButton>("Crokuyo5")->isChecked());
    EXPECT_TRUE(Child<QAbstractButton>("Cexclude3")->isChecked());
    EXPECT_EQ(Found(), numbers(moving));
}

// A check box the user changes narrows the preset's days at once, and the combo no longer
// names the preset; Enter on a found day shows its month on the page with the day focused.
TEST_F(DaySearchWindowTest, ACheckBoxNarrowsAndEnterShowsTheDay) {
    SetSpan(QDate(2026, 1, 1), QDate(2026, 12, 31));
    ChoosePreset(2);
    ASSERT_EQ(Found().size(), 4u);
    QTest::mouseClick(Child<QAbstractButton>("Cweekday0"), Qt::LeftButton); // 日
    EXPECT_EQ(Child<QComboBox>("CBpreset")->currentIndex(), 0);
    ASSERT_EQ(Found(), (std::vector<int>{DayNumber(2026, 7, 19)}));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral(
                           "2026年7月19日(日) 大安 一粒万倍日 天赦日 不成就日 三隣亡 天一天上")});

    auto* list = Child<QListView>("LVdays");
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->shownYear(), 2026);
    EXPECT_EQ(window->shownMonth(), 7);
    EXPECT_EQ(window->pageCursor()->currentDay(), 19);
    // Framed on the page as the arrow keys frame a day.
    int row = 0;
    int column = 0;
    ASSERT_TRUE(PageCursor::FindDay(window->monthGrid(), 19, row, column));
    const std::optional<LayoutBox> framed = window->pageCursor()->paintBox()->focusBox();
    ASSERT_TRUE(framed.has_value());
    const LayoutBox cell = PageCursor::DayBox(window->pageCursor()->source(), row, column);
    EXPECT_TRUE(framed->left == cell.left && framed->top == cell.top &&
                framed->right == cell.right && framed->bottom == cell.bottom);
    EXPECT_TRUE(form->isVisible()); // kept for the next day
    auto* page = window->findChild<QScrollArea*>(QStringLiteral("SCBXmain"));
    EXPECT_TRUE(WaitUntil([page] { return page->hasFocus(); }));

    // A double click does the same, from another month.
    window->findChild<QAction*>(QStringLiteral("MMVInext"))->trigger();
    ASSERT_EQ(window->shownMonth(), 8);
    form->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return form->isActiveWindow(); }));
    const QRect item = list->visualRect(list->model()->index(0, 0));
    // As the platform delivers it: a click, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(window->shownMonth(), 7);
    EXPECT_EQ(window->pageCursor()->currentDay(), 19);

    // Copied as shown, a line a day.
    QTest::mouseClick(Child<QPushButton>("BTNcopy"), Qt::LeftButton);
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("2026年7月19日(日) 大安 一粒万倍日 天赦日 不成就日 三隣亡 天一天上\n"));
}

// Every control has a name for a screen reader, and the list's items read as they are shown.
TEST_F(DaySearchWindowTest, ControlsAndItemsAreNamed) {
    SetSpan(QDate(2027, 1, 1), QDate(2027, 12, 31));
    ChoosePreset(0);
    int controls = 0;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<QDateEdit*>(widget) ||
                             qobject_cast<QListView*>(widget);
        if (!control || !widget->isVisible()) {
            continue;
        }
        ++controls;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(access, nullptr);
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty())
            << widget->objectName().toStdString();
    }
    EXPECT_GT(controls, 80);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Child<QListView>("LVdays"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("該当する日"));
    const QStringList lines = Lines();
    ASSERT_EQ(list->childCount(), lines.size());
    for (int row : {0, 7, static_cast<int>(lines.size()) - 1}) {
        QAccessibleInterface* item = list->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), lines[row]);
    }
}
