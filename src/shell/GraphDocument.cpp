/*
 * Ties one graph to its file and its commands. Saving goes from Save or SaveAs to SaveTo, which
 * alone writes the file, and SaveModified turns the result into leave to close. AddCommands fills
 * the command table once, at construction; its handlers ask for the active view when they run, so
 * they follow the view that is active at that moment.
 */
#include "shell/GraphDocument.h"

#include <filesystem>

#include "analysis/WriteData.h"
#include "axes/Axis.h"
#include "data/Trace.h"
#include "document/AnalysisCommands.h"
#include "document/AnzaDoc.h"
#include "document/DocumentDialogs.h"
#include "document/Choosers.h"
#include "document/EditErrorBars.h"
#include "document/GraphFile.h"
#include "document/Legend.h"
#include "model/CommandBoundary.h"
#include "model/CommandIds.h"
#include "model/ListBoxOrder.h"
#include "model/Messages.h"
#include "platform/DisplayName.h"
#include "platform/Host.h"
#include "shell/dialogs/AnalysisWindows.h"
#include "view/AnzaWindow.h"
#include "view/PageExport.h"

GraphDocument::GraphDocument(std::unique_ptr<AnzaDoc> document, std::string path, int untitledNumber, Host& host,
                             LogSink& log, ActiveView activeView, SavedAs savedAs)
    : document(std::move(document)), untitledNumber(untitledNumber), host(host), log(log),
      activeView(std::move(activeView)), savedAs(std::move(savedAs))
{
    // The plain name document means the parameter here, which has been moved from and is null;
    // this-> reaches the member. AddCommands dereferences the member too, so it can only run once
    // that is set.
    this->document->SetPathName(path);
    AddCommands();
}

// Defined here because the header only forward-declares AnzaDoc, and unique_ptr needs the complete
// type to delete it.
GraphDocument::~GraphDocument() = default;

const std::string& GraphDocument::PathName() const { return document->GetPathName(); }

std::string GraphDocument::Title() const
{
    if (PathName().empty())
        return "Planza" + std::to_string(untitledNumber);
    return DisplayName(PathName());
}

bool GraphDocument::SaveTo(const std::string& path)
{
    // The path and message go along for reporting a failed write; the result tells Save and SaveAs
    // whether the file was written.
    return RunCommand(host, [&] { SaveGraphFile(*document, path); }, path, MessageId::FailedToSaveDocument);
}

bool GraphDocument::Save() { return PathName().empty() ? SaveAs() : SaveTo(PathName()); }

bool GraphDocument::SaveAs()
{
    FileDialogRequest request;
    request.open = false;
    request.filter = GraphFileFilter;
    request.defaultExtension = "pnz";
    // A new graph has no file yet, so its title, such as "Planza1", is proposed as the name.
    request.initialFile = PathName().empty() ? Title() : PathName();
    request.options = FileDialogOption::HideReadOnly | FileDialogOption::OverwritePrompt;
    const std::optional<std::string> path = host.ChooseFile(request);
    // A cancelled dialog and a failed write both end here, before savedAs is told of a new name.
    if (!path || !SaveTo(*path))
        return false;
    savedAs(*this);
    return true;
}

bool GraphDocument::SaveModified()
{
    if (!document->IsModified())
        return true;
    switch (host.Message(FormatMessage(MessageId::AskToSave, Title()), {}, MessageButtons::YesNoCancel,
                         MessageIcon::Exclamation)) {
    // Returns Save's own result: if the user cancels the file dialog or the write fails, the
    // document must not close and lose its changes.
    case MessageAnswer::Yes: return Save();
    case MessageAnswer::No: return true;
    // Cancel, or any other answer, keeps the document open.
    default: return false;
    }
}

void GraphDocument::OpenDataFile(const std::string& path)
{
    // Asked once, so the view, its focus rectangle and its selection state belong to the same
    // moment.
    const ActiveViewState state = ActiveViewNow();
    document->OpenDataFile(path, state.view, state.focusRect, state.anySelected);
}

