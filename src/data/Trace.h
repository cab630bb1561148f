#pragma once
// A page object plotting one column of a data file against another: a line through the points,
// a symbol at each point, or both, inside the frame spanned by one X and one Y axis.
//
// Ownership. The trace points to its ColumnFile (owned by the document's filelist) and to its
// two axes (owned by the document's objects, possibly shared with other traces); it owns only
// its cached axis copies, its zoom copies and its points. A trace made with new axes
// (MakeWithNewAxes) comes with them in a NewTrace: the trace already points to them, and the
// caller appends trace, X axis and Y axis to the document's objects in that order, or deletes
// the two axes after pointing the trace at other axes.
//
// Units. The trace origin (x, y) is the corner where its axes start, in inches. Points are
// logical units (1/1000 inch) relative to that origin, each coordinate within +-32757, kept as
// 16-bit coordinates (4 bytes a point).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "axes/Axis.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "base/FreshPages.h"
#include "model/CommandIds.h"
#include "model/visibleobject.h"
#include "platform/Color.h"
#include "platform/FontDescription.h"
#include "platform/PenDescription.h"

class ColumnFile;
class DataColumn;
class Host;
struct DataFilePreview;
struct DialogRefusal;
struct LineFormat;
struct TraceFormat;

// A point in data units.
struct DataPoint {
    double x = 0.0;
    double y = 0.0;
};

class Trace : public visibleobject {
public:
    // Page coordinates beyond this many logical units are clamped to it: every point stays 10
    // units inside the 16-bit range, so far-off points land beyond the frame and are clipped.
    static constexpr int PointLimit = 32757;
    // Most points of one polyline of a patterned line; the dash pattern runs on across them.
    static constexpr size_t PolylineLimit = 4096;

    // A trace made together with its own new axes, which nobody owns yet.
    struct NewTrace {
        std::unique_ptr<Trace> trace;
        std::unique_ptr<XAxis> xAxis;  // trace->xAxis
        std::unique_ptr<YAxis> yAxis;  // trace->yAxis
    };

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the visibleobject record; file, xAxis, yAxis as references; xColumnNumber,
    // yColumnNumber; axisLimits; sortOnX; pen flag and the 10-byte pen; symbol flag and, when
    // set, the 50-byte font, symbolChar, symbolPointSize, symbolColor; lineWidth. A state record
    // also holds the symbol settings while no symbols are drawn and the zoom copies; loaded, it
    // keeps the columns and points unless the file, column numbers or sorting change.
    void Serialize(Archive& ar) override;

    // Used when loading: no file, no axes, column numbers 0, the black pen, no symbols, the
    // symbol character setting.
    Trace();
    // A trace on file against the given axes (not owned), in view: columns 1 and 2, bound at once
    // (BindColumns tells the person about a column the file lacks).
    Trace(PageView* view, ColumnFile& file, Axis& xAxis, Axis& yAxis);
    // Everything of source except points, zoom copies and cursor mark; file and axes shared.
    Trace(const Trace& source);
    Trace& operator=(const Trace&) = delete;
    ~Trace() override;

    // A trace on file with a new X and Y axis for view at the origin setting, named by their
    // counters. view must show a document: the names count on in its program.
    static NewTrace MakeWithNewAxes(PageView* view, ColumnFile& file);
    // The same with the axes fitted into focusRect (client pixels of view): both start at its
    // bottom-left corner and span its width and height.
    static NewTrace MakeInFocusRect(PageView* view, ColumnFile& file, const Rect& focusRect);

