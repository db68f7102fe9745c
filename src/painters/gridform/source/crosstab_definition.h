// A crosstab's three lists of expressions (its columns, rows and values), the dialog that edits them, and the
// building of a Crosstab-style Gridform from retrieved rows: the crosstab's columns are the distinct values that
// the data holds, so its layout can only be made once rows were read.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <optional>
#include <string>

namespace kv {

struct DbiSession;
struct DavPainterContext;
struct SysPainterContext;

enum class DavCrosstabAnswer { cancelled = 0, rebuild = 1, confirmed = 2 };

// The Crosstab Definition dialog on the crosstab's lists, offering the columns of `source`. With `report_crosstab`
// the crosstab fills the whole Gridform; `has_summaries` refuses more than one row expression otherwise. The lists
// change only when confirmed.
DavCrosstabAnswer dav_crosstab_define(HWND owner, const SysPainterContext* environment, const DavTableDesc& source,
    DavCrosstabPart& crosstab, bool report_crosstab, bool has_summaries = false);

// The columns of the data source's result set, from the database; nothing, having said why, when the statement
// cannot be prepared or described.
std::optional<DavTableDesc> dav_crosstab_describe_source(DbiSession& session, const DavTableDesc& table);

// The source of a crosstab Gridform laid out from the rows that `source` retrieves, after the Crosstab Retrieval
// dialog; nothing when cancelled, when no row came or when the source cannot be compiled.
std::optional<std::string> dav_crosstab_from_rows(HWND owner, const SysPainterContext* environment, DbiSession& session,
    const DavGridformModel& design, const DavTableDesc& source, const DavCrosstabPart& crosstab);

// New in the Crosstab style: the source generated for the statement gives the columns to offer; the developer's
// lists and the retrieved rows give the design. False, the model untouched, when cancelled or when it fails (after
// a warning).
bool dav_new_crosstab(DavPainterContext& context, DbiSession& session, std::string_view generated);

// The &Crosstab... command of a Crosstab-style Gridform: its lists again and, when asked, the design anew from
// refreshed data. True when the model changed.
bool dav_edit_report_crosstab(DavPainterContext& context, DbiSession& session);

} // namespace kv
