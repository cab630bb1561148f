/*
 * Chooses line colours for newly added traces by checking them against those found when the object
 * is built, so one instance has to serve a whole command, with each colour handed out recorded for
 * the next call.
 */
#include "document/DerivedTraceColours.h"

#include <algorithm>

#include "data/Trace.h"
#include "document/AnzaDoc.h"

DerivedTraceColours::DerivedTraceColours(const AnzaDoc& document)
    : on(document.Program().settings.derivedTraceColours), traces(0)
{
    for (const auto& object : document.objects)
        if (const auto* trace = dynamic_cast<const Trace*>(object.get())) {
            ++traces;
            if (trace->pen)
                used.push_back(trace->pen->GetColor());
        }
}

Color DerivedTraceColours::Next()
{
    const auto unused = std::ranges::find_if(
        DerivedTracePalette, [&](Color c) { return std::ranges::find(used, c) == used.end(); });
    // Traces without a pen count here too: with all eight colours in use and 10 traces, 10 % 8 = 2
    // gives the third colour, and the next call the fourth.
    const Color color = unused != DerivedTracePalette.end() ? *unused : DerivedTracePalette[traces % DerivedTracePalette.size()];
    used.push_back(color);
    ++traces;
    return color;
}

void DerivedTraceColours::Style(Trace& trace)
{
    if (!on)
        return;
    // Read before the pen is replaced; a trace without a pen gets width 0.
    const int16_t width = trace.pen ? trace.pen->Width() : int16_t(0);
    trace.pen = PenDescription::Make(PenStyle::Solid, width, Next());
    trace.symbolFont.reset();
}
