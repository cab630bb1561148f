// The dialogs and context commands of a Trace: the core side of File Settings and Line
// Settings, the symbol font and line colour choosers, the mirrored axes.
#include <cassert>
#include <cmath>
#include <map>

#include "axes/Axis.h"
#include "axes/AxisDialogs.h"
#include "axes/AxisMapping.h"
#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "data/TraceDialogs.h"
#include "model/ProgramState.h"
#include "model/ListBoxOrder.h"
#include "model/PageView.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"
#include "platform/Host.h"
#include "platform/Mapping.h"

namespace {
// The resource number of the description, where a refused OK puts the focus.
constexpr int DescriptionControl = 406;
// Width of a line that is not thin and has no positive width typed, inches.
constexpr float DefaultLineWidth = 0.05f;

// Screen pixels per inch vertically, VERTRES * 25.4 / VERTSIZE in float and truncated as the
// font chooser's heights are converted with it; the logical resolution when the size is unknown.
int ChooserPixelsPerInchY(const DeviceContext& dc)
{
    const int size = dc.GetDeviceCaps(DeviceCap::VertSize);
    if (size <= 0)
        return dc.GetDeviceCaps(DeviceCap::LogPixelsY);
    return int(float(dc.GetDeviceCaps(DeviceCap::VertRes)) * 25.4f / float(size));
}

// The record the symbol font chooser starts from for a trace without a symbol font: the
// SymbolSize and SymbolFace settings, the height in 1/1000 inch.
FontDescription ChooserStartFont(const Settings& settings)
{
    return FontDescription::Make(int16_t(-(settings.symbolSize * 1000) / 72), settings.symbolFace);
}

// The default symbol font of Line Settings: SymbolSize points as whole screen pixels at ppiY
// (truncated towards 0, so 10 pt at 96 ppi is -13 pixels), kept in 1/1000 inch (-135, rounded),
// in the symbol character set with the SymbolFace setting.
FontDescription DefaultSymbolFont(const Settings& settings, int ppiY)
{
    const int pixels = settings.symbolSize * ppiY / -72;
    FontDescription font = FontDescription::Make(ClampToInt16(MulDiv(pixels, 1000, ppiY)), settings.symbolFace);
    font.SetCharSet(FontDescription::SymbolCharSet);
    return font;
}

std::map<std::string, Axis*> AxisMap(const oledoc* document)
{
    std::map<std::string, Axis*> map;
    if (document)
        for (const auto& object : document->objects)
            if (auto* axis = dynamic_cast<Axis*>(object.get()))
                map[axis->name] = axis;
    return map;
}

Axis* Find(const std::map<std::string, Axis*>& map, const std::string& name)
{
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}
}

std::optional<DialogRefusal> Trace::CheckFormat(const TraceFormat& values) const
{
    const oledoc* document = Document();
    if (document && document->IsNameUsed(values.name, this))
        return DialogRefusal{MessageId::NameInUse, values.name, DescriptionControl};
    return std::nullopt;
}

void Trace::ApplyFormat(const TraceFormat& values)
{
    name = values.name;
    xColumnNumber = uint16_t(values.xColumn);
    yColumnNumber = uint16_t(values.yColumn);
    BindColumns();
    DropPoints();
    const std::map<std::string, Axis*> axes = AxisMap(Document());
    if (Axis* chosen = Find(axes, values.xAxis))
        xAxis = chosen;
    if (Axis* chosen = Find(axes, values.yAxis))
        yAxis = chosen;
    BindColumns();
    MoveOrigin(values.x, values.y);
    sortOnX = values.sortOnX ? 1 : 0;
    DropPoints();
}

std::optional<std::string> Trace::AddNewAxis(const Dialogs& dialogs, bool xDirection)
{
    oledoc* document = Document();
    assert(document && "Trace::AddNewAxis: give the trace an owner view showing its document first");
    std::unique_ptr<Axis> made;
    if (xDirection)
        made = MakeXAxis();
    else
        made = MakeYAxis();
    // Attached for the dialog only, so that it sees the trace's data range for the new axis.
    Axis*& slot = xDirection ? xAxis : yAxis;
    Axis* const kept = slot;
    slot = made.get();
    BindColumns();
    const bool confirmed = made->EditProperties(dialogs);
    slot = kept;
    BindColumns();
    if (!confirmed)
        return std::nullopt;
    std::string madeName = made->name;
    document->objects.AddIfAbsent(std::move(made));
    document->SetModifiedFlag();
    return madeName;
}

