// The dialog for a text style: the Font dialog with our own template and hook. The sample and the
// result are both read from the controls, so they cannot disagree.
#include "bgraph/dialogs/choices.h"
#include "bgraph/dialogs/graph_dialog.h"
#include "bgraph/scene/text.h"
#include "platform/gdi/dc.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {

namespace {

namespace id = bgr_control;

constexpr int sample_margin = 4;
constexpr double sample_number = 12345;
constexpr std::string_view sample_string = "AaBbCc";
constexpr std::string_view format_library = "kvgfp030.dll";
constexpr COLORREF transparent_stand_in = RGB(192, 192, 192);

// In the order of BgrTextCode.
constexpr const char* captions[] = {"Text for Graph", "Text for Title", "Text for Series Axis Label",
    "Text for Category Axis Label", "Text for Value Axis Label", "Text for Series Axis", "Text for Category Axis",
    "Text for Value Axis", "Text for Legend"};

DialogTemplate text_template(std::string caption)
{
    using namespace dlg;
    const auto colors = [](int control) { return drop_list(control).with(CBS_OWNERDRAWFIXED).width(22); };
    const DialogItem options = grid({
        {label("&Text Color:"), colors(id::text_color)},
        {label("&Background Color:"), colors(id::background_color)},
        {label("&Alignment:"), drop_list(id::alignment)},
        {label("&Rotation:"), drop_list(id::rotation)},
        {label("&Display Format:"), combo(id::format)},
    });
    return {std::move(caption),
        with_buttons(
            column({font_dialog::lists(),
                row({check(font_dialog::underline_box, "&Underline"), check(id::auto_size, "Auto Si&ze")}),
                row({options,
                    group("Sample", control(id::text_sample, "static").pixels(170, 100).without(WS_TABSTOP))})}),
            {ok(), cancel(), button(id::format_button, "&Options..."), button(id::text_help, "&Help")})};
}

class TextDialog {
public:
    TextDialog(const BgrDialogRequest& request, const BgrTextStyle& style)
        : request_(request)
        , style_(style)
    {
    }

    std::optional<BgrDisplayAttributes> run(HWND owner)
    {
        const DialogTemplate dialog =
            text_template(request_.caption.empty() ? captions[static_cast<int>(request_.text)] : request_.caption);
        LOGFONT font = style_.attributes().font;
        CHOOSEFONT choice{.hwndOwner = owner,
            .lpLogFont = &font,
            .Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT
                | CF_EFFECTS,
            .lCustData = to_lparam(this),
            .lpfnHook = KVBGRAPHTEXTDLGPROC,
            .lpTemplate = &dialog};
        return bgr_control_kit()->choose_font(choice) ? result_ : std::nullopt;
    }

private:
    static TextDialog* of(HWND dialog) { return from_lparam<TextDialog>(GetProp(dialog, bgr_dialog_property)); }

    static LRESULT KVBGRAPHTEXTDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_INITDIALOG:
            from_lparam<TextDialog>(from_lparam<CHOOSEFONT>(lParam)->lCustData)->on_init(dialog);
            return true;
        case WM_MEASUREITEM:
            bgr_control_kit()->measure_color_combo(dialog, *from_lparam<MEASUREITEMSTRUCT>(lParam));
            return true;
        case WM_DRAWITEM:
            bgr_control_kit()->draw_color_combo(*from_lparam<DRAWITEMSTRUCT>(lParam));
            return true;
        case WM_COMMAND:
            if (TextDialog* self = of(dialog))
                self->on_command(wParam);
            return false;
        default:
            return false;
        }
    }

    static LRESULT BGR_TEXTSAMPLEWINDOWPROC(HWND sample, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        const TextDialog* self = of(GetParent(sample));
        if (!self)
            return DefWindowProc(sample, message, wParam, lParam);
        if (message != WM_PAINT)
            return CallWindowProc(self->sample_procedure_, sample, message, wParam, lParam);
        self->paint_sample(PaintDC(sample), GetClientRect(sample));
        return 0;
    }

    HWND item(int control) const { return GetDlgItem(window_, control); }
    bool is_numeric() const { return style_.format_kind() == BgrFormatKind::number; }
    BgrFormatType format_type() const { return is_numeric() ? BgrFormatType::number : BgrFormatType::string; }

    void on_init(HWND dialog)
    {
        window_ = dialog;
        const BgrDisplayAttributes shown = style_.attributes();
        bgr_control_kit()->init_color_combo(request_.environment, item(id::text_color), shown.text_color, false);
        bgr_control_kit()->init_color_combo(
            request_.environment, item(id::background_color), shown.background_color, true);
        CheckDlgButton(dialog, id::auto_size, shown.autosize);
        follow_auto_size();
        fill_placement_lists();
        if (const auto load_formats = bgr_environment_tools().load_formats)
            load_formats(dialog, request_.environment, item(id::format), format_type());
        SetDlgItemText(dialog, id::format, shown.format);
        enable_dialog_item(dialog, id::text_help, request_.environment != nullptr);
        SetProp(dialog, bgr_dialog_property, to_lparam(this));
        sample_procedure_ = subclass_window(item(id::text_sample), BGR_TEXTSAMPLEWINDOWPROC);
    }

    // The texts at an axis' ticks and in the legend are aligned by where they stand.
    void fill_placement_lists() const
    {
        if (request_.text >= BgrTextCode::series_axis) {
            const BgrChoice<BgrAlignment> automatic[] = {{style_.alignment, "Auto"}};
            bgr_fill_list(item(id::alignment), automatic, style_.alignment);
            enable_dialog_item(window_, id::alignment, false);
        } else {
            bgr_fill_list(item(id::alignment), bgr_alignment_choices, style_.alignment);
        }
        bgr_fill_list(item(id::rotation), bgr_rotation_choices, bgr_listed_rotation(style_.angle()));
        enable_dialog_item(
            window_, id::rotation, request_.text != BgrTextCode::title && request_.text != BgrTextCode::legend);
    }

    void follow_auto_size() const
    {
        const bool is_automatic = IsDlgButtonChecked(window_, id::auto_size);
        if (is_automatic) {
            BgrGraph sized;
            bgr_resize_graph(sized, request_.graph->width, request_.graph->height);
            const int points = sized.find_style(request_.text)->font.lfHeight * points_per_inch / screen_dpi;
            SendMessage(item(font_dialog::size_combo), CB_SETCURSEL, static_cast<WPARAM>(-1));
            SetDlgItemInt(window_, font_dialog::size_combo, std::max(points, 1));
        }
        enable_dialog_item(window_, font_dialog::size_combo, !is_automatic);
    }

    void on_command(int control)
    {
        if (control == IDOK)
            result_ = shown_attributes();
        else if (control == id::auto_size)
            follow_auto_size();
        else if (control == id::format_button)
            edit_format();
        else if (control == id::text_help)
            bgr_dialog_help(window_, request_.environment, bgr_help_text);
        InvalidateRect(item(id::text_sample), nullptr, false);
    }

    void edit_format() const
    {
        const auto editor = bgr_environment_tools().edit_format;
        if (!editor)
            return bgr_report_missing_library(window_, "Error loading Library" + std::string(format_library));
        if (const auto text = editor(window_, request_.environment, GetDlgItemText(window_, id::format), format_type()))
            SetDlgItemText(window_, id::format, *text);
    }

    // A colour that is not in its list stays until another is chosen.
    BgrDisplayAttributes shown_attributes() const
    {
        BgrDisplayAttributes shown = style_.attributes();
        SendMessage(window_, WM_CHOOSEFONT_GETLOGFONT, 0, to_lparam(&shown.font));
        shown.font.lfEscapement = bgr_chosen<int>(item(id::rotation)).value_or(0);
        shown.text_color = bgr_chosen<BgrColor>(item(id::text_color)).value_or(style_.color);
        shown.background_color = bgr_chosen<BgrColor>(item(id::background_color)).value_or(style_.background);
        shown.alignment = bgr_chosen<BgrAlignment>(item(id::alignment)).value_or(shown.alignment);
        shown.autosize = IsDlgButtonChecked(window_, id::auto_size);
        shown.format = GetDlgItemText(window_, id::format);
        return shown;
    }

    FormattedText sample_text(const std::string& format_text) const
    {
        const auto format = bgr_compile_format(format_text, style_.format_kind());
        if (is_numeric())
            return SHR_FMT_NUMBER(format.value_or(DisplayFormat{}), sample_number);
        return format ? SHR_FMT_STRING(*format, sample_string) : FormattedText{format_text};
    }

    void paint_sample(HDC dc, const RECT& area) const
    {
        const BgrDisplayAttributes shown = shown_attributes();
        BgrTextStyle style;
        style.set_attributes(shown);
        if (style.angle() != 0)
            style.alignment = BgrAlignment::center;
        fill_solid(dc, area, style.background & bgr_transparent ? transparent_stand_in : bgr_rgb(style.background));
        const FormattedText content = sample_text(shown.format);
        BgrTypesetter typesetter(dc);
        const POINT anchor = typesetter.anchor_in(area.inflated(-sample_margin, 0), content.text, style);
        typesetter.draw({content, &style, anchor, {style.alignment}});
    }

    const BgrDialogRequest& request_;
    const BgrTextStyle& style_;
    HWND window_;
    WNDPROC sample_procedure_ = nullptr;
    std::optional<BgrDisplayAttributes> result_;
};

} // namespace

int BGR_GRAPHTEXTDLG(HWND owner, const BgrDialogRequest& request)
{
    if (!bgr_control_kit())
        return bgr_text_dialog_without_kit;
    const BgrTextStyle* style = request.graph ? request.graph->find_style(request.text) : nullptr;
    const auto chosen = style ? TextDialog(request, *style).run(owner) : std::nullopt;
    if (!chosen)
        return bgr_dialog_failed;
    return BGR_SETDISPLAYATTRIBUTES(request.graph, request.text, *chosen);
}

} // namespace kv
