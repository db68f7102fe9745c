// Dialogs declared as data: controls nested in rows, columns, grids and groups. Sizes come from the
// dialog's font and the texts, so nothing is clipped. The tab order is the order of writing, and a
// label's mnemonic leads to the control after it.
//
//     using namespace dlg;
//     return {"Find", with_buttons(
//         column({
//             grid({{label("Fi&nd:"), edit(id_text).width(30)},
//                   {label("&In:"), drop_list(id_scope)}}),
//             group("Direction", row({radio(id_up, "&Up"), radio(id_down, "&Down")})),
//             check(id_case, "Match &Case"),
//         }),
//         {ok(), cancel(), button(id_help, "&Help")})};
#pragma once

#include "platform/user/control_messages.h"
#include "platform/user/message_box.h"
#include "platform/user/styles.h"

#include <string>
#include <vector>

namespace kv {

// The id of a control that nobody addresses.
inline constexpr int no_control_id = -1;

struct DialogItem {
    enum class Kind : uint8_t {
        label,
        paragraph,
        button,
        choice,
        field,
        combo,
        box,
        space,
        group,
        row,
        column,
        captioned,
        grid,
        overlay,
        with_unseen,
    };

    Kind kind = Kind::space;
    std::string class_name;
    int id = no_control_id;
    std::string text;
    uint32_t style = 0;
    int characters = 0;
    int line_count = 0;
    SIZE exact_size;
    bool grows_across = false;
    bool grows_down = false;
    std::vector<DialogItem> children;

    // Each of these gives a changed copy.

    // The least width, in average characters; and the least height, in lines of text. For a
    // drop-down the lines are those of its list.
    DialogItem width(int average_characters) const;
    DialogItem lines(int count) const;
    // For pictures and samples. Zero leaves that side as it was.
    DialogItem pixels(int across, int down) const;
    // Fields and lists share out the spare width of their row or column; other items can be made to.
    DialogItem grow() const;
    DialogItem fixed() const;
    // Adds or removes window and control styles.
    DialogItem with(uint32_t styles) const;
    DialogItem without(uint32_t styles) const;
    DialogItem named(int control_id) const;
    // It keeps its place, to be shown later.
    DialogItem hidden() const { return without(WS_VISIBLE); }
    DialogItem disabled() const { return with(WS_DISABLED); }
};

struct DialogTemplate {
    std::string caption;
    DialogItem layout;
    uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
};

namespace dlg {

using Items = std::vector<DialogItem>;

// Controls

DialogItem label(std::string text);
// For a text that is set later: '&' shows as it is, and the width is worth giving.
DialogItem output(int id, std::string text = {});
// Wraps at the given number of characters.
DialogItem paragraph(std::string text, int characters);
DialogItem icon(int id);
DialogItem button(int id, std::string text);
DialogItem default_button(int id, std::string text);
DialogItem ok(std::string text = "OK");
DialogItem cancel(std::string text = "Cancel");
DialogItem check(int id, std::string text);
// Radio buttons that follow each other are one set; `.with(WS_GROUP)` starts another.
DialogItem radio(int id, std::string text);
DialogItem edit(int id);
DialogItem text_area(int id);
// Lists are unsorted unless given LBS_SORT or CBS_SORT.
DialogItem list(int id);
DialogItem drop_list(int id);
DialogItem combo(int id);
DialogItem simple_combo(int id);
DialogItem scroll_bar(int id);
// A window of any class, sized by width, lines or pixels.
DialogItem control(int id, std::string class_name, uint32_t style = 0);

// Arrangements

DialogItem row(Items items);
DialogItem column(Items items);
// Rows whose cells line up. The last cell of a short row spans the rest.
DialogItem grid(std::vector<Items> rows);
DialogItem group(std::string caption, DialogItem content);
// Alternatives that share one place; all but one should be hidden.
DialogItem overlay(Items items);
// Takes up spare room in either direction; with `.fixed()` it is an empty cell or a gap.
DialogItem space();
// A label right above its control.
DialogItem captioned(DialogItem caption, DialogItem content);
DialogItem captioned(std::string caption, DialogItem content);
// The content with a column of buttons on its right, or with a centred row of them below.
DialogItem with_buttons(DialogItem content, Items buttons);
DialogItem above_buttons(DialogItem content, Items buttons);
// The content, and controls that exist for the program's sake but are neither shown nor given room.
DialogItem with_unseen(DialogItem content, Items unseen);

} // namespace dlg

} // namespace kv
