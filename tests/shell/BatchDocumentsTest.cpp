// The manual page and the bash completion name every option the usage names, so that neither
// falls behind the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "shell/BatchOptions.h"

namespace {
std::string ReadPackagingFile(const std::string& name)
{
    std::ifstream in(std::string(PLOTANZA_PACKAGING) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BatchDocumentsTest, TheManualPageAndTheCompletionNameEveryOption)
{
    const std::string usage = BatchUsage();
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    ASSERT_GT(options.size(), 25u);
    const std::string manual = ReadPackagingFile("man/plotanza.1");
    const std::string completion = ReadPackagingFile("bash-completion/plotanza");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(completion.empty());
    for (const std::string& name : options) {
        // The manual page writes each hyphen as \-; the name ends where no letter or \- follows.
        const std::string written = std::regex_replace(name, std::regex("-"), "\\\\-");
        EXPECT_TRUE(std::regex_search(manual, std::regex(written + "(?![a-z]|\\\\-)"))) << name << " in the manual page";
        EXPECT_TRUE(std::regex_search(completion, std::regex("(^|[ '])" + name + "([ '\\n]|$)"))) << name << " in the completion";
    }
}
}  // namespace
