// The about box on the offscreen platform: placement, content, picture and both ways out.

#include "app/TVersionForm.h"
#include "tests/app/DialogTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

using testing::WhenShown;

// Opens the about box through RunVersionForm and inspects it from a callback handed to WhenShown
// beforehand, as the call comes back only after the box has closed. Each callback therefore has to
// end with an input that closes the box, and the flags it sets are checked after the call. The
// last test looks at the picture alone, with no box open. IsRed wants an opaque pixel that is
// clearly red without fixing the exact shade.
bool IsRed(const QColor& c) {
    return c.alpha() == 255 && c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

TEST(VersionFormTest, ShowsNameVersionAndPictureCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(140, 90, 806, 700);
    owner.show();
    // Proves that the callback ran: if it did not, its expectations would be skipped and the test
    // would pass.
    bool shown = false;
    WhenShown<TVersionForm>([&](TVersionForm* box) {
        shown = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("バージョン情報"));
        EXPECT_EQ(box->size(), QSize(321, 107));
        const QPoint offset = box->frameGeometry().center() - owner.frameGeometry().center();
        // The sum of both distances, so an offset of (1, 1) passes and (2, 1) fails; centres in
        // whole pixels can be off by rounding.
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

        const auto* version = box->findChild<QLabel*>(QStringLiteral("Lversion"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), QStringLiteral("Tavrene Version 1.1"));
        EXPECT_EQ(version->pos(), QPoint(72, 12));

        // The picture is drawn: its red band shows through the label, its corners let the
        // dialog's background through.
        auto* picture = box->findChild<QLabel*>(QStringLiteral("Iapp"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->geometry(), QRect(12, 8, 48, 48));
        const QImage drawn = picture->grab().toImage();
        EXPECT_TRUE(IsRed(drawn.pixelColor(24, 12)));
        const QColor background = box->palette().color(QPalette::Window);
        EXPECT_EQ(drawn.pixelColor(0, 47).rgb(), background.rgb());

        auto* ok = box->findChild<QPushButton*>(QStringLiteral("OKBtn"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->geometry(), QRect(121, 72, 75, 25));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    RunVersionForm(&owner);
    EXPECT_TRUE(shown);
}

TEST(VersionFormTest, CloseBoxAndEnterOnOkEndItEscapeDoesNot) {
    for (const bool byCloseBox : {true, false}) {
        bool closed = false;
        bool openAfterEscape = false;
        WhenShown<TVersionForm>([&](TVersionForm* box) {
            auto* ok = box->findChild<QPushButton*>(QStringLiteral("OKBtn"));
            ASSERT_EQ(QApplication::focusWidget(), ok);
            QTest::keyClick(ok, Qt::Key_Escape);
            // Noted before the second input, after which the box is expected to be gone in both
            // rounds.
            openAfterEscape = box->isVisible();
            if (byCloseBox)
                box->close();
            else
                QTest::keyClick(ok, Qt::Key_Return);
            closed = !box->isVisible();
        });
        RunVersionForm(nullptr);
        EXPECT_TRUE(openAfterEscape);
        EXPECT_TRUE(closed) << (byCloseBox ? "close box" : "Enter on OK");
    }
}

TEST(VersionFormTest, PictureIsA48PixelImageWithTransparency) {
    const QImage icon(TVersionForm::IconResource());
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_TRUE(icon.hasAlphaChannel());
    // Alpha 0 at both ends of the diagonal: an image can have an alpha channel and still be opaque
    // throughout.
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(47, 47).alpha(), 0);
    EXPECT_TRUE(IsRed(icon.pixelColor(24, 12)));
    EXPECT_EQ(icon.pixelColor(11, 19).rgb(), QColor(Qt::white).rgb());
}

} // namespace
} // namespace tavrene
