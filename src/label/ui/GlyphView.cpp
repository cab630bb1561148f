/*
 * Connects a Qt scroll area to the label core in both directions. Input events become calls on
 * GlyphWindow, and the core answers through the WindowSurface methods, which set the scroll bars,
 * request repaints and move the caret. Painting lets the core draw the client area into a back
 * buffer, copies that to the viewport and inverts the caret on top. Characters are recorded in the
 * document's history, while arrow keys and left clicks first break the running step. Changed tells
 * the frame to refresh its title and menus.
 */
#include "label/ui/GlyphView.h"

#include "label/doc/GlyphDoc.h"
#include "label/doc/LabelResources.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

#include "platform/qt/CodePage.h"

namespace label {

DeviceCaps ScreenCaps()
{
    DeviceCaps caps;
    caps.horzRes = 1920;
    caps.vertRes = 1080;
    caps.logPixelsX = caps.logPixelsY = 96;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        // The lower limit of 1 keeps the resolution from being zero, since it is a divisor below.
        caps.horzRes = std::max(1, primary->geometry().width());
        caps.vertRes = std::max(1, primary->geometry().height());
        caps.logPixelsX = std::max(1, int(std::lround(primary->logicalDotsPerInchX())));
        caps.logPixelsY = std::max(1, int(std::lround(primary->logicalDotsPerInchY())));
    }
    // The size in millimetres is computed from the logical resolution, not asked from the monitor,
    // so pixels, inches and millimetres agree: 1920 pixels at 96 per inch give 508 mm, and 1080
    // give 285.75, rounded to 286.
    caps.horzSize = int(std::lround(caps.horzRes * 25.4 / caps.logPixelsX));
    caps.vertSize = int(std::lround(caps.vertRes * 25.4 / caps.logPixelsY));
    return caps;
}

GlyphView::GlyphView(GlyphDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent), document(document),
      screen(std::make_unique<QtDeviceContext>(Size{1, 1}, ScreenCaps()))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::ArrowCursor);
    // Without tracking, move events would come only while a button is held, and the cursor shape
    // could not follow the pointer.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (auto [bar, scrollBar] : {std::pair{ScrollBar::Horizontal, horizontalScrollBar()},
                                  std::pair{ScrollBar::Vertical, verticalScrollBar()}}) {
        // With tracking off, dragging changes the slider position but not the value until release.
        // The range 0 to 0 keeps an as-needed bar hidden until the core sets a maximum.
        scrollBar->setTracking(false);
        scrollBar->setRange(0, 0);
        connect(scrollBar, &QScrollBar::actionTriggered, this,
                [this, bar = bar](int action) { OnScrollAction(bar, action); });
    }
    // The core receives this widget as its surface, so the screen context and the bars are ready
    // first. window is still null while GlyphWindow's constructor runs, so that constructor must
    // not set the horizontal bar, whose step is read from window.
    window = std::make_unique<GlyphWindow>(*this, document);
}

GlyphView::~GlyphView() = default;

Size GlyphView::ClientSize() const { return {viewport()->width(), viewport()->height()}; }

void GlyphView::SetScrollBar(ScrollBar bar, int maximum, int position)
{
    QScrollBar* scrollBar = bar == ScrollBar::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    settingBars = true;
    // The range has to be set before the value, because Qt clamps the value to it: position 300
    // would become 100 under an old maximum of 100.
    scrollBar->setRange(0, maximum);
    scrollBar->setPageStep(bar == ScrollBar::Horizontal ? viewport()->width() : viewport()->height());
    scrollBar->setSingleStep(bar == ScrollBar::Horizontal ? window->lineStep : 10);
    scrollBar->setValue(position);
    scrollBar->setSliderPosition(position);
    settingBars = false;
}

