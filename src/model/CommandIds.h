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
}

namespace MenuId {
inline constexpr int Axes = 103;   // context menu "AXES"
inline constexpr int Trace = 104;  // context menu "TRACE"
}
