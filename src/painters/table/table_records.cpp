// The painter's table records, made from what the database interface answers for a table, and read back from the
// database after a change. A record is replaced only once its new state has been read in full, so a failed read
// leaves the sheet as it was.
#include "dbi/catalog.h"
#include "dbi/text.h"
#include "frame/context.h"
#include "painters/table/messages.h"
#include "painters/table/model.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/text.h"
#include "platform/user/paint.h"
#include "rtfunc/windows/units.h"

#include <algorithm>

namespace kv {
namespace {

PdtColumnDef row_from(const DbiColumnBlock& column, int position)
{
    return {
        .name = column.name,
        .id = column.id,
        .comment = DBI_TEXT2CTRLCHARS(column.comment),
        .width = column.length,
        .type_id = column.sql_type,
        .type = column.type,
        .scale = column.scale,
        .number = column.number ? column.number : position,
        .position = position,
        .null_code = column.null_code,
        .label = column.label,
        .label_position = column.label_position,
        .heading = DBI_TEXT2CTRLCHARS(column.heading),
        .heading_position = column.heading_position,
        .justification = column.justification,
        .display_format = column.display_format,
        .text_case = column.text_case,
        .display_height = column.height,
        .display_width = column.width,
        .validation = column.validation,
        .initial_value = column.initial_value,
        .edit_style = column.edit_style,
        .as_is = column.not_identifier,
        .defined = true,
        .has_width = column.has_length,
        .is_bitmap = column.is_bitmap,
        .is_catalog = column.is_system,
    };
}

// A key without columns is no key.
std::optional<OdbPrimaryKeyDef> key_of(const DbiTableEntry& entry)
{
    if (entry.primary_key && !entry.primary_key->columns.empty())
        return entry.primary_key;
    return std::nullopt;
}

void fill_from_entry(PdtTableDef& table, const DbiTableEntry& entry)
{
    table.name = entry.name;
    table.id = entry.id;
    table.owner = entry.owner;
    table.comment = DBI_TEXT2CTRLCHARS(entry.comment);
    table.is_view = entry.is_view;
    table.is_synonym = entry.is_synonym;
    table.is_system = entry.is_system;
    table.attributes_loaded = entry.attributes_loaded;
    table.has_unique_key = entry.has_key;
    table.primary_key = key_of(entry);
    table.foreign_keys = entry.foreign_keys;
    table.data_font = entry.data_font;
    table.heading_font = entry.heading_font;
    table.label_font = entry.label_font;
}

void clear_selection(PdtSheet& sheet)
{
    sheet.selected_index = -1;
    sheet.selected_foreign_key = -1;
    sheet.primary_key_selected = false;
}

// The current table as the database now has it, with its keys and, with a catalog, its extended attributes.
std::optional<DbiTableEntry> read_current_table(PdtSheet& sheet, HWND owner)
{
    DbiSession& session = sheet.session();
    const PdtTableDef& table = *sheet.current_table;
    DbiTableList found = DBI_TABLELOAD(session, table.name, table.owner);
    const auto same = std::ranges::find_if(found, [&](const DbiTableEntry& entry) { return entry.name == table.name; });
    std::optional<DbiTableEntry> entry;
    if (same != found.end())
        entry = std::move(*same);
    else if (!found.empty())
        entry = std::move(found.front());
    if (entry && session.result == DBI_RESULT_OK) {
        DBI_TABLEEXPLODE(session, *entry, true);
        if (session.result == DBI_RESULT_OK && !session.catalog_unavailable)
            dbi_send_table(session, DBI_REQ_READ_TABLE_ATTRIBUTES, *entry);
    }
    if (session.result != DBI_RESULT_OK) {
        pdt_session_error(owner, session);
        return std::nullopt;
    }
    if (entry)
        entry->attributes_loaded = !session.catalog_unavailable;
    return entry;
}

auto place_of(PdtSheet& sheet, const PdtTableDef& table)
{
    return std::ranges::find_if(sheet.tables, [&](const PdtTablePtr& each) { return each.get() == &table; });
}

void make_current(PdtSheet& sheet, PdtTableDef& table)
{
    sheet.current_table = &table;
    sheet.current_column = table.columns.empty() ? -1 : 0;
    clear_selection(sheet);
}

} // namespace

DbiSession& PdtSheet::session() const
{
    return *context->connection;
}

PdtTablePtr pdt_make_table_def(PdtSheet&, const DbiTableEntry& entry)
{
    auto table = std::make_unique<PdtTableDef>();
    fill_from_entry(*table, entry);
    table->collapsed = true;
    return table;
}

PdtTableDef& pdt_add_table_def(PdtSheet& sheet, HWND, const DbiTableEntry& entry)
{
    sheet.tables.push_back(pdt_make_table_def(sheet, entry));
    return *sheet.tables.back();
}

PdtTablePtr pdt_replace_table_def(PdtSheet& sheet, HWND, const DbiTableEntry& entry, PdtTableDef& old)
{
    PdtTablePtr table = pdt_make_table_def(sheet, entry);
    table->collapsed = old.collapsed;
    table->selected = old.selected;
    table->attributes_loaded = old.attributes_loaded || entry.attributes_loaded;
    table->rect = old.rect;
    table->layout = old.layout;
    table->window = old.window;
    table->placed = old.placed;
    table->is_new = false;
    const auto place = place_of(sheet, old);
    if (place == sheet.tables.end()) {
        sheet.tables.push_back(std::move(table));
        return nullptr;
    }
    if (sheet.current_table == &old)
        sheet.current_table = table.get();
    return std::exchange(*place, std::move(table));
}

PdtTableDef& pdt_refresh_table_def(PdtSheet&, HWND, const DbiTableEntry& entry, PdtTableDef& table)
{
    const bool collapsed = table.collapsed;
    table.columns.clear();
    table.indexes.clear();
    fill_from_entry(table, entry);
    table.collapsed = collapsed;
    return table;
}

void pdt_make_columns(PdtSheet&, const DbiTableEntry& entry, PdtTableDef& table)
{
    int position = 0;
    for (const DbiColumnBlock& column : entry.columns)
        table.columns.push_back(row_from(column, ++position));
    // Index columns come as positions in the entry's list; the record keeps DBMS numbers.
    for (const OdbIndexDef& index : entry.indexes) {
        PdtIndexDef copy{
            .name = index.name, .ascending = index.ascending, .unique = index.unique, .clustered = index.clustered};
        for (const int at : index.columns) {
            if (at >= 1 && at <= std::ssize(table.columns))
                copy.columns.push_back(table.columns[static_cast<std::size_t>(at - 1)].number);
        }
        table.indexes.push_back(std::move(copy));
    }
}

PdtTablePtr pdt_unlink_table_def(PdtSheet& sheet, PdtTableDef& table)
{
    const auto place = place_of(sheet, table);
    if (place == sheet.tables.end())
        return nullptr;
    PdtTablePtr taken = std::move(*place);
    sheet.tables.erase(place);
    if (sheet.current_table == &table)
        sheet.current_table = nullptr;
    return taken;
}

bool pdt_reload_table(PdtSheet& sheet, HWND window, HWND owner, bool in_place)
{
    sheet.edit_rows.clear();
    if (!sheet.current_table)
        return false;
    const std::optional<DbiTableEntry> entry = read_current_table(sheet, owner);
    if (!entry)
        return false;
    // A table just created is read back as a record of its own.
    if (!in_place && sheet.new_table.get() == sheet.current_table) {
        sheet.current_table = nullptr;
        sheet.new_table.reset();
    }
    PdtTableDef& table = in_place ? pdt_refresh_table_def(sheet, window, *entry, *sheet.current_table)
                                  : pdt_add_table_def(sheet, window, *entry);
    pdt_make_columns(sheet, *entry, table);
    make_current(sheet, table);
    return true;
}

bool pdt_reload_partially_updated(PdtSheet& sheet, HWND window, HWND dialog, bool alter)
{
    sheet.edit_rows.clear();
    if (!sheet.current_table)
        return false;
    const std::optional<DbiTableEntry> entry = read_current_table(sheet, dialog);
    if (!entry)
        return false;
    PdtTableDef* table = nullptr;
    if (alter) {
        PdtTableDef& old = *sheet.current_table;
        PdtTablePtr replaced = pdt_replace_table_def(sheet, window, *entry, old);
        table = sheet.current_table;
        if (!replaced)
            table = sheet.tables.back().get();
    } else {
        if (sheet.new_table.get() == sheet.current_table)
            sheet.new_table.reset();
        table = &pdt_add_table_def(sheet, window, *entry);
    }
    pdt_make_columns(sheet, *entry, *table);
    make_current(sheet, *table);
    return true;
}

void pdt_reload_referencing_tables(PdtSheet& sheet, HWND window, PdtTableDef& table, std::string_view former_name)
{
    const auto references = [&](const PdtTableDef& other) {
        return std::ranges::any_of(other.foreign_keys, [&](const OdbForeignKeyDef& key) {
            return !key.referenced_table.empty()
                && (equals_ignoring_case(key.referenced_table, table.name)
                    || (!former_name.empty() && equals_ignoring_case(key.referenced_table, former_name)));
        });
    };
    std::vector<PdtTableDef*> referencing;
    for (const PdtTablePtr& other : sheet.tables) {
        if (other.get() != &table && references(*other))
            referencing.push_back(other.get());
    }
    for (PdtTableDef* other : referencing) {
        sheet.current_table = other;
        pdt_reload_table(sheet, window, window, true);
    }
    make_current(sheet, table);
}

void pdt_apply_default_fonts(PdtSheet& sheet, PdtTableDef& table)
{
    const auto font_of = [](const LOGFONT& font) {
        // The environment keeps pixels at 96 to the inch; a table keeps points, as negative heights.
        const int height = font.lfHeight < 0 ? -MulDiv(-font.lfHeight, 72, 96) : font.lfHeight;
        return DbiFont{.height = static_cast<std::int16_t>(height),
            .weight = static_cast<std::uint16_t>(font.lfWeight),
            .italic = font.lfItalic != 0,
            .underline = font.lfUnderline != 0,
            .charset = font.lfCharSet,
            .pitch_and_family = font.lfPitchAndFamily,
            .face = font.lfFaceName};
    };
    const auto& fonts = sheet.context->table_fonts;
    table.data_font = font_of(fonts[0]);
    table.heading_font = font_of(fonts[1]);
    table.label_font = font_of(fonts[2]);
}

int pdt_font_line_height(HDC dc, const DbiFont& font)
{
    LOGFONT wanted{};
    wanted.lfHeight = -(std::abs(font.height) * GetDeviceCaps(dc, LOGPIXELSY) / 72);
    wanted.lfWeight = font.weight;
    wanted.lfCharSet = font.charset;
    wanted.lfPitchAndFamily = font.pitch_and_family;
    wanted.lfFaceName = font.face;
    const HFONT created = CreateFontIndirect(wanted);
    const HFONT previous = SelectObject(dc, created);
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    SelectObject(dc, previous);
    DeleteObject(created);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

void pdt_apply_table_font(PdtSheet& sheet, HWND, HWND dialog)
{
    if (!sheet.current_table)
        return;
    const DbiFont& font = sheet.current_table->data_font;
    int height = font.height;
    if (font.height < 0) {
        const HDC dc = GetDC(dialog);
        height = y_to_units(pdt_font_line_height(dc, font));
        ReleaseDC(dialog, dc);
    }
    for (PdtColumnDef& row : sheet.edit_rows) {
        row.display_height = static_cast<std::uint16_t>(std::max<int>(row.display_height, height));
        if (row.display_width == 0)
            row.display_width = pdt_default_display_width(sheet, dialog, row);
    }
}

} // namespace kv