// Translates a Qt slider action into a scroll code and lets the core decide where the view ends
// up. An action without a case is passed on as EndScroll.
void GlyphView::OnScrollAction(ScrollBar bar, int action)
{
    QScrollBar* scrollBar = bar == ScrollBar::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    ScrollCode code = ScrollCode::EndScroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
    case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
    case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
    // The thumb scrolls when it is let go (or moved by the wheel), not while it is dragged.
    case QAbstractSlider::SliderMove:
        code = scrollBar->isSliderDown() ? ScrollCode::ThumbTrack : ScrollCode::ThumbPosition;
        break;
    default: break;
    }
    // When Qt emits actionTriggered, the slider position already includes the action but the value
    // does not, so the wanted place is read from the slider.
    const int wanted = scrollBar->sliderPosition();
    window->OnScroll(bar, code, wanted);
    // The slider is put where the core really scrolled to. During a drag this is left out, or the
    // thumb would be pulled away from the mouse.
    if (code != ScrollCode::ThumbTrack)
        scrollBar->setSliderPosition(bar == ScrollBar::Horizontal ? window->hScrollPos : window->vScrollPos);
    emit Changed();
}

void GlyphView::scrollContentsBy(int, int)
{
    // The core scrolls: it moved the lines and asked for a repaint already.
}

void GlyphView::Invalidate(const Rect& client)
{
    // Qt ignores an update of an empty rectangle, and one with negative width or height counts as
    // empty, so the corners are put in order first.
    const Rect r = client.Normalized();
    viewport()->update(QRect(r.left, r.top, r.Width(), r.Height()));
}

void GlyphView::InvalidateAll() { viewport()->update(); }

// Schedules a paint event and returns before anything is drawn; Qt may merge several such requests
// into one.
void GlyphView::UpdateNow() { viewport()->update(); }

// Keeps the caret's old position and changes only its size. The hide count starts at 1, so one
// ShowCaret makes it visible.
void GlyphView::CreateCaret(int width, int height)
{
    viewport()->update(caret);
    caretCreated = true;
    caretHidden = 1;
    caret = QRect(caret.topLeft(), QSize(width, height));
}

void GlyphView::DestroyCaret()
{
    viewport()->update(caret);
    caretCreated = false;
    caretHidden = 0;
}

// Both the old and the new place are repainted, the first to erase the caret and the second to
// draw it.
void GlyphView::SetCaretPos(Point client)
{
    viewport()->update(caret);
    caret.moveTo(client.x, client.y);
    viewport()->update(caret);
}

// Hides are counted: after two calls of HideCaret on a visible caret, two of ShowCaret are needed.
// The count stops at 0, so surplus shows do not cancel a later hide.
void GlyphView::ShowCaret()
{
    if (caretHidden > 0)
        --caretHidden;
    viewport()->update(caret);
}

void GlyphView::HideCaret()
{
    ++caretHidden;
    viewport()->update(caret);
}

QRect GlyphView::CaretRect() const
{
    return caretCreated && caretHidden == 0 ? caret : QRect();
}

bool GlyphView::SetClipboardText(const std::string& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(ToQString(text));
    return true;
}

// Redraws the whole client area, whatever part was exposed, starting from white.
void GlyphView::paintEvent(QPaintEvent*)
{
    const Size client = ClientSize();
    // The picture has the screen's pixels (client pixels times the ratio), so text on a 200 %
    // screen is drawn at its full resolution rather than enlarged.
    const double ratio = viewport()->devicePixelRatioF();
    // A client of 300 x 200 at ratio 1.5 needs 450 x 300 pixels. The minimum of 1 keeps the image
    // valid for a client of zero size.
    const QSize pixels(std::max(1, int(std::lround(client.width * ratio))),
                       std::max(1, int(std::lround(client.height * ratio))));
    // The buffer is kept between paints and replaced only when the ratio or the size changes.
    // QtDeviceContext has to round its image size as above, or every paint would make a new one.
    if (!backBuffer || backBuffer->PixelRatio() != ratio || backBuffer->Image()->size() != pixels)
        backBuffer = std::make_unique<QtDeviceContext>(client, ScreenCaps(), ratio);
    backBuffer->PatBlt(0, 0, client.width, client.height, PatternOp::Whiteness);
    window->OnDraw(*backBuffer);
    backBuffer->Flush();
    QPainter painter(viewport());
    painter.drawImage(0, 0, *backBuffer->Image());
    const QRect shown = CaretRect();
    if (!shown.isEmpty() && hasFocus()) {
        // Exclusive-or with white inverts the pixels, so the caret shows on black as well as on
        // white. It is drawn on the viewport only, never into the back buffer.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(shown, Qt::white);
    }
}

