/*
 * Draws error bars over an ordinary trace and keeps the trace's X and Y values itself when they do
 * not come from a file. ownXColumn decides the mode: once set it selects the stored class, the
 * extra part of the record, the column binding and the kind of plain copy. xColumn and yColumn
 * then point into the own columns, so the pointers must be renewed whenever those are replaced.
 * Loading leaves errorColumn null, and no bars appear until BindColumns or BindErrorColumn has
 * fetched it again.
 */
#include "data/ErrorTrace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/ColumnFile.h"
#include "data/MemTrace.h"
#include "base/Archive.h"
#include "base/Failure.h"
#include "platform/DeviceContext.h"

namespace {
constexpr size_t BytesPerPoint = 2 * sizeof(double);

// True for a trace whose columns are its own rather than its file's.
bool HoldsOwnValues(const Trace& trace)
{
    if (dynamic_cast<const MemTrace*>(&trace))
        return true;
    const auto* bars = dynamic_cast<const ErrorTrace*>(&trace);
    return bars && bars->HasOwnValues();
}

// A null column gives an empty span, so a source without bound columns is adopted as zero values.
std::span<const double> ValuesOf(const DataColumn* column)
{
    return column ? column->GetValues() : std::span<const double>{};
}

// A bar end in logical units relative to the trace origin: on a logarithmic axis the log10 of
// value, a value that is not positive landing at origin. Above 32767 gives 32766, below
// -PointLimit gives -PointLimit and NaN gives PointLimit, so the end stays inside the 16-bit
// range; otherwise truncated towards zero.
int BarEndToLogical(double value, bool logScale, double origin, double scale)
{
    // A bar end at or below zero has no logarithm; for y = 100 and e = 150 the lower end -50
    // becomes origin, which gives logical 0.
    if (logScale)
        value = value <= 0.0 ? origin : std::log10(value);
    const double logical = (value - origin) * scale;
    if (std::isnan(logical))
        return Trace::PointLimit;
    if (logical > 32767.0)
        return 32766;
    if (logical < -Trace::PointLimit)
        return -Trace::PointLimit;
    return int(logical);
}
}

const RuntimeClass& ErrorTrace::Class()
{
    static const RuntimeClass runtimeClass{"ErrorTrace", 0, &CreateObject<ErrorTrace>};
    return runtimeClass;
}

const RuntimeClass& ErrorTrace::OwnValuesClass()
{
    static const RuntimeClass runtimeClass{"MemErrorTrace", 0, &CreateWithOwnValues};
    return runtimeClass;
}

// The stored class name tells the loader whether values follow in the record, so it must agree
// with what Serialize writes.
const RuntimeClass& ErrorTrace::GetRuntimeClass() const { return HasOwnValues() ? OwnValuesClass() : Class(); }

std::unique_ptr<CObject> ErrorTrace::CreateWithOwnValues()
{
    auto trace = std::make_unique<ErrorTrace>();
    // Empty columns are enough to make HasOwnValues true, which Serialize needs in order to read
    // the values of this class.
    trace->AdoptValues({}, {});
    return trace;
}

ErrorTrace::ErrorTrace() = default;

ErrorTrace::ErrorTrace(const Trace& source) : Trace(source)
{
    if (HoldsOwnValues(source))
        AdoptValues(ValuesOf(source.xColumn), ValuesOf(source.yColumn));
    errorFile = file;
    // With yColumnNumber 2 in a file of 5 columns the errors come from column 3; with
    // yColumnNumber 5 the minimum keeps column 5. Without a file the number stays 0 and no bars
    // are drawn.
    if (errorFile)
        errorColumnNumber = uint16_t(std::min(int(yColumnNumber) + 1, errorFile->GetColumnCount()));
    BindErrorColumn();
}

ErrorTrace::~ErrorTrace() = default;

void ErrorTrace::AdoptValues(std::span<const double> xValues, std::span<const double> yValues)
{
    ownXColumn = std::make_shared<DataColumn>(xValues);
    ownYColumn = std::make_shared<DataColumn>(yValues);
    xColumn = ownXColumn.get();
    yColumn = ownYColumn.get();
    // Points worked out from the former values no longer fit the new columns.
    DropPoints();
}

void ErrorTrace::Serialize(Archive& ar)
{
    Trace::Serialize(ar);
    ar.Reference(errorFile);
    ar.Word(errorColumnNumber);
    if (ar.IsState()) {
        // The class (own values or not) never changes, so the values are in the record exactly
        // when they were stored.
        if (HasOwnValues()) {
            // Shared works on local pointers, so that a load which brings back the same columns
            // can be told from one that changes them; only a change rebinds the columns and drops
            // the points.
            std::shared_ptr<DataColumn> xValues = ownXColumn;
            std::shared_ptr<DataColumn> yValues = ownYColumn;
            ar.Shared(xValues, xValues->GetBytes());
            ar.Shared(yValues, yValues->GetBytes());
            if (ar.IsLoading() && (xValues != ownXColumn || yValues != ownYColumn)) {
                ownXColumn = std::move(xValues);
                ownYColumn = std::move(yValues);
                xColumn = ownXColumn.get();
                yColumn = ownYColumn.get();
                DropPoints();
            }
        }
        // The error file or column number may have changed, so the former pointer must not be used
        // until the column is bound again.
        if (ar.IsLoading())
            errorColumn = nullptr;
        return;
    }
    if (HasOwnValues())
        SerializeValues(ar);
    if (ar.IsLoading())
        errorColumn = nullptr;
}

