// The decoder walks the p-code once with a model of the evaluation stack, whose entries say where each
// operand will be found. The stack is empty between statements, and only there do jumps arrive, so one
// model serves every path.
//
// Some sequences are fused: a comparison with the jump that tests it, an operator with the assignment
// of its result to a local, THIS with the field taken of it, and a single subscript or a field of THIS
// with the reading of its value. The test of a loop is repeated at its foot. A comparison or integer
// operator whose right operand is a constant reads it without testing it for null, and a branch on such
// a comparison that is followed by a RETURN does the RETURN itself when it goes on. A global function call
// whose last argument such an integer operator computes, as in `fib(n - 1)`, computes it itself. Code
// decoded for a debugger or a trace keeps every step apart.
#include "interp/decoder.h"

#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/basic_types.h"
#include "shared/byte_stream.h"

#include <algorithm>
#include <bit>
#include <map>

namespace kv {
namespace {

using Kind = RtOperand::Kind;

struct Instruction {
    RtOpcode opcode = SM_ASSIGN;
    std::uint16_t offset = 0;
    std::uint16_t words[2] = {};

    std::uint16_t end() const
    {
        return static_cast<std::uint16_t>(offset + (1 + RT_PCODE_ARGS_INDEX(opcode)) * sizeof(std::uint16_t));
    }
    bool is_between(RtOpcode first, RtOpcode last) const { return opcode >= first && opcode <= last; }
    int numeric_index(RtOpcode first) const { return (opcode - first) % static_cast<int>(numeric_types.size()); }
};

std::optional<std::vector<Instruction>> read_instructions(std::span<const std::uint16_t> code)
{
    std::vector<Instruction> instructions;
    for (std::size_t at = 0; at < code.size();) {
        if (code[at] >= opcode_count)
            return std::nullopt;
        Instruction& instruction = instructions.emplace_back();
        instruction.offset = static_cast<std::uint16_t>(at * sizeof(std::uint16_t));
        instruction.opcode = static_cast<RtOpcode>(code[at++]);
        for (int operand = 0; operand < RT_PCODE_ARGS_INDEX(instruction.opcode); ++operand) {
            if (at == code.size())
                return std::nullopt;
            instruction.words[operand] = code[at++];
        }
    }
    return instructions;
}

// The source and target of a conversion op-code, as positions in numeric_types.
std::pair<int, int> conversion_of(RtOpcode opcode)
{
    const int count = numeric_types.size();
    for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
            if (from != to && rt_conversion_opcode(from, to) == opcode)
                return {from, to};
        }
    }
    return {};
}

const RtStep* refuse_damaged_code(ObRoutineFrame& frame, const RtStep&)
{
    return frame.fail(RtError::ObjectOutOfDate);
}

// What reading an element does when an unbounded array had to grow to reach it.
enum class OnGrown : std::uint8_t {
    Read,
    Stop,     // R0003
    SkipStep, // R0003, and if the application handles it the script goes on without the reading step
};

class Decoder {
public:
    // Without `locals` the code is an expression block.
    Decoder(const RtCodeSource& source, std::optional<std::span<const OtValue>> locals, bool observed)
        : source_(source)
        , locals_(locals)
        , observed_(observed)
    {
        out_->cell_count = first_temporary();
    }

    void decode_all();
    void yield(RtYield what);
    std::unique_ptr<RtSteps> finish();

private:
    // What the last step computed, for as long as the next instruction may still fuse with it.
    struct Product {
        ObTypeWord type = no_type;
        RtComparison comparison{}; // of a comparison, whose branch may take it over
    };

    struct Jump {
        std::size_t step;
        std::uint16_t target;
        std::optional<std::uint16_t> otherwise; // where a conditional jump goes on when it is not taken
    };

    void decode();
    bool decode_typed_family();
    void note_if_integer_ring();
    void note_returnable(RtOpcode opcode);
    bool return_from_last_step(const RtOperand& value);
    OtValue constant_value();

    void push_local();
    void push_place(RtOpHandler handler, std::unique_ptr<RtSite> site = nullptr);
    void push_result(RtStep& step);
    void unary(RtOpHandler handler, ObTypeWord type, OnGrown on_grown);
    void binary(RtOpHandler handler, Product product, OnGrown on_grown);
    void convert(RtOpHandler handler, ObTypeWord type);
    void dot();
    void index();
    void array_list();
    void duplicate();
    void call();
    std::optional<RtArgumentStep> take_computed_argument(const std::vector<RtOperand>& arguments, RtOpHandler& handler);
    void assign();
    void update();
    void branch();
    void jump();
    bool repeat_loop_test();
    bool fuse_counting_test(std::size_t counting, std::size_t testing);
    void leave();
    void name_step(RtOpHandler handler);

    RtStep& emit(RtOpHandler handler, std::unique_ptr<RtSite> site = nullptr);
    bool fuses_with_last_step(const RtOperand& operand) const;
    static bool is_cell_against_constant(const RtStep& step);
    void fuse_returning_branches();
    bool returns_number(const RtStep& step) const;
    bool store_into_element(const RtOperand& target, const RtOperand& source);
    void store_computed_into_element();
    void read_element_in_operator(RtOpcode opcode);
    bool store_into_field(const RtOperand& target, const RtOperand& source);
    bool fuses_this_with_dot(const RtOperand& object) const;
    RtOpHandler fused_load(const RtOperand& operand) const;
    void absorb_into_last_step();

