/*
 * Follows the mouse over one chosen trace and keeps a single mark on its nearest data point. The
 * remembered point decides both when to redraw and whether there is a mark to erase.
 */
#include "document/DataReadout.h"

#include "analysis/NearestPoint.h"
#include "base/NumberFormat.h"

DataReadout::DataReadout(const AnzaDoc& document) : traces(document) {}

std::optional<ReadoutFields> DataReadout::MouseMove(DeviceContext& dc, Point mouse)
{
    Trace* trace = traces.Chosen();
    if (!trace)
        return std::nullopt;
    const DataPoint cursor = trace->DeviceToData(mouse);
    ReadoutFields fields{FormatG(cursor.x), FormatG(cursor.y), {}, {}};
    if (const std::optional<DataPoint> data = NearestPoint(*trace, cursor.x)) {
        // Moving the cursor from 3.1 to 3.2 with the nearest point still at 3 draws nothing anew.
        if (!marked || marked->x != data->x) {
            trace->DrawCursorMark(dc, data->x, data->y);
            marked = data;
        }
        fields.dataX = FormatG(data->x);
        fields.dataY = FormatG(data->y);
    }
    return fields;
}

bool DataReadout::Choose(DeviceContext& dc, const std::string& name)
{
    // Taken before Choose switches the trace, since the mark must be erased on the old one.
    Trace* previous = traces.Chosen();
    if (!traces.Choose(name))
        return false;
    if (previous && marked)
        previous->EraseCursorMark(dc);
    // Without this, a point with the same X on the new trace would get no mark.
    marked.reset();
    return true;
}

void DataReadout::Close(DeviceContext& dc)
{
    Trace* trace = traces.Chosen();
    if (trace && marked)
        trace->EraseCursorMark(dc);
    marked.reset();
}
