// 「予定の編集」 driven through its controls: the fields of an event already written, what OK
// hands on (only what the user changed), a repeat or alarms the choices cannot show kept,
// an event that cannot be changed, and 削除.

#include "events/TEventForm.h"
#include "platform/ErrorMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace tavrene {
namespace {

// Sample times are all in March 2027, so a test varies just the day, the clock and the zone. The
// date flag keeps its default, in contrast to Day().
ItemTime Zoned(int day, int hour, int minute, const char* zone) {
    ItemTime time;
    time.year = 2027;
    time.month = 3;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    time.zone = zone;
    return time;
}

// A date without clock or zone. Used as an end it is exclusive: start Day(12) with end Day(15)
// covers the 12th, 13th and 14th.
ItemTime Day(int day) {
    ItemTime time;
    time.year = 2027;
    time.month = 3;
    time.day = day;
    time.date = true;
    return time;
}

// Friday 12 March 2027, 9:30 to 11:00 in New York, every Monday and Friday five times, an
// alarm 15 minutes before.
EventFields Meeting() {
    // Tests copy this event and alter single fields. Its zone differs from the Asia/Tokyo that
    // open() sets, so a control that fell back to the form's own zone would be noticed.
    EventFields fields;
    fields.summary = "打ち合わせ";
    fields.location = "会議室";
    fields.description = "資料\n持参";
    fields.start = Zoned(12, 9, 30, "America/New_York");
    fields.end = Zoned(12, 11, 0, "America/New_York");
    fields.recurring = true;
    RepeatRule rule(RepeatChoice::Weekly);
    // One bit for each weekday, Monday being bit 0: 1 for Monday and 1 << 4 = 16 for Friday give
    // 17. The shift binds tighter than the |.
    rule.weekdays = 1U | 1U << 4;
    rule.count = 5;
    fields.repeat = rule;
    fields.alarm = AlarmChoice{true, 15};
    return fields;
}

// EventEdit's repeat: a bare choice, or a whole rule.
template <class Repeat> RepeatChoice ChoiceOf(const Repeat& repeat) {
    // The branch not taken is discarded at compile time, so returning a whole rule as a
    // RepeatChoice is never compiled. That works only because the condition depends on the
    // template parameter.
    if constexpr (std::is_same_v<Repeat, RepeatRule>) {
        return repeat.choice;
    } else {
        return repeat;
    }
}

// A field of an edit is set only when the user changed it, so an edit with none set means there is
// nothing to write. A new field of EventEdit has to be added here too, or the tests for untouched
// forms would overlook it.
bool IsEmpty(const EventEdit& edit) {
    return !edit.summary && !edit.location && !edit.description && !edit.start && !edit.end &&
           !edit.repeat && !edit.alarm;
}

// Opens the form on an existing event and plays the caller behind it. OK turns the changed
// controls into an EventEdit and passes it to applyEdit, which by default stores it in applied and
// reports success. Refusals arrive as text in messages through the error sink, so a test can read
// them.
class EventEditFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetErrorMessageSinkForTesting([this](const QString& text) { messages << text; });
    }
    // The sink captures the fixture, so it has to be taken away before the fixture is gone.
    void TearDown() override { SetErrorMessageSinkForTesting({}); }

    // The setup is taken by value. What a test put in it, such as occurrence, readOnlyReason or
    // the callbacks, is kept, while now, zone, calendars and existing are overwritten here.
    std::unique_ptr<TEventForm> open(const EventFields& fields, EventFormSetup setup = {}) {
        setup.now = QDateTime(QDate(2027, 3, 10), QTime(14, 25));
        setup.zone = QStringLiteral("Asia/Tokyo");
        setup.calendars = {{QStringLiteral("仕事"), QColor(Qt::red), QStringLiteral("/cal")}};
        setup.existing = fields;
        // A test's own callback wins. Returning true means the edit was written and lets the form
        // close; false keeps it open.
        if (!setup.applyEdit) {
            setup.applyEdit = [this](const EventEdit& edit) {
                applied.push_back(edit);
                return true;
            };
        }
        auto form = std::make_unique<TEventForm>(nullptr, setup);
        // show() returns at once, unlike exec(), so a test can work the controls in sequence and
        // read result() afterwards.
        form->show();
        return form;
    }

    template <class C> static C* control(TEventForm& form, const char* name) {
        C* found = form.findChild<C*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void click(TEventForm& form, const char* button) {
        QTest::mouseClick(control<QPushButton>(form, button), Qt::LeftButton);
    }

    QStringList messages;
    // Collects over every form a test opens, so a count checked late in a test includes edits from
    // earlier forms.
    std::vector<EventEdit> applied;
};

