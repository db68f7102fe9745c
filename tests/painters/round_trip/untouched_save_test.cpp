// Every object of an application, taken through its own painter as a user would: opened, saved with
// File > Save without a change, saved again with Save As into a second library, closed. Neither save may
// change a value. Each class of each object is then made as the runtime makes it, and every attribute of
// it, with its scripts and variables, is compared value by value with what the library built from the
// same source holds; a Gridform is compared through every attribute that Describe reads.
#include "frame/context.h"
#include "frame/current_application.h"
#include "frame/frame.h"
#include "frame/messages.h"
#include "frame/objects/object_list.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "objmgr/array.h"
#include "objmgr/basic_types.h"
#include "objmgr/class_queries.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "objmgr/objects.h"
#include "objmgr/source_entry.h"
#include "objmgr/value_queries.h"
#include "painters/application/application_painter.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/menu/menu_painter.h"
#include "painters/script/sheet/painter.h"
#include "painters/structure/structure_painter.h"
#include "painters/userobject/userobject_painter.h"
#include "painters/window/window_painter.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "programs/source_folder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kv::test {
namespace {

// The painter that opens each kind of entry, and the system class of its object.
struct Kind {
    std::string_view suffix;
    int painter;
    ObTypeWord system_class;
};
constexpr Kind kinds[] = {{"srw", sys_painter_window, class_window}, {"srm", sys_painter_menu, class_menu},
    {"srd", sys_painter_gridform, no_type}, {"srf", sys_painter_function, class_function},
    {"srs", sys_painter_structure, class_structure}, {"sru", sys_painter_user_object, class_user_object},
    {"sra", sys_painter_application, class_application}};

// Every system class that an object's group may hold classes of.
constexpr ObTypeWord group_class_kinds[] = {class_function, class_structure, class_application, class_picture,
    class_static_text, class_window, class_check_box, class_command_button, class_gridform, class_drop_down_list_box,
    class_graph, class_group_box, class_hscroll_bar, class_line, class_list_box, class_mdi_client, class_menu,
    class_multi_line_edit, class_oval, class_radio_button, class_rectangle, class_round_rectangle,
    class_single_line_edit, class_user_object, class_vscroll_bar, class_edit_mask, class_picture_button};

constexpr std::string_view gridform_unset_answer = "?";

// The Modify Structure dialog's OK and Save As buttons.
constexpr int structure_ok = 3008;
constexpr int structure_save_as = 3007;

struct Entry {
    std::string name;
    const Kind* kind = nullptr;
};

// What an application holds, as "object / class / attribute" and its value.
using Values = std::map<std::string, std::string>;

// Line ends and the spaces that end lines are the painter's to write as it likes.
std::string normalised_script(std::string_view text)
{
    std::string lines;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        lines.append(line).append("\n");
    }
    while (lines.starts_with("\n"))
        lines.erase(0, 1);
    while (lines.ends_with("\n\n"))
        lines.pop_back();
    return lines;
}

class ApplicationSnapshot {
public:
    ApplicationSnapshot(ObContext& objects, std::string library)
        : objects_(objects)
        , library_(std::move(library))
    {
        const std::string libraries[] = {library_};
        OB_SET_LIBLIST(objects_, libraries);
    }

    Values take(const std::vector<Entry>& entries)
    {
        for (const Entry& entry : entries) {
            if (entry.kind->system_class == no_type)
                gridform(entry.name);
            else
                object(entry.name, entry.kind->system_class);
        }
        return std::move(values_);
    }

private:
    void put(const std::string& key, std::string value) { values_[key] = std::move(value); }

    std::string value_text(const OtValue& value, std::string_view type_name, std::string_view enum_name)
    {
        if (value.is_array()) {
            std::string items;
            for (const OtValue& item : OT_GET_ARRAY_VALUES(value))
                items += value_text(item, type_name, {}) + ";";
            return "{" + items + "}";
        }
        if (!enum_name.empty())
            return std::string(enum_name) + "!";
        if (value.is_null())
            return "null";
        switch (value.type) {
        case type_int:
        case type_boolean:
        case type_char:
            return std::to_string(value.as_int());
        case type_uint:
            return std::to_string(value.as_uint());
        case type_long:
            return std::to_string(value.as_long());
        case type_ulong:
            return std::to_string(value.as_ulong());
        case type_real:
            return fmt::format("{}", value.as_real());
        case type_double:
            return fmt::format("{}", value.as_double());
        case type_string:
            return value.text();
        default:
            break;
        }
        if (value.is_object())
            return value.instance_ref().is_none()
                ? "no object"
                : "object of " + OB_GET_OBINST_CLASS_NAME(objects_, value.instance_ref());
        return fmt::format("{} of type {}", value.datum(), type_name);
    }

