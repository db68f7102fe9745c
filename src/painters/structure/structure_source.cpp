// The structure's source text, the checks of the typed columns, and reading and saving a structure.
#include "painters/structure/structure_painter.h"

#include "compiler/compiler.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "objmgr/basic_types.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "objmgr/value.h"
#include "objmgr/value_queries.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kv {
namespace {

// Turns a structure into source text and back, checks what is typed in its rows, and loads and
// saves it. Loading joins two views of a structure: the compiled fields give the rows, and the
// stored text supplies the spelling of types and the initial values that the compiled fields do
// not give. Saving builds the text from the rows again and makes the structure the sheet's only
// after a successful compile. The two kinds of structure differ in order: a global one is stored
// in its group, compiled and then written to the library, while one within an object is compiled
// first and stored after.
bool is_decimal(std::string_view type)
{
    return equals_ignoring_case(type, "decimal");
}

// Strips blanks and tabs at the end only, and returns a copy, so the result does not depend on the
// lifetime of the argument.
std::string trimmed_end(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

// Decides where a type or a name ends in declared_field. Besides letters and digits it takes the
// signs listed below, so "cust-id" is one word.
bool is_word_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || std::string_view("_-#$%").find(c) != std::string_view::npos;
}

// Where the bracketed part that starts at `at` ends, past its closing character; npos when it does not.
std::size_t past_closing(std::string_view line, std::size_t at, char closing)
{
    // Takes the first closing character after the start; nested brackets are not counted.
    const std::size_t found = line.find(closing, at);
    return found == std::string_view::npos ? found : found + 1;
}

// Whether a comma stands outside quotes, brackets, braces and parentheses: the line declares more
// than one field.
bool declares_several(std::string_view text)
{
    // Quotes are tested first, so brackets and commas within a string do not count. "= \"a,b\""
    // and "= f(1, 2)" are one field; "= 1, b = 2" reaches its comma at depth 0 and is several.
    int depth = 0;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            return true;
        }
    }
    return false;
}

// One line "type[ {n}] name[bounds][ = value]" of a structure's text.
std::optional<PstDeclaredField> declared_field(std::string_view line)
{
    // Traced on "decimal {2} price[3] = 5": the word ends at 7, the brace at 8 moves the end to
    // 11, and the type is "decimal {2}". The name is "price", extended by its bounds to
    // "price[3]", and the initial value is " = 5".
    std::size_t at = 0;
    while (at < line.size() && is_word_character(line[at]))
        ++at;
    if (at == 0 || line.starts_with("//"))
        return std::nullopt;
    const std::size_t after_word = line.find_first_not_of(" \t", at);
    if (after_word != std::string_view::npos && line[after_word] == '{')
        at = past_closing(line, after_word, '}');
    // An opened brace without its closing one gives npos here, and the line is left out.
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string type(trim(line.substr(0, at), " \t"));
    std::size_t name_start = line.find_first_not_of(" \t", at);
    if (name_start == std::string_view::npos)
        return std::nullopt;
    std::size_t name_end = name_start;
    while (name_end < line.size() && is_word_character(line[name_end]))
        ++name_end;
    if (name_end == name_start)
        return std::nullopt;
    std::string name(line.substr(name_start, name_end - name_start));
    std::size_t rest = line.find_first_not_of(" \t", name_end);
    if (rest != std::string_view::npos && line[rest] == '[') {
        const std::size_t bounds = rest;
        rest = past_closing(line, rest, ']');
        if (rest == std::string_view::npos)
            return std::nullopt;
        name += line.substr(bounds, rest - bounds);
        rest = line.find_first_not_of(" \t", rest);
    }
    std::string initial;
    if (rest != std::string_view::npos) {
        // After the name and bounds only an initial value may follow. "integer a, b" stops here at
        // its comma, and "integer a = 1, b" is turned away by declares_several.
        if (line[rest] != '=' || declares_several(line.substr(rest)))
            return std::nullopt;
        // The leading blank is part of the value, so that pst_build_structure_source can append it
        // directly to the name.
        initial = " " + std::string(line.substr(rest));
    }
    return PstDeclaredField{std::move(name), type, initial};
}

// A variable's name without its array bounds.
std::string bare_name(std::string_view text)
{
    // Without a bracket, find gives npos and the whole text is kept. "a [5]" gives "a", the blank
    // before the bounds being trimmed as well.
    return trimmed_end(text.substr(0, text.find('[')));
}

