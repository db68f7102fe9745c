// The statements that write one row back. Scripts read them, so their blanks and their case are fixed.
// Every value enters as a literal of gf_sql_literal, and every name through the driver's quoting.
#pragma once

#include "dbi/session.h"
#include "gf/definition/row_store.h"
#include "gf/definition/table.h"

namespace kv {

class GfUpdateSql {
public:
    GfUpdateSql(const GfTable& table, DbiSession& session);

    // Empty when the row has nothing to write.
    std::string delete_statement(const GfRow& row) const;
    std::string insert_statement(const GfRow& row) const;
    std::string update_statement(const GfRow& row) const;

    int timestamp_column() const { return timestamp_column_; } // 0 for none
    std::string timestamp_statement(const GfRow& row) const;

private:
    struct Column {
        int number;
        GfType type;
        std::string name;
        bool key;
        bool writable;
        bool comparable;
    };

    bool identifies(const Column& column, const GfRow& row) const;
    std::string condition(const Column& column, const GfItem& value) const;
    std::string where_clause(const GfRow& row) const;

    DbiSession& session_;
    std::string table_;
    GfUpdateWhere mode_;
    std::vector<Column> columns_;
    int timestamp_column_ = 0;
};

} // namespace kv