    RtOperand& at_depth(std::size_t depth);
    RtOperand pop();
    RtOperand pop_value(OnGrown on_grown);
    std::vector<RtOperand> pop_values(std::size_t count);
    void load(RtOperand& operand);
    void load_if_place(RtOperand& operand, OnGrown on_grown);
    void load_if_constant(RtOperand& operand);

    std::uint32_t first_temporary() const { return locals_ ? static_cast<std::uint32_t>(locals_->size()) : 0; }
    bool owns_cell(const RtOperand& operand) const { return !operand.constant && operand.cell >= first_temporary(); }
    std::uint32_t new_cell();
    std::uint32_t cell_for(const RtOperand& operand) { return owns_cell(operand) ? operand.cell : new_cell(); }

    std::string_view constant_bytes(ObConstOffset offset) const;
    std::string constant_text(ObConstOffset offset) const;
    template <typename Record>
    Record constant_record(ObConstOffset offset);

    RtCodeSource source_;
    std::optional<std::span<const OtValue>> locals_;
    bool observed_;
    std::unique_ptr<RtSteps> out_ = std::make_unique<RtSteps>();
    bool damaged_ = false;

    Instruction now_;
    std::vector<RtOperand> stack_;
    RtOperand missing_; // stands in for an entry that damaged code has not pushed
    std::optional<Product> product_;
    std::uint16_t pending_cost_ = 0;
    // The steps up to the last that may fail or run a script; the ones after it only compute integers.
    std::size_t impure_end_ = 0;
    std::size_t impure_end_before_ = 0; // before the last step was emitted
    // The last operator step, which a RETURN of its result may take over.
    struct Returnable {
        std::size_t step;
        RtOpHandler computing;
        RtOpHandler returning;
    };
    std::optional<Returnable> returnable_;
    std::map<std::uint16_t, std::optional<std::size_t>> labels_; // p-code offset to step
    std::vector<Jump> jumps_;
    // Branches that may also do the RETURN that follows them, once the steps stand where they will run.
    struct ReturningBranch {
        std::size_t step;
        RtOpHandler plain;
        RtOpHandler fused;
    };
    std::vector<ReturningBranch> returning_branches_;
    // The last integer operator on a cell and a constant, which a call of its result may take over.
    struct ByConstant {
        std::size_t step;
        RtOpHandler computing;
        RtOpcode opcode;
    };
    std::optional<ByConstant> by_constant_;
};

void Decoder::decode_all()
{
    const auto instructions = read_instructions(source_.code);
    if (!instructions) {
        damaged_ = true;
        return;
    }
    for (const Instruction& instruction : *instructions) {
        if (instruction.is_between(SM_JUMPTRUE, SM_JUMP))
            labels_.try_emplace(instruction.words[0]);
    }

    for (const Instruction& instruction : *instructions) {
        now_ = instruction;
        if (const auto label = labels_.find(now_.offset); label != labels_.end()) {
            label->second = out_->steps.size();
            product_.reset();
            stack_.clear();
        }
        ++pending_cost_;
        if (observed_)
            emit(rt_op_observe).result = now_.opcode;
        decode();
        if (damaged_)
            return;
    }
}

void Decoder::yield(RtYield what)
{
    if (what == RtYield::Value) {
        const RtOperand value = pop_value(OnGrown::Stop);
        emit(rt_op_return_value).left = value;
    } else if (const RtOperand place = pop(); place.kind == Kind::Place) {
        emit(rt_op_return_place).left = place;
    } else {
        damaged_ = true;
    }
}

std::unique_ptr<RtSteps> Decoder::finish()
{
    labels_[static_cast<std::uint16_t>(source_.code.size_bytes())] = out_->steps.size();
    emit(rt_op_end);
    fuse_returning_branches();
    for (const Jump& jump : jumps_) {
        const std::optional<std::size_t> target = labels_[jump.target];
        damaged_ |= !target;
        out_->steps[jump.step].jump = &out_->steps[target.value_or(0)];
    }
    if (damaged_)
        out_->steps.assign(1, RtStep{refuse_damaged_code});
    return std::move(out_);
}

void Decoder::decode()
{
    switch (now_.opcode) {
    case SM_ASSIGN:
        return assign();
    case SM_RETURN:
        return leave();
    case SM_JUMPTRUE:
    case SM_JUMPFALSE:
        return branch();
    case SM_JUMP:
        return jump();
    case SM_DESTROY: {
        const RtOperand object = pop_value(OnGrown::Stop);
        emit(rt_op_destroy).left = object;
        return;
    }
    case SM_HALT:
        emit(rt_op_halt);
        return;
    case SM_EVENTCALL:
        return name_step(rt_op_event_call);
    case SM_CREATE:
        name_step(rt_op_create);
        return push_result(out_->steps.back());
    case SM_LVALUE_EXPR:
        pop();
        return;
    case SM_PUSH_LOCAL_VAR:
    case SM_PUSH_LOCAL_GLOBREF:
    case SM_PUSH_LOCAL_ARGREF:
        return push_local();
    case SM_PUSH_SHARED_VAR:
    case SM_PUSH_SHARED_GLOBREF:
        return push_place(rt_op_shared_var);
    case SM_PUSH_THIS:
        return push_result(emit(rt_op_push_this));
    case SM_PUSH_PARENT:
        return push_result(emit(rt_op_push_parent));
    case SM_PUSH_PRIMARY:
        return push_result(emit(rt_op_push_primary));
    case SM_AND:
        return binary(rt_op_and, {type_boolean}, OnGrown::Stop);
    case SM_OR:
        return binary(rt_op_or, {type_boolean}, OnGrown::Stop);
    case SM_NOT:
        return unary(rt_op_not, type_boolean, OnGrown::Stop);
    case SM_CAT_STRING:
        return binary(rt_op_cat_string, {type_string}, OnGrown::Stop);
    case SM_CAT_BINARY:
        return binary(rt_op_cat_binary, {type_blob}, OnGrown::Stop);
    case SM_DOT:
        return dot();
    case SM_INDEX:
        return index();
    case SM_ARRAYLIST:
        return array_list();
    case SM_DUP_STACKED_LVALUE:
        return duplicate();
    default:
        if (!decode_typed_family())
            emit(rt_sql_handler(now_.opcode));
    }
}

