// One open Gridform painter: the definition being designed, where it is stored, and what the painter's
// windows need to know of it. The painter's sheet keeps it in its window record; nothing is module-wide.
#pragma once

#include "dbi/kvselect.h"
#include "painters/gridform/library_entries.h"
#include "painters/gridform/model.h"
#include "platform/types.h"

#include <functional>
#include <optional>
#include <string>

namespace kv {

struct SysPainterContext;

enum class DavPainterMode : std::uint8_t { gridform, report };

// A SELECT that the SQL painter handed back for a new object; the object is built once that painter has closed.
struct DavNewSelect {
    std::string statement;
    DbiArgumentList arguments;
};

struct DavPainterContext {
    const SysPainterContext* environment = nullptr;
    HWND painter_window{};
    HWND caller_sheet{};                    // the sheet that linked itself to this painter
    HWND child_painter{};                   // the SQL painter this one waits for
    bool editing_data_source = false;       // that painter edits the statement of the object shown, not a new one
    std::optional<DavNewSelect> new_select; // what it handed back for a new object, until it closes
    DavPainterMode mode = DavPainterMode::gridform;

    DavGridformModel model;
    std::optional<DavObjectName> object_name; // none while untitled
    std::optional<DavObjectName> save_target; // chosen in the Save As dialog
    bool tab_order_mode = false;
    bool connected = false; // the painter signed on, and signs off when it closes
    int new_style = 0;      // the presentation style of the new object that the SQL painter's statement builds
    DbiArgumentList pending_arguments; // the retrieval arguments of the new object

    // "Gridform", or "Report" in Report mode: the caption of the painter's boxes and the first word of
    // its sheet's title.
    std::string caption() const { return mode == DavPainterMode::report ? "Report" : "Gridform"; }
    bool untitled() const { return !object_name.has_value(); }
};

inline constexpr std::string_view dav_untitled_name = "(untitled)";

// "Gridform - d_emp_list": the entry's name in lower case, or the untitled name.
std::string dav_sheet_title(const DavPainterContext& context);

// Before the sheet closes: when the definition changed or was never saved, asks whether to save it, and
// saves through `save` on Yes. True when the closing must stop: Cancel, or a save that failed.
bool dav_ask_to_save(const DavPainterContext& context, const std::function<bool()>& save);

} // namespace kv
