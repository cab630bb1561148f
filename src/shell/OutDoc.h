#pragma once
// The log document: the analyses' result lines, appended and never edited. Its views are told
// of every appended line; it is never marked modified, so closing the program never asks to
// save it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/CommandTable.h"

class Host;

class OutDoc {
public:
    // The update hint of an appended line.
    static constexpr int LineAppended = 1;

    explicit OutDoc(Host& host);

    // Appends a copy of text (without its line end) as the last line; longestLine grows to its
    // length when that is at least as long; every view is told with LineAppended.
    void AddLine(const std::string& text);

    const std::vector<std::string>& Lines() const { return lines; }
    // Length in characters of the longest line added so far; never decreases.
    int16_t LongestLine() const { return longestLine; }
    // "Log" (text 123).
    const std::string& Title() const;

    // The log as a text file: every line followed by CR LF, nothing else.
    std::string Text() const;
    // Save As: the save dialog (default extension TXT, "Output.txt", overwrite prompt), then the
    // text written whole or not at all. A path that cannot be created reports text 61442, a write
    // that fails 61443; the document's title and state never change.
    void SaveAs();

    // Views register to hear of appended lines (hint LineAppended); the listener id is returned
    // for RemoveView.
    int AddView(std::function<void(int hint)> onUpdate);
    void RemoveView(int id);

    // Save (always disabled), Save As, and the graph commands of the log's menu, disabled.
    const CommandTable& Commands() const { return commands; }
    Host& GetHost() const { return host; }

private:
    void UpdateAllViews(int hint);

    Host& host;
    std::vector<std::string> lines;
    int16_t longestLine = 0;
    std::vector<std::pair<int, std::function<void(int)>>> views;
    int nextViewId = 1;
    CommandTable commands;
};
