#pragma once
// The traces a modeless analysis window lists (Interpolate, Integrate, the data readout): the
// document's trace map as it was when the window opened, in the map's order, the first chosen.
// Traces added to the document later are not listed; the traces are not owned.
#include <map>
#include <string>
#include <vector>

class AnzaDoc;
class Trace;

class TraceSnapshot {
public:
    explicit TraceSnapshot(const AnzaDoc& document);

    // The listed names in the map's order.
    std::vector<std::string> Names() const;
    // The chosen trace and its name; null and empty when nothing is listed.
    Trace* Chosen() const;
    const std::string& ChosenName() const { return chosenName; }

    // Chooses the trace listed under name; false, changing nothing, for a name not listed.
    bool Choose(const std::string& name);

    // Before each computation: while the chosen trace is no longer an object of document, its
    // name leaves the list and the first one left is chosen. Returns the chosen trace, or null
    // when none is left and the window closes.
    Trace* Revalidate(const AnzaDoc& document);

private:
    void ChooseFirst();

    std::map<std::string, Trace*> traces;
    std::string chosenName;
};
