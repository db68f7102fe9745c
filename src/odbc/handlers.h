// The handlers of the driver's requests. Each finds its arguments in the session, as dbi/requests.h
// lists them, and either leaves its answer there or throws OdbFailure.
#pragma once

#include "dbi/session.h"

namespace kv {

// connect.cpp
void odb_login(DbiSession& session);
void odb_dialog_connect(DbiSession& session);
void odb_reconnect(DbiSession& session);
void odb_disconnect(DbiSession& session);
void odb_set_isolation(DbiSession& session);
void odb_new_dbparm(DbiSession& session);
void odb_share_connection(DbiSession& session);

// capabilities.cpp
void odb_read_capabilities(DbiSession& session);
void odb_fill_userid(DbiSession& session);
// Answers the request if it is a question about what the data source can do.
void odb_answer_capability(DbiSession& session);

// statements.cpp
void odb_prepare_step(DbiSession& session);
void odb_prepare(DbiSession& session);
void odb_execute(DbiSession& session);
void odb_execute_direct(DbiSession& session);
void odb_parse(DbiSession& session);
void odb_cancel(DbiSession& session);
void odb_row_count(DbiSession& session);
void odb_more_results(DbiSession& session);
void odb_prepare_procedure(DbiSession& session);
// Whether each statement runs after a savepoint of the transaction it is in; a failed one is rolled back to it, and a
// failure after which the transaction is lost says so.
bool odb_guards_statements(DbiSession& session);
// A begin, commit or rollback as typed, which the driver serves itself and runs inside no savepoint.
bool odb_is_typed_transaction(std::string_view sql);
void odb_run_guarded(DbiSession& session, void (*handler)(DbiSession&));
void odb_fetch_guarded(DbiSession& session, void (*handler)(DbiSession&));
void odb_begin_transaction(DbiSession& session);
void odb_commit(DbiSession& session);
void odb_rollback(DbiSession& session);

// describe.cpp
void odb_describe(DbiSession& session);
void odb_select_items(DbiSession& session);
void odb_select_info(DbiSession& session);

// fetch.cpp
void odb_bind_columns(DbiSession& session);
void odb_fetch_next(DbiSession& session);
void odb_bind_select_buffers(DbiSession& session);
void odb_fetch_select(DbiSession& session);

// blobs.cpp
void odb_read_blob(DbiSession& session);
void odb_write_blob(DbiSession& session);

// types.cpp
void odb_type_text(DbiSession& session);
void odb_type_property(DbiSession& session);
void odb_decimal_precision(DbiSession& session);
void odb_default_type(DbiSession& session);
void odb_date_literal(DbiSession& session);

// type_combo.cpp
void odb_fill_type_combo(DbiSession& session);
void odb_select_type_in_combo(DbiSession& session);
void odb_type_from_combo(DbiSession& session);

// names.cpp
void odb_check_identifier(DbiSession& session);
void odb_delimit_reserved_word(DbiSession& session);

// outer_joins.cpp
void odb_from_error_words(DbiSession& session);
void odb_scan_from(DbiSession& session);
void odb_outer_join_syntax(DbiSession& session);

// procedures.cpp
void odb_list_procedures(DbiSession& session);
void odb_describe_procedure(DbiSession& session);
void odb_procedure_text(DbiSession& session);
void odb_view_text(DbiSession& session);

// functions.cpp
void odb_aggregate_functions(DbiSession& session);
void odb_scalar_functions(DbiSession& session);

// data_sources.cpp
void odb_list_data_sources(DbiSession& session);
void odb_installed_drivers(DbiSession& session);
void odb_data_source_dialog(DbiSession& session);

// source_setup.cpp
void odb_configure_data_source(DbiSession& session);

// tables.cpp
void odb_list_tables(DbiSession& session);
void odb_list_columns(DbiSession& session);
void odb_column_exists(DbiSession& session);
void odb_is_system_table(DbiSession& session);
void odb_referencing_tables(DbiSession& session);

// keys.cpp
void odb_index_list(DbiSession& session);
void odb_has_primary_key(DbiSession& session);
void odb_unique_key_columns(DbiSession& session);
void odb_primary_key_info(DbiSession& session);
void odb_foreign_keys(DbiSession& session);

// catalog_tables.cpp
void odb_create_catalog(DbiSession& session);
void odb_catalog_owner(DbiSession& session);
void odb_is_catalog_column(DbiSession& session);

// attributes_read.cpp
void odb_load_attribute_hash(DbiSession& session);
void odb_table_attributes(DbiSession& session);
void odb_column_attributes(DbiSession& session);
void odb_read_table_attributes(DbiSession& session);
void odb_column_list_attributes(DbiSession& session);

// attributes_write.cpp
void odb_save_table_attributes(DbiSession& session);

// edit_styles.cpp
void odb_save_edit_style(DbiSession& session);
void odb_delete_edit_style(DbiSession& session);

// catalog_upkeep.cpp
void odb_delete_table_catalog(DbiSession& session);
void odb_delete_column_catalog(DbiSession& session);
void odb_sync_catalog(DbiSession& session);

// table_ddl.cpp
void odb_table_syntax(DbiSession& session);

// key_ddl.cpp
void odb_create_primary_key_syntax(DbiSession& session);
void odb_alter_primary_key_syntax(DbiSession& session);
void odb_create_foreign_key_syntax(DbiSession& session);
void odb_alter_foreign_key_syntax(DbiSession& session);
void odb_foreign_key_options(DbiSession& session);

} // namespace kv
