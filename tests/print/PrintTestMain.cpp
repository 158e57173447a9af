#include "render/PageFonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this program outside CTest's environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifndef TAVRENE_REAL_PRINTERS
    // These tests describe a machine without printers, whatever queues this one has.
    qputenv("CUPS_SERVER", "/nonexistent/tavrene-no-cups.sock");
#endif
    QApplication app(argc, argv);
    tavrene::RegisterPageFontSubstitution();
    return RUN_ALL_TESTS();
}
