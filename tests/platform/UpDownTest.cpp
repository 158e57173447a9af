/*
 * Drives an up-down control and its associated edit from both sides: typed text moves the
 * position, and clicks, keys, wheel turns and calls move the position and rewrite the edit. The
 * fixture logs text changes and both signals in one list, so the tests can check their order as
 * well as their values. Further tests do without the fixture to cover the full 16-bit range, a
 * control with no edit, and the parsing of text.
 */
#include "platform/UpDown.h"
#include "platform/DigitEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>

namespace tavrene {
namespace {

// A year edit bound to its up-down as the dialogs use them: 1970..2050 at 2014.
class UpDownTest : public testing::Test {
  protected:
    // The range is set before the position, which is clamped to it. The logging connections come
    // after the edit is filled and associated, so the log and the counter start empty for the
    // first test step.
    UpDownTest() {
        edit = MakeDigitEdit(&host, 4);
        edit->setGeometry(0, 0, 37, 21);
        edit->setText(QStringLiteral("2014"));
        upDown = new UpDown(&host);
        upDown->setGeometry(37, 0, 16, 21);
        upDown->setRange(1970, 2050);
        upDown->setPosition(2014);
        upDown->setAssociate(edit);
        QObject::connect(edit, &QLineEdit::textChanged, &host, [this](const QString& text) {
            ++textChanges;
            log << QStringLiteral("text %1").arg(text);
        });
        QObject::connect(upDown, &UpDown::changing, &host, [this](qint16 before) {
            log << QStringLiteral("changing %1 at %2").arg(before).arg(upDown->position());
        });
        QObject::connect(upDown, &UpDown::clicked, &host, [this](bool up) {
            log << QStringLiteral("clicked %1 at %2")
                       .arg(up ? QStringLiteral("up") : QStringLiteral("down"))
                       .arg(upDown->position());
        });
        host.show();
    }

    void typeYear(const QString& text) {
        // Keys are sent one at a time, so the up-down sees each partial text on the way, the empty
        // one included.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Qt counts a wheel turn in eighths of a degree, and 120 is one notch of a common mouse. The
    // event goes straight to the edit, so neither the real pointer nor the focus matters.
    void wheel(int deltaY) {
        const QPointF at(5, 5);
        QWheelEvent event(at, edit->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit, &event);
    }

    QWidget host;
    QLineEdit* edit = nullptr;
    UpDown* upDown = nullptr;
    int textChanges = 0;
    QStringList log;
};

TEST_F(UpDownTest, TypedYearBecomesThePositionOnlyWhenCompleteAndInRange) {
    edit->clear();
    // The partial texts 2, 20 and 201 are numbers too, but lie below 1970, so the position stays
    // at 2014 until the fourth digit.
    for (const QChar digit : QStringLiteral("2016")) {
        EXPECT_EQ(upDown->position(), 2014) << "before " << edit->text().toStdString();
        QTest::keyClick(edit, digit.toLatin1());
    }
    EXPECT_EQ(upDown->position(), 2016);
    EXPECT_EQ(edit->text(), QStringLiteral("2016"));
}

TEST_F(UpDownTest, TextOutOfRangeOrNotANumberLeavesThePosition) {
    // The first two miss the range by one at either end; the others are empty or break the plain
    // decimal form.
    for (const char* text : {"1969", "2051", "", "abc", "20x4", "-201", "+201", " 201"}) {
        edit->setText(QString::fromLatin1(text));
        EXPECT_EQ(upDown->position(), 2014) << text;
        EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << "the edit keeps what was typed";
    }
}

TEST_F(UpDownTest, ArrowClickWritesTheEditOnceBetweenChangingAndClicked) {
    // The control is 16 by 21, so x 8 is its middle, y 3 falls in the upper button and y 18 in the
    // lower.
    auto* up = qobject_cast<QToolButton*>(upDown->childAt(8, 3));
    auto* down = qobject_cast<QToolButton*>(upDown->childAt(8, 18));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, down);

    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(upDown->position(), 2015);
    EXPECT_EQ(textChanges, 1);
    // changing comes while the position is still the old one; by the time of clicked, both the
    // edit and the position hold the new value.
    EXPECT_EQ(log, QStringList({"changing 2014 at 2014", "text 2015", "clicked up at 2015"}));