TEST_F(EventEditFormTest, TheControlsShowTheEventInItsOwnZone) {
    const auto form = open(Meeting());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("予定の編集"));
    EXPECT_EQ(control<QLineEdit>(*form, "Esummary")->text(), QStringLiteral("打ち合わせ"));
    EXPECT_EQ(control<QLineEdit>(*form, "Elocation")->text(), QStringLiteral("会議室"));
    EXPECT_EQ(control<QPlainTextEdit>(*form, "Mmemo")->toPlainText(), QStringLiteral("資料\n持参"));
    EXPECT_FALSE(control<QCheckBox>(*form, "CallDay")->isChecked());
    // The control holds the clock time of the event's zone. Converted to the form's zone, 9:30 in
    // New York would read 23:30 in Tokyo.
    EXPECT_EQ(control<QDateTimeEdit>(*form, "DTstart")->dateTime(),
              QDateTime(QDate(2027, 3, 12), QTime(9, 30)));
    EXPECT_EQ(control<QDateTimeEdit>(*form, "DTend")->dateTime(),
              QDateTime(QDate(2027, 3, 12), QTime(11, 0)));
    EXPECT_EQ(control<QComboBox>(*form, "CBzone")->currentText(),
              QStringLiteral("America/New_York"));
    auto* calendar = control<QComboBox>(*form, "CBcalendar");
    EXPECT_EQ(calendar->currentText(), QStringLiteral("仕事"));
    // The calendar is shown but cannot be changed for an event already written.
    EXPECT_FALSE(calendar->isEnabled());
    EXPECT_EQ(control<QComboBox>(*form, "CBrepeat")->currentData().toInt(),
              int(RepeatChoice::Weekly));
    EXPECT_TRUE(control<QCheckBox>(*form, "CHmonday")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*form, "CHfriday")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*form, "CHwednesday")->isChecked());
    // Index 1 ends the repeat after a number of times, index 2 on a date.
    EXPECT_EQ(control<QComboBox>(*form, "CBrepeatEnd")->currentIndex(), 1);
    EXPECT_EQ(control<QSpinBox>(*form, "SErepeatCount")->value(), 5);
    EXPECT_EQ(control<QComboBox>(*form, "CBalarm")->currentText(), QStringLiteral("15 分前"));
    // Reading the controls straight after they were filled must give no change; otherwise an
    // untouched event would be rewritten.
    EXPECT_TRUE(IsEmpty(form->editOfControls()));
}

