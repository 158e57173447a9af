/*
 * Drives the day-count dialog through its own widgets, found by object name, and reads back what
 * they show. The fixture owns the window over which the dialog opens and a clock that the dialog
 * asks for today's date. Dates go in as keystrokes, which the dialog checks as they arrive,
 * keeping each edit and its up-down in step; a click on BTNcalc then puts the number of days in
 * Edays. Other tests cover closing and reopening, the today buttons, the tab order, the layout and
 * the Enter and Escape keys.
 */
#include "daycount/TDaysForm.h"
#include "platform/UpDown.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

// A control's name: kind prefix, side ("from" or "to"), part.
QString Name(const char* kind, const QString& side, const char* part) {
    // Name("E", "from", "year") gives "Efromyear", and the kind "UD" gives the up-down beside it,
    // "UDfromyear".
    return QString::fromLatin1(kind) + side + QString::fromLatin1(part);
}

struct Date {
    int year, month, day;
};

// The dialog over an owner window, with a clock the test sets.
class TDaysFormTest : public testing::Test {
  protected:
    // The owner window is the form's parent and deletes it, so the fixture never does. The lambda
    // reads clock at each call, so a test can change the date after the form is built.
    TDaysFormTest() {
        owner.setGeometry(100, 100, 804, 775);
        form = new TDaysForm(&owner, [this] { return clock; });
    }

    // These three return null for a name or type that doesn't match; type checks for that before
    // it uses the edit.
    QLineEdit* edit(const QString& name) const { return form->findChild<QLineEdit*>(name); }
    UpDown* upDown(const QString& name) const { return form->findChild<UpDown*>(name); }
    QPushButton* button(const QString& name) const { return form->findChild<QPushButton*>(name); }

    // Types over the edit's whole text, one keystroke at a time as a user would.
    void type(const QString& editName, const QString& keys) {
        // The ASSERT leaves only this helper, not the test that called it. With the whole text
        // selected, the first key replaces it and the later ones add to it, so the form sees each
        // half-typed value: "2016" passes through "2", "20" and "201".
        QLineEdit* target = edit(editName);
        ASSERT_NE(target, nullptr) << editName.toStdString();
        target->selectAll();
        QTest::keyClicks(target, keys);
    }
    // Leaves the edit blank, which the form puts up with until the next calculation.
    void empty(const QString& editName) {
        edit(editName)->selectAll();
        QTest::keyClick(edit(editName), Qt::Key_Backspace);
    }

    // The day goes last because it is limited by the month and year already in place. Typed first,
    // a 31 would be measured against the old month, and be replaced if that were February.
    void enter(const QString& side, Date date) {
        type((Name("E", side, "year")), QString::number(date.year));
        type((Name("E", side, "month")), QString::number(date.month));
        type((Name("E", side, "day")), QString::number(date.day));
    }

    // The texts exactly as they stand, without padding: 2014-2-28, or 20--1 when the month is
    // blank.
    QString shown(const QString& side) const {
        return edit((Name("E", side, "year")))->text() + u'-' +
               edit((Name("E", side, "month")))->text() + u'-' +
               edit((Name("E", side, "day")))->text();
    }

    QString calculate() {
        QTest::mouseClick(button("BTNcalc"), Qt::LeftButton);
        return edit("Edays")->text();
    }

    // Declared before owner, so it is destroyed after owner and the form that owner deletes: the
    // form's lambda never outlives the date it reads.
    QDate clock{2014, 1, 1};
    QWidget owner;
    TDaysForm* form = nullptr;
};

