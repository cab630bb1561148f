#include "install/Installation.h"

#include "base/Failure.h"
#include "install/Destination.h"
#include "install/ProgramGroup.h"
#include "install/SuiteCopy.h"

InstallResult Install(const std::string& sourcePath, const std::string& destinationPath, InstallServices& services,
                      const std::function<void(const std::string&)>& status)
{
    const std::string source = NormalisedPath(sourcePath);
    const std::string destination = NormalisedPath(destinationPath);
    if (!CreateDestinationDirectory(destination))
        return {InstallOutcome::DirectoryFailed, {}};
    try {
        CopySuite(source, destination, status);
        const std::string directory = JoinPath(destination, "");
        CreateProgramGroup(directory, [&services](const std::string& command) {
            return services.SendProgramGroupCommand(command);
        });
        const std::string editor = directory + "glyphora";
        if (!services.StartProgram(editor))
            return {InstallOutcome::Failed, "cannot start " + editor};
    } catch (const Failure& failure) {
        return {InstallOutcome::Failed, failure.Detail()};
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
    return InstallText::Failed;
}
