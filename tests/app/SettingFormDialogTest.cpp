// The options dialog driven through its controls on the offscreen platform.

#include "app/TSettingForm.h"
#include "tests/app/DialogTestSupport.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

using testing::WhenShown;

// Exercises the options dialog in two ways. Most tests go through RunOptions(), which copies the
// given values into an OptionsRun, queues an action for the moment the dialog appears, and lets
// the modal RunSettingForm() change the copy; the test then compares the copy with what it
// expects. The layout tests construct a TSettingForm directly and measure its controls without
// showing it. Controls are found by object name, and a missing one is recorded as a failure.
template <class W> W* Child(QWidget* dialog, const char* name) {
    W* widget = dialog->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Looks the control up as QAbstractButton, so the same helper serves check boxes and push buttons.
void Click(QWidget* dialog, const char* name) {
    QTest::mouseClick(Child<QAbstractButton>(dialog, name), Qt::LeftButton);
}

// Holds the values passed in and, after the run, what the dialog left in them; ok is what
// RunSettingForm() returned.
struct OptionsRun {
    AppOptions options;
    int left = 0;
    int top = 0;
    bool ok = false;
    bool reminders = false;
};

OptionsRun RunOptions(AppOptions options, int left, int top, std::function<void(TSettingForm*)> act,
                      bool reminders = false) {
    // The initializers follow the order of the struct's members, so reordering those would mix up
    // ok and reminders.
    OptionsRun run{options, left, top, false, reminders};
    // Must come before RunSettingForm(), which does not return until the action has ended the
    // dialog.
    WhenShown<TSettingForm>(std::move(act));
    run.ok = RunSettingForm(nullptr, run.options, run.reminders, run.left, run.top);
    return run;
}

// Which check boxes are clicked before the dialog ends, and the flags that OK then leaves.
struct ToggleCase {
    // The braces in the table below fill StartOnCurrentMonth, ShowEto, ShowRokuyo and ShowSekki in
    // that order; fields left out keep their defaults.
    AppOptions initial;
    bool clickYrmn;
    bool clickEto;
    AppOptions afterOk;
    bool clickRokuyo = false;
    bool clickSekki = false;
};

class SettingFormToggleTest : public ::testing::TestWithParam<ToggleCase> {
  protected:
    // Checks each box against the initial flag before clicking it. The later boxes are checked
    // after the first click, which also shows that clicking Cyrmn leaves them alone.
    static void Toggle(TSettingForm* dialog, const ToggleCase& c) {
        EXPECT_EQ(Child<QCheckBox>(dialog, "Cyrmn")->isChecked(),
                  c.initial.StartOnCurrentMonth != 0);
        EXPECT_EQ(Child<QCheckBox>(dialog, "Ceto")->isChecked(), c.initial.ShowEto != 0);
        if (c.clickYrmn)
            Click(dialog, "Cyrmn");
        EXPECT_EQ(Child<QCheckBox>(dialog, "Crokuyo")->isChecked(), c.initial.ShowRokuyo != 0);
        EXPECT_EQ(Child<QCheckBox>(dialog, "Csekki")->isChecked(), c.initial.ShowSekki != 0);
        if (c.clickEto)
            Click(dialog, "Ceto");
        if (c.clickRokuyo)
            Click(dialog, "Crokuyo");
        if (c.clickSekki)
            Click(dialog, "Csekki");
    }
};

TEST_P(SettingFormToggleTest, OkWritesTheCheckBoxes) {
    const ToggleCase c = GetParam();
    const OptionsRun run = RunOptions(c.initial, 0, 0, [c](TSettingForm* dialog) {
        Toggle(dialog, c);
        Click(dialog, "BTNok");
    });
    EXPECT_TRUE(run.ok);
    // The whole structure is compared, so a change to a field without a click would fail too.
    EXPECT_EQ(run.options, c.afterOk);
}

TEST_P(SettingFormToggleTest, CancelChangesNothing) {
    const ToggleCase c = GetParam();
    const OptionsRun run = RunOptions(c.initial, 0, 0, [c](TSettingForm* dialog) {
        Toggle(dialog, c);
        // The boxes were already toggled by now, so unchanged options show that the clicks did not
        // write through to them.
        Click(dialog, "BTNcancel");
    });
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.options, c.initial);
}

