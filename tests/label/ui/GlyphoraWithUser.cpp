// glyphora's label server with a person at the label's window: once the window shows, the person
// types " updated" (at the caret, which an opened label has at its end) and chooses File >
// "&Update", or with PLOTANZA_TEST_LABEL_SAVE set presses Ctrl+S (Save, which sends the label
// without the extent step). Tests register this program as the server of
// glyphlabel to see an update sent from the editor's own window reach the graph.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "label/ui/CMainFrame.h"
#include "label/ui/LabelServer.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTimer person;
    person.setInterval(20);
    QObject::connect(&person, &QTimer::timeout, [&person] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* frame = qobject_cast<label::CMainFrame*>(widget);
            if (!frame || !frame->isVisible())
                continue;
            person.stop();
            QTest::keyClicks(&frame->View(), " updated");
            if (qEnvironmentVariableIsSet("PLOTANZA_TEST_LABEL_SAVE")) {
                QTest::keyClick(&frame->View(), Qt::Key_S, Qt::ControlModifier);
                return;
            }
            for (QAction* item : frame->menuBar()->actions().front()->menu()->actions())
                if (item->text() == "&Update")
                    item->trigger();
            return;
        }
    });
    person.start();
    return label::RunLabelServer(app);
}
