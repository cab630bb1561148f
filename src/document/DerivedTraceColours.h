#pragma once
// The look of the traces a fit or a smooth adds (fitted, residual, band, smoothed) when the
// setting "Fits and smoothed traces get their own colour" is on; off (the default) they keep the
// copy of their source's pen and symbols.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/Color.h"

class AnzaDoc;
class Trace;

// Eight qualitative colours that stay apart on white paper and in a grey print (ColorBrewer's
// "Dark2"), in the order they are handed out.
inline constexpr std::array<Color, 8> DerivedTracePalette = {
    MakeColor(27, 158, 119),  MakeColor(217, 95, 2),   MakeColor(117, 112, 179), MakeColor(231, 41, 138),
    MakeColor(102, 166, 30),  MakeColor(230, 171, 2), MakeColor(166, 118, 29),  MakeColor(102, 102, 102),
};

// Hands out palette colours to the traces one command adds to a document: first the palette's
// colours in which no trace of the document (nor one handed out before) draws its line, in
// palette order; once all are in use, the palette in turn from the number of traces.
class DerivedTraceColours {
public:
    // Reads the setting and the traces' line colours of document.
    explicit DerivedTraceColours(const AnzaDoc& document);

    // Whether the setting is on.
    bool On() const { return on; }
    // The next colour (the setting on or off).
    Color Next();
    // With the setting on: trace takes Next() for a solid line of its pen's width, and no
    // symbols. Off: nothing changes.
    void Style(Trace& trace);

private:
    bool on;
    std::vector<Color> used;  // line colours of the document's traces and those handed out
    std::size_t traces;            // the document's traces and those handed out
};
