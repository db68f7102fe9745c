// What the DBMS can do, asked of the driver after every sign-on.
#include "dbi/session.h"
#include "painters/table/model.h"

namespace kv {

void pdt_query_capabilities(PdtSheet& sheet)
{
    DbiSession& session = sheet.session();
    PdtDbmsCapabilities& dbms = sheet.dbms;
    const auto yes = [&](DbiRequest request) { return dbi_ask(session, request) != 0; };
    const auto number = [&](DbiRequest request) { return static_cast<std::int16_t>(dbi_ask(session, request)); };
    dbms.names_keep_case = yes(DBI_REQ_IDENTIFIER_CASE);
    dbms.has_database_name = yes(DBI_REQ_CAN_CHANGE_DATABASE);
    dbms.can_modify_column = yes(DBI_REQ_HAS_MODIFY_COLUMN);
    dbms.max_name_length = number(DBI_REQ_MAX_TABLE_NAME);
    dbms.max_owner_length = number(DBI_REQ_MAX_OWNER_NAME);
    dbms.type_count = number(DBI_REQ_TYPE_COUNT);
    dbms.decimal_precision = number(DBI_REQ_DECIMAL_PRECISION);
    dbms.max_attribute_text = number(DBI_REQ_MAX_ATTRIBUTE_TEXT);
    dbms.can_rename_table = yes(DBI_REQ_HAS_RENAME_TABLE);
    dbms.can_rename_column = yes(DBI_REQ_HAS_RENAME_COLUMN);
    dbms.can_delete_column = yes(DBI_REQ_HAS_DELETE_COLUMN);
    dbms.no_add_column = yes(DBI_REQ_NO_ADD_COLUMN);
    dbms.can_modify_column_2 = yes(DBI_REQ_HAS_MODIFY_COLUMN_2);
    dbms.can_narrow_column = yes(DBI_REQ_CAN_NARROW_COLUMN);
    dbms.can_change_null_option = yes(DBI_REQ_CAN_CHANGE_NULL_OPTION);
    // A connection that commits each statement by itself still runs the painter's statements as one transaction where
    // the DBMS can undo a definition, so that a failure leaves the table as it was.
    dbms.ddl_in_transaction = yes(DBI_REQ_MANUAL_COMMIT) || yes(DBI_REQ_DDL_IN_TRANSACTION);
    dbms.descending_index = yes(DBI_REQ_HAS_DESCENDING_INDEX);
    dbms.has_server_login = yes(DBI_REQ_CAN_CHANGE_LOGIN);
    dbms.can_create_primary_key = yes(DBI_REQ_HAS_CREATE_PRIMARY_KEY);
    dbms.can_alter_primary_key = yes(DBI_REQ_HAS_ALTER_PRIMARY_KEY);
    dbms.asks_key_name = yes(DBI_REQ_DDL_OPTION_212);
    dbms.can_create_foreign_key = yes(DBI_REQ_HAS_CREATE_FOREIGN_KEY);
    dbms.can_alter_foreign_key = yes(DBI_REQ_HAS_ALTER_FOREIGN_KEY);
    dbms.can_drop_foreign_key = !yes(DBI_REQ_NO_DROP_FOREIGN_KEY);
    dbms.can_drop_primary_key = !yes(DBI_REQ_NO_DROP_PRIMARY_KEY);
}

} // namespace kv