void GraphDocument::AddCommands()
{
    // The handlers capture this reference or this object, so the table is only usable while the
    // GraphDocument lives.
    AnzaDoc& doc = *document;
    // Given as the condition of the commands that need data; undo and redo pass their own.
    const auto anyTrace = [&doc] { return doc.FirstTrace() != nullptr; };
    commands.Add(CommandId::FileSave, [this] { Save(); });
    commands.Add(CommandId::FileSaveAs, [this] { SaveAs(); });

    commands.Add(CommandId::EditUndo, [&doc] { doc.history.Undo(); }, [&doc] { return doc.history.CanUndo(); });
    commands.Add(CommandId::EditRedo, [&doc] { doc.history.Redo(); }, [&doc] { return doc.history.CanRedo(); });
    commands.Add(CommandId::OpenDataFile, [this, &doc] {
        const ActiveViewState state = ActiveViewNow();
        doc.OnOpenDataFile(state.view, state.focusRect, state.anySelected);
    });
    commands.Add(CommandId::FileSettings, [&doc] {
        // Without a chosen trace, or when its dialog returns false, nothing is redrawn and the
        // document is not marked as modified. Axes and objects below follow the same rule.
        if (Trace* trace = SelectDataSet(doc.GetTraceMap(), doc.GetDialogs()); trace && trace->EditProperties(doc.GetDialogs())) {
            doc.Refresh();
            doc.SetModifiedFlag();
        }
    });
    commands.Add(CommandId::FormatAxes, [&doc] {
        if (Axis* axis = SelectAxis(doc.GetAxisMap(), doc.GetDialogs()); axis && axis->EditProperties(doc.GetDialogs())) {
            doc.Refresh();
            doc.SetModifiedFlag();
        }
    });
    commands.Add(CommandId::FormatObject, [&doc] {
        std::vector<std::string> names;
        for (const auto& object : doc.objects)
            names.push_back(object->name);
        // The dialog gives back a name rather than an object, so the list is searched again for
        // it; the first object of that name is edited and the search ends.
        const std::optional<std::string> picked = doc.GetDialogs().document.ChooseObject(ListBoxEntries(std::move(names)));
        if (!picked)
            return;
        for (const auto& object : doc.objects) {
            if (object->name != *picked)
                continue;
            if (object->EditProperties(doc.GetDialogs())) {
                doc.Refresh();
                doc.SetModifiedFlag();
            }
            return;
        }
    });
    // Interpolate and Integrate open modeless windows over the active page view; Data Zoom and
    // Data Unzoom are the page view's.
    commands.Add(
        CommandId::Interpolate,
        [this] {
            // The cast gives null when there is no active view or it is not an AnzaWindow, and the
            // command then does nothing.
            if (auto* view = dynamic_cast<AnzaWindow*>(ActiveViewNow().view))
                (new InterpolateWindow(*view, log))->show();
        },
        anyTrace);
    commands.Add(
        CommandId::Integrate,
        [this] {
            // Kept in a local so that the window gets the view and the focus rectangle from one
            // query.
            const ActiveViewState active = ActiveViewNow();
            if (auto* view = dynamic_cast<AnzaWindow*>(active.view))
                (new IntegrateWindow(*view, log, active.focusRect))->show();
        },
        anyTrace);
    // Not a structured binding: clang before 16 cannot capture one.
    for (const auto& fit : {std::pair{CommandId::FitPolynomial, FitModel::Polynomial},
                            {CommandId::FitPower, FitModel::Power},
                            {CommandId::FitExponential, FitModel::Exponential},
                            {CommandId::FitGaussian, FitModel::Gaussian}}) {
        // Captured by value, since the handler runs long after this loop and its fit variable are
        // gone.
        const FitModel model = fit.second;
        commands.Add(
            fit.first, [this, &doc, model] { RunFitCommand(doc, model, ActiveViewNow().focusRect, log); }, anyTrace);
    }
    commands.Add(CommandId::Smooth, [&doc] { RunSmoothCommand(doc); }, anyTrace);
    commands.Add(CommandId::RereadData, [&doc] { doc.RereadData(); }, anyTrace);
    commands.Add(
        CommandId::WriteData,
        [this, &doc] {
            // The trace is chosen before the file; leaving either choice ends the command with
            // nothing written.
            Trace* trace = ChooseTrace(doc, doc.GetDialogs());
            if (!trace)
                return;
            FileDialogRequest request;
            request.open = false;
            request.filter = "Data Files (*.dat) | *.dat | All Files (*.*) | *.* ||";
            request.defaultExtension = "DAT";
            request.options = FileDialogOption::HideReadOnly | FileDialogOption::OverwritePrompt;
            if (const std::optional<std::string> path = host.ChooseFile(request))
                WriteData(*trace, *path);
        },
        anyTrace);
    commands.Add(CommandId::CenterPage, [&doc] { doc.CenterPage(); });
    commands.Add(CommandId::InsertLegend, [&doc] { InsertLegend(doc); }, anyTrace);
    commands.Add(
        CommandId::ErrorBars,
        [&doc] {
            if (Trace* trace = SelectDataSet(doc.GetTraceMap(), doc.GetDialogs()))
                EditErrorBars(*trace, doc);
        },
        anyTrace);
    commands.Add(CommandId::Export, [this, &doc] {
        FileDialogRequest request;
        request.open = false;
        request.filter = "PNG Image (*.png)|*.png|SVG Drawing (*.svg)|*.svg|PDF Document (*.pdf)|*.pdf||";
        request.defaultExtension = "png";
        // The graph's extension is replaced, so "damped.pnz" proposes "damped.png"; "Planza1",
        // which has none, becomes "Planza1.png".
        request.initialFile = std::filesystem::path(Title()).replace_extension(".png").string();
        request.options = FileDialogOption::HideReadOnly | FileDialogOption::OverwritePrompt;
        request.checkBox = "C&rop to the drawn objects";
        // The dialog works on this local through request.checked. The member takes the value only
        // when a file was chosen, so a cancelled export does not change the box for next time.
        bool crop = exportCropped;
        request.checked = &crop;
        if (const std::optional<std::string> path = host.ChooseFile(request)) {
            exportCropped = crop;
            // What ShowProgress returns is a temporary that lives to the end of this statement,
            // and so for the whole of the export.
            ExportPage(doc, *path, ExportDpi, *host.ShowProgress(LoadString(MessageId::ExportProgress)),
                       crop ? ExportArea::Drawn : ExportArea::Page);
        }
    });
}