    // The fields of an instance; those of the graph's axes and text attributes, which its create script
    // sets, with theirs.
    void instance_fields(const std::string& prefix, ObInstanceRef instance, int depth)
    {
        for (const ObVarInfo& field : OB_GET_OBINST_FIELD_INFO(objects_, instance)) {
            if (!field.value)
                continue;
            const std::string key = prefix + "." + field.name;
            put(key, field.type_name + " " + value_text(*field.value, field.type_name, field.value_name));
            const bool part_of_graph =
                equals_ignoring_case(field.type_name, "graxis") || equals_ignoring_case(field.type_name, "grdispattr");
            if (part_of_graph && depth < 3 && field.value->is_object() && !field.value->instance_ref().is_none())
                instance_fields(key, field.value->instance_ref(), depth + 1);
        }
    }

    void scripts(const std::string& prefix, ObClassId id)
    {
        const std::vector<std::string> events = OB_GET_ROUTINE_NAMES(objects_, id);
        // The create and destroy scripts are the painter's own to write; what they set is compared as values.
        for (std::size_t i = first_declared_event; i < events.size(); ++i) {
            const std::string text = normalised_script(OB_GET_ROUTINE_SRC(objects_, id, static_cast<int>(i)));
            if (!text.empty())
                put(prefix + " event " + events[i], text);
        }
        const std::vector<std::string> functions = OB_GET_FUNCTION_NAMES(objects_, id);
        for (std::size_t i = 0; i < functions.size(); ++i)
            put(prefix + " function " + functions[i],
                normalised_script(OB_GET_FUNCTION_SRC(objects_, id, static_cast<int>(i))));
        put(prefix + " instance variables", normalised_script(OB_GET_INSTVAR_SOURCE(objects_, id)));
        put(prefix + " prototypes", normalised_script(OB_GET_PROTOTYPE_SOURCE(objects_, id)));
    }

    void object(const std::string& name, ObTypeWord system_class)
    {
        const ObClassId id = OB_GLOBAL_REFERENCE_IN_LIB(objects_, name, library_, system_class);
        if (id.is_none()) {
            put(name, "missing");
            return;
        }
        OB_LOAD_GROUP_SOURCE(objects_, id.group);
        for (const auto& [shared, global, what] : {std::tuple{true, false, "shared"}, {false, true, "global"}}) {
            for (const ObVarInfo& variable : OB_GET_SHARED_VAR_INFO(objects_, id.group, shared, global))
                if (variable.value)
                    put(name + " " + what + " " + variable.name,
                        variable.type_name + " "
                            + value_text(*variable.value, variable.type_name, variable.value_name));
        }
        // The object's own class first, which for a non-visual object is of no system class listed.
        std::vector<ObTypeWord> kinds_in_group{id.type};
        kinds_in_group.insert(kinds_in_group.end(), std::begin(group_class_kinds), std::end(group_class_kinds));
        std::set<std::string> seen;
        for (const ObTypeWord kind : kinds_in_group) {
            for (const ObClassEntry& member : OB_GET_CLASSES_WITHIN_GROUP(objects_, id.group, kind)) {
                if (!seen.insert(member.name).second)
                    continue;
                const std::string prefix = name + " / " + member.name;
                scripts(prefix, member.class_id);
                const ObInstanceRef instance = kind == class_structure || kind == class_function
                    ? no_instance
                    : OB_CREATE_OBINST(objects_, member.class_id);
                if (instance.is_none()) {
                    for (const ObVarInfo& field : OB_GET_CLASS_FIELD_INFO(objects_, member.class_id))
                        if (field.value)
                            put(prefix + "." + field.name,
                                field.type_name + " " + value_text(*field.value, field.type_name, field.value_name));
                    continue;
                }
                instance_fields(prefix, instance, 0);
                OB_DESTROY_OBINST(objects_, instance);
            }
        }
    }

    std::vector<std::string> described_list(GfInstance& gridform, const std::string& request)
    {
        std::vector<std::string> items;
        const std::string answer = gf_describe(gridform, request);
        for (std::string_view rest = answer; !rest.empty();) {
            const std::size_t tab = rest.find('\t');
            items.emplace_back(rest.substr(0, tab));
            rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
        }
        return items;
    }

