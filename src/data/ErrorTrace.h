#pragma once
// A trace with vertical error bars: at each plotted point a bar from y - e to y + e with a cap
// at both ends, e taken from a column of an error file (any data file of the document, by
// default the trace's own).
//
// Ownership. errorFile, like file, belongs to the document's filelist, which keeps it while the
// trace exists (PruneFiles asks GetSecondFile). An error trace made from a trace holding its own
// values (a MemTrace) takes a copy of them, since the trace it replaces is deleted; it then
// plots those values, never the file's, and is stored under the class "MemErrorTrace".
#include <cstdint>
#include <memory>
#include <span>

#include "data/DataColumn.h"
#include "data/Trace.h"

class ErrorTrace : public Trace {
public:
    // Half the width of a cap in logical units: caps are 150 units, 0.15 inch, wide.
    static constexpr int CapHalfWidth = 75;

    static const RuntimeClass& Class();
    // The class of an error trace that holds its own values.
    static const RuntimeClass& OwnValuesClass();
    const RuntimeClass& GetRuntimeClass() const override;
    // Record: the Trace record, errorFile as a reference of class ColumnFile, errorColumnNumber
    // (WORD). With own values, then as a MemTrace: the point count n (int32), n X values and n Y
    // values as doubles; a count the rest of the stream cannot hold is end of file. A state
    // record shares the values instead.
    void Serialize(Archive& ar) override;

    // Used when loading: no error file, column number 0.
    ErrorTrace();
    // A copy of source (see Trace; the values too when source holds its own) with its file as
    // the error file and column yColumnNumber + 1 of it, or its last column when it has fewer.
    explicit ErrorTrace(const Trace& source);
    ~ErrorTrace() override;

    // The trace's line and symbols, then the bars with the one-pixel black pen: one per point
    // while the X, Y and error columns all have values.
    void PlotData(DeviceContext& dc) override;
    // The Trace binding (with own values: SyncLocation only), then errorColumn: null without an
    // error file or when errorColumnNumber is beyond its columns (no bars; the number is kept,
    // so that a reread restoring the column brings the bars back).
    void BindColumns() override;
    bool ColumnsFromFile() const override;
    // As Trace, and errorColumn when it is a column of file.
    void ReleaseColumnsOf(const ColumnFile& file) override;
    ColumnFile* GetSecondFile() const override { return errorFile; }

    // This trace without error bars, name included: a MemTrace of the values when it holds its
    // own, otherwise a Trace.
    std::unique_ptr<Trace> PlainCopy() const;
    bool HasOwnValues() const { return ownXColumn != nullptr; }
    // errorColumn for errorFile and errorColumnNumber, as BindColumns fetches it.
    void BindErrorColumn();

    ColumnFile* errorFile = nullptr;    // not owned; null: no error bars
    DataColumn* errorColumn = nullptr;  // of errorFile; not owned
    uint16_t errorColumnNumber = 0;     // from 1; 0 takes the point numbers

private:
    static std::unique_ptr<CObject> CreateWithOwnValues();
    // Takes copies of the values and plots them.
    void AdoptValues(std::span<const double> xValues, std::span<const double> yValues);
    void SerializeValues(Archive& ar);
    void DrawBars(DeviceContext& dc) const;

    // Null: the columns are the file's. Never changed after they are made, so the states of a
    // history share them.
    std::shared_ptr<DataColumn> ownXColumn;
    std::shared_ptr<DataColumn> ownYColumn;
};
