#pragma once
// The label document: the lines of the label and the fonts they use, its angle, and its stored
// form, which is both the document file and the native data given to a client.
//
// Stored form, in order: fonts as an object list of saveablefont; lines as an object list of
// Line, then labelAngle as an int16; objects as an object list (the same lines, so back
// references); then the editing view's state: its windowHeight as a WORD and its current line as
// an object reference.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "label/doc/LabelHistory.h"
#include "label/doc/linelist.h"
#include "label/doc/saveablefont.h"
#include "label/doc/visiblelist.h"
#include "platform/Geometry.h"

class ClassRegistry;

namespace label {

// A stored label read completely and checked, not yet shown: every line in lines is in objects
// once, there is at least one line, and currentLine is one of them.
struct LoadedLabel {
    FontList fonts;
    visiblelist objects;
    linelist lines;
    int16_t labelAngle = 0;
    uint16_t windowHeight = 0;
    Line* currentLine = nullptr;
};

class GlyphDoc {
public:
    GlyphDoc() = default;
    GlyphDoc(const GlyphDoc&) = delete;
    GlyphDoc& operator=(const GlyphDoc&) = delete;

    // The font of fonts whose 50 bytes equal description, in list order; otherwise a new font
    // appended to fonts.
    const saveablefont* FindOrAddFont(const FontDescription& description);
    // Deletes every line and every font (and their cached descents) and empties lines.
    // labelAngle, the path and the modified mark are kept. While a view shows the document, clear
    // it through the view (GlyphWindow::ClearLabel).
    void ClearLabel();

    // The stored form with the view's windowHeight and current line.
    std::vector<uint8_t> Store(uint16_t windowHeight, Line* currentLine);
    // Reads a stored form. Raises an archive failure for a stream that is cut short or malformed,
    // that goes on after the view's state, that holds a line without exactly one end-of-line marker at its end, or whose lines, objects
    // and current line do not agree; nothing is kept then.
    static LoadedLabel Read(std::span<const uint8_t> bytes);
    // ClearLabel, then takes the lines, fonts and angle of loaded (whose fonts the lines still
    // need to be given: ApplyFontRuns).
    void Adopt(LoadedLabel& loaded);

    // The position of font in fonts, or fonts.size().
    size_t FontIndex(const saveablefont* font) const;

    visiblelist objects;  // owns the lines
    FontList fonts;       // in order of first use
    linelist lines;       // the lines of objects, top to bottom
    int16_t labelAngle = 0;  // degrees: the negative of the angle the user entered

    // Descents in pixels of the screen, per font of fonts; emptied with the fonts.
    std::map<const saveablefont*, int> descentCache;
    // The picture's size for the client, HIMETRIC (0.01 mm, y up); empty until set.
    Rect itemBounds;

    std::string pathName;   // empty until saved or opened
    bool modified = false;
    LabelHistory history;

    // The label is as stored now (saved, or sent to its client): not modified, and the state the
    // history calls saved.
    void MarkStored()
    {
        modified = false;
        history.MarkSaved();
    }
    // A label newly made or loaded: not modified, no history.
    void MarkFresh()
    {
        modified = false;
        history.Clear();
    }
};

// The storable classes of a label stream.
const ClassRegistry& LabelClasses();

}  // namespace label
