// The property lines of each control class, and the attribute lines of a graph's create script.
//
// Each line names a getter over a control; the same getter reads the ancestor in the compare form,
// while in the full form the property's default stands in. A class writes only the properties its
// system type has, so that the compiler accepts every line it reads back.

#include "painters/surface/object_source.h"
#include "painters/surface/source_lines.h"

namespace kv {
namespace {

// Reads one alternative of the record's class data. A control with no record, or whose record
// holds another alternative, gives a shared default-constructed Data, so getters can take a field
// without testing for null. The reference points into the control's record or to the static, so it
// must not outlive the control.
template <typename Data>
const Data& data_of(const KvwsControl& control)
{
    static const Data none{};
    const auto* data = control.record ? std::get_if<Data>(&control.record->class_data) : nullptr;
    return data ? *data : none;
}

// The same fallback for the record itself: the property getters below go through here or data_of,
// so that a missing record reads as default field values and is not dereferenced.
const FnControlRecord& record_of(const KvwsControl& control)
{
    static const FnControlRecord none{};
    return control.record ? *control.record : none;
}

// What a control without a font of its own shows, when its ancestor has one.
LOGFONT system_font()
{
    LOGFONT font;
    font.lfHeight = -10;
    font.lfWeight = 700;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    font.lfFaceName = "System";
    return font;
}

// Alignment comes from two separate attribute bits. Right is tested first, so it wins if both are
// set, and Left is what remains when neither is.
std::string_view alignment_of(const KvwsControl& control)
{
    if (control.has(kvws_align_right))
        return "Right";
    return control.has(kvws_align_center) ? "Center" : "Left";
}

// Lower case is tested first and wins if both bits are set; with neither bit the text keeps any
// case.
std::string_view text_case_of(const KvwsControl& control)
{
    if (control.has(kvws_lower_case))
        return "Lower";
    return control.has(kvws_upper_case) ? "Upper" : "AnyCase";
}

// The font lines of a control or of a graph's display attribute, which differ only in their heads.
struct FontHeads {
    // Each head runs up to and includes the equals sign, and the value follows directly. A control
    // declares its properties, so its heads carry the type, as in "int Weight="; an attribute's
    // heads are bare names that follow a prefix, as in "TitleDispAttr." and "Weight=".
    std::string_view size, weight, face, italic, underline, char_set, family, pitch;
};
constexpr FontHeads control_font_heads{"int TextSize=", "int Weight=", "string FaceName=", "boolean Italic=",
    "boolean Underline=", "FontCharSet FontCharSet=", "FontFamily FontFamily=", "FontPitch FontPitch="};
constexpr FontHeads attribute_font_heads{
    "TextSize=", "Weight=", "FaceName=", "Italic=", "Underline=", "FontCharSet=", "FontFamily=", "FontPitch="};

// Writes the font f as it differs from base, one call for each property. The caller chooses base:
// the ancestor's font in the compare form, or a LOGFONT of weight 0 in the full form. The order of
// the calls is the order of the lines.
void write_font(KvwsPropertyLines& w, const FontHeads& heads, const LOGFONT& f, const LOGFONT& base)
{
    w.integer(heads.size, f.lfHeight, base.lfHeight);
    w.integer(heads.weight, f.lfWeight, base.lfWeight);
    w.text(heads.face, f.lfFaceName, base.lfFaceName, KvwsTextCompare::IgnoringCase);
    w.boolean(heads.italic, f.lfItalic, base.lfItalic);
    w.boolean(heads.underline, f.lfUnderline, base.lfUnderline);
    w.enumeration(heads.char_set, kvws_char_set_name(f.lfCharSet), kvws_char_set_name(base.lfCharSet));
    // Family and pitch are two names read out of the same field, lfPitchAndFamily, which is why
    // both getters take the whole font.
    const auto family = [](const LOGFONT& font) { return kvws_font_family_name(font.lfPitchAndFamily); };
    const auto pitch = [](const LOGFONT& font) { return kvws_font_pitch_name(font.lfPitchAndFamily); };
    // In the full form each name is measured against its own default, so one line can appear
    // without the other.
    if (!w.compare()) {
        w.enumeration(heads.family, family(f), "AnyFont");
        w.enumeration(heads.pitch, pitch(f), "Default");
    } else if (f.lfPitchAndFamily != base.lfPitchAndFamily) {
        // In the compare form the raw field is compared, and a difference in either half writes
        // both lines. A change from VARIABLE_PITCH | FF_SWISS (0x22) to FIXED_PITCH | FF_SWISS
        // (0x21) alters the pitch alone, yet the family line comes out too. That is why line() is
        // used here, with the closing "!" added by hand, and not enumeration(), which is given a
        // base to compare with.
        w.line(std::string(heads.family) + std::string(family(f)) + "!");
        w.line(std::string(heads.pitch) + std::string(pitch(f)) + "!");
    }
}

// Takes the writer by value because callers pass the result of with_prefix(), which already
// carries the name of the attribute. A null a means the full form, and the literal defaults below
// then take the ancestor's place.
void write_display_attribute(KvwsPropertyLines w, const FnTextAttributes& d, const FnTextAttributes* a)
{
    const LOGFONT font = d.font.value_or(LOGFONT{.lfWeight = 0});
    const LOGFONT base = a ? a->font.value_or(LOGFONT{.lfWeight = 0}) : LOGFONT{.lfWeight = 0};
    write_font(w, attribute_font_heads, font, base);
    w.enumeration("Alignment=", kvws_alignment_name(static_cast<int>(d.alignment)),
        a ? kvws_alignment_name(static_cast<int>(a->alignment)) : "Left");
    w.color("TextColor=", d.text_color, a ? a->text_color : 0);
    // The background is given an optional where the text color is given 0, so that back_color()
    // can tell having no ancestor from having an ancestor whose color is 0.
    w.back_color("BackColor=", d.back_color, a ? std::optional(a->back_color) : std::nullopt);
    w.enumeration("FillPattern=", kvws_fill_pattern_name(static_cast<int>(d.fill_pattern)),
        a ? kvws_fill_pattern_name(static_cast<int>(a->fill_pattern)) : "solid");
    w.text("Format=", d.format, a ? a->format : "");
    w.boolean("AutoSize=", d.auto_size, a && a->auto_size);
    // The escapement belongs to the font but is written here and not in write_font(), because the
    // control fonts that share that function have no such line.
    w.integer("Escapement=", font.lfEscapement, base.lfEscapement);
}

// Writes one axis of a graph. For the name "Category" the plain properties get the prefix
// "Category.", as in "Category.Label=", and the two text attributes get "Category.DispAttr." and
// "Category.LabelDispAttr.". A null a selects the defaults: empty text, false, 0 and the
// enumeration names given below.
void write_axis(KvwsPropertyLines& lines, std::string_view name, const FnAxisData& d, const FnAxisData* a)
{
    const std::string prefix(name);
    KvwsPropertyLines w = lines.with_prefix(prefix + ".");
    w.text("Label=", d.label, a ? a->label : "");
    w.boolean("AutoScale=", d.auto_scale, a && a->auto_scale);
    w.boolean("ShadeBackEdge=", d.shade_back_edge, a && a->shade_back_edge);
    w.real("MinimumValue=", d.minimum, a ? a->minimum : 0);
    w.real("MaximumValue=", d.maximum, a ? a->maximum : 0);
    w.real("RoundTo=", d.round_to, a ? a->round_to : 0);
    w.integer("MajorDivisions=", d.major_divisions, a ? a->major_divisions : 0);
    w.integer("MinorDivisions=", d.minor_divisions, a ? a->minor_divisions : 0);
    // The seven line styles share one default, "continuous", so they are driven from a table of
    // heads and member pointers. The order of the table is the order of the lines.
    const std::pair<std::string_view, sys::LineStyle FnAxisData::*> lines_of_axis[] = {{"Frame=", &FnAxisData::frame},
        {"PrimaryLine=", &FnAxisData::primary_line}, {"SecondaryLine=", &FnAxisData::secondary_line},
        {"MajorGridLine=", &FnAxisData::major_grid}, {"MinorGridLine=", &FnAxisData::minor_grid},
        {"DropLines=", &FnAxisData::drop_lines}, {"OriginLine=", &FnAxisData::origin_line}};
    for (const auto& [head, field] : lines_of_axis) {
        w.enumeration(head, kvws_line_style_name(static_cast<int>(d.*field)),
            a ? kvws_line_style_name(static_cast<int>(a->*field)) : "continuous");
    }
    w.enumeration("ScaleType=", kvws_scale_type_name(static_cast<int>(d.scale_type)),
        a ? kvws_scale_type_name(static_cast<int>(a->scale_type)) : "Linear");
    w.enumeration("ScaleValue=", kvws_scale_value_name(static_cast<int>(d.scale_value)),
        a ? kvws_scale_value_name(static_cast<int>(a->scale_value)) : "Actual");
    w.enumeration("MajorTic=", kvws_tic_name(static_cast<int>(d.major_tic)),
        a ? kvws_tic_name(static_cast<int>(a->major_tic)) : "NoTic");
    w.enumeration("MinorTic=", kvws_tic_name(static_cast<int>(d.minor_tic)),
        a ? kvws_tic_name(static_cast<int>(a->minor_tic)) : "NoTic");
    // Both prefixes are spelled out in full and taken from lines, not from w, which already
    // carries the axis name.
    write_display_attribute(lines.with_prefix(prefix + ".DispAttr."), d.text, a ? &a->text : nullptr);
    write_display_attribute(lines.with_prefix(prefix + ".LabelDispAttr."), d.label_text, a ? &a->label_text : nullptr);
}

// Writes the property lines of a single control into the caller's block. The methods append as
// they are called, so the order of calls within a class method is the order of its lines. The
// object keeps a reference to the control and a bare pointer to the ancestor and owns neither, so
// it should live no longer than the call that needs it.
class ControlLines {
public:
    // The form is chosen here once: a_ is null exactly when w_ is in the full form, and the
    // methods below rely on that when they test a_. The choice reads the parameter and not a_,
    // because w_ is declared first and so is initialized before a_ has a value.
    ControlLines(std::string& block, const KvwsControl& control, const KvwsControl* ancestor)
        : w_(block, ancestor ? KvwsSourceForm::Compare : KvwsSourceForm::Full)
        , c_(control)
        , a_(ancestor)
    {
    }

