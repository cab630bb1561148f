#include "shell/BatchMode.h"

#include <QImage>
#include <QPainter>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "analysis/WriteData.h"
#include "data/ColumnFile.h"
#include "data/DataTextDescription.h"
#include "document/EditErrorBars.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/ProgramState.h"
#include "model/CommandBoundary.h"
#include "base/CodePage.h"
#include "base/Failure.h"
#include "document/GraphFile.h"
#include "document/Legend.h"
#include "model/HeadlessPageView.h"
#include "platform/EmbeddingRegistration.h"
#include "platform/EmbedProtocol.h"
#include "platform/FileBytes.h"
#include "platform/IniProfile.h"
#include "platform/LogSink.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFonts.h"
#include "shell/BatchAnalyses.h"
#include "shell/BatchRunDialogs.h"
#include "view/PageExport.h"
#include "document/VisibleOLE.h"
#include "platform/qt/ProcessLauncher.h"

namespace {
// Resolution of the screen the objects are laid out for; their printed pictures do not depend
// on it.
constexpr int LayoutDpi = 96;

// The log lines of a run, kept for the log (a file or standard output), which is one of the
// run's outputs. Lines are document text (trace names in the code page); the run writes them in
// UTF-8, as text on this system is read.
class KeptLog : public LogSink {
public:
    void AppendToLog(const std::string& line) override { kept += CodePageToUtf8(line) + '\n'; }
    std::string kept;
};

// An output of the run: a file staged beside its target, or bytes for standard output ("-").
struct PendingOutput {
    std::optional<StagedFile> file;
    std::string standardOutput;

    void Commit()
    {
        if (file)
            file->Commit();
        else
            WriteToDescriptor(STDOUT_FILENO, standardOutput, "standard output");
    }
};

// The batch run over one document, with a headless view laid out on a screen-like image.
class BatchRun {
public:
    BatchRun(const BatchOptions& options, ProgramState& program)
        : options(options),
          program(program),
          host(LoadString(MessageId::AppTitle), stderr, options.answerYes),
          dialogs(host),
          page(DefaultPageSize()),
          screen(int(page.width * LayoutDpi), int(page.height * LayoutDpi), QImage::Format_RGB32)
    {
        screen.setDotsPerMeterX(int(LayoutDpi / 0.0254 + 0.5));
        screen.setDotsPerMeterY(int(LayoutDpi / 0.0254 + 0.5));
        screen.fill(Qt::white);
        painter.begin(&screen);
        measuring = std::make_unique<QtDeviceContext>(painter);
    }

    // Every output of the run (exports, --write-data, the log file) is prepared in full while
    // the run goes on and put in place only at its end, and only when every input opened and
    // every step succeeded: a failed run writes nothing. 2 when a dialog refused a step's
    // values, as for a wrong command line.
    int Run()
    {
        if (options.thumbnail)
            return Thumbnail();
        if (options.describe)
            return Describe();
        log = std::make_unique<KeptLog>();
        log->digits = options.digits;
        ReadSettings();
        if (!LoadInputs())
            return 1;
        for (const BatchStep& step : options.steps)
            if (step.kind != BatchStep::Kind::Export && !failed)
                RunStep(step);
        for (const BatchStep& step : options.steps)
            if (step.kind == BatchStep::Kind::Export && !failed)
                RunStep(step);
        if (!failed)
            failed = !RunCommand(host, [&] { Stage(options.logPath, std::move(log->kept)); }, options.logPath,
                                 MessageId::FailedToSaveDocument);
        if (failed)
            return dialogs.refusal ? 2 : 1;
        for (PendingOutput& output : outputs)
            if (!RunCommand(host, [&] { output.Commit(); }, {}, MessageId::FailedToSaveDocument))
                return 1;
        return 0;
    }

private:
    // The thumbnail's input is a graph whatever its name (file managers choose by content); a
    // data file it cannot find drops its traces. Nothing is written unless the page is drawn.
    // An empty output file is the file manager's own, filled in place; another is replaced whole.
    int Thumbnail()
    {
        const ThumbnailRequest& request = *options.thumbnail;
        if (!LoadInputs())
            return 1;
        const bool written = RunCommand(
            host,
            [&] {
                std::string png = PageThumbnailPng(*document, request.output, request.size);
                if (!WriteIntoEmptyFile(request.output, png))
                    StagedFile(request.output, std::move(png)).Commit();
            },
            request.output, MessageId::FailedToSaveDocument);
        return written ? 0 : 1;
    }

