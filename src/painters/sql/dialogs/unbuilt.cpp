// Dialogs that this version of the painter does not have yet. Each tells the user so and changes nothing.
#include "painters/sql/dialogs/dialogs.h"
#include "platform/user/message_box.h"

#include <string>

namespace kv {

namespace {

void tell_unbuilt(HWND owner, std::string_view dialog)
{
    MessageBox(owner, "The " + std::string(dialog) + " dialog is not available in this version.", "SQL Painter",
        MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

PdvComputeResult pdv_computed_column_dialog(HWND owner, PdvDialogScope&, PdvColumn*&)
{
    tell_unbuilt(owner, "Computed Column");
    return PdvComputeResult::Nothing;
}

PdvComputedListChoice pdv_computed_columns_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Computed Columns");
    return {};
}

bool pdv_grouping_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Grouping Columns");
    return false;
}

bool pdv_table_alias_add(PdvTable&, const PdvDialogScope&)
{
    tell_unbuilt({}, "Table Alias");
    return false;
}

void pdv_table_alias_remove(const PdvTable&, const PdvDialogScope&)
{
    tell_unbuilt({}, "Table Alias");
}

bool pdv_column_alias_default(HWND owner, PdvDialogScope&, PdvColumn&)
{
    tell_unbuilt(owner, "Alias");
    return false;
}

void pdv_column_alias_remove(PdvColumn& column)
{
    column.alias.clear();
}

bool pdv_alias_dialog(HWND owner, PdvDialogScope&, PdvColumn&)
{
    tell_unbuilt(owner, "Alias");
    return false;
}

bool pdv_column_aliases_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Modify Column Aliases");
    return false;
}

std::string pdv_proposed_alias(std::string_view expression)
{
    tell_unbuilt({}, "Alias");
    return std::string(expression);
}

PdvStepResult pdv_cursor_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Select Declared Cursor");
    return {};
}

bool pdv_cursor_build(PdvDialogScope&)
{
    tell_unbuilt({}, "Select Declared Cursor");
    return false;
}

PdvUnionChoice pdv_union_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Select Union");
    return {};
}

void pdv_open_union_member(const PdvStatementGraph&, PdvStatementGraph&, const PdvTableOpener&)
{
    tell_unbuilt({}, "Union Member");
}

bool pdv_check_union_compatible(HWND owner, const PdvDialogScope&, const PdvStatementGraph&, const PdvStatementGraph&)
{
    tell_unbuilt(owner, "Union Member");
    return false;
}

PdvStepResult pdv_into_variables_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Into Variables");
    return {};
}

bool pdv_check_into_variables(HWND owner, const PdvDialogScope&)
{
    tell_unbuilt(owner, "Into Variables");
    return false;
}

PdvValuesResult pdv_column_values_dialog(HWND owner, PdvDialogScope&, PdvValuesWork&)
{
    tell_unbuilt(owner, "Column Values");
    return {};
}

bool pdv_sort_order_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Sort Order");
    return false;
}

PdvStepResult pdv_procedure_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Select Procedure");
    return {};
}

PdvStepResult pdv_parameters_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Parameters");
    return {};
}

} // namespace kv
