#include "shell/ShellIntegration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/RegistrationStore.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
std::string Get(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const FileTypeEntries = "PlanzaFileType=PLANZA File Type\n"
                                    "PlanzaFileType\\shell\\open\\ddeexec=[open(\"%1\")]\n"
                                    "PlanzaFileType\\shell\\open\\command=/opt/p/plotanza -e\n";

TEST(ShellIntegration, TheFileTypeIsWrittenOnceAndAStartFindingItReadsTheStoreOnce)
{
    ScratchDirectory scratch;
    const fs::path file = fs::path(scratch.Path()) / "PLOTANZA.REG";
    const fs::path lock = file.string() + ".lock";
    {
        RegistrationStore store(file);
        RegisterFileType(store, "/opt/p/plotanza");
    }
    EXPECT_TRUE(Get(file).ends_with(std::string(FileTypeEntries) + ".pnz=PlanzaFileType\n")) << Get(file);

    // The next start: the keys are in place, so the store is neither locked, read again nor written.
    fs::remove(lock);
    const auto written = fs::last_write_time(file);
    RegistrationStore store(file);
    RegisterFileType(store, "/opt/p/plotanza");
    EXPECT_FALSE(fs::exists(lock));
    EXPECT_EQ(fs::last_write_time(file), written);

    // Another extension's owner is kept; a moved program is written anew.
    scratch.Write("PLOTANZA.REG", ".pnz=Other\n");
    RegistrationStore moved(file);
    RegisterFileType(moved, "/opt/p/plotanza");
    EXPECT_TRUE(Get(file).ends_with(std::string(".pnz=Other\n") + FileTypeEntries)) << Get(file);
}

// A damaged store (the deeply nested key of a hostile or broken writer, a line that is no entry)
// does not stop the registration: the file type is written, the damaged lines kept as they were.
TEST(ShellIntegration, ADamagedStoreTakesTheFileTypeAndKeepsItsDamagedLines)
{
    ScratchDirectory scratch;
    std::string deep;
    for (int i = 0; i < 50000; ++i)
        deep += "n\\";
    deep += "x=1";
    const std::string file = scratch.Write("PLOTANZA.REG", deep + "\nno entry\n");
    RegistrationStore store(file);
    EXPECT_EQ(store.Problems().size(), 2u);
    RegisterFileType(store, "/opt/p/plotanza");
    EXPECT_TRUE(Get(file).ends_with(std::string(FileTypeEntries) + ".pnz=PlanzaFileType\n" + deep + "\nno entry\n"));
    EXPECT_EQ(RegistrationStore(file).QueryValue(".pnz"), "PlanzaFileType");
}
}  // namespace
