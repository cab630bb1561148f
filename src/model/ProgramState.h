#pragma once
// The values one run of the program shares between its documents: the settings new objects take
// and the counters of default names. main() owns the one of a run (a test owns its own); every
// document is given it at construction and page objects reach it through their owner view's
// document, so none of it is a global and two programs in one process (two tests) share nothing.
#include "model/Settings.h"

class PageView;

struct ProgramState {
    // Read once at start-up; the Defaults dialog replaces them.
    Settings settings;
    // The numbers of the next default names ("1-RUN1.DAT", "X-Axis 1", "Y-Axis 1"): they start at
    // 1 and are never reset while the program runs, so a name freed by deleting an object is not
    // given again.
    int traceNames = 1;
    int xAxisNames = 1;
    int yAxisNames = 1;
};

// The settings of the program whose document view shows. view must show a document.
const Settings& SettingsOf(PageView* view);
