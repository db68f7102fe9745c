// The string table of the Gridform's own dialogs: their titles, labels and messages. A text with "%s"
// takes one argument in its place.
#pragma once

#include <string>
#include <string_view>

namespace kv {

enum class GfDialogText {
    ErrorCaption,
    HelpButton,
    // Specify Sort Columns
    SortTitle,
    SortKeysGroup,
    SortDeleteAllButton,
    SortAddButton,
    SortDeleteButton,
    SortInsertButton,
    SortInvalid,
    // Specify Retrieval Arguments
    ArgumentsTitle,
    ArgumentsGroup,
    ArgumentPositionHeading,
    ArgumentNameHeading,
    ArgumentTypeHeading,
    ArgumentValueHeading,
    ArgumentArrayType,
    ArgumentMissing,
    TypeString,
    TypeNumber,
    TypeDatetime,
    TypeDate,
    TypeTime,
    // Save Rows As
    SaveTitle,
    SaveNameLabel,
    SaveFormatGroup,
    SaveHeadersCheck,
    SaveUntitled,
    SaveCaption,
    SaveFolderMissing,
    SaveReplaceExisting,
    FormatExcel,
    FormatText,
    FormatCsv,
    FormatSylk,
    FormatWks,
    FormatWk1,
    FormatDif,
    FormatDbf2,
    FormatDbf3,
    FormatSqlSyntax,
    // Select Import File
    ImportTitle,
    ImportTabSeparatedFilter,
    ImportDbaseFilter,
};

std::string gf_dialog_text(GfDialogText id);
// The text with its "%s" replaced by the argument.
std::string gf_dialog_text(GfDialogText id, std::string_view argument);

} // namespace kv
