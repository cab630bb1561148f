/*
 * Scans the C++ sources below a root line by line and reports includes that break a fixed table of
 * permitted layer dependencies. LayerOf maps both the including file and the quoted include target
 * to a folder of that table, so the two can be compared by name. Angle-bracket includes are looked
 * at only in layers marked Qt-free, and only for Qt headers. The table lists the permitted folders
 * in full: a layer does not inherit what the layers it may include can include.
 */
#include "support/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

struct Layer {
    std::set<std::string> mayInclude;  // besides itself
    bool qtFree;
};

// Folders below src/, most specific first where one is inside another.
const std::map<std::string, Layer>& Layers()
{
    static const std::map<std::string, Layer> layers = {
        {"base", {{}, true}},
        {"platform", {{"base"}, true}},
        {"platform/qt", {{"platform", "base"}, false}},
        {"model", {{"platform", "base"}, true}},
        {"axes", {{"model", "platform", "base"}, true}},
        {"data", {{"axes", "model", "platform", "base"}, true}},
        {"analysis", {{"data", "axes", "model", "platform", "base"}, true}},
        {"document", {{"analysis", "data", "axes", "model", "platform", "base"}, true}},
        {"label/doc", {{"platform", "base"}, true}},
        {"view", {{"document", "analysis", "data", "axes", "model", "platform/qt", "platform", "base"}, false}},
        {"shell", {{"view", "document", "analysis", "data", "axes", "model", "platform/qt", "platform", "base"}, false}},
        {"label/ui", {{"label/doc", "platform/qt", "platform", "base"}, false}},
        {"install", {{"platform/qt", "platform", "base"}, false}},
    };
    return layers;
}

// The layer a path below src/ (with "/" separators) belongs to: the longest matching folder.
std::string LayerOf(const std::string& relative)
{
    std::string best;
    for (const auto& [folder, layer] : Layers()) {
        // The added "/" keeps "data" from matching a folder such as "database". For
        // "platform/qt/X.h", "platform" matches too, but its rest starts with "qt", a layer of its
        // own, so only "platform/qt" is taken. A file directly in "label/" gets no layer, as only
        // "label/doc" and "label/ui" are listed.
        if (relative.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) {
            const std::string rest = relative.substr(folder.size() + 1);
            // A file directly in the folder, or in a subfolder that is no layer of its own.
            if (rest.find('/') == std::string::npos || !Layers().count(folder + "/" + rest.substr(0, rest.find('/'))))
                best = folder;
        }
    }
    return best;
}

}  // namespace

std::vector<std::string> LayerViolations(const std::filesystem::path& srcRoot)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the report the same on every run.
    std::sort(files.begin(), files.end());

    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    // Matches <QString> as well as <QtCore/qglobal.h>: a Q followed by letters alone, or a Qt
    // module folder and a slash.
    static const std::regex qtHeader(R"(^\s*#\s*include\s*<(Q[A-Za-z]+|Qt[A-Za-z]*/[^>]*)>)");
    std::vector<std::string> violations;
    for (const auto& file : files) {
        const std::string relative = std::filesystem::relative(file, srcRoot).generic_string();
        const std::string layer = LayerOf(relative);
        if (layer.empty()) {
            violations.push_back(relative + ": is in no layer");
            continue;
        }
        const Layer& rules = Layers().at(layer);
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string where = relative + ":" + std::to_string(number) + ": includes ";
            std::smatch match;
            if (std::regex_search(line, match, quoted)) {
                const std::string target = match[1];
                if (target.find('/') == std::string::npos)
                    continue;  // a neighbour in the same folder
                // Quoted targets are read as paths from srcRoot. One that belongs to no layer
                // yields an empty name, which no mayInclude set holds, so it is reported as well.
                const std::string targetLayer = LayerOf(target);
                if (targetLayer != layer && !rules.mayInclude.count(targetLayer))
                    violations.push_back(where + "\"" + target + "\" (" + layer + " is below " +
                                         (targetLayer.empty() ? "no layer" : targetLayer) + ")");
            } else if (rules.qtFree && std::regex_search(line, match, qtHeader)) {
                violations.push_back(where + "<" + std::string(match[1]) + "> (" + layer + " is Qt-free)");
            }
        }
    }
    return violations;
}
