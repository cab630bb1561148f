#pragma once
// The MDI child window of a graph: one page view of a GraphDocument. Closing the last window of
// a document closes the document, after its save prompt.
#include <QMdiSubWindow>
#include <functional>
#include <optional>
#include <string>

#include "shell/GraphDocument.h"

class CommandTable;
class PageView;

// A page view as the graph window holds it: the widget, its page-view interface, its commands
// and its selection state.
struct GraphView {
    QWidget* widget = nullptr;            // owned by the frame once it is shown there
    PageView* page = nullptr;
    const CommandTable* commands = nullptr;
    std::function<Rect()> focusRect;      // client pixels, all zero without one
    std::function<bool()> anySelected;
    std::function<std::optional<std::string>()> verbText;  // the verb item's text now; nothing: its resource text
};

// Makes the page view of document for a new window.
using GraphViewFactory = std::function<GraphView(AnzaDoc& document, QWidget* parent)>;

class GraphFrame : public QMdiSubWindow {
public:
    // closeDocument is asked when the last window of document closes: true lets it close (the
    // save prompt was answered), and the owner then drops the document.
    // The window's view is made by makeView.
    GraphFrame(GraphDocument& document, const GraphViewFactory& makeView, std::function<bool(GraphDocument&)> closing,
               QWidget* parent = nullptr);
    // The view goes first, so that whoever hears of the frame's end may drop the document.
    ~GraphFrame() override;

    GraphDocument& Document() { return document; }
    const GraphView& View() const { return view; }
    ActiveViewState ViewState() const;

    // The caption: the document's title, with ":n" when the document has several windows.
    void SetNumber(int number, int count);
    // Closes without the save prompt (the document is closing).
    void CloseForced();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    GraphDocument& document;
    GraphView view;
    std::function<bool(GraphDocument&)> closing;
    bool forced = false;
};