// The count leaves out one end, so the same date twice gives 0, and the order of the dates doesn't
// matter. For the whole range, 81 years of 365 days and 20 leap days make 29585 days, one more
// than the 29584 between its ends.
TEST_F(TDaysFormTest, CountsTheDaysBetweenTwoDatesEitherWayRound) {
    const struct {
        Date from, to;
        const char* days;
    } cases[] = {
        {{2014, 1, 1}, {2014, 1, 1}, "0"},       {{2014, 1, 1}, {2014, 1, 2}, "1"},
        {{2014, 1, 2}, {2014, 1, 1}, "1"},       {{2012, 2, 28}, {2012, 3, 1}, "2"},
        {{2014, 1, 1}, {2015, 1, 1}, "365"},     {{1970, 1, 1}, {2050, 12, 31}, "29584"},
        {{2050, 12, 31}, {1970, 1, 1}, "29584"}, {{2016, 2, 29}, {2016, 3, 1}, "1"},
    };
    for (const auto& c : cases) {
        enter(QStringLiteral("from"), c.from);
        enter(QStringLiteral("to"), c.to);
        EXPECT_EQ(calculate(), QString::fromLatin1(c.days))
            << shown(QStringLiteral("from")).toStdString() << " .. "
            << shown(QStringLiteral("to")).toStdString();
    }
}

TEST_F(TDaysFormTest, DayIsLimitedToTheMonthAsMonthAndYearChange) {
    enter(QStringLiteral("from"), {2014, 1, 31});
    type("Efrommonth", QStringLiteral("2"));
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("2014-2-28"));
    EXPECT_EQ(upDown("UDfromday")->maximum(), 28);

    // A longer month raises the limit but not the day: 28 stays 28 when 2016 makes 29 possible.
    type("Efromyear", QStringLiteral("2016"));
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("2016-2-28"));
    EXPECT_EQ(upDown("UDfromday")->maximum(), 29);

    // The "to" date has its own limit.
    EXPECT_EQ(upDown("UDtoday")->maximum(), 31);
    // April brings the limit of the "to" day down from 31 to 30.
    enter(QStringLiteral("to"), {2015, 4, 30});
    EXPECT_EQ(upDown("UDtoday")->maximum(), 30);
}

// A value out of range gives way to a fixed one, not to the nearest limit or the value before.
// Years start at 2015 here and still become 2014. Incomplete years such as "196" are left alone;
// the fourth key makes 1969 and triggers the change.
TEST_F(TDaysFormTest, UnusableInputIsReplacedAtOnce) {
    const struct {
        const char* setUpMonth; // the from-month before typing, for the day's limit
        const char* editName;
        const char* keys;
        const char* expectedText;
        qint16 expectedPosition;
    } cases[] = {
        {"2", "Efromday", "30", "1", 1},  // 30 is beyond February, so 1, not 28
        {"1", "Efrommonth", "0", "1", 1}, // a leading zero is replaced at the first key
        {"1", "Efrommonth", "13", "1", 1},        {"1", "Efromyear", "1969", "2014", 2014},
        {"1", "Efromyear", "2051", "2014", 2014}, {"1", "Etomonth", "0", "1", 1},
        {"1", "Etoyear", "2051", "2014", 2014},
    };
    for (const auto& c : cases) {
        // The form is the same for all rows, so both dates are put back first. Then setUpMonth
        // sets the limit: with month 2 of 2015 it is 28, so "3" is accepted and "30" becomes 1.
        enter(QStringLiteral("from"), {2015, 6, 15});
        enter(QStringLiteral("to"), {2015, 6, 15});
        type("Efrommonth", QString::fromLatin1(c.setUpMonth));
        type(c.editName, QString::fromLatin1(c.keys));
        EXPECT_EQ(edit(c.editName)->text(), QString::fromLatin1(c.expectedText))
            << c.editName << " " << c.keys;
        // Dropping the E turns "Efromday" into "UDfromday". The up-down holds a value of its own,
        // which must follow the replaced text.
        const QString upDownName = QStringLiteral("UD") + QString::fromLatin1(c.editName).mid(1);
        EXPECT_EQ(form->findChild<UpDown*>(upDownName)->position(), c.expectedPosition);
    }
}

