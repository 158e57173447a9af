/*
 * Drives the tip window through showing, moving, hiding and zooming, and checks its state, place,
 * text and look after each step. The tip is given either a pointer position and a text directly or
 * a decision of the hit test, which Apply turns into showing, hiding or nothing. State carries
 * over between calls within a test, so the order of the steps matters.
 */
#include "render/HoverTip.h"

#include "PageTestSupport.h"

#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tavrene;

namespace {

class HoverTipTest : public ::testing::Test {
  protected:
    QWidget window;
    // Owned by the window, which deletes it as its child. `window` has to be declared first,
    // because members are initialised in that order.
    HoverTip* tip = new HoverTip(&window);
};

} // namespace

TEST_F(HoverTipTest, StartsHiddenAsAToolTipWindow) {
    window.show();
    EXPECT_TRUE(tip->IsTipHidden());
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->isWindow());
    EXPECT_EQ(tip->windowType(), Qt::ToolTip);
    EXPECT_EQ(tip->parentWidget(), &window);
}

TEST_F(HoverTipTest, SitsFifteenPixelsOffThePointerAndShowsTheTextItWasLastGiven) {
    tip->ShowHoverTip(QPoint(200, 300), QStringLiteral("みずのとみ"));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->IsTipHidden());
    EXPECT_EQ(tip->pos(), QPoint(215, 315));
    EXPECT_EQ(tip->TipText(), QStringLiteral("みずのとみ"));

    tip->ShowHoverTip(QPoint(210, 305), QStringLiteral("みずのとみ"));
    EXPECT_EQ(tip->pos(), QPoint(225, 320));
    EXPECT_EQ(tip->TipText(), QStringLiteral("みずのとみ"));
    // Straight onto another name, with no move between them that hid the tip.
    tip->ShowHoverTip(QPoint(230, 290), QStringLiteral("ひのとうし"));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->pos(), QPoint(245, 305));
    EXPECT_EQ(tip->TipText(), QStringLiteral("ひのとうし"));
    // A new text must also resize the tip, or a longer one would be cut off.
    EXPECT_EQ(tip->size(), tip->sizeHint());

    tip->HideHoverTip();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->IsTipHidden());
    // Hiding a hidden tip must do no harm.
    tip->HideHoverTip();
    EXPECT_TRUE(tip->IsTipHidden());

    // Negative positions occur on a screen left of the main one, so the tip must not be pushed
    // back to 0.
    tip->ShowHoverTip(QPoint(-40, 10), QStringLiteral("ひのとうし"));
    EXPECT_EQ(tip->pos(), QPoint(-25, 25));
    EXPECT_EQ(tip->TipText(), QStringLiteral("ひのとうし"));
}

TEST_F(HoverTipTest, CarriesOutTheHitTestsDecisions) {
    tip->Apply({TipAction::Keep, {}}, QPoint(10, 10));
    EXPECT_TRUE(tip->IsTipHidden());
    tip->Apply({TipAction::Show, u"かのえいぬ"}, QPoint(10, 10));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->TipText(), QStringLiteral("かのえいぬ"));
    EXPECT_EQ(tip->pos(), QPoint(25, 25));
    // Keep ignores the new pointer position too: the tip stays at (25, 25) and does not follow to
    // (65, 65).
    tip->Apply({TipAction::Keep, {}}, QPoint(50, 50));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->pos(), QPoint(25, 25));
    tip->Apply({TipAction::Hide, {}}, QPoint(50, 50));
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(HoverTipTest, LooksLikeATooltip) {
    tip->ShowHoverTip(QPoint(100, 100), QStringLiteral("みずのとみ"));
    const QSize size = tip->size();
    // Five characters of more than 10 pixels each. The upper limits catch a tip left at a default
    // window size.
    EXPECT_GT(size.width(), 5 * 10);
    EXPECT_LT(size.width(), 120);
    EXPECT_LT(size.height(), 30);
    const QImage shot = tip->grab().toImage();
    const QPalette palette = tip->findChild<QLabel*>()->palette();
    const QColor base = palette.color(QPalette::ToolTipBase);
    const QColor text = palette.color(QPalette::ToolTipText);
    // A frame in the text colour around a box in the base colour, with the text inside.
    EXPECT_EQ(shot.pixelColor(0, shot.height() / 2).rgb(), text.rgb());
    EXPECT_EQ(shot.pixelColor(2, 2).rgb(), base.rgb());
    EXPECT_GT(tavrene::test::CountTinted(shot, shot.rect(), text), 20);
}

// The tip's text grows with the page's zoom up to twice its size, and never shrinks below it;
// a shown tip takes the new size at once.
TEST_F(HoverTipTest, TextGrowsWithTheZoomUpToTwice) {
    tip->ShowHoverTip(QPoint(200, 300), QStringLiteral("旧暦 閏11月1日"));
    const QLabel* label = tip->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QSize normal = tip->size();
    const struct {
        // 50 is held at the normal 12 pixels and 300 at twice that, 24. The last row goes back to
        // 100 to show that the tip shrinks again after having grown.
        int zoom, pixels;
    } rows[] = {{50, 12}, {100, 12}, {150, 18}, {200, 24}, {300, 24}, {100, 12}};
    for (const auto& r : rows) {
        tip->setZoom(r.zoom);
        EXPECT_EQ(label->font().pixelSize(), r.pixels) << r.zoom;
        // A factor of 1.3, below the smallest growth of 1.5, leaves room for parts of the tip that
        // don't grow with the text.
        EXPECT_EQ(tip->height() > normal.height() * 1.3, r.pixels > 12) << r.zoom;
        EXPECT_EQ(tip->width() > normal.width() * 1.3, r.pixels > 12) << r.zoom;
    }
}
