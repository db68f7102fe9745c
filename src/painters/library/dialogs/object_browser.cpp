// The object browser. Its lists are built the first time a kind is shown and kept in the browser;
// an object's class is looked up, and a Gridform described, only when the object is first selected,
// so that opening the browser on a large application costs one list of names per kind.
#include "painters/library/dialogs/object_browser.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/current_application.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_strings.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/context.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "objmgr/value_queries.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/clipboard.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace kv {

// One line of the objects list: an object, or a part of one ("w_main.cb_ok", "d_orders.emp_id").
struct PlBrowseItem {
    // The full dotted name, "w_main.cb_ok" for a control of w_main. It is both the line shown and
    // the key that find_item compares.
    std::string name;
    // Set for enumerated types, for which attribute_lines lists values instead of fields.
    bool enumerated = false;
    // Kept between openings of the browser, so an object opened earlier still shows its parts.
    bool expanded = false;
    bool parts_known = false;            // the controls (or the Gridform's objects) were read
    std::vector<std::string> attributes; // of a Gridform object or one of its objects
    // Filled once, by describe_gridform or read_controls. PlBrowser::current may point into this
    // vector, so adding or removing parts later would leave it dangling.
    std::vector<PlBrowseItem> parts;
    std::optional<ObClassId> class_id; // none until it is looked up
};

// State that outlives the dialog: PL_BROWSEROPEN makes it, PL_BROWSERRUN can show it repeatedly,
// and the pl_browse functions use the same lists without a window. The selection is reset when
// another kind is chosen, while the lists and the last choices stay.
struct PlBrowser {
    SysPainterContext& context;
    // None when the browser was opened without an object; no class then counts as edited.
    ObClassId edited;
    std::vector<std::string> libraries; // the search path when the browser was opened
    // The kind last shown, where the next opening starts once starting_kind has been used up.
    PlBrowseKind kind = PlBrowseKind::system;
    // Chosen by PL_BROWSEROPEN from the edited object and taken out by on_init at the first
    // opening.
    std::optional<PlBrowseKind> starting_kind;
    // Empty while choose_kind swaps the lists; on_object_selected sees that and doesn't fill the
    // values for a category that is about to be set.
    std::optional<PlPasteKind> paste;
    // Survives the reset of paste, so the next opening can start with the same category if the
    // kind allows it.
    std::optional<PlPasteKind> last_paste;
    // An entry is made at the first use of a kind and not rebuilt, so an object created later
    // doesn't show up in a list this browser already has.
    std::map<PlBrowseKind, std::vector<PlBrowseItem>> lists;
    // Set when the edited object has not been saved yet: the list of this kind then gets an extra
    // "(Untitled)" line.
    std::optional<PlBrowseKind> untitled_kind;
    // A copy that current_application refreshes; item_named compares with whatever was stored
    // last.
    PlBrowseItem application;
    // Points into lists or at application, and is null while no object is selected.
    PlBrowseItem* current = nullptr;
    // Class of the current item. It is empty for a Gridform or a standard type and may also hold a
    // none identifier, so its users test for both.
    std::optional<ObClassId> current_class;
    // True during on_init: choose_kind then fills the lists even for an unchanged kind and prefers
    // last_paste to the default.
    bool starting = false;
    // Row in the objects list when the dialog last closed; -1 before that.
    int last_object = -1;
};

