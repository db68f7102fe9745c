// The driver's message texts.
#pragma once

#include <string_view>

namespace kv::odb_text {

// Keeps the driver's message texts in one place as inline constants, so that source files
// including them share one definition. Some are whole sentences, while others are pieces to be
// joined with further text or hold a {} for a value. Line breaks and spaces at either end of a
// text are therefore part of how it is joined and should stay when the wording changes.
inline constexpr std::string_view no_environment = "The allocation of the environment handle failed.";
inline constexpr std::string_view no_connection = "The allocation of the connection handle failed.";
inline constexpr std::string_view no_block = "The command extension block has not been allocated.";
inline constexpr std::string_view connect_string_too_long = "The connect string is too long to process.";
inline constexpr std::string_view no_data_sources = "There are no supported data sources available.";
inline constexpr std::string_view no_message = "An error occurred, yet no message was returned by the database driver.";
inline constexpr std::string_view invalid_handle = "An invalid handle was passed in a call to the database driver.";
inline constexpr std::string_view no_data = "No data was found to satisfy the request.";
inline constexpr std::string_view need_data = "More data is needed to process the request.";
// The key syntax handlers throw this when a table or key argument is absent, and give it as the
// message for a missing key pattern.
inline constexpr std::string_view internal_error = "An internal processing error has occurred.  Report it immediately.";
// Ends in a colon and two spaces so that the pattern can follow directly.
inline constexpr std::string_view bad_pattern =
    "The following syntax pattern provided in the kvodb030.ini file is incorrect:  ";
inline constexpr std::string_view outer_join_pattern = "Outer join";
// The leading line break puts the question on a line of its own below the message it is added to.
inline constexpr std::string_view continue_question = "\nDo you want to continue?";
inline constexpr std::string_view no_explain = "Explain option is not supported by ODBC.";
// The command follows the two closing spaces.
inline constexpr std::string_view unsupported_ddl = "The following DDL command is not supported:  ";
inline constexpr std::string_view no_view_text =
    "The database does not currently support retrieval of view information.";
// The braces take the number of the result set, so this text has to be formatted before it is
// shown.
inline constexpr std::string_view no_result_set = "Requested result set number {} not found";
inline constexpr std::string_view no_procedure_text =
    "The database does not currently support retrieval of procedure text.";
inline constexpr std::string_view no_catalog = "Catalog tables could not be created and are not available for use.";
inline constexpr std::string_view no_sql = "Syntax error - No SQL Command";
inline constexpr std::string_view cancelled = "Request has been cancelled.";
inline constexpr std::string_view rows_pending = "Only cancel command is allowed when the rows are pending.";
inline constexpr std::string_view response_pending =
    "Only cancel command is allowed when the response from the server is pending.";
// Heading of the list of delete rules that odb_foreign_key_options answers with.
inline constexpr std::string_view delete_rule_title = "On Delete of Primary Table Row";
// The quotation marks belong to the text, so the table name is filled in without any of its own.
inline constexpr std::string_view no_columns = "Table \"{}\" has no columns, possible invalid table format.";
inline constexpr std::string_view isolation_caption = "Set Database Isolation Level";
// Starts with a line break because it continues another message.
inline constexpr std::string_view transaction_lost = "\r\nThe transaction has been rolled back.";
// 08S01 is the standard ODBC state for a failed communication link; it is written out here as
// fixed text.
inline constexpr std::string_view connection_lost = "SQLSTATE = 08S01\r\nThe connection to the database has been lost.";

} // namespace kv::odb_text