    void write();

private:
    // Calls the same getter on both controls, so the two sides cannot drift apart. The fallback
    // counts only in the full form. For Visible, whose fallback is true, a hidden control differs
    // from the default in the full form, but matches an ancestor that is hidden as well.
    template <typename Get>
    void boolean(std::string_view head, Get get, bool fallback)
    {
        w_.boolean(head, get(c_), a_ ? get(*a_) : fallback);
    }
    // Here the default is fixed at 0, so a property whose default is another number can't go
    // through this helper.
    template <typename Get>
    void integer(std::string_view head, Get get)
    {
        w_.integer(head, get(c_), a_ ? get(*a_) : 0);
    }
    template <typename Get>
    void color(std::string_view head, Get get)
    {
        w_.color(head, get(c_), a_ ? get(*a_) : 0);
    }
    // The text getters are declared to return auto&, so the strings are read in place and not
    // copied. In the full form the base is an empty view.
    template <typename Get>
    void text(std::string_view head, Get get, KvwsTextCompare how = KvwsTextCompare::Exact)
    {
        w_.text(head, get(c_), a_ ? std::string_view(get(*a_)) : std::string_view(), how);
    }
    // The getter returns the bare name of the value, and the fallback must be spelled in the same
    // way, without the closing "!".
    template <typename Get>
    void enumeration(std::string_view head, Get get, std::string_view fallback)
    {
        w_.enumeration(head, get(c_), a_ ? get(*a_) : fallback);
    }
    // Attributes are read with has() and states with is(), two separate queries on the control. A
    // bit constant has to go to the helper of its own set; for example kvws_checked is an
    // attribute while kvws_three_state is a state.
    void attribute(std::string_view head, std::uint32_t bit, bool fallback)
    {
        boolean(head, [bit](const KvwsControl& c) { return c.has(bit); }, fallback);
    }
    void state(std::string_view head, std::uint32_t bit, bool fallback)
    {
        boolean(head, [bit](const KvwsControl& c) { return c.is(bit); }, fallback);
    }

