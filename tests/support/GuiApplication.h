#pragma once
// The QGuiApplication Qt tests need (fonts, painting), made once for the test program before the
// first test and deleted after the last. Include it in every Qt test file.
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

private:
    int argc = 1;
    char name[16] = "qt_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

inline ::testing::Environment* const guiApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);
