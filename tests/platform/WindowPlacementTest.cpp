// Fitting stored bounds into a screen's free area, what counts as a frame, a window placed by
// its frame on the offscreen platform (which frames its windows at once), and Qt's own texts in
// Japanese. Frames and where a window manager puts windows are tested with the real program
// (tests/desktop).

#include "platform/WindowPlacement.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QWidget>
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

struct FrameCase {
    const char* name;
    QMargins margins; // left, top, right, bottom
    bool isFrame;
};

void PrintTo(const FrameCase& frame, std::ostream* out) {
    *out << frame.name;
}

class IsFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(IsFrameTest, OnlyAFrameAroundTheWindowCounts) {
    EXPECT_EQ(WindowPlacement::IsFrame(GetParam().margins), GetParam().isFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsFrameTest,
    ::testing::Values(FrameCase{"None", QMargins(0, 0, 0, 0), true},
                      FrameCase{"TitleBarAndBorders", QMargins(1, 20, 1, 5), true},
                      FrameCase{"TitleBarOnly", QMargins(0, 24, 0, 0), true},
                      // Seen under openbox while it framed an 806x859 window: a 1x1 frame.
                      FrameCase{"OneByOneAroundTheWindow", QMargins(0, 0, -805, -858), false},
                      FrameCase{"LeftInside", QMargins(-1, 20, 1, 5), false},
                      FrameCase{"TopInside", QMargins(1, -20, 1, 5), false},
                      FrameCase{"RightInside", QMargins(1, 20, -1, 5), false},
                      FrameCase{"BottomInside", QMargins(1, 20, 1, -5), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
    const char* name;
    Bounds bounds;
    bool showFirst; // placed again once shown and framed, as a dialog opened anew is
};

void PrintTo(const PlacementCase& placement, std::ostream* out) {
    *out << placement.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, FrameEndsUpAtTheBounds) {
    const Bounds& bounds = GetParam().bounds;
    const QRect expected(bounds.left, bounds.top, bounds.width, bounds.height);
    QWidget window;
    auto* placement = new WindowPlacement(&window);
    if (GetParam().showFirst) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    placement->apply(bounds);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() == expected; }, 2000))
        << "frame " << window.frameGeometry().x() << ',' << window.frameGeometry().y() << ' '
        << window.frameGeometry().width() << 'x' << window.frameGeometry().height();
    // The frame has a width of its own here, so the window inside it is smaller.
    EXPECT_LT(window.width(), bounds.width);
    EXPECT_LT(window.height(), bounds.height);
    EXPECT_EQ(placement->outerBounds(), bounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest,
                         ::testing::Values(PlacementCase{"BeforeShown", {120, 80, 500, 400}, false},
                                           PlacementCase{"AtTheOrigin", {0, 0, 806, 859}, false},
                                           PlacementCase{"OnceFramed", {300, 150, 420, 360}, true}),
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
