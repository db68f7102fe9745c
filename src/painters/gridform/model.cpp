#include "painters/gridform/model.h"

#include <algorithm>

namespace kv {

DavDesignObject& DavGridformModel::add(DavDesignObject object)
{
    object.id = ++last_id_;
    objects.push_back(std::move(object));
    return objects.back();
}

DavDesignObject* DavGridformModel::find(int id)
{
    const auto found = std::ranges::find(objects, id, &DavDesignObject::id);
    return found == objects.end() ? nullptr : &*found;
}

const DavDesignObject* DavGridformModel::find_name(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    const auto found = std::ranges::find(objects, name, &DavDesignObject::name);
    return found == objects.end() ? nullptr : &*found;
}

} // namespace kv
