#pragma once
// Giving a trace of a document error bars, changing them and taking them away, with the Error
// Bar dialog asked through the document's dialogs.
class AnzaDoc;
class Trace;

// A trace without an error file is first replaced by an ErrorTrace copy with its default error
// column. The dialog then opens on the error trace: OK takes the dialog's error file and column,
// Cancel keeps the trace as it is, and "Remove Error Bars" replaces the error trace by a plain
// copy. A replacement is appended, so it paints last, and the trace it replaces is deleted.
// "Change Error File" reads a file not yet in the document showing "Reading NAME..." through the
// host's progress; stopped there, the dialog keeps its error file and nothing is said.
// Finally the files that no trace uses any more (such as a file read by "Change Error File" and
// not kept) are dropped and the document is refreshed; it is marked modified when the trace
// changed. trace must be in the document's objects. Returns the trace now in its place.
Trace& EditErrorBars(Trace& trace, AnzaDoc& document);
