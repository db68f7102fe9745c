// The foot of a counting loop: a step of one to an integer local, then the test of it against the limit, in
// one step. Neither can fail, so fusing them changes nothing but the number of steps a pass takes.
#include "interp/frame.h"
#include "interp/handlers.h"

#include <functional>
#include <vector>

namespace kv {
namespace {

// ++ leaves a null counter null and wraps; a comparison with null is false.
template <typename T, typename Relation>
const RtStep* count_and_test(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue& counter = frame.cells[step.left.cell].value;
    if (!counter.is_null())
        counter.put(static_cast<T>(static_cast<std::uint32_t>(counter.get<T>()) + 1U));
    const OtValue& limit = frame.read(step.right);
    const bool holds = !counter.is_null() && !limit.is_null() && Relation{}(counter.get<T>(), limit.get<T>());
    return rt_jump_if(step, holds);
}

struct Fusion {
    RtOpHandler counting;
    RtOpHandler testing;
    RtOpHandler testing_constant; // the same test against a constant limit
    RtOpHandler fused;            // with the counter on the left of the relation
    RtOpHandler fused_swapped;    // with the counter on its right
};

template <typename T, typename Relation, typename Swapped>
Fusion fusion(RtOpcode counting, RtOpcode testing)
{
    const RtComparison comparison = rt_comparison_handlers(testing);
    return {rt_update_handler(counting, RtOperand::Kind::Local), comparison.branch, comparison.branch_on_constant,
        count_and_test<T, Relation>, count_and_test<T, Swapped>};
}

// A loop steps its counter by one with ++; any other step is an assignment.
template <typename T>
void add_fusions(std::vector<Fusion>& table, RtOpcode increment, RtOpcode lt, RtOpcode gt, RtOpcode le, RtOpcode ge)
{
    using Lt = std::less<>;
    using Gt = std::greater<>;
    using Le = std::less_equal<>;
    using Ge = std::greater_equal<>;
    table.push_back(fusion<T, Lt, Gt>(increment, lt));
    table.push_back(fusion<T, Gt, Lt>(increment, gt));
    table.push_back(fusion<T, Le, Ge>(increment, le));
    table.push_back(fusion<T, Ge, Le>(increment, ge));
}

const std::vector<Fusion>& fusions()
{
    static const std::vector<Fusion> table = [] {
        std::vector<Fusion> made;
        add_fusions<std::int16_t>(made, SM_INCR_INT, SM_LT_INT, SM_GT_INT, SM_LE_INT, SM_GE_INT);
        add_fusions<std::int32_t>(made, SM_INCR_LONG, SM_LT_LONG, SM_GT_LONG, SM_LE_LONG, SM_GE_LONG);
        return made;
    }();
    return table;
}

} // namespace

RtOpHandler rt_counting_test_handler(RtOpHandler counting, RtOpHandler testing, bool counter_on_left)
{
    for (const Fusion& fusion : fusions()) {
        if (fusion.counting == counting && (fusion.testing == testing || fusion.testing_constant == testing))
            return counter_on_left ? fusion.fused : fusion.fused_swapped;
    }
    return nullptr;
}

} // namespace kv
