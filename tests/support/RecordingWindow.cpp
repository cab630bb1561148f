/*
 * Gives the test screen fixed metrics and keeps the window's scroll bar, caret and clipboard
 * requests as plain state to read back.
 */
#include "support/RecordingWindow.h"

DeviceCaps RecordingWindow::Caps()
{
    DeviceCaps caps;
    caps.horzRes = 1920;
    caps.vertRes = 960;
    caps.horzSize = 508;
    caps.vertSize = 254;
    caps.logPixelsX = caps.logPixelsY = 96;
    return caps;
}

RecordingWindow::RecordingWindow(Size client) : screen(Caps(), {1, 1}), client(client) {}

void RecordingWindow::SetScrollBar(label::ScrollBar bar, int maximum, int position)
{
    Bar& b = bar == label::ScrollBar::Horizontal ? horizontal : vertical;
    b.maximum = maximum;
    b.position = position;
}

void RecordingWindow::CreateCaret(int width, int height)
{
    caretCreated = true;
    // A new caret starts hidden once, so it takes one ShowCaret to make CaretVisible true, and two
    // after a further HideCaret.
    caretHidden = 1;
    caretSize = {width, height};
}

void RecordingWindow::ShowCaret()
{
    if (caretHidden > 0)
        --caretHidden;
}

bool RecordingWindow::SetClipboardText(const std::string& text)
{
    if (clipboardFails)
        return false;
    clipboard = text;
    return true;
}