void GlyphView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const Size client = ClientSize();
    // The qualified call is needed because the member window hides QWidget's method of that name.
    window->OnSize(client.width, client.height, QWidget::window()->isMinimized());
    emit Changed();
}

// An accelerator arrives here when its command is disabled and is dropped without emitting
// Changed. Arrow keys, Enter and Backspace have fixed meanings; other keys count by the text they
// produce.
void GlyphView::keyPressEvent(QKeyEvent* event)
{
    if (accelerators.contains(QKeySequence(event->keyCombination())))
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const auto arrow = [&](ArrowKey key) {
        // Breaking the history first makes characters typed after a caret move start a new step.
        document.history.Break();
        window->OnArrowKey(key, shift);
    };
    switch (event->key()) {
    case Qt::Key_Left: arrow(ArrowKey::Left); break;
    case Qt::Key_Right: arrow(ArrowKey::Right); break;
    case Qt::Key_Up: arrow(ArrowKey::Up); break;
    case Qt::Key_Down: arrow(ArrowKey::Down); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Char(13); break;
    case Qt::Key_Backspace: Char(8); break;
    default: {
        // Alt with a key is a menu's mnemonic, not a character (Ctrl with a key gives its control code).
        const bool menuKey = (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
        const std::string text = menuKey ? std::string() : FromQString(event->text());
        // Keys that yield no text, such as Shift alone or a menu mnemonic, are left to the base
        // class.
        if (text.empty()) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        // The cast keeps codes above 127 positive: byte 0xE9 arrives as 233, where a signed char
        // would give -23.
        for (char c : text)
            Char(uint8_t(c));
    }
    }
    emit Changed();
}

// Codes 13 and 8 get their own labels and pass false to Record, so only the remaining codes, Tab
// included, can run on in one typing step.
void GlyphView::Char(uint8_t code)
{
    const LabelString step = code == 13  ? LabelString::StepEnter
                             : code == 8 ? LabelString::StepDelete
                                         : LabelString::StepTyping;
    document.history.Record(*window, LoadLabelString(step), step == LabelString::StepTyping,
                            [&] { window->OnChar(code); });
}

// Away from any line, the cursor turns back into an arrow only when nothing is selected; with a
// selection it keeps its last shape.
void GlyphView::UpdateCursor(Point point)
{
    if (window->LineAt(point))
        viewport()->setCursor(Qt::IBeamCursor);
    else if (!window->CanCutOrCopy())
        viewport()->setCursor(Qt::ArrowCursor);
}

void GlyphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const Point point{int(event->position().x()), int(event->position().y())};
    document.history.Break();
    window->OnLButtonDown(point);
    emit Changed();
}

void GlyphView::mouseMoveEvent(QMouseEvent* event)
{
    const Point point{int(event->position().x()), int(event->position().y())};
    // A move event carries no button of its own, so the held buttons are tested to tell the core
    // about dragging.
    window->OnMouseMove(point, event->buttons() & Qt::LeftButton);
    UpdateCursor(point);
    emit Changed();
}

void GlyphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        window->OnLButtonUp();
    emit Changed();
}

void GlyphView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    window->OnSetFocus();
}

void GlyphView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    window->OnKillFocus();
}

// Returning false stops Qt from moving the focus on Tab, so the key reaches keyPressEvent.
bool GlyphView::focusNextPrevChild(bool)
{
    // Tab is a character of the label.
    return false;
}

}  // namespace label
