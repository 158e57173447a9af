#include "platform/UpDown.h"
#include "print/TPageSetupForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tavrene {
namespace {

// The dialog over the five values the main window owns.
class PageSetupFormTest : public ::testing::Test {
  protected:
    std::int32_t scale = 100;
    std::int32_t minLeft = 42;
    std::int32_t minTop = 42;
    std::int32_t left = 150;
    std::int32_t top = 150;
    int chooserRuns = 0;
    // What the printer chooser does: a printer with new lower limits, or a cancel.
    std::int32_t chosenLimit = -1;
    // Declared last so that it is destroyed first, while the values the dialog works on and the
    // chooser's captured fixture still exist.
    std::unique_ptr<TPageSetupForm> form;

    void open() {
        // Values have to be set before this call, since the dialog takes its opening texts from
        // them. Opening again replaces the previous dialog, so a loop can start afresh for each
        // case.
        form = std::make_unique<TPageSetupForm>(nullptr, scale, minLeft, minTop, left, top,
                                                [this](QWidget*) {
                                                    ++chooserRuns;
                                                    if (chosenLimit < 0) {
                                                        return false;
                                                    }
                                                    // The limits change before the chooser returns true,
                                                    // so the dialog finds the new ones when it goes on.
                                                    minLeft = minTop = chosenLimit;
                                                    return true;
                                                });
        form->show();
    }
    QLineEdit* edit(const char* name) { return form->findChild<QLineEdit*>(name); }
    UpDown* upDown(const char* name) { return form->findChild<UpDown*>(name); }
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(name); }

