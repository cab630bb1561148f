/*
 * Holds the message texts in one constant map and gives them out by number. LoadString returns an
 * entry as it stands, placeholders included, while FormatMessage starts from LoadString and fills
 * the placeholders in a copy. A new message needs both its number in MessageId and an entry in
 * this map.
 */
#include "model/Messages.h"

#include <cassert>
#include <map>

namespace {
const std::map<MessageId, std::string>& Table()
{
    // Built on the first call and kept until the program ends, so references to its texts stay
    // valid between calls. Some entries are fragments whose spaces at the ends matter when they
    // are joined with other text, such as " to ".
    static const std::map<MessageId, std::string> table = {
        {MessageId::ServerBusy, "Server is still busy."},
        {MessageId::ErrorCreatingObject, "Error createing new object!"},
        {MessageId::ErrorCopying, "Error copying to clipboard!"},
        {MessageId::ErrorCutting, "Error cutting to clipboard!"},
        {MessageId::ErrorPasting, "Error pasteing from clipboard!"},
        {MessageId::DependOnPrefix, "Other objects depend on  "},
        {MessageId::DependOnSuffix, ".  Are you sure you want to delete?"},
        {MessageId::EqualLimits, "Starting and ending limits can not be the same"},
        {MessageId::NameInUse, "%s  is already in use.  Choose another name."},
        {MessageId::ColumnDeleted, "Column %d has been\ndeleted from data file"},
        {MessageId::SystemDefault, "System Default"},
        {MessageId::MemoryError, "Memory error!"},
        {MessageId::CouldNotFindFile, "Could not find file %1.  Would you like to specify the new path name?"},
        {MessageId::NotADataFile, "Not able to open file as data file"},
        {MessageId::ParseErrorAtLine, "Error parsing file at line %s"},
        {MessageId::FileError, "File error"},
        {MessageId::ResourceError, "Resource allocation error"},
        {MessageId::LineSolid, "Solid"},
        {MessageId::LineDash, "Dash"},
        {MessageId::LineDot, "Dot"},
        {MessageId::LineDashDot, "Dash-Dot"},
        {MessageId::LineDashDotDot, "Dash-Dot-Dot"},
        {MessageId::InterpolationOfOrder, "Interpolation of order "},
        {MessageId::LogTitle, "Log"},
        {MessageId::PowerFit, "Power Fit"},
        {MessageId::NegativeData,
         "Data contains negative x or y data.\nPlotanza can continue using absolute values , but the results "
         "are not always satisfactory, especially with zeros.  Continue using absolute values?"},
        {MessageId::ExponentialFit, "Exponential Fit"},
        {MessageId::GaussianFit, "Gaussian Fit"},
        {MessageId::IntegrationFrom, "Integration from X = "},
        {MessageId::IntegrationTo, " to "},
        {MessageId::SmoothOddWindow,
         "The smooth algorithm requires an odd window size.  Choose OK to decrement the window size, Cancel "
         "to cancel smooth."},
        {MessageId::UnitCentimetres, " (cm):"},
        {MessageId::UnitInches, " (in.):"},
        {MessageId::DeleteSelected, "Do you want to delete all selected objects?"},
        {MessageId::NoPointsToFit, "No data point in the X range can be fitted."},
        {MessageId::FitProgress, "Fitting %1..."},
        {MessageId::ExportProgress, "Exporting the page..."},
        {MessageId::PrintProgress, "Printing..."},
        {MessageId::ReadProgress, "Reading %1..."},
        {MessageId::StepMove, "Move"},
        {MessageId::StepResize, "Resize"},
        {MessageId::StepFormat, "Format"},
        {MessageId::StepDelete, "Delete"},
        {MessageId::StepCut, "Cut"},
        {MessageId::StepPaste, "Paste"},
        {MessageId::StepLabelUpdate, "Label Update"},
        {MessageId::StepChange, "Change"},
        {MessageId::AppTitle, "Plotanza"},
        {MessageId::FailedToOpenDocument, "Failed to open document."},
        {MessageId::FailedToSaveDocument, "Failed to save document."},
        {MessageId::EnterNumber, "Please enter a number."},
        {MessageId::EnterNumberBetween, "Please enter a number between %1 and %2."},
        {MessageId::InvalidFileName, "%1\nThis file name is not valid."},
        {MessageId::FileNotWritten, "%1\nThe file could not be written."},
        {MessageId::AskToSave, "Save changes to %1?"},
        {MessageId::EnterInteger, "Please enter an integer."},
        {MessageId::EnterPositiveInteger, "Please enter a positive integer."},
        {MessageId::PrintFailed, "Failed to print."},
        {MessageId::EnterNonzeroNumber, "Please enter a number other than 0."},
    };
    return table;
}
}

const std::string& LoadString(MessageId id)
{
    const auto& table = Table();
    const auto it = table.find(id);
    // The compiler does not check that each MessageId has an entry, so a forgotten one shows up
    // here, at run time.
    if (it == table.end()) {
        assert(false && "LoadString: add the text to the message table before using its number");
        // The function returns a reference, so the empty text used when asserts are off must
        // outlive the call.
        static const std::string none;
        return none;
    }
    return it->second;
}

std::string FormatMessage(MessageId id, const std::string& argument)
{
    // The same argument goes in for each of these, whatever type the placeholder suggests, so
    // numbers must arrive already converted to text. "%2" is not in the list: EnterNumberBetween
    // with "1" gives "Please enter a number between 1 and %2."
    static const char* const placeholders[] = {"%ld", "%s", "%d", "%u", "%1"};
    // A copy, because the table's text is constant and shared by all callers.
    std::string text = LoadString(id);
    for (const char* placeholder : placeholders) {
        const std::string p = placeholder;
        // The search resumes behind the inserted argument, so an argument that contains the
        // placeholder itself cannot make this loop run forever. For ParseErrorAtLine with "12",
        // "%s" is found at 27 and replaced, and the search goes on from 29, the end of the text,
        // and stops.
        for (auto at = text.find(p); at != std::string::npos; at = text.find(p, at + argument.size()))
            text.replace(at, p.size(), argument);
    }
    return text;
}
