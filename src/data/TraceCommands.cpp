// The dialogs and context commands of a Trace.
#include "axes/Axis.h"
#include "data/Trace.h"
#include "model/AppSettings.h"
#include "model/PageView.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"
#include "platform/Host.h"

namespace {
// Screen pixels per inch vertically, VERTRES * 25.4 / VERTSIZE in float and truncated as the
// font chooser's heights are converted with it; the logical resolution when the size is unknown.
int ChooserPixelsPerInchY(const DeviceContext& dc)
{
    const int size = dc.GetDeviceCaps(DeviceCap::VertSize);
    if (size <= 0)
        return dc.GetDeviceCaps(DeviceCap::LogPixelsY);
    return int(float(dc.GetDeviceCaps(DeviceCap::VertRes)) * 25.4f / float(size));
}
}

bool Trace::EditProperties(Host& host)
{
    if (!file)
        return false;
    const bool confirmed = host.FileSettings(*this);
    ComputeBounds();
    return confirmed;
}

bool Trace::InvalidateSelection(DeviceContext&)
{
    if (oledoc* document = Document())
        document->UpdateAllViews(UpdateHint::Object, this);
    return true;
}

bool Trace::OnContextCommand(int command, Host& host)
{
    switch (command) {
    case CommandId::TraceDataSettings: return EditProperties(host);
    case CommandId::TraceLineType: return host.LineSettings(*this);
    case CommandId::TraceSymbolFont: return ChooseSymbolFont(host);
    case CommandId::TraceColor: return ChooseLineColor(host);
    case CommandId::MirrorXAxis: return xAxis && yAxis && AddMirror(*xAxis, *yAxis);
    case CommandId::MirrorYAxis: return xAxis && yAxis && AddMirror(*yAxis, *xAxis);
    default: return false;
    }
}

// The mirror keeps the limits of the moment; the document's Refresh after the command makes its
// name (the source's) unique.
bool Trace::AddMirror(const Axis& axis, const Axis& other)
{
    oledoc* document = Document();
    if (!document)
        return false;
    std::unique_ptr<Axis> mirror = axis.MirrorCopy(other);
    mirror->autoLimits = 0;
    document->objects.AddIfAbsent(std::move(mirror));
    return true;
}

// The chooser shows heights in screen pixels; the trace keeps them in 1/1000 inch. Without a
// symbol font it starts from the SymbolSize and SymbolFace settings.
bool Trace::ChooseSymbolFont(Host& host)
{
    if (!owner)
        return false;
    const int ppiY = ChooserPixelsPerInchY(owner->MeasuringDC());
    const Settings& settings = AppSettings();
    FontDescription record = symbolFont.value_or(
        FontDescription::Make(int16_t(-(settings.symbolSize * 1000) / 72), settings.symbolFace));
    record.SetHeight(int16_t(MulDiv(record.Height(), ppiY, 1000)));

    const std::optional<FontChoice> chosen = host.ChooseFont({record, symbolPointSize, symbolColor});
    if (!chosen)
        return false;
    FontDescription font = chosen->font;
    font.SetHeight(int16_t(MulDiv(font.Height(), 1000, ppiY)));
    symbolFont = font;
    symbolColor = chosen->color;
    symbolPointSize = int16_t(chosen->pointSizeTenths);
    return true;
}

// A trace without a line gets a solid black one in the chosen colour.
bool Trace::ChooseLineColor(Host& host)
{
    PenDescription line = pen.value_or(Stock::BlackPen());
    const std::optional<Color> chosen = host.ChooseColor(line.GetColor());
    if (!chosen)
        return false;
    line.SetColor(*chosen);
    pen = line;
    return true;
}
