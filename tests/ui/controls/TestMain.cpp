#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

// The control tests run in-process on Qt's offscreen platform, with one application object for
// the whole run, also when CTest only lists the tests.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