bool Trace::EditProperties(const Dialogs& dialogs, const DataFilePreview* preview)
{
    if (!file)
        return false;
    Trace backup;
    backup.AssignTrace(*this);
    FileSettingsInitial initial;
    initial.values = {xColumnNumber, yColumnNumber, name,  x, y, xAxis ? xAxis->name : std::string(),
                      yAxis ? yAxis->name : std::string(), sortOnX != 0};
    initial.path = file->GetFileName().GetPathName();
    initial.columnCount = file->GetColumnCount();
    initial.rowCount = file->GetPointCount();
    initial.axisNames = ListBoxNames(AxisMap(Document()));
    if (preview)
        initial.preview = *preview;

    FileSettingsActions actions;
    actions.columnRange = [this](int column) {
        DataColumn& values = file->GetColumn(column - 1);
        return std::make_pair(values.GetMinimum(), values.GetMaximum());
    };
    actions.axisOrigin = [this](const std::string& axisName) {
        const Axis* axis = Find(AxisMap(Document()), axisName);
        assert(axis && "FileSettingsActions::axisOrigin: name an axis of the lists");
        return std::make_pair(axis->x, axis->y);
    };
    actions.editAxis = [&](const std::string& axisName) {
        if (Axis* axis = Find(AxisMap(Document()), axisName))
            axis->EditProperties(dialogs);
    };
    actions.newAxis = [&](bool xDirection, int, int) { return AddNewAxis(dialogs, xDirection); };
    actions.lineType = [&] { EditLine(dialogs); };
    actions.axes = [&](int xColumn, int yColumn) {
        const std::map<std::string, Axis*> axes = AxisMap(Document());
        const std::optional<std::string> chosen = dialogs.axes.SelectAxis(ListBoxNames(axes));
        Axis* axis = chosen ? Find(axes, *chosen) : nullptr;
        if (!axis)
            return;
        xColumnNumber = uint16_t(xColumn);
        yColumnNumber = uint16_t(yColumn);
        BindColumns();
        DropPoints();
        axis->EditProperties(dialogs);
    };
    actions.check = [this](const TraceFormat& values) { return CheckFormat(values); };

    const std::optional<TraceFormat> confirmed = dialogs.traces.FileSettings(initial, actions);
    if (confirmed) {
        assert(!CheckFormat(*confirmed) && "TraceDialogs::FileSettings: confirm only values the check let through");
        ApplyFormat(*confirmed);
    } else {
        // Axes made or formatted meanwhile stay in the document.
        AssignTrace(backup);
    }
    ComputeBounds();
    return confirmed.has_value();
}

LineFormat Trace::LineShown() const
{
    LineFormat shown;
    shown.draws = pen && symbolFont ? LineFormat::Draws::Both
                  : symbolFont      ? LineFormat::Draws::Symbols
                                    : LineFormat::Draws::Line;
    // A trace without a line shows the default line: the black pen, thin.
    const PenDescription line = pen.value_or(Stock::BlackPen());
    shown.penStyle = line.Style();
    shown.lineColor = line.GetColor();
    shown.width = pen ? lineWidth : 0.0f;
    shown.thin = !(shown.width > 0.0f);
    const Settings& settings = SettingsOf(owner);
    // Line Settings converts heights with the screen's logical pixels per inch, as font choosers do.
    const int ppiY = owner->MeasuringDC().GetDeviceCaps(DeviceCap::LogPixelsY);
    shown.symbolFont = symbolFont.value_or(DefaultSymbolFont(settings, ppiY));
    shown.symbolPointSize = symbolFont ? symbolPointSize : int16_t(settings.symbolSize * 10);
    shown.symbolColor = symbolFont ? symbolColor : 0;
    shown.symbolChar = symbolChar;
    return shown;
}

void Trace::ApplyLine(const LineFormat& format)
{
    if (format.draws == LineFormat::Draws::Line) {
        symbolFont.reset();
    } else {
        symbolFont = format.symbolFont;
        symbolPointSize = format.symbolPointSize;
        symbolColor = format.symbolColor;
        if (format.symbolChar != 0)
            symbolChar = format.symbolChar;
    }
    if (format.draws == LineFormat::Draws::Symbols) {
        pen.reset();
    } else if (format.thin) {
        pen = PenDescription::Make(PenStyle(format.penStyle), 1, format.lineColor);
        lineWidth = 0.0f;
    } else {
        const float width = format.width > 0.0f ? format.width : DefaultLineWidth;
        // In single precision, as the width is stored: 0.05 inch gives 50, not 51.
        pen = PenDescription::Make(PenStyle::Solid, ClampToInt16((long long)std::ceil(1000.0f * width)),
                                   format.lineColor);
        lineWidth = width;
    }
    DropPoints();
}

bool Trace::EditLine(const Dialogs& dialogs)
{
    const std::optional<LineFormat> confirmed = dialogs.traces.LineSettings(LineShown());
    if (!confirmed)
        return false;
    ApplyLine(*confirmed);
    return true;
}

bool Trace::InvalidateSelection(DeviceContext&)
{
    if (oledoc* document = Document())
        document->UpdateAllViews(UpdateHint::Object, this);
    return true;
}

bool Trace::OnContextCommand(int command, const Dialogs& dialogs)
{
    switch (command) {
    case CommandId::TraceDataSettings: return EditProperties(dialogs);
    case CommandId::TraceLineType: return EditLine(dialogs);
    case CommandId::TraceSymbolFont: return ChooseSymbolFont(dialogs.host);
    case CommandId::TraceColor: return ChooseLineColor(dialogs.host);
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
    FontDescription record = symbolFont.value_or(ChooserStartFont(SettingsOf(owner)));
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