bool Decoder::decode_typed_family()
{
    const RtOpcode opcode = now_.opcode;
    const auto family_type = [&] { return numeric_types[static_cast<std::size_t>(now_.numeric_index(SM_ADD_INT))]; };

    if (opcode == SM_PUSH_CONST_REF || now_.is_between(SM_PUSH_CONST_INT, SM_PUSH_CONST_ENUM)) {
        stack_.push_back({&out_->constants.emplace_back(constant_value())});
    } else if (now_.is_between(SM_GLOBFUNCCALL, SM_DOTFUNCCALL)) {
        call();
    } else if (now_.is_between(SM_CNV_INT_TO_UINT, SM_CNV_FLOAT_TO_DOUBLE)
        || now_.is_between(SM_CNV_UINT_TO_INT, SM_CNV_DOUBLE_TO_FLOAT)) {
        const auto [from, to] = conversion_of(opcode);
        convert(rt_conversion_handler(from, to), numeric_types[static_cast<std::size_t>(to)]);
    } else if (now_.is_between(SM_CNV_STRING_TO_CHAR, SM_CNV_CHARARRAY_TO_STRING)) {
        convert(rt_char_conversion_handler(opcode), no_type);
    } else if (now_.is_between(SM_DIV_INT, SM_DIV_ULONG)) {
        // Never emitted, since integers are divided as doubles, and defined to do nothing.
    } else if (now_.is_between(SM_ADD_INT, SM_POWER_DOUBLE)) {
        binary(rt_arithmetic_handler(opcode), {family_type()}, OnGrown::Read);
        RtStep& computing = out_->steps.back();
        if (const RtOpHandler by_constant = rt_arithmetic_constant_handler(opcode);
            by_constant && is_cell_against_constant(computing)) {
            computing.run = by_constant;
            by_constant_ = {out_->steps.size() - 1, by_constant, opcode};
        } else if (const RtOpHandler in_cells = rt_arithmetic_cells_handler(opcode);
            in_cells && !computing.left.constant && !computing.right.constant) {
            computing.run = in_cells;
        }
        note_if_integer_ring();
        note_returnable(opcode);
        read_element_in_operator(opcode);
    } else if (now_.is_between(SM_NEGATE_INT, SM_NEGATE_DOUBLE)) {
        unary(rt_arithmetic_handler(opcode), family_type(), OnGrown::Read);
        note_if_integer_ring();
        note_returnable(opcode);
    } else if (now_.is_between(SM_ASSIGN_ARRAY, SM_ASSIGN_ENUM)) {
        assign();
    } else if (now_.is_between(SM_EQ_INT, SM_LE_CHAR) || now_.is_between(SM_EQ_ARRAY, SM_NE_ARRAY)) {
        const RtComparison comparison = rt_comparison_handlers(opcode);
        binary(comparison.evaluate, {type_boolean, comparison}, OnGrown::Read);
    } else if (now_.is_between(SM_INCR_INT, SM_MULTASSIGN_DOUBLE)) {
        update();
    } else {
        return false;
    }
    return true;
}

// A function that returns what an operator computes does both in one step.
void Decoder::note_returnable(RtOpcode opcode)
{
    if (!damaged_ && !observed_)
        returnable_ = {out_->steps.size() - 1, out_->steps.back().run, rt_arithmetic_return_handler(opcode)};
}

bool Decoder::return_from_last_step(const RtOperand& value)
{
    if (!returnable_ || returnable_->step + 1 != out_->steps.size() || value.kind != Kind::Temporary
        || value.may_be_grown)
        return false;
    RtStep& last = out_->steps.back();
    if (last.run != returnable_->computing || last.result != value.cell || !returnable_->returning)
        return false;
    last.run = returnable_->returning;
    absorb_into_last_step();
    return true;
}

// Integers are added, subtracted, multiplied and negated with wrap-around, so those steps never fail.
void Decoder::note_if_integer_ring()
{
    const ObTypeWord type = numeric_types[static_cast<std::size_t>(now_.numeric_index(SM_ADD_INT))];
    const bool is_integer = type == type_int || type == type_uint || type == type_long || type == type_ulong;
    const bool never_fails =
        now_.is_between(SM_ADD_INT, SM_MULT_DOUBLE) || now_.is_between(SM_NEGATE_INT, SM_NEGATE_DOUBLE);
    if (is_integer && never_fails && !damaged_)
        impure_end_ = impure_end_before_;
}

