/*
 * Keeps a label's fonts, lines and objects together and turns them into one byte stream and back.
 * Store and Read make the same sequence of archive calls, so a change to one has to be made in the
 * other. Read fills and checks a separate LoadedLabel, so a failure leaves the document untouched;
 * Adopt then moves the result in.
 */
#include "label/doc/GlyphDoc.h"

#include <algorithm>
#include <set>

#include "base/Archive.h"
#include "base/ClassRegistry.h"

namespace label {

const saveablefont* GlyphDoc::FindOrAddFont(const FontDescription& description)
{
    for (const auto& font : fonts)
        if (font->description == description)
            return font.get();
    fonts.push_back(std::make_unique<saveablefont>(description));
    return fonts.back().get();
}

void GlyphDoc::ClearLabel()
{
    objects.DeleteAll();
    // The cache is keyed by font address, and a later font could be given the address of a deleted
    // one.
    descentCache.clear();
    fonts.clear();
    // These are plain pointers to the objects deleted above, so they must not be kept.
    lines.lines.clear();
}

size_t GlyphDoc::FontIndex(const saveablefont* font) const
{
    return size_t(std::find_if(fonts.begin(), fonts.end(), [font](const auto& f) { return f.get() == font; }) -
                  fonts.begin());
}

std::vector<uint8_t> GlyphDoc::Store(uint16_t windowHeight, Line* currentLine)
{
    for (Line* line : lines.lines)
        line->PrepareFontRuns(fonts);
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    ar.OwnedList(fonts);
    lines.Serialize(ar);
    ar.Int16(labelAngle);
    objects.Serialize(ar);
    ar.Word(windowHeight);
    ar.Reference(currentLine);
    return bytes;
}

LoadedLabel GlyphDoc::Read(std::span<const uint8_t> bytes)
{
    LoadedLabel loaded;
    Archive ar(bytes, LabelClasses());
    ar.OwnedList(loaded.fonts);
    loaded.lines.Serialize(ar);
    ar.Int16(loaded.labelAngle);
    loaded.objects.Serialize(ar);
    ar.Word(loaded.windowHeight);
    ar.Reference(loaded.currentLine);
    ar.RequireEnd();

    // The lines are owned by objects; a line only in lines would die with the archive.
    const std::vector<Line*>& lines = loaded.lines.lines;
    if (lines.empty())
        ThrowArchive(ArchiveCause::Generic, "a label without lines");
    std::set<const Line*> seen;
    for (const Line* line : lines) {
        // Refuses a null line, a line listed twice and a line that objects does not own; for lines
        // A, B, A the third insert reports a duplicate.
        if (!line || !seen.insert(line).second || !loaded.objects.Contains(line))
            ThrowArchive(ArchiveCause::BadIndex, "the lines of the label are not its objects");
        if (!line->IsWellFormed())
            ThrowArchive(ArchiveCause::Generic, "a line that does not end with one end-of-line marker");
    }
    // objects may hold a line that is missing from lines, which the loop above did not check.
    for (const auto& object : loaded.objects)
        if (const Line* line = dynamic_cast<const Line*>(object.get()); line && !line->IsWellFormed())
            ThrowArchive(ArchiveCause::Generic, "a line that does not end with one end-of-line marker");
    // A null current line is refused here too, since null never enters seen.
    if (!seen.count(loaded.currentLine))
        ThrowArchive(ArchiveCause::BadIndex, "the current line is not a line of the label");
    return loaded;
}

void GlyphDoc::Adopt(LoadedLabel& loaded)
{
    // The old label goes first, while its lines and fonts are still in place. The window height
    // and current line are not taken over; they stay in loaded for the caller.
    ClearLabel();
    fonts = std::move(loaded.fonts);
    objects = std::move(loaded.objects);
    lines = std::move(loaded.lines);
    labelAngle = loaded.labelAngle;
}

const ClassRegistry& LabelClasses()
{
    // Built on the first call and shared by later ones.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.Add(Location::Class());
        r.Add(visibleobject::Class());
        r.Add(visiblelist::Class());
        r.Add(linelist::Class());
        r.Add(saveablefont::Class());
        r.Add(phraselet::Class());
        r.Add(Line::Class());
        return r;
    }();
    return registry;
}

}  // namespace label
