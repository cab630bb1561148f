#pragma once
// plotanza's command numbers and menu resource numbers, kept in one table and used by number.
namespace CommandId {
// The graph document's commands.
inline constexpr int OpenDataFile = 32770;
inline constexpr int FileSettings = 32771;
inline constexpr int FormatAxes = 32772;
inline constexpr int FormatObject = 32773;
inline constexpr int Interpolate = 32782;
inline constexpr int LogWindow = 32783;
inline constexpr int DataZoom = 32785;
inline constexpr int DataUnzoom = 32786;
inline constexpr int DataReadout = 32787;
inline constexpr int FitPolynomial = 32788;
inline constexpr int FitPower = 32789;
inline constexpr int FitExponential = 32790;
inline constexpr int FitGaussian = 32792;
inline constexpr int RereadData = 32795;
inline constexpr int Integrate = 32796;
inline constexpr int InsertLabel = 32797;
inline constexpr int WriteData = 32798;
inline constexpr int Smooth = 32799;
inline constexpr int Defaults = 32801;
inline constexpr int CenterPage = 32802;
inline constexpr int ViewScale = 32804;
inline constexpr int ErrorBars = 32805;
// File > "&Export...": the page as PNG, SVG or PDF.
inline constexpr int Export = 32806;
// Data > "&Follow Data Files": a check item of each graph window (its view's).
inline constexpr int FollowDataFiles = 32807;
// Edit > "Insert Leg&end" (E: the L of "Insert &Legend" is Paste &Link's): a legend of the graph's traces.
inline constexpr int InsertLegend = 32808;

// The log window's "&Close" (it hides the log).
inline constexpr int LogClose = 32784;

// The context menu "AXES" of an axis.
inline constexpr int AxisSettings = 32774;
inline constexpr int AxisTicks = 32775;
inline constexpr int AxisFont = 32776;
inline constexpr int AxisTitleText = 32800;

// The context menu "TRACE" of a trace.
inline constexpr int TraceDataSettings = 32777;
inline constexpr int TraceLineType = 32778;
inline constexpr int TraceSymbolFont = 32779;
inline constexpr int TraceColor = 32780;
inline constexpr int MirrorXAxis = 32793;
inline constexpr int MirrorYAxis = 32794;
inline constexpr int TraceErrorBars = 32803;

// The framework's commands (files, editing, printing, windows, help).
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int PrintSetup = 57606;
inline constexpr int Print = 57607;
inline constexpr int PrintPreview = 57608;
inline constexpr int RecentFile1 = 57616;  // the recent files are 57616 ... 57619
inline constexpr int RecentFileCount = 4;
inline constexpr int EditDelete = 57632;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int EditPasteLink = 57638;
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int WindowNew = 57648;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int HelpIndex = 57666;
inline constexpr int HelpUsing = 57667;
inline constexpr int ContextHelp = 57668;
inline constexpr int Help = 57669;
inline constexpr int NextPane = 57680;
inline constexpr int PreviousPane = 57681;
inline constexpr int InsertObject = 57856;
inline constexpr int EditLinks = 57857;
// The verb menu item of the selected embedded object ("<<OLE VERBS GO HERE>>" in the resource):
// its primary verb, which opens it in its server for editing.
inline constexpr int ObjectVerb = 57872;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
}

namespace MenuId {
inline constexpr int Axes = 103;   // context menu "AXES"
inline constexpr int Trace = 104;  // context menu "TRACE"
inline constexpr int Embedded = 105;  // context menu "OBJECT" of an embedded object
}
