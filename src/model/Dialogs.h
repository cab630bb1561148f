#pragma once
// What the core reaches a person through: the host (messages, questions, choosers, the wait
// cursor) and the dialogs that edit page objects.
//
// The object dialogs are declared beside the types they edit, as interfaces that take values in
// and give values out, with callbacks for the buttons that act on the object while the dialog is
// open: AxisDialogs (axes/AxisDialogs.h: Format Axes, Format Ticks and Labels, Axis Title),
// TraceDialogs (data/TraceDialogs.h: File Settings, Line Settings) and DocumentDialogs
// (document/DocumentDialogs.h: the choosers, Error Bars, the fit and smoothing dialogs). The core
// keeps the logic around each dialog - the backup and the restore on Cancel, the checks that
// keep a dialog open, what OK applies - so tests see it; the dialogs only show and collect.
//
// One object implements all three (ProgramDialogs, document/DocumentDialogs.h): on Qt in
// shell/, cancelling everything in batch mode (BatchDialogs), scripted in tests. A document
// holds this bundle from its construction (oledoc::GetDialogs) as it holds the host, and passes
// it to the page objects' EditProperties and OnContextCommand. The bundle only names the
// interfaces of the layers above, so that those virtual operations can hand them on; nothing in
// this layer calls them.
#include <string>

#include "model/Messages.h"

class AxisDialogs;
class DocumentDialogs;
class Host;
class TraceDialogs;

struct Dialogs {
    Host& host;
    AxisDialogs& axes;
    TraceDialogs& traces;
    DocumentDialogs& document;
};

// Why a dialog refuses OK: it shows the message (with argument for its "%s") in a warning box,
// puts the focus on the control with this resource number and stays open.
struct DialogRefusal {
    MessageId message;
    std::string argument;
    int control = 0;
};
