// A database painter sheet on a real database, with the rows its table dialog would have made.
#pragma once

#include "dbi/catalog.h"
#include "dbi/session.h"
#include "frame/context.h"
#include "painters/table/model.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>

namespace kv::test {

// Runs the painter's table-definition functions on a real connection without opening a dialog. The
// constructor connects and asks for the DBMS's capabilities, row() builds the column rows a user
// would have typed, new_table() or open_for_alter() puts a table on the sheet, and create() or
// alter() runs the statements and brings the sheet up to date. The one sheet member carries the
// state between calls in current_table, edit_rows and saved_table. So new_table() comes before
// create() and open_for_alter() before alter(), with changes to the rows in between.
class TableSheet {
public:
    explicit TableSheet(Dbms dbms)
        : database(dbms)
    {
        context.connection = database.dialog_connect();
        pdt_query_capabilities(sheet);
    }

    DbiSession& session() { return *context.connection; }

    PdtColumnDef row(std::string name, DbiType type, std::int32_t width = 0, std::int16_t scale = 0,
        DbiNullCode nulls = DbiNullCode::Nullable)
    {
        const auto id = static_cast<std::int16_t>(dbi_default_type_id(session(), type));
        // A width counts for character and decimal types alone: an integer row given width 4 keeps
        // the 4 but has has_width false.
        const bool sized = type == DBI_TYPECHAR || type == DBI_TYPEVCHAR || type == DBI_TYPEDECIMAL;
        return {.name = std::move(name),
            .width = width,
            .type_id = id,
            .type = type,
            .scale = scale,
            .null_code = nulls,
            .is_new = true,
            .has_width = sized};
    }

    // Starts a new table as the Create dialog does.
    PdtTableDef& new_table(std::string name, PdtColumnList rows)
    {
        sheet.alter_mode = false;
        sheet.new_table = std::make_unique<PdtTableDef>();
        sheet.new_table->name = std::move(name);
        sheet.new_table->owner = session().userid;
        sheet.new_table->is_new = true;
        // Points into new_table, so it holds only as long as that pointer keeps this object.
        sheet.current_table = sheet.new_table.get();
        sheet.edit_rows = std::move(rows);
        return *sheet.current_table;
    }

    // What the Create dialog does after a successful Create.
    PdtOutcome create(bool log_only = false)
    {
        const PdtOutcome outcome = pdt_create_table(sheet, {}, {}, log_only);
        if (outcome == PdtOutcome::Done && !log_only) {
            if (sheet.keys_changed)
                EXPECT_TRUE(pdt_reload_table(sheet, {}, {}, false)) << session().errtext;
            else
                pdt_install_rows(sheet, {});
        }
        return outcome;
    }

    // Reads a table of the database onto the sheet and opens it for altering, as the Alter dialog does.
    PdtTableDef& open_for_alter(std::string_view name)
    {
        PdtTableDef* table = pdt_find_table(name, session().userid, sheet);
        if (!table) {
            // A table not yet on the sheet starts with its name and owner alone; the reload below
            // fills in the rest.
            sheet.tables.push_back(std::make_unique<PdtTableDef>(PdtTableDef{.name = std::string(name)}));
            table = sheet.tables.back().get();
            table->owner = session().userid;
        }
        sheet.current_table = table;
        EXPECT_TRUE(pdt_reload_table(sheet, {}, {}, true)) << session().errtext;
        sheet.alter_mode = true;
        // Taken after the reload, so it holds the table as the database has it, before a test
        // changes edit_rows.
        sheet.saved_table = *sheet.current_table;
        pdt_copy_columns(sheet, *sheet.current_table);
        return *sheet.current_table;
    }

    PdtOutcome alter(bool log_only = false)
    {
        const PdtOutcome outcome = pdt_alter_table(sheet, {}, {}, log_only);
        if (outcome == PdtOutcome::Done && !log_only)
            EXPECT_TRUE(pdt_reload_table(sheet, {}, {}, true));
        // Dropped whatever the outcome was; open_for_alter() is what sets it again.
        sheet.saved_table.reset();
        return outcome;
    }

    PdtColumnDef& edit_row(std::string_view name)
    {
        const auto found = std::ranges::find(sheet.edit_rows, name, &PdtColumnDef::name);
        EXPECT_NE(found, sheet.edit_rows.end()) << name;
        return *found;
    }

    void drop_row(std::string_view name)
    {
        std::erase_if(sheet.edit_rows, [&](const PdtColumnDef& row) { return row.name == name; });
    }

    void add_row(PdtColumnDef row)
    {
        row.number = pdt_next_column_number(sheet);
        sheet.edit_rows.push_back(std::move(row));
    }

    UiDriver ui;
    TestDatabase database;
    SysPainterContext context;
    // Declared after context, which it is built from. Destruction runs the other way, so the
    // database outlives the connection made to it.
    PdtSheet sheet{context};
};

} // namespace kv::test
