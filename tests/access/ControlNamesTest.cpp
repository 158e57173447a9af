// Every control of every window named for assistive tools, read through QAccessible; the year,
// month and date edits with their arrows read as spin buttons.

#include "PageAccessibleFixture.h"

#include "events/TDayEventsForm.h"
#include "events/TEventForm.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>

using namespace tavrene;
using namespace tavrene::test;

namespace {

// Every edit, arrow, check box and button of every window has a name; the main window's
// and the dialogs' named from their labels or as the issue of each control says.
// On Linux a combo box reads its current item as its name; a reader says it after the label
// that the box is related to, which is what names it.
QString LabelOf(QWidget* control) {
    // The result is empty both for a control without an accessible interface and for one no label
    // is related to, so the caller needs a single isEmpty() check.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    const auto labels = iface != nullptr
                            ? iface->relations(QAccessible::Label)
                            : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>{};
    // Only the first related label counts; a control with several labels is judged by that one.
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

// Walks every descendant, not just direct children, so an edit or button inside a compound control
// is judged too; the window itself is not. Each entry is the object name, a space and the class
// name, so a control without an object name still shows its class, as in " QToolButton".
std::vector<QString> UnnamedControls(QWidget* window) {
    std::vector<QString> unnamed;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // A filter by kind rather than a check: plain containers, labels and frames may stay
        // unnamed, and a new kind of control is skipped until it is added here.
        const bool named = qobject_cast<QLineEdit*>(control) != nullptr ||
                           qobject_cast<QAbstractButton*>(control) != nullptr ||
                           qobject_cast<QComboBox*>(control) != nullptr ||
                           qobject_cast<QAbstractSpinBox*>(control) != nullptr ||
                           qobject_cast<QPlainTextEdit*>(control) != nullptr;
        // A combo box has to pass twice. Its name may be just the current item, so a non-empty
        // name does not prove it is labelled; other kinds count as labelled without a look at
        // their relations.
        const bool labelled =
            qobject_cast<QComboBox*>(control) == nullptr || !LabelOf(control).isEmpty();
        if (named && (NameOf(control).isEmpty() || !labelled)) {
            unnamed.push_back(control->objectName() + QLatin1Char(' ') +
                              QString::fromLatin1(control->metaObject()->className()));
        }
    }
    return unnamed;
}

// The names of an up-down's two arrows in child order, which the tests expect to be increase
// first, then decrease. upDownName must be the object name of an UpDown in the window, since the
// result of the search is used at once.
std::pair<QString, QString> ArrowNames(QWidget* window, const char* upDownName) {
    auto* upDown = window->findChild<UpDown*>(QLatin1String(upDownName));
    const QList<QToolButton*> arrows = upDown->findChildren<QToolButton*>();
    // A different number of buttons gives two empty names, which match none of the expected pairs,
    // so the comparison in the test fails instead of an index running out of range.
    if (arrows.size() != 2) {
        return {};
    }
    return {NameOf(arrows[0]), NameOf(arrows[1])};
}

// An edit that is not found gives an empty name, because the query for a null object returns no
// interface, and the test then fails on the comparison.
QString EditName(QWidget* window, const char* name) {
    return NameOf(window->findChild<QLineEdit*>(QLatin1String(name)));
}

TEST_F(PageAccessibleTest, TheMainWindowsControlsHaveJapaneseNames) {
    Open(2026, 12);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // names and classes of the controls left out.
    EXPECT_EQ(UnnamedControls(form.get()), std::vector<QString>{});
    EXPECT_EQ(EditName(form.get(), "Eyear"), QStringLiteral("年"));
    EXPECT_EQ(EditName(form.get(), "Emonth"), QStringLiteral("月"));
    EXPECT_EQ(ArrowNames(form.get(), "UDyear"),
              std::make_pair(QStringLiteral("年を増やす"), QStringLiteral("年を減らす")));
    EXPECT_EQ(ArrowNames(form.get(), "UDmonth"),
              std::make_pair(QStringLiteral("月を増やす"), QStringLiteral("月を減らす")));
    EXPECT_EQ(NameOf(ScrollArea()), QStringLiteral("カレンダー"));
}

// Each year and month edit with its arrows reads as one spin button: its value and range are
// the up-down's, its actions click the arrows, and a value set through it shows that month.
TEST_F(PageAccessibleTest, YearAndMonthEditsAreSpinButtons) {
    Open(2026, 12);
    struct Case {
        const char* edit;
        const char* name;
        int value, minimum, maximum;
    };
    // The values are those of the month opened above; the limits are the first and last year and
    // month the arrows reach.
    const Case cases[] = {{"Eyear", "年", 2026, 1970, 2050}, {"Emonth", "月", 12, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        auto* edit = form->findChild<QLineEdit*>(QLatin1String(c.edit));
        // The query is made on the line edit itself, so the spin button role, value and actions
        // must come from the edit's own interface, not from the up-down beside it.
        QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(edit);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->role(), QAccessible::SpinBox);
        EXPECT_EQ(spin->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(spin->text(QAccessible::Value), QString::number(c.value));
        QAccessibleValueInterface* value = spin->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), c.value);
        EXPECT_EQ(value->minimumValue().toInt(), c.minimum);
        EXPECT_EQ(value->maximumValue().toInt(), c.maximum);
        EXPECT_EQ(value->minimumStepSize().toInt(), 1);
        // Being a spin button must not cost the edit its text side: a reader can still go through
        // the digits and change them, and they must agree with the value.
        ASSERT_NE(spin->textInterface(), nullptr);
        EXPECT_EQ(spin->textInterface()->text(0, spin->textInterface()->characterCount()),
                  QString::number(c.value));
        ASSERT_NE(spin->editableTextInterface(), nullptr);
        QAccessibleActionInterface* actions = spin->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
        EXPECT_TRUE(spin->state().focusable);
        EXPECT_TRUE(spin->state().editable);
    }

