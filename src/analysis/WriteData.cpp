/*
 * The rows are formatted in memory first and the staged file is made from the finished text, so
 * path is not touched while values are still being read.
 */
#include "analysis/WriteData.h"

#include "data/DataColumn.h"
#include "data/Trace.h"
#include "base/NumberFormat.h"
#include "platform/FileBytes.h"

std::string TraceDataText(Trace& trace)
{
    trace.BindColumns();
    const int32_t count = trace.GetPointCount();
    std::string text;
    // A starting size only; longer rows make the string grow.
    text.reserve(size_t(count) * 28);
    for (int32_t i = 0; i < count; ++i) {
        text += FormatRoundTrip(trace.xColumn->GetValue(i));
        text += "  ";
        text += FormatRoundTrip(trace.yColumn->GetValue(i));
        text += "\r\n";
    }
    return text;
}

void WriteData(Trace& trace, const std::string& path) { StagedFile(path, TraceDataText(trace)).Commit(); }
