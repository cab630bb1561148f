/*
 * Checks how an embedding server is entered in a registration file and found again by its class.
 * Registering writes a readable name, the server's path and a verb under keys that begin with the
 * class name; the lookups then read those keys to find the server, list the classes that can be
 * inserted and build the menu text. Name and verb are kept once they are there, while the server
 * path follows the latest registration. Each test works on a store in its own scratch folder.
 */
#include "platform/EmbeddingRegistration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "base/Failure.h"
#include "platform/RegistrationStore.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

class EmbeddingRegistrationTest : public ::testing::Test {
protected:
    // Returns the file's lines without comments and blank lines, so the tests compare the entries
    // alone. A file that does not exist reads as empty text.
    std::string Entries() const
    {
        std::ifstream in(file, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string entries;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            // On a last line without a line break, end is npos and the length is huge; substr
            // stops at the end of the text, so the line still comes out whole.
            const std::string line = text.substr(at, end - at);
            if (!line.empty() && line[0] != '#')
                entries += line + "\n";
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return entries;
    }

    // The order of these members matters: the path is built from the scratch folder, and the store
    // from the path.
    ScratchDirectory scratch;
    fs::path file = fs::path(scratch.Path()) / "PLOTANZA.REG";
    RegistrationStore store{file};
};

TEST_F(EmbeddingRegistrationTest, FirstRegistrationWritesNameServerAndVerb)
{
    RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/opt/plotanza/glyphora");
    // The empty verb key has a subkey, so the store implies it rather than writing a line.
    EXPECT_EQ(Entries(),
              "glyphlabel=Glyphora Label\n"
              "glyphlabel\\protocol\\StdFileEditing\\server=/opt/plotanza/glyphora\n"
              "glyphlabel\\protocol\\StdFileEditing\\verb\\0=Edit\n");
    EXPECT_EQ(store.QueryValue("glyphlabel\\protocol\\StdFileEditing\\verb"), "");
    EXPECT_EQ(RegisteredServer(store, "glyphlabel"), fs::path("/opt/plotanza/glyphora"));
}

// The server beside the client is taken, and registered, only when none is registered and it is
// a program this user may run.
TEST_F(EmbeddingRegistrationTest, AServerBesideTheClientIsRegisteredWhenNoneIs)
{
    const fs::path runnable = scratch.Write("bin/glyphora", "#!/bin/sh\n");
    chmod(runnable.c_str(), 0755);
    const fs::path plain = scratch.Write("plain/glyphora", "not a program");
    // A folder usually carries execute permission too, so this case needs more than a look at the
    // permission bits.
    fs::create_directories(fs::path(scratch.Path()) / "folder" / "glyphora");
    // The three candidates are a file not marked executable, a folder and a path where nothing
    // exists.
    for (const fs::path& beside : {plain, fs::path(scratch.Path()) / "folder" / "glyphora",
                                   fs::path(scratch.Path()) / "none" / "glyphora"}) {
        EXPECT_EQ(RegisteredServerOr(store, "glyphlabel", "Glyphora Label", beside), std::nullopt) << beside;
        // A refused candidate must leave no trace, not even an empty registration file.
        EXPECT_FALSE(fs::exists(file)) << beside;
    }

    EXPECT_EQ(RegisteredServerOr(store, "glyphlabel", "Glyphora Label", runnable), runnable);
    EXPECT_EQ(Entries(),
              "glyphlabel=Glyphora Label\n"
              "glyphlabel\\protocol\\StdFileEditing\\server=" + runnable.string() + "\n"
              "glyphlabel\\protocol\\StdFileEditing\\verb\\0=Edit\n");

    RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/opt/plotanza/glyphora");
    // The runnable server is offered again, but the registered path wins and the offer is ignored.
    EXPECT_EQ(RegisteredServerOr(store, "glyphlabel", "Glyphora Label", runnable), fs::path("/opt/plotanza/glyphora"))
        << "a registered server stays";
}

TEST_F(EmbeddingRegistrationTest, LaterRegistrationMovesTheServerAndKeepsNameAndVerbs)
{
    // Name and verb are set beforehand, as if a user had chosen them. The first registration then
    // has just the server to add, and the second replaces that path alone.
    store.SetValue("glyphlabel", "My Labels");
    store.SetValue("glyphlabel\\protocol\\StdFileEditing\\verb\\0", "Open");
    RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/old/glyphora");
    RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/new/glyphora");
    EXPECT_EQ(store.QueryValue("glyphlabel"), "My Labels");
    EXPECT_EQ(store.QueryValue("glyphlabel\\protocol\\StdFileEditing\\verb\\0"), "Open");
    EXPECT_EQ(RegisteredServer(store, "glyphlabel"), fs::path("/new/glyphora"));
}

TEST_F(EmbeddingRegistrationTest, UnreadableStoreFailsBeforeAnythingIsWritten)
{
    // A folder in the file's place makes the store unreadable whatever rights the test runs with.
    fs::create_directories(file);  // a folder where the file should be
    EXPECT_THROW(RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/opt/glyphora"), Failure);
    // The folder is still there, so the failed registration did not replace it with a new file.
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(EmbeddingRegistrationTest, InsertDialogListsClassesWithAServer)
{
    RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/opt/glyphora");
    // This class has a name but no server key, so it must appear neither in the list nor in the
    // lookup below.
    store.SetValue("PlanzaFileType", "PLANZA File Type");
    store.SetValue("otherclass", "Other Thing");
    store.SetValue("otherclass\\protocol\\StdFileEditing\\server", "/opt/other");
    EXPECT_EQ(EmbeddableClasses(store), (std::vector<EmbeddableClass>{{"glyphlabel", "Glyphora Label"},
                                                                      {"otherclass", "Other Thing"}}));
    EXPECT_FALSE(RegisteredServer(store, "PlanzaFileType"));
}

TEST_F(EmbeddingRegistrationTest, VerbMenuTextNamesTheVerbAndTheReadableClassAsRegistered)
{
    RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/opt/plotanza/glyphora");
    EXPECT_EQ(VerbMenuText(store, "glyphlabel"), "Edit Glyphora Label &Object");
    store.SetValue("sketch\\protocol\\StdFileEditing\\server", "/opt/sketch");
    // Without a registered name the class key itself stands in, and the missing verb leaves no gap
    // at the front.
    EXPECT_EQ(VerbMenuText(store, "sketch"), "sketch &Object");  // no name, no verb
    store.SetValue("sketch", "Sketch");
    store.SetValue("sketch\\protocol\\StdFileEditing\\verb\\0", "&Play");
    // The ampersand in the registered verb is removed, so the one before Object remains the sole
    // mnemonic of the menu entry.
    EXPECT_EQ(VerbMenuText(store, "sketch"), "Play Sketch &Object");
}

}  // namespace
