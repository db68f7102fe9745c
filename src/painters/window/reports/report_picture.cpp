// The picture of a window or user object in its report: the frame with its title bar, menu bar and
// scroll bars, and each control as a simple figure of its kind at its place and size, at natural size.
// Drawing objects go first so that the controls lie over them; a user object on a window is drawn
// with its own controls inside. Each control's fields are read once, so a picture costs O(controls).
#include "painters/window/reports/reports_internal.h"

#include <map>

namespace kv::reports_detail {
namespace {

// Drawing flags of a control's figure.
enum Flag : unsigned {
    hscroll = 0x01,
    vscroll = 0x02,
    border = 0x04,
    checked = 0x08,
    text_left = 0x10, // of check boxes and radio buttons; for texts, aligned left
    aligned_right = 0x20,
    centred = 0x40,
    title_bar = 0x80,
    control_menu = 0x10, // of a Gridform control, beside min_box 0x20 and max_box 0x40
    min_box = 0x20,
    max_box = 0x40,
    original_size = 0x0100,
    text_multiline = 0x8000, // of a picture button, by its vertical alignment
    text_top = 0x4000,
    text_vcentre = 0x1000,
    text_bottom = 0x2000,
};

// A rectangle in the print job's units, held as edges. A line keeps its start in left and top and
// its end in right and bottom, so its width or height can be negative.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Where the controls of a window or user object are placed: its rectangle and the height of its bars.
struct Owner {
    Box box;
    int caption = 0;
};

// What is needed to draw one control without asking its object again. The class no_type marks a
// figure that draw_controls leaves out. The instance is kept so that the controls within a user
// object can be read later.
struct Figure {
    ObTypeWord system_class = no_type;
    Box box;
    std::string text;
    std::string picture;
    unsigned flags = 0;
    int corner_width = 0, corner_height = 0;
    ObInstanceRef instance = no_instance;
};

// The fields of one instance by name, read once.
class Values {
public:
    // Fields without a value and hidden ones are not stored, so a field that find returns has a
    // value and the readers below use it without a test. Names are stored in lower case; the
    // lookup is exact, so callers must pass lower case. If a name comes twice, the first one
    // stays.
    Values(ObContext& objects, ObInstanceRef instance)
    {
        for (ObVarInfo& field : OB_GET_OBINST_FIELD_INFO(objects, instance)) {
            if (!field.value || field.is_hidden())
                continue;
            std::string name = field.name;
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            fields_.emplace(std::move(name), std::move(field));
        }
    }