OtValue Decoder::constant_value()
{
    const auto [first, second] = now_.words;
    const auto joined = [](std::uint32_t high, std::uint32_t low) { return high << 16 | low; };
    const auto moment = [&] {
        ByteReader reader(bytes_of(constant_bytes(now_.words[0])));
        return read_date_time(reader);
    };

    switch (now_.opcode) {
    case SM_PUSH_CONST_INT:
        return OtValue::of_int(static_cast<std::int16_t>(first));
    case SM_PUSH_CONST_LONG:
        return OtValue::of_long(static_cast<std::int32_t>(joined(second, first)));
    case SM_PUSH_CONST_ULONG:
        return OtValue::of_ulong(joined(second, first));
    case SM_PUSH_CONST_FLOAT:
        return OtValue::of_real(std::bit_cast<float>(joined(first, second)));
    case SM_PUSH_CONST_DOUBLE:
        return OtValue::of_double(constant_record<double>(first));
    case SM_PUSH_CONST_DEC: {
        const std::optional<Decimal> number = decimal_from_stored(constant_record<Decimal>(first).stored);
        damaged_ |= !number;
        return OtValue::of_decimal(number.value_or(Decimal{}));
    }
    case SM_PUSH_CONST_TIME:
        return OtValue::of_time(moment());
    case SM_PUSH_CONST_DATE:
        return OtValue::of_date(moment());
    case SM_PUSH_CONST_STRING:
        return OtValue::of_string(constant_text(first));
    case SM_PUSH_CONST_BOOL:
        return OtValue::of_boolean(first != 0);
    case SM_PUSH_CONST_ENUM:
        return OtValue::of_enum(second, static_cast<std::int16_t>(first));
    default: // a uint, or the offset of the record that SM_DOT will read
        return OtValue::of_uint(first);
    }
}

void Decoder::push_local()
{
    if (!locals_)
        return push_place(rt_op_outer_local);
    const std::uint16_t number = now_.words[0];
    if (number >= locals_->size()) {
        damaged_ = true;
        return;
    }
    const OtValue& declared = (*locals_)[number];
    if (declared.pass_mark() == pass_alias) {
        now_.words[0] = declared.as_uint();
        return push_place(rt_op_global_var, std::make_unique<RtGlobalSite>());
    }
    stack_.push_back({nullptr, number, declared.pass_mark() == pass_plain ? Kind::Local : Kind::Place});
}

void Decoder::push_place(RtOpHandler handler, std::unique_ptr<RtSite> site)
{
    push_result(emit(handler, std::move(site)));
    stack_.back().kind = Kind::Place;
}

void Decoder::push_result(RtStep& step)
{
    step.result = new_cell();
    stack_.push_back({nullptr, step.result, Kind::Temporary});
}

void Decoder::unary(RtOpHandler handler, ObTypeWord type, OnGrown on_grown)
{
    const RtOperand operand = pop_value(on_grown);
    RtStep& step = emit(handler);
    step.left = operand;
    push_result(step);
    product_ = Product{type};
}

void Decoder::binary(RtOpHandler handler, Product product, OnGrown on_grown)
{
    load_if_place(at_depth(2), on_grown);
    const RtOperand right = pop_value(on_grown);
    const RtOperand left = pop();
    RtStep& step = emit(handler);
    step.left = left;
    step.right = right;
    push_result(step);
    product_ = product;
}

// The entry keeps its cell, and with it the place that tells whether its array was grown.
void Decoder::convert(RtOpHandler handler, ObTypeWord type)
{
    RtOperand& entry = at_depth(now_.words[0]);
    load_if_place(entry, OnGrown::Read);
    RtStep& step = emit(handler);
    step.left = entry;
    step.result = cell_for(entry);
    entry = {nullptr, step.result, Kind::Temporary, entry.may_be_grown};
    product_ = Product{type};
}

// Here too the entry keeps its cell, which may hold the structure that the new place lies in.
void Decoder::dot()
{
    const RtOperand reference = pop();
    const auto record = constant_record<OtFieldConst>(reference.constant ? reference.constant->as_uint() : absent_word);
    auto site = std::make_unique<RtFieldSite>();
    site->field = record.field;
    if (record.name != absent_word)
        site->name = constant_text(record.name);

    RtOperand& object = at_depth(1);
    if (fuses_this_with_dot(object)) {
        RtStep& field = out_->steps.back();
        field.run = rt_op_this_field;
        field.site = out_->sites.emplace_back(std::move(site)).get();
        absorb_into_last_step();
        object = {nullptr, field.result, Kind::Place};
        return;
    }
    load_if_constant(object);
    RtStep& step = emit(rt_op_dot, std::move(site));
    step.left = object;
    step.result = cell_for(object);
    object = {nullptr, step.result, Kind::Place, object.may_be_grown};
}

void Decoder::index()
{
    if (now_.words[0] == 0)
        return;
    load_if_constant(at_depth(now_.words[0] + 1U));
    auto site = std::make_unique<RtListSite>();
    site->operands = pop_values(now_.words[0]);

    const RtOpHandler handler = site->operands.size() == 1 ? rt_op_index_one : rt_op_index;
    RtOperand& array = at_depth(1);
    RtStep& step = emit(handler, std::move(site));
    step.left = array;
    step.result = cell_for(array);
    if (handler == rt_op_index_one)
        step.index_cell = step.site_as<RtListSite>().operands.front().cell;
    array = {nullptr, step.result, Kind::Place, true};
}

