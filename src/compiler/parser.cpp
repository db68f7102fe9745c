// The LR engine. A step costs a few table look-ups; the state stack is its only memory.
#include "compiler/parser.h"

#include <optional>
#include <vector>

namespace kv {

namespace {

constexpr std::size_t max_stack_depth = 32767;
// After an error, this many tokens must be shifted (or one phrase reduced) before the next is reported.
constexpr int recovery_shifts = 3;

class Engine {
public:
    Engine(const GrParseTables& tables, GrClient& client, CmTrace trace)
        : tables_(tables)
        , client_(client)
        , trace_(trace)
    {
    }

    GrParseResult run()
    {
        push(0);
        while (!result_)
            step();
        return *result_;
    }

private:
    void step()
    {
        int state = stack_.back();
        if (tables_.yypact[state] > GrParseTables::never_shifts) {
            if (auto target = shift_target(state, lookahead()))
                return shift(*target);
        }
        int production = production_of(state);
        if (production == GrParseTables::accept)
            result_ = lexer_gave_up_ ? GrParseResult::UnexpectedEnd : GrParseResult::Success;
        else if (production == 0)
            handle_error(state);
        else
            reduce(production);
    }

    int lookahead()
    {
        if (lookahead_)
            return *lookahead_;
        int token = lexer_gave_up_ ? gr_end_token : client_.next_token();
        trace_.print(trace_parser, "Token from lexer = {}\n", token);
        if (token < 0) {
            trace_.print(trace_errors, "Negative token from lexer = {}\n", token);
            lexer_gave_up_ = true;
            token = gr_end_token;
        }
        return lookahead_.emplace(token);
    }

    // The state that yyact holds at `index`, when it is one that `symbol` enters.
    std::optional<int> packed_target(int index, int symbol) const
    {
        if (index < 0 || index >= std::ssize(tables_.yyact))
            return std::nullopt;
        int target = tables_.yyact[index];
        trace_.print(trace_parse_steps, "yyn = yyact[yyn] = {}\n", target);
        return tables_.yychk[target] == symbol ? std::optional(target) : std::nullopt;
    }

    std::optional<int> shift_target(int state, int token) const
    {
        int base = tables_.yypact[state];
        trace_.print(trace_parse_steps, "yyn = yypact[yystate({})] = {}\n", state, base);
        trace_.print(trace_parse_steps, "yyn += yychar({}) = {}\n", token, base + token);
        return packed_target(base + token, token);
    }

    int goto_target(int state, int nonterminal) const
    {
        int base = tables_.yypgo[nonterminal];
        int index = base + state + 1;
        trace_.print(trace_parse_steps, "yyj = yypgo[yyn] + *yyps + 1 ({} + {} + 1) = {}\n", base, state, index);
        return packed_target(index, -nonterminal).value_or(tables_.yyact[base]);
    }

    int production_of(int state)
    {
        int production = tables_.yydef[state];
        trace_.print(trace_parse_steps, "yyn = yydef[yystate({})] = {}\n", state, production);
        if (production != GrParseTables::see_exceptions)
            return production;

        int token = lookahead();
        trace_.print(trace_parser, "Look for exceptions\n");
        auto pair = tables_.yyexca.begin();
        while (pair[0] != -1 || pair[1] != state)
            pair += 2;
        for (pair += 2; pair[0] >= 0 && pair[0] != token; pair += 2)
            trace_.print(trace_parser, "Searching token {}\n", pair[0]);
        return pair[1];
    }

    void push(int state)
    {
        trace_.print(trace_parser, "state = {}\n", state);
        if (stack_.size() == max_stack_depth)
            result_ = GrParseResult::StackOverflow;
        stack_.push_back(state);
    }

    void shift(int target)
    {
        trace_.print(trace_parser, "shift = {}\n", target);
        lookahead_.reset();
        if (error_flag_ > 0) {
            --error_flag_;
            trace_.print(trace_parser, "Decr. error flag on shift = {}\n", error_flag_);
        }
        push(target);
    }

    void reduce(int production)
    {
        error_flag_ = 0;
        stack_.resize(stack_.size() - tables_.yyr2[production]);
        int target = goto_target(stack_.back(), tables_.yyr1[production]);
        trace_.print(trace_parser, "reduction to parse rule {}, new state {}\n", production, target);
        if (int action = tables_.funmap[production]; action != GrParseTables::no_action) {
            trace_.print(trace_parser, "   Calling semantic function {}\n", action);
            if (!client_.run_action(action))
                return recover();
        }
        push(target);
    }

    void handle_error(int state)
    {
        if (error_flag_ == recovery_shifts) {
            trace_.print(trace_parser, "Error case 3: Recovery discards char {}\n", lookahead());
            return drop_lookahead(GrParseResult::ErrorAlreadyReported);
        }
        if (error_flag_ > 0)
            return recover();
        if (auto target = shift_target(state, gr_otherwise_token)) {
            trace_.print(trace_parser, "'otherwise' token found\n");
            drop_lookahead(GrParseResult::UnexpectedEnd);
            return push(*target);
        }
        trace_.print(trace_parser, "Error case 0: Error detected\n");
        client_.on_error();
        recover();
    }

    void drop_lookahead(GrParseResult result_at_end)
    {
        if (lookahead() == gr_end_token)
            result_ = result_at_end;
        lookahead_.reset();
        client_.on_tokens_dropped();
    }

    void recover()
    {
        trace_.print(trace_parser, "Error case {}: Incompletely recovered error\n", error_flag_);
        client_.on_recovery();
        for (; !stack_.empty(); stack_.pop_back()) {
            if (auto target = shift_target(stack_.back(), gr_error_token)) {
                trace_.print(trace_parser, "'error' token found\n");
                error_flag_ = recovery_shifts;
                return push(*target);
            }
            int uncovered = stack_.size() > 1 ? stack_.end()[-2] : 0;
            trace_.print(trace_parser, "error recovery pops state {}, uncovers {}\n", stack_.back(), uncovered);
        }
        trace_.print(trace_parser, "No error rule ... abort\n");
        result_ = GrParseResult::ErrorAlreadyReported;
    }

    const GrParseTables& tables_;
    GrClient& client_;
    CmTrace trace_;
    std::vector<int> stack_;
    std::optional<int> lookahead_;
    int error_flag_ = 0;
    bool lexer_gave_up_ = false;
    std::optional<GrParseResult> result_;
};

} // namespace

GrParseResult gr_parse_basic(const GrParseTables& tables, GrClient& client, CmTrace trace)
{
    trace.enter(trace_parser, "gr_parse_basic");
    GrParseResult result = Engine(tables, client, trace).run();
    trace.print(trace_parser, "Exiting parser: {}\n",
        result == GrParseResult::Success ? "GR_SUCCESS" : "GR_ERROR_ALREADY_REPORTED");
    trace.leave(trace_parser, "gr_parse_basic");
    return result;
}

} // namespace kv
