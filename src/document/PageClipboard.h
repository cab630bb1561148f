#pragma once
// The program's own clipboard format "Plotanza": page objects travel between graphs and between
// running programs as bytes:
//   WORD n, the number of bytes that follow, when n < 0xFFFF; otherwise WORD 0xFFFF, then DWORD n
//   (only this program reads the format, and a smoothed or fitted trace of a few thousand points
//   is already 64 KB);
//   n bytes: an archive holding one object array (WORD count, then count object references, the
//   objects in selection order; everything they refer to is written in full at its first
//   reference).
// Positions in it are relative to a corner chosen by the copying view (page inches).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class AnzaDoc;
class PageView;
class visibleobject;

// The format's name.
inline constexpr const char* PrivateClipboardFormat = "Plotanza";

// The longest archive the DWORD length holds.
inline constexpr size_t MaxClipboardArchive = 0xFFFFFFFF;

// The bytes of objects placed relative to (cornerX, cornerY) inches; the objects are where they
// were afterwards, also when storing fails. A selection whose archive exceeds MaxClipboardArchive
// bytes: Failure(Archive, Generic), nothing made.
std::vector<uint8_t> StorePrivateClipboard(const std::vector<visibleobject*>& objects, float cornerX, float cornerY);

// Reads the format's bytes into document shown by view: the objects are appended in array
// order, owned by view, moved by (cornerX, cornerY) inches; the files and axes they refer to
// join the document; names are made unique. A data file that a pasted trace reads and that
// cannot be read now is located as loading a graph locates it (asked for through the document's
// host, or reported when it is there but unreadable); a trace of a file still unread is left
// out, with what was pasted only for it. Returns the pasted objects (empty when all were left
// out). Raises an archive failure for malformed bytes, WorkStopped when the person stopped the
// read of a located file; the document is then unchanged.
std::vector<visibleobject*> PastePrivateClipboard(AnzaDoc& document, PageView* view, std::span<const uint8_t> bytes,
                                                  float cornerX, float cornerY);