TEST_P(SettingFormToggleTest, CloseBoxChangesNothing) {
    const ToggleCase c = GetParam();
    const OptionsRun run = RunOptions(c.initial, 0, 0, [c](TSettingForm* dialog) {
        Toggle(dialog, c);
        // Closing the window without a button must give the same result as Cancel.
        dialog->close();
    });
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.options, c.initial);
}

// Each row runs with OK, Cancel and close. In the last one, {0, 0, 1, 0} with Ceto and Crokuyo
// clicked becomes {0, 1, 0, 0}, which covers switching one flag on and another off together.
INSTANTIATE_TEST_SUITE_P(
    Flags, SettingFormToggleTest,
    ::testing::Values(ToggleCase{{1, 1}, false, false, {1, 1}},
                      ToggleCase{{1, 1}, true, false, {0, 1}},
                      ToggleCase{{1, 1}, false, true, {1, 0}},
                      ToggleCase{{0, 0}, true, true, {1, 1}},
                      ToggleCase{{0, 1}, true, true, {1, 0}},
                      ToggleCase{{1, 1}, false, false, {1, 1, 1, 1}, true, true},
                      ToggleCase{{1, 1, 1, 1}, false, false, {1, 1, 1, 0}, false, true},
                      ToggleCase{{0, 0, 1, 0}, false, true, {0, 1, 0, 0}, true, false}));

// Check boxes stand 22 pixels apart, from 8 down to 162. The group then spans 184 to 289, the
// reminders' box starts at 297 and the buttons at 319, so a new row means moving everything below
// it.
TEST(SettingFormTest, NewCheckBoxesFollowTheFirstTwoAndTheButtonsCloseTheDialog) {
    AppOptions options;
    bool reminders = false;
    TSettingForm dialog(nullptr, options, reminders);
    const struct {
        const char* name;
        QRect geometry;
    } places[] = {
        {"Cyrmn", {8, 8, 125, 17}},         {"Ceto", {8, 30, 97, 17}},
        {"BTNok", {84, 319, 80, 23}},       {"BTNcancel", {172, 319, 80, 23}},
        {"Crokuyo", {8, 52, 140, 17}},      {"Csekki", {8, 74, 140, 17}},
        {"Czassetsu", {8, 96, 140, 17}},    {"Cmoon", {8, 118, 200, 17}},
        {"Cchoku", {8, 140, 180, 17}},      {"Csenjitsu", {8, 162, 140, 17}},
        {"GBsenjitsu", {8, 184, 317, 105}}, {"Creminders", {8, 297, 200, 17}},
    };
    for (const auto& place : places)
        EXPECT_EQ(Child<QWidget>(&dialog, place.name)->geometry(), place.geometry) << place.name;
    // text() keeps the & that marks the access key, so the expected captions include it.
    EXPECT_EQ(Child<QCheckBox>(&dialog, "Crokuyo")->text(), QStringLiteral("六曜を表示(&R)"));
    EXPECT_EQ(Child<QCheckBox>(&dialog, "Csekki")->text(), QStringLiteral("二十四節気を表示(&S)"));
}

TEST(SettingFormTest, OkWritesOnlyTheFlagsWhoseBoxChanged) {
    // A flag whose box was left alone is not written back, even if it changed meanwhile.
    AppOptions target{1, 1};
    // Calls RunSettingForm() directly, because the lambda has to change the very options the
    // dialog works on, and RunOptions() uses a copy.
    WhenShown<TSettingForm>([&target](TSettingForm* dialog) {
        // The Ceto box still shows 1 while the target now holds 0. OK writes only the clicked
        // Cyrmn, giving {0, 0}; writing back every box would give {0, 1}.
        target.ShowEto = 0;
        Click(dialog, "Cyrmn");
        Click(dialog, "BTNok");
    });
    int left = 0;
    int top = 0;
    bool reminders = false;
    EXPECT_TRUE(RunSettingForm(nullptr, target, reminders, left, top));
    EXPECT_EQ(target, (AppOptions{0, 0}));
}

