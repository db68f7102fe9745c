// The texts of the Gridform's dialogs, one row each, looked up by a linear search: the table is short and
// read only when a dialog opens or a message is shown.
#include "gf/dialogs/dialog_texts.h"

#include <algorithm>

namespace kv {
namespace {

struct DialogTextRow {
    GfDialogText id;
    std::string_view text;
};

using enum GfDialogText;

constexpr DialogTextRow dialog_texts[] = {
    {ErrorCaption, "Gridform Error"},
    {HelpButton, "&Help"},
    {SortTitle, "Specify Sort Columns"},
    {SortKeysGroup, "Sort Item Expressions"},
    {SortDeleteAllButton, "D&elete All"},
    {SortAddButton, "&Add"},
    {SortDeleteButton, "&Delete"},
    {SortInsertButton, "&Insert"},
    {SortInvalid, "Sort statement is invalid."},
    {ArgumentsTitle, "Specify Retrieval Arguments"},
    {ArgumentsGroup, "Argument"},
    {ArgumentPositionHeading, "Position"},
    {ArgumentNameHeading, "Name"},
    {ArgumentTypeHeading, "Type"},
    {ArgumentValueHeading, "Value"},
    {ArgumentArrayType, "%s Array"},
    {ArgumentMissing, "Please supply argument '%s' with a value."},
    {TypeString, "String"},
    {TypeNumber, "Number"},
    {TypeDatetime, "Datetime"},
    {TypeDate, "Date"},
    {TypeTime, "Time"},
    {SaveTitle, "Save Rows As"},
    {SaveNameLabel, "&Save Rows As:"},
    {SaveFormatGroup, "&File Format"},
    {SaveHeadersCheck, "&Include Headers"},
    {SaveUntitled, "untitled"},
    {SaveCaption, "Gridform"},
    {SaveFolderMissing, "The folder '%s' does not exist."},
    {SaveReplaceExisting, "Replace existing '%s'?"},
    {FormatExcel, "&Excel"},
    {FormatText, "&Text"},
    {FormatCsv, "&CSV"},
    {FormatSylk, "S&YLK"},
    {FormatWks, "&WKS"},
    {FormatWk1, "WK&1"},
    {FormatDif, "&DIF"},
    {FormatDbf2, "DBF &2"},
    {FormatDbf3, "DBF &3"},
    {FormatSqlSyntax, "S&QL Syntax"},
    {ImportTitle, "Select Import File"},
    {ImportTabSeparatedFilter, "Tab separated file(.txt)"},
    {ImportDbaseFilter, "Dbase II & III(.dbf)"},
};

} // namespace

std::string gf_dialog_text(GfDialogText id)
{
    const auto found = std::ranges::find(dialog_texts, id, &DialogTextRow::id);
    return found == std::end(dialog_texts) ? std::string() : std::string(found->text);
}

std::string gf_dialog_text(GfDialogText id, std::string_view argument)
{
    std::string text = gf_dialog_text(id);
    if (const auto place = text.find("%s"); place != std::string::npos)
        text.replace(place, 2, argument);
    return text;
}

} // namespace kv
