/*
 * Handles the font, pointer and tag-list commands that dav_property_command receives from the
 * sheet. Each handler runs a modal dialog, gives up without touching the model when the user
 * cancels, then writes the answer into the model and has the view refreshed. Changes to the
 * selected objects go through dav_change_selection, which sets the modified marks and refreshes
 * once; the band pointer and the tag list set their own marks and refresh themselves. The font
 * dialog also updates the sheet's text style and the bars.
 */
#include "painters/gridform/sheet/object_properties.h"

#include "frame/application/application.h"
#include "frame/objects/tag_dialog.h"
#include "painters/gridform/sheet/object_popups.h"
#include "painters/gridform/sheet/painter_bars.h"
#include "painters/kit/kit.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/gdi/font.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"

namespace kv {
namespace {

constexpr int screen_dpi = 96, points_per_inch = 72;

std::vector<DavDesignObject*> selected(DavSheet& sheet)
{
    // Surface ids are translated to model ids first, and one without a model object is dropped, so
    // the result can be shorter than the surface's selection or empty.
    std::vector<DavDesignObject*> objects;
    for (const int object : gfd_selection(sheet.surface))
        if (DavDesignObject* found = sheet.painter.model.find(dav_model_object(sheet.view, object)))
            objects.push_back(found);
    return objects;
}

// The chosen name replaces the pointer; an empty one clears it. Answers whether one was chosen.
std::optional<std::string> choose_pointer(DavSheet& sheet, std::string_view current)
{
    // The dialog gets no name at all, rather than an empty one, when no pointer is set.
    return PA_ICONCURSORDLG(*sheet.environment, sheet.sheet, PaPictureMode::pointer,
        current.empty() ? std::nullopt : std::optional<std::string_view>(current), true);
}

void object_pointer(DavSheet& sheet)
{
    const std::vector<DavDesignObject*> objects = selected(sheet);
    if (objects.empty())
        return;
    // The dialog opens on the first selected object's pointer, but the answer goes to the whole
    // selection, so differing pointers become equal on OK.
    const std::optional<std::string> chosen = choose_pointer(sheet, objects.front()->pointer);
    if (!chosen)
        return;
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        object.pointer = *chosen;
        return true;
    });
}

void band_pointer(DavSheet& sheet, bool band)
{
    DavGridformModel& model = sheet.painter.model;
    // Without a popup band, or when it maps to no model band, the target stays null and the
    // reference below falls to the Gridform's own pointer.
    DavBand* target =
        band && sheet.popup_band ? dav_band_of(model, dav_model_band(sheet.view, sheet.popup_band)) : nullptr;
    std::string& pointer = target ? target->pointer : model.pointer;
    const std::optional<std::string> chosen = choose_pointer(sheet, pointer);
    // Cleared before the cancel check, so that a cancelled dialog does not leave the band set for
    // a later command.
    sheet.popup_band = 0;
    if (!chosen)
        return;
    pointer = *chosen;
    model.modified = true;
    dav_refresh_view(sheet.view);
}

// Every named object with its tag; a column without a name is listed under its table column's name.
void tag_list(DavSheet& sheet)
{
    DavGridformModel& model = sheet.painter.model;
    std::vector<PlTagItem> items;
    std::vector<int> ids;
    for (const DavDesignObject& object : model.objects) {
        std::string name = object.name;
        // A negative column number turns into a very large one here, so the single bounds test
        // below rejects it too.
        const auto column = static_cast<std::size_t>(object.column.column_number);
        if (name.empty() && object.kind == DavObjectKind::Column && column < model.table.columns.size())
            name = model.table.columns[column].name;
        if (name.empty())
            continue;
        // Items and ids grow together, so index n means the same object in both after the dialog
        // has edited the items.
        items.push_back({name, object.tag});
        ids.push_back(object.id);
    }
    if (items.empty() || PL_TAGEDITDLG(*sheet.environment, 0, sheet.sheet, items) != PlTagResult::ok)
        return;
    // Objects are looked up again by id, and a missing tag counts as an empty one, so only objects
    // whose tag really differs are marked.
    for (std::size_t n = 0; n < ids.size(); ++n)
        if (DavDesignObject* object = model.find(ids[n]); object && object->tag != items[n].tag.value_or("")) {
            object->tag = items[n].tag.value_or("");
            object->modified = true;
        }
    model.modified = true;
    dav_refresh_view(sheet.view);
}

