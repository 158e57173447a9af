#include "platform/DigitEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST(DigitEdit, TakesOnlyAsciiDigitsUpToItsLength) {
    QWidget host;
    QLineEdit* edit = MakeDigitEdit(&host, 4);
    EXPECT_EQ(edit->parent(), &host);
    QTest::keyClicks(edit, QStringLiteral("1a-2 "));
    // A full-width digit, as an input method would deliver it.
    QKeyEvent fullWidth(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("３"));
    QApplication::sendEvent(edit, &fullWidth);
    QTest::keyClicks(edit, QStringLiteral("3456"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));
}

} // namespace
} // namespace tavrene
