/*
 * Shows class hierarchies as indented lists and lets the user regenerate a class with its
 * descendants or pick one to inherit from. Classes first become nodes that refer to their parents
 * by index; write_lines then flattens them into lines whose leading blanks tell the depth. The
 * stored lines and the list box hold the same rows in the same order, so a selected row is an
 * index into the lines, and subtree and class name are read back from the text. One dialog
 * procedure serves both forms, the command with its radio buttons and the inherit dialog, and
 * tells them apart by the state's `form`.
 */
#include "painters/library/dialogs/class_browser.h"
#include "painters/library/operations.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/compile_list.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "print/print.h"
#include "typedefs/ids.h"

#include <algorithm>
#include <map>

namespace kv {
namespace {

constexpr ObTypeWord class_system_root = 16439;
// Blanks per level, so a class two levels down starts after 10. Readers of the lines only compare
// depths or skip the blanks, so the width can change without touching them.
constexpr int indent = 5;

enum : int {
    classes_list = 6917,
    menu_radio = 6992,
    system_radio = 6993,
    user_object_radio = 6994,
    window_radio = 6995,
    print_button = 6888,
    regenerate_button = 6513,
    kind_label = 6501,
    help_button = 6919,
};

// Stands for one class of a hierarchy. Its position in the vector is its identity, so nodes must
// not be reordered or removed once others refer to them.
struct Node {
    std::string name;
    ObClassId id;
    // Index of the parent in the same vector, or -1 at the top.
    int parent = -1;
    // The node stays in the vector to link its descendants but gets no line of its own.
    bool hidden = false;
};

ObTypeWord class_of(PlClassKind kind)
{
    switch (kind) {
    case PlClassKind::menu:
        return class_menu;
    case PlClassKind::user_object:
        return class_user_object;
    case PlClassKind::window:
        return class_window;
    default:
        return class_system_root;
    }
}

// The classes come as a flat list, and each one's parent has to be asked for. Without the group of
// built-in types there is nothing to list.
std::vector<Node> system_nodes(ObContext& objects)
{
    std::vector<Node> nodes;
    if (!objects.typedef_group)
        return nodes;
    const std::vector<ObClassEntry> classes =
        OB_GET_CLASSES_WITHIN_GROUP(objects, objects.typedef_group->index, class_system_root);
    std::map<ObTypeWord, std::size_t> position;
    // The map's size before each insertion serves as the index into `classes`, which relies on
    // each type occurring once.
    for (const ObClassEntry& entry : classes)
        position.emplace(entry.class_id.type, position.size());
    // Tells for each type which node it has become. A class reached early, as another's ancestor,
    // is thus not entered a second time.
    std::map<ObTypeWord, int> entered;
    // Each class after its ancestors.
    const auto enter = [&](auto& self, std::size_t index) -> int {
        const ObClassEntry& entry = classes[index];
        if (const auto found = entered.find(entry.class_id.type); found != entered.end())
            return found->second;
        // A class stays at the top if it has no parent, is its own parent, or has a parent outside
        // the list. Otherwise the parent is entered first and its index is known. With `classes`
        // holding B, a child of A, and then A, entering B first makes A node 0 and B node 1 with
        // parent 0; the loop's later turn for A finds it already entered.
        int parent = -1;
        const ObClassId parent_id = OB_GET_PARENT_CLASS(objects, entry.class_id);
        if (const auto at = position.find(parent_id.type);
            !parent_id.is_none() && at != position.end() && parent_id.type != entry.class_id.type)
            parent = self(self, at->second);
        nodes.push_back({entry.name, entry.class_id, parent, false});
        return entered[entry.class_id.type] = static_cast<int>(nodes.size() - 1);
    };
    for (std::size_t i = 0; i < classes.size(); ++i)
        enter(enter, i);
    return nodes;
}

// The parent indices come ready from the hierarchy list, so every entry has to become a node, in
// the same order. Leaving the system classes out here would shift the indices; they are hidden
// instead.
std::vector<Node> object_nodes(ObContext& objects, ObTypeWord system_class)
{
    std::vector<Node> nodes;
    for (const ObHierarchyEntry& entry : OB_BUILD_HIERARCHY_LIST(objects, system_class)) {
        std::string library =
            entry.class_id.group == no_group ? std::string() : OB_GET_GROUP_LIB(objects, entry.class_id.group);
        // Lower case lets the comparison below ignore how the path is spelled. The parameter is an
        // unsigned char because tolower is undefined for negative values.
        std::ranges::transform(library, library.begin(), [](unsigned char c) { return std::tolower(c); });
        // A class without a group has no library to look up and counts as a system class as well.
        const bool system = library.ends_with("kvtyp030.dll") || entry.class_id.group == no_group;
        nodes.push_back({entry.name, entry.class_id, entry.parent, system});
    }
    return nodes;
}

// Writes the subtree below `parent` depth first, so that a class is followed directly by all its
// descendants. regenerate depends on that order to find where a subtree ends.
void write_lines(const std::vector<Node>& nodes, int parent, int level, std::vector<std::string>& lines)
{
    std::vector<int> children;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
        if (nodes[static_cast<std::size_t>(i)].parent == parent)
            children.push_back(i);
    // Siblings are sorted by character code, so upper case comes before lower case: "Zoom" stands
    // before "apple".
    std::ranges::sort(children, [&](int x, int y) {
        return nodes[static_cast<std::size_t>(x)].name < nodes[static_cast<std::size_t>(y)].name;
    });
    for (const int child : children) {
        const Node& node = nodes[static_cast<std::size_t>(child)];
        // A system class is not shown; its descendants take its place.
        if (node.hidden) {
            // The level is not raised, so the children of a hidden class at the top start without
            // indentation. They are sorted among themselves and stay together where the hidden
            // class would have stood.
            write_lines(nodes, child, level, lines);
            continue;
        }
        lines.push_back(std::string(static_cast<std::size_t>(level * indent), ' ') + node.name);
        write_lines(nodes, child, level + 1, lines);
    }
}

// A line of nothing but blanks gives its full length, since find_first_not_of then answers npos,
// the largest value.
std::size_t leading_blanks(std::string_view line)
{
    return std::min(line.find_first_not_of(' '), line.size());
}

enum class BrowserForm { command, inherit };

// Belongs to the function that opens the dialog and carries the results back to it: `regenerated`
// from the command form, `chosen` from the inherit form. An empty `chosen` means that no class was
// picked.
struct BrowserState {
    SysPainterContext& context;
    PlClassKind kind = PlClassKind::system;
    BrowserForm form = BrowserForm::command;
    std::vector<std::string> lines;
    PlNesting nesting;
    std::string chosen;
    std::set<std::string> regenerated; // libraries, lower-cased
};

void fill(HWND dialog, BrowserState& state)
{
    SYS_SET_STATUS_TEXT(&state.context, pl_painter_module(), pl_text_inspecting_hierarchy);
    // Replaced together with the list's content, because the other functions use the selected row
    // as an index into these lines. The list box is not sorted for the same reason.
    state.lines = pl_class_hierarchy(state.context, state.kind);
    const HWND list = GetDlgItem(dialog, classes_list);
    SendMessage(list, LB_RESETCONTENT);
    for (const std::string& line : state.lines)
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(line.c_str()));
    // System classes cannot be regenerated, so no row is preselected for them.
    if (state.kind != PlClassKind::system)
        SendMessage(list, LB_SETCURSEL, 0);
    // The inherit form has no Regenerate button.
    if (state.form == BrowserForm::command)
        enable_dialog_item(dialog, regenerate_button, state.kind != PlClassKind::system);
    SYS_SET_STATUS_TEXT(&state.context, {}, 150);
}

// The chosen class and its descendants, shallower first.
void regenerate(HWND dialog, BrowserState& state)
{
    const auto row = static_cast<int>(SendDlgItemMessage(dialog, classes_list, LB_GETCURSEL));
    // Leaves without doing anything if no row is selected, the row has no line, or there is no
    // object context.
    if (row < 0 || static_cast<std::size_t>(row) >= state.lines.size() || !state.context.ob_context)
        return;
    const PlTreeKind kind = state.kind == PlClassKind::menu ? PlTreeKind::menu
        : state.kind == PlClassKind::user_object            ? PlTreeKind::user_object
                                                            : PlTreeKind::window;
    // The subtree is the chosen line and those after it, up to the first that is not deeper. With
    // depths 0, 5, 10, 0 and the first row chosen, three lines are taken and the last 0 ends the
    // loop. If the second is chosen, its depth of 5 takes two.
    const std::size_t depth = leading_blanks(state.lines[static_cast<std::size_t>(row)]);
    std::vector<std::pair<std::size_t, PlChosenEntry>> chosen;
    for (auto i = static_cast<std::size_t>(row); i < state.lines.size(); ++i) {
        const std::string& line = state.lines[i];
        if (i > static_cast<std::size_t>(row) && leading_blanks(line) <= depth)
            break;
        const std::string name = line.substr(leading_blanks(line));
        // The list holds only names, so the class is looked up again to learn its library. If it
        // is not found, the entry goes on with an empty library name.
        const ObClassId id = OB_GLOBAL_REFERENCE_OF_CLASS(*state.context.ob_context, name, class_of(state.kind));
        const std::string library =
            id.is_none() ? std::string() : OB_GET_GROUP_LIB(*state.context.ob_context, id.group);
        chosen.push_back({leading_blanks(line), {library, PlListedEntry{kind, pl_compiled_entry(name, kind), name}}});
    }
    // Puts every ancestor before the classes derived from it, so that these are regenerated after
    // it. Depths 0, 5, 10, 5 become 0, 5, 5, 10, and being stable, the sort keeps the list's order
    // within a level.
    std::ranges::stable_sort(chosen, {}, &std::pair<std::size_t, PlChosenEntry>::first);
    std::vector<PlChosenEntry> entries;
    for (auto& [level, entry] : chosen)
        entries.push_back(std::move(entry));
    PlRun run{state.context, dialog};
    pl_regenerate_entries(run, entries);
    // Collects over all regenerations in this dialog; the caller gets the whole set when it
    // closes.
    state.regenerated.merge(run.changed);
}

// The list as it stands, under its heading, one class a line.
void print_hierarchy(HWND dialog, BrowserState& state)
{
    SYS_SET_STATUS_TEXT(&state.context, pl_painter_module(), pl_text_printing);
    if (const PrpJobHandle job = PRP_STARTPRINT(dialog, {})) {
        PRP_PRINTSTRING(job, "Object Class Hierarchy:\r\n\r\n");
        // Takes the stored lines with their blanks, so the indentation is printed too.
        for (const std::string& line : state.lines)
            PRP_PRINTSTRING(job, line + "\r\n");
        PRP_ENDPRINT(job);
    }
    SYS_SET_STATUS_TEXT(&state.context, {}, 150);
}

// The inherit form's choice: the selected class without its indentation.
void choose(HWND dialog, BrowserState& state)
{
    const auto row = static_cast<int>(SendDlgItemMessage(dialog, classes_list, LB_GETCURSEL));
    if (row < 0 || static_cast<std::size_t>(row) >= state.lines.size())
        return;
    const std::string& line = state.lines[static_cast<std::size_t>(row)];
    // The indentation is not part of the name; the caller looks the class up by this text.
    state.chosen = line.substr(leading_blanks(line));
    EndDialog(dialog, IDOK);
}

LRESULT PL_BROWSECLASSDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLCLASSES", lParam);
        auto& state = *from_lparam<BrowserState>(lParam);
        pl_init_dialog(state.context, dialog);
        // Matches the state's default kind, so the marked button and the first list agree. The
        // inherit form has no radio buttons.
        if (state.form == BrowserForm::command)
            CheckDlgButton(dialog, system_radio, BST_CHECKED);
        fill(dialog, state);
        return true;
    }
    // Empty until WM_INITDIALOG has stored the state; earlier messages are left to the default
    // handling.
    auto* state = from_lparam<BrowserState>(GetProp(dialog, "PLCLASSES"));
    if (!state)
        return false;
    // Only the inherit form is opened from another dialog that has to step aside.
    if (message == WM_ACTIVATE && state->form == BrowserForm::inherit)
        state->nesting.on_activate(dialog, wParam);
    if (message != WM_COMMAND)
        return false;
    static constexpr std::pair<int, PlClassKind> radios[] = {{menu_radio, PlClassKind::menu},
        {system_radio, PlClassKind::system}, {user_object_radio, PlClassKind::user_object},
        {window_radio, PlClassKind::window}};
    const int id = LOWORD(wParam);
    // Every command of the inherit form ends in this block, so the cases below belong to the
    // command form alone. A double click counts as the Inherit From button.
    if (state->form == BrowserForm::inherit) {
        if (id == IDOK || (id == classes_list && HIWORD(lParam) == LBN_DBLCLK)) {
            choose(dialog, *state);
            return true;
        }
        if (id == IDCANCEL) {
            state->nesting.on_cancel(dialog);
            EndDialog(dialog, IDCANCEL);
            return true;
        }
        if (id == help_button)
            KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_inherit_browse);
        return id == help_button;
    }
    for (const auto& [radio, kind] : radios)
        if (id == radio) {
            // All four buttons are set explicitly, so exactly one is left checked whatever the
            // state before.
            for (const auto& [other, unused] : radios)
                CheckDlgButton(dialog, other, other == radio ? BST_CHECKED : BST_UNCHECKED);
            // Has to be set before fill, which reads the kind to build the lines.
            state->kind = kind;
            fill(dialog, *state);
            return true;
        }
    switch (id) {
    case regenerate_button:
        regenerate(dialog, *state);
        return true;
    case print_button:
        print_hierarchy(dialog, *state);
        return true;
    case help_button:
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_class_browser);
        return true;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

} // namespace

