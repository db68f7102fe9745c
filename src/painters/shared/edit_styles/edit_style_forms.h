// The two forms in which an edit style is kept outside its dialog: the text of a code table, as a column and
// the source keep it, and the rows of the catalog table kvcatedt, as a named style is stored.
#pragma once

#include "dbi/edit_style.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct DavCodeEntry {
    std::string display;
    std::string data;
};

// Entries are a display value, a tab, a data value and a slash; the last may lack its slash, and a slash
// within a value is written twice. One slash at the very start is skipped, which the check-box form, whose
// text is in every entry, must allow for.
std::vector<DavCodeEntry> dav_read_code_table(std::string_view text);
std::string dav_code_table_text(const std::vector<DavCodeEntry>& entries);

// The check-box form: the label with each of the on, off and (when there are three) other values, and no
// slash after the last.
std::string dav_check_box_text(std::string_view label, const std::vector<std::string>& values);

// The catalog's kind for a style word; nothing for a word that names no kind.
std::optional<DbiEditStyleKind> dav_catalog_kind(std::uint32_t flags);

// The rows of a style: counter 1 on those of a new style, which are inserted, and 0 on those of one that is
// replaced.
std::vector<DbiAttrEntry> dav_catalog_rows(const DavEditStyleBlock& block, std::string_view name, bool new_style);

} // namespace kv