    // Counter, "-" and the file name after the last separator ("3-RUN1.DAT"), the program-wide
    // counter advancing until the document reports the name free; the whole path when it holds
    // no separator; "Untitled" without a file.
    void MakeDefaultName() override;
    // PlotData with the trace's pen, the origin at the trace origin. After a layout pass
    // (Recalculate) it changes nothing and asks nothing.
    void Draw(DeviceContext& dc) override;
    // BindColumns, then as Draw with the pen lineWidth wide (one device pixel for 0) and a
    // transparent background.
    void Print(DeviceContext& dc) override;
    // The pen as printed: lineWidth inches rounded up to logical units (0, one device pixel, for
    // 0), the pen's style and colour. The trace must have a pen.
    PenDescription PrintedPen() const;
    // The frame spanned by the two axes, through the owner's mapping; unchanged without owner or
    // axes.
    void ComputeBounds() override;
    // The trace's part of a view's layout pass: BindColumns (which tells the person about a
    // column the file lacks), ComputeBounds, then the points computed when they are not current
    // (ComputePoints, which lays out the axes' automatic limits first), axisLimits from the axes.
    void Recalculate() override;
    // True when the points were computed for the axes' mapping as it is now.
    bool PointsCurrent() const;
    // The data settings dialog (File Settings) on the trace itself, then ComputeBounds; Cancel
    // restores the trace from a backup (AssignTrace), keeping axes made or formatted meanwhile.
    // False without a file or when cancelled.
    bool EditProperties(const Dialogs& dialogs) override { return EditProperties(dialogs, nullptr); }
    // The same, the dialog showing preview (how the file was read) when one is given.
    bool EditProperties(const Dialogs& dialogs, const DataFilePreview* preview);
    // Its two axes.
    std::vector<visibleobject*> PlacedBy() const override;
    // False for the trace's own axes.
    bool IsIndependentOf(const visibleobject* other) const override;
    // When removed is xAxis (yAxis): the first other axis of the document with the same angle
    // takes its place; with none, a new axis spanning the data does, and is returned for the
    // list to append. Null otherwise.
    std::unique_ptr<visibleobject> OnObjectRemoved(visibleobject* removed) override;
    // Asks the document to repaint the trace in all views.
    bool InvalidateSelection(DeviceContext& dc) override;
    int ContextMenuId() const override { return MenuId::Trace; }
    // The commands of the menu "TRACE" (true when the trace or the document changed); false for
    // any other command.
    bool OnContextCommand(int command, const Dialogs& dialogs) override;

    // Draws line, symbols and cursor mark on dc, whose logical (0, 0) is the trace origin,
    // clipped to the frame. Computes the points when they are not current (never after a
    // layout pass); draws nothing when they cannot be computed.
    virtual void PlotData(DeviceContext& dc);
    // SyncLocation, then fetches the columns, lowering a column number the file lacks to its
    // last column with text 109 shown through the owner's document. Should that fail, the trace
    // is left without columns.
    virtual void BindColumns();
    // True when the trace plots columns of its file, which Reread Data reads again.
    virtual bool ColumnsFromFile() const;
    // Lets go of the columns bound from file, and so of the points, before file's columns are
    // replaced; the next BindColumns binds again.
    virtual void ReleaseColumnsOf(const ColumnFile& file);
    // The error-bar file of a trace that has one; null.
    virtual ColumnFile* GetSecondFile() const;

    // File Settings' OK: why values are refused (a name another object carries: text 108, focus
    // on the description), or nothing.
    std::optional<DialogRefusal> CheckFormat(const TraceFormat& values) const;
    // File Settings' OK with values that passed CheckFormat: name, columns, the axes selected
    // (by name; an unknown name keeps the axis), the origin, sorting.
    void ApplyFormat(const TraceFormat& values);
    // File Settings' "New..." for X (xDirection) or Y: a new axis for the trace's data, shown in
    // Format Axes while the trace plots on it; confirmed, it joins the document (the trace keeps
    // its axis until OK selects the new one). Its name, or nothing when cancelled.
    std::optional<std::string> AddNewAxis(const Dialogs& dialogs, bool xDirection);
    // What Line Settings shows for the trace.
    LineFormat LineShown() const;
    // Line Settings' OK: line, symbols or both as format says; what is not drawn is removed.
    void ApplyLine(const LineFormat& format);
    // Line Settings; false when cancelled.
    bool EditLine(const Dialogs& dialogs);
    // Replaces this trace's settings with source's, as the copy takes them; drops the points.
    void AssignTrace(const Trace& source);
    // The smaller of the two columns' counts; 0 before binding.
    int32_t GetPointCount() const;
    // The row of point i (i < GetPointCount()): its place among the sorted X with sortOnX, else i.
    int32_t RowOfPoint(int32_t i) const;
    // True when a logarithmic axis of the trace cannot show the point (x, y): x <= 0 on a
    // logarithmic X axis or y <= 0 on a logarithmic Y axis. Such points have no symbol, no error
    // bar and no readout; the line runs to the axis start for them. False without axes.
    bool OffLogAxes(double x, double y) const;
    // Maps every point through the axes (after their AutoLimits) into points and caches the
    // axes. False, with no points, without axes or when the points do not fit in memory.
    bool ComputePoints();
    // Frees the points; the next PlotData computes them again.
    void DropPoints();
    // After rows were appended to the columns (their values before unchanged): maps the new rows
    // only, when the points are valid, not sorted on X, and the axes map as they did once their
    // automatic limits are laid out again. Else false, the points no longer current and made
    // anew by the next layout pass or PlotData in the storage they had (a followed file whose
    // data widen an automatic axis is mapped again many times a second: its pages stay).
    bool ExtendPoints();
    // x of xAxis and y of yAxis.
    void SyncLocation();
    // Moves both axes so the trace origin lands at (xInches, yInches).
    void MoveOrigin(float xInches, float yInches);
    // BindColumns, then the column plotted along axis, or null when the trace does not use it.
    DataColumn* ColumnForAxis(const Axis* axis);
    // New axes for the data of xColumn (yColumn) at the trace origin, with the length setting.
    std::unique_ptr<XAxis> MakeXAxis();
    std::unique_ptr<YAxis> MakeYAxis();