// Gives the lines as the dialog shows and prints them, five blanks to a level. Without an object
// context the result is empty.
std::vector<std::string> pl_class_hierarchy(SysPainterContext& context, PlClassKind kind)
{
    std::vector<std::string> lines;
    if (!context.ob_context)
        return lines;
    const std::vector<Node> nodes = kind == PlClassKind::system ? system_nodes(*context.ob_context)
                                                                : object_nodes(*context.ob_context, class_of(kind));
    // Starts at the parent value -1, which marks the classes at the top.
    write_lines(nodes, -1, 0, lines);
    return lines;
}

std::set<std::string> pl_browse_class_hierarchy(SysPainterContext& context, HWND owner)
{
    using namespace dlg;
    const DialogTemplate dialog{"Class Browser",
        with_buttons(row({captioned("&Objects:", list(classes_list).with(LBS_NOTIFY).width(40).lines(16).grow()),
                         group("Object Types",
                             column({radio(menu_radio, "&Menu"), radio(system_radio, "&System"),
                                 radio(user_object_radio, "&User Object"), radio(window_radio, "&Window")}))}),
            {button(print_button, "&Print"), button(regenerate_button, "&Regenerate").disabled(),
                default_button(IDCANCEL, "Cancel"), button(help_button, "&Help")})};
    // The defaults give the command form showing the system classes, which is why Regenerate
    // starts out disabled in the template.
    BrowserState state{context};
    pl_dialog_box_param(dialog, owner, PL_BROWSECLASSDLGPROC, to_lparam(&state));
    SYS_RESET_TOOLBAR(context, owner);
    // A member of a local object is not moved by a plain return, so std::move saves copying the
    // set.
    return std::move(state.regenerated);
}

