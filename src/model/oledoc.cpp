#include "model/oledoc.h"

#include <algorithm>
#include <set>
#include <string>

#include "model/PageView.h"

void oledoc::Refresh()
{
    std::set<std::string> names;
    for (const auto& object : objects) {
        while (names.count(object->name))
            object->name += '.';
        names.insert(object->name);
    }
    for (PageView* view : views)
        view->RefreshLayout();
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
