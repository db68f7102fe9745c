#include "typedefs/builtins.h"

#include "typedefs/name_table.h"

namespace kv {
namespace {

constexpr std::string_view names[] = {
#define KV_BUILTIN(number, name) #name,
#include "typedefs/builtin_list.inc"
#undef KV_BUILTIN
};

constexpr ObTypeWord return_types[] = {
#include "typedefs/builtin_types.inc"
};

// Made when first used: at load it would cost every start of a built executable, which seldom asks.
const NameTable& table()
{
    static const NameTable made(names);
    return made;
}

} // namespace

int FN_SYSFUNCCOUNT()
{
    return table().size();
}

std::string_view FN_SYSFUNCNAME(int number)
{
    return table().name(number);
}

std::string_view FN_SYSFUNCNAMESORTED(int position)
{
    return table().sorted_name(position);
}

int FN_SYSFUNCSRCH(std::string_view name)
{
    return table().find(name);
}

ObTypeWord FN_SYSFUNCTYPE(int number)
{
    return table().holds(number) ? return_types[number] : no_type;
}

} // namespace kv
