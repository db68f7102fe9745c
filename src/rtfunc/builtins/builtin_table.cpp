/*
 * Takes a built-in call by its number to the routine that carries it out. The family lists are
 * flattened into one table indexed by number, which both the call and the query for a routine
 * consult. A file-level object registers itself as the receiver of built-in calls while static
 * objects are initialized, and passes them on to the free function here. Null arguments are dealt
 * with before a routine runs, so most routines need no check of their own.
 */
#include "rtfunc/builtins/builtin_table.h"

#include "interp/errors.h"
#include "rtfunc/windows/window_context.h"

#include <new>
#include <vector>

namespace kv {
namespace {

constexpr BuiltinFamily (*families[])() = {
    conversion_builtins,
    string_builtins,
    math_builtins,
    date_builtins,
    value_builtins,
    file_builtins,
    profile_builtins,
    library_builtins,
    dynamic_sql_builtins,
    system_builtins,
    event_builtins,
    window_builtins,
    menu_builtins,
    gridform_row_builtins,
    gridform_data_builtins,
    gridform_definition_builtins,
    graph_builtins,
    print_builtins,
    user_object_builtins,
    control_builtins,
    list_builtins,
    placement_builtins,
    edit_builtins,
    dde_client_builtins,
    dde_server_builtins,
    mail_builtins,
};

const BuiltinEntry* find_entry(int number)
{
    // Built once, on the first lookup. It keeps pointers into the families' arrays, so these must
    // live as long as the program, and each entry's number must be below FN_SYSFUNCCOUNT().
    // Numbers that no family lists stay null.
    static const auto by_number = [] {
        std::vector<const BuiltinEntry*> entries(FN_SYSFUNCCOUNT());
        for (const auto family : families) {
            for (const BuiltinEntry& entry : family())
                entries[static_cast<int>(entry.number)] = &entry;
        }
        return entries;
    }();
    return number >= 0 && number < std::ssize(by_number) ? by_number[number] : nullptr;
}

class Routines final : public RtBuiltins {
public:
    Routines() { fn_register_builtins(*this); }
    void FN_SYSFUNCCALL(int number, OtArgList& args) override { kv::FN_SYSFUNCCALL(number, args); }
};

Routines routines;

} // namespace

bool fn_has_routine(int number)
{
    return find_entry(number) != nullptr;
}

void FN_SYSFUNCCALL(int number, OtArgList& args)
{
    const BuiltinEntry* entry = find_entry(number);
    if (!entry) {
        RT_ERROR(args.run(), RtError::BadFunctionReference);
    } else if (entry->nulls == NullArguments::ReachRoutine || !args.any_null()) {
        try {
            return args.set_result(entry->routine(args));
        } catch (const std::bad_alloc&) {
            RT_ERROR(args.run(), RtError::StringTooLong);
        }
    }
    // A null argument that the entry does not want to see ends here, as does running out of memory
    // if RT_ERROR returns. The null still carries the function's own result type.
    args.set_result(OtValue::null(FN_SYSFUNCTYPE(number)));
}

} // namespace kv
