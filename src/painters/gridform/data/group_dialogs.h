// Sort orders and group levels: lists of expressions edited one a row in an embedded Gridform, with the
// table's columns offered in a drop-down; the page header of a new Group-style object; and the group
// levels of the definition being designed.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

struct SysPainterContext;
struct DavPainterContext;

struct DavGroupRecord {
    std::vector<std::string> items;
    int level = -1; // from 0; -1 for a new level
    bool new_page = false, reset_page_count = false;
    bool columns_only = false; // the first group of a new object: only column names are accepted
};

// The Specify Group dialog. True when confirmed; the record then holds the items and options.
bool dav_group_dialog(
    HWND owner, const SysPainterContext* environment, const DavTableDesc& table, DavGroupRecord& record);

// The Specify Sort Columns dialog. True when confirmed; `sort` then holds the new items, none when empty.
bool dav_sort_dialog(HWND owner, const SysPainterContext* environment, const DavTableDesc& table,
    std::optional<std::vector<DavSortItem>>& sort);

// The Specify Page Header dialog: the text typed, not yet escaped; nothing when cancelled.
std::optional<std::string> dav_page_header_dialog(
    HWND owner, const SysPainterContext* environment, std::string_view initial);

// A tilde before every double quote and every tilde.
std::string dav_escape_title(std::string_view text);

// For a new Group-style object: asks for the page header and the first group, and appends the title and
// group clauses to the style text. False when a dialog was cancelled or an item names no column (the
// clause is then still closed).
bool dav_new_group_clause(
    DavPainterContext& context, const DavTableDesc& table, std::string_view page_header, std::string& style);

// The &Sort... command; true when the user confirmed.
bool dav_edit_sort(DavPainterContext& context);

// Creates (level -1) or edits a group level of the model; true when confirmed. A new level gets empty header
// and trailer bands.
bool dav_edit_group(DavPainterContext& context, int level);
// Deletes a level with its bands and the objects on them; the later levels move up.
void dav_delete_group(DavPainterContext& context, int level);

} // namespace kv
