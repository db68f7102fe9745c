// The structure painter: one sheet per structure, whose variables are edited in a modal dialog of
// eight rows (name, data type, decimal places) and then compiled and stored, as a global structure
// of a library or as a structure declared within another object.
#pragma once

#include "frame/context.h"
#include "frame/sheets.h"
#include "typedefs/ids.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr int pst_global_structure = 1022;
inline constexpr int pst_object_structure = 1023;
inline constexpr ObTypeWord pst_structure_class = 16441;

struct PstVariable {
    int decimals = 0; // 0 to 18; only for "decimal"
    std::string type; // empty only for the blank row
    std::string name; // as typed, with any array bounds
    // What the stored text declares that the rows do not show: the type as written there ("blob {10}",
    // "decimal" without places), kept while the row's type and decimals stay as they were read, and
    // the initial value (" = 5"), kept with the row.
    std::string kept_type;
    std::string initial;
};

// The sheet's record; the state of its grid's scrolling, marker and checks is the dialog's own.
struct PstSheet : SysSheetData {
    bool inserting = false;
    bool new_structure = false;
    bool changed = false;
    HWND caller_sheet;
    HWND sheet_window;
    int painter_id = pst_global_structure;
    std::string library;
    std::string structure_name;
    ObClassId class_id;        // global: the structure's; within an object: the owner's
    ObClassId structure_class; // within an object: the chosen structure's
    ObGroupIndex group = no_group;
    int owner_kind = 14;
    SysPainterContext* context = nullptr;
    std::vector<PstVariable> variables;
};

// The painter's create entry. Painter id 1022: `request` is a PlObjectRequest or null; 1023: an
// ObClassId of the owning object.
HWND PST_CREATE(HWND caller, int painter_id, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PST_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
// Adds the data type names to a list box (`list` true) or a combo box; the result of the last add.
LRESULT PST_LOADDATATYPES(HWND window, bool list);
const std::vector<std::string_view>& pst_data_type_names();

void pst_register_painter();

// The fields that a structure's stored text declares one a line, in their order: each with its name as
// written (with any bounds), its type as written and its initial value. A line this reading does not
// follow is left out.
struct PstDeclaredField {
    std::string name;
    std::string type;
    std::string initial;
};
std::vector<PstDeclaredField> pst_declared_fields(std::string_view text);

// The source text, and the checks of the two typed columns: 0 when valid, else the message's text id.
std::string pst_build_structure_source(const std::vector<PstVariable>& variables, std::string_view name, bool global);
int pst_check_variable_name(
    SysPainterContext& context, const std::vector<PstVariable>& variables, std::string_view text);
int pst_check_decimals(std::string_view text);
// The first name that two rows hold, compared as the name check compares them; empty when none does.
std::string pst_repeated_name(const std::vector<PstVariable>& variables);
std::string_view pst_text(int id);

// Reading and saving, as the dialog does them; `owner` receives the messages.
bool pst_load_definition(PstSheet& sheet, HWND owner);
bool pst_save_structure(PstSheet& sheet, HWND owner, bool save_as);
// "Structure - name", with " for owner" for a structure within an object.
void pst_set_title(PstSheet& sheet, std::string_view name);
void pst_run_definition_dialog(PstSheet& sheet);
HINSTANCE pst_module();

} // namespace kv
