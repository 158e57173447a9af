#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Processes and the instance channel want an application object; no window is made here.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