    log.clear();
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("2013"));
    EXPECT_EQ(log, QStringList({"changing 2015 at 2015", "text 2014", "clicked down at 2014",
                                "changing 2014 at 2014", "text 2013", "clicked down at 2013"}));
}

TEST_F(UpDownTest, StepsStopAtTheLimitsWithoutRewritingTheEdit) {
    upDown->setPosition(2050);
    // Setting the position to 2050 has itself written the edit, so the records are reset before
    // the step under test.
    textChanges = 0;
    log.clear();
    upDown->stepUp();
    EXPECT_EQ(upDown->position(), 2050);
    EXPECT_EQ(textChanges, 0);
    // A step at the limit is still reported by both signals, though the position and the edit stay
    // as they were.
    EXPECT_EQ(log, QStringList({"changing 2050 at 2050", "clicked up at 2050"}));

    upDown->setPosition(1970);
    upDown->stepDown();
    EXPECT_EQ(upDown->position(), 1970);
    EXPECT_EQ(edit->text(), QStringLiteral("1970"));
}

TEST_F(UpDownTest, StepAfterUnusableTextStartsFromTheLastPosition) {
    // 20 is a number but below 1970, so the position is still 2014 and the step gives 2015, not
    // 21.
    typeYear(QStringLiteral("20"));
    upDown->stepUp();
    EXPECT_EQ(edit->text(), QStringLiteral("2015"));
}

TEST_F(UpDownTest, SetPositionClampsAndRewritesOnlyOnARealChange) {
    upDown->setPosition(2014);
    EXPECT_EQ(textChanges, 0);
    // 3000 is cut to 2050 and -5 raised to 1970. With no write for the unchanged 2014, that makes
    // two text changes in all.
    upDown->setPosition(3000);
    EXPECT_EQ(upDown->position(), 2050);
    EXPECT_EQ(edit->text(), QStringLiteral("2050"));
    upDown->setPosition(-5);
    EXPECT_EQ(edit->text(), QStringLiteral("1970"));
    EXPECT_EQ(textChanges, 2);
}

TEST_F(UpDownTest, ArrowKeysAndWheelOnTheEditStepIt) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("2015"));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("2013"));

    wheel(120);
    EXPECT_EQ(upDown->position(), 2014);
    // Two notches in one event make two steps, from 2014 to 2012.
    wheel(-240);
    EXPECT_EQ(upDown->position(), 2012);
    wheel(60); // half a notch from a touchpad waits for the other half
    EXPECT_EQ(upDown->position(), 2012);
    wheel(60);
    EXPECT_EQ(upDown->position(), 2013);
    EXPECT_EQ(edit->text(), QStringLiteral("2013"));
}

TEST_F(UpDownTest, NarrowingTheRangeClampsThePositionAndLeavesOtherTextAlone) {
    upDown->setRange(1, 31);
    upDown->setPosition(31);
    upDown->setMaximum(28);
    EXPECT_EQ(upDown->position(), 28);
    EXPECT_EQ(edit->text(), QStringLiteral("28"));

    // Emptying the edit leaves the position at 28, which still fits the new maximum of 29, so
    // nothing is written back.
    edit->clear();
    upDown->setMaximum(29);
    EXPECT_EQ(upDown->maximum(), 29);
    EXPECT_EQ(edit->text(), QString()) << "a position in range does not refill the edit";
    EXPECT_EQ(upDown->position(), 28);

    // A minimum above the maximum of 29 pushes the maximum up to 40 as well, and the position
    // follows from 28 to 40.
    upDown->setMinimum(40);
    EXPECT_EQ(upDown->minimum(), 40);
    EXPECT_EQ(upDown->maximum(), 40);
    EXPECT_EQ(upDown->position(), 40);
}

TEST(UpDownRange, FullSixteenBitRangeNeitherWrapsNorLosesTheSign) {
    QWidget host;
    auto* edit = new QLineEdit(&host);
    UpDown upDown(&host);
    upDown.setRange(-32768, 32767);
    upDown.setAssociate(edit);
    upDown.setPosition(32767);
    // In 16 bits, 32767 plus one would wrap to -32768, so the limit has to be checked in a wider
    // type or before adding. The step down from -32768 is the mirror case.
    upDown.stepUp();
    EXPECT_EQ(upDown.position(), 32767);
    upDown.setPosition(-32768);
    upDown.stepDown();
    EXPECT_EQ(upDown.position(), -32768);
    EXPECT_EQ(edit->text(), QStringLiteral("-32768"));
    edit->setText(QStringLiteral("-1234"));
    EXPECT_EQ(upDown.position(), -1234);
    // One above the largest position: cut to 16 bits it would read as -32768, but it must count as
    // out of range and leave -1234.
    edit->setText(QStringLiteral("32768"));
    EXPECT_EQ(upDown.position(), -1234);
}

TEST(UpDownRange, UnassociatedStillReportsEachStep) {
    QWidget host;
    auto* upDown = new UpDown(&host);
    upDown->setRange(0, 10);
    upDown->setPosition(3);
    QStringList log;
    QObject::connect(upDown, &UpDown::changing, &host,
                     [&](qint16 before) { log << QStringLiteral("changing %1").arg(before); });
    QObject::connect(upDown, &UpDown::clicked, &host, [&](bool up) {
        // The bool is formatted as a number, so a step up logs 1 and a step down 0.
        log << QStringLiteral("clicked %1 %2").arg(up).arg(upDown->position());
    });
    upDown->stepUp();
    upDown->stepDown();
    EXPECT_EQ(log, QStringList({"changing 3", "clicked 1 4", "changing 4", "clicked 0 3"}));
}

TEST(UpDownParse, AcceptsOnlyAPlainDecimalInteger) {
    // Leading zeros and a minus sign are accepted. The full-width digits count as digits in
    // Unicode but must be refused, and the last text is too large for a 32-bit int, so it has to
    // give no value rather than a wrapped one.
    const struct {
        const char16_t* text;
        std::optional<int> value;
    } cases[] = {
        {u"2014", 2014},
        {u"007", 7},
        {u"-7", -7},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u"+5", std::nullopt},
        {u" 5", std::nullopt},
        {u"5 ", std::nullopt},
        {u"5a", std::nullopt},
        {u"１２", std::nullopt},
        {u"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpDown::ParseInteger(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
    }
}

} // namespace
} // namespace tavrene