namespace {

enum : int { objects_list = 6917, values_list = 6918, help_button = 6919 };
constexpr std::string_view untitled_name = "(Untitled)";

// What one object type offers. default_paste has to be among enabled, since choose_paste checks
// its button without looking there.
struct KindRule {
    PlBrowseKind kind;
    PlPasteKind default_paste;
    std::vector<PlPasteKind> enabled;
};

using enum PlPasteKind;
const std::vector<PlPasteKind> object_pastes{
    attributes, functions, events, instance_variables, shared_variables, structures, object_name};

const std::vector<KindRule>& kind_rules()
{
    static const std::vector<KindRule> rules{
        {PlBrowseKind::application, global_variables,
            {attributes, functions, events, global_variables, instance_variables, shared_variables, structures,
                external_functions}},
        {PlBrowseKind::gridform, attributes, {attributes, functions, object_name}},
        {PlBrowseKind::enumerated, attributes, {attributes, object_name}},
        {PlBrowseKind::function, functions, {functions, structures}},
        {PlBrowseKind::menu, instance_variables, object_pastes},
        {PlBrowseKind::standard, object_name, {object_name}},
        {PlBrowseKind::structure, attributes, {attributes, object_name}},
        {PlBrowseKind::system, functions, {attributes, functions, events, object_name}},
        {PlBrowseKind::user_object, functions, object_pastes},
        {PlBrowseKind::window, instance_variables, object_pastes},
    };
    return rules;
}

const KindRule& rule_of(PlBrowseKind kind)
{
    // Relies on kind_rules having a row for the kind; a new kind needs its row there before it can
    // be shown.
    return *std::ranges::find(kind_rules(), kind, &KindRule::kind);
}

// choose_kind sets the state of one button for each entry here; a category left out would keep the
// state that the previous kind gave it.
constexpr PlPasteKind all_pastes[] = {attributes, functions, global_variables, instance_variables, shared_variables,
    structures, object_name, external_functions, events};

// The system class whose objects a kind lists, for the kinds that list objects of the libraries.
ObTypeWord class_of_kind(PlBrowseKind kind)
{
    // no_type stands for the kinds that aren't filled by a search for objects of a class, and
    // ensure_class looks nothing up for them.
    switch (kind) {
    case PlBrowseKind::gridform:
        return class_gridform;
    case PlBrowseKind::function:
        return class_function;
    case PlBrowseKind::menu:
        return class_menu;
    case PlBrowseKind::structure:
        return class_structure;
    case PlBrowseKind::user_object:
        return class_user_object;
    case PlBrowseKind::window:
        return class_window;
    default:
        return no_type;
    }
}

// The word of the status line's "Loading %ss . . .".
std::string kind_word(PlBrowseKind kind)
{
    switch (kind) {
    case PlBrowseKind::gridform:
        return "Gridform";
    case PlBrowseKind::enumerated:
        return "Enumerated Data Type";
    case PlBrowseKind::function:
        return "Function";
    case PlBrowseKind::menu:
        return "Menu";
    case PlBrowseKind::standard:
        return "Standard Data Type";
    case PlBrowseKind::structure:
        return "Structure";
    case PlBrowseKind::system:
        return "System Object";
    case PlBrowseKind::user_object:
        return "User Object";
    case PlBrowseKind::window:
        return "Window";
    default:
        return "Application";
    }
}

bool contains(const std::vector<PlPasteKind>& kinds, PlPasteKind kind)
{
    return std::ranges::find(kinds, kind) != kinds.end();
}

std::string lowercase(std::string_view text)
{
    std::string result(text);
    // tolower takes the value of an unsigned char; a plain char above 127 can be negative, which
    // is undefined there.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Needs a context whose ob_context is set. PL_BROWSERRUN tests for it; the pl_browse functions
// expect it from their caller.
ObContext& objects_of(PlBrowser& browser)
{
    return *browser.context.ob_context;
}

// A leading character of code 1 marks a name that the lists leave out.
bool is_hidden_name(std::string_view name)
{
    return !name.empty() && name.front() == '\1';
}

// Reads the group of the type definitions, either its enumerations or its classes; without that
// group the list is empty. The classes come from two queries, and seen keeps the first of two
// entries with the same name. The class identifier is stored at once because ensure_class does
// nothing for these kinds.
std::vector<PlBrowseItem> system_items(ObContext& objects, bool enumerations)
{
    std::vector<PlBrowseItem> items;
    if (!objects.typedef_group)
        return items;
    const ObGroupIndex group = objects.typedef_group->index;
    std::vector<ObClassEntry> entries;
    if (enumerations) {
        entries = OB_GET_ENUMS_WITHIN_GROUP(objects, group);
    } else {
        entries = OB_GET_CLASSES_WITHIN_GROUP(objects, group, 16439);
        const std::vector<ObClassEntry> more = OB_GET_CLASSES_WITHIN_GROUP(objects, group, 16484);
        entries.insert(entries.end(), more.begin(), more.end());
    }
    std::set<std::string> seen;
    for (const ObClassEntry& entry : entries)
        if (!is_hidden_name(entry.name) && seen.insert(entry.name).second)
            items.push_back({.name = entry.name, .enumerated = enumerations, .class_id = entry.class_id});
    return items;
}

std::vector<PlBrowseItem> build_list(PlBrowser& browser, PlBrowseKind kind)
{
    ObContext& objects = objects_of(browser);
    switch (kind) {
    case PlBrowseKind::enumerated:
        return system_items(objects, true);
    case PlBrowseKind::system:
        return system_items(objects, false);
    case PlBrowseKind::standard: {
        std::vector<PlBrowseItem> items;
        // Twenty names with consecutive string numbers. These items get no class, and their kind
        // offers just the object name.
        for (int id = pl_string::first_type_name; id < pl_string::first_type_name + 20; ++id)
            items.push_back({.name = pl_load_string(id)});
        return items;
    }
    default:
        break;
    }
    std::vector<PlBrowseItem> items;
    std::set<std::string, std::less<>> seen;
    // A name that comes back twice is listed once. insert copies the name, so it can still be
    // moved into the item afterwards.
    for (std::string& name : OB_GET_OBJNAMES_OF_CLASS(objects, class_of_kind(kind)))
        if (seen.insert(name).second)
            items.push_back({.name = std::move(name)});
    // No class is named "(Untitled)", so a lookup by name would fail; giving the class here keeps
    // ensure_class from trying.
    if (browser.untitled_kind == kind)
        items.push_back({.name = std::string(untitled_name), .class_id = browser.edited});
    return items;
}

// Returns a reference into the map. It stays valid when other kinds are added, because std::map
// doesn't move its elements.
std::vector<PlBrowseItem>& list_of(PlBrowser& browser, PlBrowseKind kind)
{
    auto found = browser.lists.find(kind);
    if (found == browser.lists.end()) {
        SYS_SET_STATUS_TEXT(&browser.context, pl_painter_module(), pl_text_loading_kind, 0, {kind_word(kind)});
        found = browser.lists.emplace(kind, build_list(browser, kind)).first;
        SYS_SET_STATUS_TEXT(&browser.context, {}, 150);
    }
    return found->second;
}

// Searches each item and then its parts, whether or not they are expanded. The comparison is
// exact, and the first match in list order wins.
PlBrowseItem* find_item(std::vector<PlBrowseItem>& items, std::string_view name)
{
    for (PlBrowseItem& item : items) {
        if (item.name == name)
            return &item;
        if (PlBrowseItem* part = find_item(item.parts, name))
            return part;
    }
    return nullptr;
}

// The current application as the environment holds it now: a global declaration made since the browser
// opened compiles the application anew, which gives its class another identifier.
PlBrowseItem& current_application(PlBrowser& browser)
{
    // Assigned into the same member, so a current pointer to browser.application stays valid. With
    // no application the name is empty and the class unset.
    const auto& application = browser.context.application;
    browser.application = {.name = application ? application->name : std::string(),
        .class_id = application ? std::optional(application->class_id) : std::nullopt};
    return browser.application;
}

PlBrowseItem* item_named(PlBrowser& browser, PlBrowseKind kind, std::string_view name)
{
    // Finds only what current_application last stored, so that function has to run first, as it
    // does in choose_kind and pl_browse_objects_of.
    if (kind == PlBrowseKind::application)
        return browser.application.name == name ? &browser.application : nullptr;
    return find_item(list_of(browser, kind), name);
}

// "gridform\tcolor\t..." then a line for each named object: the Gridform's own attributes, and one
// part for each object with its attributes.
void describe_gridform(PlBrowser& browser, PlBrowseItem& item)
{
    if (item.parts_known)
        return;
    // Set before asking, so that a Gridform that can't be described isn't asked for again at each
    // selection.
    item.parts_known = true;
    const PgfPreviewObjectsRequest request{browser.libraries, item.name, std::nullopt};
    SYS_OPEN_PAINTER(browser.context, "PGFPREVIEWOBJECTS", browser.context.frame, 0, 0, &request);
    if (!request.description)
        return;
    bool first = true;
    for (const std::string_view line : split(*request.description, '\n')) {
        std::vector<std::string_view> names = split(line, '\t');
        if (names.empty())
            continue;
        std::vector<std::string> attributes;
        for (std::size_t i = 1; i < names.size(); ++i)
            if (!names[i].empty())
                attributes.emplace_back(names[i]);
        // For d_orders the first line, "gridform" and "color", gives the Gridform its own
        // attribute color; a later line of "emp_id", "color" and "width" adds the part
        // "d_orders.emp_id" with those two attributes. The name in the first line isn't used.
        if (std::exchange(first, false))
            item.attributes = std::move(attributes);
        else
            item.parts.push_back(
                {.name = item.name + "." + std::string(names[0]), .attributes = std::move(attributes)});
    }
}

// Looks up the class of an object the first time it is selected.
void ensure_class(PlBrowser& browser, PlBrowseKind kind, PlBrowseItem& item)
{
    // Controls come with their class. A Gridform gets none, because function_lines takes the
    // system class for it.
    if (item.class_id || class_of_kind(kind) == no_type || kind == PlBrowseKind::gridform)
        return;
    SYS_SET_STATUS_TEXT(&browser.context, pl_painter_module(), pl_text_loading_object, 0, {kind_word(kind)});
    // Whatever comes back is stored, a none identifier too, so the search is made once per object.
    item.class_id = OB_GLOBAL_REFERENCE_OF_CLASS(objects_of(browser), item.name, class_of_kind(kind));
    SYS_SET_STATUS_TEXT(&browser.context, {}, 150);
}

// The controls of a window, menu or user object, each named after the object and a dot.
void read_controls(PlBrowser& browser, PlBrowseItem& item)
{
    // Needs ensure_class to have run. Without a class it returns before parts_known is set, so a
    // later call can still read the controls.
    if (item.parts_known || !item.class_id || item.class_id->is_none())
        return;
    item.parts_known = true;
    ObContext& objects = objects_of(browser);
    // Picks the class of field to ask for: the parts of a menu are menus themselves.
    const bool menu = OB_GET_SYSTEM_CLASS(objects, *item.class_id) == class_menu;
    // A control is of a class declared with the object; the Control array is of a system class.
    const std::optional<ObGroupIndex> system_group =
        objects.typedef_group ? std::optional(objects.typedef_group->index) : std::nullopt;
    for (const ObClassField& field : OB_GET_FIELDS_OF_CLASS(objects, *item.class_id, menu ? class_menu : 16444))
        if (!is_hidden_name(field.name) && field.type.group != system_group)
            item.parts.push_back({.name = item.name + "." + field.name, .class_id = field.type});
}

bool is_edited(const PlBrowser& browser, ObClassId id)
{
    // An edited value of none matches nothing, not even another none.
    return !browser.edited.is_none() && id == browser.edited;
}

// The classes that enclose a class, outermost first.
std::vector<ObClassId> enclosing_chain(ObContext& objects, ObClassId id)
{
    // Starts with the class itself, so the result has at least one entry and front() can be used
    // on it. The limit of 32 ends the walk even if the enclosing classes should form a circle.
    std::vector<ObClassId> chain{id};
    for (ObClassId outer = OB_GET_WITHIN_CLASS(objects, id); !outer.is_none() && chain.size() < 32;
        outer = OB_GET_WITHIN_CLASS(objects, outer))
        chain.insert(chain.begin(), outer);
    return chain;
}

// How the edited object's script names the current class: "w_other.cb_ok.", "cb_ok.", or nothing.
std::string qualifier(PlBrowser& browser)
{
    if (!browser.current_class || browser.current_class->is_none() || is_edited(browser, *browser.current_class))
        return {};
    ObContext& objects = objects_of(browser);
    std::vector<ObClassId> chain = enclosing_chain(objects, *browser.current_class);
    // The chain w_main, cb_ok loses its first entry when w_main is the edited object, which leaves
    // "cb_ok."; with w_other edited both names stay and give "w_main.cb_ok.".
    if (chain.size() > 1 && is_edited(browser, chain.front()))
        chain.erase(chain.begin());
    std::string text;
    for (const ObClassId id : chain)
        text += OB_CLASS_NAME(objects, id) + ".";
    return text;
}

// "integer count" becomes "count". A value without a blank, such as the enumerated value "left!",
// is returned whole.
std::string after_first_blank(std::string_view value)
{
    const std::size_t blank = value.find(' ');
    return std::string(blank == std::string_view::npos ? value : value.substr(blank + 1));
}

// Cuts off what function_line writes after the arguments: "move ( integer x )  returns integer"
// becomes "move ( integer x )".
std::string through_first_parenthesis(std::string_view value)
{
    const std::size_t close = value.find(')');
    return std::string(close == std::string_view::npos ? value : value.substr(0, close + 1));
}

// Gives "integer count" or, for an array, "integer count[]". after_first_blank relies on the type
// standing first, and on the brackets being part of the name.
std::string variable_line(const ObVarInfo& variable)
{
    const bool array = variable.value && variable.value->is_array();
    return fmt::format("{} {}{}", variable.type_name, variable.name, array ? "[]" : "");
}

// Lower-cased, because attribute_lines compares type names without regard to case.
std::set<std::string> enumeration_names(ObContext& objects)
{
    std::set<std::string> names;
    if (objects.typedef_group)
        for (const ObClassEntry& entry : OB_GET_ENUMS_WITHIN_GROUP(objects, objects.typedef_group->index))
            names.insert(lowercase(entry.name));
    return names;
}

std::vector<std::string> attribute_lines(PlBrowser& browser, PlBrowseKind kind, const PlBrowseItem& item)
{
    ObContext& objects = objects_of(browser);
    std::vector<std::string> lines;
    // Answered before the class test below, since a Gridform has no current class;
    // describe_gridform has read these attributes.
    if (kind == PlBrowseKind::gridform)
        return item.attributes;
    if (!browser.current_class || browser.current_class->is_none())
        return lines;
    if (item.enumerated) {
        // "left" is listed as "left!". The line has no type in front, so paste_text_of passes it
        // on unchanged.
        for (const ObEnumValue& value : OB_GET_ENUM_INFO(objects, *browser.current_class))
            lines.push_back(value.name + "!");
        return lines;
    }
    const std::set<std::string> enumerations = enumeration_names(objects);
    for (const ObVarInfo& field : OB_GET_CLASS_FIELD_INFO(objects, *browser.current_class)) {
        if (is_hidden_name(field.name) || is_hidden_name(field.type_name))
            continue;
        // A field named as its type is an embedded control, unless the type is an enumeration.
        if (lowercase(field.name) == lowercase(field.type_name) && !enumerations.contains(lowercase(field.type_name)))
            continue;
        lines.push_back(variable_line(field));
    }
    return lines;
}

// "move ( integer x, integer y )  returns integer"
std::string function_line(const ObFuncInfo& function)
{
    // Without arguments the text is "beep ( )". An argument without a type name is written as
    // "...", and an empty or hidden return type leaves out the "returns" part.
    std::string text = function.name + " (";
    if (!function.arguments.empty())
        text += " ";
    for (std::size_t i = 0; i < function.arguments.size(); ++i) {
        const ObArgInfo& argument = function.arguments[i];
        if (i > 0)
            text += ", ";
        text += argument.type_name.empty() ? std::string("...")
                                           : fmt::format("{} {}{}", argument.type_name, argument.name, argument.bounds);
    }
    text += " )";
    if (!function.return_type_name.empty() && !is_hidden_name(function.return_type_name))
        text += fmt::format("  returns {}", function.return_type_name);
    return text;
}

// Gives a none identifier when there is no group or no class with that type word; function_lines
// then lists nothing.
ObClassId system_class_id(ObContext& objects, ObTypeWord type)
{
    if (objects.typedef_group)
        for (const ObClassEntry& entry : OB_GET_CLASSES_WITHIN_GROUP(objects, objects.typedef_group->index, 16439))
            if (entry.class_id.type == type)
                return entry.class_id;
    return {};
}

std::vector<std::string> function_lines(PlBrowser& browser, PlBrowseKind kind, const PlBrowseItem& item, bool external)
{
    ObContext& objects = objects_of(browser);
    std::vector<std::string> lines;
    const ObClassId id = kind == PlBrowseKind::gridform ? system_class_id(objects, class_gridform)
        : browser.current_class                         ? *browser.current_class
                                                        : ObClassId{};
    if (id.is_none())
        return lines;
    // Holds whole lines, so functions that share a name but differ in their arguments are both
    // listed, while an identical line from another slot is dropped.
    std::set<std::string> seen;
    const int count = OB_TOTAL_NUMBER_OF_FUNCS(objects, id);
    for (int slot = 0; slot < count; ++slot) {
        const std::optional<ObFuncInfo> function = OB_GET_FUNC_INFO(objects, id, slot);
        if (!function || function->name.empty() || is_hidden_name(function->name))
            continue;
        // A global function's object offers only the function itself.
        if (kind == PlBrowseKind::function && !equals_ignoring_case(function->name, item.name))
            continue;
        // A function with a library name is an external one. This drops those when external is
        // false, and drops the others when it is true.
        if (function->library.empty() == external)
            continue;
        if (std::string line = function_line(*function); seen.insert(line).second)
            lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> structure_lines(PlBrowser& browser)
{
    std::vector<std::string> lines;
    if (!browser.current_class || browser.current_class->is_none())
        return lines;
    ObContext& objects = objects_of(browser);
    // Takes the structures in the same group as the current class. A structure with one field
    // gives the lines "s_point" and "s_point.x (integer)", which paste_text_of takes apart again.
    for (const ObClassEntry& structure :
        OB_GET_CLASSES_WITHIN_GROUP(objects, browser.current_class->group, class_structure)) {
        lines.push_back(structure.name);
        for (const ObVarInfo& field : OB_GET_CLASS_FIELD_INFO(objects, structure.class_id))
            lines.push_back(fmt::format("{}.{} ({})", structure.name, field.name, field.type_name));
    }
    return lines;
}

// Most categories read current_class and not the item, so select_item or choose_kind must have set
// the class for this same object before.
std::vector<std::string> values_of(PlBrowser& browser, PlBrowseKind kind, PlBrowseItem& item, PlPasteKind paste)
{
    ObContext& objects = objects_of(browser);
    const std::optional<ObClassId> id = browser.current_class;
    const bool known = id && !id->is_none();
    std::vector<std::string> lines;
    switch (paste) {
    case attributes:
        return attribute_lines(browser, kind, item);
    case functions:
    case external_functions:
        return function_lines(browser, kind, item, paste == external_functions);
    case global_variables:
    case shared_variables:
        // Both categories come from the group of the class through one query, whose two flags say
        // which sort is wanted.
        if (known)
            for (const ObVarInfo& variable :
                OB_GET_SHARED_VAR_INFO(objects, id->group, paste == shared_variables, paste == global_variables))
                lines.push_back(variable_line(variable));
        return lines;
    case instance_variables:
        if (known)
            for (const ObVarInfo& variable : OB_GET_INSTANCE_FIELD_INFO(objects, *id))
                if (!variable.is_hidden())
                    lines.push_back(variable_line(variable));
        return lines;
    case structures:
        return structure_lines(browser);
    case events: {
        std::set<std::string> seen;
        if (known)
            for (const ObEventInfo& event : OB_GET_CLASS_EVENT_INFO(objects, *id))
                if (seen.insert(event.name).second)
                    lines.push_back(event.name);
        return lines;
    }
    case object_name: {
        // For a part the owner is cut off at the first dot: "w_main.cb_ok" gives "cb_ok".
        // "(Untitled)" is no name that could be pasted, so it gives no line and Paste is disabled.
        const std::size_t dot = item.name.find('.');
        if (dot != std::string::npos)
            return {item.name.substr(dot + 1)};
        if (kind == PlBrowseKind::gridform || !item.name.starts_with('('))
            return {item.name};
        return {};
    }
    }
    return lines;
}

// Turns a line of the values list into script text by undoing the layout that values_of gave it. A
// change to the line format of a category has to be matched here.
std::string paste_text_of(
    PlBrowser& browser, PlBrowseKind kind, const PlBrowseItem& item, PlPasteKind paste, std::string_view value)
{
    const bool gridform = kind == PlBrowseKind::gridform;
    switch (paste) {
    case attributes:
        if (gridform) {
            // For the part "d_orders.emp_id" and the value color the text is "emp_id.color",
            // quotation marks included; for d_orders itself it is "gridform.color".
            const std::size_t dot = item.name.find('.');
            return dot == std::string::npos ? fmt::format("\"gridform.{}\"", value)
                                            : fmt::format("\"{}.{}\"", item.name.substr(dot + 1), value);
        }
        // What these list belongs to a type and not to one named object, so the name goes out
        // without a prefix.
        if (item.enumerated || kind == PlBrowseKind::structure || kind == PlBrowseKind::system)
            return after_first_blank(value);
        return qualifier(browser) + after_first_blank(value);
    case functions:
        if (gridform || kind == PlBrowseKind::function || kind == PlBrowseKind::system)
            return through_first_parenthesis(value);
        return qualifier(browser) + through_first_parenthesis(value);
    case external_functions:
        return through_first_parenthesis(value);
    case global_variables:
        return after_first_blank(value);
    case instance_variables:
    case shared_variables: {
        std::string text;
        // Puts just the name of the class in front, where qualifier would write the enclosing
        // classes too: the variable count of w_other gives "w_other.count".
        if (browser.current_class && !is_edited(browser, *browser.current_class))
            text = OB_CLASS_NAME(objects_of(browser), *browser.current_class) + ".";
        return text + after_first_blank(value);
    }
    case structures: {
        // In "s_point.x (integer)" the dot is at 7 and the blank at 9, so one character from 8 on
        // is taken, "x". A line without a dot is the structure's own name and is returned whole.
        const std::size_t dot = value.find('.');
        if (dot == std::string_view::npos)
            return std::string(value);
        const std::size_t blank = value.find(' ', dot);
        return std::string(value.substr(dot + 1, blank == std::string_view::npos ? blank : blank - dot - 1));
    }
    case object_name:
        return gridform ? fmt::format("\"{}\"", value) : std::string(value);
    case events:
        return std::string(value);
    }
    return std::string(value);
}

// Makes the item current: its class becomes the current class, a Gridform is described.
void select_item(PlBrowser& browser, PlBrowseKind kind, PlBrowseItem& item)
{
    if (kind == PlBrowseKind::gridform) {
        const std::size_t dot = item.name.find('.');
        // The description belongs to the whole Gridform, so for a part the owner is looked up by
        // the name before the dot. A part exists only once its owner was described, so the call
        // then returns at once.
        PlBrowseItem* owner = dot == std::string::npos ? &item : item_named(browser, kind, item.name.substr(0, dot));
        if (owner)
            describe_gridform(browser, *owner);
    }
    ensure_class(browser, kind, item);
    // Has to follow ensure_class, which may only now have found the class.
    browser.current_class = item.class_id;
    browser.current = &item;
}

// The dialog

void fill_list(HWND list, const std::vector<std::string>& lines)
{
    // Drawing is off while the lines go in, so a long list doesn't flicker; the InvalidateRect at
    // the end makes the result appear.
    SendMessage(list, WM_SETREDRAW, 0);
    SendMessage(list, LB_RESETCONTENT);
    int widest = 0;
    for (const std::string& line : lines) {
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(line.c_str()));
        // A list box doesn't work out its horizontal scroll range by itself. The width is an
        // estimate of 8 per character plus 8, not a measurement: a line of 20 characters counts as
        // 168.
        widest = std::max(widest, static_cast<int>(line.size()) * 8 + 8);
    }
    SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest));
    SendMessage(list, WM_SETREDRAW, 1);
    InvalidateRect(list, nullptr, true);
}

std::string selected_line(HWND dialog, int id)
{
    const HWND list = GetDlgItem(dialog, id);
    const auto row = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    // LB_GETCURSEL answers -1 when nothing is selected. That becomes an empty string, which
    // matches no object and is not pasted.
    return row < 0 ? std::string() : list_text(list, row);
}

void check_one(HWND dialog, int id, std::span<const int> ids)
{
    for (const int other : ids)
        CheckDlgButton(dialog, other, other == id ? BST_CHECKED : BST_UNCHECKED);
}

void choose_paste(HWND dialog, PlBrowser& browser, PlPasteKind paste, bool force = false)
{
    // force is for another object or kind under the same category, where the values change though
    // the button doesn't.
    if (browser.paste == paste && !force)
        return;
    // The values of PlPasteKind are the ids of their buttons, so this list has to follow the enum.
    static constexpr int ids[] = {6981, 6982, 6983, 6984, 6985, 6986, 6987, 6988, 6989};
    check_one(dialog, static_cast<int>(paste), ids);
    browser.paste = paste;
    browser.last_paste = paste;
    const HWND values = GetDlgItem(dialog, values_list);
    fill_list(values,
        browser.current ? values_of(browser, browser.kind, *browser.current, paste) : std::vector<std::string>{});
    SendMessage(values, LB_SETCURSEL, 0);
    // With no value to paste, the Paste button is disabled.
    enable_dialog_item(dialog, IDOK, SendMessage(values, LB_GETCOUNT) > 0);
}

void on_object_selected(HWND dialog, PlBrowser& browser)
{
    // choose_kind has already made the single application line current.
    if (browser.kind == PlBrowseKind::application)
        return;
    // The text of the row is the key, not its number: the list box sorts its lines, and expanded
    // parts shift them.
    PlBrowseItem* item = item_named(browser, browser.kind, selected_line(dialog, objects_list));
    if (!item)
        return;
    const PlBrowseItem* before = browser.current;
    select_item(browser, browser.kind, *item);
    // Clicking the same object again doesn't refill the values. Inside choose_kind paste is empty,
    // so they are filled once, at its end.
    if (item != before && browser.paste)
        choose_paste(dialog, browser, *browser.paste, true);
}

// Puts the parts of an expanded item right after it, to whatever depth is open: w_main with one
// button gives "w_main" and "w_main.cb_ok".
std::vector<std::string> shown_lines(const std::vector<PlBrowseItem>& items)
{
    std::vector<std::string> lines;
    for (const PlBrowseItem& item : items) {
        lines.push_back(item.name);
        if (item.expanded)
            std::ranges::move(shown_lines(item.parts), std::back_inserter(lines));
    }
    return lines;
}

void select_row(HWND dialog, int row)
{
    SendDlgItemMessage(dialog, objects_list, LB_SETCURSEL, static_cast<WPARAM>(row));
}

void choose_kind(HWND dialog, PlBrowser& browser, PlBrowseKind kind, bool by_user)
{
    // Choosing the kind already shown changes nothing. At opening the lists are filled even so,
    // because the window is new and empty.
    if (browser.paste && browser.kind == kind && !browser.starting)
        return;
    WaitCursor hourglass;
    // As with the categories, the values of PlBrowseKind are the ids of the buttons.
    static constexpr int ids[] = {6971, 6972, 6973, 6974, 6975, 6976, 6977, 6978, 6979, 6980};
    check_one(dialog, static_cast<int>(kind), ids);
    browser.kind = kind;
    // Cleared before the new list is filled, so that no item of the previous kind stays current
    // when nothing gets selected below.
    browser.current = nullptr;
    browser.paste.reset();
    browser.current_class.reset();
    const KindRule& rule = rule_of(kind);
    for (const PlPasteKind paste : all_pastes)
        enable_dialog_item(dialog, static_cast<int>(paste), contains(rule.enabled, paste));
    // The last category is taken up only at opening; a kind that the user picks starts with its
    // own default.
    PlPasteKind paste = rule.default_paste;
    if (browser.starting && browser.last_paste && contains(rule.enabled, *browser.last_paste))
        paste = *browser.last_paste;
    const HWND list = GetDlgItem(dialog, objects_list);
    if (kind == PlBrowseKind::application) {
        PlBrowseItem& application = current_application(browser);
        fill_list(list, {application.name});
        select_row(dialog, 0);
        browser.current = &application;
        browser.current_class = application.class_id;
    } else {
        fill_list(list, shown_lines(list_of(browser, kind)));
        // These kinds get a selected row even at opening. For the other lists on_init looks for
        // the edited object, and if it finds none the values list stays empty.
        const bool picks = kind == PlBrowseKind::gridform || kind == PlBrowseKind::enumerated
            || kind == PlBrowseKind::standard || kind == PlBrowseKind::system;
        if (picks || by_user) {
            // last_object may come from a longer list, so a row past the end, such as 40 in a list
            // of 20, falls back to 0.
            const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
            select_row(
                dialog, picks && browser.last_object >= 0 && browser.last_object < count ? browser.last_object : 0);
            on_object_selected(dialog, browser);
        }
    }
    // Runs whether or not an object was selected; without one it empties the values list and
    // disables Paste.
    choose_paste(dialog, browser, paste, true);
    SYS_SET_STATUS_TEXT(&browser.context, {}, 150);
}

// A double click on an object, or Paste while the objects list has the focus, opens or closes its parts.
void toggle_parts(HWND dialog, PlBrowser& browser)
{
    const HWND list = GetDlgItem(dialog, objects_list);
    const auto row = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    PlBrowseItem* item = row < 0 ? nullptr : item_named(browser, browser.kind, list_text(list, row));
    if (!item)
        return;
    const bool expandable = browser.kind == PlBrowseKind::gridform || browser.kind == PlBrowseKind::menu
        || browser.kind == PlBrowseKind::user_object || browser.kind == PlBrowseKind::window;
    if (!expandable)
        return;
    if (item->expanded) {
        item->expanded = false;
    } else {
        if (browser.kind == PlBrowseKind::gridform) {
            // A Gridform has one level of parts, so a line with a dot doesn't open.
            if (item->name.find('.') != std::string::npos)
                return;
            describe_gridform(browser, *item);
        } else {
            // "w_main.uo_1" can still be opened, but "w_main.uo_1.cb_ok" has two dots and can't;
            // this keeps the list to three levels.
            if (std::ranges::count(item->name, '.') > 1)
                return;
            // read_controls does nothing without a class, so the lookup comes first.
            ensure_class(browser, browser.kind, *item);
            read_controls(browser, *item);
        }
        // An object without parts stays closed, so expanded is not set with nothing to show for
        // it.
        item->expanded = !item->parts.empty();
    }
    fill_list(list, shown_lines(list_of(browser, browser.kind)));
    // Parts begin with their owner's name and sort below it, so opening or closing them leaves the
    // owner in the same row.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row));
}

// The selected object is shown again the next time the browser opens on this kind.
void end_browser(HWND dialog, PlBrowser& browser, int answer)
{
    // Runs for Cancel as well as for Paste, so the row is remembered either way.
    browser.last_object = static_cast<int>(SendDlgItemMessage(dialog, objects_list, LB_GETCURSEL));
    EndDialog(dialog, answer);
}

void paste(HWND dialog, PlBrowser& browser)
{
    // Without an object, a category or a selected value the dialog stays open and the clipboard is
    // left as it was.
    if (!browser.current || !browser.paste)
        return;
    const std::string value = selected_line(dialog, values_list);
    if (value.empty())
        return;
    set_clipboard_text(paste_text_of(browser, browser.kind, *browser.current, *browser.paste, value));
    end_browser(dialog, browser, IDOK);
}

// The edited object's line: its name after those of the classes that enclose it.
std::string edited_line(PlBrowser& browser)
{
    // build_list shows the unsaved object under this text, so a search for its class name would
    // not find the line.
    if (browser.untitled_kind)
        return std::string(untitled_name);
    ObContext& objects = objects_of(browser);
    std::string line;
    for (const ObClassId id : enclosing_chain(objects, browser.edited))
        line += (line.empty() ? "" : ".") + OB_CLASS_NAME(objects, id);
    return line;
}

// Sets up a new window over a browser that may have been shown before. The selection of the
// earlier run is cleared, and starting stays on until the first object has been chosen.
void on_init(HWND dialog, PlBrowser& browser)
{
    pl_init_dialog(browser.context, dialog);
    browser.current = nullptr;
    browser.paste.reset();
    browser.starting = true;
    PlBrowseKind kind = browser.kind;
    // exchange empties starting_kind, so it decides the first opening only; later ones use the
    // kind last shown.
    if (browser.starting_kind)
        kind = *std::exchange(browser.starting_kind, std::nullopt);
    choose_kind(dialog, browser, kind, false);
    if (!browser.edited.is_none() && kind != PlBrowseKind::application && kind != PlBrowseKind::system) {
        const std::string line = edited_line(browser);
        // Looks for the whole line from the top of the list. An edited item inside a menu is found
        // only if that menu was expanded before; otherwise row is negative and the selection stays
        // as choose_kind left it.
        const auto row =
            SendDlgItemMessage(dialog, objects_list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(line.c_str()));
        if (row >= 0) {
            select_row(dialog, static_cast<int>(row));
            on_object_selected(dialog, browser);
        }
    }
    browser.starting = false;
}

LRESULT PL_BROWSEOBJECTDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Later messages find the browser through this property; those that come before
        // WM_INITDIALOG get null and are not handled.
        SetProp(dialog, "PLBROWSER", lParam);
        on_init(dialog, *from_lparam<PlBrowser>(lParam));
        return true;
    }
    auto* browser = from_lparam<PlBrowser>(GetProp(dialog, "PLBROWSER"));
    if (!browser)
        return false;
    if (message != WM_COMMAND)
        return false;
    const int id = LOWORD(wParam);
    const int code = HIWORD(lParam);
    if (id >= 6971 && id <= 6980) {
        choose_kind(dialog, *browser, static_cast<PlBrowseKind>(id), true);
        return true;
    }
    if (id >= 6981 && id <= 6989) {
        choose_paste(dialog, *browser, static_cast<PlPasteKind>(id));
        return true;
    }
    switch (id) {
    case objects_list:
        if (code == LBN_SELCHANGE)
            on_object_selected(dialog, *browser);
        else if (code == LBN_DBLCLK)
            toggle_parts(dialog, *browser);
        return true;
    case values_list:
        if (code == LBN_DBLCLK)
            paste(dialog, *browser);
        return true;
    case IDOK:
        // Enter on the objects list also arrives as IDOK and opens or closes the object there. A
        // click on Paste moves the focus to the button first, so it pastes.
        if (GetFocus() == GetDlgItem(dialog, objects_list))
            toggle_parts(dialog, *browser);
        else
            paste(dialog, *browser);
        return true;
    case IDCANCEL:
        end_browser(dialog, *browser, IDCANCEL);
        return true;
    case help_button:
        KV_HelpForDialog(&browser->context, pl_painter_module(), pl_text_help_object_browser);
        return true;
    default:
        return false;
    }
}

