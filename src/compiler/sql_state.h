// The embedded SQL statement being compiled: its text, rebuilt from its tokens, and its variables.
#pragma once

#include "interp/code_records.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

// Tokens are joined by single blanks, but for none after * , . = and none before a dot.
class CmSqlText {
public:
    const std::string& str() const { return text_; }

    // `joined` says that the token was written directly after the one before it.
    void append(std::string_view token, bool joined = false);
    // Appends a stand-in for a host variable, and answers where it lies.
    OtSqlPlaceholder append_placeholder(std::string_view literal);
    // Removes the last WHERE and all behind it.
    void cut_last_where();
    // In "execute 'name' ...", blanks the quotes.
    void unquote_procedure_name();

private:
    std::string text_;
};

// The host variables of a text, or an INTO list.
struct CmSqlVariables {
    // A variable is pending until it is clear that no indicator follows it.
    struct Pending {
        ObConstOffset block;
        ObTypeWord type;
    };

    std::vector<OtSqlVarRef> list;
    std::optional<Pending> pending;
};

struct CmSqlState {
    CmSqlText text;
    CmSqlVariables host;
    CmSqlVariables into;
    std::vector<OtSqlPlaceholder> positions;
    // A cursor or procedure, or the literal text of EXECUTE IMMEDIATE and PREPARE.
    std::optional<std::string> name;
    bool using_given = false;
    OtFetchDirection direction = OtFetchDirection::Next;
    // Expression blocks.
    ObConstOffset descriptor = absent_word;
    ObConstOffset staging = absent_word;
    ObConstOffset text_variable = absent_word;
};

} // namespace kv