    QAccessibleInterface* month = QAccessible::queryAccessibleInterface(
        form->findChild<QLineEdit*>(QStringLiteral("Emonth")));
    // Emptied after opening the window, so that the ValueChanged event looked for below can only
    // come from the decrease action.
    Events().clear();
    month->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(form->shownMonth(), 11);
    // The same interface pointer is read again after the change: it must report the present month,
    // not the one it was queried in.
    EXPECT_EQ(month->valueInterface()->currentValue().toInt(), 11);
    EXPECT_TRUE(std::any_of(Events().begin(), Events().end(), [](const Recorded& e) {
        return e.type == QAccessible::ValueChanged && e.name == QStringLiteral("月");
    }));
    QAccessibleInterface* year =
        QAccessible::queryAccessibleInterface(form->findChild<QLineEdit*>(QStringLiteral("Eyear")));
    // The month stays at 11 from the decrease above, hence November in the heading; 2030 is the
    // 12th year of an era whose first year is 2019.
    year->valueInterface()->setCurrentValue(2030);
    EXPECT_EQ(form->shownYear(), 2030);
    EXPECT_EQ(Page()->text(QAccessible::Name), QStringLiteral("2030年 11月 令和12年"));
    year->valueInterface()->setCurrentValue(2100); // clamped, as the arrows stop
    EXPECT_EQ(form->shownYear(), 2050);
    // Already at the upper limit, so the action leaves the year alone instead of wrapping round to
    // 1970.
    year->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(form->shownYear(), 2050);
    // Positions 0 to 4 cover the whole four-digit year. A letter in the new text refuses the
    // replacement as a whole, so the next call again finds four digits to replace.
    year->editableTextInterface()->replaceText(0, 4, QStringLiteral("19x7"));
    EXPECT_EQ(form->shownYear(), 2050); // refused as typing is
    year->editableTextInterface()->replaceText(0, 4, QStringLiteral("1987"));
    EXPECT_EQ(form->shownYear(), 1987);
}