    void gridform(const std::string& name)
    {
        const std::string libraries[] = {library_};
        const GfHandle compiled = GFLOADLIBRARY(libraries, name, &objects_);
        if (!compiled) {
            put(name, "missing");
            return;
        }
        GfInstance& gridform = *compiled;
        // The syntax is the source itself, which is the painter's to write in its own form.
        for (const std::string& keyword : described_list(gridform, "gridform.attributes"))
            if (keyword != "attributes" && keyword != "objects" && keyword != "syntax")
                put(name + " gridform." + keyword, gf_describe(gridform, "gridform." + keyword));
        for (const std::string& object : described_list(gridform, "gridform.objects"))
            for (const std::string& keyword : described_list(gridform, object + ".attributes"))
                if (keyword != "attributes")
                    put(name + " " + object + "." + keyword, gf_describe(gridform, object + "." + keyword));
        for (int column = 1; column <= gridform.table.last_column(); ++column) {
            const std::string number = "#" + std::to_string(column);
            for (const std::string& keyword : described_list(gridform, number + ".attributes"))
                if (keyword != "attributes")
                    put(name + " " + number + "." + keyword, gf_describe(gridform, number + "." + keyword));
        }
    }

    ObContext& objects_;
    std::string library_;
    Values values_;
};

class UntouchedSave : public testing::Test {
protected:
    void SetUp() override
    {
        delete_file(environment_profile_path());
        database.run(from_utf8(read_file(source_path("samples/orders/orders.sql"))));
    }

    void TearDown() override
    {
        sys_clear_painter_registry();
        if (context) {
            context->connection.reset();
            sys_close_environment(*context);
        }
    }

    // Builds the folder into the library that the painters work on and into the one it is compared with.
    std::vector<Entry> build(std::string_view folder)
    {
        std::vector<SourceFile> files;
        std::vector<Entry> entries;
        for (const FileInfo& file : list_folder(folder)) {
            const std::string_view suffix = path_extension(file.name).substr(1);
            const auto kind = std::ranges::find(kinds, suffix, &Kind::suffix);
            if (kind == std::end(kinds))
                continue;
            files.push_back(parse_source_file(file.name, read_file(join_path(folder, file.name))));
            std::string name(path_stem(file.name));
            if (kind->painter == sys_painter_application)
                application = name;
            entries.push_back({std::move(name), &*kind});
        }
        // The application last, since its Save As makes the copy the current application.
        std::ranges::stable_sort(entries, {}, [](const Entry& entry) { return entry.kind - std::begin(kinds); });
        for (const std::string& library : {original, edited}) {
            delete_file(library);
            ProjectBuilder builder(library, database.connect_string());
            EXPECT_TRUE(builder.build_library(files)) << (builder.errors().empty() ? "" : builder.errors().front());
        }
        delete_file(copy);
        EXPECT_EQ(LMI_CREATE_LIBRARY(copy), LmiResult::ok);
        return entries;
    }

    void open_environment()
    {
        context = sys_open_environment({edited, application});
        ASSERT_TRUE(context);
        context->connection = database.connect();
        const std::string libraries[] = {edited, copy};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        ui.resize(context->frame, 1024, 768);
        sys_clear_painter_registry();
        pw_register_painter();
        pm_register_painter();
        dav_register_painter();
        pa_register_painter();
        ps_register_painter();
        pst_register_painter();
        pu_register_painter();
        ui.settle();
    }

    // In the Save dialog: the second library, from the search path's list or typed as a file.
    void choose_copy_library(HWND dialog)
    {
        if (const HWND libraries = GetDlgItem(dialog, pl_control::library_list);
            libraries && IsWindowVisible(libraries)) {
            const auto index = SendMessage(libraries, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(copy.c_str()));
            ASSERT_NE(index, LB_ERR) << copy << " in the search path";
            RECT item{};
            SendMessage(libraries, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&item));
            ui.click(libraries, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
            return;
        }
        const HWND file_name = GetDlgItem(dialog, file_dialog::name_edit);
        ASSERT_TRUE(file_name);
        ui.click(file_name);
        ui.settle();
        SendMessage(file_name, EM_SETSEL, 0, MAKELONG(0, -1));
        ui.type(copy);
    }

