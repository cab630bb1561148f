#pragma once
// A label shown in an editing view on a recording window of 96 pixels per inch, after its first
// update. With the recording surface's text metric, the default font (13 points, -181
// thousandths) is 17 pixels high, every character 8 pixels wide with a descent of 3, and the
// end-of-line marker 0 pixels wide.
#include <gtest/gtest.h>

#include <string>

#include "label/doc/GlyphDoc.h"
#include "label/doc/GlyphWindow.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedLabelHost.h"

class LabelFixture : public ::testing::Test {
protected:
    LabelFixture() : window({400, 300}), view(window, document) { view.OnInitialUpdate(); }

    void Type(const std::string& text)
    {
        for (char c : text)
            view.OnChar(uint8_t(c));
    }
    void Keys(label::ArrowKey key, int times, bool shift = false)
    {
        for (int i = 0; i < times; ++i)
            view.OnArrowKey(key, shift);
    }
    // The characters of line n (0-based), markers excepted.
    std::string Text(size_t n) const
    {
        std::string text;
        for (const auto& p : document.lines.lines.at(n)->Characters())
            if (!p->IsMarker())
                text.push_back(char(p->character));
        return text;
    }
    label::Line& LineAt(size_t n) { return *document.lines.lines.at(n); }

    RecordingWindow window;
    label::GlyphDoc document;
    label::GlyphWindow view;
    ScriptedLabelHost host;
};
