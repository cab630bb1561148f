// The installer program as a script runs it: "install --prefix DIR" without a display, its
// output taken by the shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "install/InstallFixture.h"
#include "platform/EmbeddingRegistration.h"
#include "platform/RegistrationStore.h"

namespace fs = std::filesystem;

namespace {
class InstallProgram : public InstallFixture {
protected:
    InstallProgram()
    {
        fs::copy_file(INSTALL_BINARY, source / "install");
        fs::copy_file(GLYPHORA_BINARY, source / "glyphora", fs::copy_options::overwrite_existing);
    }

    // Runs the installer from the source folder as "x=$(install --prefix destination)" without a
    // display; standard error into root/errors. The exit status, -1 when it did not exit.
    int RunWithoutDisplay(const std::string& destination, std::string& output)
    {
        const std::string command = "cd '" + root.string() + "' && /usr/bin/env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                    "/usr/bin/timeout 60 '" + (source / "install").string() +
                                    "' --prefix '" + destination + "' 2> errors";
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, read);
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// The installed glyphora registers without a display, and the output ends with the installer:
// nothing is left running that holds it.
TEST_F(InstallProgram, RegistersWithoutADisplayAndReturns)
{
    std::string output;
    EXPECT_EQ(RunWithoutDisplay("suite", output), 0) << Get(root / "errors");
    EXPECT_TRUE(output.starts_with("Copying plotanza\n")) << output;
    const std::string errors = Get(root / "errors");
    EXPECT_EQ(errors, "glyphora: Server registered.  Run from OLE Client\n"
                      "Plotanza Install: Plotanza successfully installed.  See file \"plotanza.wri\" for help getting "
                      "started\n");
    const RegistrationStore store(root / "config" / "PLOTANZA.REG");
    EXPECT_EQ(RegisteredServer(store, "glyphlabel"), root / "suite" / "glyphora");
}

// A glyphora that cannot register fails the installation, and says why.
TEST_F(InstallProgram, ARegistrationThatFailsFailsTheInstallation)
{
    fs::create_directories(root / "config" / "PLOTANZA.REG");
    std::string output;
    EXPECT_EQ(RunWithoutDisplay((root / "suite").string(), output), 1);
    const std::string errors = Get(root / "errors");
    EXPECT_NE(errors.find("glyphora: Error registering server!\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Plotanza Install: Plotanza installation failed!"), std::string::npos) << errors;
    EXPECT_NE(errors.find((root / "suite" / "glyphora").string() + " ended with exit status 1"), std::string::npos)
        << errors;
}
}  // namespace