    void common();
    void control_text()
    {
        text("string Text=", [](const KvwsControl& c) -> auto& { return record_of(c).text; });
    }
    // For classes whose border is on by default. Static texts, pictures, user objects and graphs
    // have it off by default and call attribute() themselves with false.
    void border() { attribute("boolean Border=", kvws_border, true); }
    void border_style()
    {
        enumeration(
            "BorderStyle BorderStyle=",
            [](const KvwsControl& c) { return kvws_border_style_name(static_cast<int>(record_of(c).border_style)); },
            "StyleBox");
    }
    void scroll_bars()
    {
        attribute("boolean HScrollBar=", kvws_hscroll_bar, false);
        attribute("boolean VScrollBar=", kvws_vscroll_bar, false);
    }
    void text_color()
    {
        color("long TextColor=", [](const KvwsControl& c) { return record_of(c).text_color; });
    }
    // Goes to the writer directly and not through color(), because having no ancestor must reach
    // it as nullopt and not as 0.
    void back_color()
    {
        w_.back_color("long BackColor=", record_of(c_).back_color,
            a_ ? std::optional<std::uint32_t>(record_of(*a_).back_color) : std::nullopt);
    }
    void colors()
    {
        text_color();
        back_color();
    }
    // The default pointer depends on the system class, so the full form asks for it by class. In
    // the compare form the ancestor's own pointer name is the base and the class default plays no
    // part.
    void pointer()
    {
        const std::string_view kind = kvws_default_pointer(c_.system_class());
        w_.name("string Pointer=", c_.pointer_name, a_ ? std::string_view(a_->pointer_name) : kind);
    }
    void text_case() { enumeration("TextCase TextCase=", text_case_of, "AnyCase"); }
    void alignment() { enumeration("Alignment Alignment=", alignment_of, "Left"); }
    void accelerator()
    {
        integer("int Accelerator=", [](const KvwsControl& c) { return record_of(c).accelerator; });
    }
    // Edits keep their limit in FnEditData and list boxes keep theirs in FnListData. Calling the
    // wrong one of these two would not fail: data_of() would quietly supply the default of a data
    // type the control does not hold.
    void limit()
    {
        integer("int Limit=", [](const KvwsControl& c) { return data_of<FnEditData>(c).limit; });
    }
    void list_limit()
    {
        integer("int Limit=", [](const KvwsControl& c) { return data_of<FnListData>(c).limit; });
    }
    void display_only()
    {
        boolean(
            "boolean DisplayOnly=", [](const KvwsControl& c) { return data_of<FnEditData>(c).display_only; }, false);
    }
    void font();
    void items();
    // Takes the vectors as arguments because list boxes and edits keep their tab stops in
    // different data types. A null ancestor means the full form, whereas an empty vector means an
    // ancestor without tab stops.
    void tab_stops(const std::vector<int>& own, const std::vector<int>* ancestor);
    void line_style();
    void picture_name(std::string_view head, std::string FnButtonData::* field);

