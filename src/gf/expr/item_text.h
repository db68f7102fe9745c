// Items as text and text as items, and the one order of items.
#pragma once

#include "gf/definition/expr.h"
#include "gf/definition/item.h"
#include "shared/display_format.h"

namespace kv {

struct GfInstance;
struct GfObject;
struct GfColumn;

// [GENERAL] for numbers and strings; the short date, the time, or both.
const DisplayFormat& gf_default_format(GfType type);

// The default format of the type when the text does not compile. Formats are compiled once for each text.
DisplayFormat gf_compile_display_format(GfInstance& instance, std::string_view text, GfType type);

// An item through a format. The type only says which kind of null a null item is.
FormattedText gf_format_item(const DisplayFormat& format, const GfItem& item, GfType type);

// The editing form: through the edit format of `object`, if it has one, and in the plain form when it has an edit
// mask. Nothing for a null. A text item, such as a criterion, is taken as a string whatever the type.
GfText gf_format_item_text(GfInstance& instance, const GfItem& item, GfType type, const GfObject* object);

// The plain form, which no edit style changes. Empty for a null.
std::string gf_format_value_plain(const GfItem& item, GfType type);

// The value that user text stands for in a column; nothing when it is no value of the type. Lengths and rules are
// not checked.
std::optional<GfItem> gf_item_from_text(const GfColumn& column, std::string_view text);

// An item as a column of that type stores it, so that equal values are equal in every field: a date has no time,
// a time has no date and a datetime has both. Numbers and decimals become what the column holds.
GfItem gf_normalize_item(GfItem item, GfType type);

// One half of a record, with the other marked as missing.
ShrDateTime gf_date_part(const ShrDateTime& value);
ShrDateTime gf_time_part(const ShrDateTime& value);

// A number that orders moments as the calendar does. A missing date comes first; a missing time is midnight.
uint64_t gf_datetime_rank(const ShrDateTime& value);

// A number or decimal as a double; gf_null_number for anything else.
double gf_item_number(const GfItem& item);

// Negative, zero or positive. A null comes first, and texts are in the order of lstrcmp.
int gf_compare_items(const GfItem& a, const GfItem& b);

} // namespace kv