void ErrorTrace::SerializeValues(Archive& ar)
{
    if (ar.IsStoring()) {
        // The X count governs both loops: Y is read by index up to it, so that the record holds
        // exactly as many Y values as the loader will expect.
        int32_t count = ownXColumn->GetCount();
        ar.Long(count);
        for (double v : ownXColumn->GetValues())
            ar.Double(v);
        for (int32_t i = 0; i < count; ++i) {
            double v = ownYColumn->GetValue(i);
            ar.Double(v);
        }
        return;
    }
    int32_t count = 0;
    ar.Long(count);
    // Checked before anything is allocated, so a damaged count cannot ask for a huge block. The
    // product is taken in 64 bits, where no 32-bit count overflows; 1000 points need 16000 bytes.
    if (count < 0 || uint64_t(count) * BytesPerPoint > ar.Remaining())
        ThrowArchive(ArchiveCause::EndOfFile, "MemErrorTrace point count beyond the end of the stream");
    std::vector<double> xValues(static_cast<size_t>(count));
    std::vector<double> yValues(static_cast<size_t>(count));
    for (double& v : xValues)
        ar.Double(v);
    for (double& v : yValues)
        ar.Double(v);
    // The values are adopted only after both lists were read in full; a failure while reading
    // leaves the present columns in place.
    AdoptValues(xValues, yValues);
}

void ErrorTrace::BindColumns()
{
    if (HasOwnValues()) {
        SyncLocation();
        xColumn = ownXColumn.get();
        yColumn = ownYColumn.get();
    } else {
        Trace::BindColumns();
    }
    // Needed in both modes, since the error column belongs to a file even when X and Y are the
    // trace's own.
    BindErrorColumn();
}

void ErrorTrace::BindErrorColumn()
{
    // Column numbers start at 1 and GetColumn's index at 0: number 3 fetches index 2. Number 0
    // passes the test and asks for index -1, the point numbers.
    const bool present = errorFile && errorColumnNumber <= errorFile->GetColumnCount();
    errorColumn = present ? &errorFile->GetColumn(int(errorColumnNumber) - 1) : nullptr;
}

bool ErrorTrace::ColumnsFromFile() const { return !HasOwnValues() && Trace::ColumnsFromFile(); }

void ErrorTrace::ReleaseColumnsOf(const ColumnFile& file)
{
    Trace::ReleaseColumnsOf(file);
    // Tested apart from the base class because the error file may differ from the trace's file.
    // errorFile and the number stay, so BindErrorColumn can fetch the column again.
    if (errorFile == &file)
        errorColumn = nullptr;
}

std::unique_ptr<Trace> ErrorTrace::PlainCopy() const
{
    if (!HasOwnValues())
        return std::make_unique<Trace>(*this);
    // The shorter length limits both spans, since first() must not be asked for more values than a
    // column has.
    const auto count = size_t(std::min(ownXColumn->GetCount(), ownYColumn->GetCount()));
    auto copy = std::make_unique<MemTrace>(*this, ownXColumn->GetValues().first(count),
                                           ownYColumn->GetValues().first(count));
    copy->name = name;
    return copy;
}

void ErrorTrace::PlotData(DeviceContext& dc)
{
    // The base class goes first: the bars use its points and lie on top of its line and symbols.
    // DrawBars dereferences yAxis and errorColumn without a test, so the condition here must hold
    // before it is called.
    Trace::PlotData(dc);
    if (yAxis && pointsValid && errorColumn)
        DrawBars(dc);
}

// Point i and its bar belong to the same row: sorted position i of X with sortOnX, else row i.
// The count also stays within points, which may predate a reread that shortened the columns.
void ErrorTrace::DrawBars(DeviceContext& dc) const
{
    const int32_t count = std::min({int32_t(points.size()), GetPointCount(), errorColumn->GetCount()});
    const bool yLog = yAxis->logScale != 0;
    const PenDescription previousPen = dc.SelectPen(Stock::BlackPen());
    for (int32_t i = 0; i < count; ++i) {
        const int32_t row = RowOfPoint(i);
        const double y = yColumn->GetValue(row);
        if (OffLogAxes(xColumn->GetValue(row), y))
            continue;
        // For y = 5 and e = 2 the bar runs from 3 to 7; a negative e merely swaps the ends.
        const double e = errorColumn->GetValue(row);
        const int top = BarEndToLogical(y + e, yLog, yOrigin, yScale);
        const int bottom = BarEndToLogical(y - e, yLog, yOrigin, yScale);
        // The horizontal position is the plotted point's own, which keeps the bar centred on its
        // symbol.
        const int px = points[size_t(i)].x;
        dc.MoveTo(px, bottom);
        dc.LineTo(px, top);
        dc.MoveTo(px - CapHalfWidth, top);
        dc.LineTo(px + CapHalfWidth, top);
        dc.MoveTo(px - CapHalfWidth, bottom);
        dc.LineTo(px + CapHalfWidth, bottom);
        // Leaves the loop rather than the method, so that the previous pen is selected again.
        if (dc.Stopped(1))
            break;
    }
    dc.SelectPen(previousPen);
}
