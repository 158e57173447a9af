/*
 * Sends keys to a live dialog set up by UseDialogKeys and checks that Enter presses nothing but a
 * focused button and that Escape doesn't close the dialog. KeyDialog builds and shows the dialog
 * and counts clicks; the tests move the focus and type through Press, then read the counters and
 * the dialog's visibility.
 */
#include "platform/DialogKeys.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

// A dialog with the kinds of control the program's dialogs have, counting button presses.
struct KeyDialog {
    KeyDialog() {
        edit->setGeometry(5, 5, 60, 21);
        box->setGeometry(5, 30, 60, 17);
        first->setGeometry(5, 60, 60, 23);
        second->setGeometry(70, 60, 60, 23);
        second->setDefault(true); // made by hand; the rule takes the default away again
        QObject::connect(first, &QPushButton::clicked, [this] { ++firstPresses; });
        QObject::connect(second, &QPushButton::clicked, [this] { ++secondPresses; });
        // Called once the controls exist and the default button is set, so the rule is tested
        // against a default that is already there.
        UseDialogKeys(&dialog);
        dialog.show();
        dialog.activateWindow();
        // A widget gets real keyboard focus only in an active window, so the tests wait for that
        // before typing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void Press(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        focus->setFocus();
        QTest::keyClick(focus, key, modifiers);
    }

    // Declared before the controls because their initialisers take its address as parent; it also
    // deletes them.
    QDialog dialog;
    QLineEdit* edit = new QLineEdit(&dialog);
    QCheckBox* box = new QCheckBox(QStringLiteral("x"), &dialog);
    QPushButton* first = new QPushButton(QStringLiteral("1"), &dialog);
    QPushButton* second = new QPushButton(QStringLiteral("2"), &dialog);
    int firstPresses = 0;
    int secondPresses = 0;
};

TEST(DialogKeys, EnterAndKeypadEnterPressTheFocusedButtonOnly) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } enters[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& enter : enters) {
        // A new dialog for each key, so both counters start at 0.
        KeyDialog d;
        d.Press(d.first, enter.key, enter.modifiers);
        EXPECT_EQ(d.firstPresses, 1) << enter.key;
        EXPECT_EQ(d.secondPresses, 0) << enter.key;
        d.Press(d.edit, enter.key, enter.modifiers);
        d.Press(d.box, enter.key, enter.modifiers);
        // The sum stays at the 1 from the first button: Enter in the edit or on the check box
        // added no press.
        EXPECT_EQ(d.firstPresses + d.secondPresses, 1) << enter.key;
        d.Press(d.second, enter.key, enter.modifiers);
        EXPECT_EQ(d.secondPresses, 1) << enter.key;
        EXPECT_TRUE(d.dialog.isVisible());
    }
}

TEST(DialogKeys, EscapeLeavesTheDialogOpenWhereverTheFocusIs) {
    KeyDialog d;
    for (QWidget* focus : {static_cast<QWidget*>(d.edit), static_cast<QWidget*>(d.box),
                           static_cast<QWidget*>(d.first)}) {
        d.Press(focus, Qt::Key_Escape);
        EXPECT_TRUE(d.dialog.isVisible()) << focus->metaObject()->className();
    }
    EXPECT_EQ(d.firstPresses + d.secondPresses, 0);
}

} // namespace
} // namespace tavrene
