#pragma once
// One open graph in the desktop program: the AnzaDoc, its file and title, the page views that
// show it, and the graph document's commands (Part of the routing chain after the active view).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CommandTable.h"
#include "platform/Geometry.h"

class AnzaDoc;
class Host;
class LogSink;
class PageView;

// What the document's commands need of the active page view: the view itself (for new traces,
// Center Page), its focus rectangle in client pixels and whether anything is selected.
struct ActiveViewState {
    PageView* view = nullptr;
    Rect focusRect;
    bool anySelected = false;
};

class GraphDocument {
public:
    // document is the graph; path its file (empty for a new graph, which is titled
    // "Planza" + untitledNumber). The analyses write to log. activeView tells the state of the
    // document's active view; savedAs hears of the document after Save As wrote it under its new
    // name (the title follows the name).
    using ActiveView = std::function<ActiveViewState(const GraphDocument&)>;
    using SavedAs = std::function<void(GraphDocument&)>;
    GraphDocument(std::unique_ptr<AnzaDoc> document, std::string path, int untitledNumber, Host& host,
                  LogSink& log, ActiveView activeView, SavedAs savedAs);
    ~GraphDocument();

    AnzaDoc& Doc() { return *document; }
    const AnzaDoc& Doc() const { return *document; }
    // The file's name part ("damped.pnz"), or "Planza1" for a new graph.
    std::string Title() const;
    const std::string& PathName() const;

    // Save: to the document's file, or through Save As without one. True when it was saved.
    bool Save();
    // Save As: the save dialog for graph files, then the file written whole. True when saved.
    bool SaveAs();
    // Before the document closes: a modified document asks "Save changes to title?" (Yes, No,
    // Cancel); true when it may close (saved, not modified, or No).
    bool SaveModified();

    // Plots the data file at path in the active view as Open Data File does once the file is
    // chosen (its File Settings dialog included).
    void OpenDataFile(const std::string& path);

    const CommandTable& Commands() const { return commands; }

private:
    bool exportCropped = false;  // the Export dialog's crop box as last confirmed
    void AddCommands();
    bool SaveTo(const std::string& path);

    std::unique_ptr<AnzaDoc> document;
    int untitledNumber;
    Host& host;
    LogSink& log;
    ActiveViewState ActiveViewNow() const { return activeView(*this); }

    ActiveView activeView;
    SavedAs savedAs;
    CommandTable commands;
};

// The resolution of a page exported as PNG from the window, dots per inch.
inline constexpr int ExportDpi = 300;

// The filter of graph files in the open and save dialogs.
inline constexpr const char* GraphFileFilter = "PLANZA Files (*.pnz)|*.pnz|All Files (*.*)|*.*||";
