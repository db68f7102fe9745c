// The anchor of the task that uses VBX controls. A process runs one application on one thread, so it
// is the task, and it has one anchor at a time: from its first VBX_INIT to the VBX_TERM that balances
// it. A task whose support ended can start it again and gets a new anchor.
//
// The controls of a native library are called directly, on the task's own stack, so the stack block
// and the call gate of the interface have no counterpart here: the interface is the table that every
// library receives when it is initialised.

#include "vbx/vbx_host.h"

namespace kv {
namespace {

std::unique_ptr<VbxAnchor>& task_anchor()
{
    static std::unique_ptr<VbxAnchor> anchor;
    return anchor;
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
    return task_anchor().get();
}

std::int32_t VBX_INIT(HINSTANCE host_instance)
{
    if (VbxAnchor* anchor = VBX_GETCURRENTANCHOR()) {
        ++anchor->use_count;
        return vbx::ok;
    }
    task_anchor() = std::make_unique<VbxAnchor>();
    task_anchor()->host_instance = host_instance;
    const KvVbxPicture empty{};
    task_anchor()->default_picture = VBEMREFPIC(VBEMALLOCPIC(&empty));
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
    task_anchor().reset();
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