TEST_F(PageAccessibleTest, TheDayCountDialogsDateEditsAreSpinButtons) {
    // The dialog gets its date from this function, so the test gives the same result whatever day
    // it runs on.
    TDaysForm days(nullptr, [] { return QDate(2026, 12, 17); });
    // A known start for the last check: one increase from 17 has to give 18.
    days.findChild<QLineEdit*>(QStringLiteral("Efromday"))->setText(QStringLiteral("17"));
    struct Case {
        const char* edit;
        const char* name;
        int minimum, maximum;
    };
    const Case cases[] = {{"Efromyear", "開始年", 1970, 2050},
                          {"Efrommonth", "開始月", 1, 12},
                          {"Efromday", "開始日", 1, 31},
                          {"Etoyear", "終了年", 1970, 2050},
                          {"Etoday", "終了日", 1, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        auto* edit = days.findChild<QLineEdit*>(QLatin1String(c.edit));
        ASSERT_NE(edit, nullptr);
        QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(edit);
        EXPECT_EQ(spin->role(), QAccessible::SpinBox);
        EXPECT_EQ(spin->text(QAccessible::Name), QString::fromUtf8(c.name));
        ASSERT_NE(spin->valueInterface(), nullptr);
        // Compared with the edit's own text instead of a fixed number, so the check holds whatever
        // dates the dialog opens with.
        EXPECT_EQ(spin->valueInterface()->currentValue().toInt(), edit->text().toInt());
        EXPECT_EQ(spin->valueInterface()->minimumValue().toInt(), c.minimum);
        EXPECT_EQ(spin->valueInterface()->maximumValue().toInt(), c.maximum);
    }
    QAccessibleInterface* fromDay = QAccessible::queryAccessibleInterface(
        days.findChild<QLineEdit*>(QStringLiteral("Efromday")));
    // The result is read back from the edit's text, which shows that the action changes the dialog
    // and not only the value reported to assistive tools.
    fromDay->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(days.findChild<QLineEdit*>(QStringLiteral("Efromday"))->text(), QStringLiteral("18"));
}

TEST_F(PageAccessibleTest, TheDialogsControlsHaveJapaneseNames) {
    TDaysForm days(nullptr, [] { return QDate(2026, 12, 17); });
    EXPECT_EQ(UnnamedControls(&days), std::vector<QString>{});
    EXPECT_EQ(EditName(&days, "Efromyear"), QStringLiteral("開始年"));
    EXPECT_EQ(EditName(&days, "Etoday"), QStringLiteral("終了日"));
    EXPECT_EQ(ArrowNames(&days, "UDfrommonth"),
              std::make_pair(QStringLiteral("開始月を増やす"), QStringLiteral("開始月を減らす")));
    // The dates are left as the dialog opened with them, and the result for these is 0. The label
    // is expected in Name and the number in Value, so a reader can say what the number means.
    days.CalculateDays();
    QAccessibleInterface* result =
        QAccessible::queryAccessibleInterface(days.findChild<QLineEdit*>(QStringLiteral("Edays")));
    EXPECT_EQ(result->text(QAccessible::Name), QStringLiteral("日数"));
    EXPECT_EQ(result->text(QAccessible::Value), QStringLiteral("0"));

    // Locals are destroyed in reverse order, so the values declared before a form outlive it. Keep
    // them above the form they are passed to.
    std::int32_t scale = 100;
    const std::int32_t minimum = 0;
    std::int32_t left = 150;
    std::int32_t top = 150;
    TPageSetupForm setup(nullptr, scale, minimum, minimum, left, top,
                         [](QWidget*) { return false; });
    EXPECT_EQ(UnnamedControls(&setup), std::vector<QString>{});
    EXPECT_EQ(EditName(&setup, "LEleftmargin"), QStringLiteral("左余白"));
    EXPECT_EQ(EditName(&setup, "LEtopmargin"), QStringLiteral("上余白"));
    EXPECT_EQ(EditName(&setup, "Escale"), QStringLiteral("倍率"));
    EXPECT_EQ(ArrowNames(&setup, "UDleftmargin"),
              std::make_pair(QStringLiteral("左余白を増やす"), QStringLiteral("左余白を減らす")));
    EXPECT_EQ(ArrowNames(&setup, "UDscale"),
              std::make_pair(QStringLiteral("倍率を増やす"), QStringLiteral("倍率を減らす")));

    AppOptions options;
    bool reminders = false;
    TSettingForm settings(nullptr, options, reminders);
    EXPECT_EQ(UnnamedControls(&settings), std::vector<QString>{});
    TVersionForm version(nullptr);
    EXPECT_EQ(UnnamedControls(&version), std::vector<QString>{});
    // The pixels are never filled in, as only the names of the preview's controls are read.
    const QImage sheet(40, 60, QImage::Format_RGB32);
    TPreviewForm preview(nullptr, PrinterMetrics{}, sheet);
    EXPECT_EQ(UnnamedControls(&preview), std::vector<QString>{});

    // The event windows below are only built and read, never accepted, so the calendar's path need
    // not lead anywhere. Day and time are fixed to keep the clock out of the test.
    EventFormSetup event;
    event.day = QDate(2026, 12, 17);
    event.now = QDateTime(event.day, QTime(10, 0));
    event.calendars = {{QStringLiteral("仕事"), QColor(Qt::red), QStringLiteral("/nonexistent")}};
    TEventForm eventForm(nullptr, event);
    EXPECT_EQ(UnnamedControls(&eventForm), std::vector<QString>{});
    EXPECT_EQ(NameOf(eventForm.findChild<QWidget*>(QStringLiteral("DTstart"))),
              QStringLiteral("開始"));
    // The repeat choice is checked through its label, since its own name may be the chosen item.
    // Only the beginning is compared, which leaves room for anything the label has after the word.
    EXPECT_TRUE(LabelOf(eventForm.findChild<QWidget*>(QStringLiteral("CBrepeat")))
                    .startsWith(QStringLiteral("繰り返し")));

    // An event already written, with a repeat and alarms the choices cannot show.
    EventFormSetup edit = event;
    // The fields object has to be put in place first, because the lines below reach its members
    // through it.
    edit.existing = EventFields{};
    edit.existing->start = ItemTime{2026, 12, 17, 9, 0, 0, false, false, "Asia/Tokyo"};
    edit.existing->end = ItemTime{2026, 12, 17, 10, 0, 0, false, false, "Asia/Tokyo"};
    // An iCalendar rule for every second week.
    edit.existing->customRule = "FREQ=WEEKLY;INTERVAL=2";
    edit.removeEvent = [] { return false; };
    TEventForm editForm(nullptr, edit);
    EXPECT_EQ(UnnamedControls(&editForm), std::vector<QString>{});
    // The same setup carries over: the read-only window also gets the existing event and its rule,
    // so it is checked with those filled in.
    edit.readOnlyReason = QStringLiteral("読み取り専用のカレンダーです。");
    TEventForm readOnlyForm(nullptr, edit);
    EXPECT_EQ(UnnamedControls(&readOnlyForm), std::vector<QString>{});
    TDayEventsForm dayEvents(nullptr, event.day,
                             [] {
                                 // One entry, so that the window is checked with a row in its list
                                 // rather than empty.
                                 return std::vector<DayEventEntry>{
                                     {QStringLiteral("終日 旅行"), QColor(Qt::red), false}};
                             },
                             {}, {}, {});
    EXPECT_EQ(UnnamedControls(&dayEvents), std::vector<QString>{});
}

} // namespace
