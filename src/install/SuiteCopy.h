#pragma once
// Copying the suite's files from the source directory into the destination directory.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The program files, copied into the destination directory, in this order.
const std::vector<std::string>& ProgramFiles();

// The examples, copied into its subdirectory "examples", in this order.
const std::vector<std::string>& ExampleFiles();

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes into buffer; the count read (0 at the end). Raises Failure(File).
    virtual size_t Read(char* buffer, size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all size bytes of buffer. Raises Failure(File).
    virtual void Write(const char* buffer, size_t size) = 0;
};

// The size of one block of a copy, in bytes.
inline constexpr size_t CopyBlockBytes = 1000;

// Copies in blocks: reads up to CopyBlockBytes, writes what was read, until a read returns fewer.
// A failure of either side raises and ends the copy.
void CopyInBlocks(ByteSource& source, ByteSink& sink);

// Copies the program files from sourcePath into destinationPath, unless both name the same
// directory, then the examples into destinationPath's "examples"; status is called with
// "Copying " and the name before each file. Each file is written beside its target and renamed
// over it when whole, with the permission bits of its source, so a failed file leaves what was
// there before. Raises Failure(File) for the first file that cannot be read or written, its
// detail naming the file and saying that the files copied before it stay.
void CopySuite(std::string_view sourcePath, std::string_view destinationPath,
               const std::function<void(const std::string&)>& status);
