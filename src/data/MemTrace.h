#pragma once
// A trace holding its own values in memory: what fits and smoothing produce. It owns its two
// columns; file, column numbers and everything else come from the trace it was made from, and
// nothing is read from the file again.
#include <memory>
#include <span>

#include "data/DataColumn.h"
#include "data/Trace.h"

class MemTrace : public Trace {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the Trace record, then the point count n (int32), n X values and n Y values as
    // doubles (a Y value beyond the Y column's count as 0.0). A count the rest of the stream
    // cannot hold is end of file. A state record shares the columns instead.
    void Serialize(Archive& ar) override;

    // Used when loading: empty columns.
    MemTrace();
    // A copy of source (see Trace) with columns of its own holding xValues and yValues, which
    // must be of equal length; then MakeDefaultName.
    MemTrace(const Trace& source, std::span<const double> xValues, std::span<const double> yValues);

    // SyncLocation only: the columns are the trace's own.
    void BindColumns() override;
    // False: the columns are the trace's own.
    bool ColumnsFromFile() const override;

private:
    // Takes ownership of the two columns and plots them.
    void Adopt(std::shared_ptr<DataColumn> xValues, std::shared_ptr<DataColumn> yValues);

    // Never changed after they are made, so the states of a history share them.
    std::shared_ptr<DataColumn> ownXColumn;
    std::shared_ptr<DataColumn> ownYColumn;
};
