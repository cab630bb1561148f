// Label files made known to the desktop.
#include <gtest/gtest.h>

#include <filesystem>

#include "label/ui/LabelApplication.h"
#include "platform/FileBytes.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

// Sends the XDG directories to a scratch folder, installs the desktop integration for one program
// path, then reads back the desktop entry and the MIME package to check that they carry the label
// type, that path and the *.gly pattern.
TEST(LabelApplicationTest, LabelFilesGetTheirTypeAndOpenInTheEditor)
{
    ScratchDirectory scratch;
    ScopedEnvironment environment;
    // Set before the install: the checks look for both files under this folder, and the user's own
    // data directory stays untouched.
    environment.Set("XDG_DATA_HOME", scratch.Path().c_str());
    environment.Set("XDG_DATA_DIRS", (scratch.Path() + "/system").c_str());  // no package's files
    environment.Set("XDG_CONFIG_HOME", scratch.Path().c_str());
    label::InstallLabelDesktopIntegration("/opt/suite/glyphora");
    const std::optional<std::string> entry = ReadFileBytes(scratch.Folder() / "applications" / "glyphora.desktop", {SmallFileMaxBytes, "a desktop entry"});
    const std::optional<std::string> mime = ReadFileBytes(scratch.Folder() / "mime" / "packages" / "glyphora.xml", {SmallFileMaxBytes, "a desktop entry"});
    // Stops here if either file is absent, since the checks below dereference both.
    ASSERT_TRUE(entry);
    ASSERT_TRUE(mime);
    EXPECT_NE(entry->find("MimeType=application/x-glyphora-label;"), std::string::npos) << *entry;
    EXPECT_NE(entry->find("/opt/suite/glyphora"), std::string::npos) << *entry;
    EXPECT_NE(mime->find("application/x-glyphora-label"), std::string::npos) << *mime;
    EXPECT_NE(mime->find("*.gly"), std::string::npos) << *mime;
}
