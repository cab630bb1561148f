#pragma once
// A graph view for widget tests: an AnzaWindow of a given client size on a document, shown on
// Qt's offscreen platform (96 pixels per inch, no printer: a 9 x 7 inch page), with the scripted
// host and dialogs answering the core's questions.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "axes/Axis.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"
#include "support/WidgetApplication.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

// While it lives, runs act once on the next modal dialog or popup menu when it is open (from the
// event loop that shows it); act must close it. Create it before the call that shows the dialog.
class WhenShown {
public:
    explicit WhenShown(std::function<void(QWidget*)> act) : act(std::move(act)) { Poll(); }

private:
    void Poll()
    {
        QTimer::singleShot(5, &context, [this] {
            QWidget* shown = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                 : QApplication::activeModalWidget();
            if (shown)
                act(shown);
            else
                Poll();
        });
    }

    std::function<void(QWidget*)> act;
    QObject context;  // the pending poll ends with it
};

class ViewTest : public ::testing::Test {
protected:
    // Opens a view of client size width x height on document (a new graph when null).
    void Open(int width, int height, std::unique_ptr<AnzaDoc> loaded = nullptr)
    {
        document = loaded ? std::move(loaded) : std::make_unique<AnzaDoc>(ui, programState);
        view = std::make_unique<AnzaWindow>(*document, printers, 1.0f);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(width, height);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Opens the example graph file name.
    void OpenExample(const char* name, int width, int height)
    {
        Open(width, height, OpenGraphFile(std::string(PLOTANZA_EXAMPLES) + "/" + name, ui, programState));
    }

    // Opens a new graph with one trace of a data file holding text (its axes at the default
    // place).
    Trace& OpenData(int width, int height, const std::string& text)
    {
        Open(width, height);
        std::filesystem::create_directories(directory);
        const std::string path = (directory / "data.dat").string();
        std::ofstream(path) << text;
        Trace* trace = document->OpenDataFile(path, view.get(), {}, false);
        EXPECT_NE(trace, nullptr);
        return *trace;
    }
    ~ViewTest() override
    {
        view.reset();
        std::filesystem::remove_all(directory);
    }

    template <typename T> T* Object(const std::string& name)
    {
        for (const auto& object : document->objects)
            if (object->name == name)
                return dynamic_cast<T*>(object.get());
        return nullptr;
    }
    static Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Right-clicks at p and answers the context menu with the item of text (or closes it when
    // text is empty); the texts the menu showed.
    QStringList ContextMenuAt(Point p, const QString& text)
    {
        QStringList shown;
        const WhenShown answer([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                shown << action->text();
                if (action->text() == text)
                    chosen = action;
            }
            if (chosen)
                menu->setActiveAction(chosen);
            if (chosen)
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
        });
        QTest::mousePress(Client(), Qt::RightButton, Qt::NoModifier, QPoint(p.x, p.y));
        QTest::mouseRelease(Client(), Qt::RightButton, Qt::NoModifier, QPoint(p.x, p.y));
        return shown;
    }

    QWidget* Client() { return view->viewport(); }
    void Click(Point p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Client(), button, Qt::NoModifier, QPoint(p.x, p.y));
    }
    // Presses at from, moves in steps to to and releases there.
    void Drag(Point from, Point to)
    {
        QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(from.x, from.y));
        for (int i = 1; i <= 4; ++i) {
            const QPoint at(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
            Move({at.x(), at.y()}, Qt::LeftButton);
        }
        QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
    }
    void Move(Point to, Qt::MouseButtons buttons = Qt::NoButton)
    {
        const QPoint at(to.x, to.y);
        QMouseEvent move(QEvent::MouseMove, at, Client()->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(Client(), &move);
    }
    // The colour of client pixel (x, y) of the view's picture: the image pixel under its middle.
    QRgb PixelAt(int x, int y)
    {
        const QImage& picture = view->Picture();
        const double r = picture.devicePixelRatio();
        return picture.pixel(int((x + 0.5) * r), int((y + 0.5) * r)) & 0xFFFFFF;
    }
    bool Enabled(int command) { return view->Commands().IsEnabled(command); }

    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() /
        ("plotanza-view-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(::getpid()));
    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    ProgramState programState;
    PrinterSetup printers;
    std::unique_ptr<AnzaDoc> document;
    std::unique_ptr<AnzaWindow> view;
};
