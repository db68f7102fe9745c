// Request descriptions: the painter's records restated in the database interface's own, for the driver to generate
// statements from. A description is a value the caller owns; nothing in it refers back to the painter's records.
#include "dbi/catalog.h"
#include "dbi/session.h"
#include "dbi/text.h"
#include "dbi/widest_value.h"
#include "painters/table/catalog_access.h"
#include "painters/table/model.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/mul_div.h"
#include "platform/user/paint.h"
#include "rtfunc/windows/units.h"

#include <algorithm>
#include <string>

namespace kv {
namespace {

constexpr std::int32_t whole_table = -1;

// The DBMS may number its tables and columns. A driver that does not leaves the identifier 0, so it is asked again
// the next time; the outcome is not looked at.
std::int32_t ask_identifier(DbiSession& session, std::string_view name, std::string_view owner, std::int32_t of)
{
    session.sql_text = name;
    session.owner = owner;
    dbi_call<DBI_REQ_TABLE_ID>(session, of);
    const std::optional<DbiNumber> id = dbi_take_answer<DBI_REQ_TABLE_ID>(session);
    return id ? static_cast<std::int32_t>(*id) : 0;
}

void ask_table_id(PdtSheet& sheet, PdtTableDef& table)
{
    if (table.id == 0)
        table.id = ask_identifier(sheet.session(), table.name, table.owner, whole_table);
}

void ask_column_id(PdtSheet& sheet, PdtColumnDef& row, const PdtTableDef& table)
{
    if (row.id == 0)
        row.id = static_cast<std::int16_t>(ask_identifier(sheet.session(), row.name, table.owner, table.id));
}

void fill_core(DbiColumnBlock& column, const PdtColumnDef& row)
{
    column.name = row.name;
    column.id = row.id;
    column.length = row.width;
    column.sql_type = row.type_id;
    column.type = row.type;
    column.scale = row.scale;
    column.null_code = row.null_code;
    column.has_length = row.has_width;
    column.not_identifier = row.as_is;
}

} // namespace

void pdt_fill_table_entry(PdtSheet& sheet, HWND, DbiTableEntry& entry, PdtTableDef& table)
{
    ask_table_id(sheet, table);
    entry.name = table.name;
    entry.id = table.id;
    entry.owner = table.owner;
    entry.is_view = table.is_view;
    entry.is_synonym = table.is_synonym;
}

void pdt_fill_table_attributes(PdtSheet& sheet, HWND, DbiTableEntry& entry, PdtTableDef& table)
{
    ask_table_id(sheet, table);
    entry.name = table.name;
    entry.id = table.id;
    entry.owner = table.owner;
    entry.comment = DBI_CTRLCHARS2TEXT(table.comment);
    entry.data_font = table.data_font;
    entry.heading_font = table.heading_font;
    entry.label_font = table.label_font;
}

void pdt_fill_column_entry(PdtSheet& sheet, HWND, DbiColumnBlock& column, PdtColumnDef& row, const PdtTableDef& table)
{
    ask_column_id(sheet, row, table);
    fill_core(column, row);
}

void pdt_fill_column_attributes(
    PdtSheet& sheet, HWND window, DbiColumnBlock& column, PdtColumnDef& row, const PdtTableDef& table)
{
    DbiSession& session = sheet.session();
    // On a connection found lost a hash would fail to load, and say so, once for every column: the loss has been told
    // by the request that found it, and the next command makes the connection anew.
    if (!session.format_hash && !dbi_connection_lost(session))
        pdt_load_format_hash(sheet, window);
    if (!session.valid_hash && !dbi_connection_lost(session))
        pdt_load_valid_hash(sheet, window);
    ask_column_id(sheet, row, table);
    fill_core(column, row);
    column.number = row.number;
    // The catalog keeps line breaks as escapes; the rows keep them as they were typed.
    column.comment = DBI_CTRLCHARS2TEXT(row.comment);
    column.label = row.label;
    column.heading = DBI_CTRLCHARS2TEXT(row.heading);
    column.validation = row.validation;
    column.display_format = row.display_format;
    column.initial_value = row.initial_value;
    column.edit_style = row.edit_style;
    column.label_position = row.label_position;
    column.heading_position = row.heading_position;
    column.justification = row.justification;
    column.text_case = row.text_case;
    column.height = row.display_height;
    column.width = row.display_width;
    column.is_bitmap = row.is_bitmap;
}

void pdt_fill_index_entries(PdtSheet&, HWND, DbiTableEntry& entry, const PdtTableDef& table)
{
    for (const PdtIndexDef& index : table.indexes) {
        OdbIndexDef copy{.name = index.name,
            .owner = table.owner,
            .ascending = index.ascending,
            .unique = index.unique,
            .clustered = index.clustered};
        // The description gives positions in the table's columns.
        for (const int number : index.columns) {
            const auto found = std::ranges::find(table.columns, number, &PdtColumnDef::number);
            if (found != table.columns.end())
                copy.columns.push_back(static_cast<int>(found - table.columns.begin()) + 1);
        }
        entry.indexes.push_back(std::move(copy));
    }
}

DbiTableEntry pdt_describe_table_with_attributes(
    PdtSheet& sheet, HWND window, PdtTableDef& table, PdtColumnList& rows, bool data, bool no_long_text)
{
    DbiTableEntry entry;
    pdt_fill_table_attributes(sheet, window, entry, table);
    for (PdtColumnDef& row : rows) {
        if (no_long_text && row.type == DBI_TYPESTRINGLONG)
            continue;
        // Data Manipulation cannot show binary values; a column that must have one stays, so rows can be inserted.
        if (data && row.type == DBI_TYPEBLOB && row.null_code != DbiNullCode::NotNull)
            continue;
        DbiColumnBlock column;
        pdt_fill_column_attributes(sheet, window, column, row, table);
        if (row.heading.empty())
            row.heading = row.name;
        if (row.label.empty())
            row.label = row.name;
        entry.columns.push_back(std::move(column));
    }
    return entry;
}

DbiTableEntry pdt_describe_table_for_ddl(PdtSheet& sheet, HWND window, PdtTableDef& table, PdtColumnList& rows)
{
    DbiTableEntry entry;
    pdt_fill_table_entry(sheet, window, entry, table);
    pdt_fill_index_entries(sheet, window, entry, table);
    for (PdtColumnDef& row : rows) {
        DbiColumnBlock column;
        pdt_fill_column_entry(sheet, window, column, row, table);
        entry.columns.push_back(std::move(column));
    }
    return entry;
}

DbiTableEntry pdt_describe_table_only(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    DbiTableEntry entry;
    pdt_fill_table_entry(sheet, window, entry, table);
    return entry;
}

DbiTableEntry pdt_describe_new_index(PdtSheet& sheet, HWND window, PdtTableDef& table, const PdtIndexDef& index)
{
    DbiTableEntry entry;
    pdt_fill_table_entry(sheet, window, entry, table);
    for (const int number : index.columns) {
        const auto found = std::ranges::find(table.columns, number, &PdtColumnDef::number);
        if (found == table.columns.end())
            continue;
        DbiColumnBlock column;
        pdt_fill_column_entry(sheet, window, column, *found, table);
        entry.columns.push_back(std::move(column));
    }
    entry.indexes.push_back(
        {.name = index.name, .ascending = index.ascending, .unique = index.unique, .clustered = index.clustered});
    return entry;
}

DbiTableEntry pdt_describe_index_name(PdtSheet& sheet, HWND window, std::string_view index_name)
{
    DbiTableEntry entry;
    if (sheet.current_table)
        pdt_fill_table_entry(sheet, window, entry, *sheet.current_table);
    entry.indexes.push_back({.name = std::string(index_name)});
    return entry;
}

void pdt_copy_columns(PdtSheet& sheet, const PdtTableDef& table)
{
    sheet.edit_rows = table.columns;
}

int pdt_next_column_number(const PdtSheet& sheet)
{
    int highest = 0;
    if (sheet.current_table) {
        for (const PdtColumnDef& row : sheet.current_table->columns)
            highest = std::max(highest, row.number);
    }
    if (sheet.saved_table) {
        for (const PdtColumnDef& row : sheet.saved_table->columns)
            highest = std::max(highest, row.number);
    }
    for (const PdtColumnDef& row : sheet.edit_rows)
        highest = std::max(highest, row.number);
    return highest + 1;
}

namespace {

// The characters a column is given by its type alone.
int characters_by_type(const PdtColumnDef& row)
{
    switch (row.type) {
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
        return std::min<std::int32_t>(row.width, 255);
    case DBI_TYPEFLOAT:
    case DBI_TYPEDECIMAL:
    case DBI_FLOAT4:
        return 12;
    case DBI_TYPEINT:
        return 6;
    case DBI_TYPESINT:
        return 3;
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
        return 8;
    case DBI_TYPEDATETIME:
    case DBI_TYPETIMESTAMP:
        return 18;
    case DBI_ULONG:
    case DBI_LONG:
        return 11;
    default:
        return 10;
    }
}

// The digits a number column is declared with. A type that takes no width, such as a big integer that is read as
// a decimal, holds as many as the DBMS gives the type.
std::int32_t declared_digits(PdtSheet& sheet, const PdtColumnDef& row)
{
    const bool decimal = row.type == DBI_TYPEDECIMAL || row.type == DBI_TYPEMONEY;
    if (!decimal || row.has_width || row.width > 0)
        return row.width;
    return dbi_ask<DBI_REQ_TYPE_MAX_WIDTH>(sheet.session(), {row.type_id});
}

} // namespace

// The width is counted in digits, which are wider than the font's average character, so that the widest value of
// the declared type shows whole; three average characters more leave room about it.
std::uint16_t pdt_default_display_width(PdtSheet& sheet, HWND window, const PdtColumnDef& row)
{
    if (!sheet.current_table || sheet.current_table->data_font.height == 0)
        return 0;
    const int widest = std::min(dbi_widest_value_characters(row.type, declared_digits(sheet, row), row.scale), 255);
    const int characters = std::max(characters_by_type(row), widest);
    const DbiFont& font = sheet.current_table->data_font;
    const HDC dc = GetDC(window);
    LOGFONT wanted{};
    // A table keeps its font's size in points as a negative height; the Gridforms made on it draw that size.
    wanted.lfHeight =
        font.height >= 0 ? y_to_pixels(font.height) : -MulDiv(-font.height, GetDeviceCaps(dc, LOGPIXELSY), 72);
    wanted.lfWeight = font.weight;
    wanted.lfItalic = font.italic;
    wanted.lfUnderline = font.underline;
    wanted.lfCharSet = font.charset;
    wanted.lfPitchAndFamily = font.pitch_and_family;
    wanted.lfFaceName = font.face;
    const HFONT created = CreateFontIndirect(wanted);
    const HFONT previous = SelectObject(dc, created);
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    const int digits = GetTextExtent(dc, std::string(static_cast<std::size_t>(characters), '0')).cx;
    SelectObject(dc, previous);
    DeleteObject(created);
    ReleaseDC(window, dc);
    // A display width is a 16-bit count of units, four to the pixel.
    constexpr int widest_pixels = 8191;
    const int pixels = std::max(digits, characters * metrics.tmAveCharWidth) + 3 * metrics.tmAveCharWidth;
    return static_cast<std::uint16_t>(x_to_units(std::min(pixels, widest_pixels)));
}

} // namespace kv
