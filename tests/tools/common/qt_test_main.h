#pragma once
// main() of the window tests: one offscreen QApplication for all of them.
#include <gtest/gtest.h>

#include <QApplication>

#define VEXTOR_TOOLS_QT_TEST_MAIN                                  \
    int main(int argc, char** argv) {                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                   \
        QApplication app(argc, argv);                              \
        ::testing::InitGoogleTest(&argc, argv);                    \
        return RUN_ALL_TESTS();                                    \
    }
