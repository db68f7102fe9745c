// The parts of a crosstab placed among a Gridform's other objects, and its popup menu's commands: the headings,
// the summaries and the look of each column, its title, its border and its definition. The crosstab's column 0 is
// its rows' and takes the first of the object's crosstab columns; each value's column takes the next one. In a
// summary or a heading "@col" stands for the value column.
#pragma once

#include "painters/gridform/objects/edit_style_command.h"
#include "painters/gridform/sheet/sheet.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum DavCrosstabCommand : int {
    dav_cmd_crosstab_title = 3145,
    dav_cmd_crosstab_define = 3245,
    dav_cmd_crosstab_no_border = 3248,
    dav_cmd_crosstab_box = 3249,
    dav_cmd_crosstab_resize = 3250,
    dav_cmd_crosstab_summaries = 3251,
    dav_cmd_crosstab_delete_summaries = 3252,
    dav_cmd_crosstab_header = 3253,
};

// What the popup menu asks of the part under the click.
struct DavCrosstabInfo {
    bool title_shown = false;
    std::string name; // the part's expression: its value's, or the rows'
    bool value_column = false;
    bool rows_column = false;
    bool has_summaries = false; // the part's column
    int row_expressions = 0;
};
DavCrosstabInfo dav_crosstab_info(const DavDesignObject& crosstab, const DavTableDesc& table, GfdCrosstabPart part);

// The expressions of a list, as the data source's columns verify them; none when it does not verify.
std::vector<std::string> dav_crosstab_expressions(const DavTableDesc& table, std::string_view list);

// A font kept as attribute texts, as a crosstab keeps its own and each of its columns'.
DavFont dav_attribute_font(const DavAttributeList& list);
void dav_set_attribute_font(DavAttributeList& list, const DavFont& font);

// Whether any column of the crosstab has summaries.
bool dav_crosstab_has_summaries(const DavCrosstabPart& crosstab);

// The Summary and Label Definition dialogs on a part's column; 1 when it changed (the model is then modified), 0
// when cancelled.
int dav_crosstab_summary(DavGridformModel& model, int id, GfdCrosstabPart part, const DavDialogEnvironment& where);
int dav_crosstab_header(DavGridformModel& model, int id, GfdCrosstabPart part, const DavDialogEnvironment& where);

// The display format of a value's cells, in the formats dialog of the value's type; 1 when one was chosen.
int dav_crosstab_format(DavGridformModel& model, int id, GfdCrosstabPart part, const DavDialogEnvironment& where);

// The definition dialog on a placed crosstab, offering the data source's columns; its crosstab columns then follow
// its values. 1 when confirmed.
int dav_define_placed_crosstab(DavGridformModel& model, int id, const DavDialogEnvironment& where);

// The commands of a crosstab's popup menu while one crosstab is selected; false for any other.
bool dav_crosstab_command(DavSheet& sheet, int command);

} // namespace kv
