#pragma once
// The editing view's widget: a scroll area whose client area is painted from a back buffer that
// the label core draws into, with the caret drawn over it. Input goes to the core (GlyphWindow);
// the widget only translates it.
#include <QAbstractScrollArea>
#include <QKeySequence>
#include <QList>
#include <memory>

#include "label/doc/GlyphWindow.h"
#include "platform/qt/QtDeviceContext.h"

namespace label {

// The caps of the screen the label is edited on: its resolution and physical size (the primary
// screen's, at its logical dots per inch; 1920 x 1080 at 96 without one).
DeviceCaps ScreenCaps();

class GlyphView : public QAbstractScrollArea, public WindowSurface {
    Q_OBJECT
public:
    GlyphView(GlyphDoc& document, QWidget* parent = nullptr);
    ~GlyphView() override;

    GlyphWindow& Window() { return *window; }

    // WindowSurface.
    DeviceContext& ScreenContext() override { return *screen; }
    Size ClientSize() const override;
    void SetScrollBar(ScrollBar bar, int maximum, int position) override;
    void Invalidate(const Rect& client) override;
    void InvalidateAll() override;
    void UpdateNow() override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(Point client) override;
    void ShowCaret() override;
    void HideCaret() override;
    bool SetClipboardText(const std::string& text) override;

    // The caret as the widget draws it (client pixels); empty when not shown.
    QRect CaretRect() const;
    // Keys that belong to the window's accelerators: when their command is disabled they reach
    // the view, which drops them instead of typing them.
    void SetAccelerators(QList<QKeySequence> keys) { accelerators = std::move(keys); }

signals:
    // After every input the core handled: the title and the menus may need an update.
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnScrollAction(ScrollBar bar, int action);
    void UpdateCursor(Point point);
    // A character message to the core as one history step (typed characters run on in one).
    void Char(uint8_t code);

    GlyphDoc& document;
    std::unique_ptr<QtDeviceContext> screen;      // measuring only
    std::unique_ptr<QtDeviceContext> backBuffer;  // the client area's picture
    std::unique_ptr<GlyphWindow> window;
    bool settingBars = false;
    QList<QKeySequence> accelerators;
    // The caret: created hidden; visible when created and not hidden.
    bool caretCreated = false;
    int caretHidden = 0;
    QRect caret;
};

}  // namespace label
