// Ties an edit mask's attributes to the masked edit that is its window.

#include "edit/masked_edit.h"
#include "objmgr/basic_types.h"
#include "platform/user/window.h"
#include "rtfunc/windows/engine_controls.h"

namespace kv {
namespace {

// Drops the fraction and narrows the rest to 16 bits. Creation and later changes both come through
// here, so the window gets the same step either way.
int spin_increment(const FnMaskData& mask)
{
    return static_cast<std::int16_t>(ot_truncate(mask.increment));
}

} // namespace

HWND fn_create_edit_mask_window(const FnControlRecord& record, HWND parent)
{
    const auto& edit = record.data<FnEditData>();
    const FnMaskData& mask = edit.mask;
    KveEditInit init{
        .mask = mask.mask,
        .type = static_cast<KveType>(mask.data_type),
        .auto_skip = mask.auto_skip,
        .spin = mask.spin,
        .closed_list = edit.display_only,
        .use_code_table = mask.spin && mask.use_code_table,
    };
    // Without spin buttons these members keep their defaults. The display data goes along only
    // when it serves as a code table.
    if (mask.spin) {
        init.spin_range = mask.min_max;
        init.spin_increment = spin_increment(mask);
        init.code_table = mask.use_code_table ? mask.display_data : "";
    }
    // Has to precede CreateWindow, which fails for a window class that is not registered.
    kve_lib_main();
    // `init` is a local, so the pointer to it is good only until this call returns.
    return CreateWindow(
        kve_class_name, "", record.style, record.x, record.y, record.width, record.height, parent, {}, {}, &init);
}

void fn_apply_edit_mask_options(const FnControlRecord& record, const FnMaskData& before)
{
    const auto& edit = record.data<FnEditData>();
    const FnMaskData& mask = edit.mask;
    KVE_SETAUTOSKIP(record.window, mask.auto_skip);
    // The spin buttons are created only on the change from off to on, and before KVE_SETSPIN sets
    // them up. While they stay on, their settings are simply sent again; on the change to off they
    // are destroyed.
    if (mask.spin && !before.spin)
        KVE_CREATESPIN(record.window);
    if (mask.spin) {
        KVE_SETSPIN(record.window, spin_increment(mask), mask.min_max, mask.display_data,
            {edit.display_only, mask.use_code_table});
    } else if (before.spin) {
        KVE_DESTROYSPIN(record.window);
    }
}

void fn_set_edit_mask(const FnEntry& control, sys::MaskDataType type, const std::string& mask)
{
    control.fields().set_number(sys::editmask::MaskDataType, type);
    control.fields().set_text(sys::editmask::Mask, mask);
    KVE_FMTSETMASK(control.window(), mask, static_cast<KveType>(type));
}

void fn_set_edit_mask_text(HWND edit_mask, std::string_view text)
{
    KVE_FMTSETDATASTRING(edit_mask, text);
}

void fn_set_edit_mask_spin_color(HWND edit_mask, COLORREF color)
{
    KVE_SETSPINBKCOLOR(edit_mask, color);
}

bool fn_is_auto_skip_code(int code)
{
    return code == KVEN_AUTOSKIP;
}

} // namespace kv
