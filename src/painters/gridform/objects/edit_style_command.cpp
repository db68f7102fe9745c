/*
 * Runs the dialog of one edit style on a column and stores the confirmed result.
 * dav_edit_style_command finds the design object and its table column, block_of copies their
 * settings into a DavEditStyleBlock, the dialog that entry_of picks edits that block, and
 * write_back carries it into both places. The code here writes to the model after the dialog has
 * answered 1, so any other answer leaves the object, the table column and the modified flags as
 * they were.
 */
#include "painters/gridform/objects/edit_style_command.h"

#include "painters/shared/edit_styles/edit_style_dialogs.h"

#include <algorithm>

namespace kv {
namespace {

using StyleEntry = int (*)(HWND, DavEditStyleRequest&);

// A command outside these six gives null, which dav_edit_style_command turns into 0 before it
// opens a dialog.
StyleEntry entry_of(int command)
{
    switch (command) {
    case dav_command_edit:
        return PDXCOLEDITDIALOG;
    case dav_command_list_box:
        return PDXCOLEDITCOMBODIALOG;
    case dav_command_check_box:
        return PDXCOLEDITCHECKDIALOG;
    case dav_command_radio_buttons:
        return PDXCOLEDITRADIODIALOG;
    case dav_command_drop_down_gridform:
        return PDXCOLEDITGFDIALOG;
    case dav_command_edit_mask:
        return PDXCOLEDITMASKDIALOG;
    }
    return nullptr;
}

// Maps the type code of a table column to the dialogs' data type. Number (2) and Decimal (10) stay
// apart here, and any code not listed counts as a string.
DavMaskType data_type_of(std::uint8_t type)
{
    switch (type) {
    case 2:
        return DavMaskType::Number;
    case 3:
        return DavMaskType::DateTime;
    case 4:
        return DavMaskType::Date;
    case 5:
        return DavMaskType::Time;
    case 10:
        return DavMaskType::Decimal;
    default:
        return DavMaskType::String;
    }
}

// Fills the block from the style the column has now; the command matters only at the end, for the
// limit.
DavEditStyleBlock block_of(const DavDesignObject& object, const DavTableColumn& column, int command)
{
    const DavColumnPart& part = object.column;
    DavEditStyleBlock block{.object_name = object.name,
        .flags = part.style_word,
        .values = column.values,
        .style_name = part.style_name.substr(0, dav_style_name_limit),
        .focus_rectangle = part.focus_rectangle,
        .limit = part.limit,
        .accelerator = part.accelerator,
        .data_type = data_type_of(column.type)};
    // One field of the part holds the display column or the spin range, depending on the style.
    // The current style decides how to read it, not the wanted one, so a spin range is not offered
    // as a column name when the user moves from EditMask to DropDownGridform.
    const std::uint32_t kind = part.style_word & dav_style_kind_mask;
    if (kind == static_cast<std::uint32_t>(DavStyleKind::EditMask))
        block.spin_range = part.display_column_or_spin_range;
    else
        block.display_column = part.display_column_or_spin_range;
    if (kind == static_cast<std::uint32_t>(DavStyleKind::Edit)
        || kind == static_cast<std::uint32_t>(DavStyleKind::EditMask))
        block.format = part.edit_format;
    // For the other styles these three stay at the block's defaults, so values left over in the
    // part do not reach the dialog.
    if (kind == static_cast<std::uint32_t>(DavStyleKind::DropDownGridform)) {
        block.drop_down_name = part.drop_down_name;
        block.data_column = part.data_column;
        block.drop_down_width = part.percent_width;
    }
    // The limit means characters to the Edit, DropDownListBox and DropDownGridform styles, columns across to
    // RadioButtons and the spin increment to EditMask: another meaning's number is no start for a style. A
    // number of characters starts at the column's length.
    const auto meaning = [](std::uint32_t style) {
        // The results are mere group labels, compared with each other below: 1 characters, 2
        // columns across, 3 spin increment, 0 no limit to protect.
        switch (static_cast<DavStyleKind>(style)) {
        case DavStyleKind::Edit:
        case DavStyleKind::DropDownListBox:
        case DavStyleKind::DropDownGridform:
            return 1;
        case DavStyleKind::RadioButtons:
            return 2;
        case DavStyleKind::EditMask:
            return 3;
        default:
            return 0;
        }
    };
    // The check box command has no branch and gives 0, whose meaning is 0 too, so the limit passes
    // unchanged.
    const std::uint32_t wanted = command == dav_command_edit ? static_cast<std::uint32_t>(DavStyleKind::Edit)
        : command == dav_command_list_box                    ? static_cast<std::uint32_t>(DavStyleKind::DropDownListBox)
        : command == dav_command_drop_down_gridform ? static_cast<std::uint32_t>(DavStyleKind::DropDownGridform)
        : command == dav_command_radio_buttons      ? static_cast<std::uint32_t>(DavStyleKind::RadioButtons)
        : command == dav_command_edit_mask          ? static_cast<std::uint32_t>(DavStyleKind::EditMask)
                                                    : 0;
    // From RadioButtons with limit 3 to Edit, meanings 2 and 1 differ: a string column of length
    // 20 starts at 20, a column of another type at 0. From Edit to DropDownListBox both are 1 and
    // the limit stays. A column without a style keeps its limit as well.
    if (kind != 0 && meaning(wanted) != 0 && meaning(kind) != meaning(wanted))
        block.limit = meaning(wanted) == 1 && column.type == 1 ? static_cast<int>(std::max(column.length, 0)) : 0;
    return block;
}

// Goes by the style word that the dialog left in the block, not by the command. Fields that belong
// to other styles keep their old content in the part.
void write_back(const DavEditStyleBlock& block, DavDesignObject& object, DavTableColumn& column)
{
    DavColumnPart& part = object.column;
    column.values = block.values;
    part.style_name = block.style_name;
    part.accelerator = block.accelerator;
    part.style_word = block.flags;
    part.limit = block.limit;
    // The password bit also replaces the display format, which is a field apart from the edit
    // format. Clearing the bit later does not bring the former format back.
    if (dav_style_is(block.flags, DavStyleKind::Edit) && (block.flags & dav_edit::password))
        part.format = dav_password_format;
    if (dav_style_is(block.flags, DavStyleKind::Edit) || dav_style_is(block.flags, DavStyleKind::EditMask)) {
        part.edit_format = block.format;
        part.focus_rectangle = block.focus_rectangle;
    }
    // The shared field is written from the block member that matches the new style, the
    // counterpart of the choice in block_of.
    if (dav_style_is(block.flags, DavStyleKind::EditMask))
        part.display_column_or_spin_range = block.spin_range;
    if (dav_style_is(block.flags, DavStyleKind::DropDownGridform)) {
        part.drop_down_name = block.drop_down_name;
        part.display_column_or_spin_range = block.display_column;
        part.data_column = block.data_column;
        part.percent_width = block.drop_down_width;
    }
}

} // namespace

int dav_edit_style_command(DavGridformModel& model, int object_id, int command, const DavDialogEnvironment& where)
{
    DavDesignObject* object = model.find(object_id);
    const StyleEntry entry = entry_of(command);
    if (!object || object->kind != DavObjectKind::Column || !entry)
        return 0;
    // As an unsigned value a negative column number becomes huge, so the one comparison below
    // rejects it together with numbers past the end.
    const auto number = static_cast<std::size_t>(object->column.column_number);
    if (number >= model.table.columns.size())
        return 0;
    // This reference and the object pointer are used again after the dialog, so the model's
    // columns and objects must not be added, removed or moved while it is open.
    DavTableColumn& column = model.table.columns[number];
    DavEditStyleBlock block = block_of(*object, column, command);
    DavEditStyleRequest request{.environment = where.environment,
        .session = where.session,
        .caption = where.caption,
        .column_name = column.name,
        .block = &block,
        .object_manager = where.object_manager};
    if (entry(where.owner, request) != 1)
        return 0;
    write_back(block, *object, column);
    object->modified = model.modified = true;
    return 1;
}

} // namespace kv