TEST_F(TDaysFormTest, CalculateRefillsIncompleteEditsFromTheirUpDowns) {
    enter(QStringLiteral("from"), {2016, 3, 1});
    enter(QStringLiteral("to"), {2016, 3, 5});
    // "20" is no full year, so the up-down keeps 2016 while the edit shows what was typed. The two
    // emptied edits likewise leave 3 and 5 in theirs, and the calculation takes its values from
    // there.
    type("Efromyear", QStringLiteral("20"));
    empty("Efrommonth");
    empty("Etoday");
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("20--1"));

    EXPECT_EQ(calculate(), QStringLiteral("4"));
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("2016-3-1"));
    EXPECT_EQ(shown(QStringLiteral("to")), QStringLiteral("2016-3-5"));
}

TEST_F(TDaysFormTest, ClosingHidesAndKeepsDatesAndResult) {
    owner.show();
    form->show();
    enter(QStringLiteral("from"), {2012, 2, 28});
    enter(QStringLiteral("to"), {2012, 3, 1});
    ASSERT_EQ(calculate(), QStringLiteral("2"));

    QTest::mouseClick(button("BTNclose"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("2012-2-28"));
    EXPECT_EQ(shown(QStringLiteral("to")), QStringLiteral("2012-3-1"));
    EXPECT_EQ(edit("Edays")->text(), QStringLiteral("2"));

    form->close(); // what the close box does
    EXPECT_FALSE(form->isVisible());
    // A form deleted on close would no longer be found among the owner's children, and the show
    // below would use a dead pointer.
    EXPECT_EQ(owner.findChild<TDaysForm*>(), form) << "still alive, still owned";
    form->show();
    EXPECT_EQ(edit("Edays")->text(), QStringLiteral("2"));
}

TEST_F(TDaysFormTest, TodayButtonsReadTheClockAtEachClick) {
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("2014-1-1"));
    EXPECT_EQ(shown(QStringLiteral("to")), QStringLiteral("2014-1-1"));

    // From 31 March 2014 to 29 February 2016 all three parts change, and the day is only possible
    // in a leap year, so the limit must follow the new month and year for 29 to stand.
    enter(QStringLiteral("from"), {2014, 3, 31});
    clock = QDate(2016, 2, 29);
    QTest::mouseClick(button("BTNfromtoday"), Qt::LeftButton);
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("2016-2-29"));
    EXPECT_EQ(upDown("UDfromday")->maximum(), 29);

    // A second date for the second button: a form that remembered the date of its start or of the
    // first click would fail here.
    clock = QDate(2020, 12, 31);
    QTest::mouseClick(button("BTNtotoday"), Qt::LeftButton);
    EXPECT_EQ(shown(QStringLiteral("to")), QStringLiteral("2020-12-31"));
    EXPECT_EQ(calculate(), QString::number(QDate(2016, 2, 29).daysTo(QDate(2020, 12, 31))));
}

TEST(TDaysFormStart, BothDatesStartAtTheClocksDateWithTheDayLimited) {
    QWidget owner;
    // Built outside the fixture, whose form has already started at 2014-1-1. The form is declared
    // after its owner so that it goes first; the other way round the owner would delete an object
    // on the stack.
    TDaysForm form(&owner, [] { return QDate(2016, 2, 29); });
    for (const char* side : {"from", "to"}) {
        const QString s = QString::fromLatin1(side);
        EXPECT_EQ(form.findChild<QLineEdit*>(Name("E", s, "year"))->text(), QStringLiteral("2016"));
        EXPECT_EQ(form.findChild<QLineEdit*>(Name("E", s, "month"))->text(), QStringLiteral("2"));
        EXPECT_EQ(form.findChild<QLineEdit*>(Name("E", s, "day"))->text(), QStringLiteral("29"));
        EXPECT_EQ(form.findChild<UpDown*>(Name("UD", s, "day"))->maximum(), 29);
    }
}