    // The report of how the data file is read, on standard output; 1 when it cannot be read.
    int Describe()
    {
        ReadSettings();
        const std::string path = std::filesystem::absolute(*options.describe).lexically_normal().string();
        const bool described = RunCommand(host, [&] {
            ColumnFile file(path);
            file.SetCommentPrefix(program.settings.commentPrefix);
            try {
                if (!file.ReadData())
                    ThrowFile(FileCause::Generic, path + ": " + file.GetOpenFailure().reason);
            } catch (const Failure& failure) {
                // A text without rows, or whose data stop early, is described as it is.
                if (failure.Kind() != FailureKind::File || failure.GetFileCause() != FileCause::InvalidFile)
                    throw;
            }
            const DataTextHead head = DescribeFileHead(path, program.settings.commentPrefix);
            WriteToDescriptor(STDOUT_FILENO, DescriptionReport(head, file.GetPointCount(), file.GetStopLine()),
                              "standard output");
        }, path);
        return described ? 0 : 1;
    }

    // Prepares bytes as the output path ("-": standard output).
    void Stage(const std::string& path, std::string bytes)
    {
        if (path == "-")
            outputs.push_back({std::nullopt, std::move(bytes)});
        else
            outputs.push_back({StagedFile(path, std::move(bytes)), {}});
    }

    void ReadSettings()
    {
        RunCommand(host, [this] { program.settings.ReadSettings(IniProfile(PlotanzaProfilePath())); });
        if (options.commentPrefix)
            program.settings.commentPrefix = *options.commentPrefix;
    }

    // Opens the graph file, if one is given, then adds the data files. False when there is no
    // document to work on.
    bool LoadInputs()
    {
        std::vector<std::string> dataFiles;
        const MissingDataFiles missing = options.thumbnail ? MissingDataFiles::Drop : MissingDataFiles::Fail;
        for (const std::string& input : options.inputs) {
            if (!IsGraphFile(input) && !options.thumbnail) {
                dataFiles.push_back(input);
                continue;
            }
            if (document) {
                host.Message("only one graph file can be given", input, MessageButtons::Ok, MessageIcon::Warning);
                return false;
            }
            if (!RunCommand(
                    host, [&] { document = OpenGraphFile(input, dialogs.With(host), program, missing); },
                    input))
                return false;
        }
        if (!document)
            document = std::make_unique<AnzaDoc>(dialogs.With(host), program);
        view = std::make_unique<HeadlessPageView>(document.get(), *measuring,
                                                  Size{screen.width(), screen.height()});
        document->Refresh();
        for (const std::string& path : dataFiles) {
            Trace* trace = nullptr;
            const std::string full = std::filesystem::absolute(path).lexically_normal().string();
            const auto open = [&] { trace = document->OpenDataFile(full, view.get(), {}, false, AnzaDoc::PageLayout::Later); };
            if (!RunCommand(host, open, full) || !trace) {
                failed = true;
                continue;
            }
            if (options.columns && !RunCommand(host, [&] { UseColumns(*trace); }, full))
                failed = true;
        }
        // The page laid out once for all the traces added.
        if (!dataFiles.empty() && !RunCommand(host, [&] { document->Refresh(); }))
            failed = true;
        return true;
    }

    // The --columns of a trace made from a data file, which must have them.
    void UseColumns(Trace& trace)
    {
        const int count = trace.file->GetColumnCount();
        for (const int column : {options.columns->first, options.columns->second})
            if (column > count)
                ThrowUsage("the file has " + std::to_string(count) + (count == 1 ? " column" : " columns") +
                           ", --columns asks for column " + std::to_string(column));
        trace.xColumnNumber = uint16_t(options.columns->first);
        trace.yColumnNumber = uint16_t(options.columns->second);
        trace.BindColumns();
        trace.DropPoints();
    }

    void RunStep(const BatchStep& step)
    {
        const bool output = step.kind == BatchStep::Kind::Export || step.kind == BatchStep::Kind::WriteData;
        const bool ok =
            RunCommand(host, [&] { Do(step); }, output ? step.text : std::string(), MessageId::FailedToSaveDocument);
        failed = failed || !ok;
    }

