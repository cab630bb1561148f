#pragma once
// The include direction of the source tree: each folder of src/ is a layer that may include only
// itself and the layers below it, and the Qt-free core may include no Qt header.
#include <filesystem>
#include <string>
#include <vector>

// One line per include against the layer order, as "file:line: includes \"x\" (...)", for every
// .h and .cpp below srcRoot, in path order. A file in a folder that is no known layer is reported
// too, so a new folder must be given its place before it can hold code.
std::vector<std::string> LayerViolations(const std::filesystem::path& srcRoot);