    void check_box();
    void command_button();
    void radio_button();
    void static_text();
    void group_box();
    void gridform();
    void drop_down_list_box();
    void list_box();
    void multi_line_edit();
    void single_line_edit();
    void edit_mask();
    void picture();
    void picture_button();
    void scroll_bar(bool vertical);
    void line();
    void shape(bool round);
    void user_object();
    void graph();

    KvwsPropertyLines w_;
    const KvwsControl& c_;
    const KvwsControl* a_;
};

// Drawing objects have no tab order, drag attributes or bring-to-top, and scroll bars no Enabled.
void ControlLines::common()
{
    const ObTypeWord system_class = c_.system_class();
    const bool drawing = c_.has(kvws_drawing_object);
    // A line uses the same place fields for its two end points and writes them in line() as BeginX
    // to EndY, so it must not also get X, Y, Width and Height here.
    if (system_class != class_line) {
        const FnControlRecord& r = record_of(c_);
        const FnControlRecord* ar = a_ ? &record_of(*a_) : nullptr;
        const KvwsLengths own = kvws_lengths(r);
        const std::optional<KvwsLengths> base = ar ? std::optional(kvws_lengths(*ar)) : std::nullopt;
        // Picks one length of the ancestor, or nullopt in the full form, so that place() can tell
        // a missing ancestor from a length of 0.
        const auto of_base = [&](KvwsLength KvwsLengths::* field) {
            return base ? std::optional((*base).*field) : std::nullopt;
        };
        // The last argument says whether the length is vertical. It has to match the field, since
        // horizontal and vertical lengths are converted to units separately.
        w_.place("int X=", own.x, of_base(&KvwsLengths::x), false);
        w_.place("int Y=", own.y, of_base(&KvwsLengths::y), true);
        w_.place("int Width=", own.width, of_base(&KvwsLengths::width), false);
        w_.place("int Height=", own.height, of_base(&KvwsLengths::height), true);
    }
    if (!drawing)
        integer("int TabOrder=", [](const KvwsControl& c) { return record_of(c).tab_order; });
    attribute("boolean Visible=", kvws_visible, true);
    if (!drawing && system_class != class_hscroll_bar && system_class != class_vscroll_bar)
        attribute("boolean Enabled=", kvws_enabled, true);
    if (!drawing) {
        boolean("boolean DragAuto=", [](const KvwsControl& c) { return record_of(c).drag_auto; }, false);
        w_.name("string DragIcon=", c_.drag_icon_name, a_ ? std::string_view(a_->drag_icon_name) : "none!");
    }
    text("string Tag=", [](const KvwsControl& c) -> auto& { return c.tag; });
    if (!drawing)
        state("boolean BringToTop=", kvws_bring_to_top, false);
}

// A font on either side is enough to write lines. If the ancestor alone has one, the control shows
// the system font and that is compared with the ancestor's: against a weight of 400, the weight of
// 700 is a difference. If the control alone has one, the system font is the base.
void ControlLines::font()
{
    const auto& own = record_of(c_).font_description;
    const std::optional<LOGFONT>* ancestor = a_ ? &record_of(*a_).font_description : nullptr;
    if (!own && (!ancestor || !*ancestor))
        return;
    // In the full form the base is a LOGFONT of weight 0, not the system font. The control is then
    // known to have a font, because the early return has dealt with the case where it has none.
    const LOGFONT base = ancestor ? ancestor->value_or(system_font()) : LOGFONT{.lfWeight = 0};
    write_font(w_, control_font_heads, own.value_or(system_font()), base);
}

// The list is handled as a whole: one changed, added or moved item passes all the control's items
// to the writer, not just the difference. In the compare form this includes an empty list when the
// ancestor had items; in the full form an empty list is skipped.
void ControlLines::items()
{
    const auto& own = data_of<FnListData>(c_).items;
    if (a_ ? own != data_of<FnListData>(*a_).items : !own.empty())
        w_.items(own);
}

// Follows the same rule as items(): the full list on any difference from the ancestor, or whenever
// it is not empty in the full form.
void ControlLines::tab_stops(const std::vector<int>& own, const std::vector<int>* ancestor)
{
    if (ancestor ? own != *ancestor : !own.empty())
        w_.tab_stops(own);
}

// The thickness follows the style whenever it is not 0, even where the style itself is the default.
void ControlLines::line_style()
{
    const FnShapeData& d = data_of<FnShapeData>(c_);
    const FnShapeData* a = a_ ? &data_of<FnShapeData>(*a_) : nullptr;
    const auto style = [](const FnShapeData& shape) {
        return kvws_line_style_name(static_cast<int>(shape.line_style));
    };
    // The thickness counts as a vertical length and is compared after conversion to units, so two
    // stored lengths that round to the same units are taken as equal.
    const auto thickness = [](const FnShapeData& shape) {
        return kvws_units({shape.line_thickness, shape.stored_line_thickness}, true);
    };
    if (a && style(d) == style(*a) && thickness(d) == thickness(*a))
        return;
    // Once either the style or the thickness differs, the compare form writes the style line even
    // if the style is the same. With both styles continuous and a thickness that goes from 4 to 0,
    // the lines are "LineStyle LineStyle=continuous!" and "int LineThickness=0".
    if (a)
        w_.line("LineStyle LineStyle=" + std::string(style(d)) + "!");
    else
        w_.enumeration("LineStyle LineStyle=", style(d), "continuous");
    // In the compare form a zero thickness still has to be written if the ancestor's is not zero,
    // or the control would take on the ancestor's thickness.
    if (!kvws_is_zero_length({d.line_thickness, d.stored_line_thickness}, true)
        || (a && !kvws_is_zero_length({a->line_thickness, a->stored_line_thickness}, true)))
        w_.line("int LineThickness=" + std::to_string(thickness(d)));
}

// The member pointer selects which of the button's picture names to read. Names that differ only
// in case count as the same.
void ControlLines::picture_name(std::string_view head, std::string FnButtonData::* field)
{
    text(
        head, [field](const KvwsControl& c) -> auto& { return data_of<FnButtonData>(c).*field; },
        KvwsTextCompare::IgnoringCase);
}

void ControlLines::check_box()
{
    control_text();
    border_style();
    attribute("boolean Automatic=", kvws_automatic, true);
    attribute("boolean Checked=", kvws_checked, false);
    attribute("boolean LeftText=", kvws_left_text, false);
    state("boolean ThreeState=", kvws_three_state, false);
    state("boolean ThirdState=", kvws_third_state, false);
    colors();
    pointer();
    font();
}

// Command buttons get no color lines, nor do picture buttons.
void ControlLines::command_button()
{
    control_text();
    attribute("boolean Default=", kvws_default_button, false);
    attribute("boolean Cancel=", kvws_cancel_button, false);
    pointer();
    font();
}

void ControlLines::radio_button()
{
    control_text();
    attribute("boolean Automatic=", kvws_automatic, true);
    border_style();
    attribute("boolean Checked=", kvws_checked, false);
    attribute("boolean LeftText=", kvws_left_text, false);
    colors();
    pointer();
    font();
}

// A static text has no text case of its own, so none is written.
void ControlLines::static_text()
{
    attribute("boolean Border=", kvws_border, false);
    border_style();
    control_text();
    const auto focus = [](const KvwsControl& c) { return data_of<FnStaticTextData>(c).focus_rectangle; };
    // The place of this line depends on the form: before the alignment in the compare form, after
    // it in the full form. The two tests on a_ exclude each other, so it is handled once.
    if (a_)
        boolean("boolean FocusRectangle=", focus, true);
    alignment();
    if (!a_)
        boolean("boolean FocusRectangle=", focus, true);
    enumeration(
        "FillPattern FillPattern=",
        [](const KvwsControl& c) {
            return kvws_fill_pattern_name(static_cast<int>(data_of<FnStaticTextData>(c).fill_pattern));
        },
        "solid");
    colors();
    color("long BorderColor=", [](const KvwsControl& c) { return data_of<FnStaticTextData>(c).border_color; });
    pointer();
    font();
}

void ControlLines::group_box()
{
    control_text();
    border_style();
    colors();
    pointer();
    font();
}

// The title is kept in the record's text and has a meaning only with a title bar, so the two
// properties are written together.
void ControlLines::gridform()
{
    text(
        "string DataObject=", [](const KvwsControl& c) -> auto& { return data_of<FnGridformData>(c).data_object; },
        KvwsTextCompare::IgnoringCase);
    const bool title_bar = c_.has(kvws_title_bar);
    const std::string& title = record_of(c_).text;
    // Without a title bar neither line is written, even if the record holds a title. With one, an
    // empty title is left out because it equals the base given.
    if (!a_) {
        if (title_bar) {
            w_.line("boolean TitleBar=true");
            w_.text("string Title=", title, "");
        }
    } else if (title_bar != a_->has(kvws_title_bar) || title != record_of(*a_).text) {
        w_.line(title_bar ? "boolean TitleBar=true" : "boolean TitleBar=false");
        // Built by hand so that the title follows whenever the bar's line is written, even if the
        // title itself did not change or is empty. For that reason the text has to be escaped
        // here.
        if (title_bar)
            w_.line("string Title=\"" + kvws_escape_source_string(title) + "\"");
    }
    border();
    border_style();
    attribute("boolean ControlMenu=", kvws_control_menu, false);
    attribute("boolean MinBox=", kvws_min_box, false);
    attribute("boolean MaxBox=", kvws_max_box, false);
    scroll_bars();
    attribute("boolean Resizable=", kvws_resizable, false);
    state("boolean HSplitScroll=", kvws_split_scroll, false);
    state("boolean LiveScroll=", kvws_live_scroll, false);
    w_.name("string Icon=", c_.icon_name, a_ ? std::string_view(a_->icon_name) : "application!");
}

void ControlLines::drop_down_list_box()
{
    control_text();
    border();
    border_style();
    attribute("boolean Sorted=", kvws_sorted, true);
    attribute("boolean AutoHScroll=", kvws_auto_hscroll, false);
    scroll_bars();
    state("boolean AllowEdit=", kvws_allow_edit, false);
    state("boolean ShowList=", kvws_show_list, false);
    accelerator();
    list_limit();
    colors();
    pointer();
    font();
    items();
}

void ControlLines::list_box()
{
    border();
    border_style();
    scroll_bars();
    attribute("boolean Sorted=", kvws_sorted, true);
    state("boolean MultiSelect=", kvws_multi_select, false);
    pointer();
    colors();
    font();
    accelerator();
    // The address of the ancestor's vector is passed only when there is an ancestor; null puts
    // tab_stops() in its full form.
    tab_stops(data_of<FnListData>(c_).tab_stops, a_ ? &data_of<FnListData>(*a_).tab_stops : nullptr);
    items();
}

void ControlLines::multi_line_edit()
{
    text_case();
    alignment();
    border();
    border_style();
    scroll_bars();
    attribute("boolean AutoHScroll=", kvws_auto_hscroll, false);
    attribute("boolean AutoVScroll=", kvws_auto_vscroll, false);
    accelerator();
    limit();
    display_only();
    control_text();
    pointer();
    colors();
    font();
    tab_stops(data_of<FnEditData>(c_).tab_stops, a_ ? &data_of<FnEditData>(*a_).tab_stops : nullptr);
}

void ControlLines::single_line_edit()
{
    border();
    border_style();
    // Horizontal scrolling is on by default for a single line, while multi-line edits and
    // drop-down lists have it off.
    attribute("boolean AutoHScroll=", kvws_auto_hscroll, true);
    attribute("boolean PassWord=", kvws_password, false);
    display_only();
    control_text();
    accelerator();
    limit();
    text_case();
    pointer();
    colors();
    font();
}

void ControlLines::edit_mask()
{
    // The stated return type keeps this a reference into the record. Left to deduction it would
    // copy the whole mask data, and the text getters below return references to its strings.
    const auto mask = [](const KvwsControl& c) -> const FnMaskData& { return data_of<FnEditData>(c).mask; };
    text_case();
    alignment();
    border();
    border_style();
    text("string Mask=", [&](const KvwsControl& c) -> auto& { return mask(c).mask; });
    enumeration(
        "MaskDataType MaskDataType=",
        [&](const KvwsControl& c) { return kvws_mask_data_type_name(static_cast<int>(mask(c).data_type)); },
        "NumericMask");
    boolean("boolean AutoSkip=", [&](const KvwsControl& c) { return mask(c).auto_skip; }, false);
    boolean("boolean Spin=", [&](const KvwsControl& c) { return mask(c).spin; }, false);
    text("string DisplayData=", [&](const KvwsControl& c) -> auto& { return mask(c).display_data; });
    // Uses the writer directly because this is the one real-valued property among the controls;
    // the default is 0.
    w_.real("double Increment=", mask(c_).increment, a_ ? mask(*a_).increment : 0);
    text("string MinMax=", [&](const KvwsControl& c) -> auto& { return mask(c).min_max; });
    boolean("boolean UseCodeTable=", [&](const KvwsControl& c) { return mask(c).use_code_table; }, false);
    accelerator();
    display_only();
    control_text();
    pointer();
    colors();
    font();
    // An edit mask has its tab stops written only in the compare form; in the full form they are
    // left out even if it has some.
    if (a_)
        tab_stops(data_of<FnEditData>(c_).tab_stops, &data_of<FnEditData>(*a_).tab_stops);
}

void ControlLines::picture()
{
    text(
        "string PictureName=", [](const KvwsControl& c) -> auto& { return data_of<FnPictureData>(c).picture_name; },
        KvwsTextCompare::IgnoringCase);
    attribute("boolean Border=", kvws_border, false);
    border_style();
    boolean(
        "boolean FocusRectangle=", [](const KvwsControl& c) { return data_of<FnPictureData>(c).focus_rectangle; },
        true);
    boolean("boolean Invert=", [](const KvwsControl& c) { return data_of<FnPictureData>(c).invert; }, false);
    boolean(
        "boolean OriginalSize=", [](const KvwsControl& c) { return data_of<FnPictureData>(c).original_size; }, false);
    pointer();
}

void ControlLines::picture_button()
{
    control_text();
    picture_name("string PictureName=", &FnButtonData::picture_name);
    picture_name("string DisabledName=", &FnButtonData::disabled_name);
    // A picture button keeps its alignment in its button data and not in the attribute bits, so
    // alignment() does not serve here. The default differs as well: Center, not Left.
    enumeration(
        "Alignment HTextAlign=",
        [](const KvwsControl& c) {
            return kvws_alignment_name(static_cast<int>(data_of<FnButtonData>(c).horizontal_alignment));
        },
        "Center");
    enumeration(
        "VTextAlign VTextAlign=",
        [](const KvwsControl& c) {
            return kvws_vtext_align_name(static_cast<int>(data_of<FnButtonData>(c).vertical_alignment));
        },
        "Bottom");
    attribute("boolean Default=", kvws_default_button, false);
    attribute("boolean Cancel=", kvws_cancel_button, false);
    boolean(
        "boolean OriginalSize=", [](const KvwsControl& c) { return data_of<FnButtonData>(c).original_size; }, false);
    pointer();
    font();
}

// A bar has a standard size only across its direction, so a vertical one writes StdWidth and a
// horizontal one StdHeight, both from the same state bit.
void ControlLines::scroll_bar(bool vertical)
{
    state(vertical ? "boolean StdWidth=" : "boolean StdHeight=", kvws_standard_size, true);
    integer("int MinPosition=", [](const KvwsControl& c) { return data_of<FnScrollBarData>(c).minimum; });
    integer("int MaxPosition=", [](const KvwsControl& c) { return data_of<FnScrollBarData>(c).maximum; });
    integer("int Position=", [](const KvwsControl& c) { return data_of<FnScrollBarData>(c).position; });
    pointer();
}

// A line keeps its end points in the place fields; either may lie left of or above the other.
void ControlLines::line()
{
    const FnControlRecord& r = record_of(c_);
    const FnControlRecord* ar = a_ ? &record_of(*a_) : nullptr;
    // Gives each end point's head, the length that holds it and whether it is vertical. The end
    // point is read from the width and height fields, which here are positions and not sizes.
    const std::tuple<std::string_view, KvwsLength KvwsLengths::*, bool> ends[] = {
        {"int BeginX=", &KvwsLengths::x, false}, {"int BeginY=", &KvwsLengths::y, true},
        {"int EndX=", &KvwsLengths::width, false}, {"int EndY=", &KvwsLengths::height, true}};
    const KvwsLengths own = kvws_lengths(r);
    for (const auto& [head, field, vertical] : ends) {
        const int units = kvws_units(own.*field, vertical);
        // In the compare form units are compared with units, so an end moved from 100 to 0 is
        // written as 0. In the full form a coordinate of zero length is left out.
        const bool wanted =
            ar ? units != kvws_units(kvws_lengths(*ar).*field, vertical) : !kvws_is_zero_length(own.*field, vertical);
        if (wanted)
            w_.line(std::string(head) + std::to_string(units));
    }
    line_style();
    color("long LineColor=", [](const KvwsControl& c) { return data_of<FnShapeData>(c).line_color; });
}

void ControlLines::shape(bool round)
{
    enumeration(
        "FillPattern FillPattern=",
        [](const KvwsControl& c) {
            return kvws_fill_pattern_name(static_cast<int>(data_of<FnShapeData>(c).fill_pattern));
        },
        "solid");
    // The corner's width and height, with their stored units.
    const auto corner_of = [](const FnShapeData& shape) {
        const std::optional<SIZE>& stored = shape.stored_corner;
        return std::pair<KvwsLength, KvwsLength>{{shape.corner.cx, stored ? std::optional(stored->cx) : std::nullopt},
            {shape.corner.cy, stored ? std::optional(stored->cy) : std::nullopt}};
    };
    const auto [width, height] = corner_of(data_of<FnShapeData>(c_));
    // Writes the lines for the corner size. It is a lambda because the two forms need it at
    // different places; compared is true exactly when there is an ancestor.
    const auto corners = [&](bool compared) {
        const auto changed = [&](KvwsLength own, KvwsLength base, bool vertical) {
            return compared ? kvws_units(own, vertical) != kvws_units(base, vertical)
                            : !kvws_is_zero_length(own, vertical);
        };
        // The empty pair of the full form is never compared: changed() then looks only at whether
        // the control's own length is zero.
        const auto base = a_ ? corner_of(data_of<FnShapeData>(*a_)) : std::pair<KvwsLength, KvwsLength>{};
        if (changed(height, base.second, true))
            w_.line("int CornerHeight=" + kvws_units_text(height, true));
        if (changed(width, base.first, false))
            w_.line("int CornerWidth = " + kvws_units_text(width, false));
    };
    // In the compare form the corners come before the line style, in the full form after it. Ovals
    // and plain rectangles pass round as false and get no corner lines.
    if (round && a_)
        corners(true);
    line_style();
    if (round && !a_)
        corners(false);
    color("long LineColor=", [](const KvwsControl& c) { return data_of<FnShapeData>(c).line_color; });
    color("long FillColor=", [](const KvwsControl& c) { return data_of<FnShapeData>(c).fill_color; });
}

void ControlLines::user_object()
{
    attribute("boolean Border=", kvws_border, false);
    scroll_bars();
    pointer();
    back_color();
    // The remaining properties belong to external user objects. The test looks at the control
    // itself, not at its ancestor.
    if (!c_.is(kvws_external))
        return;
    const auto names = [](const KvwsControl& c) -> const FnUserObjectData& { return data_of<FnUserObjectData>(c); };
    text(
        "string ClassName=", [&](const KvwsControl& c) -> auto& { return names(c).class_name; },
        KvwsTextCompare::IgnoringCase);
    text(
        "string LibraryName=", [&](const KvwsControl& c) -> auto& { return names(c).library_name; },
        KvwsTextCompare::IgnoringCase);
    text(
        "string Text=", [](const KvwsControl& c) -> auto& { return record_of(c).text; }, KvwsTextCompare::IgnoringCase);
    // The mask clears the bits 0x18B00000, so a style that differs from the ancestor's in those
    // alone counts as unchanged. For example 0x50800001 becomes 0x40000001. The value goes through
    // color(), the helper for properties of type long.
    const auto style = [](const KvwsControl& c) { return record_of(c).style & 0xE74FFFFFu; };
    color("long Style=", style);
}

// Writes the graph's own properties. Its axes and text attributes are not touched here;
// kvws_write_graph_attributes() produces those as a separate block, and so there is no call to
// font().
void ControlLines::graph()
{
    const auto graph = [](const KvwsControl& c) -> const FnGraphData& { return data_of<FnGraphData>(c); };
    enumeration(
        "grGraphType GraphType=",
        [&](const KvwsControl& c) { return kvws_graph_type_name(static_cast<int>(graph(c).type)); }, "AreaGraph");
    enumeration(
        "grLegendType Legend=",
        [&](const KvwsControl& c) { return kvws_legend_name(static_cast<int>(graph(c).legend)); }, "NoLegend");
    // A graph's title is the record's text, the same field that other controls write as Text.
    text("string Title=", [](const KvwsControl& c) -> auto& { return record_of(c).text; });
    attribute("boolean Border=", kvws_border, false);
    border_style();
    integer("int Depth=", [&](const KvwsControl& c) { return graph(c).depth; });
    integer("int Elevation=", [&](const KvwsControl& c) { return graph(c).elevation; });
    boolean("boolean FocusRectangle=", [&](const KvwsControl& c) { return graph(c).focus_rectangle; }, true);
    integer("int OverlapPercent=", [&](const KvwsControl& c) { return graph(c).overlap_percent; });
    integer("int Perspective=", [&](const KvwsControl& c) { return graph(c).perspective; });
    integer("int Rotation=", [&](const KvwsControl& c) { return graph(c).rotation; });
    integer("int Spacing=", [&](const KvwsControl& c) { return graph(c).spacing; });
    colors();
    color("long ShadeColor=", [&](const KvwsControl& c) { return graph(c).shade_color; });
    pointer();
}

// The common lines come first, then those of the class. The switch goes by the system class, and a
// class not listed gets the common lines alone. A new control class needs a case here as well as
// its own method.
void ControlLines::write()
{
    common();
    switch (c_.system_class()) {
    case class_check_box:
        return check_box();
    case class_command_button:
        return command_button();
    case class_radio_button:
        return radio_button();
    case class_static_text:
        return static_text();
    case class_group_box:
        return group_box();
    case class_gridform:
        return gridform();
    case class_drop_down_list_box:
        return drop_down_list_box();
    case class_list_box:
        return list_box();
    case class_multi_line_edit:
        return multi_line_edit();
    case class_single_line_edit:
        return single_line_edit();
    case class_edit_mask:
        return edit_mask();
    case class_picture:
        return picture();
    case class_picture_button:
        return picture_button();
    case class_hscroll_bar:
        return scroll_bar(false);
    case class_vscroll_bar:
        return scroll_bar(true);
    case class_line:
        return line();
    case class_oval:
    case class_rectangle:
        return shape(false);
    case class_round_rectangle:
        return shape(true);
    case class_user_object:
        return user_object();
    case class_graph:
        return graph();
    default:
        return;
    }
}

} // namespace

// Decides the form for a control: inherited controls, controls of a user class and all user
// objects are compared with their ancestor, and the rest are written in full. The result is also
// null when such a control has no ancestor set, which again gives the full form. The control keeps
// ownership of the ancestor.
const KvwsControl* kvws_comparison_base(const KvwsControl& control)
{
    const bool compared =
        control.is(kvws_inherited) || control.is(kvws_user_class) || control.system_class() == class_user_object;
    return compared ? control.ancestor.get() : nullptr;
}

std::string kvws_write_control_lines(const KvwsSheet&, const KvwsControl& control)
{
    std::string block;
    // A control without a record gives an empty block. Without this test the defaults of
    // record_of() would be written as if they were the control's own values.
    if (!control.record)
        return block;
    ControlLines(block, control, kvws_comparison_base(control)).write();
    return block;
}

// Here the caller supplies the ancestor, and null selects the full form; kvws_comparison_base() is
// not consulted. A control without graph data is written from a default FnGraphData.
std::string kvws_write_graph_attributes(const KvwsControl& control, const KvwsControl* ancestor)
{
    std::string block;
    KvwsPropertyLines lines(block, ancestor ? KvwsSourceForm::Compare : KvwsSourceForm::Full);
    const FnGraphData& d = data_of<FnGraphData>(control);
    const FnGraphData* a = ancestor ? &data_of<FnGraphData>(*ancestor) : nullptr;
    // The writer made above has no prefix, so each part adds its own. The order is fixed by these
    // calls: the title, the category, value and series axes, then the legend.
    write_display_attribute(lines.with_prefix("TitleDispAttr."), d.title_text, a ? &a->title_text : nullptr);
    write_axis(lines, "Category", d.category, a ? &a->category : nullptr);
    write_axis(lines, "Values", d.values, a ? &a->values : nullptr);
    write_axis(lines, "Series", d.series, a ? &a->series : nullptr);
    write_display_attribute(lines.with_prefix("LegendDispAttr."), d.legend_text, a ? &a->legend_text : nullptr);
    return block;
}

} // namespace kv
