// Integer arithmetic in the step that reads or stores the element it works on: `a[i] = i + n` and
// `total = total + a[i]`.
//
// Each such step does the work of two. It finds the usual element (see elements.h) and computes with it,
// and whenever it cannot, for another element or a null operand, it runs the two steps it stands for, kept
// in its site, one after the other, so growth, errors and nulls are theirs. Integers added, subtracted and
// multiplied wrap and never fail, so only finding the element can: the step carries the offset of the step
// that finds it, and an error is reported on the same line.
#include "interp/elements.h"
#include "interp/handlers.h"
#include "objmgr/numbers.h"

#include <functional>
#include <vector>

namespace kv {
namespace {

[[gnu::noinline]] const RtStep* compute_then_store(ObRoutineFrame& frame, const RtStep& step)
{
    const auto& site = step.site_as<RtFusedSite>();
    if (!site.first.run(frame, site.first) || !site.second.run(frame, site.second))
        return nullptr;
    return step.next();
}

template <typename Operator, typename T>
const RtStep* store_computed(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.read(step.left);
    const OtValue& right = frame.read(step.right);
    OtValue* element = rt_existing_element(frame, step.result, step.index_cell);
    if (!element || ((left.flags | right.flags) & value_null)) [[unlikely]]
        return compute_then_store(frame, step);
    element->set_null(false);
    element->put(rt_wrapped<Operator>(left.get<T>(), right.get<T>()));
    return step.next();
}

// An assignment may have given the fused step its target after the fusion, so the computing step is given
// the fused step's result.
[[gnu::noinline]] const RtStep* load_then_compute(ObRoutineFrame& frame, const RtStep& step)
{
    const auto& site = step.site_as<RtFusedSite>();
    if (!site.first.run(frame, site.first))
        return nullptr;
    RtStep computing = site.second;
    computing.result = step.result;
    return computing.run(frame, computing) ? step.next() : nullptr;
}

// The result is written over a value that holds nothing outside itself, which needs no release.
template <typename Operator, typename T, bool element_first>
const RtStep* compute_with_element(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue* element = rt_existing_element(frame, step.right.cell, step.index_cell);
    const OtValue& other = frame.read(step.left);
    OtValue& result = frame.cells[step.result].value;
    if (!element || ((element->flags | other.flags) & value_null) || result.held_data()) [[unlikely]]
        return load_then_compute(frame, step);
    const T number = element_first ? rt_wrapped<Operator>(element->get<T>(), other.get<T>())
                                   : rt_wrapped<Operator>(other.get<T>(), element->get<T>());
    rt_put_number(result, number);
    return step.next();
}

struct Fusion {
    RtOpcode opcode; // of the operator
    RtOpcode store;  // the typed assignment of the operator's type
    RtOpHandler store_computed;
    RtOpHandler element_first;
    RtOpHandler element_second;
};

template <typename Operator, typename T>
Fusion fusion(RtOpcode family, RtOpcode store)
{
    const auto opcode = rt_typed_opcode(family, ot_numeric_index(ot_type_of<T>));
    return {opcode, store, store_computed<Operator, T>, compute_with_element<Operator, T, true>,
        compute_with_element<Operator, T, false>};
}

template <typename T>
void add_fusions(std::vector<Fusion>& table, RtOpcode store)
{
    table.push_back(fusion<std::plus<>, T>(SM_ADD_INT, store));
    table.push_back(fusion<std::minus<>, T>(SM_SUB_INT, store));
    table.push_back(fusion<std::multiplies<>, T>(SM_MULT_INT, store));
}

const std::vector<Fusion>& fusions()
{
    static const std::vector<Fusion> table = [] {
        std::vector<Fusion> made;
        add_fusions<std::int16_t>(made, SM_ASSIGN_INT);
        add_fusions<std::uint16_t>(made, SM_ASSIGN_UINT);
        add_fusions<std::int32_t>(made, SM_ASSIGN_LONG);
        add_fusions<std::uint32_t>(made, SM_ASSIGN_ULONG);
        return made;
    }();
    return table;
}

bool computes(RtOpHandler handler, RtOpcode opcode)
{
    return handler == rt_arithmetic_handler(opcode) || handler == rt_arithmetic_cells_handler(opcode)
        || handler == rt_arithmetic_constant_handler(opcode);
}

} // namespace

RtOpHandler rt_store_computed_handler(RtOpHandler computing, RtOpcode store)
{
    for (const Fusion& fusion : fusions()) {
        if (fusion.store == store && computes(computing, fusion.opcode))
            return fusion.store_computed;
    }
    return nullptr;
}

RtOpHandler rt_element_operand_handler(RtOpcode opcode, bool element_first)
{
    for (const Fusion& fusion : fusions()) {
        if (fusion.opcode == opcode)
            return element_first ? fusion.element_first : fusion.element_second;
    }
    return nullptr;
}

} // namespace kv
