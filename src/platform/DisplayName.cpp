/*
 * Splits a path by searching its text alone, without asking the file system: "a/b\\c" gives
 * "b\\c".
 */
#include "platform/DisplayName.h"

size_t LastSeparator(const std::string& path)
{
    return path.find('/') != std::string::npos ? path.rfind('/') : path.rfind('\\');
}

std::string DisplayName(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}
