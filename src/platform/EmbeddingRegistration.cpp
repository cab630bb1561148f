#include "platform/EmbeddingRegistration.h"

#include <unistd.h>

#include <system_error>

#include "platform/RegistrationStore.h"

namespace {
const std::string ServerKey = "\\protocol\\StdFileEditing\\server";
const std::string VerbKey = "\\protocol\\StdFileEditing\\verb";
}

void RegisterEmbeddingServer(RegistrationStore& store, const std::string& className, const std::string& readableName,
                             const std::filesystem::path& program)
{
    store.Change([&](RegistrationKeys& keys) {
        if (!keys.QueryValue(className))
            keys.SetValue(className, readableName);
        keys.SetValue(className + ServerKey, program.string());
        if (!keys.QueryValue(className + VerbKey)) {
            keys.SetValue(className + VerbKey, "");
            keys.SetValue(className + VerbKey + "\\0", "Edit");
        }
    });
}

std::optional<std::filesystem::path> RegisteredServer(const RegistrationStore& store, const std::string& className)
{
    const std::optional<std::string> program = store.QueryValue(className + ServerKey);
    if (!program || program->empty())
        return std::nullopt;
    return std::filesystem::path(*program);
}

std::optional<std::filesystem::path> RegisteredServerOr(RegistrationStore& store, const std::string& className,
                                                        const std::string& readableName,
                                                        const std::filesystem::path& beside)
{
    if (std::optional<std::filesystem::path> registered = RegisteredServer(store, className))
        return registered;
    std::error_code error;
    if (!std::filesystem::is_regular_file(beside, error) || ::access(beside.c_str(), X_OK) != 0)
        return std::nullopt;
    RegisterEmbeddingServer(store, className, readableName, beside);
    return beside;
}

std::vector<EmbeddableClass> EmbeddableClasses(const RegistrationStore& store)
{
    std::vector<EmbeddableClass> classes;
    for (const std::string& name : store.SubKeys("")) {
        // Only the key's presence counts here; an empty program path still lists the class, though
        // RegisteredServer returns nothing for it.
        if (store.QueryValue(name + ServerKey))
            classes.push_back({name, store.QueryValue(name).value_or("")});
    }
    return classes;
}

std::string VerbMenuText(const RegistrationStore& store, const std::string& className)
{
    std::string readable = store.QueryValue(className).value_or("");
    if (readable.empty())
        readable = className;
    std::string verb = store.QueryValue(className + VerbKey + "\\0").value_or("");
    std::erase(verb, '&');  // the item's mnemonic is the O of "&Object"
    // Without a verb the joining space goes too: class "Foo" with neither name nor verb gives "Foo
    // &Object".
    return (verb.empty() ? "" : verb + " ") + readable + " &Object";
}