// The class name of an object that was never saved: a kind letter and one digit.
bool is_untitled_name(std::string_view name)
{
    return name.size() == 2 && (name[0] == 'm' || name[0] == 'u' || name[0] == 'w') && name[1] >= '0' && name[1] <= '9';
}

} // namespace

std::vector<std::string> pl_browse_objects_of(PlBrowser& browser, PlBrowseKind kind)
{
    if (kind == PlBrowseKind::application)
        return {current_application(browser).name};
    // The items are kept in the order they were read, and only the dialog's list boxes sort by
    // themselves, hence the sort below. Parts are included for objects that were expanded in this
    // browser.
    std::vector<std::string> lines = shown_lines(list_of(browser, kind));
    std::ranges::sort(lines, [](const std::string& x, const std::string& y) { return lstrcmp(x, y) < 0; });
    return lines;
}

// Works without the dialog but moves the browser's selection: kind, current and current_class are
// those of the object afterwards. An unknown name gives an empty list and leaves the selection as
// it was.
std::vector<std::string> pl_browse_values(
    PlBrowser& browser, PlBrowseKind kind, std::string_view object, PlPasteKind paste)
{
    PlBrowseItem* item = item_named(browser, kind, object);
    if (!item)
        return {};
    browser.kind = kind;
    select_item(browser, kind, *item);
    std::vector<std::string> lines = values_of(browser, kind, *item, paste);
    std::ranges::sort(lines, [](const std::string& x, const std::string& y) { return lstrcmp(x, y) < 0; });
    return lines;
}