    // The trace the analyses use: the one --trace named, else the first.
    Trace& CurrentTrace()
    {
        if (!traceName.empty()) {
            const auto traces = document->GetTraceMap();
            if (auto found = traces.find(traceName); found != traces.end())
                return *found->second;
            std::string names;
            for (const auto& [name, trace] : traces)
                names += (names.empty() ? "" : ", ") + CodePageToUtf8(name);
            ThrowUsage("the graph has no trace named " + CodePageToUtf8(traceName) +
                       (names.empty() ? " (it has no trace)" : " (its traces: " + names + ")"));
        }
        Trace* first = document->FirstTrace();
        if (!first)
            ThrowUsage("the graph has no trace");
        return *first;
    }

    void Do(const BatchStep& step)
    {
        using Kind = BatchStep::Kind;
        switch (step.kind) {
        case Kind::Trace:
            traceName = Utf8ToCodePage(step.text);
            CurrentTrace();
            break;
        case Kind::Fit: RunFit(*document, CurrentTrace(), step, options, host, *log, dialogs.refusal); break;
        case Kind::Interpolate:
            view->PrepareDC(*measuring);
            RunInterpolate(CurrentTrace(), step.a, step.number, *measuring, *log);
            break;
        case Kind::Integrate: RunIntegrate(CurrentTrace(), step.a, step.b, *log); break;
        case Kind::Smooth: RunSmooth(*document, CurrentTrace(), step.number, host); break;
        case Kind::ErrorBars: {
            dialogs.errorBars = BatchRunDialogs::ErrorBarRequest{step.number, step.text};
            struct Done {
                BatchRunDialogs& dialogs;
                ~Done() { dialogs.errorBars.reset(); }
            } done{dialogs};
            Trace& replaced = EditErrorBars(CurrentTrace(), *document);
            traceName = replaced.name;
            break;
        }
        case Kind::WriteData: Stage(step.text, TraceDataText(CurrentTrace())); break;
        case Kind::Label: EmbedLabel(step); break;
        case Kind::Legend:
            if (!InsertLegend(*document))
                ThrowUsage("the graph has no trace");
            break;
        case Kind::AxisLog:
        case Kind::AxisLimits:
        case Kind::AxisTitle:
        case Kind::Color:
        case Kind::LineStyle:
        case Kind::LineWidth:
        case Kind::Symbol: RunFormatStep(*document, CurrentTrace(), step, dialogs); break;
        case Kind::Export:
            if (IsGraphFile(step.text)) {
                Stage(step.text, StoreGraph(*document));
                document->SetPathName(step.text);
            } else {
                // The batch host's progress never stops the work.
                Stage(step.text, PageFileBytes(*document, step.text, options.dpi,
                                               *host.ShowProgress(LoadString(MessageId::ExportProgress)),
                                               options.crop ? ExportArea::Drawn : ExportArea::Page)
                                     .value());
            }
            break;
        }
    }

    // The stored label through a label server, as the window's insertion makes it.
    void EmbedLabel(const BatchStep& step)
    {
        const std::optional<std::string> bytes = ReadFileBytes(step.text, LabelFileLimit);
        if (!bytes)
            ThrowFile(FileCause::NotFound, "cannot read " + step.text + ": " + ReasonNotReadable(step.text));
        if (!launcher)
            launcher = std::make_unique<ProcessLauncher>(ProcessLauncher::Registered(), ProcessLauncher::DefaultLimit);
        VisibleOLE::Embed(*document, *view, *launcher, LabelClassName, {bytes->begin(), bytes->end()}, float(step.a),
                          float(step.b));
    }

    const BatchOptions& options;
    ProgramState& program;
    BatchRunHost host;
    BatchRunDialogs dialogs;
    PageSizeInches page;
    QImage screen;
    QPainter painter;
    std::unique_ptr<QtDeviceContext> measuring;
    std::unique_ptr<KeptLog> log;
    std::vector<PendingOutput> outputs;
    std::unique_ptr<AnzaDoc> document;
    std::unique_ptr<HeadlessPageView> view;
    std::string traceName;
    std::unique_ptr<ProcessLauncher> launcher;
    bool failed = false;
};
}

int RunBatch(const BatchOptions& options, ProgramState& program)
{
    RegisterDocumentFonts();
    return BatchRun(options, program).Run();
}
