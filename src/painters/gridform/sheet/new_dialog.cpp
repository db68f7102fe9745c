// The New dialog, and building the new object from the source it names.
#include "painters/gridform/sheet/new_dialog.h"

#include "bgraph/draw_button.h"
#include "dbi/requests.h"
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "library/library.h"
#include "painters/gridform/objects/graph_objects.h"
#include "painters/gridform/objects/style_dialog.h"
#include "painters/gridform/sheet/data_commands.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/gridform/source/new_source.h"
#include "painters/gridform/source/procedure_picker.h"
#include "painters/gridform/source/result_set_dialogs.h"
#include "painters/kit/kit.h"
#include "painters/kit/lists.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>

#include <fmt/core.h>

namespace kv {
namespace {

// Lets the user pick a data source and a presentation style, and turns the pair into a new object
// in the sheet. dav_new_object runs the dialog and then, by source, obtains a SELECT or a set of
// column descriptions, has the model generated from it and shows it through show_built. SQL Select
// ends later than the others: dav_take_sql_select stores the statement that the child painter
// hands back, and dav_sql_painter_ended builds from it once that painter has gone. Both dialogs
// keep their settings in the one profile section named here, so a choice made now is the default
// next time.
constexpr std::string_view profile_section = "gridform";
constexpr int id_options = 121;
constexpr int id_help = 122;
constexpr int id_preview = 127;
constexpr SIZE picture_size{32, 32};
// Tall enough for a caption of two lines under the picture.
constexpr SIZE button_size{76, 70};

// A picture is a few filled rectangles on white, in a 32 by 32 square.
struct Patch {
    // Patches are painted in list order, so a later one covers an earlier one where they overlap.
    RECT place;
    COLORREF color;
};

constexpr COLORREF ink = RGB(64, 64, 64);
constexpr COLORREF heading = RGB(0, 0, 160);
constexpr COLORREF field = RGB(160, 200, 255);
constexpr COLORREF shade = RGB(192, 192, 192);
constexpr COLORREF accent = RGB(192, 0, 0);

// One picture button of either set. The same type serves sources and styles, which lets one group
// of methods handle selection, pressing and arrow keys for both.
struct Choice {
    int id;
    const char* text;
    // The DavDataSource or DavPresentation value as a number. It is also what the profile stores,
    // so changing an enumerator's value changes what a saved default means.
    int code;
    std::vector<Patch> picture;
};

// Makes `count` bars, each 2 pixels high, whose tops lie `step` apart. rows_of(12, 4, 10, 28, ink)
// gives tops at 12, 17, 22 and 27, so the last bar ends at 29 and stays inside the picture.
std::vector<Patch> rows_of(int top, int count, int left, int right, COLORREF color, int step = 5)
{
    std::vector<Patch> rows;
    for (int n = 0; n < count; ++n)
        rows.push_back({{left, top + n * step, right, top + n * step + 2}, color});
    return rows;
}

// Keeps the order of the parts, which is the painting order: a background such as the page of SQL
// Select must come before the rows drawn on it.
std::vector<Patch> joined(std::initializer_list<std::vector<Patch>> parts)
{
    std::vector<Patch> all;
    for (const std::vector<Patch>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Draws a table of the given number of cells over the square from 4 to 28. Both counts are
// divisors and must not be zero.
std::vector<Patch> grid_of(int columns, int rows, bool shaded_heads)
{
    std::vector<Patch> lines;
    // Two shaded strips, along the top and down the left side, tell the crosstab's picture from
    // the plain grid's, which has a coloured heading only.
    if (shaded_heads) {
        lines.push_back({{4, 4, 28, 10}, shade});
        lines.push_back({{4, 4, 10, 28}, shade});
    } else {
        lines.push_back({{4, 4, 28, 9}, heading});
    }
    // Runs to `columns` inclusive, since that many cells need one more line to close the last.
    for (int n = 0; n <= columns; ++n) {
        // Multiplying before dividing keeps the rounding from adding up, so the last line falls
        // exactly on 28. With 5 rows the same sum below gives 4, 8, 13, 18, 23 and 28.
        const int x = 4 + n * 24 / columns;
        lines.push_back({{x, 4, x + 1, 29}, ink});
    }
    for (int n = 0; n <= rows; ++n) {
        const int y = 4 + n * 24 / rows;
        lines.push_back({{4, y, 29, y + 1}, ink});
    }
    return lines;
}

// In the order that the arrow keys follow.
std::vector<Choice> sources()
{
    // The first number of each entry is the control's id. Ids must differ across both sets and
    // from the dialog's other controls, because on_command finds the button by id alone.
    return {
        {123, "Quick Select", static_cast<int>(DavDataSource::quick_select),
            joined({{{{4, 4, 28, 9}, heading}}, rows_of(12, 4, 10, 28, ink), rows_of(11, 4, 4, 8, accent)})},
        {110, "SQL Select", static_cast<int>(DavDataSource::sql_select),
            joined({{{{5, 3, 27, 29}, shade}}, rows_of(6, 5, 8, 24, ink), {{{8, 26, 14, 28}, accent}}})},
        {111, "Query", static_cast<int>(DavDataSource::query),
            joined({{{{5, 3, 27, 29}, field}, {{21, 3, 27, 9}, shade}}, rows_of(11, 4, 8, 24, ink)})},
        {112, "External", static_cast<int>(DavDataSource::external),
            joined({{{{3, 8, 17, 24}, shade}, {{17, 14, 24, 18}, accent}, {{24, 10, 29, 22}, accent}},
                rows_of(11, 3, 5, 15, ink)})},
        {113, "Stored Procedure", static_cast<int>(DavDataSource::stored_procedure),
            joined({{{{6, 6, 26, 27}, field}, {{6, 4, 26, 8}, heading}}, rows_of(12, 3, 9, 23, ink)})},
    };
}

// The order is also the layout: the first four fill the upper row of buttons and the next four the
// lower one.
std::vector<Choice> styles()
{
    const auto style = [](int id, const char* text, DavPresentation code, std::vector<Patch> picture) {
        return Choice{id, text, static_cast<int>(code), std::move(picture)};
    };
    return {
        style(125, "Crosstab", DavPresentation::crosstab, grid_of(4, 4, true)),
        style(115, "Freeform", DavPresentation::freeform,
            joined({rows_of(7, 4, 3, 11, ink, 6),
                {{{14, 5, 29, 10}, field}, {{14, 11, 29, 16}, field}, {{14, 17, 29, 22}, field},
                    {{14, 23, 29, 28}, field}}})),
        style(124, "Graph", DavPresentation::graph,
            {{{6, 18, 10, 28}, heading}, {{12, 10, 16, 28}, accent}, {{18, 14, 22, 28}, heading},
                {{24, 6, 28, 28}, accent}, {{4, 28, 29, 29}, ink}, {{4, 4, 5, 29}, ink}}),
        style(116, "Grid", DavPresentation::grid, grid_of(3, 5, false)),
        style(126, "Group", DavPresentation::group,
            joined({{{{3, 3, 29, 7}, heading}, {{3, 9, 20, 12}, accent}}, rows_of(14, 2, 8, 29, ink),
                {{{3, 20, 20, 23}, accent}}, rows_of(25, 2, 8, 29, ink)})),
        style(119, "Label", DavPresentation::label,
            {{{3, 4, 15, 14}, field}, {{17, 4, 29, 14}, field}, {{3, 18, 15, 28}, field}, {{17, 18, 29, 28}, field},
                {{5, 7, 13, 8}, ink}, {{19, 7, 27, 8}, ink}, {{5, 21, 13, 22}, ink}, {{19, 21, 27, 22}, ink}}),
        style(120, "N-Up", DavPresentation::nup,
            joined({{{{3, 3, 15, 7}, heading}, {{17, 3, 29, 7}, heading}}, rows_of(10, 4, 3, 15, ink, 5),
                rows_of(10, 4, 17, 29, ink, 5)})),
        style(114, "Tabular", DavPresentation::tabular,
            joined({{{{3, 4, 29, 8}, heading}}, rows_of(11, 4, 3, 10, ink), rows_of(11, 4, 12, 19, ink),
                rows_of(11, 4, 21, 29, ink)})),
    };
}

// Paints the patches over a white square and makes an icon of the result. The caller owns the
// icon; NewDialog destroys it.
HICON picture_of(const Choice& choice)
{
    const MemoryDC dc({}, picture_size);
    fill_solid(dc, RECT{0, 0, picture_size.cx, picture_size.cy}, RGB(255, 255, 255));
    for (const Patch& patch : choice.picture)
        fill_solid(dc, patch.place, patch.color);
    return create_icon({.picture = *bitmap_pixels(dc.bitmap())});
}

// The control is of the draw button class, so that class must be registered before a dialog with
// this template is run.
DialogItem picture_button(const Choice& choice)
{
    DialogItem button =
        dlg::control(choice.id, std::string(draw_button_class)).pixels(button_size.cx, button_size.cy).fixed();
    button.text = choice.text;
    return button;
}

// source_ and style_ hold the current choice, and the pressed look of the buttons only mirrors
// them. Changes go through select_source and select_style, which keep the two in step and see to
// the combinations that are not allowed.
class NewDialog final : public PainterDialog {
public:
    NewDialog(const SysPainterContext* environment, bool stored_procedures)
        : environment_(environment)
        , sources_(sources())
        , styles_(styles())
    {
        // Done here so that layout() and on_init() already work on the shortened list: no button
        // is made for the source, and a profile that names it falls back to Quick Select.
        if (!stored_procedures)
            std::erase_if(sources_, [](const Choice& c) { return c.code == int(DavDataSource::stored_procedure); });
    }

    // The buttons were given these handles while the dialog ran, so the icons must last until the
    // window is done with them, which is after run() has returned.
    ~NewDialog() override
    {
        for (const HICON icon : icons_)
            DestroyIcon(icon);
    }

    DialogTemplate layout(std::string_view caption) const
    {
        using namespace dlg;
        Items source_buttons;
        for (const Choice& choice : sources_)
            source_buttons.push_back(picture_button(choice));
        std::vector<Items> style_rows(2);
        // Index 0 to 3 goes to the first row and 4 to 7 to the second, so Group, at index 4,
        // begins the second. More than eight styles would need a third row above.
        for (std::size_t n = 0; n < styles_.size(); ++n)
            style_rows[n / 4].push_back(picture_button(styles_[n]));
        const DialogItem content = column({
            // A box's letter leads to its pressed picture, the one stop of the set.
            group("&Data Source", row(std::move(source_buttons))).named(117),
            group("Presentation &Style", grid(std::move(style_rows))).named(118),
            check(id_preview, "&Preview when built"),
        });
        return {"New " + std::string(caption),
            above_buttons(content, {ok(), cancel(), button(id_options, "&Options..."), button(id_help, "&Help")})};
    }

    // Filled in by on_ok; before that it holds just the defaults of DavNewChoice, so it is to be
    // read only after the dialog was confirmed.
    DavNewChoice chosen;

private:
    // Gives the buttons their pictures, then restores the profile's last choice. The source is
    // selected before the style, because select_style may have to replace the source: a stored
    // External with a stored Crosstab ends as SQL Select.
    void on_init() override
    {
        for (const std::vector<Choice>* set : {&sources_, &styles_})
            for (const Choice& choice : *set) {
                // Stored before it is sent, so that the destructor knows of each icon that was
                // made.
                icons_.push_back(picture_of(choice));
                SendMessage(item(choice.id), draw_button_set_icon, icons_.back().value);
            }
        // Zero is no source's code, so a profile without this entry leads to Quick Select.
        const int source = SYS_PROFILE_GET_INT(environment_, profile_section, "new_default_datasource", 0);
        const int style = SYS_PROFILE_GET_INT(environment_, profile_section, "new_default_presentation", 0);
        // Guards against a stored number that no button stands for. select_style follows the
        // result of find() without a test and would otherwise dereference null.
        const auto known = [](const std::vector<Choice>& set, int code) {
            return std::ranges::any_of(set, [&](const Choice& c) { return c.code == code; });
        };
        source_ = known(sources_, source) && source != int(DavDataSource::quick_select)
            ? source
            : int(DavDataSource::quick_select);
        select_source(source_);
        // Must come after source_ is set, and its code must be one of styles_; Tabular stands in
        // for an unknown one.
        select_style(known(styles_, style) ? style : int(DavPresentation::tabular));
        set_checked(id_preview, dav_preview_on_new(environment_));
    }

    // The pointer leads into the set itself, and is null when no choice has the code. External is
    // never taken out of sources_ and styles_ is never shortened, which is what lets select_style
    // use some results unchecked.
    const Choice* find(const std::vector<Choice>& set, int code) const
    {
        const auto found = std::ranges::find(set, code, &Choice::code);
        return found == set.end() ? nullptr : &*found;
    }

    // Sends a state to each button of the set, not just to the two that change, so that exactly
    // the one with this code ends up pressed.
    void press(const std::vector<Choice>& set, int code)
    {
        for (const Choice& choice : set)
            SendMessage(item(choice.id), draw_button_set_state, choice.code == code);
    }

    // Does not test for Crosstab with External: that button is disabled while Crosstab is
    // selected, so neither a click nor an arrow key brings its code here.
    void select_source(int code)
    {
        source_ = code;
        press(sources_, code);
        if (const Choice* choice = find(sources_, code))
            SetFocus(item(choice->id));
    }

    // Selects a style and brings what depends on it into line: the Options button, the External
    // button and, if need be, the source.
    void select_style(int code)
    {
        style_ = code;
        press(styles_, code);
        const bool crosstab = code == int(DavPresentation::crosstab);
        // Crosstab and Graph have no generation options here, so the button is off for these two.
        enable(id_options, !crosstab && code != int(DavPresentation::graph));
        enable(find(sources_, int(DavDataSource::external))->id, !crosstab);
        // A disabled button must not stay the chosen one. select_source is not used for the
        // change, as it would move the focus to the sources while the user is working among the
        // styles.
        if (crosstab && source_ == int(DavDataSource::external)) {
            source_ = int(DavDataSource::sql_select);
            press(sources_, source_);
        }
        SetFocus(item(find(styles_, code)->id));
    }

    // The next choice of the set that way, passing over a disabled one; none past either end.
    const Choice* neighbour(const std::vector<Choice>& set, int code, int step) const
    {
        // The code must be in the set. With Crosstab selected, a step of 1 from Query at index 2
        // passes over the disabled External at 3 and gives Stored Procedure at 4, or null when
        // that source is not offered.
        const auto at = std::ranges::find(set, code, &Choice::code) - set.begin();
        for (auto n = at + step; n >= 0 && n < std::ssize(set); n += step)
            if (IsWindowEnabled(item(set[n].id)))
                return &set[n];
        return nullptr;
    }

    // Handles a notification from a button of one set and tells whether the id belonged to that
    // set. It answers true even when nothing changes, so that on_command looks no further.
    bool on_set(const std::vector<Choice>& set, int id, int code, void (NewDialog::*select)(int))
    {
        const auto found = std::ranges::find(set, id, &Choice::id);
        if (found == set.end())
            return false;
        const Choice* next = nullptr;
        switch (code) {
        case draw_button_clicked:
        case draw_button_space_key:
            next = &*found;
            break;
        // Selects first and then posts the OK command, so the choice is in place when OK is
        // handled and the button's own notification has returned before the dialog closes.
        case draw_button_double_clicked:
            (this->*select)(found->code);
            PostMessage(window(), WM_COMMAND, IDOK);
            return true;
        case draw_button_left_key:
        case draw_button_up_key:
            next = neighbour(set, found->code, -1);
            break;
        case draw_button_right_key:
        case draw_button_down_key:
            next = neighbour(set, found->code, 1);
            break;
        // Other notifications of these buttons need no action but still count as handled.
        default:
            return true;
        }
        // Null here means that an arrow key was pressed at the end of the set; the selection then
        // stays as it is.
        if (next)
            (this->*select)(next->code);
        return true;
    }

    // The ids of the two sets do not overlap, so the order of the two calls does not matter. What
    // neither takes is one of the plain buttons.
    void on_command(int id, int code) override
    {
        if (on_set(sources_, id, code, &NewDialog::select_source)
            || on_set(styles_, id, code, &NewDialog::select_style))
            return;
        // Passes the style selected at this moment, whose profile keys the options dialog then
        // edits. Its changes are stored by its own OK and stay even if this dialog is cancelled.
        if (id == id_options)
            PGFNEWOPTIONSDLG(window(), environment_, style_, 0);
        else if (id == id_help)
            dav_help_for_dialog(environment_, window(), "new report");
    }

    // Records the choice for the caller and saves it as the next default. The source saved is the
    // one in force, so External that gave way to Crosstab is saved as SQL Select.
    bool on_ok() override
    {
        chosen = {static_cast<DavDataSource>(source_), static_cast<DavPresentation>(style_)};
        SYS_PROFILE_SET_STRING(environment_, profile_section, "PreviewOnNew", checked(id_preview) ? "yes" : "no");
        SYS_PROFILE_SET_STRING(environment_, profile_section, "new_default_presentation", std::to_string(style_));
        SYS_PROFILE_SET_STRING(environment_, profile_section, "new_default_datasource", std::to_string(source_));
        return true;
    }

    const SysPainterContext* environment_;
    std::vector<Choice> sources_;
    std::vector<Choice> styles_;
    std::vector<HICON> icons_;
    int source_ = int(DavDataSource::quick_select);
    int style_ = int(DavPresentation::tabular);
};

// The names are both the list's text and the profile's values, and they are matched whole.
// Rewording one makes a stored value unknown, and the dialog then shows the style's default
// instead.
constexpr std::string_view border_names[] = {"None", "Underline", "Box", "Shadow Box", "3D Raised", "3D Lowered"};

// Edits the colours and borders that one style gives to new objects. Everything is read from and
// written to profile keys that carry the style's key word, so each word has its own set.
class OptionsDialog final : public PainterDialog {
public:
    enum Control { id_text_border = 110, id_text_color, id_column_border, id_column_color, id_background, id_help };

    OptionsDialog(HWND owner, const SysPainterContext* environment, int style)
        : request_{owner, environment, style}
        , environment_(environment)
        , style_(static_cast<DavPresentation>(style))
        , word_(dav_style_key_word(style_))
    {
    }

    // The three colour lists are owner-drawn, which is why on_message has to answer the measure
    // and draw messages.
    static DialogTemplate layout()
    {
        using namespace dlg;
        const auto colors = [](int id) { return drop_list(id).with(CBS_OWNERDRAWFIXED).width(28).lines(10); };
        const auto borders = [](int id) { return drop_list(id).width(18).lines(6); };
        const DialogItem content = column({
            group("Gridform", grid({{label("&Background:"), colors(id_background)}})),
            group("Text",
                grid({{label("&Color:"), colors(id_text_color)}, {label("B&order:"), borders(id_text_border)}})),
            group("Columns",
                grid({{label("Co&lor:"), colors(id_column_color)}, {label("Bo&rder:"), borders(id_column_border)}})),
        });
        return {"Generation Options", with_buttons(content, {ok(), cancel(), button(id_help, "&Help")})};
    }

private:
    // Joins the prefix, the style's word and the suffix, so "_text_color" becomes "new_", the
    // word, and "_text_color". The suffix is added as a C string through data(), so it must end in
    // a null; a view of part of a longer string would bring the rest along.
    std::string key(std::string_view what) const { return "new_" + std::string(word_) + what.data(); }

    void on_init() override
    {
        // The property holds the address of a member, so it is good just as long as this dialog
        // object, which outlives the run of the window.
        SetProp(window(), dav_options_property, to_lparam(&request_));
        // Colours are kept as decimal text. Text that does not start with a number is read by
        // strtoul as 0.
        const auto color = [&](int id, std::string_view suffix, std::string_view fallback) {
            const std::string value = sys_profile_string(environment_, profile_section, key(suffix), fallback);
            KVC_INITCOLORCOMBO(
                environment_, item(id), static_cast<KvcColorValue>(std::strtoul(value.c_str(), nullptr, 10)), false);
        };
        color(id_text_color, "_text_color", "33554432");
        color(id_column_color, "_column_color", "33554432");
        color(id_background, "_color", "1073741824");
        // What new objects get when the profile names no border, or one that is not in the list.
        for (const auto& [id, kind] : {std::pair{id_text_border, "text"}, {id_column_border, "column"}}) {
            const std::string fallback(dav_default_border_name(style_, kind));
            const std::string current =
                sys_profile_string(environment_, profile_section, key(fmt::format("_{}_border", kind)), fallback);
            for (const std::string_view name : border_names)
                SendDlgItemMessage(window(), id, CB_ADDSTRING, 0, to_lparam(std::string(name).c_str()));
            // Compares the whole name, without regard to case, and gives CB_ERR when the list
            // lacks it. The names must therefore have been added before the first search.
            const auto find = [&](const std::string& name) {
                return SendDlgItemMessage(window(), id, CB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(name.c_str()));
            };
            const LRESULT found = find(current);
            SendDlgItemMessage(window(), id, CB_SETCURSEL, found == CB_ERR ? find(fallback) : found);
        }
    }

    // Windows asks for the item height of a fixed owner-drawn list while the dialog is being
    // created, before on_init runs, so this must not rely on anything set up there.
    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM) {
            KVC_MEASURECOLORCOMBO(window(), *from_lparam<MEASUREITEMSTRUCT>(lParam));
            return 1;
        }
        if (message == WM_DRAWITEM) {
            KVC_DRAWCOLORCOMBO(*from_lparam<DRAWITEMSTRUCT>(lParam));
            return 1;
        }
        return PainterDialog::on_message(message, wParam, lParam);
    }

    void on_command(int id, int) override
    {
        if (id == id_help)
            dav_help_for_dialog(environment_, window(), "presentation options");
    }

    // Stores what the lists show. Colours are written from the item data as numbers, borders from
    // the visible text as names, matching how on_init reads them back.
    bool on_ok() override
    {
        for (const auto& [id, suffix] :
            {std::pair{id_text_color, "_text_color"}, {id_column_color, "_column_color"}, {id_background, "_color"}}) {
            const LRESULT selected = SendDlgItemMessage(window(), id, CB_GETCURSEL);
            // A list with no selected colour leaves its stored value alone.
            if (selected == CB_ERR)
                continue;
            const std::uint32_t color = dav_listed_color(
                static_cast<std::uint32_t>(SendDlgItemMessage(window(), id, CB_GETITEMDATA, selected)));
            SYS_PROFILE_SET_STRING(environment_, profile_section, key(suffix), std::to_string(color));
        }
        for (const auto& [id, suffix] :
            {std::pair{id_text_border, "_text_border"}, {id_column_border, "_column_border"}})
            SYS_PROFILE_SET_STRING(environment_, profile_section, key(suffix), GetDlgItemText(window(), id));
        return true;
    }

    DavOptionsRequest request_;
    const SysPainterContext* environment_;
    // Must stay declared before word_, which the constructor derives from it.
    DavPresentation style_;
    std::string_view word_;
};

// A connection object may exist without being connected, so its handle is tested too.
bool has_transaction(const SysPainterContext& environment)
{
    return environment.connection && environment.connection->connection != 0;
}

// Signs the painter on when the environment holds no transaction; true when it holds one afterwards.
bool signed_on(DavSheet& sheet)
{
    return dav_sheet_session(sheet) != nullptr;
}

// Shows the object just built. The Graph style's graph asks for its data at once; with the profile's
// PreviewOnNew the preview follows.
void show_built(DavSheet& sheet)
{
    // Takes the model out of the sheet first, so that the model handed over and the one in the
    // sheet that is to receive it are not the same object.
    DavGridformModel model = std::move(sheet.painter.model);
    dav_show_new(sheet, std::move(model));
    DavGridformModel& shown = sheet.painter.model;
    // Set on the model that the sheet now holds; a mark made before the hand-over would be on the
    // one moved away.
    shown.modified = true;
    const auto graph = std::ranges::find(shown.objects, DavObjectKind::Graph, &DavDesignObject::kind);
    if (shown.processing == DavProcessing::graph && graph != shown.objects.end()) {
        const DavDialogEnvironment where{sheet.sheet, sheet.environment, sheet.environment->connection.get(),
            sheet.environment->ob_context.get(), sheet.painter.caption()};
        if (dav_graph_data_dialog(shown, graph->id, where))
            dav_refresh_view(sheet.view);
    }
    // Posted so that the preview starts from the message loop, after this function and the ones
    // that called it have finished with the sheet.
    if (dav_preview_on_new(sheet.environment))
        PostMessage(sheet.sheet, WM_COMMAND, dav_cmd_preview);
}

// Needs a connection in the environment, which is dereferenced without a test: callers sign on or
// check has_transaction first. On failure nothing is shown and the caller gets false.
bool build_from_sql(DavSheet& sheet, std::string statement, DavPresentation style, const DbiArgumentList& arguments)
{
    if (!dav_new_from_sql(
            sheet.painter, *sheet.environment->connection, std::move(statement), static_cast<int>(style), arguments))
        return false;
    show_built(sheet);
    return true;
}

// The text of a stored query that the developer picks; nothing when cancelled or unreadable.
std::optional<std::string> chosen_query(DavSheet& sheet)
{
    const PlObjectSelection chosen = PL_OPENOBJECTDLG(*sheet.environment, PlObjectType::query_without_new, sheet.sheet);
    if (chosen.status != PlSelectionStatus::chosen)
        return std::nullopt;
    // Reports the reason and yields the empty result, so each failure below is a single return.
    const auto refuse = [&](std::string text) {
        MessageBox(sheet.sheet, text, sheet.painter.caption(), MB_OK | MB_ICONSTOP);
        return std::nullopt;
    };
    const LibraryHandle library = LMI_OPEN_LIBRARY(chosen.library, LibraryMode::read);
    if (!library)
        return refuse(sys_format_text("Unable to open library '%s'.", {chosen.library}));
    std::string text;
    if (lmi_load_entry(*library, chosen.name + ".srq", text) != LmiResult::ok)
        return refuse(sys_format_text("Unable to open entry '%s' in library '%s'.", {chosen.name, chosen.library}));
    // Keeps the text up to its first null character and drops that and what follows: "abc", a null
    // and "xyz" become "abc".
    if (const std::size_t end = text.find('\0'); end != std::string::npos)
        text.resize(end);
    return text;
}

} // namespace

bool PGFNEWOPTIONSDLG(HWND owner, const SysPainterContext* environment, int style, int)
{
    OptionsDialog dialog(owner, environment, style);
    // OK and Cancel both give a result of zero or more, so the caller cannot tell them apart; a
    // negative one means that the dialog did not run.
    return dialog.run(OptionsDialog::layout(), owner) >= 0;
}

std::optional<DavNewChoice> dav_new_dialog(
    const SysPainterContext* environment, HWND owner, std::string_view caption, bool stored_procedures)
{
    NewDialog dialog(environment, stored_procedures);
    // Must precede run(): Windows cannot create a dialog whose template names an unregistered
    // control class.
    register_draw_button_class();
    // 1 is the confirmed result. Cancelling and failing to open both end here with nothing.
    if (dialog.run(dialog.layout(caption), owner) != 1)
        return std::nullopt;
    return dialog.chosen;
}

bool dav_new_object(DavSheet& sheet)
{
    SysPainterContext& environment = *sheet.environment;
    // Asks the database only if it is already connected. Without a connection Stored Procedure is
    // not offered, rather than signing on just to find out.
    const bool procedures =
        has_transaction(environment) && dbi_ask(*environment.connection, DBI_REQ_HAS_PROCEDURES) != 0;
    const std::optional<DavNewChoice> choice =
        dav_new_dialog(&environment, sheet.sheet, sheet.painter.caption(), procedures);
    if (!choice)
        return false;
    sheet.painter.pending_arguments.clear();
    switch (choice->source) {
    case DavDataSource::sql_select: {
        SYS_RESET_TOOLBAR(environment, sheet.sheet);
        if (!signed_on(sheet))
            return false;
        // Kept in the painter because the object is built in dav_sql_painter_ended, when this
        // choice no longer exists.
        sheet.painter.new_style = static_cast<int>(choice->style);
        const HWND child = SYS_OPEN_PAINTER(environment, "PDV_CREATE", sheet.sheet, dav_sql_select_mode, 0, nullptr);
        // Stored before the link message is sent. A statement or an ending is accepted only from
        // the window recorded here.
        sheet.painter.child_painter = child;
        sheet.painter.editing_data_source = false;
        // Drops a statement left from before, which would otherwise be built if this painter ended
        // without giving one.
        sheet.painter.new_select.reset();
        if (child)
            SendMessage(child, sysm_link, sheet.sheet.value);
        // The sheet waits for the painter's SELECT.
        return static_cast<bool>(child);
    }
    case DavDataSource::quick_select: {
        if (!signed_on(sheet))
            return false;
        const std::optional<std::string> statement = KVC_QUICKQUERY(&environment, sheet.sheet, 0);
        // A quick query has no retrieval arguments; a cancelled one gives no statement and ends in
        // false.
        return statement && build_from_sql(sheet, *statement, choice->style, {});
    }
    case DavDataSource::query: {
        if (!signed_on(sheet))
            return false;
        std::optional<std::string> text = chosen_query(sheet);
        if (!text)
            return false;
        const DbiArgumentList arguments = DBI_KVTOARGS(*text);
        return build_from_sql(sheet, *text, choice->style, arguments);
    }
    case DavDataSource::stored_procedure: {
        if (!signed_on(sheet))
            return false;
        const std::optional<DavProcedureCall> call =
            dav_pick_stored_procedure(sheet.painter, *environment.connection, sheet.sheet);
        if (!call)
            return false;
        const std::optional<std::vector<GfColumnDescription>> description =
            dav_describe_result_set(sheet.sheet, sheet.painter);
        DbiArgumentList arguments;
        // The argument types are carried over by number, so the two enumerations must keep equal
        // values for equal types.
        for (const DavArgument& argument : call->arguments)
            arguments.push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
        if (!description
            || !dav_new_from_desc(
                sheet.painter, *description, static_cast<int>(choice->style), call->execute, arguments))
            return false;
        show_built(sheet);
        return true;
    }
    // Needs no database: the user describes the columns by hand, and the object gets neither a
    // statement to execute nor arguments.
    case DavDataSource::external: {
        const std::optional<std::vector<GfColumnDescription>> description =
            dav_describe_result_set(sheet.sheet, sheet.painter);
        if (!description || !dav_new_from_desc(sheet.painter, *description, static_cast<int>(choice->style), {}, {}))
            return false;
        show_built(sheet);
        return true;
    }
    }
    return false;
}

void dav_take_sql_select(DavSheet& sheet, HWND painter, const PdvTextResult& result)
{
    // Ignores a painter that is not the one this sheet opened, an empty statement, and a sheet
    // that has lost its connection.
    if (painter != sheet.painter.child_painter || result.statement.empty() || !sheet.environment->connection)
        return;
    // The statement belongs to what the painter was opened for: the object shown is changed only by Data Source.
    if (sheet.painter.editing_data_source) {
        dav_take_data_source(sheet, result);
        return;
    }
    // Only stored here, as the painter is still open. If it hands back a second statement, that
    // one replaces the first.
    sheet.painter.new_select = DavNewSelect{result.statement, result.arguments.value_or(DbiArgumentList{})};
}

void dav_sql_painter_ended(DavSheet& sheet, HWND painter)
{
    // The test for null is needed on its own: with no painter open, child_painter is empty too and
    // would equal it.
    if (!painter || painter != sheet.painter.child_painter)
        return;
    DavPainterContext& context = sheet.painter;
    context.child_painter = {};
    context.editing_data_source = false;
    // The sheet is made usable again before building, which may open dialogs of its own.
    SYS_RESUME_SHEET(*sheet.environment, sheet.sheet);
    // Emptying the stored statement while taking it means it can be built once only. The
    // connection is tested again because build_from_sql dereferences it and the user may have
    // worked in the other painter for long.
    if (std::optional<DavNewSelect> chosen = std::exchange(context.new_select, std::nullopt);
        chosen && has_transaction(*sheet.environment))
        build_from_sql(
            sheet, std::move(chosen->statement), static_cast<DavPresentation>(context.new_style), chosen->arguments);
    // Left without a new object, a sheet that had none goes as a cancelled New does.
    if (!sheet.loaded)
        PostMessage(sheet.sheet, WM_CLOSE);
}

} // namespace kv