// Whole days show their last day; a zone the list lacks is added; an alarm the list lacks is
// added in its place; an UNTIL in UTC shows its day in the event's zone. Untouched, nothing is
// changed.
TEST_F(EventEditFormTest, OtherFormsOfTimesShowAndComeBackUnchanged) {
    EventFields days = Meeting();
    days.allDay = true;
    days.start = Day(12);
    // The day after the last one, so the control is expected to show the 14th.
    days.end = Day(15);
    days.repeat = RepeatRule(RepeatChoice::Yearly);
    days.alarm = AlarmChoice{false, 0};
    EventFields ownZone = Meeting();
    ownZone.start.zone = ownZone.end.zone = "Tokyo Standard Time";
    ownZone.alarm = AlarmChoice{true, 20};
    RepeatRule daily(RepeatChoice::Daily);
    daily.until = "20270331T150000Z"; // 1 April, 0:00 in Tokyo
    EventFields tokyo = Meeting();
    tokyo.start.zone = tokyo.end.zone = "Asia/Tokyo";
    tokyo.repeat = daily;
    const struct {
        const char* what;
        EventFields fields;
        QDateTime end;
        QString zone;
        QString alarm;
    } cases[] = {
        {"all day", days, QDateTime(QDate(2027, 3, 14), QTime(10, 0)), "Asia/Tokyo", "なし"},
        {"own zone", ownZone, QDateTime(QDate(2027, 3, 12), QTime(11, 0)), "Tokyo Standard Time",
         "20 分前"},
        {"until", tokyo, QDateTime(QDate(2027, 3, 12), QTime(11, 0)), "Asia/Tokyo", "15 分前"},
    };
    // Each event takes the same path: open, compare the controls, confirm that no field counts as
    // changed, then press OK.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto form = open(c.fields);
        EXPECT_EQ(control<QCheckBox>(*form, "CallDay")->isChecked(), c.fields.allDay);
        EXPECT_EQ(control<QDateTimeEdit>(*form, "DTstart")->date(), QDate(2027, 3, 12));
        EXPECT_EQ(control<QDateTimeEdit>(*form, "DTend")->dateTime(), c.end);
        // Whole days carry no zone, so that row expects the form's own Asia/Tokyo; the other two
        // expect the zone of the event.
        EXPECT_EQ(control<QComboBox>(*form, "CBzone")->currentText(), c.zone);
        EXPECT_EQ(control<QComboBox>(*form, "CBalarm")->currentText(), c.alarm);
        EXPECT_TRUE(IsEmpty(form->editOfControls()));
        click(*form, "BTNok");
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    // Opened once more for the two controls that matter to this event alone: the kind of repeat
    // end and its date.
    const auto form = open(tokyo);
    EXPECT_EQ(control<QComboBox>(*form, "CBrepeatEnd")->currentIndex(), 2);
    // 15:00 UTC on 31 March plus nine hours is midnight on 1 April. Taking the date digits of the
    // UNTIL as they stand would show 31 March.
    EXPECT_EQ(control<QDateEdit>(*form, "DErepeatUntil")->date(), QDate(2027, 4, 1));
    // Nothing changed: accepted without asking to write anything.
    EXPECT_TRUE(applied.empty());
}

TEST_F(EventEditFormTest, OkHandsOnOnlyWhatTheUserChanged) {
    const auto form = open(Meeting());
    control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("定例会"));
    click(*form, "BTNok");
    // Checked first, so that if OK was refused the failure prints the reason.
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(applied.size(), 1U);
    const EventEdit& edit = applied.front();
    EXPECT_EQ(edit.summary, "定例会");
    EXPECT_FALSE(edit.location || edit.description || edit.start || edit.end || edit.repeat ||
                 edit.alarm);
}

TEST_F(EventEditFormTest, AMovedStartKeepsTheLengthInTheEventsZone) {
    const auto form = open(Meeting());
    // Only the start is set; the end must follow by itself. The length was 11:00 − 9:30 = 1:30, so
    // 14:00 leads to 15:30 on the same day.
    control<QDateTimeEdit>(*form, "DTstart")
        ->setDateTime(QDateTime(QDate(2027, 3, 13), QTime(14, 0)));
    const EventEdit edit = form->editOfControls();
    ASSERT_TRUE(edit.start && edit.end);
    // The moved time is still written in New York's zone and not in the form's.
    EXPECT_TRUE(SameTime(*edit.start, Zoned(13, 14, 0, "America/New_York")));
    EXPECT_TRUE(SameTime(*edit.end, Zoned(13, 15, 30, "America/New_York")));
    // The 13th is a Saturday, outside the Monday and Friday rule, yet moving the start there must
    // not count as a change to the repeat.
    EXPECT_FALSE(edit.summary || edit.repeat || edit.alarm);

    // To whole days: dates, the end the day after the last.
    control<QCheckBox>(*form, "CallDay")->setChecked(true);
    // Start and end both lie on the 13th, so it becomes one whole day, written as the 13th up to
    // the 14th.
    const EventEdit days = form->editOfControls();
    ASSERT_TRUE(days.start && days.end);
    EXPECT_TRUE(SameTime(*days.start, Day(13)));
    EXPECT_TRUE(SameTime(*days.end, Day(14)));
}

