// Decoding the catalog rows of an edit style, and storing them.
#include "dbi/edit_style.h"

#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <algorithm>
#include <span>

namespace kv {
namespace {

using Rows = std::span<const DbiAttrEntry>;

// By the first character of a mask's work text, from '0'.
constexpr DavMaskType mask_types[] = {
    DavMaskType::String, DavMaskType::Number, DavMaskType::Date, DavMaskType::Time, DavMaskType::DateTime};

int number_in(std::string_view text)
{
    return static_cast<std::int16_t>(leading_integer(text));
}

char option_at(const DbiAttrEntry& row, std::size_t index)
{
    return index < row.second_text.size() ? row.second_text[index] : '\0';
}

std::string escaped_value(const DbiAttrEntry& row)
{
    return replace_all(row.value, "/", "//");
}

std::string code_table(Rows rows)
{
    std::string text;
    for (std::size_t index = 0; index < rows.size(); ++index)
        text += escaped_value(rows[index]) + (index % 2 == 0 ? '\t' : '/');
    return text;
}

void read_limit_row(const DbiAttrEntry& row, DavEditStyleBlock& style)
{
    style.limit = number_in(row.value);
    style.accelerator = option_at(row, 0);
}

bool read_check_box(Rows rows, DavEditStyleBlock& style)
{
    const std::size_t states = (style.flags & DBI_STYLE_THREE_STATES) ? 3 : 2;
    if (rows.size() <= states)
        return false;
    for (std::size_t state = 1; state <= states; ++state)
        style.values += (state > 1 ? "/" : "") + escaped_value(rows[0]) + '\t' + escaped_value(rows[state]);
    return true;
}

bool read_radio_buttons(Rows rows, DavEditStyleBlock& style)
{
    style.limit = number_in(rows[0].value);
    style.values = code_table(rows.subspan(1));
    return !style.values.empty();
}

bool read_list_box(Rows rows, DavEditStyleBlock& style)
{
    read_limit_row(rows[0], style);
    style.values = code_table(rows.subspan(1));
    return true;
}

bool read_drop_down_gridform(Rows rows, DavEditStyleBlock& style)
{
    if (rows.size() < 3)
        return false;
    style.drop_down_name = rows[0].value;
    style.limit = number_in(rows[0].second_text);
    style.data_column = rows[1].value;
    style.accelerator = option_at(rows[1], 0);
    style.display_column = rows[2].value;
    style.drop_down_width = number_in(rows[2].second_text);
    return !style.drop_down_name.empty() && !style.data_column.empty() && !style.display_column.empty();
}

bool read_edit(Rows rows, DavEditStyleBlock& style)
{
    if (rows.size() < 2)
        return false;
    read_limit_row(rows[0], style);
    style.format = rows[1].value;
    style.focus_rectangle = !rows[1].second_text.empty();
    style.values = code_table(rows.subspan(2));
    return true;
}

bool read_edit_mask(Rows rows, DavEditStyleBlock& style)
{
    const int type_digit = option_at(rows[0], 0) - '0';
    style.format = rows[0].value;
    style.data_type =
        type_digit >= 0 && type_digit < std::ssize(mask_types) ? mask_types[type_digit] : DavMaskType::String;
    style.focus_rectangle = option_at(rows[0], 1) != '\0' && option_at(rows[0], 1) != '0';
    style.accelerator = option_at(rows[0], 2);
    rows = rows.subspan(1);
    if (style.flags & DBI_STYLE_MASK_SPIN) {
        if (rows.empty())
            return false;
        style.spin_range = rows[0].value;
        style.limit = number_in(rows[0].second_text);
        rows = rows.subspan(1);
    }
    if (style.flags & DBI_STYLE_MASK_CODE_TABLE)
        style.values = code_table(rows);
    return true;
}

bool read_style(Rows rows, DavEditStyleBlock& style)
{
    switch (static_cast<DbiEditStyleKind>(rows[0].type)) {
    case DbiEditStyleKind::CheckBox:
        return read_check_box(rows, style);
    case DbiEditStyleKind::RadioButtons:
        return read_radio_buttons(rows, style);
    case DbiEditStyleKind::DropDownListBox:
        return read_list_box(rows, style);
    case DbiEditStyleKind::DropDownGridform:
        return read_drop_down_gridform(rows, style);
    case DbiEditStyleKind::Edit:
        return read_edit(rows, style);
    case DbiEditStyleKind::EditMask:
        return read_edit_mask(rows, style);
    }
    return false;
}

void run_in_one_transaction(DbiSession& session, const std::vector<std::string>& statements)
{
    if (!dbi_send(session, DBI_REQ_START_TRAN))
        return;
    if (std::ranges::none_of(statements, [&](const std::string& sql) { return DBI_STEP(session, sql); })) {
        DBI_COMMIT(session);
        return;
    }
    const std::string errtext = session.errtext;
    const std::int32_t result = session.result;
    DBI_ROLLBACK(session);
    dbi_fail(session, errtext, result);
}

} // namespace

std::optional<DavEditStyleBlock> DBI_EDITSTYLEINFO(const DbiSession& session, std::string_view name)
{
    if (!session.editstyle_hash)
        return std::nullopt;
    std::vector<DbiAttrEntry> rows;
    for (auto [row, end] = session.editstyle_hash->equal_range(name); row != end; ++row)
        rows.push_back(row->second);
    if (rows.empty())
        return std::nullopt;

    DavEditStyleBlock style;
    style.style_name = rows[0].name;
    style.flags = rows[0].flags;
    if (!read_style(rows, style))
        return std::nullopt;
    return style;
}

void DBI_EDITUPDATE(DbiSession& session, std::vector<DbiAttrEntry>& rows)
{
    // The driver pairs the new rows with the stored ones that it finds in the hash.
    if (!session.editstyle_hash)
        session.editstyle_hash = DBI_EDITSTYLEHASH(session);
    DBI_DELETESYNTAXLIST(session);
    if (dbi_send<DBI_REQ_EDIT_UPDATE>(session, {&rows}))
        run_in_one_transaction(session, std::exchange(session.syntax_list, {}));
    if (session.result == DBI_RESULT_OK)
        session.editstyle_hash = DBI_EDITSTYLEHASH(session);
}

} // namespace kv
