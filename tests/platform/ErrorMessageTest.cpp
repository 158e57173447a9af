/*
 * Checks both outlets of ShowErrorMessage: a real message box, and a sink that takes the text
 * instead. The box holds up its caller until it is closed, so the first test starts timers
 * beforehand; they fire while the box is open, record its properties in seen and click its button.
 * The assertions run after the call returns.
 */
#include "platform/ErrorMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST(ErrorMessage, ShowsACriticalApplicationModalBoxWithOneOkButton) {
    // The starting values differ from the expected ones, so a property that was never recorded
    // fails its check.
    struct Seen {
        bool found = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text;
        Qt::WindowModality modality = Qt::NonModal;
        QList<QAbstractButton*> buttons;
        QMessageBox::StandardButton okRole = QMessageBox::NoButton;
    } seen;
    QWidget owner;
    QTimer poll(&owner);
    QObject::connect(&poll, &QTimer::timeout, &owner, [&] {
        // Null until a modal widget is up, and the cast also gives null for one that isn't a
        // message box; the timer then tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        // Everything is copied before the click, which closes the box. Later only the number of
        // buttons is used, not the pointers.
        seen = {true,
                box->icon(),
                box->windowTitle(),
                box->text(),
                box->windowModality(),
                box->buttons(),
                box->standardButton(box->buttons().value(0))};
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    });
    poll.start(10);
    // Should the box never be seen, close whatever box is up rather than hang the run.
    QTimer::singleShot(10000, &owner, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) != nullptr) {
                widget->close();
            }
        }
    });
    ShowErrorMessage(&owner, QStringLiteral("処理を中止します。"));

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.title, QStringLiteral("Tavrene"));
    EXPECT_EQ(seen.text, QStringLiteral("処理を中止します。"));
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_EQ(seen.buttons.size(), 1);
    EXPECT_EQ(seen.okRole, QMessageBox::Ok);
}

TEST(ErrorMessage, TestSinkTakesTheTextInsteadOfTheBox) {
    QStringList texts;
    SetErrorMessageSinkForTesting([&](const QString& text) { texts << text; });
    ShowErrorMessage(nullptr, QStringLiteral("a\nb"));
    // The sink refers to the local texts, so it has to be removed before the test ends.
    SetErrorMessageSinkForTesting({});
    EXPECT_EQ(texts, QStringList{QStringLiteral("a\nb")});
}

} // namespace
} // namespace tavrene
