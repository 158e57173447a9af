// The questions before an event is changed, answered as the user would: the text, which
// button Enter and Escape press, and what each answer returns.

#include "events/EventQuestions.h"
#include "DialogTestSupport.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

using tavrene::testing::WhenShown;

QPushButton* Button(QMessageBox* box, const char* name) {
    auto* button = box->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

TEST(EventQuestionsTest, TheScopeQuestionNamesTheEventAndTheAction) {
    const struct {
        EditAction action;
        const char* summary;
        const char* text;
    } cases[] = {
        {EditAction::Change, "定例", "「定例」は繰り返しの予定です。どれを変更しますか?"},
        {EditAction::Move, "定例", "「定例」は繰り返しの予定です。どれを移動しますか?"},
        {EditAction::Delete, "", "(件名なし)は繰り返しの予定です。どれを削除しますか?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString text;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            EXPECT_EQ(box->defaultButton(), Button(box, "BTNoccurrence"));
            EXPECT_EQ(Button(box, "BTNseries")->accessibleName(), QStringLiteral("すべての予定"));
            Button(box, "BTNseries")->click();
        });
        EXPECT_EQ(AskEditScope(nullptr, QString::fromUtf8(c.summary), c.action), EditScope::Series);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(EventQuestionsTest, EnterTakesThisOneAndEscapeCancels) {
    const struct {
        Qt::Key key;
        EditScope scope;
    } cases[] = {{Qt::Key_Return, EditScope::Occurrence}, {Qt::Key_Escape, EditScope::Cancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        WhenShown<QMessageBox>([&](QMessageBox* box) { QTest::keyClick(box, c.key); });
        EXPECT_EQ(AskEditScope(nullptr, QStringLiteral("定例"), EditAction::Change), c.scope);
    }
}

TEST(EventQuestionsTest, DeleteIsConfirmedOnlyByItsButton) {
    const struct {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        bool confirmed;
    } cases[] = {
        {"delete", [](QMessageBox* box) { Button(box, "BTNdelete")->click(); }, true},
        {"enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
        {"escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString text;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            EXPECT_EQ(Button(box, "BTNdelete")->accessibleName(), QStringLiteral("削除"));
            c.answer(box);
        });
        EXPECT_EQ(ConfirmDelete(nullptr, QStringLiteral("歯医者")), c.confirmed);
        EXPECT_EQ(text, QStringLiteral("「歯医者」を削除しますか?"));
    }
}

} // namespace
} // namespace tavrene
