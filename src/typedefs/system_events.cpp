#include "typedefs/system_events.h"

#include "typedefs/name_table.h"

namespace kv {
namespace {

constexpr std::string_view names[] = {
#define KV_SYSTEM_EVENT(id, name) #name,
#include "typedefs/system_event_list.inc"
#undef KV_SYSTEM_EVENT
};

// Made when first used: at load it would cost every start of a built executable, which seldom asks.
const NameTable& table()
{
    static const NameTable made(names);
    return made;
}

} // namespace

int FN_SYSEVTCOUNT()
{
    return table().size();
}

std::string_view FN_SYSEVTNAME(int id)
{
    return table().name(id);
}

std::string_view FN_SYSEVTNAMESORTED(int position)
{
    return table().sorted_name(position);
}

int FN_SYSEVTSRCH(std::string_view name)
{
    return table().find(name);
}

} // namespace kv