void Decoder::array_list()
{
    auto site = std::make_unique<RtListSite>();
    site->operands = pop_values(now_.words[0]);
    site->element = constant_record<OtArrayListConst>(now_.words[1]);
    push_result(emit(rt_op_array_list, std::move(site)));
}

void Decoder::duplicate()
{
    const std::size_t depth = now_.words[0];
    RtOperand copy = at_depth(depth);
    if (damaged_)
        return;
    if (owns_cell(copy)) {
        const bool is_place = copy.kind == Kind::Place;
        RtStep& step = emit(is_place ? rt_op_copy_place : rt_op_load);
        step.left = copy;
        copy.cell = step.result = new_cell();
        copy.may_be_grown &= is_place;
    }
    stack_.insert(stack_.end() - static_cast<std::ptrdiff_t>(depth - 1), copy);
}

// How an argument is passed is known only once the function has been found, so places stay places.
void Decoder::call()
{
    const bool has_object = now_.opcode == SM_DOTFUNCCALL;
    const bool object_on_top = has_object && (now_.words[1] & object_on_top_bit);
    const std::size_t count = now_.words[1] & ~object_on_top_bit;

    RtOperand object;
    if (has_object)
        load_if_constant(at_depth(object_on_top ? 1 : count + 1));
    if (object_on_top)
        object = pop();
    std::vector<RtOperand> arguments(count);
    std::generate(arguments.rbegin(), arguments.rend(), [this] { return pop(); });
    if (has_object && !object_on_top)
        object = pop();

    OtCallConst record{now_.words[0]};
    if (now_.opcode != SM_SYSFUNCCALL)
        record = constant_record<OtCallConst>(now_.words[0]);
    std::string name = record.name == absent_word ? std::string() : constant_text(record.name);
    RtOpHandler handler = rt_call_handler(now_.opcode);
    std::optional<RtArgumentStep> computing = take_computed_argument(arguments, handler);
    RtStep& step =
        emit(handler, rt_make_call_site(record, std::move(name), std::move(arguments), std::move(computing)));
    step.left = object;
    push_result(step);
}

// The last argument of a call, computed by the step just before it from a cell and a constant, as in
// `fib(n - 1)`, is computed by the call itself, which saves a dispatch. The step goes into the call's site;
// no jump lands between the two, since the argument lies on the stack.
std::optional<RtArgumentStep> Decoder::take_computed_argument(
    const std::vector<RtOperand>& arguments, RtOpHandler& handler)
{
    if (observed_ || arguments.empty() || !by_constant_ || by_constant_->step + 1 != out_->steps.size())
        return std::nullopt;
    const RtOperand& last = arguments.back();
    const RtStep& computing = out_->steps.back();
    if (computing.run != by_constant_->computing || last.kind != Kind::Temporary || last.may_be_grown
        || last.cell != computing.result)
        return std::nullopt;
    const RtOpHandler calling = rt_computing_call_handler(now_.opcode, by_constant_->opcode);
    if (!calling)
        return std::nullopt;

    handler = calling;
    const RtArgumentStep taken{computing, by_constant_->opcode};
    out_->steps.pop_back();
    impure_end_ = std::min(impure_end_, out_->steps.size());
    pending_cost_ = static_cast<std::uint16_t>(pending_cost_ + taken.step.cost);
    by_constant_.reset();
    return taken;
}

void Decoder::assign()
{
    const RtOperand target = at_depth(2);
    damaged_ |= target.kind == Kind::Constant;
    if (target.kind == Kind::Local && fuses_with_last_step(at_depth(1))) {
        // Decimals and blobs have declared places and lengths, which only a real assignment respects.
        const OtValue& declared = (*locals_)[target.cell];
        const ObTypeWord type = product_->type;
        if (declared.type == type && !declared.is_array() && type != type_decimal && type != type_blob) {
            out_->steps.back().result = target.cell;
            stack_.resize(stack_.size() - 2);
            return absorb_into_last_step();
        }
    }

    const bool reads_in_place = now_.is_between(SM_ASSIGN_INT, SM_ASSIGN_ULONG) || now_.opcode == SM_ASSIGN_FLOAT;
    const RtOperand source = pop_value(reads_in_place ? OnGrown::SkipStep : OnGrown::Stop);
    if (store_into_element(target, source) || store_into_field(target, source))
        return;
    RtStep& step = emit(rt_assignment_handler(now_.opcode, target.kind));
    step.left = pop();
    step.right = source;
}

// A number stored into an element of a local array finds the element when it stores, not before the value is
// computed, if nothing in between can fail, run a script or reuse a cell that the subscript lies in.
bool Decoder::store_into_element(const RtOperand& target, const RtOperand& source)
{
    if (observed_ || !rt_element_store_handler(now_.opcode, false) || target.kind != Kind::Place || impure_end_ == 0)
        return false;
    const std::size_t position = impure_end_ - 1;
    const RtStep indexed = out_->steps[position];
    if (indexed.run != rt_op_index_one || indexed.result != target.cell || indexed.left.kind != Kind::Local
        || indexed.site_as<RtListSite>().operands.front().kind == Kind::Temporary)
        return false;

    const bool in_cell = !indexed.site_as<RtListSite>().operands.front().constant;
    out_->steps.erase(out_->steps.begin() + static_cast<std::ptrdiff_t>(position));
    pop();
    RtStep& step = emit(rt_element_store_handler(now_.opcode, in_cell));
    step.left = indexed.left;
    step.right = source;
    step.site = indexed.site;
    step.index_cell = indexed.index_cell;
    step.offset = indexed.offset;
    step.cost += indexed.cost;
    if (in_cell)
        store_computed_into_element();
    return true;
}

