// What one painter hands another's create entry through the registry, when it is more than the
// PlObjectRequest that names an object. They sit here, below every painter, so that a painter can
// open another without linking against it.
#pragma once

#include "dbi/kvselect.h"
#include "frame/messages.h"
#include "gf/window/control.h"
#include "typedefs/ids.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// PS_CREATE's request for event scripts and object functions. It is copied: nothing in it is kept
// by address.
struct PsCreateRequest {
    // Tells the caller that its object changed; event scripts and object functions. It may outlive
    // the caller's sheet, and then does nothing.
    std::function<void()> mark_caller_modified;
    ObClassId object_class;
    // A global function: the function's name and library, and whether it is to be made.
    const PlObjectRequest* object = nullptr;
    // An object function to open at once, as a compile error's Go To does, instead of asking which.
    std::string function_name;
};

// PS_DECLVARIABLEDLG's request from other painters: which variables of which class. The answer is the
// dialog's: 1 stored, 2 cancelled, 3 and 4 to paste a cursor or procedure from the SQL painter.
enum class PsVariableScope { global = 0, shared = 1, instance = 2 };
// What the dialog leaves with its caller when the user goes to paste SQL, and finds again when the
// caller opens it once more: its unfinished text and selection, and the statement to put there.
struct PsVariablesWaiting {
    bool returning = false;
    std::string saved_text;
    int selection_start = 0;
    int selection_end = 0;
    std::optional<std::string> pasted_text;
};
struct PsVariablesRequest {
    PsVariableScope scope = PsVariableScope::instance;
    ObClassId class_id;                    // for global variables, the application's
    PsVariablesWaiting* waiting = nullptr; // the caller's, kept across a paste; none when it pastes nothing
};

// PGFT_CREATE's request in modes 1030 to 1033: a compiled Gridform to preview.
struct PgftPreviewRequest {
    GfHandle definition;
    std::optional<std::string> title; // "GridformTest" without one
    std::uint16_t flags = 0;
};

// One entry of PW_PRINT's request, a std::vector of them; the mode is the number of copies.
struct PwReportEntry {
    std::string library;
    std::string entry; // with its suffix, "w_main.srw"
};

// PL_BROWSER's request: the class whose script is edited, or none, and where the caller keeps its
// object browser between runs, so that the lists it built stay cached; the browser goes with the
// caller's record. The answer is 5 when Paste left text on the clipboard, 1 when cancelled.
struct PlBrowserRequest {
    ObClassId edited;
    std::shared_ptr<void>* keep = nullptr;
};

// PGFPREVIEWOBJECTS's request: the attributes of a Gridform entry and of its named objects, one line
// each ("gridform" or the object's name, then its attributes, separated by tabs). The answer is the
// caller's window when `description` was filled, none when the entry could not be loaded.
struct PgfPreviewObjectsRequest {
    std::vector<std::string> libraries;
    std::string entry; // the Gridform's name, "d_orders"
    mutable std::optional<std::string> description;
};

// DAV_PRINTLIBRARYENTRY's request: a Gridform entry printed into a print job that the caller runs, on
// pages of its own. `cancel` is the caller's Cancel window; once it is gone printing stops.
struct DavPrintEntryRequest {
    std::string library;
    std::string entry; // with its suffix, "d_orders.srd"
    HWND cancel;
    HDC printer;
};

// PDV_CREATE's request, for every caller but the library painter (which hands a PlObjectRequest for a
// query entry) and the SQL painter itself. The registry's value is the object-manager group whose
// variables a pasted statement may name; a caller that has none passes 0 and may pass no request.
struct PdvCreateRequest {
    int caller_kind = 0;                      // 0; 1016 the database administration; 1027 a Gridform report
    std::string log_file;                     // the database painter's activity log, while it is on
    std::optional<DbiArgumentList> arguments; // a Gridform data source's retrieval arguments
    std::string statement;                    // the data source being edited: KVSELECT text or SQL
    std::string title;                        // the sheet's title; empty for the painter's own
};

// What the SQL painter hands its caller with sysm_link_result (lParam points at it, for the call).
struct PdvTextResult {
    std::string log_file; // the log a view was written to
    std::optional<DbiArgumentList> arguments;
    std::string statement; // the SQL, or a Gridform data source's KVSELECT text; empty for a view
    std::string view_name; // a created view; empty when it was only logged
    int widest_line = 0;   // of a created view's text, in pixels
    // The statement, the options, the dialogs changed; the painter closed for its Gridform.
    std::array<bool, 4> changes{};
};

} // namespace kv