TEST_F(TDaysFormTest, IsAFixedSeparateWindowCentredOverItsOwnerAtFirst) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("日数計算"));
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->parentWidget(), &owner);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->font().pixelSize(), 11);

    owner.show();
    form->show();
    EXPECT_EQ(form->size(), QSize(515, 105));
    // Equal minimum and maximum sizes are what keep the user from resizing it.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // Centres are whole pixels, so odd and even sizes can't match exactly; two pixels in all are
    // allowed for rounding.
    EXPECT_LE((form->geometry().center() - owner.geometry().center()).manhattanLength(), 2);
    EXPECT_FALSE(form->isModal());

    // Only the first showing centres the form. A later one must leave a moved form alone.
    form->move(10, 20);
    form->hide();
    form->show();
    EXPECT_EQ(form->pos(), QPoint(10, 20)) << "reopens where the user left it";
}

TEST_F(TDaysFormTest, TabGoesThroughTheDatesThenTheButtonsThenTheResult) {
    form->show();
    QApplication::setActiveWindow(form);
    edit("Efromyear")->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // There are eleven stops, so the eleventh Tab comes back to the first edit and the list has
    // twelve names. The up-downs are not among them.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"Efromyear", "Efrommonth", "Efromday", "BTNfromtoday", "Etoyear",
                                  "Etomonth", "Etoday", "BTNtotoday", "BTNcalc", "BTNclose",
                                  "Edays", "Efromyear"}));
}

// Positions are relative to each widget's parent, so those of the edits count from their panel.
// Each up-down starts where its edit ends: 2 + 37 = 39 for the year, 78 + 22 = 100 for the month.
TEST_F(TDaysFormTest, ControlsSitWhereTheLayoutPutsThem) {
    const struct {
        const char* name;
        QRect geometry;
    } cases[] = {
        {"Pfrom", {4, 8, 197, 53}},      {"Pto", {220, 8, 197, 53}},
        {"Efromyear", {2, 2, 37, 21}},   {"UDfromyear", {39, 2, 16, 21}},
        {"Etomonth", {78, 2, 22, 21}},   {"UDtomonth", {100, 2, 16, 21}},
        {"Efromday", {139, 2, 22, 21}},  {"UDfromday", {161, 2, 16, 21}},
        {"BTNtotoday", {2, 27, 45, 23}}, {"Edays", {428, 10, 50, 21}},
        {"BTNcalc", {148, 74, 100, 23}}, {"BTNclose", {263, 74, 100, 23}},
    };
    for (const auto& c : cases) {
        const QWidget* widget = form->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(form->findChild<QWidget*>("Ltoday")->pos(), QPoint(181, 5));
    EXPECT_EQ(form->findChild<QWidget*>("Lft")->pos(), QPoint(205, 13));
    EXPECT_EQ(button("BTNcalc")->text(), QStringLiteral("日数を求める(&D)"));
    EXPECT_EQ(button("BTNclose")->text(), QStringLiteral("閉じる(&C)"));
}

TEST_F(TDaysFormTest, EnterPressesTheFocusedButtonAndEscapeDoesNothing) {
    form->show();
    form->activateWindow();
    // Key and focus checks need the window to be active, which a window system grants some time
    // after the request.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    clock = QDate(2020, 5, 6);
    button("BTNfromtoday")->setFocus();
    QTest::keyClick(button("BTNfromtoday"), Qt::Key_Return);
    EXPECT_EQ(shown(QStringLiteral("from")), QStringLiteral("2020-5-6"));
    edit("Etoday")->setFocus();
    // The keypad's Enter is a key code of its own, apart from Key_Return. Nothing has been
    // calculated in this test, so an Edays still empty shows that BTNcalc was not pressed.
    QTest::keyClick(edit("Etoday"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(edit("Edays")->text(), QString()); // Enter in an edit presses no button
    // A QDialog closes on Escape by default; this form must stay open.
    QTest::keyClick(edit("Etoday"), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    button("BTNclose")->setFocus();
    QTest::keyClick(button("BTNclose"), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace tavrene
