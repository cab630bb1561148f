#pragma once
// The registration entries of embedding servers in the registration store: under the class key
// its readable name, below it "protocol\StdFileEditing\server" with the server program's full
// path and "protocol\StdFileEditing\verb\0" with the primary verb.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class RegistrationStore;

// The class of glyphora's labels and its readable name.
inline constexpr const char* LabelClassName = "glyphlabel";
inline constexpr const char* LabelReadableName = "Glyphora Label";

// Writes the entries of className, in one change of the store (it raises as the change does):
//   className = readableName, only when the key cannot be read (an existing name is kept);
//   className\protocol\StdFileEditing\server = program, always;
//   className\protocol\StdFileEditing\verb = "", only when that key cannot be read, and then
//   className\protocol\StdFileEditing\verb\0 = "Edit".
void RegisterEmbeddingServer(RegistrationStore& store, const std::string& className, const std::string& readableName,
                             const std::filesystem::path& program);

// The server program registered for className, or nothing when there is none (or it is empty).
std::optional<std::filesystem::path> RegisteredServer(const RegistrationStore& store, const std::string& className);

// The server program registered for className; when there is none and beside (the server as it
// stands next to the running client, in a build or an installed suite) is a file this user may
// run, beside after registering it as the server registers itself (RegisterEmbeddingServer with
// readableName), so that the insert dialog and the verb find it too. Nothing when neither.
// Raises as RegisterEmbeddingServer does.
std::optional<std::filesystem::path> RegisteredServerOr(RegistrationStore& store, const std::string& className,
                                                        const std::string& readableName,
                                                        const std::filesystem::path& beside);

struct EmbeddableClass {
    std::string className;
    std::string readableName;  // the class key's value
    bool operator==(const EmbeddableClass&) const = default;
};

// Every class key that has a "protocol\StdFileEditing\server" subkey, in the store's order, for
// the insert dialog.
std::vector<EmbeddableClass> EmbeddableClasses(const RegistrationStore& store);

// The text of the verb menu item for an object of className: "<primary verb> <readable name>
// &Object" ("Edit Glyphora Label &Object"; the verb's own "&" dropped), without the verb when
// none is registered and with the class name when the class has no readable name.
std::string VerbMenuText(const RegistrationStore& store, const std::string& className);
