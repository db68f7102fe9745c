// The dialog keeps the spin increment as a whole number, so a fraction is dropped on the way there
// and the number comes back as a real.

#include "painters/surface/style/style_edit_mask.h"

#include "painters/surface/frame_calls.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_apply.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/surface/style_services.h"

#include "frame/sheets.h"
#include "objmgr/classes.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"

#include <cmath>

namespace kv {
namespace {

// The edit-mask kind's bit and its options in an edit-style block.
constexpr std::uint32_t mask_kind = 0x20;
// Each option is a single bit of its own, which lets block_of OR them together and take_block test
// them one by one.
constexpr std::uint32_t auto_skip = 0x40000000;
constexpr std::uint32_t spin = 0x20000000;
constexpr std::uint32_t display_only = 0x10000000;
constexpr std::uint32_t code_table = 0x08000000;

struct TypePair {
    sys::MaskDataType control;
    DavMaskType block;
};

// The table is searched in both directions, by block_type and by control_type. No value occurs
// twice on either side, so a listed type survives the trip to the dialog and back. A type without
// a row would come back as a string mask.
constexpr TypePair type_pairs[] = {
    {sys::MaskDataType::StringMask, DavMaskType::String},
    {sys::MaskDataType::NumericMask, DavMaskType::Number},
    {sys::MaskDataType::DateMask, DavMaskType::Date},
    {sys::MaskDataType::TimeMask, DavMaskType::Time},
    {sys::MaskDataType::DateTimeMask, DavMaskType::DateTime},
    {sys::MaskDataType::DecimalMask, DavMaskType::Decimal},
};

DavMaskType block_type(sys::MaskDataType type)
{
    for (const TypePair& pair : type_pairs)
        if (pair.control == type)
            return pair.block;
    return DavMaskType::String;
}

sys::MaskDataType control_type(DavMaskType type)
{
    for (const TypePair& pair : type_pairs)
        if (pair.block == type)
            return pair.control;
    return sys::MaskDataType::StringMask;
}

DavEditStyleBlock block_of(const KvwsControl& control)
{
    const auto& edit = control.record->data<FnEditData>();
    const FnMaskData& mask = edit.mask;
    DavEditStyleBlock block;
    block.object_name = control.name;
    block.style_name = control.name; // the dialog's Name box
    block.format = mask.mask;
    block.values = mask.display_data;
    block.spin_range = mask.min_max;
    // trunc cuts towards zero, so an increment of 2.75 reaches the dialog as 2 and one of -2.75 as
    // -2.
    block.limit = static_cast<int>(std::trunc(mask.increment));
    block.accelerator = static_cast<char>(control.record->accelerator);
    // The kind bit is set whatever the options are. A mask with only auto skip and spin gives 0x20
    // + 0x40000000 + 0x20000000 = 0x60000020.
    block.flags = mask_kind | (mask.auto_skip ? auto_skip : 0) | (edit.display_only ? display_only : 0)
        | (mask.spin ? spin : 0) | (mask.use_code_table ? code_table : 0);
    block.data_type = block_type(mask.data_type);
    return block;
}

// Reverses block_of for everything but the name, which the caller handles because a rename also
// concerns the class. It overwrites the record in place, so the caller must copy the record first
// if it wants to go back.
void take_block(KvwsControl& control, const DavEditStyleBlock& block)
{
    auto& edit = control.record->data<FnEditData>();
    FnMaskData& mask = edit.mask;
    // Going through unsigned char keeps a character above 0x7F positive: where char is signed,
    // 0xE9 would otherwise widen to -23 instead of 233.
    control.record->accelerator = static_cast<unsigned char>(block.accelerator);
    mask.increment = block.limit;
    mask.mask = block.format;
    mask.min_max = block.spin_range;
    mask.display_data = block.values;
    mask.auto_skip = (block.flags & auto_skip) != 0;
    edit.display_only = (block.flags & display_only) != 0;
    mask.spin = (block.flags & spin) != 0;
    mask.use_code_table = (block.flags & code_table) != 0;
    mask.data_type = control_type(block.data_type);
}

} // namespace

int kvws_run_edit_mask_dialog(KvwsSheet& sheet, KvwsControl& control)
{
    const auto& dialog = kvws_style_services().edit_mask_dialog;
    if (!dialog) {
        kvws_sheet_message_box(sheet, sheet.main_window, "The edit mask dialog is not available in this painter.",
            MB_OK | MB_ICONEXCLAMATION);
        // This is the one path that does not answer IDOK; nothing has been touched yet.
        return IDCANCEL;
    }
    const WaitCursor hourglass;
    sheet.styled_control = &control;
    std::string caption = "EditMask";
    // Looking up the ancestor's name needs both the object manager and a class, hence the three
    // conditions. A user class descended from u_mask gets the caption "EditMask inherited from
    // u_mask".
    if (control.is(kvws_user_class) && sheet.painter_context && !control.class_id.is_none()) {
        ObContext& objects = sheet.objects();
        caption = kvws_format("%s inherited from %s",
            {caption, OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, control.class_id))});
    }
    DavEditStyleBlock block = block_of(control);
    // The lambda holds sheet and caption by reference, so it must not outlive this call. The
    // active window is asked for at each check, not once beforehand.
    const auto check = [&](const std::string& name) {
        return kvws_check_name(sheet, GetActiveWindow(), caption, name);
    };
    // The dialog works on the block alone, so leaving here needs no undoing. The last argument is
    // false for an inherited control.
    if (!dialog(sheet, sheet.main_window, block, caption, check, !control.is(kvws_inherited)))
        return IDOK;
    // This copy must be made before take_block overwrites the record: the apply step receives it
    // as the earlier state, and the failure path restores from it.
    const FnControlRecord before = *control.record;
    // An empty name, or one that differs only in case, leaves the control's name and its class
    // alone.
    if (!block.style_name.empty() && !equals_ignoring_case(block.style_name, control.name)) {
        control.name = block.style_name;
        if (sheet.painter_context && !control.class_id.is_none())
            sys_rename_class(*sheet.painter_context, sheet.objects(), control.class_id, control.name);
    }
    sheet.modified = true;
    take_block(control, block);
    if (!kvws_apply_control_attrs(sheet, control, before)) {
        // The cast limits the assignment to the FnControlAttributes part, so whatever else the
        // record holds keeps its present value.
        static_cast<FnControlAttributes&>(*control.record) = before;
        kvws_sheet_message_box(sheet, sheet.main_window, "The control could not be made again; it is left as it was.",
            MB_OK | MB_ICONEXCLAMATION);
    }
    return IDOK;
}

} // namespace kv
