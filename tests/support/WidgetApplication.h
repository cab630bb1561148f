#pragma once
// The QApplication widget tests need, made once for the test program before the first test and
// deleted after the last, with the faces the documents name registered. Include it in every widget test file (instead of GuiApplication.h).
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "platform/qt/QtFonts.h"

class WidgetApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app = std::make_unique<QApplication>(argc, argv);
        RegisterDocumentFonts();
    }
    void TearDown() override { app.reset(); }

private:
    int argc = 1;
    char name[16] = "widget_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

inline ::testing::Environment* const widgetApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);
