#pragma once
// An object made by another program (a label from glyphora, or any registered server's object)
// on a graph page. It keeps the object whole (EmbeddedItem: class, native data, picture,
// bounds), so it draws, prints and saves while no server runs; its server is started only to
// create or edit the object. Position: x, y are the page inches of the bottom-left corner of the
// object's box.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/CommandIds.h"
#include "model/Messages.h"
#include "model/scaleableobject.h"
#include "platform/EmbeddedItem.h"
#include "platform/PictureBitmap.h"

class EmbeddingLauncher;
class EmbeddingFailure;
class Host;
class oledoc;

class VisibleOLE : public scaleableobject {
public:
    // Item kinds as stored; only embedded objects are made here, linked and static ones are
    // kept as they were read.
    enum class ItemType : uint16_t { Linked = 1, Embedded = 2, Static = 3 };
    // 0.01 mm per HIMETRIC unit: 2540 units per inch.
    static constexpr int HimetricPerInch = 2540;

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the scaleableobject record; WORD item type (1, 2 or 3; any other is bad schema);
    // the item's name; the object stream (ObjectStream.h) as the embedding layer writes it;
    // naturalWidth, naturalHeight, angle, xScale, yScale as five int16. Loading attaches the
    // object to loadingDocument. A state record shares the kept object instead of its bytes.
    void Serialize(Archive& ar) override;

    // Used when loading: an empty item, not yet attached to a document.
    VisibleOLE();
    // A new object of document with the next object name (NextObjectName); nothing made yet.
    explicit VisibleOLE(oledoc& document);
    ~VisibleOLE() override;

    // The next object name for document: "PNZOB#" and a number of at least four digits, zero
    // padded, from a counter of the program that starts at 0 and goes past the number of every
    // such name the document holds (object or item names), so the name is unique in it.
    static std::string NextObjectName(const oledoc& document);

    // Makes a new object of className in a server started through launcher and shows it for
    // editing. In view (its mapping converts the focus rectangle focus, client pixels) the object
    // is placed with its bottom-left corner at the rectangle's and the server is told the
    // rectangle's size; with an empty rectangle it is placed at (0, 0) in its own size. Then it is
    // appended to the document, the selection is the caller's to clear. Raises EmbeddingFailure;
    // the document is unchanged then.
    static VisibleOLE& Insert(oledoc& document, PageView& view, EmbeddingLauncher& launcher,
                              const std::string& className, const Rect& focus);

    // What the object puts on the clipboard besides the program's own format: its object stream
    // under ClipboardFormat, so that it pastes where that format is missing.
    static constexpr const char* ClipboardFormat = "application/x-plotanza-embedded-object";
    std::optional<ClipboardRendering> RenderClipboard() override;
    // A new object (with the next object name) made from an object stream found on the
    // clipboard, placed and appended as Insert places them. Raises Failure(Archive) for bytes
    // that are no object stream; the document is unchanged then.
    static VisibleOLE& Paste(oledoc& document, PageView& view, std::span<const uint8_t> stream, const Rect& focus);

    // A new object of className made from a stored object (nativeData, the server's own stored
    // form): a server started through launcher opens it and gives back its picture and bounds,
    // and is closed again. Placed with its bottom-left corner at (xInches, yInches) and
    // appended. Raises EmbeddingFailure; the document is unchanged then.
    static VisibleOLE& Embed(oledoc& document, PageView& view, EmbeddingLauncher& launcher, const std::string& className,
                             std::vector<uint8_t> nativeData, float xInches, float yInches);

    // Opens the object in its server for editing (the primary verb). Raises EmbeddingFailure;
    // the kept object is unchanged then.
    void Activate(EmbeddingLauncher& launcher);
    const EmbeddedItem& Item() const { return *item; }

    // The item's name, "Untitled" when it has none.
    void MakeDefaultName() override;
    // The kept picture on a screen, from the pixels of its last replay while nothing it shows
    // changed (a repaint never replays it again).
    void Draw(DeviceContext& dc) override;
    // The kept picture replayed on paper or into an exported page.
    void Print(DeviceContext& dc) override;
    void ComputeBounds() override;
    // Both scales follow the dragged handle, so the proportions stay.
    Rect ResizeTo(int y, int x) override;
    void EndResize() override {}
    // Format OLE Object: position, angle and scales as confirmed; a changed angle becomes the
    // degrees typed in tenths, truncated. The bounds are computed again, also after Cancel.
    bool EditProperties(const Dialogs& dialogs) override;
    // The context menu "OBJECT" (MenuId::Embedded): "&Edit" opens the object in its server (the
    // view's, which starts servers), "&Format..." is EditProperties.
    int ContextMenuId() const override { return MenuId::Embedded; }
    bool OnContextCommand(int command, const Dialogs& dialogs) override;

    // Takes the natural size from the kept bounds (at least 1 HIMETRIC each).
    void TakeNaturalSize();
    // The box the picture fills on the page, before turning (page logical units, y up; left,
    // top is where the picture's window origin goes), and the box of the turned picture.
    Rect PictureBoxLogical() const;
    Rect TurnedBoxLogical() const;

    int16_t naturalWidth = 1;   // HIMETRIC, at least 1; exactly 1: the size is not known
    int16_t naturalHeight = 1;  // HIMETRIC, at least 1
    int16_t angle = 0;          // tenths of a degree, counter-clockwise
    int16_t xScale = 100;       // percent
    int16_t yScale = 100;       // percent
    ItemType itemType = ItemType::Embedded;
    std::string itemName;

private:
    void Attach(oledoc& owningDocument);
    // Places a new object with its bottom-left corner at the focus rectangle's (client pixels
    // of view; at (0, 0) for an empty one), takes its natural size and appends it.
    static VisibleOLE& Add(oledoc& document, PageView& view, std::unique_ptr<VisibleOLE> object, const Rect& focus);
    void OnNotification(EmbeddedItem::Notification notification, const EmbeddingFailure* failure);
    void Repaint();

    std::unique_ptr<EmbeddedItem> item;
    oledoc* document = nullptr;  // not owned; the document owns this object
    // The kept picture as the screen last showed it; made again when item's kept object, the box
    // on the screen or the turn change (Draw), dropped with the item it was made for.
    PictureBitmap shown;
};

// Shows the message for a failed conversation: "Server is still busy." for a server that did not
// answer in time, otherwise the given message, each with the failure's detail.
void ReportEmbeddingFailure(Host& host, const EmbeddingFailure& failure, MessageId otherwise);
