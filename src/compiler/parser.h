// The LR engine that runs both grammars.
//
// It differs from a generated parser in three ways: a state that can shift `otherwise` swallows any
// token it has no use for; an action that fails starts error recovery; and every reduction ends
// recovery. A lookahead is read only when a state needs one.
#pragma once

#include "compiler/parse_tables.h"
#include "compiler/trace.h"

namespace kv {

enum class GrParseResult {
    Success,
    StackOverflow,
    ErrorAlreadyReported,
    UnexpectedEnd, // the text ended where only `otherwise` could go on, or the lexer gave up
};

// What a parse reads from and acts on.
class GrClient {
public:
    // A negative token ends the text and fails the parse.
    virtual int next_token() = 0;
    virtual bool run_action(int action) = 0;
    virtual void on_error() {}
    // Tokens were skipped, so their values will not be asked for.
    virtual void on_tokens_dropped() {}
    // Half-read phrases were given up, after a syntax error or a failed action.
    virtual void on_recovery() {}

protected:
    ~GrClient() = default;
};

GrParseResult gr_parse_basic(const GrParseTables& tables, GrClient& client, CmTrace trace);

} // namespace kv
