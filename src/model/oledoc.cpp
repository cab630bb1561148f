#include "model/oledoc.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <string>

#include "model/PageView.h"

void oledoc::Refresh()
{
    // A duplicate takes the first free of the name with 1 to MaxUniqueDots dots appended; past
    // them, the name, one dot and the first free number from MaxUniqueDots + 1 on, so that n
    // objects of one name cost names of about log10(n) characters more, not n. For each name
    // found taken, how far its dotted or numbered forms are known to be taken is kept, so
    // resolving n duplicates of one name hashes about n names.
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, size_t> formsTaken;
    names.reserve(objects.GetCount());
    for (const auto& object : objects) {
        if (names.insert(object->name).second)
            continue;
        size_t& taken = formsTaken[object->name];
        std::string candidate;
        do {
            ++taken;
            candidate = taken <= MaxUniqueDots ? object->name + std::string(taken, '.')
                                               : object->name + "." + std::to_string(taken);
        } while (names.count(candidate));
        object->name = candidate;
        names.insert(std::move(candidate));
    }
    const LayoutPass pass(*this);
    for (PageView* view : views)
        view->RefreshLayout();
}

oledoc::LayoutPass::LayoutPass(oledoc& document) : document(document) { ++document.layoutPassDepth; }

oledoc::LayoutPass::~LayoutPass()
{
    if (--document.layoutPassDepth == 0)
        document.LayoutPassEnded();
}

void oledoc::RecordStep(const std::string&, const std::function<void()>& command) { command(); }

void oledoc::EndStep(const std::string&) {}

void oledoc::Discard(std::unique_ptr<visibleobject> removed)
{
    if (!removed)
        return;
    removed->Unlink();
    for (const auto& object : objects)
        object->Forget(removed.get());
    if (keepDiscarded)
        discarded.push_back(std::move(removed));
}

bool oledoc::IsNameUsed(const std::string& name, const visibleobject* except) const
{
    for (const auto& object : objects)
        if (object.get() != except && object->name == name)
            return true;
    return false;
}

bool oledoc::DataRangeForAxis(const Axis*, double&, double&) const { return false; }

void oledoc::UpdateAllViews(UpdateHint hint, const visibleobject* object, const Rect& rect)
{
    for (PageView* view : views)
        view->OnUpdate(hint, object, rect);
}

void oledoc::AddView(PageView* view)
{
    if (std::find(views.begin(), views.end(), view) == views.end())
        views.push_back(view);
}

void oledoc::RemoveView(PageView* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}
