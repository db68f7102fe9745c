// The functions through which other libraries reach a Gridform window's items, columns, connection and searches.
//
// Rows and columns count from 1. A column above 1000 is a computed field, once GFGETCOLUMNNUMBER has given that
// number. Results are 0, a count or a row, or one of the codes below; any function answers gf_bad_argument for a
// window that is no Gridform. Texts come back whole, so only items have a length function.
#pragma once

#include "gf/data/requests.h"
#include "gf/definition/row_store.h"
#include "platform/types.h"

#include <span>

namespace kv {

struct DbiSession;
struct GfInstance;

constexpr int gf_ok = 0;
constexpr int gf_bad_row = -1; // also: a script destroyed the window meanwhile
constexpr int gf_bad_column = -2;
constexpr int gf_no_rows = -3;
constexpr int gf_bad_type = -4;
constexpr int gf_bad_argument = -5;
constexpr int gf_null_value = -6;
constexpr int gf_bad_expression = -7;

// Items

int GFGETITEMSTRING(HWND window, int32_t row, int column, std::string& text, GfBuffer buffer = GfBuffer::Primary,
    bool original = false);
int GFGETITEMDOUBLE(
    HWND window, int32_t row, int column, double& value, GfBuffer buffer = GfBuffer::Primary, bool original = false);
int GFGETITEMDECIMAL(
    HWND window, int32_t row, int column, Decimal& value, GfBuffer buffer = GfBuffer::Primary, bool original = false);
int GFGETITEMDATETIME(HWND window, int32_t row, int column, ShrDateTime& value, GfBuffer buffer = GfBuffer::Primary,
    bool original = false);
int GFGETITEMLENGTH(HWND window, int32_t row, int column, GfBuffer buffer = GfBuffer::Primary, bool original = false);
int GFGETITEMTYPE(HWND window, int column); // a GfType

// No value is a null. Nothing is validated or rounded.
int GFSETITEMSTRING(HWND window, int32_t row, int column, std::optional<std::string_view> text);
int GFSETITEMDOUBLE(HWND window, int32_t row, int column, std::optional<double> value);
int GFSETITEMDECIMAL(HWND window, int32_t row, int column, std::optional<Decimal> value);
int GFSETITEMDATETIME(HWND window, int32_t row, int column, std::optional<ShrDateTime> value);

// Column 0 is the row. An item has only the first two.
enum GfItemStatus : int { gf_not_modified = 0, gf_modified = 1, gf_new = 2, gf_new_modified = 3 };
int GFGETITEMSTATUS(HWND window, int32_t row, int column, GfBuffer buffer);
int GFSETITEMSTATUS(HWND window, int32_t row, int column, GfBuffer buffer, int status);
int32_t GFGETNEXTMODIFIEDROW(HWND window, int32_t row, GfBuffer buffer);
int GFCLEARORIGINALVALUES(HWND window);

// Columns

int GFGETCOLUMNNUMBER(HWND window, std::string_view name); // 0 for an unknown name
int GFGETCOLUMNTYPE(HWND window, int column);              // a GfType; a timestamp is a string
int GFGETCOLUMNFORMAT(HWND window, int column, std::string& text);
int GFSETCOLUMNFORMAT(HWND window, int column, std::string_view text);
int GFGETCOLUMNVALIDATION(HWND window, int column, std::string& text);
int GFSETCOLUMNVALIDATION(HWND window, int column, std::string_view text);

// Entries of the code table, counted from 1: a display value, or that, a tab and a data value.
int GFGETCOLUMNVALUE(HWND window, int column, std::string& text, int index);
int GFSETCOLUMNVALUE(HWND window, int column, std::string_view text, int index);
int GFRESETCOLUMNVALUES(HWND window, int column);

// The connection that the Gridform makes for itself, for each operation, when it was lent no session

int GFGETDBVENDOR(HWND window, std::string& text);
int GFGETDBLOGID(HWND window, std::string& text);
int GFGETDBLOGPASS(HWND window, std::string& text);
int GFGETDBSERVER(HWND window, std::string& text);
int GFGETDBDATABASE(HWND window, std::string& text);
int GFGETDBUSERID(HWND window, std::string& text);
int GFGETDBDATABASEPASS(HWND window, std::string& text);
int GFGETDBPARM(HWND window, std::string& text);
int GFSETDBVENDOR(HWND window, std::string_view text);
int GFSETDBLOGID(HWND window, std::string_view text);
int GFSETDBLOGPASS(HWND window, std::string_view text);
int GFSETDBSERVER(HWND window, std::string_view text);
int GFSETDBDATABASE(HWND window, std::string_view text);
int GFSETDBUSERID(HWND window, std::string_view text);
int GFSETDBDATABASEPASS(HWND window, std::string_view text);
int GFSETDBPARM(HWND window, std::string_view text);

// Lends a session. The lender takes it back, with GFRESETTRANS or GFM_RESET_TRANS, before it destroys it.
int GFSETTRANS(HWND window, DbiSession* session);
int GFRESETTRANS(HWND window);

int32_t GFRETRIEVE(HWND window, const GfRetrievalArguments* arguments = nullptr, bool asynchronous = false);
// 1; gf_no_rows when nothing is running; gf_bad_expression when the session reports an error.
int GFDBCANCEL(HWND window);

// During GFN_DBERROR: the error's code, and its text.
int32_t GFGETDBERROR(HWND window, std::string& text);

// During GFN_SQL and GFN_DBERROR: the statement; and in an update its row and that row's GfBuffer.
std::optional<std::string> GFSQLGETSYNTAX(HWND window);
int GFSQLSETSYNTAX(HWND window, std::string_view text);
int32_t GFUPDATESQLGETROW(HWND window);
int GFUPDATESQLGETQ(HWND window);

// Searching and grouping

// The first row from `start` towards `end`, in either direction, for which the expression is true; or 0.
int32_t GFFIND(HWND window, std::string_view expression, int32_t start, int32_t end);
// The first row from `start` on that begins a group of that level or an outer one; else the row count.
int32_t GFFINDGROUPCHANGE(HWND window, int32_t start, int level);
int GFGROUPCALC(HWND window);
// Searches from `row` and `column`, and leaves in them the next required item that is null, or zeros.
int GFFINDREQUIRED(HWND window, GfBuffer buffer, int32_t& row, int& column, std::string& name, bool modified_only);

// Sharing

int GFSHAREDATA(HWND primary, HWND secondary);
int GFSHAREDATAOFF(HWND window);

// The instance

GfInstance* GFGETPROGRAM(HWND window);
int GFSETLIBRARY(GfInstance* instance, std::span<const std::string> libraries);
// Writes to a file how many rows each buffer holds and how much memory they take.
int GFSTORAGEDUMP(HWND window, std::string_view file_name);

} // namespace kv
