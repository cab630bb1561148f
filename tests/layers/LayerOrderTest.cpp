/*
 * Runs the include checker twice: over the real source tree, where it must find nothing, and over
 * a small made-up tree, where the exact reports are known. The second run shows that an empty
 * result from the first means something.
 */
#include <gtest/gtest.h>

#include "support/LayerCheck.h"
#include "support/ScratchDirectory.h"

TEST(LayerOrder, SourceTreeIncludesOnlyLowerLayers)
{
    const std::vector<std::string> violations = LayerViolations(PLOTANZA_SOURCE_ROOT);
    std::string all;
    // Joined into one text so that a failing run lists the violations themselves.
    for (const std::string& v : violations)
        all += v + "\n";
    EXPECT_TRUE(violations.empty()) << all;
}

TEST(LayerOrder, CheckerReportsUpwardIncludesQtInTheCoreAndStrayFolders)
{
    ScratchDirectory scratch;
    const std::filesystem::path src = std::filesystem::path(scratch.Path()) / "src";
    scratch.Write("src/base/Archive.h", "#include \"base/CObject.h\"\n#include <vector>\n");
    scratch.Write("src/base/Bad.cpp", "#include \"base/Bad.h\"\n\n#include \"document/AnzaDoc.h\"\n");
    scratch.Write("src/model/Widget.cpp", "#include <QWidget>\n#include \"platform/Host.h\"\n");
    scratch.Write("src/platform/qt/QtThing.cpp", "#include <QImage>\n#include \"platform/Host.h\"\n");
    scratch.Write("src/shell/Main.cpp", "#include \"label/ui/Editor.h\"\n#include \"view/PageView.h\"\n");
    scratch.Write("src/stray/File.h", "");

    // Paths are relative to the folder passed in, and line numbers start at 1 and count blank
    // lines, hence 3 for Bad.cpp. What is missing matters too: Qt under platform/qt, a standard
    // header in base and the view include in shell are accepted.
    const std::vector<std::string> expected = {
        "base/Bad.cpp:3: includes \"document/AnzaDoc.h\" (base is below document)",
        "model/Widget.cpp:1: includes <QWidget> (model is Qt-free)",
        "shell/Main.cpp:1: includes \"label/ui/Editor.h\" (shell is below label/ui)",
        "stray/File.h: is in no layer",
    };
    EXPECT_EQ(LayerViolations(src), expected);
}
