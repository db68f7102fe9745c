// What the report files share: the run's state, the page and line routines, and the listings
// that every kind of report prints through. One run at a time: the state is set up when a job
// starts and holds until it ends.
#pragma once

#include "painters/window/reports/reports.h"

#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "objmgr/objects.h"
#include "objmgr/reports.h"
#include "objmgr/source_entry.h"
#include "objmgr/value_queries.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "print/print.h"
#include "shared/date_time.h"
#include "shared/display_format.h"
#include "typedefs/ids.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <optional>
#include <span>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace kv::reports_detail {

constexpr std::string_view print_error = "Print error";
constexpr std::string_view start_failed = "Start print failed - check the printer";
constexpr std::string_view print_failed = "Print failed report terminated";
constexpr std::string_view quit_class = "WPrtQuit";
constexpr int cancel_button = 2;
constexpr int tab_width = 300;
constexpr int vtab_lines = 4;      // a vertical tab moves down as many lines
constexpr int menu_item_field = 6; // the Item array of a menu

// Fields of the system window class.
enum WindowField {
    wf_visible = 1,
    wf_x,
    wf_y,
    wf_width,
    wf_height,
    wf_enabled,
    wf_title_bar,
    wf_title,
    wf_menu_name,
    wf_control_menu = 11,
    wf_min_box,
    wf_max_box,
    wf_hscroll,
    wf_vscroll,
    wf_resizable,
    wf_border,
    wf_window_type,
    wf_window_state,
    wf_control,
    wf_back_color,
    wf_icon,
    wf_pointer,
    wf_units_per_line,
    wf_lines_per_page,
    wf_units_per_column,
    wf_columns_per_page,
};

// The page header that a page break prints.
enum class Kind { none = 0, window, menu, application, function, user_object, structure, query };

struct ReportState {
    std::array<bool, 8> first{};
    std::array<bool, 2> second{};
    std::string date, time;
    std::string entry;   // without suffix
    std::string library; // file name
    int page_width = 0, page_height = 0, line_spacing = 12;
    int page = 1;
    bool columns = false;
    std::array<int, 4> stops{0, 2000, 4000, 6000};
    bool cancelled = false;
    HWND cancel_window{};
    HWND owner{};
    PrpJobHandle job{};
    int font = 0; // the body font that headers and listings return to
    Kind kind = Kind::none;
    std::string title;      // of the current report's page headers
    bool directory = false; // the directory report spaces its date line apart
};

extern ReportState state;

enum Option {
    window_picture,
    window_attributes,
    window_scripts,
    window_objects,
    window_objects_attributes,
    window_objects_scripts,
    menu_attributes,
    menu_scripts
};

inline bool option(Option which)
{
    return state.first[which];
}

// A control of the object being reported, as its listing names it.
struct ReportControl {
    std::string kind; // "CheckBox", "User Object", ...
    std::string name; // of the control's class
    ObInstanceRef instance = no_instance;
    ObClassId id;
    ObTypeWord system_class = no_type;
};

// How a control's heading names an inherited control: as a control of an inherited window, or as the
// user object being reported, with its ancestor.
enum class HeadingForm { in_window, object_itself };

struct LoadedObject {
    ObGroupIndex group = no_group;
    ObClassId id;
    ObInstanceRef instance = no_instance;
};

void page_header();
void next_page();
void flow(std::string_view text);
void flow_text(int before, std::string_view text, int after);
bool check_page(int lines);
void wrap_line(std::string_view text);
void line(std::string text);
void text_block(std::string_view text);
int match_word(std::string_view text, std::string_view keyword);
void status(std::string_view text);
void error_box();
void begin_report(Kind kind, std::string title);
std::string_view declaration_body(std::string_view text);
void list_declarations(std::string_view heading, const std::string& source);
void list_script(std::string_view source);
void list_scripts(ObContext& objects, ObClassId id);
std::string value_text(const OtValue& value, std::string_view type);
void list_object_functions(ObContext& objects, ObClassId id);
void list_object_structures(ObContext& objects, ObGroupIndex group);
std::string field_by_name(ObContext& objects, ObInstanceRef instance, std::string_view name);
int int_by_name(ObContext& objects, ObInstanceRef instance, std::string_view name);
std::vector<ObInstanceRef> controls_of(ObContext& objects, ObInstanceRef instance, int field);
void list_items(ObContext& objects, ObInstanceRef instance, int field);
void list_controls(ObContext& objects, ObInstanceRef owner, int field);
std::string_view control_kind_name(ObTypeWord system_class);
ReportControl read_report_control(ObContext& objects, ObInstanceRef instance);
void list_control_heading(ObContext& objects, const ReportControl& control, HeadingForm form);
void list_control(ObContext& objects, const ReportControl& control, bool with_attributes, HeadingForm form);
void list_custom_user_object(ObContext& objects, ObInstanceRef instance);
void print_picture(SysPainterContext& context, ObInstanceRef window);
void print_user_object_picture(SysPainterContext& context, ObInstanceRef instance);
void body_fonts(SysPainterContext& context);
ObTypeWord class_of_suffix(std::string_view suffix);
LoadedObject load_object(ObContext& objects, std::string_view library, std::string_view name, ObTypeWord type);
std::string heading_of(ObContext& objects, std::string_view kind, const std::string& name, ObClassId id);
void window_attribute_lines(ObContext& objects, ObInstanceRef w);
void report_window(SysPainterContext& context, const LoadedObject& loaded);
void list_drop_down(ObContext& objects, const std::string& owner, ObInstanceRef instance);
void report_menu(SysPainterContext& context, const LoadedObject& loaded);
void report_user_object(SysPainterContext& context, const LoadedObject& loaded);
int print_object(SysPainterContext& context, std::string_view entry, std::string_view suffix);
void print_source(Kind kind, std::string_view title, std::string_view entry);
std::optional<std::string> read_entry_source(std::string_view entry);
void list_structure_blocks(std::span<const ObSourceBlock> blocks);
void list_function_block(std::string_view text);
void print_reference_node(const ObReportNode& node, int indent);
void report_application(SysPainterContext& context, std::string_view entry);
void report_function(SysPainterContext& context, std::string_view entry);
int print_entry(SysPainterContext& context, std::string_view entry);
void read_options(SysPainterContext& context);
bool start_run(SysPainterContext& context, HWND owner);
int end_run(SysPainterContext& context);
int print_directory(SysPainterContext& context, const std::string& file);
HWND print_entry_point(HWND caller, int mode, LPARAM, const void* request, SysPainterContext& context);
HWND print_library_entry_point(HWND caller, int, LPARAM, const void* request, SysPainterContext& context);

} // namespace kv::reports_detail
