// The library painter's sheet: a bar of places (the folders a listing starts from) above one
// owner-drawn list, which is the tree of the current place's folders, their library files, and
// the entries of the libraries opened in it.
//
// The tree is kept as items; the list shows them in order, one row each, and is rebuilt from the
// tree after every change, which costs O(rows).
#pragma once

#include "frame/sheets.h"
#include "painters/library/dialogs/search.h"
#include "painters/library/entry_listing.h"
#include "painters/library/operations.h"
#include "platform/gdi/scoped.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv {

struct PlTreeItem {
    PlTreeKind kind = PlTreeKind::closed_directory;
    int level = 0;
    std::string name; // a folder or library file name, or an object name
    std::string path; // a folder ending in '/', a library file, or the entry
    std::string comment;
    PlListedEntry entry; // for entries
    PlTreeItem* parent = nullptr;
    std::vector<std::unique_ptr<PlTreeItem>> children;
};

struct PlSheet : SysSheetData {
    SysPainterContext* context = nullptr;
    HWND window;
    HWND tree;
    WNDPROC tree_procedure = nullptr; // the list box's own, under the right-button subclass
    std::vector<std::string> places;
    std::size_t current_place = 0;
    std::unique_ptr<PlTreeItem> root;
    std::vector<PlTreeItem*> rows; // the list's rows, in order
    PlIncludeFilter filter;
    bool delete_prompt = true;
    bool show_comments = true;
    bool show_dates = true;
    bool show_sizes = true;
    std::uint64_t listed_changes = 0; // lmi_change_count when every open library was last listed
    bool keep_backups = true;
    bool source_connected = false;
    std::string search_text;
    PlSearchOptions search_options;
    PlMatchResults matches; // of the last search, to come back after Go To Painter
    int bar_height = 0;
    int row_height = 16;
    std::shared_ptr<void> browser;                           // the object browser, once it was opened
    std::map<std::pair<int, bool>, Owned<HBITMAP>> pictures; // by kind, and whether on a selected row
};

HWND PL_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PL_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
PlSheet* pl_sheet(HWND window);

// The tree's items, for the commands and for tests.
PlTreeItem* pl_find_item(PlSheet& sheet, std::string_view path);
// Opens the folders down to the library, and the library itself; null when it is not there.
PlTreeItem* pl_show_library(PlSheet& sheet, std::string_view library);
// The row of an item in the list, or -1.
int pl_row_of(const PlSheet& sheet, const PlTreeItem* item);
// Lists every open library again, or those named.
void pl_refresh(PlSheet& sheet, const std::set<std::string>* libraries);

} // namespace kv
