/*
 * Runs DisplayName over a table of paths: it cuts after the last slash, or after the last
 * backslash if there is no slash.
 */
#include "platform/DisplayName.h"

#include <gtest/gtest.h>

namespace {
TEST(DisplayName, ThePartAfterTheLastSeparator)
{
    // The literal is split before es because a hex escape would take the e as another digit.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"/home/u/run1.dat", "run1.dat"},
        {"/tmp/Donn\xC3\xA9" "es/\xE6\x95\xB0\xE6\x8D\xAE/\xC3\xA9.dat", "\xC3\xA9.dat"},
        {"C:\\DATA\\RUN1.DAT", "RUN1.DAT"},  // stored by the original platform
        {"C:\\DATA/mixed\\b.pnz", "mixed\\b.pnz"},  // a path with '/' separates with '/' only
        {"/tmp/a\\b.dat", "a\\b.dat"},
        {"run1.dat", "run1.dat"},
        {"/run1.dat", "run1.dat"},
        {"/home/u/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayName(c.path), c.shown) << c.path;
}
}
