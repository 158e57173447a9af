#include <QCoreApplication>
#include <gtest/gtest.h>

// The processes under test are read through the event loop, which wants an application object.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
