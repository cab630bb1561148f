#pragma once
// The check every stored format gets: a valid stream cut at every length is refused as an
// archive failure that names the end of the stream, or a bad class where the cut falls inside a
// class name (a class name cut short names no class).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Failure.h"

// Hands every cut of bytes (0 to size - 1 bytes long) to read, which must raise an archive
// Failure: BadClass for a cut inside one of classNames (at its first place in bytes; each must be
// there), EndOfFile for every other cut.
inline void ExpectEveryCutRefused(std::span<const uint8_t> bytes,
                                  const std::function<void(std::span<const uint8_t> cut)>& read,
                                  std::initializer_list<std::string_view> classNames = {})
{
    std::vector<std::pair<size_t, size_t>> names;  // first byte, one past the last
    for (const std::string_view name : classNames) {
        const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(at, bytes.end()) << "no class name " << name << " in the stream";
        const size_t first = size_t(at - bytes.begin());
        names.emplace_back(first, first + name.size());
    }
    for (size_t length = 0; length < bytes.size(); ++length) {
        const bool inClassName = std::any_of(names.begin(), names.end(), [length](const auto& name) {
            return length >= name.first && length < name.second;
        });
        try {
            read(bytes.first(length));
            ADD_FAILURE() << "a stream cut at " << length << " of " << bytes.size() << " bytes was read";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::Archive) << "cut at " << length << ": " << failure.Detail();
            EXPECT_EQ(failure.GetArchiveCause(), inClassName ? ArchiveCause::BadClass : ArchiveCause::EndOfFile)
                << "cut at " << length << ": " << failure.Detail();
        }
    }
}
