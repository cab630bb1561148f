#include "install/Installation.h"

#include "base/Failure.h"
#include "install/Destination.h"
#include "install/ProgramGroup.h"
#include "install/SuiteCopy.h"

namespace {
// A failed attempt: the empty folders it made removed, and the reason followed by any that could
// not be.
InstallResult Failed(InstallOutcome outcome, const std::string& reason, DiskChanges& changes)
{
    const std::string left = changes.RemoveEmptyFolders();
    if (left.empty() || reason.empty())
        return {outcome, reason + left};
    // Keeps exactly one full stop between the two parts, whether or not the reason brings its own.
    return {outcome, reason + (reason.ends_with('.') ? " " : ". ") + left};
}
}  // namespace

InstallResult Install(const std::string& sourcePath, const std::string& destinationPath, InstallServices& services,
                      const std::function<void(const std::string&)>& status)
{
    const std::string source = NormalisedPath(sourcePath);
    // The names are checked as typed (a relative first name is not); everything written names
    // the directory by its absolute path, so that menu entries start from anywhere.
    const std::string destination = AbsoluteDestination(destinationPath);
    DiskChanges changes;
    if (!CreateDestinationDirectory(destinationPath, changes))
        return Failed(InstallOutcome::DirectoryFailed, {}, changes);
    try {
        CopySuite(source, destination, status);
        const std::string directory = JoinPath(destination, "");
        const std::string notRefreshed = CreateProgramGroup(
            directory, [&services](const std::string& command) { return services.SendProgramGroupCommand(command); },
            changes);
        if (!notRefreshed.empty())
            status(notRefreshed);
        if (const std::string problem = services.RunProgram(directory + "glyphora"); !problem.empty())
            return Failed(InstallOutcome::Failed, problem, changes);
    } catch (const Failure& failure) {
        return Failed(InstallOutcome::Failed, failure.Detail(), changes);
    }
    return {InstallOutcome::Succeeded, {}};
}

const char* InstallMessage(InstallOutcome outcome)
{
    switch (outcome) {
    case InstallOutcome::DirectoryFailed: return InstallText::DirectoryFailed;
    case InstallOutcome::Failed: return InstallText::Failed;
    case InstallOutcome::Succeeded: return InstallText::Succeeded;
    }
    // Reached only by a value outside the enumerators, which is reported as a failure.
    return InstallText::Failed;
}