// value has to be in the form that pl_browse_values gives for the same object and category, since
// it is cut at its blanks, dots and parentheses. The object is selected again here, so the call
// doesn't depend on which one was asked for last.
std::string pl_browse_paste_text(
    PlBrowser& browser, PlBrowseKind kind, std::string_view object, PlPasteKind paste, std::string_view value)
{
    PlBrowseItem* item = item_named(browser, kind, object);
    if (!item)
        return {};
    browser.kind = kind;
    select_item(browser, kind, *item);
    return paste_text_of(browser, kind, *item, paste, value);
}

// The caller owns the browser and ends it with PL_BROWSERCLOSE or hands it to pl_keep_browser. The
// browser refers to context, which therefore has to outlive it. No list is built yet.
PlBrowser* PL_BROWSEROPEN(SysPainterContext& context, ObClassId edited)
{
    auto* browser = new PlBrowser{context, edited};
    if (context.ob_context)
        browser->libraries = OB_GET_LIBLIST(*context.ob_context);
    // Without an edited object, or without an ob_context to look up its class, the browser starts
    // on the system objects.
    if (edited.is_none() || !context.ob_context) {
        browser->starting_kind = PlBrowseKind::system;
        return browser;
    }
    ObContext& objects = *context.ob_context;
    switch (OB_GET_SYSTEM_CLASS(objects, edited)) {
    case class_window:
        browser->starting_kind = PlBrowseKind::window;
        break;
    case class_menu:
        browser->starting_kind = PlBrowseKind::menu;
        break;
    case class_user_object:
        browser->starting_kind = PlBrowseKind::user_object;
        break;
    default:
        // Objects of other system classes start on the application, and the early return leaves
        // untitled_kind unset.
        browser->starting_kind = PlBrowseKind::application;
        return browser;
    }
    // The outermost class is the one whose name is tested, so a part of an unsaved object counts
    // as unsaved too: "w1" matches, "w_main" doesn't.
    const ObClassId outermost = enclosing_chain(objects, edited).front();
    if (is_untitled_name(OB_CLASS_NAME(objects, outermost)))
        browser->untitled_kind = browser->starting_kind;
    return browser;
}

