#pragma once
// A graph view for widget tests: an AnzaWindow of a given client size on a document, shown on
// Qt's offscreen platform (96 pixels per inch, no printer: a 9 x 7 inch page), with the scripted
// host answering the core's questions.
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "support/ScriptedHost.h"
#include "support/WidgetApplication.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

class ViewTest : public ::testing::Test {
protected:
    // Opens a view of client size width x height on document (a new graph when null).
    void Open(int width, int height, std::unique_ptr<AnzaDoc> loaded = nullptr)
    {
        document = loaded ? std::move(loaded) : std::make_unique<AnzaDoc>(host);
        view = std::make_unique<AnzaWindow>(*document, printers, 1.0f);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(width, height);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Opens the example graph file name.
    void OpenExample(const char* name, int width, int height)
    {
        Open(width, height, OpenGraphFile(std::string(PLOTANZA_EXAMPLES) + "/" + name, host));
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
            QMouseEvent move(QEvent::MouseMove, at, Client()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(Client(), &move);
        }
        QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
    }
    QRgb PixelAt(int x, int y) { return view->Picture().pixel(int(x * view->Picture().devicePixelRatio()), int(y * view->Picture().devicePixelRatio())) & 0xFFFFFF; }

    ScriptedHost host;
    PrinterSetup printers;
    std::unique_ptr<AnzaDoc> document;
    std::unique_ptr<AnzaWindow> view;
};
