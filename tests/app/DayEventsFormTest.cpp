// 「M月D日の予定」 driven through its list and buttons: the rows, Enter and Delete on a row,
// a read-only row, the list read again after each action, and an empty day.

#include "events/TDayEventsForm.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrene {
namespace {

// Plays the part of the program behind the form: entries is the day as stored, and calls logs, in
// order, what the form asked for. The callbacks capture the fixture, so a form must not outlive
// it; each test keeps its form in a local, which goes first.
class DayEventsFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        entries = {{QStringLiteral("終日 旅行"), QColor(Qt::red), false},
                   {QStringLiteral("9:00〜10:00 朝会"), QColor(Qt::blue), true},
                   {QStringLiteral("19:00〜21:00 会食"), QColor(Qt::green), false}};
    }

    std::unique_ptr<TDayEventsForm> open() {
        // The supplier hands out a copy of entries, so a change a test makes there reaches the
        // list only when the form asks again.
        auto form = std::make_unique<TDayEventsForm>(
            nullptr, QDate(2026, 12, 18), [this] { return entries; },
            [this] { calls.push_back("add"); },
            [this](std::size_t row) { calls.push_back("edit " + std::to_string(row)); },
            [this](std::size_t row) {
                // The row is logged before the erase. Later rows then move up by one, so a number
                // in calls refers to the list as it stood at that moment.
                calls.push_back("remove " + std::to_string(row));
                entries.erase(entries.begin() + std::ptrdiff_t(row));
            });
        form->show();
        form->activateWindow();
        // Keyboard focus exists only in the active window; without this wait the hasFocus() checks
        // could fail by timing. It is EXPECT because ASSERT needs a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    template <class C> static C* control(TDayEventsForm& form, const char* name) {
        C* found = form.findChild<C*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::vector<DayEventEntry> entries;
    std::vector<std::string> calls;
};

TEST_F(DayEventsFormTest, TheDaysEventsAreRowsWithTheirColourAndText) {
    const auto form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("12月18日の予定"));
    auto* list = control<QListWidget>(*form, "LVevents");
    EXPECT_EQ(list->accessibleName(), QStringLiteral("予定の一覧"));
    ASSERT_EQ(list->count(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QListWidgetItem* item = list->item(row);
        EXPECT_EQ(item->text(), entries[std::size_t(row)].text);
        EXPECT_EQ(item->data(Qt::AccessibleTextRole).toString(), entries[std::size_t(row)].text);
        // The middle pixel is compared, so a border or rounded corner on the colour patch would
        // not matter.
        EXPECT_EQ(item->icon().pixmap(12, 12).toImage().pixelColor(6, 6),
                  entries[std::size_t(row)].color);
    }
    // isVisible() is true only when the parents are shown too, so these checks depend on open()
    // having shown the form.
    EXPECT_FALSE(control<QLabel>(*form, "LBnone")->isVisible());
    EXPECT_TRUE(list->hasFocus());
}

// Enter and Delete act on the row chosen; Delete and 削除 do nothing on a read-only row.
TEST_F(DayEventsFormTest, KeysAndButtonsActOnTheChosenRow) {
    const auto form = open();
    auto* list = control<QListWidget>(*form, "LVevents");
    auto* remove = control<QPushButton>(*form, "BTNdelete");
    list->setCurrentRow(1);
    EXPECT_TRUE(control<QPushButton>(*form, "BTNedit")->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    // Row 1 is read-only, so this Delete must leave no trace in calls, while Return still gives
    // "edit 1".
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Return);
    list->setCurrentRow(2);
    EXPECT_TRUE(remove->isEnabled());
    // Row 2 is erased here, leaving two rows; the rectangle of row 0 is measured after that.
    QTest::keyClick(list, Qt::Key_Delete);
    // A double click is a press and release, then the second press.
    const QPoint first = list->visualItemRect(list->item(0)).center();
    // A single click must not open anything: the log below holds "edit 0" once, from the double
    // click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseClick(control<QPushButton>(*form, "BTNadd"), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"edit 1", "remove 2", "edit 0", "add"}));
}

// After a delete the list is read again; the same row, or the last when it is gone, is chosen.
TEST_F(DayEventsFormTest, TheListIsReadAgainAfterEachAction) {
    const auto form = open();
    auto* list = control<QListWidget>(*form, "LVevents");
    // Row 2 is the last of three. Once it is erased, rows 0 and 1 remain, so the choice falls back
    // to 1.
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->hasFocus());
    // The list still shows two rows after this; the click on add, whose callback only logs, is
    // what makes the form read entries again.
    entries.insert(entries.begin(), {QStringLiteral("8:00〜8:30 散歩"), QColor(Qt::gray), false});
    QTest::mouseClick(control<QPushButton>(*form, "BTNadd"), Qt::LeftButton);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("8:00〜8:30 散歩"));
    // The choice is kept by row number, not by event: row 1 was 朝会 before the insert.
    EXPECT_EQ(list->currentRow(), 1);
    // Row 1 is now 終日 旅行, which may be deleted.
    EXPECT_TRUE(control<QPushButton>(*form, "BTNdelete")->isEnabled());
    // Two deletes at row 0 take away 散歩 and then 旅行, which leaves the read-only 朝会 as the sole
    // row.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    list->setCurrentRow(0);
    EXPECT_FALSE(control<QPushButton>(*form, "BTNdelete")->isEnabled()); // 朝会, read-only
    entries.clear();
    QTest::mouseClick(control<QPushButton>(*form, "BTNadd"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(control<QLabel>(*form, "LBnone")->isVisible());
}

TEST_F(DayEventsFormTest, AnEmptyDaySaysSoAndOffersOnlyAdd) {
    // Must come before open(), or the form would start with the three events of SetUp().
    entries.clear();
    const auto form = open();
    auto* list = control<QListWidget>(*form, "LVevents");
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(control<QLabel>(*form, "LBnone")->isVisible());
    EXPECT_EQ(list->accessibleDescription(), QStringLiteral("この日の予定はありません。"));
    EXPECT_FALSE(control<QPushButton>(*form, "BTNedit")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(*form, "BTNdelete")->isEnabled());
    // With no row to choose, focus starts on the add button instead of the list.
    EXPECT_TRUE(control<QPushButton>(*form, "BTNadd")->hasFocus());
    // There is no current row here, so neither key may reach a callback with a row number.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(calls.empty());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace tavrene
