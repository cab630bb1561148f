/*
 * Turns a trace into a smoothed one and adds it to the document. Each refusal returns before the
 * document is changed, so the refresh and the modified mark follow only a trace that was really
 * made.
 */
#include "document/SmoothCommand.h"

#include <memory>

#include "analysis/Smooth.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "document/DerivedTraceColours.h"
#include "model/Messages.h"
#include "platform/Host.h"

SmoothOutcome SmoothCommand(AnzaDoc& document, Trace& trace, int window, Host& host)
{
    if (window < 3 || window > SmoothWindowLimit(trace))
        return {nullptr, SmoothRefusal::WindowOutOfRange};
    if (window % 2 == 0) {
        if (host.Message(LoadString(MessageId::SmoothOddWindow), {}, MessageButtons::OkCancel,
                         MessageIcon::Exclamation) != MessageAnswer::Ok)
            return {nullptr, SmoothRefusal::Declined};
        // The range check still holds for the lowered window, as an even one is at least 4 here: 4
        // becomes 3.
        --window;
    }
    if (!HasPointsToSmooth(trace, window))
        return {nullptr, SmoothRefusal::TooFewPoints};
    std::unique_ptr<MemTrace> smoothed = Smooth(trace, window, host);
    if (!smoothed)
        return {nullptr, SmoothRefusal::OutOfMemory};
    DerivedTraceColours(document).Style(*smoothed);
    MemTrace* added = smoothed.get();
    document.objects.AddIfAbsent(std::move(smoothed));
    document.Refresh();
    document.SetModifiedFlag();
    return {added};
}