// OK sets every part of the style and the text colour of every selected text, column and computed field.
void choose_font(DavSheet& sheet)
{
    const std::optional<DavChosenFont> chosen = dav_choose_font(sheet);
    if (!chosen)
        return;
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (object.kind != DavObjectKind::Text && object.kind != DavObjectKind::Column
            && object.kind != DavObjectKind::Compute)
            return false;
        object.font.face = chosen->font.face;
        object.font.height = chosen->font.height;
        object.font.weight = chosen->font.weight;
        object.font.italic = chosen->font.italic;
        object.font.underline = chosen->font.underline;
        object.font.strikethrough = chosen->font.strikethrough;
        object.text_color = chosen->color;
        return true;
    });
}

} // namespace

// The kit's font dialog from the text style; OK makes the choice the text style and the colour bar's text colour.
std::optional<DavChosenFont> dav_choose_font(DavSheet& sheet)
{
    LOGFONT font;
    // The bar size is negative points and a negative lfHeight asks for character height in pixels:
    // -12 gives 12 * 96 / 72 = 16, hence -16.
    font.lfHeight = -(-sheet.bars.size * screen_dpi / points_per_inch);
    font.lfWeight = sheet.bold ? 700 : 400;
    font.lfItalic = sheet.italic;
    font.lfUnderline = sheet.underline;
    font.lfFaceName = sheet.bars.face;
    CHOOSEFONT request{.hwndOwner = sheet.sheet};
    request.lpLogFont = &font;
    request.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    // The mask drops the flag bits above the 24-bit colour, such as the transparent one, which the
    // dialog does not know.
    request.rgbColors = static_cast<COLORREF>(dav_bar_color(sheet, false) & 0xFFFFFF);
    if (!KVC_CHOOSEFONT(request))
        return std::nullopt;
    sheet.bars.face = font.lfFaceName;
    // The dialog answers in tenths of a point: 120 becomes -12.
    sheet.bars.size = -(request.iPointSize / 10);
    // The sheet knows only bold or not, so other weights are folded here and the result carries
    // 400 or 700.
    sheet.bold = font.lfWeight > 400;
    sheet.italic = font.lfItalic;
    sheet.underline = font.lfUnderline;
    dav_show_style_buttons(sheet);
    const auto color = static_cast<std::int32_t>(request.rgbColors);
    dav_show_bar_color(sheet, color, false);
    sheet.bars.followed.clear(); // the bars show the new style on the next change
    DavChosenFont chosen;
    chosen.font.face = sheet.bars.face;
    chosen.font.height = sheet.bars.size;
    chosen.font.weight = sheet.bold ? 700 : 400;
    chosen.font.italic = sheet.italic;
    chosen.font.underline = sheet.underline;
    chosen.font.strikethrough = font.lfStrikeOut;
    chosen.color = color;
    return chosen;
}

bool dav_property_command(DavSheet& sheet, int command)
{
    if (!sheet.loaded)
        return false;
    switch (command) {
    case dav_cmd_font:
        choose_font(sheet);
        break;
    case dav_cmd_pointer:
        object_pointer(sheet);
        break;
    case dav_cmd_band_pointer:
    case dav_cmd_gridform_pointer:
        band_pointer(sheet, command == dav_cmd_band_pointer);
        break;
    case dav_cmd_tag_list:
        tag_list(sheet);
        break;
    default:
        // Leaves before the SetFocus below, so a command that is not handled here does not move
        // the focus.
        return false;
    }
    SetFocus(sheet.surface);
    return true;
}

} // namespace kv
