#include "shell/BatchMode.h"

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "analysis/WriteData.h"
#include "data/Trace.h"
#include "model/AnzaDoc.h"
#include "model/AppSettings.h"
#include "model/CommandBoundary.h"
#include "model/Failure.h"
#include "model/GraphFile.h"
#include "model/HeadlessPageView.h"
#include "platform/BatchHost.h"
#include "platform/IniProfile.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFonts.h"
#include "view/PageExport.h"

namespace {
// Resolution of the screen the objects are laid out for; their printed pictures do not depend
// on it.
constexpr int LayoutDpi = 96;

bool IsGraphFile(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".pnz";
}

// The batch run over one document, with a headless view laid out on a screen-like image.
class BatchRun {
public:
    explicit BatchRun(const BatchOptions& options)
        : options(options),
          host(LoadString(MessageId::AppTitle)),
          page(DefaultPageSize()),
          screen(int(page.width * LayoutDpi), int(page.height * LayoutDpi), QImage::Format_RGB32)
    {
        screen.setDotsPerMeterX(int(LayoutDpi / 0.0254 + 0.5));
        screen.setDotsPerMeterY(int(LayoutDpi / 0.0254 + 0.5));
        screen.fill(Qt::white);
        painter.begin(&screen);
        measuring = std::make_unique<QtDeviceContext>(painter);
    }

    int Run()
    {
        ReadSettings();
        if (!LoadInputs())
            return 1;
        for (const BatchStep& step : options.steps)
            if (step.kind != BatchStep::Kind::Export)
                RunStep(step);
        for (const BatchStep& step : options.steps)
            if (step.kind == BatchStep::Kind::Export)
                RunStep(step);
        return failed ? 1 : 0;
    }

private:
    void ReadSettings()
    {
        RunCommand(host, [] { AppSettings().ReadSettings(IniProfile(PlotanzaProfilePath())); });
    }

    // Opens the graph file, if one is given, then adds the data files. False when there is no
    // document to work on.
    bool LoadInputs()
    {
        std::vector<std::string> dataFiles;
        for (const std::string& input : options.inputs) {
            if (!IsGraphFile(input)) {
                dataFiles.push_back(input);
                continue;
            }
            if (document) {
                host.Message("only one graph file can be given", input, MessageButtons::Ok, MessageIcon::Warning);
                return false;
            }
            if (!RunCommand(host, [&] { document = OpenGraphFile(input, host); }, input))
                return false;
        }
        if (!document)
            document = std::make_unique<AnzaDoc>(host);
        view = std::make_unique<HeadlessPageView>(document.get(), *measuring,
                                                  Size{screen.width(), screen.height()});
        document->Refresh();
        for (const std::string& path : dataFiles) {
            Trace* trace = nullptr;
            const std::string full = std::filesystem::absolute(path).lexically_normal().string();
            if (!RunCommand(host, [&] { trace = document->OpenDataFile(full, view.get(), {}, false); }, full) || !trace) {
                failed = true;
                continue;
            }
            if (options.columns) {
                trace->xColumnNumber = uint16_t(options.columns->first);
                trace->yColumnNumber = uint16_t(options.columns->second);
                trace->BindColumns();
                trace->DropPoints();
                document->Refresh();
            }
        }
        return true;
    }

    void RunStep(const BatchStep& step)
    {
        const bool ok = RunCommand(
            host,
            [&] {
                switch (step.kind) {
                case BatchStep::Kind::WriteData: WriteFirstTrace(step.path); break;
                case BatchStep::Kind::Export: Export(step.path); break;
                }
            },
            step.path, MessageId::FailedToSaveDocument);
        failed = failed || !ok;
    }

    void WriteFirstTrace(const std::string& path)
    {
        Trace* trace = document->FirstTrace();
        if (!trace)
            ThrowNotSupported("the graph has no trace to write");
        WriteData(*trace, path);
    }

    void Export(const std::string& path)
    {
        if (IsGraphFile(path))
            SaveGraphFile(*document, path);
        else
            ExportPage(*document, path, options.dpi);
    }

    const BatchOptions& options;
    BatchHost host;
    PageSizeInches page;
    QImage screen;
    QPainter painter;
    std::unique_ptr<QtDeviceContext> measuring;
    std::unique_ptr<AnzaDoc> document;
    std::unique_ptr<HeadlessPageView> view;
    bool failed = false;
};
}

int RunBatch(const BatchOptions& options)
{
    RegisterDocumentFonts();
    return BatchRun(options).Run();
}
