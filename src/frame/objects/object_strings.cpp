// The object dialogs' string table.
#include "frame/objects/object_strings.h"

#include "platform/kernel/module.h"

namespace kv {

namespace {

using namespace pl_string;

// Holds the object dialogs' texts and the two steps that turn one into a message. pl_load_string
// fetches a text by its id from the module that pl_module registers from this table, and pl_format
// then puts names into its "%s" places. The number and order of the "%s" in a row have to match
// the arguments its callers pass, so rewording a row can mean changing those calls. The type names
// are numbered from a base: first_type_name is 7101, and the last row, + 19, lands on
// last_type_name, 7120.
constexpr StringResource strings[] = {
    {library_caption, "Library"},
    {application_word, "Application"},
    {application_label, "&Applications:"},
    {gridform_word, "Gridform"},
    {gridform_label, "&Gridforms:"},
    {function_word, "Function"},
    {function_label, "&Functions:"},
    {menu_word, "Menu"},
    {menu_label, "&Menus:"},
    {structure_word, "Structure"},
    {structure_label, "&Structures:"},
    {user_object_word, "User Object"},
    {user_object_label, "&User Objects:"},
    {window_word, "Window"},
    {window_label, "&Windows:"},
    {select_prefix, "Select "},
    {in_infix, " in "},
    {save_prefix, "Save "},
    {function_not_found, "Function %s not found."},
    {structure_not_found, "Structure %s not found."},
    {delete_function_question, "Delete function %s?"},
    {delete_structure_question, "Delete structure %s?"},
    {inherit_prefix, "Inherit From "},
    {library_extension, "kvl"},
    {first_type_name + 0, "blob"},
    {first_type_name + 1, "boolean"},
    {first_type_name + 2, "char"},
    {first_type_name + 3, "character"},
    {first_type_name + 4, "date"},
    {first_type_name + 5, "datetime"},
    {first_type_name + 6, "dec"},
    {first_type_name + 7, "decimal"},
    {first_type_name + 8, "double"},
    {first_type_name + 9, "int"},
    {first_type_name + 10, "integer"},
    {first_type_name + 11, "long"},
    {first_type_name + 12, "real"},
    {first_type_name + 13, "string"},
    {first_type_name + 14, "time"},
    {first_type_name + 15, "unsignedinteger"},
    {first_type_name + 16, "unsignedint"},
    {first_type_name + 17, "uint"},
    {first_type_name + 18, "unsignedlong"},
    {first_type_name + 19, "ulong"},
    {form_word, "Form"},
    {form_label, "&Forms:"},
    {report_word, "Report"},
    {report_label, "&Reports:"},
    {query_word, "Query"},
    {query_label, "&Queries:"},
    {delete_prefix, "Delete "},
    {delete_question, "Delete %s?"},
    {preview_button, "&Preview"},
    {help_select_object, "select object"},
    {help_opening_item, "opening a function or structure"},
    {help_saving_item, "saving a function or structure"},
    {help_save_object, "save object"},
    {help_inheriting, "inheriting, selecting an ancestor"},
    {help_tag_values, "editing tag values"},
    {delete_failed,
        "Delete failed. Possible causes:\n 1 - Library does not exist\n 2 - Invalid library name\n 3 - Invalid path name"},
    {replace_question, "Replace existing %s?"},
    {invalid_name, "'%s' is an invalid name."},
    {invalid_library, "'%s' is an invalid library name. Library may be read only."},
    {name_held, "'%s' is an invalid name. The %s %s in %s has it."},
    {checked_out_open_question, "'%s' is checked out by user '%s' and cannot be overwritten. Open it anyway?"},
    {check_out_test_failed, "Test for check out status failed. Probable library file I/O error."},
    {checked_out_by_other, "'%s' is an invalid name. '%s' is checked out by user '%s'."},
    {checked_out_by_you, "'%s' is an invalid name. '%s' is checked out by user '%s', but cannot be overwritten."},
    {migrate_question, "This 2.0 application requires migration to 3.0 format. Do you want to migrate it?"},
    {open_failed, "Open of %s %s failed. %s"},
    {must_be_migrated, "It must be migrated to 3.0 format."},
    {must_be_regenerated, "It has been migrated to 3.0 format, but must also be successfully regenerated."},
    {not_in_library_list, "Destination library must be\n in the current library list."},
    {open_failure_causes,
        "Possible causes:\n 1 - Object does not exist\n 2 - Its ancestor has been deleted\n 3 - An object it "
        "references has been deleted"},
    {registered_open_question,
        "'%s' is registered but not checked out and therefore cannot be overwritten. Open it anyway?"},
    {registered_not_checked_out,
        "'%s' is an invalid name. '%s' is registered but not checked out and therefore cannot be overwritten."},
    {delete_registered, "Delete failed. Entry is registered and cannot be deleted without clearing registration."},
    {delete_checked_out, "Delete failed. Entry is checked out and cannot be deleted without clearing check out."},
    {browse_unavailable, "Searching the libraries for an object is not available in this environment."},
    {entry_damaged,
        "The library entry %s of %s is damaged and cannot be read.\nImport the object again, or restore the library."},
    {stored_meanwhile,
        "%s has been changed in %s since you opened it, by another program or painter.\nReplace that version "
        "with this one?"},
    {deleted_meanwhile,
        "%s has been deleted from %s since you opened it, by another program or painter.\nStore this version "
        "again?"},
    {whole_text, "%s"},
};

} // namespace

// The static local runs the registration once, on the first call, and later calls return the same
// handle. Whichever dialog asks for a text first brings the table in, with no start-up call to
// keep in order.
HINSTANCE pl_module()
{
    static const HINSTANCE module = register_module("kvsys030", strings);
    return module;
}

// A text comes back with any "%s" still in it; a caller with names to show hands it on to
// pl_format.
std::string pl_load_string(int id)
{
    return LoadString(pl_module(), id);
}

// Walks the text once and copies it, replacing places as it meets them: "Delete %s?" with "w_main"
// gives "Delete w_main?". An inserted argument is not searched again, so a name that itself
// contains "%s" appears as it is and uses up no later argument.
std::string pl_format(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string result;
    // Arguments are matched by position alone; name_held, for one, takes four in the order its
    // sentences read.
    auto next = arguments.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test keeps the look ahead inside the text; a '%' as the last character is
        // copied like any other.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            // Once the arguments are used up, a remaining place comes out empty. Arguments beyond
            // the last place are ignored.
            if (next != arguments.end())
                result += *next++;
            // Steps over the 's'. In "Delete %s?" the '%' is at 7, i becomes 8 here, and the loop
            // goes on with the '?' at 9.
            ++i;
        } else {
            // There is no escape for '%': of "%%s" the first '%' is copied and the other two
            // characters are a place.
            result += text[i];
        }
    }
    return result;
}

} // namespace kv
