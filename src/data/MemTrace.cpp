/*
 * Gives a trace two columns of its own, held by shared pointers, while the base class works on
 * plain pointers to the same columns. Adopt sets both kinds together and drops the mapped points,
 * and the constructors and loading go through it. Serialize shares the columns in a state record
 * and writes the values out in a file record.
 */
#include "data/MemTrace.h"

#include <cassert>
#include <cstdint>
#include <vector>

#include "base/Archive.h"
#include "base/Failure.h"

namespace {
constexpr size_t BytesPerPoint = 2 * sizeof(double);

std::shared_ptr<DataColumn> ReadColumn(Archive& ar, int32_t count)
{
    std::vector<double> values(static_cast<size_t>(count));
    for (double& v : values)
        ar.Double(v);
    return std::make_shared<DataColumn>(values);
}
}

const RuntimeClass& MemTrace::Class()
{
    static const RuntimeClass runtimeClass{"MemTrace", 0, &CreateObject<MemTrace>};
    return runtimeClass;
}

MemTrace::MemTrace() { Adopt(std::make_shared<DataColumn>(), std::make_shared<DataColumn>()); }

MemTrace::MemTrace(const Trace& source, std::span<const double> xValues, std::span<const double> yValues)
    : Trace(source)
{
    assert(xValues.size() == yValues.size() && "MemTrace: give as many Y values as X values");
    // The base copy still points at the source's columns; Adopt redirects it to these new ones.
    Adopt(std::make_shared<DataColumn>(xValues), std::make_shared<DataColumn>(yValues));
    MakeDefaultName();
}

void MemTrace::Adopt(std::shared_ptr<DataColumn> xValues, std::shared_ptr<DataColumn> yValues)
{
    ownXColumn = std::move(xValues);
    ownYColumn = std::move(yValues);
    xColumn = ownXColumn.get();
    yColumn = ownYColumn.get();
    DropPoints();
}

void MemTrace::Serialize(Archive& ar)
{
    Trace::Serialize(ar);
    if (ar.IsState()) {
        std::shared_ptr<DataColumn> xValues = ownXColumn;
        std::shared_ptr<DataColumn> yValues = ownYColumn;
        ar.Shared(xValues, xValues->GetBytes());
        ar.Shared(yValues, yValues->GetBytes());
        // Unchanged columns keep the mapped points. Trace::Serialize clears xColumn when the file,
        // a column number or the sorting changed, so then the same columns must be adopted again.
        if (ar.IsLoading() && (xValues != ownXColumn || yValues != ownYColumn || !xColumn))
            Adopt(std::move(xValues), std::move(yValues));
        return;
    }
    if (ar.IsStoring()) {
        int32_t count = xColumn ? xColumn->GetCount() : 0;
        ar.Long(count);
        for (double v : xColumn ? xColumn->GetValues() : std::span<const double>{})
            ar.Double(v);
        for (int32_t i = 0; i < count; ++i) {
            double v = yColumn ? yColumn->GetValue(i) : 0.0;
            ar.Double(v);
        }
        return;
    }
    int32_t count = 0;
    ar.Long(count);
    // Checked before ReadColumn allocates: 3 points need 48 bytes. The product is 64-bit, so a
    // large count cannot wrap.
    if (count < 0 || uint64_t(count) * BytesPerPoint > ar.Remaining())
        ThrowArchive(ArchiveCause::EndOfFile, "MemTrace point count beyond the end of the stream");
    std::shared_ptr<DataColumn> xValues = ReadColumn(ar, count);
    std::shared_ptr<DataColumn> yValues = ReadColumn(ar, count);
    Adopt(std::move(xValues), std::move(yValues));
}

void MemTrace::BindColumns() { SyncLocation(); }

bool MemTrace::ColumnsFromFile() const { return false; }
