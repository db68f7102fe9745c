// The anchors of the tasks that use VBX controls. A task is a thread that runs an application. A task's anchor lives
// from its first VBX_INIT to the VBX_TERM that balances it; a task whose support ended can start it again and gets a
// new one.
//
// The controls of a native library are called directly, on the task's own stack, so the stack block
// and the call gate of the interface have no counterpart here: the interface is the table that every
// library receives when it is initialised.

#include "vbx/vbx_host.h"

#include <map>
#include <thread>

namespace kv {
namespace {

std::map<std::thread::id, std::unique_ptr<VbxAnchor>>& anchors()
{
    static std::map<std::thread::id, std::unique_ptr<VbxAnchor>> by_task;
    return by_task;
}

// Records that outlive the anchor (a runtime may still hold a control) no longer name its library.
void release(VbxAnchor& anchor)
{
    for (const auto& library : anchor.libraries) {
        for (const auto& control : library->controls)
            control->library = nullptr;
    }
}

} // namespace

VbxAnchor* VBX_GETCURRENTANCHOR()
{
    const auto found = anchors().find(std::this_thread::get_id());
    return found == anchors().end() ? nullptr : found->second.get();
}

std::int32_t VBX_INIT(HINSTANCE host_instance)
{
    if (VbxAnchor* anchor = VBX_GETCURRENTANCHOR()) {
        ++anchor->use_count;
        return vbx::ok;
    }
    auto anchor = std::make_unique<VbxAnchor>();
    anchor->host_instance = host_instance;
    VbxAnchor& made = *anchors().emplace(std::this_thread::get_id(), std::move(anchor)).first->second;
    const KvVbxPicture empty{};
    made.default_picture = VBEMREFPIC(VBEMALLOCPIC(&empty));
    return vbx::ok;
}

std::int32_t VBX_TERM()
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return vbx::no_anchor;
    if (--anchor->use_count > 0)
        return anchor->use_count;
    release(*anchor);
    anchors().erase(std::this_thread::get_id());
    return vbx::ok;
}

std::int32_t VBX_SWAPANDRUN(HINSTANCE host_instance, VbxRunProc callback, RtContext& run, int host_value)
{
    if (const std::int32_t result = VBX_INIT(host_instance); result < 0)
        return result;
    VBX_GETCURRENTANCHOR()->host_value = host_value;
    const std::int32_t result = callback(run);
    VBX_TERM();
    return result;
}

} // namespace kv
