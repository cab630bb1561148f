#pragma once
// The traces a modeless analysis window lists (Interpolate, Integrate, the data readout): the
// document's trace map as it was when the window opened, in the map's order, the first chosen.
// Traces added to the document later are not listed. The traces are kept by id and looked up in
// the document, so a trace that left it is never used, not even when a new object took its
// address.
#include <map>
#include <string>
#include <vector>

#include "model/visibleobject.h"

class AnzaDoc;
class Trace;
class visiblelist;

class TraceSnapshot {
public:
    // document must outlive the snapshot.
    explicit TraceSnapshot(const AnzaDoc& document);

    // The listed names in the map's order.
    std::vector<std::string> Names() const;
    // The chosen trace while it is an object of the document; null when nothing is listed or the
    // chosen trace has left the document.
    Trace* Chosen() const;
    const std::string& ChosenName() const { return chosenName; }
    // True when a trace was chosen and has left the document since.
    bool ChosenGone() const;

    // Chooses the trace listed under name; false, changing nothing, for a name not listed.
    bool Choose(const std::string& name);

    // Before each computation: while the chosen trace is no longer an object of the document, its
    // name leaves the list and the first one left is chosen. Returns the chosen trace, or null
    // when none is left and the window closes.
    Trace* Revalidate();

private:
    void ChooseFirst();

    const visiblelist& objects;
    std::map<std::string, ObjectId> traces;
    std::string chosenName;
};