// So is an integer that the step before the store computes, in the one step that computes and stores it.
void Decoder::store_computed_into_element()
{
    const std::size_t count = out_->steps.size();
    if (count < 2)
        return;
    const RtStep computing = out_->steps[count - 2];
    const RtStep storing = out_->steps[count - 1];
    const RtOpHandler fused = rt_store_computed_handler(computing.run, now_.opcode);
    if (!fused || storing.right.kind != Kind::Temporary || storing.right.cell != computing.result)
        return;
    out_->steps.pop_back();
    RtStep& step = out_->steps.back();
    step = storing;
    step.run = fused;
    step.left = computing.left;
    step.right = computing.right;
    step.result = storing.left.cell;
    step.cost = static_cast<std::uint16_t>(computing.cost + storing.cost);
    step.site = out_->sites.emplace_back(std::make_unique<RtFusedSite>(computing, storing)).get();
    impure_end_ = out_->steps.size();
    by_constant_.reset();
}

// An element that the step before an integer operator loads, as one of its operands, is read by the
// operator's step. Only finding the element can fail, so the step keeps the loading step's offset.
void Decoder::read_element_in_operator(RtOpcode opcode)
{
    const std::size_t count = out_->steps.size();
    if (observed_ || damaged_ || count < 2)
        return;
    const RtStep loading = out_->steps[count - 2];
    const RtStep computing = out_->steps[count - 1];
    if (loading.run != rt_op_index_load_in_cell)
        return;
    const auto is_element = [&](const RtOperand& operand) {
        return operand.kind == Kind::Temporary && operand.cell == loading.result;
    };
    const bool element_first = is_element(computing.left);
    if (element_first == is_element(computing.right))
        return;
    const RtOpHandler fused = rt_element_operand_handler(opcode, element_first);
    if (!fused)
        return;
    out_->steps.pop_back();
    RtStep& step = out_->steps.back();
    step.run = fused;
    step.left = element_first ? computing.right : computing.left;
    step.right = loading.left;
    step.result = computing.result;
    step.cost = static_cast<std::uint16_t>(loading.cost + computing.cost);
    step.site = out_->sites.emplace_back(std::make_unique<RtFusedSite>(loading, computing)).get();
    impure_end_ = out_->steps.size();
    by_constant_.reset();
    returnable_.reset();
}

// So is a number stored into a field of THIS, if what is computed in between only reads fields of THIS, which
// fails as finding the field would, or adds, subtracts or multiplies integers.
bool Decoder::store_into_field(const RtOperand& target, const RtOperand& source)
{
    const RtOpHandler store = rt_field_store_handler(now_.opcode);
    if (observed_ || !store || target.kind != Kind::Place || target.may_be_grown)
        return false;
    std::size_t position = out_->steps.size();
    for (;;) {
        if (position == 0)
            return false;
        const RtStep& earlier = out_->steps[--position];
        if (earlier.run == rt_op_this_field && earlier.result == target.cell)
            break;
        if (position < impure_end_ && earlier.run != rt_op_this_field_load)
            return false;
    }
    const RtStep found = out_->steps[position];
    out_->steps.erase(out_->steps.begin() + static_cast<std::ptrdiff_t>(position));
    pop();
    RtStep& step = emit(store);
    step.right = source;
    step.site = found.site;
    step.offset = found.offset;
    step.cost += found.cost;
    return true;
}

void Decoder::update()
{
    const RtOperand amount = now_.opcode >= SM_ADDASSIGN_INT ? pop_value(OnGrown::SkipStep) : RtOperand{};
    const RtOperand target = pop();
    damaged_ |= target.kind == Kind::Constant;
    RtStep& step = emit(rt_update_handler(now_.opcode, target.kind));
    step.left = target;
    step.right = amount;
}

void Decoder::branch()
{
    if (fuses_with_last_step(at_depth(1)) && product_->comparison.branch) {
        pop();
        RtStep& test = out_->steps.back();
        const RtComparison comparison = product_->comparison;
        test.run = comparison.branch;
        if (comparison.branch_on_constant && is_cell_against_constant(test)) {
            test.run = comparison.branch_on_constant;
            if (comparison.branch_on_constant_or_return && !observed_)
                returning_branches_.push_back(
                    {out_->steps.size() - 1, test.run, comparison.branch_on_constant_or_return});
        }
        absorb_into_last_step();
    } else {
        const RtOperand condition = pop_value(OnGrown::Read);
        emit(rt_op_branch).left = condition;
    }
    out_->steps.back().words[0] = now_.opcode == SM_JUMPTRUE;
    jumps_.push_back({out_->steps.size() - 1, now_.words[0], now_.end()});
    labels_.try_emplace(now_.end());
}

