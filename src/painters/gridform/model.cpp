/*
 * Looks up and changes attributes and design objects by linear search, where the first match in
 * list order counts and names are compared exactly, so callers pass them in lower case for
 * objects.
 */
#include "painters/gridform/model.h"

#include <algorithm>

namespace kv {

std::optional<std::string> dav_attribute(const DavAttributeList& list, std::string_view name)
{
    const auto found = std::ranges::find(list, name, &DavAttributeList::value_type::first);
    return found == list.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void dav_set_attribute(DavAttributeList& list, std::string_view name, std::string value)
{
    const auto found = std::ranges::find(list, name, &DavAttributeList::value_type::first);
    if (found != list.end())
        found->second = std::move(value);
    else
        list.emplace_back(std::string(name), std::move(value));
}

void dav_erase_attribute(DavAttributeList& list, std::string_view name)
{
    std::erase_if(list, [&](const auto& attribute) { return attribute.first == name; });
}

DavDesignObject& DavGridformModel::add(DavDesignObject object)
{
    // Whatever id the caller's object carries is overwritten, so a copy of an existing object gets
    // its own. The first id is 1. The reference returned below holds only until `objects` next
    // grows or shrinks.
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
    // Objects may be unnamed, and an empty name would otherwise match the first of those.
    if (name.empty())
        return nullptr;
    const auto found = std::ranges::find(objects, name, &DavDesignObject::name);
    return found == objects.end() ? nullptr : &*found;
}

} // namespace kv
