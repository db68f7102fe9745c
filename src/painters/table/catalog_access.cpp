// Format and rule rows, built here as statements: every text goes in as one quoted literal, so no name or text can
// change what a statement does. Statements grow as their texts need; none is cut.
#include "painters/table/catalog_access.h"

#include "dbi/catalog.h"
#include "dbi/literals.h"
#include "dbi/statements.h"
#include "dbi/text.h"
#include "painters/table/messages.h"
#include "painters/table/strings.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {
namespace {

std::string quoted(DbiSession& session, std::string_view text)
{
    return dbi_string_literal(session, text);
}

std::string owner_prefix(DbiSession& session)
{
    dbi_call<DBI_REQ_CATALOG_OWNER>(session);
    const std::optional<std::string> owner = dbi_take_answer<DBI_REQ_CATALOG_OWNER>(session);
    if (!owner || owner->empty())
        return {};
    return dbi_sql_name(session, *owner) + '.';
}

std::string build_statement(DbiSession& session, const std::string& prefix, const DbiAttrEntry& entry,
    PdtCatalogTarget target, PdtCatalogChange kind)
{
    const bool formats = target == PdtCatalogTarget::Formats;
    const std::string name = quoted(session, entry.name);
    const std::string type = std::to_string(entry.type);
    const std::string counter = std::to_string(static_cast<std::uint32_t>(entry.counter));
    switch (kind) {
    case PdtCatalogChange::Insert: {
        std::string sql = "insert into " + prefix + (formats ? "kvcatfmt " : "kvcatvld ") + "values(" + name + ", "
            + quoted(session, entry.value) + ", " + type + ", 0";
        if (!formats)
            sql += "," + quoted(session, entry.second_text);
        return sql + ")";
    }
    case PdtCatalogChange::Delete:
        return "delete from " + prefix + (formats ? "kvcatfmt where kvf_name = " : "kvcatvld where kvv_name = ") + name
            + (formats ? " and kvf_cntr = " : " and kvv_cntr = ") + counter;
    case PdtCatalogChange::Update: {
        const std::string next = std::to_string(static_cast<std::uint32_t>(entry.counter) + 1);
        std::string sql = "update " + prefix + (formats ? "kvcatfmt set kvf_frmt = " : "kvcatvld set kvv_vald = ")
            + quoted(session, entry.value) + (formats ? ", kvf_type = " : ", kvv_type = ") + type
            + (formats ? " , kvf_cntr = " : " , kvv_cntr = ") + next + ' ';
        if (!formats)
            sql += ", kvv_msg = " + quoted(session, entry.second_text) + ' ';
        return sql + (formats ? "where kvf_name = " : "where kvv_name =  ") + name
            + (formats ? " and  kvf_cntr = " : " and  kvv_cntr =  ") + counter + ' ';
    }
    }
    return {};
}

std::string replaced(std::string_view pattern, std::string_view value)
{
    std::string text(pattern);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

enum class Check : std::uint8_t { Fine, Continue, RollBack };

// A statement that failed is reported; one that matched no row was stale, and the user chooses.
Check check_statement(DbiSession& session, HWND window, bool failed, const DbiAttrEntry& entry, bool formats)
{
    if (failed) {
        if (formats) {
            pdt_database_error(window, session.errtext);
            return Check::RollBack;
        }
        return pdt_ask_ok_cancel(window, session.errtext + std::string(pdt_text::press_ok_or_cancel)) ? Check::Continue
                                                                                                      : Check::RollBack;
    }
    if (DBI_ROWS(session) != 0)
        return Check::Fine;
    const std::string text = replaced(formats ? pdt_text::format_changed : pdt_text::rule_changed, entry.name)
        + std::string(pdt_text::press_ok_or_cancel);
    return pdt_ask_ok_cancel(window, text) ? Check::Continue : Check::RollBack;
}

struct CatalogRun {
    bool error = false;
    bool roll_back = false;
};

CatalogRun run_statements(PdtSheet& sheet, HWND window, const std::vector<DbiAttrEntry>& entries,
    PdtCatalogTarget target, PdtCatalogChange kind, DbiAttrHash* hash)
{
    DbiSession& session = sheet.session();
    const WaitCursor waiting;
    const std::vector<std::string> statements = pdt_build_catalog_statements(sheet, entries, target, kind);
    CatalogRun run;
    DBI_STARTTRAN(session);
    for (std::size_t i = 0; i < statements.size() && !run.roll_back; ++i) {
        const bool failed = DBI_STEP(session, statements[i]);
        const Check check = check_statement(session, window, failed, entries[i], target == PdtCatalogTarget::Formats);
        if (check != Check::Fine)
            run.error = true;
        if (check == Check::RollBack)
            run.roll_back = true;
        if (run.error || !hash)
            continue;
        const auto found = hash->find(entries[i].name);
        if (found == hash->end())
            continue;
        if (kind == PdtCatalogChange::Insert)
            found->second.counter = 0;
        else if (kind == PdtCatalogChange::Update)
            found->second.counter = entries[i].counter + 1;
    }
    if (run.roll_back) {
        DBI_ROLLBACK(session);
        return run;
    }
    DBI_COMMIT(session);
    if (session.result != DBI_RESULT_OK) {
        pdt_session_error(window, session);
        DBI_ROLLBACK(session);
        run.error = true;
        run.roll_back = true;
    }
    return run;
}

} // namespace

void pdt_load_format_hash(PdtSheet& sheet, HWND window)
{
    DbiSession& session = sheet.session();
    std::optional<DbiAttrHash> hash = DBI_FORMATHASH(session);
    if (session.result != DBI_RESULT_OK) {
        pdt_session_error(window, session);
        session.format_hash.reset();
        return;
    }
    session.format_hash = std::move(hash);
}

void pdt_load_valid_hash(PdtSheet& sheet, HWND window)
{
    DbiSession& session = sheet.session();
    std::optional<DbiAttrHash> hash = DBI_VALIDHASH(session);
    if (session.result != DBI_RESULT_OK) {
        pdt_session_error(window, session);
        session.valid_hash.reset();
        return;
    }
    session.valid_hash = std::move(hash);
}

void pdt_ensure_format_hash(PdtSheet& sheet, HWND window)
{
    DbiSession& session = sheet.session();
    if (session.format_hash)
        return;
    pdt_load_format_hash(sheet, window);
    if (!session.format_hash)
        session.format_hash.emplace();
}

void pdt_ensure_valid_hash(PdtSheet& sheet, HWND window)
{
    DbiSession& session = sheet.session();
    if (session.valid_hash)
        return;
    pdt_load_valid_hash(sheet, window);
    if (!session.valid_hash)
        session.valid_hash.emplace();
}

void pdt_load_table_attributes(PdtSheet& sheet, HWND window)
{
    if (!sheet.current_table)
        return;
    DbiSession& session = sheet.session();
    PdtTableDef& table = *sheet.current_table;
    const WaitCursor waiting;
    DbiTableEntry entry{.name = table.name, .owner = table.owner};
    for (const PdtColumnDef& row : table.columns)
        entry.columns.push_back({.name = row.name});
    if (!session.catalog_unavailable && !dbi_send_table(session, DBI_REQ_READ_TABLE_ATTRIBUTES, entry)) {
        pdt_session_error(window, session);
        return;
    }
    if (!entry.comment.empty())
        table.comment = DBI_TEXT2CTRLCHARS(entry.comment);
    table.attributes_loaded = true;
    table.data_font = entry.data_font;
    table.heading_font = entry.heading_font;
    table.label_font = entry.label_font;
    const auto keep_or_take = [](std::string& mine, const std::string& theirs) {
        if (!theirs.empty())
            mine = theirs;
    };
    for (std::size_t i = 0; i < std::min(entry.columns.size(), table.columns.size()); ++i) {
        const DbiColumnBlock& column = entry.columns[i];
        PdtColumnDef& row = table.columns[i];
        keep_or_take(row.comment, DBI_TEXT2CTRLCHARS(column.comment));
        keep_or_take(row.heading, DBI_TEXT2CTRLCHARS(column.heading));
        keep_or_take(row.label, column.label);
        keep_or_take(row.display_format, column.display_format);
        keep_or_take(row.validation, column.validation);
        keep_or_take(row.initial_value, column.initial_value);
        keep_or_take(row.edit_style, column.edit_style);
        row.label_position = column.label_position;
        row.heading_position = column.heading_position;
        row.justification = column.justification;
        row.text_case = column.text_case;
        row.is_bitmap = column.is_bitmap;
        row.display_height = column.height;
        row.display_width = column.width;
    }
}

std::vector<std::string> pdt_build_catalog_statements(
    PdtSheet& sheet, const std::vector<DbiAttrEntry>& entries, PdtCatalogTarget target, PdtCatalogChange kind)
{
    DbiSession& session = sheet.session();
    std::vector<std::string> statements;
    for (const DbiAttrEntry& entry : entries)
        statements.push_back(build_statement(session, owner_prefix(session), entry, target, kind));
    return statements;
}

bool pdt_run_format_statements(
    PdtSheet& sheet, HWND window, const std::vector<DbiAttrEntry>& entries, PdtCatalogChange kind)
{
    DbiSession& session = sheet.session();
    DbiAttrHash* hash = session.format_hash ? &*session.format_hash : nullptr;
    const CatalogRun run = run_statements(sheet, window, entries, PdtCatalogTarget::Formats, kind, hash);
    session.format_hash.reset();
    pdt_ensure_format_hash(sheet, window);
    return !run.roll_back;
}

bool pdt_run_valid_statements(
    PdtSheet& sheet, HWND window, const std::vector<DbiAttrEntry>& entries, PdtCatalogChange kind, bool& error)
{
    DbiSession& session = sheet.session();
    DbiAttrHash* hash = session.valid_hash ? &*session.valid_hash : nullptr;
    const CatalogRun run = run_statements(sheet, window, entries, PdtCatalogTarget::Rules, kind, hash);
    error = run.error;
    if (run.error) {
        session.valid_hash.reset();
        pdt_ensure_valid_hash(sheet, window);
    }
    return !run.roll_back;
}

bool pdt_insert_format(PdtSheet& sheet, HWND window, std::string_view name, std::string_view text, std::uint16_t type)
{
    DbiSession& session = sheet.session();
    pdt_ensure_format_hash(sheet, window);
    DbiAttrEntry entry{.name = std::string(name), .value = std::string(text), .type = type, .counter = 0};
    session.format_hash->emplace(entry.name, entry);
    return pdt_run_format_statements(sheet, window, {entry}, PdtCatalogChange::Insert);
}

bool pdt_update_format(PdtSheet& sheet, HWND window, std::string_view name, std::string_view text, std::uint16_t type)
{
    DbiSession& session = sheet.session();
    pdt_ensure_format_hash(sheet, window);
    const auto found = session.format_hash->find(name);
    if (found == session.format_hash->end())
        return false;
    found->second.value = text;
    found->second.type = type;
    return pdt_run_format_statements(sheet, window, {found->second}, PdtCatalogChange::Update);
}

bool pdt_delete_format(PdtSheet& sheet, HWND window, std::string_view name)
{
    DbiSession& session = sheet.session();
    pdt_ensure_format_hash(sheet, window);
    const auto found = session.format_hash->find(name);
    if (found == session.format_hash->end())
        return false;
    return pdt_run_format_statements(sheet, window, {found->second}, PdtCatalogChange::Delete);
}

bool pdt_insert_valid_rule(PdtSheet& sheet, HWND window, const DbiAttrEntry& rule, bool& error)
{
    DbiSession& session = sheet.session();
    pdt_ensure_valid_hash(sheet, window);
    DbiAttrEntry entry = rule;
    entry.counter = 0;
    session.valid_hash->erase(entry.name);
    session.valid_hash->emplace(entry.name, entry);
    return pdt_run_valid_statements(sheet, window, {entry}, PdtCatalogChange::Insert, error);
}

bool pdt_update_valid_rule(PdtSheet& sheet, HWND window, const DbiAttrEntry& rule, bool& error)
{
    DbiSession& session = sheet.session();
    pdt_ensure_valid_hash(sheet, window);
    const auto found = session.valid_hash->find(rule.name);
    if (found != session.valid_hash->end()) {
        found->second.value = rule.value;
        found->second.second_text = rule.second_text;
        found->second.type = rule.type;
    }
    return pdt_run_valid_statements(sheet, window, {rule}, PdtCatalogChange::Update, error);
}

bool pdt_delete_valid_rule(PdtSheet& sheet, HWND window, std::string_view name)
{
    DbiSession& session = sheet.session();
    pdt_ensure_valid_hash(sheet, window);
    const auto found = session.valid_hash->find(name);
    if (found == session.valid_hash->end())
        return false;
    const DbiAttrEntry entry = found->second;
    const CatalogRun run =
        run_statements(sheet, window, {entry}, PdtCatalogTarget::Rules, PdtCatalogChange::Delete, nullptr);
    if (!run.roll_back && !run.error)
        session.valid_hash->erase(entry.name);
    return !run.roll_back;
}

} // namespace kv