void Decoder::jump()
{
    if (!observed_ && repeat_loop_test())
        return;
    emit(rt_op_jump);
    jumps_.push_back({out_->steps.size() - 1, now_.words[0]});
}

// The jump that closes a loop leads to a short test, which leaves the loop for the next instruction. A
// copy of the test with the opposite sense does the same and saves the jump on every pass.
bool Decoder::repeat_loop_test()
{
    constexpr std::size_t longest_test = 6;
    const std::optional<std::size_t> start = labels_[now_.words[0]];
    const auto found = start ? std::ranges::lower_bound(jumps_, *start, {}, &Jump::step) : jumps_.end();
    if (found == jumps_.end() || !found->otherwise || found->target != now_.end()
        || found->step - *start >= longest_test)
        return false;

    const Jump test = *found;
    if (!fuse_counting_test(*start, test.step)) {
        for (std::size_t index = *start; index <= test.step; ++index)
            out_->steps.push_back(RtStep(out_->steps[index]));
    }
    out_->steps.back().words[0] ^= 1;
    jumps_.push_back({out_->steps.size() - 1, *test.otherwise});
    absorb_into_last_step();
    return true;
}

// A counting loop's test repeated at its foot is the step of its counter and the comparison. Both become one
// step there, which the loop's head keeps as two, since a jump to the test lands between them.
bool Decoder::fuse_counting_test(std::size_t counting, std::size_t testing)
{
    if (testing != counting + 1)
        return false;
    const RtStep& step = out_->steps[counting];
    const RtStep& test = out_->steps[testing];
    const RtOperand& counter = step.left;
    const auto is_counter = [&](const RtOperand& operand) {
        return operand.kind == Kind::Local && operand.cell == counter.cell && !operand.constant;
    };
    const auto is_limit = [](const RtOperand& operand) {
        return operand.kind == Kind::Constant || (operand.kind == Kind::Local && !operand.may_be_grown);
    };
    const bool on_left = is_counter(test.left) && is_limit(test.right);
    const bool on_right = is_counter(test.right) && is_limit(test.left);
    if (counter.kind != Kind::Local || (!on_left && !on_right))
        return false;
    const RtOpHandler fused = rt_counting_test_handler(step.run, test.run, on_left);
    if (!fused)
        return false;

    RtStep both = test;
    both.run = fused;
    both.left = counter;
    both.right = on_left ? test.right : test.left;
    both.offset = step.offset;
    both.cost = static_cast<std::uint16_t>(step.cost + test.cost);
    out_->steps.push_back(both);
    return true;
}

void Decoder::leave()
{
    const auto [has_value, lacks_value] = now_.words;
    if (lacks_value) {
        emit(rt_op_return_missing);
    } else if (has_value) {
        const RtOperand value = pop_value(OnGrown::Stop);
        // A function that answers one of its object's fields reads it straight into the caller's cell.
        RtStep* last = out_->steps.empty() ? nullptr : &out_->steps.back();
        if (!observed_ && last && last->run == rt_op_this_field_load && value.kind == Kind::Temporary
            && last->result == value.cell && !value.may_be_grown) {
            last->run = rt_op_this_field_return;
            return absorb_into_last_step();
        }
        if (return_from_last_step(value))
            return;
        emit(rt_op_return_value).left = value;
    } else {
        emit(rt_op_end);
    }
}

void Decoder::name_step(RtOpHandler handler)
{
    auto site = std::make_unique<RtNameSite>();
    if (now_.opcode == SM_EVENTCALL)
        site->event = constant_record<OtEventConst>(now_.words[0]);
    site->name = constant_text(now_.opcode == SM_EVENTCALL ? site->event.name : now_.words[0]);
    emit(handler, std::move(site));
}

// The step starts with the instruction's operand words. The reference holds until the next is emitted.
RtStep& Decoder::emit(RtOpHandler handler, std::unique_ptr<RtSite> site)
{
    RtStep& step = out_->steps.emplace_back();
    impure_end_before_ = std::exchange(impure_end_, out_->steps.size());
    step.run = handler;
    step.offset = now_.offset;
    step.cost = std::exchange(pending_cost_, 0);
    std::ranges::copy(now_.words, step.words);
    if (site)
        step.site = out_->sites.emplace_back(std::move(site)).get();
    product_.reset();
    return step;
}

bool Decoder::fuses_with_last_step(const RtOperand& operand) const
{
    return product_ && operand.kind == Kind::Temporary && !operand.may_be_grown
        && out_->steps.back().result == operand.cell;
}

// A cell's value against a constant that is not null, which a step may read without testing for null.
bool Decoder::is_cell_against_constant(const RtStep& step)
{
    return step.left.kind != Kind::Constant && step.right.kind == Kind::Constant && step.right.constant
        && !step.right.constant->is_null();
}

// A local of a number type passed by value holds a number of that type, whatever is stored into it.
bool Decoder::returns_number(const RtStep& step) const
{
    if (step.run != rt_op_return_value)
        return false;
    const RtOperand& value = step.left;
    if (value.kind == Kind::Constant)
        return value.constant && rt_is_inline_scalar(*value.constant);
    return value.kind == Kind::Local && locals_ && rt_is_inline_scalar((*locals_)[value.cell]);
}

