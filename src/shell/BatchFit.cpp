/*
 * Builds a fit request from a batch step and the options and passes it to FitTrace, taking the X
 * range from the trace's own column when the options give none.
 */
#include "shell/BatchFit.h"

#include "document/FitCommand.h"
#include "data/DataColumn.h"
#include "data/Trace.h"
#include "base/Failure.h"
#include "shell/BatchOptions.h"

void RunFit(AnzaDoc& document, Trace& trace, const BatchStep& step, const BatchOptions& options, Host& host,
            LogSink& log)
{
    FitRequest request;
    request.model = step.model;
    request.order = step.number;
    request.sampling = options.fitUseX ? FitSampling::UseXData : FitSampling::EvenXValues;
    request.pointCount = options.fitPoints;
    if (options.fitRange) {
        request.xStart = options.fitRange->first;
        request.xEnd = options.fitRange->second;
    } else {
        // Binding comes before the column is read; without an X column there is no minimum or
        // maximum to use as the range.
        trace.BindColumns();
        if (!trace.xColumn)
            ThrowNotSupported("the trace " + trace.name + " has no data to fit");
        request.xStart = trace.xColumn->GetMinimum();
        request.xEnd = trace.xColumn->GetMaximum();
    }
    FitTrace(document, trace, request, host, log);
}