// The reminders' box shows whether the service is on and hands the choice back only on OK.
TEST(SettingFormTest, RemindersBoxFollowsTheServiceAndChangesOnlyOnOk) {
    // The rows cover both starting states with a click, confirmed and cancelled, and a confirmed
    // run without a click, which must leave the service on.
    const struct {
        bool initial;
        bool click;
        const char* button;
        bool after;
    } cases[] = {
        {false, true, "BTNok", true},    {true, true, "BTNok", false},
        {true, false, "BTNok", true},    {false, true, "BTNcancel", false},
        {true, true, "BTNcancel", true},
    };
    for (const auto& c : cases) {
        const OptionsRun run = RunOptions(
            {1, 1}, 0, 0,
            [&c](TSettingForm* dialog) {
                auto* box = Child<QCheckBox>(dialog, "Creminders");
                EXPECT_EQ(box->isChecked(), c.initial);
                EXPECT_EQ(box->text(), QStringLiteral("予定の通知を表示する(&N)"));
                if (c.click)
                    Click(dialog, "Creminders");
                Click(dialog, c.button);
            },
            c.initial);
        EXPECT_EQ(run.reminders, c.after) << c.initial << c.click << c.button;
        // The reminders' choice travels separately from AppOptions, so these stay as they were.
        EXPECT_EQ(run.options, (AppOptions{1, 1}));
    }
}

// The position goes in and out through left and top, and is handed back even when the dialog is
// cancelled or closed.
TEST(SettingFormTest, OpensWhereItWasLeftAfterCancelToo) {
    OptionsRun first = RunOptions({1, 1}, 137, 211, [](TSettingForm* dialog) {
        EXPECT_EQ(dialog->pos(), QPoint(137, 211));
        dialog->move(300, 250);
        Click(dialog, "BTNcancel");
    });
    EXPECT_EQ(first.left, 300);
    EXPECT_EQ(first.top, 250);

    // The second run starts from what the first handed back and does not move the dialog, so the
    // same position must come out again.
    const OptionsRun second =
        RunOptions(first.options, first.left, first.top, [](TSettingForm* dialog) {
            EXPECT_EQ(dialog->pos(), QPoint(300, 250));
            dialog->close();
        });
    EXPECT_EQ(second.left, 300);
    EXPECT_EQ(second.top, 250);
}

TEST(SettingFormTest, KeyboardFollowsTheTabOrderAndHasNoDefaultButton) {
    const OptionsRun run = RunOptions({1, 1}, 0, 0, [](TSettingForm* dialog) {
        // The kinds of 選日 are passed over while 選日 are off.
        const char* order[] = {"BTNok",   "BTNcancel", "Ceto",       "Cyrmn",
                               "Crokuyo", "Csekki",    "Czassetsu",  "Cmoon",
                               "Cchoku",  "Csenjitsu", "Creminders", "BTNok"};
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(dialog, order[0]));
        // Twelve entries need eleven Tab presses; the last returns to BTNok, which proves that the
        // order is a closed ring.
        for (int i = 1; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(dialog, order[i])) << order[i];
        }
        // Escape and Enter on a check box do not end the dialog; Space toggles the box.
        Child<QWidget>(dialog, "Ceto")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // ShowEto goes from 1 to 0 here. The expected {1, 0} also shows that Escape and Enter did
        // not toggle the box, since a second toggle would restore the 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Enter presses the focused button.
        Child<QWidget>(dialog, "BTNok")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.options, (AppOptions{1, 0}));
}

