#include "model/oledoc.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <string>

#include "model/PageView.h"

void oledoc::Refresh()
{
    // Names taken so far, hashed, and for each name found taken the number of dots up to which
    // its dotted forms are known to be taken: n objects of one name then cost about n^2 / 2
    // characters of hashing, where trying every dotted form from one dot on compared n^3.
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, size_t> dotsTaken;
    names.reserve(objects.GetCount());
    for (const auto& object : objects) {
        if (names.insert(object->name).second)
            continue;
        size_t& dots = dotsTaken[object->name];
        std::string candidate;
        do
            candidate = object->name + std::string(++dots, '.');
        while (names.count(candidate));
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

bool oledoc::IsNameUsed(const std::string& name, const visibleobject* except) const
{
    for (const auto& object : objects)
        if (object.get() != except && object->name == name)
            return true;
    return false;
}

bool oledoc::DataRangeForAxis(const Axis*, double&, double&) const { return false; }

void oledoc::UpdateAllViews(int hint, const visibleobject* object, const Rect& rect)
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
