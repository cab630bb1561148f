#pragma once
// Graph files (.pnz): the archive of a graph document's data-file list and page-object list,
// with no header or trailer.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/FileBytes.h"

class AnzaDoc;
class CObject;
class ClassRegistry;
struct Dialogs;
struct ProgramState;

// The classes a graph file may hold, by their stored names.
const ClassRegistry& GraphClasses();

// A graph file is one archive, and an archive is carried with a 32-bit length (the clipboard's
// DWORD): at most 4 GiB - 1 bytes; a larger file is refused before it is read.
inline constexpr FileSizeLimit GraphFileLimit{0xFFFFFFFF, "a graph file"};

// Objects that a record referred to but no list owned (in a file written by another program, or
// everything a pasted object refers to): data files join files, page objects join objects, the
// rest is dropped, so that every reference a trace or an axis holds stays valid.
void AdoptLeftovers(AnzaDoc& document, std::vector<std::unique_ptr<CObject>> leftovers);

// The graph as the bytes of its file.
std::string StoreGraph(AnzaDoc& document);

// Reads a graph from the bytes of its file into a new document: the data files are read as
// their records are, each showing its progress through the dialogs' host, and names are made
// unique. Raises an archive failure when the bytes are malformed or go on after the two lists,
// and WorkStopped when the person stopped a read; nothing is left half-built.
std::unique_ptr<AnzaDoc> LoadGraph(std::span<const uint8_t> bytes, const Dialogs& dialogs, ProgramState& program);

// What opening a graph does with the data files found neither where the graph says nor next to
// the graph nor in the working directory.
enum class MissingDataFiles {
    Ask,   // asks for each through the dialogs' host; the traces of a file not given are removed
    Fail,  // raises a file failure naming them, so a graph is never silently emptied (batch mode)
    Drop,  // removes the traces of every unread file without a word, their axes staying (thumbnails)
};

// Reads the graph file at path into a new document whose path is path made absolute (openedPath
// holds it while the file is read, and is empty again after): the data files are read as their
// records are, names are made unique, and unread data files are looked for next to the graph, in
// the working directory, then as missing says; every read of a data file shows its progress
// through the dialogs' host. Raises a file failure when the file cannot be read, an archive
// failure when its content is malformed, and WorkStopped when the person stopped the read of a
// data file; nothing is left half-built.
std::unique_ptr<AnzaDoc> OpenGraphFile(const std::string& path, const Dialogs& dialogs, ProgramState& program,
                                       MissingDataFiles missing = MissingDataFiles::Ask);

// Writes the graph to path as one whole file (StagedFile), so a failure keeps the previous file.
// Sets the document's path and clears its modified flag on success.
void SaveGraphFile(AnzaDoc& document, const std::string& path);

// True when path names a graph file: its extension is .pnz in any case.
bool IsGraphFile(const std::string& path);