TEST(SettingFormTest, EnterOnTheFocusedCancelButtonCancels) {
    const OptionsRun run = RunOptions({1, 1}, 0, 0, [](TSettingForm* dialog) {
        // Leaves a change for Cancel to discard; otherwise unchanged options would prove little.
        Click(dialog, "Ceto");
        Child<QWidget>(dialog, "BTNcancel")->setFocus();
        // Key_Enter is the keypad's key, while the test above presses Key_Return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    });
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.options, (AppOptions{1, 1}));
}

TEST(SettingFormTest, CaptionsFitTheirControlsInTheDialogFont) {
    AppOptions options;
    bool reminders = false;
    TSettingForm dialog(nullptr, options, reminders);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("環境設定"));
    EXPECT_EQ(dialog.size(), QSize(333, 351));
    // The widths measured below hold only for this font, so a substituted family or size is
    // reported first.
    EXPECT_EQ(QFontInfo(dialog.font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(dialog.font()).pixelSize(), 11);
    // Each caption's text, beside the box or inside the button's margins, within the control.
    const QFontMetrics metrics(dialog.font());
    const QStyle* style = dialog.style();
    QStringList names = {"Cyrmn", "Ceto",   "Crokuyo",   "Csekki",    "Czassetsu",
                         "Cmoon", "Cchoku", "Csenjitsu", "Creminders"};
    for (int kind = 0; kind < 12; ++kind)
        names << QStringLiteral("Csenjitsu%1").arg(kind);
    for (const QString& name : names) {
        const auto* box = dialog.findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        // The space needed is the indicator, the gap and the caption. The caption is measured with
        // any & it contains, so the result errs on the wide side.
        const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                           metrics.horizontalAdvance(box->text());
        EXPECT_LE(needed, box->width()) << name.toStdString() << " is clipped";
    }
    for (const char* name : {"BTNok", "BTNcancel"}) {
        const auto* button = Child<QPushButton>(&dialog, name);
        // The margin counts twice, for left and right, and the & is taken out because it is not
        // drawn.
        const int needed = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                           metrics.horizontalAdvance(QString(button->text()).remove(u'&'));
        EXPECT_LE(needed, button->width()) << name << " is clipped";
    }
    // A control's geometry is relative to its parent, so only direct children can be compared with
    // the dialog; those inside the group are compared with the group's rectangle below.
    for (const QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(dialog.rect().contains(control->geometry()))
            << control->objectName().toStdString();
    const auto* group = Child<QWidget>(&dialog, "GBsenjitsu");
    for (const QWidget* control : group->findChildren<QWidget*>())
        EXPECT_TRUE(group->rect().contains(control->geometry()))
            << control->objectName().toStdString();
}

// The almanac's check boxes, and the kinds of 選日 as a set of bits: only the boxes that changed
// are written, and the kinds can be chosen only while 選日 are shown.
TEST(SettingFormTest, AlmanacChoicesAndTheKindsOfSenjitsu) {
    AppOptions initial;
    initial.ShowSenjitsu = 1;
    const OptionsRun run = RunOptions(initial, 0, 0, [](TSettingForm* dialog) {
        const auto* group = Child<QWidget>(dialog, "GBsenjitsu");
        EXPECT_TRUE(group->isEnabled());
        for (int kind = 0; kind < 12; ++kind) {
            const auto* box =
                dialog->findChild<QCheckBox*>(QStringLiteral("Csenjitsu%1").arg(kind));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isChecked()) << kind;
            // A screen reader is given the accessible name, which must match the visible caption.
            EXPECT_EQ(box->accessibleName(), box->text()) << kind;
        }
        EXPECT_EQ(Child<QCheckBox>(dialog, "Csenjitsu1")->accessibleName(),
                  QStringLiteral("天赦日"));
        Click(dialog, "Csenjitsu1");  // 天赦日
        Click(dialog, "Csenjitsu10"); // 寅の日
        Click(dialog, "Cmoon");
        Click(dialog, "Czassetsu");
        // Turns 選日 off after two kinds were deselected and on again below, so the result also
        // shows that the choice of kinds survives the group being disabled.
        Click(dialog, "Csenjitsu");
        EXPECT_FALSE(group->isEnabled());
        Click(dialog, "Csenjitsu");
        Click(dialog, "BTNok");
    });
    EXPECT_TRUE(run.ok);
    AppOptions expected = initial;
    expected.ShowMoon = 1;
    expected.ShowZassetsu = 1;
    // The number in a box's name is its bit: clicking Csenjitsu1 and Csenjitsu10 clears bits 1 and
    // 10, worth 2 and 1024, and leaves the others set. ShowSenjitsu stays 1 because its box was
    // clicked twice.
    expected.SenjitsuKinds = kAllSenjitsuKinds & ~(1u << 1) & ~(1u << 10);
    EXPECT_EQ(run.options, expected);
}

} // namespace
} // namespace tavrene
