#pragma once
// The graph's page view: the generic page view with the page of the printer drawn as a dotted
// outline, the data readout windows, and the graph commands of the view (View Scale, Print,
// Print Preview, Data Readout, Data Zoom, Data Unzoom, Delete).
#include <QByteArray>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "view/FollowSchedule.h"
#include "view/olescr.h"

class AnzaDoc;
class DataCursorWindow;
class EmbeddingLauncher;
class FileWatcher;
class PrinterSetup;
class VisibleOLE;

class AnzaWindow : public olescr {
    Q_OBJECT
public:
    // Shows document at initialScale (the setting "Scale"), the page taken from printers. Both
    // must outlive the view.
    AnzaWindow(AnzaDoc& document, PrinterSetup& printers, float initialScale, QWidget* parent = nullptr);
    ~AnzaWindow() override;

    int PageWidth() const override { return pageWidth; }
    // The base's layout; while following, the files watched become those the traces plot now.
    void RefreshLayout() override;
    int PageHeight() const override { return pageHeight; }

    AnzaDoc& Document() { return graph; }

    // The commands (each also reachable through Commands()).
    void OnViewScale();
    void OnPrint();
    void OnPrintPreview();
    void OnDataReadout();
    void OnDataZoom();
    void OnDataUnzoom();
    // Makes a new embedded object of className in the focus rectangle through its server
    // (Insert Glyphora Label with "glyphlabel"); "Error createing new object!" when it fails,
    // "Server is still busy." when the server did not answer in time.
    void OnInsertObject(const std::string& className);
    // Copy: the selection in the program's own format, as pictures and as what the objects put
    // there themselves; "Error copying to clipboard!" with the reason when it fails. Cut: the same
    // copy ("Error cutting to clipboard!" when it fails), then, only once it succeeded, Delete.
    // Paste: the program's own format at the focus rectangle, or else an embedded object.
    void OnCopy();
    void OnCut();
    void OnPaste();
    bool CanPaste() const;
    // Insert New Object: the registered server classes to choose from, then OnInsertObject.
    void OnInsertNewObject();
    // The embedded object counted as selected: the one whose bounds equal the focus rectangle
    // (the first in the document's order), or null.
    VisibleOLE* SelectedEmbedded() const;
    // The verb menu item (enabled while SelectedEmbedded): opens that object in its server.
    void OnObjectVerb();
    // The verb menu item's text for the selected object: its verb, readable class name and
    // "&Object" as registered ("Edit Glyphora Label &Object"); nothing without one, when the
    // item keeps its resource text.
    std::optional<std::string> VerbMenuText();

    // Data > Follow Data Files, a check item of the view, off when it opens: while on, the data
    // and error files of the document are watched and read on as they change
    // (AnzaDoc::FollowFiles), the reads that change the graph at most MaxFollowsPerSecond times
    // a second, so that the views repaint no more often. A file gone, or failing, is named in the
    // status bar.
    void OnFollowDataFiles();
    bool IsFollowing() const { return watcher != nullptr; }
    static constexpr int MaxFollowsPerSecond = 10;

    // The open data readout windows, oldest first.
    const std::vector<DataCursorWindow*>& Readouts() const { return readouts; }
    // Closes every readout window of the view (their marks erased).
    void CloseReadouts();

    // Takes the page size again from the printer; repaints when it changed.
    void TakePageSize();

    // The page outline in client pixels (the printer's page at the view scale).
    Rect PageOutline() const;

    // The view scale times factor, within the View Scale dialog's limits, around client point at.
    void ZoomAround(double factor, Point at);
    // The largest view scale within the limits that shows the whole page, scrolled to it.
    void FitPageToWindow();
    // How much one wheel notch or one Ctrl++ multiplies the view scale.
    static constexpr double ZoomStep = 1.25;

protected:
    void DrawPage(DeviceContext& dc) override;
    Rect ScrollExtent() const override;
    void OnMouseMoved(Point p) override;
    void DeleteObjects(std::vector<visibleobject*> objects) override;
    bool ObjectCommand(visibleobject& object, int command) override;
    // On a selected embedded object: the selection cleared, the object opened in its server.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Ctrl with the wheel zooms around the pointer (ZoomStep a notch); without Ctrl it scrolls.
    void wheelEvent(QWheelEvent* event) override;
    // Ctrl++ (or Ctrl+=) and Ctrl+- zoom by ZoomStep around the pointer when it is over the
    // page view, else around the middle of the view; Ctrl+0 fits the page to the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class DataCursorWindow;
    void SetUpGraphCommands();
    // A readout window tells the view it closed.
    void ReadoutClosed(DataCursorWindow* window);
    // Where a readout window of size (without its frame) opens on the screen, its frame's
    // top-left corner.
    QPoint ReadoutPlace(QSize size);
    // Opens object in its server for editing (the primary verb); failures shown.
    void Activate(VisibleOLE& object);
    // Takes note of a Copy or Cut of objects placed from corner (cornerX, cornerY) inches that put
    // bytes on the clipboard in the program's format.
    void RememberCopy(const std::vector<visibleobject*>& objects, QByteArray bytes, float cornerX, float cornerY);
    // For a paste of bytes from the corner (cornerX, cornerY) inches that the last Copy or Cut of
    // this view put them on the clipboard from: how far right and down (inches, each) it goes so
    // as not to land on what is there, a quarter inch per copy there already (the originals,
    // while they stand where they were, and every earlier paste of it from that corner). None for
    // another corner or what another window copied.
    std::optional<float> PasteOffset(const QByteArray& bytes, float cornerX, float cornerY) const;

    AnzaDoc& graph;
    PrinterSetup& printers;
    int pageWidth = 0;   // screen pixels at scale 1
    int pageHeight = 0;
    std::vector<DataCursorWindow*> readouts;
    // The last Copy or Cut of this view.
    struct CopiedHere {
        QByteArray bytes;  // what it put on the clipboard in the program's format
        float cornerX = 0.0f, cornerY = 0.0f;  // inches
        struct Place {
            ObjectId id;
            float x, y;  // inches
        };
        std::vector<Place> originals;  // where what it copied stood, what places them included
        int pastesFromCorner = 0;
    };
    std::optional<CopiedHere> copiedHere;
    // A watched file changed: FollowNow at once, or at the next slot of followSchedule.
    void FollowChanged();
    // Reads the files on; when that changed the graph, slot of followSchedule is taken.
    void FollowNow(FollowSchedule::Clock::time_point slot);
    // The full paths of the files the document's traces plot or draw error bars from.
    std::vector<std::string> FollowedPaths() const;
    // Watches FollowedPaths(). A file that entered the graph (opened, pasted, undone or redone
    // back, located again) is read on soon, since it may have grown while it was not watched, and
    // so is one that an undo or redo gave other columns.
    void WatchDocumentFiles();

    std::unique_ptr<FileWatcher> watcher;
    QTimer followTimer;  // single shot: the next FollowNow, at followDue
    FollowSchedule followSchedule{std::chrono::milliseconds(1000 / MaxFollowsPerSecond)};
    FollowSchedule::Clock::time_point followDue;
    // The status bar shows what the last follow could not read; a later read that finds every
    // file clears it, so a file that came back is not still named as gone.
    bool followTroubleShown = false;
    // Starts the servers registered for embedded objects' classes.
    std::unique_ptr<EmbeddingLauncher> launcher;
};