    // Zooms both axes to rect (client pixels) when it lies wholly inside bounds, through the
    // mapping of the last ComputePoints, keeping copies for Unzoom (one level): the limits become
    // fixed, and an axis that followed the data begins at its first tick. True when it zoomed.
    bool Zoom(const Rect& rect);
    // Restores the axes from the zoom copies, if any.
    void Unzoom();
    bool HasZoom() const { return zoomXAxis != nullptr; }
    // The data point at device (client pixels), through the mapping of the last ComputePoints.
    DataPoint DeviceToData(Point device) const;

    // Moves the data-cursor mark to the data point (x, y): on dc, a context of the owner view's
    // window with the page mapping prepared, the old mark is erased and a vertical dotted line
    // from the bottom of the frame up to the point drawn with NOT-XOR (drawing it twice leaves
    // the picture unchanged).
    void DrawCursorMark(DeviceContext& dc, double x, double y);
    // Erases the mark, if any, and forgets it.
    void EraseCursorMark(DeviceContext& dc);

    ColumnFile* file = nullptr;  // not owned
    Axis* xAxis = nullptr;       // not owned
    Axis* yAxis = nullptr;       // not owned
    Axis xAxisCache;             // xAxis when the points were computed
    Axis yAxisCache;
    // xAxis before the last zoom, null: nothing to unzoom; never changed, so states share it.
    std::shared_ptr<const Axis> zoomXAxis;
    std::shared_ptr<const Axis> zoomYAxis;
    uint16_t xColumnNumber = 0;  // from 1; 0 plots the point numbers
    uint16_t yColumnNumber = 0;
    DataColumn* xColumn = nullptr;  // not owned (the file's, or a MemTrace's own)
    DataColumn* yColumn = nullptr;
    int16_t sortOnX = 0;  // 1: points in ascending order of X; 0: in row order
    // X upper, X lower, Y upper, Y lower limit of the axes at the last Recalculate.
    std::array<double, 4> axisLimits{};
    double xScale = 0.0;   // logical units per X data unit (or decade)
    double xOrigin = 0.0;  // X value (or its log10) at the trace origin
    double yScale = 0.0;
    double yOrigin = 0.0;
    std::optional<Point> cursorMark;  // logical, relative to the trace origin
    std::optional<PenDescription> pen;          // none: no line
    std::optional<FontDescription> symbolFont;  // none: no symbols; heights in 1/1000 inch
    Color symbolColor = 0;
    int16_t symbolPointSize = 0;  // tenths of a point
    uint8_t symbolChar = 0;
    // The points ComputePoints maps, in storage taken unwritten (it writes every point before
    // anything reads one): the threads mapping a long trace share the faults of its fresh pages,
    // which clearing the storage first would leave to one thread.
    std::span<Point16> points;  // valid while pointsValid
    RawBuffer pointStorage;   // holds points
    // Maps the rows first ... count - 1 into points (which must hold count) with the scales set.
    void MapPoints(int32_t first, int32_t count);
    bool pointsValid = false;
    float lineWidth = 0.0f;  // inches, for printing; 0 = one device pixel

protected:
    // The document of the owner view, or null.
    oledoc* Document() const;

private:
    void CopySettings(const Trace& source);
    // The point (px, py) of data (x, y) through the current scales; see ComputePoints.
    Point DataToLogical(double x, double y) const;
    void DrawLine(DeviceContext& dc) const;
    void DrawSymbols(DeviceContext& dc);
    // The mark's line on dc, whose logical (0, 0) is the trace origin.
    void DrawMarkLine(DeviceContext& dc, Point mark) const;
    // Saves dc and moves its logical (0, 0) to the trace origin; returns the saved level.
    int PrepareOrigin(DeviceContext& dc) const;
    Point OriginLogical() const;
    // A mirrored copy of axis (against other) with fixed limits, added to the document.
    bool AddMirror(const Axis& axis, const Axis& other);
    bool ChooseSymbolFont(Host& host);
    bool ChooseLineColor(Host& host);
    // The first axis of the document other than removed with its angle, or null.
    Axis* FindAxisLike(const Axis& removed) const;
    void RefreshAxisLimits();
    // Clips dc, whose logical (0, 0) is the trace origin, to the frame of the axes.
    void ClipToFrame(DeviceContext& dc) const;
};
