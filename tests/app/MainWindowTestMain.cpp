/*
 * Runs the GoogleTest cases under one QApplication, which their widgets need.
 */
#include "render/PageFonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Done before any test draws a page.
    tavrene::RegisterPageFontSubstitution();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