int PL_BROWSERRUN(PlBrowser* browser, HWND owner)
{
    // A null browser or a missing ob_context ends as a cancelled run, before a window is made that
    // would need them.
    if (!browser || !browser->context.ob_context)
        return pl_browser_cancelled;
    WaitCursor hourglass;
    using namespace dlg;
    const auto kind_radio = [](PlBrowseKind kind, std::string text) { return radio(static_cast<int>(kind), text); };
    const auto paste_radio = [](PlPasteKind kind, std::string text) { return radio(static_cast<int>(kind), text); };
    // LBS_NOTIFY brings the selection and double-click messages that PL_BROWSEOBJECTDLGPROC works
    // on, and WS_HSCROLL the scroll bar for the extent that fill_list sets.
    const DialogTemplate dialog{"Object Browser",
        with_buttons(
            row({column({captioned("&Objects:",
                             list(objects_list).with(LBS_SORT | LBS_NOTIFY | WS_HSCROLL).width(28).lines(12).grow()),
                     group("Object Types",
                         grid({{kind_radio(PlBrowseKind::application, "&Application"),
                                   kind_radio(PlBrowseKind::gridform, "&Gridform")},
                             {kind_radio(PlBrowseKind::enumerated, "&Enumerated"),
                                 kind_radio(PlBrowseKind::function, "&Function")},
                             {kind_radio(PlBrowseKind::menu, "&Menu"), kind_radio(PlBrowseKind::standard, "&Standard")},
                             {kind_radio(PlBrowseKind::structure, "St&ructure"),
                                 kind_radio(PlBrowseKind::system, "S&ystem")},
                             {kind_radio(PlBrowseKind::user_object, "&User Object"),
                                 kind_radio(PlBrowseKind::window, "&Window")}}))}),
                column({captioned("Paste &Values:",
                            list(values_list).with(LBS_SORT | LBS_NOTIFY | WS_HSCROLL).width(44).lines(12).grow()),
                    group("Paste Category",
                        grid({{paste_radio(attributes, "Attri&butes").with(WS_GROUP),
                                  paste_radio(functions, "Fu&nctions")},
                            {paste_radio(global_variables, "&Global Variables"),
                                paste_radio(instance_variables, "&Instance Variables")},
                            {paste_radio(shared_variables, "S&hared Variables"),
                                paste_radio(structures, "S&tructures")},
                            {paste_radio(object_name, "Obje&ct Name"),
                                paste_radio(external_functions, "E&xternal Functions")},
                            {paste_radio(events, "&Defined Events")}}))})}),
            {default_button(IDOK, "&Paste"), cancel(), button(help_button, "&Help")})};
    // The dialog ends with IDOK only through paste, after the text was handed to the clipboard.
    const int answer = pl_dialog_box_param(dialog, owner, PL_BROWSEOBJECTDLGPROC, to_lparam(browser));
    return answer == IDOK ? pl_browser_pasted : pl_browser_cancelled;
}

void PL_BROWSERCLOSE(PlBrowser* browser)
{
    // Frees the lists and items with the browser; null is allowed, as delete ignores it.
    delete browser;
}

// Takes over ownership: the last copy of the pointer calls PL_BROWSERCLOSE, so the holder must not
// call it too. The deleter casts back to PlBrowser because the pointer is kept as void, through
// which the destructor couldn't run.
std::shared_ptr<void> pl_keep_browser(PlBrowser* browser)
{
    return std::shared_ptr<void>(browser, [](void* kept) { PL_BROWSERCLOSE(static_cast<PlBrowser*>(kept)); });
}

} // namespace kv