    // A field that is missing, null, an object or an array counts as 0, so a control without, say,
    // a "minbox" field needs no case of its own.
    int integer(std::string_view name) const
    {
        const ObVarInfo* field = find(name);
        if (!field || field->value->is_null() || field->value->is_object() || field->value->is_array())
            return 0;
        const std::string text = value_text(*field->value, field->type_name);
        return text.empty() ? 0 : std::atoi(text.c_str());
    }
    bool flag(std::string_view name) const { return integer(name) != 0; }
    // Gives text for fields of type string; a number or a missing field gives an empty string.
    std::string text(std::string_view name) const
    {
        const ObVarInfo* field = find(name);
        return field && field->type_name == "string" && !field->value->is_null() ? field->value->text() : std::string();
    }
    // The name of the value rather than the value itself, such as "center" for an alignment.
    std::string value_name(std::string_view name) const
    {
        const ObVarInfo* field = find(name);
        return field ? field->value_name : std::string();
    }
    // The field's number for the calls that read by number, or -1 when it is missing.
    int number_of(std::string_view name) const
    {
        const ObVarInfo* field = find(name);
        return field ? field->number : -1;
    }

private:
    // The pointer leads into the map, which does not change after the constructor, so it is good
    // as long as this object lives.
    const ObVarInfo* find(std::string_view name) const
    {
        const auto found = fields_.find(std::string(name));
        return found == fields_.end() ? nullptr : &found->second;
    }
    std::map<std::string, ObVarInfo> fields_;
};

// The two axes are converted separately, since a job's resolution may differ between them. A
// horizontal measure must not go through vertical.
int horizontal(int kvu)
{
    return PRP_CONVERTKVU(state.job, kvu, PrpAxis::horizontal);
}

int vertical(int kvu)
{
    return PRP_CONVERTKVU(state.job, kvu, PrpAxis::vertical);
}

void draw_line(int x1, int y1, int x2, int y2)
{
    PRP_DRAWLINE(state.job, {x1, y1}, {x2, y2}, 1);
}

// The drawing call takes a corner and a size, so the edges are turned into width and height.
void draw_box(const Box& box)
{
    PRP_DRAWRECT(state.job, {box.left, box.top, box.width(), box.height()}, 1);
}

// Measures in the job's current font, so the picture's font must be selected before any layout is
// worked out.
int text_width(std::string_view text)
{
    return PRP_GETSTRINGWIDTH(state.job, text);
}

void draw_text(std::string_view text, int x, int y)
{
    PRP_DRAWTEXT(state.job, text, x, y, -1);
}

// The mnemonic's mark is not printed.
std::string shown(std::string text)
{
    std::erase(text, '&');
    return text;
}

// Any other name, an empty one included, counts as left.
unsigned alignment_flags(const std::string& alignment)
{
    if (alignment == "center")
        return centred;
    if (alignment == "right")
        return aligned_right;
    return text_left;
}

// A title bar, and the scroll bars, of a window or of a Gridform control: `c` is the unit.
void draw_title_bar(const Box& box, int c, bool menu_box, bool minimize, bool maximize, const std::string& title)
{
    // A bar is one and a half units high: 60 when c is 40. draw_figure and draw_window work out
    // the caption height the same way, so the three must change together.
    const int bar = c + c / 2;
    draw_line(box.left, box.top + bar, box.right, box.top + bar);
    int left_bound = box.left;
    if (menu_box) {
        draw_line(box.left + bar, box.top, box.left + bar, box.top + bar);
        left_bound = box.left + bar;
    }
    // The boxes are laid from the right edge inwards. With a right edge of 1000 and a bar of 60,
    // maximize starts at 940 and minimize at 880; minimize alone takes 940.
    int right_bound = box.right;
    if (maximize) {
        right_bound -= bar;
        draw_line(right_bound, box.top, right_bound, box.top + bar);
    }
    if (minimize) {
        right_bound -= bar;
        draw_line(right_bound, box.top, right_bound, box.top + bar);
    }
    if (title.empty())
        return;
    const int width = text_width(title);
    // The title is centred between the boxes if a unit stays free on either side. With bounds 60
    // and 880 and c = 40, a title 300 wide is below 740 and starts at 60 + (820 - 300) / 2 = 320.
    // A wider one starts one unit from the left bound and may run on over the boxes.
    const int x =
        width < right_bound - left_bound - 2 * c ? left_bound + (right_bound - left_bound - width) / 2 : left_bound + c;
    draw_text(title, x, box.top + c / 3);
}

// Draws both bars inside the box, each with a square at either end. The caption lowers the start
// of the vertical bar, so that it begins under the title and menu bars.
void draw_scroll_bars(const Box& box, int caption, int c, bool horizontal_bar, bool vertical_bar)
{
    const int bar = c + c / 2;
    if (horizontal_bar) {
        draw_line(box.left, box.bottom - bar, box.right, box.bottom - bar);
        draw_line(box.left + bar, box.bottom - bar, box.left + bar, box.bottom);
        // With both bars the corner belongs to neither, so the end square moves in by one more
        // bar. For a right edge of 1000 and a bar of 60 its line is at 940 alone and at 880 beside
        // a vertical bar. The vertical bar does the same at its lower end.
        const int right = box.right - bar - (vertical_bar ? bar : 0);
        draw_line(right, box.bottom - bar, right, box.bottom);
    }
    if (vertical_bar) {
        draw_line(box.right - bar, box.top + caption, box.right - bar, box.bottom);
        draw_line(box.right - bar, box.top + caption + bar, box.right, box.top + caption + bar);
        const int bottom = box.bottom - bar - (horizontal_bar ? bar : 0);
        draw_line(box.right - bar, bottom, box.right, bottom);
    }
}

// The shapes that draw_controls puts in its first pass.
bool is_drawing_object(ObTypeWord type)
{
    return type == class_line || type == class_oval || type == class_rectangle || type == class_round_rectangle;
}

// Turns a control's fields into a figure in job units. The first switch settles the place, the
// second the text and flags. A class without a case in the second, such as an oval or a scroll
// bar, gets its box alone.
Figure read_figure(ObContext& objects, const Owner& owner, ObInstanceRef instance)
{
    Figure figure;
    figure.instance = instance;
    figure.system_class = OB_GET_OBINST_SYSTEM_CLASS(objects, instance);
    const Values values(objects, instance);
    const int top_of = owner.box.top + owner.caption;
    // Width and height are converted by themselves and added to the converted corner, so controls
    // of equal size come out equal wherever they stand.
    const auto place = [&](int x, int y, int width, int height) {
        figure.box.left = owner.box.left + horizontal(x);
        figure.box.top = top_of + vertical(y);
        figure.box.right = figure.box.left + horizontal(width);
        figure.box.bottom = figure.box.top + vertical(height);
    };
    const auto flag_if = [&](std::string_view name, unsigned bit) {
        if (values.flag(name))
            figure.flags |= bit;
    };
    switch (figure.system_class) {
    case class_line:
        // A line has end points instead of a place and size. They are kept as they are, not
        // sorted, because sorting would change the line's slope.
        figure.box = {owner.box.left + horizontal(values.integer("beginx")),
            top_of + vertical(values.integer("beginy")), owner.box.left + horizontal(values.integer("endx")),
            top_of + vertical(values.integer("endy"))};
        return figure;
    case class_window:
    case class_mdi_client:
    case class_menu:
        // Windows, MDI clients and menus can turn up among the controls but have no figure.
        figure.system_class = no_type;
        return figure;
    default:
        place(values.integer("x"), values.integer("y"), values.integer("width"), values.integer("height"));
        break;
    }
    switch (figure.system_class) {
    case class_picture:
        figure.picture = values.text("picturename");
        flag_if("originalsize", original_size);
        break;
    case class_static_text:
        figure.text = values.text("text");
        flag_if("border", border);
        figure.flags |= alignment_flags(values.value_name("alignment"));
        break;
    case class_check_box:
    case class_radio_button:
        figure.text = values.text("text");
        flag_if("checked", checked);
        flag_if("lefttext", text_left);
        break;
    case class_command_button:
    case class_group_box:
        figure.text = values.text("text");
        break;
    case class_gridform:
        // A Gridform keeps its caption in "title", not in "text".
        figure.text = values.text("title");
        flag_if("hscrollbar", hscroll);
        flag_if("vscrollbar", vscroll);
        flag_if("border", border);
        flag_if("controlmenu", control_menu);
        flag_if("minbox", min_box);
        flag_if("maxbox", max_box);
        flag_if("titlebar", title_bar);
        break;
    case class_drop_down_list_box:
        figure.text = values.text("text");
        flag_if("hscrollbar", hscroll);
        flag_if("vscrollbar", vscroll);
        flag_if("border", border);
        flag_if("showlist", text_left);
        break;
    case class_list_box:
    case class_user_object:
        flag_if("hscrollbar", hscroll);
        flag_if("vscrollbar", vscroll);
        flag_if("border", border);
        break;
    case class_multi_line_edit:
    case class_edit_mask:
        figure.text = values.text("text");
        flag_if("hscrollbar", hscroll);
        flag_if("vscrollbar", vscroll);
        flag_if("border", border);
        break;
    case class_single_line_edit:
        figure.text = values.text("text");
        flag_if("border", border);
        break;
    case class_round_rectangle:
        // Corner sizes are lengths in the control's units, so each is converted along its own
        // axis.
        figure.corner_width = horizontal(values.integer("cornerwidth"));
        figure.corner_height = vertical(values.integer("cornerheight"));
        break;
    case class_picture_button: {
        figure.text = values.text("text");
        figure.picture = values.text("picturename");
        flag_if("originalsize", original_size);
        figure.flags |= alignment_flags(values.value_name("htextalign"));
        const std::string vertical_align = values.value_name("vtextalign");
        // A name other than the three tested, an empty one too, counts as bottom.
        figure.flags |= vertical_align == "multiline" ? text_multiline
            : vertical_align == "top"                 ? text_top
            : vertical_align == "vcenter"             ? text_vcentre
                                                      : text_bottom;
        break;
    }
    default:
        break;
    }
    figure.text = shown(figure.text);
    return figure;
}

// A text in a figure, aligned as its flags say, whose line's middle is at `middle`.
void draw_aligned_text(const Figure& figure, int h, int middle)
{
    if (figure.text.empty())
        return;
    const Box& box = figure.box;
    const int width = text_width(figure.text);
    int x = box.left + h / 4;
    // A text too wide for the box starts at the left margin whatever its alignment, so that its
    // beginning stays in place.
    if (width < box.width() - h / 4) {
        if (figure.flags & centred)
            x = box.left + (box.width() - width) / 2;
        else if (figure.flags & aligned_right)
            x = box.right - h / 4 - width;
    }
    draw_text(figure.text, x, middle - h / 2);
}

void draw_bitmap_or_box(const Figure& figure)
{
    const Box& box = figure.box;
    // A plain box stands in for the picture when no name is set or when the drawing call reports a
    // result other than 0. An empty name does not reach that call.
    if (figure.picture.empty()
        || PRP_DRAWBITMAP(state.job, figure.picture, box.left + 10, box.top + 10, box.width() - 10, box.height() - 10)
            != 0)
        draw_box(box);
}

// The figure of one control; true when it holds its text already.
bool draw_figure(const Figure& figure, int h)
{
    const Box& box = figure.box;
    const int middle = box.top + box.height() / 2;
    const int text_top = middle - h / 2;
    switch (figure.system_class) {
    case class_picture:
        draw_bitmap_or_box(figure);
        return false;
    case class_static_text:
        if (figure.flags & border)
            draw_box(box);
        draw_aligned_text(figure, h, middle);
        return true;
    case class_check_box:
    case class_radio_button: {
        const bool left_text = figure.flags & text_left;
        // The mark is a square of one line height, halfway down the box, at the right edge when
        // the text is on the left. With h = 40 and the box at 100, a mark on the left covers 100
        // to 140 and its text starts at 160.
        const Box mark{
            left_text ? box.right - h : box.left, text_top, left_text ? box.right : box.left + h, text_top + h};
        if (figure.system_class == class_check_box)
            draw_box(mark);
        else
            PRP_DRAWELLIPSE(state.job, {mark.left, mark.top, h, h}, 1);
        if (!figure.text.empty())
            draw_text(figure.text, left_text ? box.left : box.left + h + h / 2, text_top + h / 5);
        return true;
    }
    // The caption is left to draw_centred_text.
    case class_command_button:
        PRP_DRAWROUNDRECT(state.job, {box.left, box.top, box.width(), box.height()}, 100, 100, 1);
        return false;
    case class_gridform: {
        draw_box(box);
        int caption = 0;
        // The title belongs to the title bar. Without that bar it is not shown, and the true below
        // keeps it from being printed in the middle of the control.
        if (figure.flags & title_bar) {
            draw_title_bar(
                box, h, figure.flags & control_menu, figure.flags & min_box, figure.flags & max_box, figure.text);
            caption = h + h / 2;
        }
        draw_scroll_bars(box, caption, h, figure.flags & hscroll, figure.flags & vscroll);
        return true;
    }
    case class_drop_down_list_box: {
        // The field is one and a half lines high whatever the height of the box, which
        // draw_controls still counts in full when it looks for the lowest point.
        const Box field{box.left, box.top, box.right, box.top + h + h / 2};
        draw_box(field);
        draw_line(box.right - h, field.top, box.right - h, field.bottom);
        return true;
    }
    case class_group_box: {
        // The upper edge runs lower than the top of the box so that the caption can sit in it: 30
        // below when h is 40. The edge is drawn in two pieces around the text, 20 long on the left
        // and then from 20 past the text's end. A caption that reaches the right side leaves out
        // the second piece.
        const int edge = box.top + h / 2 + h / 4;
        draw_line(box.left, edge, box.left, box.bottom);
        draw_line(box.right, edge, box.right, box.bottom);
        draw_line(box.left, box.bottom, box.right, box.bottom);
        draw_line(box.left, edge, box.left + h / 2, edge);
        if (figure.text.empty()) {
            draw_line(box.left + h / 2, edge, box.right, edge);
        } else {
            if (const int after = box.left + h + text_width(figure.text) + h / 2; after < box.right)
                draw_line(after, edge, box.right, edge);
            draw_text(figure.text, box.left + h, box.top + h / 2 - h / 2);
        }
        return true;
    }
    case class_hscroll_bar:
        draw_box(box);
        // The end squares are as wide as the bar is high. A bar 300 by 20 gets its lines at 20 and
        // 280; the vertical bar does the same with its width.
        draw_line(box.left + box.height(), box.top, box.left + box.height(), box.bottom);
        draw_line(box.right - box.height(), box.top, box.right - box.height(), box.bottom);
        return false;
    case class_vscroll_bar:
        draw_box(box);
        draw_line(box.left, box.top + box.width(), box.right, box.top + box.width());
        draw_line(box.left, box.bottom - box.width(), box.right, box.bottom - box.width());
        return false;
    case class_line:
        draw_line(box.left, box.top, box.right, box.bottom);
        return false;
    case class_list_box:
        draw_box(box);
        draw_line(box.right - h, box.top, box.right - h, box.bottom);
        draw_line(box.right - h, box.top + h, box.right, box.top + h);
        draw_line(box.right - h, box.bottom - h, box.right, box.bottom - h);
        return false;
    case class_oval:
        PRP_DRAWELLIPSE(state.job, {box.left, box.top, box.width(), box.height()}, 1);
        return false;
    case class_round_rectangle:
        // The corners come from the control's own fields, unlike the fixed ones of a command
        // button.
        PRP_DRAWROUNDRECT(
            state.job, {box.left, box.top, box.width(), box.height()}, figure.corner_width, figure.corner_height, 1);
        return false;
    case class_user_object: {
        draw_box(box);
        // Here a scroll bar is one line height wide, not one and a half as in draw_scroll_bars.
        // With both bars the end squares move in by one more h, which leaves the corner free. The
        // controls inside are not drawn here; draw_controls does that next.
        const bool both = (figure.flags & hscroll) && (figure.flags & vscroll);
        if (figure.flags & vscroll) {
            draw_line(box.right - h, box.top, box.right - h, box.bottom);
            draw_line(box.right - h, box.top + h, box.right, box.top + h);
            draw_line(box.right - h, box.bottom - (both ? 2 * h : h), box.right, box.bottom - (both ? 2 * h : h));
        }
        if (figure.flags & hscroll) {
            draw_line(box.left, box.bottom - h, box.right, box.bottom - h);
            draw_line(box.left + h, box.bottom - h, box.left + h, box.bottom);
            draw_line(box.right - (both ? 2 * h : h), box.bottom - h, box.right - (both ? 2 * h : h), box.bottom);
        }
        return true;
    }
    case class_picture_button: {
        // The frame lies just outside the control's box. A box from 50 to 150 across gets a frame
        // starting at 49 and 103 wide, so it ends at 152 and the picture does not cover it.
        PRP_DRAWRECT(state.job, {box.left - 1, box.top - 1, box.width() + 3, box.height() + 2}, 1);
        draw_bitmap_or_box(figure);
        int text_middle = middle;
        if (figure.flags & text_bottom)
            text_middle = box.bottom - h;
        else if (figure.flags & (text_multiline | text_top))
            text_middle = box.top + h;
        draw_aligned_text(figure, h, text_middle);
        return true;
    }
    default:
        // Rectangles, the edit controls and any class without a case above become a plain box,
        // with their text, if any, put in the middle by the caller.
        draw_box(box);
        return false;
    }
}

// The text of a figure that does not place it itself, in the middle of its box.
void draw_centred_text(const Figure& figure, int h)
{
    if (figure.text.empty())
        return;
    const int x = std::max(0, (figure.box.width() - text_width(figure.text)) / 2);
    const int y = std::max(0, (figure.box.height() - h) / 2);
    draw_text(figure.text, figure.box.left + x, figure.box.top + y);
}

// Looks the array up by name, since its field number can differ between classes. The result is -1
// for an object without controls.
int control_field(ObContext& objects, ObInstanceRef instance)
{
    return Values(objects, instance).number_of("control");
}

// Draws the controls of a window or user object; the lowest bottom of them all.
int draw_controls(ObContext& objects, const Owner& owner, ObInstanceRef instance)
{
    const int field = control_field(objects, instance);
    int lowest = owner.box.bottom;
    if (field < 0)
        return lowest;
    const std::vector<ObInstanceRef> controls = controls_of(objects, instance, field);
    const int h = PRP_GETSTRINGHEIGHT(state.job);
    std::vector<Figure> figures;
    figures.reserve(controls.size());
    // The figures are read before any drawing, and both passes use the same list.
    for (const ObInstanceRef control : controls)
        figures.push_back(read_figure(objects, owner, control));
    // Drawing objects first, so that the controls lie over them.
    for (const bool drawing_pass : {true, false}) {
        // A cancel is noticed between the passes, not between single figures.
        if (state.cancelled)
            break;
        for (const Figure& figure : figures) {
            if (figure.system_class == no_type || is_drawing_object(figure.system_class) != drawing_pass)
                continue;
            // A line can run upwards, in which case its top value is the lower end, so both are
            // compared.
            lowest = std::max(lowest, std::max(figure.box.bottom, figure.box.top));
            if (!draw_figure(figure, h))
                draw_centred_text(figure, h);
            // The inner controls are drawn right after their user object, so that controls later
            // in the list still lie over them. The recursion ends at a user object without
            // controls, and what sticks out below its frame counts towards the lowest point.
            if (figure.system_class == class_user_object)
                lowest = std::max(lowest, draw_controls(objects, Owner{figure.box, 0}, figure.instance));
        }
    }
    return lowest;
}

// Font 2, in which the picture's texts are written; its height is the unit of the frame's parts.
int select_picture_font(SysPainterContext& context)
{
    std::string face = sys_profile_string(&context, "library", "CondensedFont").substr(0, 32);
    // Courier at 17 characters an inch is a fixed face of that pitch.
    if (face.empty() || face == "Courier 17cpi")
        face = "Liberation Mono";
    PRP_DEFINEFONT(state.job, 2, face, 100, 400, 1, 0, false, false);
    return PRP_SETFONT(state.job, 2);
}

// Leaves the print position one line below the picture.
void move_below(int bottom, int c)
{
    const int y = PRP_PRINTY(state.job) < bottom ? bottom + c : PRP_PRINTY(state.job);
    PRP_DRAWTEXT(state.job, " ", 0, y, 0);
}

// Places the object one line below the print position and adds its own x and y, so its offset on
// the screen shows on paper as well. The line height is that of the font current at the call.
Box object_box(const Values& values)
{
    Box box;
    box.left = horizontal(values.integer("x"));
    box.top = PRP_PRINTY(state.job) + PRP_GETSTRINGHEIGHT(state.job) + vertical(values.integer("y"));
    box.right = box.left + horizontal(values.integer("width"));
    box.bottom = box.top + vertical(values.integer("height"));
    return box;
}

// The frame of a window: the title bar with its boxes, the menu bar and the scroll bars, then its
// controls; the lowest point drawn.
int draw_window(ObContext& objects, ObInstanceRef window, const Values& values, const Box& box, int c)
{
    const std::string title = shown(values.text("title"));
    const std::string menu = values.text("menuname");
    const bool has_title_bar = values.flag("titlebar");
    int caption = 0;
    if (has_title_bar)
        caption = (c + c / 2) * (menu.empty() ? 1 : 2);
    draw_box(box);
    if (has_title_bar) {
        draw_title_bar(box, c, values.flag("controlmenu"), values.flag("minbox"), values.flag("maxbox"), title);
        if (!menu.empty()) {
            draw_line(box.left, box.top + 3 * c, box.right, box.top + 3 * c);
            const int width = text_width(menu);
            // The bar shows the menu's name, not its items, centred when one unit stays free on
            // each side and else one unit from the left.
            draw_text(menu, width < box.width() - 2 * c ? box.left + (box.width() - width) / 2 : box.left + c,
                box.top + c + c / 2 + c / 3);
        }
    }
    draw_scroll_bars(box, caption, c, values.flag("hscrollbar"), values.flag("vscrollbar"));
    return draw_controls(objects, Owner{box, caption}, window);
}

// A standard visual user object is drawn as the control it derives from, a custom one as a frame
// with its own controls inside.
int draw_user_object(ObContext& objects, ObInstanceRef instance, const Values& values, const Box& box, int c)
{
    if (OB_GET_OBINST_SYSTEM_CLASS(objects, instance) != class_user_object) {
        const Figure figure =
            read_figure(objects, Owner{{0, box.top - vertical(values.integer("y")), 0, 0}, 0}, instance);
        if (!draw_figure(figure, c))
            draw_centred_text(figure, c);
        return std::max(box.bottom, figure.box.bottom);
    }
    draw_box(box);
    draw_scroll_bars(box, 0, c, values.flag("hscrollbar"), values.flag("vscrollbar"));
    // The caption is 0, as a user object has no title or menu bar, so its controls count from the
    // top of the box.
    return draw_controls(objects, Owner{box, 0}, instance);
}

using DrawObject = int (*)(ObContext&, ObInstanceRef, const Values&, const Box&, int);

// Below the current print position, in the picture's font; the position is left one line below it.
void print_object_picture(SysPainterContext& context, ObInstanceRef instance, DrawObject draw)
{
    ObContext& objects = *context.ob_context;
    if (state.cancelled)
        return;
    const Values values(objects, instance);
    // The caller's font is noted before the picture's font replaces it, and is selected again at
    // the end so that the report goes on in it.
    const int kept = PRP_GETVALUE(state.job, PrpValue::current_font);
    // Must come before select_picture_font: the gap above the picture is one line of the report's
    // font, and the other font would change it.
    const Box box = object_box(values);
    const int c = select_picture_font(context);
    // Controls are not cut off at the frame, so the print position goes below the lowest of them
    // when they reach past it.
    move_below(std::max(draw(objects, instance, values, box, c), box.bottom), c);
    PRP_SETFONT(state.job, kept);
}

} // namespace

// Needs a started job; the picture goes where the report's text has got to, and the text continues
// under it.
void print_picture(SysPainterContext& context, ObInstanceRef window)
{
    print_object_picture(context, window, draw_window);
}

// Takes standard and custom user objects alike, as draw_user_object tells them apart by system
// class.
void print_user_object_picture(SysPainterContext& context, ObInstanceRef instance)
{
    print_object_picture(context, instance, draw_user_object);
}

} // namespace kv::reports_detail