    // The Save dialog that Save As opened: the same name, or the application's anew, in the second library.
    void answer_save_as(const Entry& entry)
    {
        const HWND dialog = GetActiveWindow();
        ASSERT_TRUE(GetDlgItem(dialog, pl_control::name_edit)) << GetWindowText(dialog);
        // A new application is named anew; every other object keeps its name.
        if (entry.kind->painter == sys_painter_application) {
            ui.click(GetDlgItem(dialog, pl_control::name_edit));
            ui.type(entry.name);
        }
        EXPECT_EQ(GetDlgItemText(dialog, pl_control::name_edit), entry.name);
        choose_copy_library(dialog);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the Save dialog is still open";
    }

    // The painter's open may wait in a dialog of its own, so what it works with outlives this call.
    HWND open_sheet(const Entry& entry)
    {
        const auto opened = std::make_shared<HWND>();
        const PlObjectRequest request{.name = entry.name, .library = edited, .mode = PlOpenMode::Open};
        ui.start([this, opened, request, painter = entry.kind->painter] {
            *opened = sys_open_painter_command(*context, painter, &request);
        });
        ui.settle();
        return *opened;
    }

    // A structure is painted in a dialog, which OK saves and closes, and so does its Save As.
    void save_structure_then_copy(const Entry& entry)
    {
        for (const int button : {structure_ok, structure_save_as}) {
            open_sheet(entry);
            const HWND dialog = ui.find("Modify Structure");
            ASSERT_TRUE(dialog);
            ui.click(GetDlgItem(dialog, button));
            ui.settle();
            if (button == structure_save_as)
                answer_save_as(entry);
            EXPECT_FALSE(IsWindow(dialog));
        }
    }

    void save_untouched_then_copy(const Entry& entry)
    {
        SCOPED_TRACE(entry.name + "." + std::string(entry.kind->suffix));
        if (entry.kind->painter == sys_painter_structure)
            save_structure_then_copy(entry);
        else {
            const HWND sheet = open_sheet(entry);
            ASSERT_TRUE(sheet && IsWindow(sheet));
            ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
            ui.settle();
            // A painter may grey Save while nothing has changed; the menu then stays open.
            while (!open_popup_menus().empty())
                ui.press(VK_ESCAPE);
            ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save As..."}));
            ui.settle();
            answer_save_as(entry);
            ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Close"}));
            ui.settle();
            EXPECT_FALSE(IsWindow(sheet));
        }
        for (const ShownBox& box : ui.boxes())
            ADD_FAILURE() << box.caption << ": " << box.text;
    }

    void expect_every_object_keeps_its_values(std::string_view folder)
    {
        const std::vector<Entry> entries = build(folder);
        ASSERT_FALSE(HasFailure());
        open_environment();
        ASSERT_FALSE(HasFailure());
        for (const Entry& entry : entries) {
            save_untouched_then_copy(entry);
            // What a failed step left open is closed, so that the next object starts afresh.
            for (int left = 0; left < 5 && ui.is_running(); ++left)
                ui.press(VK_ESCAPE);
            ui.settle();
        }
        ObContext& objects = *context->ob_context;
        const Values before = ApplicationSnapshot(objects, original).take(entries);
        ASSERT_GT(before.size(), entries.size());
        for (const std::string& library : {edited, copy}) {
            SCOPED_TRACE(library);
            const Values after = ApplicationSnapshot(objects, library).take(entries);
            for (const auto& [key, value] : before) {
                const auto found = after.find(key);
                // What a Gridform's source left unset, the painter may write with the value it stands for.
                if (value == gridform_unset_answer && found != after.end())
                    continue;
                if (found == after.end())
                    ADD_FAILURE() << key << " was " << value << ", now it is gone";
                else if (found->second != value)
                    ADD_FAILURE() << key << " was " << value << ", now it is " << found->second;
            }
            for (const auto& [key, value] : after)
                if (!before.contains(key))
                    ADD_FAILURE() << key << " is new: " << value;
        }
    }

    const std::string original = scratch_path("original.kvl");
    const std::string edited = scratch_path("edited.kvl");
    const std::string copy = scratch_path("copy.kvl");
    std::string application;
    TestDatabase database;
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

TEST_F(UntouchedSave, TheSampleApplicationKeepsEveryValue)
{
    expect_every_object_keeps_its_values(source_path("samples/orders"));
}

TEST_F(UntouchedSave, TheDebuggingApplicationKeepsEveryValue)
{
    expect_every_object_keeps_its_values(source_path("tests/painters/round_trip/debugging"));
}

// User objects of each kind, a window that holds two of them and a window inherited from it.
TEST_F(UntouchedSave, UserObjectsAndInheritedWindowsKeepEveryValue)
{
    expect_every_object_keeps_its_values(source_path("tests/painters/round_trip/objects"));
}

} // namespace
} // namespace kv::test