// The box takes its caption from the owner window and its text from the strings registered by
// pst_module(), so an id used here has to be in that table. Returns the button pressed.
int message(PstSheet& sheet, HWND owner, int id, SysTextArgs arguments, unsigned style)
{
    return SYS_MESSAGE_BOX(sheet.context, owner, GetWindowText(owner), style, pst_module(), id, arguments);
}

bool replace_refused(PstSheet& sheet, HWND owner, const std::vector<std::string>& names, std::string_view chosen)
{
    // Names come back from the object manager in its own case; the typed one is compared without it.
    const bool exists =
        std::ranges::any_of(names, [&](const std::string& n) { return equals_ignoring_case(n, chosen); });
    // True means the save must stop. The question is asked only when the name exists, and its
    // second button, No, is the default, so that Enter does not replace anything.
    return exists && message(sheet, owner, 4011, {chosen}, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES;
}

std::string default_library(PstSheet& sheet)
{
    return sys_profile_string(sheet.context, "application", "DefLib");
}

bool compile_failed(PstSheet& sheet, HWND owner)
{
    // The errors are shown before their list is freed. The false result lets a save end with a
    // return of this call; a save that compiles frees the list itself.
    SYS_SHOW_COMPILE_ERRORS(*sheet.context, owner);
    CM_FREE_ERROR_LIST(*sheet.context->compiler);
    return false;
}

bool save_global(PstSheet& sheet, HWND owner, bool save_as)
{
    SysPainterContext& context = *sheet.context;
    ObContext& objects = *context.ob_context;
    // True only for a plain save of a structure that was opened; then the group and class found by
    // pst_load_definition are used again instead of being declared.
    const bool same_entry = !sheet.new_structure && !save_as;
    std::optional<std::string_view> name;
    std::optional<std::string_view> library;
    // Declared outside the branch because library is only a view of it and is still read by the
    // save dialog.
    std::string offered_library;
    if (sheet.new_structure) {
        offered_library = default_library(sheet);
        if (!offered_library.empty())
            library = offered_library;
    } else {
        name = sheet.structure_name;
        library = sheet.library;
    }
    // The sheet holds the structure, so the save is asked for the sheet, not for the definition dialog that
    // runs over it (and in front of which the save's dialog and boxes still come).
    const PlSaveSelection chosen =
        PL_SAVEOBJECTDLG(context, PlObjectType::structure, sheet.sheet_window, name, library, same_entry);
    if (chosen.status != PlSaveStatus::saved)
        return false;
    // The save dialog has asked before a structure of the library is replaced; it is not asked twice.
    WaitCursor hourglass;
    // The library is remembered once the user has chosen it, even if the compile or the store
    // below then fails. default_library offers it for the next new structure.
    SYS_PROFILE_SET_STRING(sheet.context, "application", "DefLib", chosen.library);
    ObGroupIndex group = sheet.group;
    ObClassId class_id = sheet.class_id;
    if (!same_entry) {
        // Group and class are kept in locals until everything has succeeded, so a failed Save As
        // leaves the sheet pointing to the structure it had.
        group = OB_GROUP_DECLARE(objects, chosen.library, chosen.name, pst_structure_class);
        class_id = OB_CLASS_DECLARE(objects, group, chosen.name, pst_structure_class);
    }
    if (group == no_group || class_id.is_none())
        return false;
    // The text must be stored before the compile, which is given only the group and not the text.
    OB_STORE_SOURCE(objects, class_id, pst_build_structure_source(sheet.variables, chosen.name, true));
    // A source that did not compile, or was not stored, is not left in the group for a run to compile.
    if (!CM_GROUP_COMPILE(*context.compiler, group)) {
        // The same clean-up follows a failed compile and a failed store; the first goes on to show
        // the compiler's errors, the second shows message 4012.
        ob_discard_unsaved_group(objects, group);
        return compile_failed(sheet, owner);
    }
    CM_FREE_ERROR_LIST(*context.compiler);
    if (!OB_GROUP_SAVE(objects, group, chosen.library, chosen.comments)) {
        ob_discard_unsaved_group(objects, group);
        message(sheet, owner, 4012, {}, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Only a structure that compiled and was stored becomes the sheet's.
    sheet.group = group;
    // Set together, these make the next plain save a same_entry one, which goes to this class
    // without declaring it again.
    sheet.class_id = class_id;
    sheet.library = chosen.library;
    sheet.structure_name = chosen.name;
    sheet.new_structure = false;
    pl_notify_saved(context, PlObjectType::structure, chosen);
    return true;
}

bool save_within_object(PstSheet& sheet, HWND owner, bool save_as)
{
    SysPainterContext& context = *sheet.context;
    ObContext& objects = *context.ob_context;
    // A new structure, or a Save As, needs a name from the user; otherwise the name and class
    // already in the sheet are used and the questions below are skipped.
    const bool ask = sheet.new_structure || save_as;
    std::string name = sheet.structure_name;
    if (ask) {
        std::optional<std::string_view> offered;
        if (!sheet.new_structure)
            offered = sheet.structure_name;
        const PlItemSaveSelection chosen =
            PL_SAVEOBJECTITEMDLG(context, static_cast<PlObjectType>(sheet.owner_kind), owner, offered, sheet.class_id);
        if (chosen.status != PlSaveStatus::saved)
            return false;
        name = chosen.name;
    }
    WaitCursor hourglass;
    bool declared_here = false;
    if (ask) {
        std::vector<std::string> names;
        for (const ObClassEntry& entry : OB_GET_CLASSES_WITHIN_GROUP(objects, sheet.group, pst_structure_class))
            names.push_back(entry.name);
        // Asked before anything is declared, so that a No leaves the owning object untouched.
        if (replace_refused(sheet, owner, names, name))
            return false;
        // Has to be worked out before OB_CLASS_DECLARE adds the name. It stays false for a plain
        // save or a replacement, so that a failed compile does not delete a structure that was
        // there before.
        declared_here =
            std::ranges::none_of(names, [&](const std::string& n) { return equals_ignoring_case(n, name); });
    }
    const std::string text = pst_build_structure_source(sheet.variables, name, false);
    ObClassId structure = sheet.structure_class;
    if (ask)
        structure = OB_CLASS_DECLARE(objects, sheet.group, name, pst_structure_class);
    if (structure.is_none())
        return false;
    // The text is handed to the compiler directly and stored only after it compiles, so errors
    // leave the stored source of an existing structure as it was.
    if (!CM_COMPILE_SCRIPT(*context.compiler, structure.type, sheet.group, text)) {
        // A structure declared for this save goes again with it; the object keeps only what compiled.
        if (declared_here)
            OB_CLASS_DELETE(objects, structure);
        return compile_failed(sheet, owner);
    }
    CM_FREE_ERROR_LIST(*context.compiler);
    OB_STORE_SOURCE(objects, structure, text);
    // From here on a plain save compiles into this class without asking for a name.
    sheet.structure_class = structure;
    sheet.structure_name = name;
    sheet.new_structure = false;
    return true;
}

// The object manager names some types shorter than the type column offers them.
std::string offered_type_name(std::string_view type)
{
    return std::string(ot_offered_type_name(type, pst_data_type_names()));
}

// The row of a field that the stored text declares again under a name the compiled structure already
// holds: its type and places as the text writes them, kept as written while they stay unchanged.
PstVariable declared_again(const PstDeclaredField& field)
{
    const std::size_t brace = field.type.find('{');
    // The word before the brace is what is matched with the offered names: "decimal {4}" gives
    // "decimal", "string" stays whole.
    const std::string word = trimmed_end(field.type.substr(0, brace == std::string::npos ? field.type.size() : brace));
    PstVariable variable{
        .type = offered_type_name(word), .name = field.name, .kept_type = field.type, .initial = field.initial};
    if (is_decimal(variable.type) && brace != std::string::npos) {
        const std::string_view places = std::string_view(field.type).substr(brace + 1);
        // Reading stops at the first character that is not a digit, so "4}" gives 4. When no
        // number can be read, decimals keeps its initial 0, and kept_type still carries the text
        // as written.
        std::from_chars(places.data(), places.data() + places.size(), variable.decimals);
    }
    return variable;
}

} // namespace

// The views point to string literals and stay valid for the whole run. An unknown id gives an
// empty view.
std::string_view pst_text(int id)
{
    switch (id) {
    case 4000:
        return "Structure - %s";
    case 4001:
        return " for %s";
    case 4002:
        return "(Untitled)";
    case 4003:
        return "Save changes to %s?";
    case 4004:
        return "Modify Structure";
    case 4005:
        return "2";
    case 4007:
        return "Decimal positions must be between 0 and 18.";
    case 4008:
        return "Invalid variable name.";
    case 4011:
        return "Replace existing %s?";
    case 4012:
        return "Save of structure failed.";
    case 4016:
        return "Duplicate variable name.";
    case 4017:
        return "\n%s(%s)";
    case 4018:
        return "structures, building and maintaining";
    case 4019:
        return "All structures requires at least one variable.";
    case 4020:
        return "%s declares %s more than once, and a structure keeps only the first. Rename or delete one "
               "of its rows before saving.";
    default:
        return {};
    }
}

const std::vector<std::string_view>& pst_data_type_names()
{
    // Built once and returned by reference. offered_type_name matches the object manager's names
    // against this list, so a type has to be in it to be offered under its longer name.
    static const std::vector<std::string_view> names{"boolean", "character", "checkbox", "commandbutton", "gridform",
        "date", "datetime", "decimal", "double", "dropdownlistbox", "gridformchild", "editmask", "graph", "groupbox",
        "hscrollbar", "integer", "line", "listbox", "long", "menu", "multilineedit", "oval", "picture", "picturebutton",
        "radiobutton", "real", "rectangle", "roundrectangle", "singlelineedit", "statictext", "string", "time",
        "transaction", "unsignedinteger", "unsignedlong", "userobject", "vscrollbar", "window"};
    return names;
}

std::string pst_build_structure_source(const std::vector<PstVariable>& variables, std::string_view name, bool global)
{
    std::string text = (global ? "global type " : "type ") + std::string(name) + " from structure\r\n";
    for (const PstVariable& variable : variables) {
        // A row without a type is the blank one at the end of the dialog's list and declares
        // nothing.
        if (variable.type.empty())
            continue;
        // kept_type goes before type and decimals. Whoever changes either of those two in a row
        // has to clear it, or the old type is written again.
        if (!variable.kept_type.empty()) {
            text += "    " + variable.kept_type;
        } else {
            text += "    " + variable.type;
            // Only decimals carry places: type "decimal", 2 places, name "price" and initial " =
            // 5" give "    decimal {2} price = 5".
            if (is_decimal(variable.type))
                text += " {" + std::to_string(variable.decimals) + "}";
        }
        text += " " + variable.name + variable.initial + "\r\n";
    }
    // The last line has no line break, and pst_declared_fields ends its reading on exactly this
    // line.
    return text + "end type";
}

std::vector<PstDeclaredField> pst_declared_fields(std::string_view text)
{
    std::vector<PstDeclaredField> fields;
    bool in_block = false;
    while (!text.empty()) {
        // The last line may lack a line break; find then gives npos, and the two minimums keep
        // both the cut and the removal within the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trim(text.substr(0, end), " \t\r");
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!in_block) {
            // Lines before the header are passed over, and the header itself is not read as a
            // field. Reading ends at the first "end type", so a later block is not looked at.
            in_block = starts_with_ignoring_case(line, "global type ") || starts_with_ignoring_case(line, "type ");
            continue;
        }
        if (equals_ignoring_case(line, "end type"))
            break;
        if (std::optional<PstDeclaredField> field = declared_field(line))
            fields.push_back(std::move(*field));
    }
    return fields;
}

int pst_check_variable_name(
    SysPainterContext& context, const std::vector<PstVariable>& variables, std::string_view text)
{
    std::string name;
    bool valid = false;
    // With a bracket, the part before it is checked as the name and a closing bracket has to
    // follow somewhere: "a[5]" checks "a", while "a[5" is refused with 4008. The contents of the
    // bounds are not examined here.
    if (const std::size_t bracket = text.find('['); bracket != std::string_view::npos) {
        name = trimmed_end(text.substr(0, bracket));
        valid = text.find(']', bracket) != std::string_view::npos && PL_VALIDATEOBJECTNAME(context, name, false);
    } else {
        name = std::string(text);
        valid = PL_VALIDATEOBJECTNAME(context, name, false);
    }
    if (!valid)
        return 4008;
    // A structure has one field of a name: the bounds make it an array, not another field, so `a` and
    // `a[5]` are the same name and the compiler would keep only the first.
    const auto same = std::ranges::count_if(
        variables, [&](const PstVariable& variable) { return equals_ignoring_case(bare_name(variable.name), name); });
    // The rows passed in must already include the one being checked, which counts as one match; a
    // second match is the duplicate. With rows "a" and "A[5]", checking either counts 2 and gives
    // 4016.
    return same > 1 ? 4016 : 0;
}

int pst_check_decimals(std::string_view text)
{
    // An empty text, a sign, a blank or a decimal point is refused here, so the loop below sees
    // digits only.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return 4007;
    int value = 0;
    // The value is held at 100, which is enough to fail the limit and keeps a long run of digits
    // from overflowing: "9999" goes 9, 99, 100, 100. "018" gives 18 and passes.
    for (char c : text)
        value = std::min(value * 10 + (c - '0'), 100);
    return value > 18 ? 4007 : 0;
}

std::string pst_repeated_name(const std::vector<PstVariable>& variables)
{
    // Each row is compared with the later ones only. Rows "Price", "cost" and "price[3]" give
    // "Price", the spelling of the first, without bounds; rows without a type are skipped on both
    // sides.
    for (auto v = variables.begin(); v != variables.end(); ++v) {
        if (v->type.empty())
            continue;
        const std::string name = bare_name(v->name);
        if (std::any_of(std::next(v), variables.end(), [&](const PstVariable& other) {
                return !other.type.empty() && equals_ignoring_case(bare_name(other.name), name);
            }))
            return name;
    }
    return {};
}

bool pst_load_definition(PstSheet& sheet, HWND owner)
{
    // Cleared first, so a failed load leaves no rows of the structure shown before.
    sheet.variables.clear();
    SysPainterContext& context = *sheet.context;
    ObContext& objects = *context.ob_context;
    bool read = true;
    // A new structure has no name yet; it skips the reading, gets only the blank row and counts as
    // loaded.
    if (!sheet.structure_name.empty()) {
        // For a structure within an object this class and sheet.group are already known from the
        // open dialog and PST_CREATE. A global one is looked up by library and name instead.
        ObClassId class_id = sheet.structure_class;
        if (sheet.painter_id == pst_global_structure) {
            sheet.group = OB_GROUP_REFERENCE(objects, sheet.library, sheet.structure_name, pst_structure_class);
            if (sheet.group != no_group)
                sheet.class_id = class_id = OB_CLASS_REFERENCE(objects, sheet.group, sheet.structure_name);
        }
        read = sheet.group != no_group && !class_id.is_none();
        if (read) {
            // What the rows do not show is kept from the stored text, so that a save changes only what
            // was changed. The compiled structure holds the first field of a name; a text that declares
            // the name again, as an imported one may, has that field shown in a row of its own after the
            // first, so that it is not lost unseen.
            const std::vector<PstDeclaredField> declared = pst_declared_fields(ob_get_type_text(objects, class_id));
            const auto first_declared = [&](std::string_view name) {
                return std::ranges::find_if(
                    declared, [&](const PstDeclaredField& d) { return equals_ignoring_case(bare_name(d.name), name); });
            };
            for (const ObVarInfo& field : OB_GET_CLASS_FIELD_INFO(objects, class_id)) {
                if (field.is_hidden())
                    continue;
                // The row starts from the compiled field; only its type spelling and initial value
                // are then taken from the text. A field the text reading could not follow keeps
                // both empty and is saved by its type and decimals.
                PstVariable variable{.type = offered_type_name(field.type_name), .name = field.name};
                const auto found = first_declared(field.name);
                if (found != declared.end()) {
                    variable.kept_type = found->type;
                    variable.initial = found->initial;
                }
                if (field.value) {
                    if (field.value->is_array())
                        variable.name += OB_GET_ARRAY_BOUNDS_STRING(*field.value);
                    if (is_decimal(field.type_name)) {
                        const int places = field.value->decimal_places();
                        // A decimal declared without places shows 0 in its row; kept_type still
                        // holds "decimal", so an unchanged row is not saved as "decimal {0}".
                        variable.decimals = places == no_decimal_places ? 0 : places;
                    }
                }
                sheet.variables.push_back(std::move(variable));
                if (found == declared.end())
                    continue;
                // The search goes on after the first declaration. A text with a, b and a[5],
                // compiled to a and b, gives the rows a, a[5], b.
                for (auto again = std::next(found); again != declared.end(); ++again) {
                    if (equals_ignoring_case(bare_name(again->name), field.name))
                        sheet.variables.push_back(declared_again(*again));
                }
            }
            // The user is only told; the load goes on, so that the repeated row can be renamed or
            // deleted in the dialog.
            if (const std::string repeated = pst_repeated_name(sheet.variables); !repeated.empty())
                message(sheet, owner, 4020, {sheet.structure_name, repeated}, MB_OK | MB_ICONEXCLAMATION);
            if (sheet.painter_id == pst_global_structure)
                SYS_PROFILE_SET_STRING(sheet.context, "application", "DefLib", sheet.library);
        }
    }
    if (!read) {
        PL_OPENOBJECTERROR(sheet.context, PlObjectType::structure, owner, sheet.structure_name, sheet.library);
        return false;
    }
    // Every successful load ends with one blank row, which pst_build_structure_source leaves out
    // because its type is empty.
    sheet.variables.push_back({});
    return true;
}

bool pst_save_structure(PstSheet& sheet, HWND owner, bool save_as)
{
    // A false result covers a cancelled dialog as well as a failed compile or store; in each case
    // the sheet still names the structure it had before.
    return sheet.painter_id == pst_global_structure ? save_global(sheet, owner, save_as)
                                                    : save_within_object(sheet, owner, save_as);
}

} // namespace kv
