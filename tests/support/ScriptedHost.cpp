/*
 * Messages, file requests and font requests are recorded before a script is consulted, so a test
 * can inspect even one that had no answer left. Next takes answers from the front, so scripts must
 * be filled in the order the code under test asks. Progress sinks write their reports back into
 * the host, where ExpectProgressRisingTo later groups them by sink.
 */
#include "support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <set>

#include "support/Scripts.h"

MessageAnswer ScriptedHost::Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                    MessageIcon icon, const std::string& detail)
{
    messages.push_back({text, caption, buttons, icon, detail});
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    const MessageAnswer refuse = buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel : MessageAnswer::No;
    return Next(answers, ("question \"" + text + "\"").c_str(), refuse);
}

std::optional<std::string> ScriptedHost::ChooseFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    fileRequests.back().checked = nullptr;
    if (request.checked)
        checksShown.push_back(*request.checked);
    std::optional<std::string> chosen = Next(files, "file dialog", std::optional<std::string>());
    // A cancelled dialog leaves checks untouched, so its front entry waits for the next choice.
    // With checks empty the caller's value stays as it was, without a failure.
    if (chosen && request.checked && !checks.empty()) {
        *request.checked = checks.front();
        checks.pop_front();
    }
    return chosen;
}

std::optional<FontChoice> ScriptedHost::ChooseFont(const FontChoice& initial)
{
    fontRequests.push_back(initial);
    return Next(fonts, "font chooser", std::optional<FontChoice>());
}

std::optional<Color> ScriptedHost::ChooseColor(Color)
{
    return Next(colors, "colour chooser", std::optional<Color>());
}

void ScriptedHost::BeginWaitCursor()
{
    ++waitCursorDepth;
    ++waitCursorShown;
}

void ScriptedHost::EndWaitCursor()
{
    EXPECT_GT(waitCursorDepth, 0) << "EndWaitCursor without BeginWaitCursor";
    --waitCursorDepth;
}

std::unique_ptr<Progress> ScriptedHost::ShowProgress(const std::string& caption)
{
    // Holds a reference to the host, which must therefore outlive every sink it hands out.
    class Scripted final : public Progress {
    public:
        Scripted(ScriptedHost& host, size_t sink) : host(host), sink(sink) {}
        bool Advance(int64_t done, int64_t total) override
        {
            EXPECT_TRUE(0 <= done && done <= total && total > 0) << done << " of " << total;
            ++host.progressReports;
            host.progressReported.push_back({sink, done, total});
            if (!host.progressStopCaption.empty() && host.progressCaptions[sink] == host.progressStopCaption)
                return false;
            // The count is shared by all sinks and already includes this report: with
            // progressStopAfter 2, the first two reports continue and the third is told to stop.
            return host.progressStopAfter < 0 || host.progressReports <= host.progressStopAfter;
        }

    private:
        ScriptedHost& host;
        const size_t sink;
    };
    progressCaptions.push_back(caption);
    return std::make_unique<Scripted>(*this, progressCaptions.size() - 1);
}

void ScriptedHost::ExpectProgressRisingTo(const std::map<std::string, int64_t>& totals) const
{
    std::set<std::string> reached;
    for (size_t sink = 0; sink < progressCaptions.size(); ++sink) {
        const std::string& caption = progressCaptions[sink];
        // Starts below any valid report, so a first report of 0 passes and -1 afterwards means the
        // sink was told nothing.
        int64_t last = -1;
        int64_t total = 0;
        for (const ProgressReport& report : progressReported) {
            if (report.sink != sink)
                continue;
            // Equal successive values pass; only a fall fails.
            EXPECT_GE(report.done, last) << caption;
            last = report.done;
            total = report.total;
        }
        if (last < 0)
            continue;  // work that never began (a file that could not be opened)
        const auto expected = totals.find(caption);
        if (expected == totals.end()) {
            ADD_FAILURE() << "progress " << caption;
            continue;
        }
        EXPECT_EQ(total, expected->second) << caption;
        EXPECT_EQ(last, total) << caption;
        // Sinks sharing a caption are each checked against the same total, and one of them is
        // enough to mark it reached.
        reached.insert(caption);
    }
    for (const auto& [caption, total] : totals)
        EXPECT_TRUE(reached.contains(caption)) << caption << " was never told its work";
}
