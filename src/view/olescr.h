#pragma once
// The generic page view: one document whose contents are a visiblelist, shown through the page
// mapping at a view scale, scrollable in both directions, with selection and the mouse tools.
//
// The client area is drawn into a back buffer (BackBuffer.h): painting renders the invalid part
// of it, the marks drawn at once (selection outlines, the XOR focus rectangle) go into it
// directly, and the widget's paint event only copies it. Client pixels are Qt's
// device-independent pixels, y down.
//
// Every paint, mouse, key and focus handler first lays the view out (LayOut), so that
// drawing afterwards shows nothing and changes nothing.
#include <QAbstractScrollArea>
#include <QRegion>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CommandTable.h"
#include "model/Messages.h"
#include "model/PageView.h"
#include "model/visibleobject.h"
#include "view/BackBuffer.h"

class QtDeviceContext;
class visibleobject;

class olescr : public QAbstractScrollArea, public PageView {
    Q_OBJECT
public:
    static constexpr int lineStep = 10;  // horizontal and vertical scroll line step, pixels

    // Shows document (which must outlive the view) at initialScale (0.1 .. 10).
    olescr(oledoc& document, float initialScale, QWidget* parent = nullptr);
    ~olescr() override;

    // PageView
    void PrepareDC(DeviceContext& dc) const override;
    DeviceContext& MeasuringDC() override;
    int HScroll() const override { return hScroll; }
    int VScroll() const override { return vScroll; }
    float ViewScale() const override { return scale; }
    float PpiX() const override { return ppiX; }
    float PpiY() const override { return ppiY; }
    Rect ClientRect() const override;
    oledoc* GetDocument() override { return &document; }
    void OnUpdate(UpdateHint hint, const visibleobject* object, const Rect& rect) override;
    void RefreshLayout() override;

    // The view scale; the layout is refreshed.
    void SetScale(float newScale);
    // The view scale newScale with the page point under client point at kept there, as far as
    // the scroll ranges reach; the layout is refreshed.
    void SetScaleAround(float newScale, Point at);
    // The view scale newScale scrolled to (h, v) (clamped to the scroll ranges).
    void SetScaleAndScroll(float newScale, int h, int v);

    // Selection (in the order the objects were selected) and the focus rectangle (client
    // pixels; empty when there is no band and no single selection).
    const std::vector<visibleobject*>& Selection() const { return selection; }
    const Rect& FocusRect() const { return focusRect; }
    // Erases the old marks and the focus rectangle, takes the new selection and draws its marks;
    // with exactly one object the focus rectangle becomes its bounds.
    void ReplaceSelection(std::vector<visibleobject*> newSelection);
    void ClearSelection() { ReplaceSelection({}); }
    // The same, leaving the focus rectangle on the screen as it is.
    void SetSelection(std::vector<visibleobject*> newSelection);
    // Delete (enabled while the focus rectangle is not empty): the selection leaves the view and
    // the document deletes it with its dependents (DeleteObjects).
    void DeleteSelection();

    // The view's commands (the first target of the command routing).
    CommandTable& Commands() { return commands; }
    const CommandTable& Commands() const { return commands; }

    // Runs f on a context of the back buffer (plain client pixels), then shows the result: the
    // marks the core draws at once (XOR) go straight into the picture.
    template <typename F> void WithClientDC(F f)
    {
        {
            const std::unique_ptr<BackBuffer::Drawing> drawing = buffer.Draw();
            f(drawing->DC());
        }
        viewport()->update();
    }

    // The picture the widget shows, rendered up to date (what a paint event would copy).
    const QImage& Picture();

protected:
    // The layout of the view before anything is drawn or hit: the screen's resolution as the
    // current one, and the objects' owner this view, their bounds recalculated when another
    // view of the document had them.
    void LayOut();
    // Paints the page into dc (client pixels, clipped to the invalid part): the base draws every
    // object; AnzaWindow draws the page outline first.
    virtual void DrawPage(DeviceContext& dc);
    // The client-pixel rectangle the scroll ranges cover: the objects' page extent; AnzaWindow
    // adds the page.
    virtual Rect ScrollExtent() const;
    // Called after the view's own handling of every mouse move (client pixels).
    virtual void OnMouseMoved(Point) {}
    // Deletes objects (the former selection, in selection order) with their dependents.
    virtual void DeleteObjects(std::vector<visibleobject*> objects) = 0;
    // Runs a context-menu command on object; true when it changed the document. The base calls
    // the object's OnContextCommand.
    virtual bool ObjectCommand(visibleobject& object, int command);
    // Invalidates client pixels; painting renders them again.
    void Invalidate(const QRect& area);
    void InvalidateAll();
    // Renders the invalid part now and shows it.
    void UpdateNow();
    // Chooses one of objects (by name) for a command: the only one, or the one picked in the
    // Format Object dialog; null on Cancel or for none.
    visibleobject* ChooseOne(const std::map<std::string, visibleobject*>& objects);
    // Drops selected and hit objects that are no longer in the document (deleted by a command of
    // another view or of the document), by id, so a new object at a reused address is not kept
    // for one gone; without drawing.
    void ForgetVanishedObjects();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    oledoc& document;

private:
    void SetScrollBars(const Rect& extent, int clientWidth, int clientHeight);
    void RenderInvalid();
    void SetUpCommands();

    // Selection marks (plain client pixels).
    void DrawMarks(DeviceContext& dc);
    void EraseMarks(DeviceContext& dc);
    void XorFocusRect(DeviceContext& dc) const;

    // The mouse tools.
    void LeftButtonDown(Point p);
    void LeftButtonMove(Point p);
    void LeftButtonUp(Point p);
    void RightButtonDown(Point p, QPoint global);
    void UpdateBand(Point p);
    void SelectByPoint(Point p);
    void SelectByEquality();
    void SelectByContainment();
    // Runs context-menu command on the object chosen among the hits, as one history step called
    // label (the item's text without its mnemonic and dots).
    void RunContextCommand(int command, const std::string& label);
    // A drag that moves or resizes the selection is one history step, from the press that starts
    // it to the release that ends it (or the view's end).
    void BeginDragStep();
    void EndDragStep(MessageId label);

    int hScroll = 0;  // 0 .. extent width
    int vScroll = 0;  // -extent height .. 0
    Rect focusRect;
    Point bandAnchor;
    bool resizing = false;
    bool moving = false;
    bool dragStepOpen = false;  // between BeginDragStep and EndDragStep
    bool banding = false;
    Point lastPoint;
    std::map<std::string, ObjectId> contextHits;  // the objects the open context menu is for
    float ppiX;
    float ppiY;
    float scale;
    // Takes objects (of the document) as the selection, with their ids.
    void Select(std::vector<visibleobject*> objects);
    std::vector<visibleobject*> selection;
    std::vector<ObjectId> selectionIds;  // selection[i]'s id

    BackBuffer buffer;
    std::unique_ptr<QtDeviceContext> measuring;
    QRegion invalid;                // client pixels still to be rendered into the buffer
    bool settingScrollBars = false;  // scroll bar changes made by the view itself
    CommandTable commands;
};