PlObjectSelection pl_browse_ancestor_class(SysPainterContext& context, PlObjectType type, HWND owner)
{
    using namespace dlg;
    PlObjectSelection result;
    // Any type other than menu and user object is browsed as a window.
    PlClassKind kind = PlClassKind::window;
    if (type == PlObjectType::menu)
        kind = PlClassKind::menu;
    else if (type == PlObjectType::user_object)
        kind = PlClassKind::user_object;
    const std::string word = pl_kind_word(type);
    const DialogTemplate dialog{word + " Class Browser",
        with_buttons(captioned(label(pl_kind_label(type)).named(kind_label),
                         list(classes_list).with(LBS_NOTIFY).width(40).lines(16).grow()),
            {default_button(IDOK, "&Inherit From"), cancel(), button(help_button, "&Help")})};
    // The nesting is set up for a dialog opened from another, and `chosen` starts empty, which
    // after the dialog tells a cancel from a choice.
    BrowserState state{context, kind, BrowserForm::inherit, {}, PlNesting{true}};
    pl_dialog_box_param(dialog, owner, PL_BROWSECLASSDLGPROC, to_lparam(&state));
    if (state.chosen.empty() || !context.ob_context)
        return result;
    result.status = PlSelectionStatus::chosen;
    result.name = state.chosen;
    // The first library on the search path that holds the class wins, so a later one with the same
    // name is not considered. If none has it, the library stays empty although the status says
    // chosen.
    for (const std::string& library : OB_GET_LIBLIST(*context.ob_context))
        if (!OB_GLOBAL_REFERENCE_IN_LIB(*context.ob_context, state.chosen, library, class_of(kind)).is_none()) {
            result.library = library;
            break;
        }
    return result;
}

} // namespace kv
