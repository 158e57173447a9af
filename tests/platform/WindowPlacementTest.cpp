// Fitting stored bounds into a screen's free area, and Qt's own texts in Japanese. Frames and
// where a window manager puts windows are tested with the real program (tests/desktop).

#include "platform/WindowPlacement.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <gtest/gtest.h>

#include <memory>

namespace tavrene {
namespace {

struct Fit {
    const char* name;
    Bounds bounds;
    QRect area;
    Bounds expected;
};

void PrintTo(const Fit& fit, std::ostream* out) {
    *out << fit.name;
}

class FitIntoAreaTest : public ::testing::TestWithParam<Fit> {};

TEST_P(FitIntoAreaTest, BoundsEndUpInsideTheArea) {
    EXPECT_EQ(WindowPlacement::FitIntoArea(GetParam().bounds, GetParam().area),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitIntoAreaTest,
    ::testing::Values(
        Fit{"Fits", {0, 0, 806, 859}, QRect(0, 0, 1280, 1024), {0, 0, 806, 859}},
        Fit{"TooTall", {0, 0, 806, 859}, QRect(0, 0, 1024, 768), {0, 0, 806, 768}},
        Fit{"TooLargeBothWays", {0, 0, 806, 859}, QRect(0, 0, 640, 480), {0, 0, 640, 480}},
        // A panel at the top and one at the left take part of the screen.
        Fit{"BelowAPanel", {0, 0, 806, 859}, QRect(40, 28, 1240, 996), {40, 28, 806, 859}},
        Fit{"BelowAPanelTooTall", {0, 0, 806, 859}, QRect(0, 28, 1280, 740), {0, 28, 806, 740}},
        Fit{"PastTheRightAndBottom",
            {900, 600, 806, 859},
            QRect(0, 0, 1280, 1024),
            {474, 165, 806, 859}},
        Fit{"SecondScreen", {0, 0, 806, 859}, QRect(1920, 0, 1280, 1024), {1920, 0, 806, 859}},
        Fit{"NoArea", {5, 6, 806, 859}, QRect(), {5, 6, 806, 859}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtTranslationsTest, QtsOwnTextsAreJapanese) {
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QString texts;
    for (const QAction* action : menu->actions()) {
        texts += action->text() + u'\n';
    }
    // Each item's text ends with its shortcut after a tab.
    EXPECT_TRUE(texts.contains(QStringLiteral("コピー(&C)\t"))) << texts.toStdString();
}

} // namespace
} // namespace tavrene
