#pragma once
// The host and the object dialogs of a batch run. No person answers them: the file chooser
// takes the file a step gives it, and the dialogs a step needs confirm the values the step gives
// them, as the dialog's OK would, or refuse them as the dialog would; every other dialog is
// cancelled.
#include <optional>
#include <string>
#include <utility>

#include "document/BatchDialogs.h"
#include "platform/BatchHost.h"

struct BatchStep;

// The batch host, which answers the file chooser with the file a step gives it.
class BatchRunHost : public BatchHost {
public:
    using BatchHost::BatchHost;

    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override
    {
        if (pendingFile)
            return std::exchange(pendingFile, std::nullopt);
        return BatchHost::ChooseFile(request);
    }

    std::optional<std::string> pendingFile;  // the answer of the next file chooser
};

class BatchRunDialogs : public BatchDialogs {
public:
    explicit BatchRunDialogs(BatchRunHost& host) : host(host) {}

    // An --error-bars step: the Error Bar dialog takes its column and error file.
    struct ErrorBarRequest {
        int column = 0;
        std::string file;  // empty: keep the dialog's error file
    };
    std::optional<ErrorBarRequest> errorBars;

    // The axis or line step (BatchStep kinds AxisLog .. Symbol) whose values Format Axes, Format
    // Ticks and Labels, Axis Title and Line Settings take; null: those dialogs are cancelled.
    const BatchStep* format = nullptr;
    // Why a dialog refused the values of format (the dialog's message), set in place of
    // confirming them; the dialog is then cancelled. A refused step ends the run, so this is the
    // run's one refusal.
    std::optional<std::string> refusal;

    std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change) override;
    std::optional<AxisFormat> FormatAxes(const FormatAxesInitial& initial, const FormatAxesActions& actions) override;
    std::optional<tickstruct> FormatTicks(const std::string& axisName, const tickstruct& initial,
                                          const std::function<tickstruct(const tickstruct&)>& automaticLayout) override;
    std::optional<TitleFormat> FormatTitle(const TitleFormat& initial) override;
    std::optional<LineFormat> LineSettings(const LineFormat& initial) override;

private:
    BatchRunHost& host;
};

class AnzaDoc;
class Trace;

// Runs an axis or line step on trace of document through the command its dialog serves: the
// axis's "&Settings..." (then "&Ticks..." for limits, which take automatic ticks) or
// "T&itle...", or the trace's "&Line Type"; the document is then marked modified and refreshed.
// A value the dialog refuses throws a usage failure with the dialog's message, after
// dialogs.refusal was set.
void RunFormatStep(AnzaDoc& document, Trace& trace, const BatchStep& step, BatchRunDialogs& dialogs);