// A branch whose next step returns does that step itself when it goes on, which saves a dispatch. Copies of
// the branch at the foot of a loop have other steps behind them, so only the branches as decoded qualify.
void Decoder::fuse_returning_branches()
{
    for (const ReturningBranch& branch : returning_branches_) {
        RtStep& test = out_->steps[branch.step];
        if (test.run == branch.plain && branch.step + 1 < out_->steps.size()
            && returns_number(out_->steps[branch.step + 1]))
            test.run = branch.fused;
    }
}

// A field of THIS is found without a value made for the object.
bool Decoder::fuses_this_with_dot(const RtOperand& object) const
{
    if (observed_ || object.kind != Kind::Temporary || out_->steps.empty())
        return false;
    const RtStep& last = out_->steps.back();
    return last.run == rt_op_push_this && last.result == object.cell;
}

// An element of a single subscript, or a field of THIS, is read in the step that finds it. Null when the
// place has to be loaded by a step of its own.
RtOpHandler Decoder::fused_load(const RtOperand& operand) const
{
    if (observed_ || operand.kind != Kind::Place || out_->steps.empty() || out_->steps.back().result != operand.cell)
        return nullptr;
    const RtStep& finding = out_->steps.back();
    if (finding.run == rt_op_index_one) {
        const bool in_cell =
            finding.left.kind == Kind::Local && !finding.site_as<RtListSite>().operands.front().constant;
        return in_cell ? rt_op_index_load_in_cell : rt_op_index_load;
    }
    return finding.run == rt_op_this_field ? rt_op_this_field_load : nullptr;
}

void Decoder::absorb_into_last_step()
{
    out_->steps.back().cost += std::exchange(pending_cost_, 0);
    product_.reset();
}

// The top entry is at depth 1.
RtOperand& Decoder::at_depth(std::size_t depth)
{
    if (depth >= 1 && depth <= stack_.size())
        return stack_[stack_.size() - depth];
    damaged_ = true;
    return missing_;
}

RtOperand Decoder::pop()
{
    const RtOperand top = at_depth(1);
    if (!stack_.empty())
        stack_.pop_back();
    return top;
}

RtOperand Decoder::pop_value(OnGrown on_grown)
{
    load_if_place(at_depth(1), on_grown);
    return pop();
}

// First pushed first. All are loaded before any is popped, so that none lands in another's cell.
std::vector<RtOperand> Decoder::pop_values(std::size_t count)
{
    for (std::size_t depth = 1; depth <= count && !damaged_; ++depth)
        load_if_place(at_depth(depth), OnGrown::Stop);
    std::vector<RtOperand> values(count);
    std::generate(values.rbegin(), values.rend(), [this] { return pop(); });
    return values;
}

void Decoder::load(RtOperand& operand)
{
    if (const RtOpHandler loading = fused_load(operand)) {
        RtStep& found = out_->steps.back();
        found.run = loading;
        absorb_into_last_step();
        operand = {nullptr, found.result, Kind::Temporary, operand.may_be_grown};
        return;
    }
    RtStep& step = emit(rt_op_load);
    step.left = operand;
    step.result = cell_for(operand);
    operand = {nullptr, step.result, Kind::Temporary, operand.may_be_grown};
}

void Decoder::load_if_place(RtOperand& operand, OnGrown on_grown)
{
    if (operand.kind == Kind::Place)
        load(operand);
    if (operand.may_be_grown && on_grown != OnGrown::Read) {
        RtStep& step = emit(rt_op_check_grown);
        step.left = operand;
        step.words[0] = on_grown == OnGrown::SkipStep;
    }
}

void Decoder::load_if_constant(RtOperand& operand)
{
    if (operand.kind == Kind::Constant)
        load(operand);
}

// The lowest cell that no entry of the stack has. It may be that of an operand just popped.
std::uint32_t Decoder::new_cell()
{
    std::vector<bool> taken(stack_.size() + 1);
    for (const RtOperand& entry : stack_) {
        if (owns_cell(entry) && entry.cell - first_temporary() < taken.size())
            taken[entry.cell - first_temporary()] = true;
    }
    const auto cell = first_temporary() + static_cast<std::uint32_t>(std::ranges::find(taken, false) - taken.begin());
    out_->cell_count = std::max(out_->cell_count, cell + 1);
    return cell;
}

std::string_view Decoder::constant_bytes(ObConstOffset offset) const
{
    const ObConstPool* pool = offset & group_const_bit ? source_.group_constants : source_.routine_constants;
    return pool ? pool->bytes_at(offset) : std::string_view();
}

std::string Decoder::constant_text(ObConstOffset offset) const
{
    const std::string_view bytes = constant_bytes(offset);
    return std::string(bytes.substr(0, bytes.find('\0')));
}

template <typename Record>
Record Decoder::constant_record(ObConstOffset offset)
{
    const std::optional<Record> record = ot_read_record<Record>(constant_bytes(offset));
    damaged_ |= !record;
    return record.value_or(Record{});
}

} // namespace

std::unique_ptr<RtSteps> rt_decode_routine(const RtCodeSource& source, std::span<const OtValue> locals, bool observed)
{
    Decoder decoder(source, locals, observed);
    decoder.decode_all();
    return decoder.finish();
}

std::unique_ptr<RtSteps> rt_decode_expression(const RtCodeSource& source, RtYield yield)
{
    Decoder decoder(source, std::nullopt, false);
    decoder.decode_all();
    decoder.yield(yield);
    return decoder.finish();
}

} // namespace kv