// A rule the choices cannot show stays as it is unless another is chosen; so do alarms.
TEST_F(EventEditFormTest, ACustomRepeatAndAlarmsAreKeptUnlessChanged) {
    EventFields fields = Meeting();
    // An unset repeat beside a customRule stands for a rule the choices cannot express; the unset
    // alarm does the same for alarms. Neither means "none", which is a choice of its own for
    // alarms.
    fields.repeat.reset();
    fields.customRule = "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE";
    fields.alarm.reset();
    const auto form = open(fields);
    auto* repeat = control<QComboBox>(*form, "CBrepeat");
    // The kept rule takes index 0 as an extra entry, described in words: INTERVAL=2 with MO,WE
    // reads as every 2 weeks on Monday and Wednesday.
    EXPECT_EQ(repeat->currentIndex(), 0);
    EXPECT_EQ(repeat->currentText(), QStringLiteral("カスタム: 2 週間ごと (月・水)"));
    auto* alarm = control<QComboBox>(*form, "CBalarm");
    EXPECT_EQ(alarm->currentText(), QStringLiteral("現在の通知のまま"));
    control<QLineEdit>(*form, "Elocation")->setText(QStringLiteral("本社"));
    // Moving the start in the same edit shows that the custom rule is not rebuilt from the new
    // start.
    control<QDateTimeEdit>(*form, "DTstart")
        ->setDateTime(QDateTime(QDate(2027, 3, 12), QTime(10, 0)));
    EventEdit edit = form->editOfControls();
    // Unset tells the writer to leave the stored rule and alarms alone.
    EXPECT_FALSE(edit.repeat || edit.alarm);
    EXPECT_EQ(edit.location, "本社");

    // Entries are looked up by their data, because the extra entry at the top shifts the positions
    // of the others. The alarm's data is its minutes, here 60.
    repeat->setCurrentIndex(repeat->findData(int(RepeatChoice::Daily)));
    alarm->setCurrentIndex(alarm->findData(60));
    edit = form->editOfControls();
    ASSERT_TRUE(edit.repeat && edit.alarm);
    EXPECT_EQ(ChoiceOf(*edit.repeat), RepeatChoice::Daily);
    EXPECT_TRUE(edit.alarm->on);
    EXPECT_EQ(edit.alarm->minutesBefore, 60);
    // Back to the custom rule and alarms: kept again.
    repeat->setCurrentIndex(0);
    alarm->setCurrentIndex(0);
    edit = form->editOfControls();
    EXPECT_FALSE(edit.repeat || edit.alarm);
}

TEST_F(EventEditFormTest, AnOccurrenceLeavesTheRepeatAlone) {
    EventFormSetup setup;
    setup.occurrence = true;
    const auto form = open(Meeting(), setup);
    EXPECT_FALSE(control<QComboBox>(*form, "CBrepeat")->isEnabled());
    EXPECT_FALSE(control<QComboBox>(*form, "CBrepeatEnd")->isEnabled());
    EXPECT_FALSE(control<QSpinBox>(*form, "SErepeatCount")->isEnabled());
    // From Friday the 12th to Wednesday the 17th, a weekday the rule lacks. For a single
    // occurrence even that leaves the repeat unset.
    control<QDateTimeEdit>(*form, "DTstart")
        ->setDateTime(QDateTime(QDate(2027, 3, 17), QTime(9, 30)));
    EXPECT_FALSE(form->editOfControls().repeat);
}

TEST_F(EventEditFormTest, AnEventThatCannotBeChangedSaysWhyAndOffersOnlyClose) {
    EventFormSetup setup;
    setup.readOnlyReason = QStringLiteral("招待された予定は主催者だけが変更できます。");
    // Given on purpose: the delete button must be hidden because the event is read-only, not
    // because there is nothing to call.
    setup.removeEvent = [] { return true; };
    const auto form = open(Meeting(), setup);
    auto* reason = control<QLabel>(*form, "LBreadOnly");
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), setup.readOnlyReason);
    EXPECT_EQ(reason->accessibleName(), QStringLiteral("変更できない理由"));
    // The inputs are of different classes, so they are looked up through their common base
    // QWidget.
    for (const char* input :
         {"Esummary", "CallDay", "DTstart", "DTend", "Elocation", "Mmemo", "CBcalendar", "CBrepeat",
          "CBrepeatEnd", "CHmonday", "CBalarm", "CBzone"}) {
        EXPECT_FALSE(control<QWidget>(*form, input)->isEnabled()) << input;
    }
    for (const char* hidden : {"BTNok", "BTNcancel", "BTNdelete"}) {
        EXPECT_FALSE(control<QPushButton>(*form, hidden)->isVisible()) << hidden;
    }
    EXPECT_TRUE(control<QPushButton>(*form, "BTNclose")->isVisible());
    click(*form, "BTNclose");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(applied.empty());
}

