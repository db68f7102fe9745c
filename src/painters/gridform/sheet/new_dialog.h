// The New dialog: the data source and the presentation style of a new Gridform, and what the painter does
// with them.
#pragma once

#include "painters/gridform/source/new_source.h"

#include <optional>
#include <string_view>

namespace kv {

struct DavSheet;

enum class DavDataSource : int {
    sql_select = 1,
    query = 2,
    stored_procedure = 3,
    external = 4,
    quick_select = 5,
};

struct DavNewChoice {
    DavDataSource source = DavDataSource::quick_select;
    DavPresentation style = DavPresentation::tabular;
};

// The SQL painter's mode in which it hands back a SELECT for a new object.
inline constexpr int dav_sql_select_mode = 1009;

// What the Generation Options dialog was opened with, kept under its window property "PNEWODLG" while it runs.
struct DavOptionsRequest {
    HWND owner;
    const SysPainterContext* environment;
    int style;
};
inline constexpr std::string_view dav_options_property = "PNEWODLG";

// The Generation Options dialog: the colours and borders of the texts and columns that New gives a style.
// False only when the dialog could not be shown.
bool PGFNEWOPTIONSDLG(HWND owner, const SysPainterContext* environment, int style, int unused);

// Starts from the profile's last choices and stores the confirmed ones; nothing when cancelled. The Stored
// Procedure source is offered only when `stored_procedures` is set.
std::optional<DavNewChoice> dav_new_dialog(
    const SysPainterContext* environment, HWND owner, std::string_view caption, bool stored_procedures);

// Runs the New dialog and builds the new object from the chosen source; true when the sheet shows one.
bool dav_new_object(DavSheet& sheet);

struct PdvTextResult;
// The SQL painter that SQL Select opened hands back its SELECT: the new object is generated from it.
void dav_take_sql_select(DavSheet& sheet, HWND painter, const PdvTextResult& result);
// The SQL painter has gone: the sheet takes input again.
void dav_sql_painter_ended(DavSheet& sheet, HWND painter);

} // namespace kv
