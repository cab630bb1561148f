#pragma once
// The program's message texts, kept under their resource numbers and used by number.
#include <string>

namespace MessageId {
inline constexpr int ServerBusy = 100;
inline constexpr int ErrorCreatingObject = 101;
inline constexpr int ErrorCopying = 102;
inline constexpr int ErrorCutting = 103;
inline constexpr int ErrorPasting = 104;
inline constexpr int DependOnPrefix = 105;
inline constexpr int DependOnSuffix = 106;
inline constexpr int NameInUse = 108;
inline constexpr int ColumnDeleted = 109;
inline constexpr int SystemDefault = 110;
inline constexpr int MemoryError = 111;
inline constexpr int CouldNotFindFile = 112;
inline constexpr int NotADataFile = 113;
inline constexpr int ParseErrorAtLine = 114;
inline constexpr int FileError = 115;
inline constexpr int ResourceError = 116;
inline constexpr int LineSolid = 117;
inline constexpr int LineDash = 118;
inline constexpr int LineDot = 119;
inline constexpr int LineDashDot = 120;
inline constexpr int LineDashDotDot = 121;
inline constexpr int InterpolationOfOrder = 122;
inline constexpr int LogTitle = 123;
inline constexpr int PowerFit = 124;
inline constexpr int NegativeData = 125;
inline constexpr int ExponentialFit = 126;
inline constexpr int GaussianFit = 127;
inline constexpr int IntegrationFrom = 128;
inline constexpr int IntegrationTo = 129;
inline constexpr int SmoothOddWindow = 130;
inline constexpr int UnitCentimetres = 131;
inline constexpr int UnitInches = 132;
inline constexpr int DeleteSelected = 133;
inline constexpr int NoPointsToFit = 134;
inline constexpr int AppTitle = 57344;
// Texts of the application framework itself; numbered in a range of their own.
inline constexpr int FailedToOpenDocument = 61440;
inline constexpr int FailedToSaveDocument = 61441;
inline constexpr int EnterNumber = 61442;
inline constexpr int EnterNumberBetween = 61443;
inline constexpr int InvalidFileName = 61444;       // %1 the path
inline constexpr int FileNotWritten = 61445;        // %1 the path
inline constexpr int AskToSave = 61446;             // %1 the document's title
inline constexpr int EnterInteger = 61447;
inline constexpr int EnterPositiveInteger = 61448;
}

// The text under number id; an unknown number is a programmer error.
const std::string& LoadString(int id);

// The text under id with every "%s", "%d", "%ld", "%u" or "%1" replaced by argument.
std::string FormatMessage(int id, const std::string& argument);