    // Clears the edit first and then sends one key at a time, so the dialog reacts to the
    // intermediate texts as it would for a user. This matters for the scale, which can snap
    // halfway through a number. Length limits and input filters apply too, unlike with setText().
    void type(const char* editName, const QString& text) {
        QLineEdit* e = edit(editName);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // The arrows are told apart by their direction, not by their order among the children. FAIL()
    // leaves only this helper; the calling test carries on after the failure is recorded.
    void clickArrow(const char* upDownName, bool up) {
        for (QToolButton* arrow : upDown(upDownName)->findChildren<QToolButton*>()) {
            if (arrow->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow)) {
                QTest::mouseClick(arrow, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no arrow on " << upDownName;
    }
};

TEST_F(PageSetupFormTest, HasItsCaptionSizeControlsAndTabOrder) {
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ページ設定"));
    EXPECT_EQ(form->size(), QSize(274, 128));
    EXPECT_EQ(button("BTNok")->geometry(), QRect(47, 96, 81, 23));
    EXPECT_EQ(button("BTNok")->text(), QStringLiteral("OK(&O)"));
    EXPECT_EQ(button("BTNcancel")->geometry(), QRect(145, 96, 81, 23));
    EXPECT_EQ(button("BTNprinter")->text(), QStringLiteral("プリンタ設定(&P)…"));
    EXPECT_EQ(edit("LEleftmargin")->geometry(), QRect(49, 8, 53, 21));
    EXPECT_EQ(edit("LEtopmargin")->geometry(), QRect(49, 35, 53, 21));
    EXPECT_EQ(upDown("UDtopmargin")->geometry(), QRect(102, 35, 17, 21));
    EXPECT_EQ(edit("Escale")->geometry(), QRect(74, 65, 31, 21));
    EXPECT_EQ(upDown("UDscale")->geometry(), QRect(105, 65, 16, 21));
    // Each margin's caption ends 6 pixels left of its edit.
    const QLabel* leftLabel = form->findChild<QLabel*>("LEleftmarginLabel");
    EXPECT_EQ(leftLabel->text(), QStringLiteral("左余白"));
    // QRect::right() is the last column inside the rectangle, hence the 1 added before the gap of
    // 6.
    EXPECT_EQ(leftLabel->geometry().right() + 1 + 6, 49);
    EXPECT_EQ(form->findChild<QLabel*>("LEtopmarginLabel")->text(), QStringLiteral("上余白"));
    // A push button in a QDialog is autoDefault unless told otherwise, and Enter in an edit could
    // then press it.
    EXPECT_FALSE(button("BTNok")->autoDefault());
    EXPECT_FALSE(button("BTNcancel")->autoDefault());

    const char* order[] = {"BTNok",        "BTNcancel",   "BTNprinter",
                           "LEtopmargin",  "UDtopmargin", "LEleftmargin",
                           "UDleftmargin", "Escale",      "UDscale"};
    QWidget* w = form->findChild<QWidget*>(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        // The focus chain also holds labels and unnamed inner widgets, which are passed over. The
        // chain is a ring with named buttons in it, so the loop ends.
        while (w->objectName().isEmpty() || qobject_cast<QLabel*>(w) != nullptr) {
            w = w->nextInFocusChain();
        }
        EXPECT_EQ(w->objectName(), QString::fromLatin1(order[i]));
    }
}

TEST_F(PageSetupFormTest, OpensWithTheMarginsOrFifteenMillimetresWhenTheyAreOutOfRange) {
    struct Case {
        std::int32_t left, top;
        QString leftText, topText;
        int leftPosition, topPosition;
    };
    // The limits themselves, 42 and 4000, are accepted. A margin outside them opens as 15.0
    // without affecting the other one: 5000 beside 42 gives "15.0" and "4.2".
    const Case cases[] = {
        {150, 150, "15.0", "15.0", 150, 150},
        {5000, 42, "15.0", "4.2", 150, 42},
        {30, 4000, "15.0", "400.0", 150, 4000},
        {0, 123, "15.0", "12.3", 150, 123},
    };
    for (const Case& c : cases) {
        left = c.left;
        top = c.top;
        open();
        EXPECT_EQ(edit("LEleftmargin")->text(), c.leftText) << c.left;
        EXPECT_EQ(edit("LEtopmargin")->text(), c.topText) << c.top;
        EXPECT_EQ(upDown("UDleftmargin")->position(), c.leftPosition);
        EXPECT_EQ(upDown("UDtopmargin")->position(), c.topPosition);
        EXPECT_EQ(upDown("UDleftmargin")->minimum(), 42);
        EXPECT_EQ(upDown("UDleftmargin")->maximum(), 4000);
        EXPECT_EQ(edit("Escale")->text(), QStringLiteral("100"));
    }
}

TEST_F(PageSetupFormTest, EachArrowClickStepsWhatWasTypedByATenth) {
    struct Case {
        QString typed;
        bool up;
        QString shown;
        int position;
    };
    // The click starts from the text, not from the position, which is 150 at opening. "12.34" is
    // read as 123 and goes up to 124; "0.5" is raised to 42 first and so becomes 43. Unreadable
    // text counts as 0: up takes the stepped position 151, down ends at the limit 42.
    const Case cases[] = {
        {"20.0", true, "20.1", 201}, {"20.0", false, "19.9", 199},   {"12.34", true, "12.4", 124},
        {"4.2", false, "4.2", 42},   {"400.0", true, "400.0", 4000}, {"abc", false, "4.2", 42},
        {"abc", true, "15.1", 151},                            // the position after its step
        {"", true, "15.1", 151},     {"0.5", true, "4.3", 43}, // below the limit: read as the limit
    };
    for (const Case& c : cases) {
        for (const char* margin : {"left", "top"}) {
            const bool isLeft = std::string(margin) == "left";
            open();
            type(isLeft ? "LEleftmargin" : "LEtopmargin", c.typed);
            clickArrow(isLeft ? "UDleftmargin" : "UDtopmargin", c.up);
            EXPECT_EQ(edit(isLeft ? "LEleftmargin" : "LEtopmargin")->text(), c.shown)
                << margin << " '" << c.typed.toStdString() << "' " << (c.up ? "up" : "down");
            EXPECT_EQ(upDown(isLeft ? "UDleftmargin" : "UDtopmargin")->position(), c.position)
                << margin << " '" << c.typed.toStdString() << "'";
        }
    }
}

TEST_F(PageSetupFormTest, ClicksFollowEachOtherFromTheShownValue) {
    open();
    type("LEleftmargin", "20.0");
    clickArrow("UDleftmargin", true);
    clickArrow("UDleftmargin", true);
    clickArrow("UDleftmargin", false);
    // 20.0 goes to 20.1, 20.2 and back to 20.1, which needs the position to follow the text after
    // each click.
    EXPECT_EQ(edit("LEleftmargin")->text(), QStringLiteral("20.1"));
    // The other margin is not touched.
    EXPECT_EQ(edit("LEtopmargin")->text(), QStringLiteral("15.0"));
}

TEST_F(PageSetupFormTest, OkStoresTheMarginsAsTyped) {
    struct Case {
        QString typed;
        std::int32_t stored;
    };
    // Unlike an arrow click, OK stores 0 for text it cannot read, and a margin of 0 shows as 15.0
    // when the dialog is next opened.
    const Case cases[] = {{"12.34", 123}, {"0.5", 42}, {"1000", 0}, {"abc", 0}, {"400.0", 4000}};
    for (const Case& c : cases) {
        // Without this reset "abc" would find the 0 left by "1000" and pass even if OK wrote
        // nothing.
        left = top = 150;
        open();
        type("LEleftmargin", c.typed);
        type("LEtopmargin", c.typed);
        QTest::mouseClick(button("BTNok"), Qt::LeftButton);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(left, c.stored) << c.typed.toStdString();
        EXPECT_EQ(top, c.stored) << c.typed.toStdString();
    }
}

TEST_F(PageSetupFormTest, AMarginEditHoldsAtMostFiveCharacters) {
    open();
    type("LEleftmargin", "123456");
    // Five characters are enough for the largest margin, "400.0"; the sixth key is dropped.
    EXPECT_EQ(edit("LEleftmargin")->text(), QStringLiteral("12345"));
}

TEST_F(PageSetupFormTest, CancelAndTheCloseBoxWriteNothing) {
    for (const bool closeBox : {false, true}) {
        // The typed values below differ from these, so a value written by either way of closing
        // would show.
        left = 150;
        top = 150;
        scale = 100;
        open();
        type("LEleftmargin", "30.0");
        type("LEtopmargin", "40.0");
        type("Escale", "75");
        if (closeBox) {
            form->close();
        } else {
            QTest::mouseClick(button("BTNcancel"), Qt::LeftButton);
        }
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_EQ(left, 150);
        EXPECT_EQ(top, 150);
        EXPECT_EQ(scale, 100);
    }
}

TEST_F(PageSetupFormTest, TheScaleEditSnapsWhatIsOutOfRangeToOneHundred) {
    open();
    QLineEdit* scaleEdit = edit("Escale");
    type("Escale", "5");
    EXPECT_EQ(scaleEdit->text(), QStringLiteral("5")); // one character does nothing
    QTest::keyClicks(scaleEdit, "0");
    EXPECT_EQ(scaleEdit->text(), QStringLiteral("50"));
    type("Escale", "25");
    // The "2" alone is left as it is; at "25" the value is below 30 and becomes 100.
    EXPECT_EQ(scaleEdit->text(), QStringLiteral("100"));
    scaleEdit->setText(QStringLiteral("abc")); // as pasted past the digits-only filter
    EXPECT_EQ(scaleEdit->text(), QStringLiteral("100"));
    // '150' typed into an empty edit snaps at its second digit; the third no longer fits.
    type("Escale", "150");
    EXPECT_EQ(scaleEdit->text(), QStringLiteral("100"));
    type("Escale", "75");
    QTest::mouseClick(button("BTNok"), Qt::LeftButton);
    EXPECT_EQ(scale, 75);
}

TEST_F(PageSetupFormTest, TheScaleArrowsStopAtThirtyAndTwoHundred) {
    open();
    type("Escale", "31");
    clickArrow("UDscale", false);
    clickArrow("UDscale", false);
    EXPECT_EQ(edit("Escale")->text(), QStringLiteral("30"));
    // setText() delivers the three digits at once, so no intermediate text is judged.
    edit("Escale")->setText(QStringLiteral("199")); // typed, it would snap at "19"
    clickArrow("UDscale", true);
    // The first click reaches 200 and the second must leave it there, just as the second click
    // down stays at 30 above.
    clickArrow("UDscale", true);
    EXPECT_EQ(edit("Escale")->text(), QStringLiteral("200"));
    QTest::mouseClick(button("BTNok"), Qt::LeftButton);
    EXPECT_EQ(scale, 200);
}

TEST_F(PageSetupFormTest, AChosenPrinterRaisesTheLimitsAtOnceButLeavesTheTexts) {
    left = 50;
    open();
    // Typing does not move the arrows: the text now says 60 tenths while the position is still
    // 150.
    type("LEtopmargin", "6.0");
    chosenLimit = 100;
    QTest::mouseClick(button("BTNprinter"), Qt::LeftButton);
    EXPECT_EQ(chooserRuns, 1);
    // The left position was 50, below the new minimum of 100, and is pulled up to it. The top
    // position of 150 already lies in range and stays.
    EXPECT_EQ(upDown("UDleftmargin")->position(), 100);
    EXPECT_EQ(upDown("UDleftmargin")->minimum(), 100);
    EXPECT_EQ(upDown("UDtopmargin")->position(), 150);
    EXPECT_EQ(upDown("UDtopmargin")->minimum(), 100);
    EXPECT_EQ(edit("LEleftmargin")->text(), QStringLiteral("5.0"));
    EXPECT_EQ(edit("LEtopmargin")->text(), QStringLiteral("6.0"));
    // A click now starts from the new limit; OK raises a text below it to it.
    clickArrow("UDtopmargin", false);
    // The text "6.0" is raised to the new limit of 100, and the step down to 99 is held at 100
    // again.
    EXPECT_EQ(edit("LEtopmargin")->text(), QStringLiteral("10.0"));
    QTest::mouseClick(button("BTNok"), Qt::LeftButton);
    // The left edit still reads "5.0", so the 100 comes from OK applying the new limit to the
    // text.
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 100);
}

TEST_F(PageSetupFormTest, ACancelledPrinterChoiceChangesNothing) {
    open();
    chosenLimit = -1;
    QTest::mouseClick(button("BTNprinter"), Qt::LeftButton);
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(upDown("UDleftmargin")->minimum(), 42);
    EXPECT_EQ(upDown("UDleftmargin")->position(), 150);
}

TEST_F(PageSetupFormTest, EnterPressesTheFocusedButtonAndEscapeDoesNothing) {
    open();
    form->activateWindow();
    // Keyboard focus takes effect only in an active window, so the test waits for activation
    // before calling setFocus().
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    button("BTNprinter")->setFocus();
    QTest::keyClick(button("BTNprinter"), Qt::Key_Return);
    EXPECT_EQ(chooserRuns, 1);
    edit("LEleftmargin")->setFocus();
    QTest::keyClick(edit("LEleftmargin"), Qt::Key_Return);
    QTest::keyClick(edit("LEleftmargin"), Qt::Key_Escape);
    // A plain QDialog closes on Escape, so the dialog still being visible shows that the key was
    // held back, and that Enter in an edit set off neither OK nor cancel.
    EXPECT_TRUE(form->isVisible());
    button("BTNcancel")->setFocus();
    // The keypad's Enter is a key code of its own, apart from Key_Return, and must press the
    // focused button as well.
    QTest::keyClick(button("BTNcancel"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

} // namespace
} // namespace tavrene
