/*
 * Holds one view of a graph in an MDI window and asks the closing callback before it closes,
 * unless CloseForced has set the flag first.
 */
#include "shell/GraphFrame.h"

#include <QCloseEvent>

#include "platform/qt/PathText.h"
#include "shell/ToolIcons.h"

GraphFrame::GraphFrame(GraphDocument& document, const GraphViewFactory& makeView,
                       std::function<bool(GraphDocument&)> closing, QWidget* parent)
    : QMdiSubWindow(parent), document(document), closing(std::move(closing))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    view = makeView(document.Doc(), this);
    setWidget(view.widget);
    SetNumber(0, 1);
}

// Deleting the child also detaches it from this window, so the base destructor does not delete it
// again.
GraphFrame::~GraphFrame() { delete view.widget; }

ActiveViewState GraphFrame::ViewState() const
{
    // A view without these callbacks reports an empty rectangle and no selection.
    return {view.page, view.focusRect ? view.focusRect() : Rect{}, view.anySelected && view.anySelected()};
}

void GraphFrame::SetNumber(int number, int count)
{
    const QString title = PathToQString(document.Title());
    setWindowTitle(count > 1 ? QString("%1:%2").arg(title).arg(number) : title);
}

void GraphFrame::CloseForced()
{
    forced = true;
    close();
}

void GraphFrame::closeEvent(QCloseEvent* event)
{
    if (!forced && !closing(document)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
