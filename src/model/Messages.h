#pragma once
// The program's message texts, kept under their resource numbers and used by number.
#include <string>

enum class MessageId : int {
    ServerBusy = 100,
    ErrorCreatingObject = 101,
    ErrorCopying = 102,
    ErrorCutting = 103,
    ErrorPasting = 104,
    DependOnPrefix = 105,
    DependOnSuffix = 106,
    EqualLimits = 107,
    NameInUse = 108,
    ColumnDeleted = 109,
    SystemDefault = 110,
    MemoryError = 111,
    CouldNotFindFile = 112,
    NotADataFile = 113,
    ParseErrorAtLine = 114,
    FileError = 115,
    ResourceError = 116,
    LineSolid = 117,
    LineDash = 118,
    LineDot = 119,
    LineDashDot = 120,
    LineDashDotDot = 121,
    InterpolationOfOrder = 122,
    LogTitle = 123,
    PowerFit = 124,
    NegativeData = 125,
    ExponentialFit = 126,
    GaussianFit = 127,
    IntegrationFrom = 128,
    IntegrationTo = 129,
    SmoothOddWindow = 130,
    UnitCentimetres = 131,
    UnitInches = 132,
    DeleteSelected = 133,
    NoPointsToFit = 134,
    // Captions of the progress of long work.
    FitProgress = 135,     // %1 the trace's name
    ExportProgress = 136,
    PrintProgress = 137,
    ReadProgress = 138,    // %1 the data file's name
    // Names of history steps made by the mouse and by the embedded objects' servers, as the Edit
    // menu shows them after "Undo" and "Redo".
    StepMove = 140,
    StepResize = 141,
    StepFormat = 142,
    StepDelete = 143,
    StepCut = 144,
    StepPaste = 145,
    StepLabelUpdate = 146,
    StepChange = 147,
    AppTitle = 57344,
    // Texts of the application framework itself; numbered in a range of their own.
    FailedToOpenDocument = 61440,
    FailedToSaveDocument = 61441,
    EnterNumber = 61442,
    EnterNumberBetween = 61443,
    InvalidFileName = 61444,       // %1 the path
    FileNotWritten = 61445,        // %1 the path
    AskToSave = 61446,             // %1 the document's title
    EnterInteger = 61447,
    EnterPositiveInteger = 61448,
    PrintFailed = 61449,
    EnterNonzeroNumber = 61450,
};

// The text under id; a number without a text (a value cast from an int) is a programmer error.
const std::string& LoadString(MessageId id);

// The text under id with every "%s", "%d", "%ld", "%u" or "%1" replaced by argument.
std::string FormatMessage(MessageId id, const std::string& argument);
