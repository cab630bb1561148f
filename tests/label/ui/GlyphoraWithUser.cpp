// glyphora's label server with a person at the label's window: once the window shows, the person
// types " updated" (at the caret, which an opened label has at its end) and chooses File >
// "&Update", or with PLOTANZA_TEST_LABEL_SAVE set chooses what Ctrl+S does (Save, which sends the
// label without the extent step). Tests register this program as the server of
// glyphlabel to see an update sent from the editor's own window reach the graph.
#include <QAction>
#include <QKeySequence>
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
            // The window's action that Ctrl+S reaches, triggered as the key would (a key event
            // reaches it only while the window is active, which an offscreen run does not promise).
            if (qEnvironmentVariableIsSet("PLOTANZA_TEST_LABEL_SAVE")) {
                for (QAction* action : frame->actions())
                    if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_S)))
                        action->trigger();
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
