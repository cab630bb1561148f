// The graph view's embedded objects: insertion into the focus rectangle and editing on a
// double click, by the verb menu item or from the object's context menu. Conversations with servers are bounded, so nothing here waits for long.
#include <QInputDialog>
#include <QMouseEvent>

#include "document/AnzaDoc.h"
#include "document/VisibleOLE.h"
#include "platform/EmbeddingRegistration.h"
#include "platform/Host.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/ProcessLauncher.h"
#include "view/AnzaWindow.h"

// Creates embedded objects and opens them in their servers, turning an EmbeddingFailure into a
// message from the host instead of letting it leave the view. The menu command for a new object
// ends in the same insertion as the label command, with the class name chosen from the
// registration store. The verb command and a double click both end in Activate, but they find
// their object differently: one by bounds equal to the focus rectangle, the other by the clicked
// point.
void AnzaWindow::OnInsertObject(const std::string& className)
{
    const Rect focus = FocusRect();
    try {
        VisibleOLE::Insert(graph, *this, *launcher, className, focus);
    } catch (const EmbeddingFailure& failure) {
        ReportEmbeddingFailure(graph.GetHost(), failure, MessageId::ErrorCreatingObject);
        return;
    }
    // Reached after a successful insertion alone, so a failure leaves the selection as it was.
    ClearSelection();
    InvalidateAll();
}

void AnzaWindow::OnInsertNewObject()
{
    const std::vector<EmbeddableClass> classes = EmbeddableClasses(RegistrationStore(RegistrationStorePath()));
    QStringList names;
    // A class without a readable name is listed under its class name. The names keep the order of
    // classes, so an index into one is valid for the other.
    for (const EmbeddableClass& c : classes)
        names << ToQString(c.readableName.empty() ? c.className : c.readableName);
    bool chosen = false;
    const QString name = QInputDialog::getItem(this, "Insert Object", "Object &Type:", names, 0, false, &chosen);
    if (!chosen)
        return;
    const qsizetype index = names.indexOf(name);
    if (index >= 0)
        OnInsertObject(classes[size_t(index)].className);
}

void AnzaWindow::Activate(VisibleOLE& object)
{
    try {
        object.Activate(*launcher);
    } catch (const EmbeddingFailure& failure) {
        ReportEmbeddingFailure(graph.GetHost(), failure, MessageId::ResourceError);
    }
}

VisibleOLE* AnzaWindow::SelectedEmbedded() const
{
    if (FocusRect().IsEmpty())
        return nullptr;
    // The bounds must match exactly; an embedded object that merely lies inside a larger focus
    // rectangle, as in a selection of several, does not count.
    for (visibleobject* object : Selection())
        if (auto* embedded = dynamic_cast<VisibleOLE*>(object); embedded && embedded->bounds == FocusRect())
            return embedded;
    return nullptr;
}

void AnzaWindow::OnObjectVerb()
{
    if (VisibleOLE* object = SelectedEmbedded())
        Activate(*object);
}

std::optional<std::string> AnzaWindow::VerbMenuText()
{
    const VisibleOLE* object = SelectedEmbedded();
    if (!object)
        return std::nullopt;
    // The leading :: selects the free function, since the member of the same name would hide it.
    return ::VerbMenuText(RegistrationStore(RegistrationStorePath()), object->Item().Kept().className);
}

void AnzaWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Vanished objects are dropped and the rest laid out first, so the hit test below uses current
    // bounds.
    ForgetVanishedObjects();
    LayOut();
    const Point p{int(event->position().x()), int(event->position().y())};
    for (visibleobject* object : Selection()) {
        if (!RectContains(object->bounds, p))
            continue;
        auto* embedded = dynamic_cast<VisibleOLE*>(object);
        // The first selected object under the point decides: if it is not embedded, the search
        // stops there, even when an embedded one lies beneath.
        if (!embedded)
            return;
        // The selection is cleared and painted away before the server starts, so its outline is
        // not left on screen meanwhile.
        ClearSelection();
        UpdateNow();
        Activate(*embedded);
        return;
    }
}