TEST_F(EventEditFormTest, DeleteCallsRemoveAndClosesWhenItIsDone) {
    // The callback's answer decides: false, meaning not removed, leaves the form open, and true
    // closes it.
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done);
        int removed = 0;
        EventFormSetup setup;
        // Captures by reference, which holds because the form is declared after removed and so is
        // destroyed before it.
        setup.removeEvent = [&] {
            ++removed;
            return done;
        };
        const auto form = open(Meeting(), setup);
        auto* remove = control<QPushButton>(*form, "BTNdelete");
        EXPECT_TRUE(remove->isVisible());
        EXPECT_EQ(remove->accessibleName(), QStringLiteral("削除"));
        click(*form, "BTNdelete");
        EXPECT_EQ(removed, 1);
        EXPECT_EQ(form->isVisible(), !done);
        // Deleting has its own callback and must not pass through applyEdit as well.
        EXPECT_TRUE(applied.empty());
    }
}

// The write refused (another program changed the event): the dialog stays open on the newer
// version, and what is handed on next is measured from it.
TEST_F(EventEditFormTest, ARefusedEditKeepsTheDialogOpenOnTheNewerVersion) {
    EventFields newer = Meeting();
    newer.summary = "打ち合わせ (変更済み)";
    newer.location = "別館";
    // The setup has to be complete before the form exists, so the callback gets the form through
    // this pointer. It is set right after open(), before the click on OK that first uses it.
    TEventForm* shown = nullptr;
    int calls = 0;
    EventFormSetup setup;
    setup.applyEdit = [&](const EventEdit&) {
        ++calls;
        // Runs while the form is still handling OK, so showFields() has to cope with being called
        // from inside applyEdit. The false that follows keeps the form open.
        shown->showFields(newer);
        return false;
    };
    const auto form = open(Meeting(), setup);
    shown = form.get();
    control<QLineEdit>(*form, "Elocation")->setText(QStringLiteral("本社"));
    click(*form, "BTNok");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(control<QLineEdit>(*form, "Esummary")->text(),
              QStringLiteral("打ち合わせ (変更済み)"));
    // The newer version replaces what the user had typed; 本社 is not merged into it.
    EXPECT_EQ(control<QLineEdit>(*form, "Elocation")->text(), QStringLiteral("別館"));
    // Measured from the old version, the new title and place would both count as changes, and the
    // next OK would write them.
    EXPECT_TRUE(IsEmpty(form->editOfControls()));
}

// Refusals as for a new event, only for what the user changed.
TEST_F(EventEditFormTest, AnEmptyTitleOrAnEndBeforeTheStartIsRefused) {
    // An event that already lacks a title can still have its place changed, since the title check
    // applies to a title the user touched.
    EventFields untitled = Meeting();
    untitled.summary.clear();
    {
        const auto form = open(untitled);
        control<QLineEdit>(*form, "Elocation")->setText(QStringLiteral("本社"));
        click(*form, "BTNok");
        EXPECT_EQ(messages, QStringList());
        EXPECT_EQ(applied.size(), 1U);
    }
    const auto form = open(Meeting());
    // A title of spaces alone counts as empty.
    control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("  "));
    click(*form, "BTNok");
    control<QLineEdit>(*form, "Esummary")->setText(QStringLiteral("会議"));
    // 9:00 lies before the 9:30 start. The title was made valid first, so the second refusal can
    // come only from the end.
    control<QDateTimeEdit>(*form, "DTend")->setDateTime(QDateTime(QDate(2027, 3, 12), QTime(9, 0)));
    click(*form, "BTNok");
    // ASSERT, because the two messages are indexed next.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("件名")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("終了")));
    EXPECT_TRUE(form->isVisible());
    // Still the one edit from the untitled event; neither refused OK added another.
    EXPECT_EQ(applied.size(), 1U);
}

} // namespace
} // namespace tavrene
