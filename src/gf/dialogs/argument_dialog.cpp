// The dialog that asks for retrieval arguments. It shows four at a time, and scrolls the others through those rows.
#include "gf/definition/services.h"
#include "gf/dialogs/dialog_texts.h"
#include "gf/dialogs/dialogs.h"
#include "gf/expr/item_text.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int shown_rows = 4;

enum Control { id_first_row = 110, id_scroll_bar = 130, id_help };
enum RowPart { marker_part, position_part, name_part, type_part, value_part, parts_per_row };

constexpr std::string_view marker_text = "\xBB";
using enum GfDialogText;

// By GfType; the first type has no name.
constexpr GfDialogText type_names[] = {TypeString, TypeNumber, TypeDatetime, TypeDate, TypeTime};

std::string type_name(GfType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index == 0 || index > std::size(type_names) ? std::string() : gf_dialog_text(type_names[index - 1]);
}

constexpr int id_of(int row, int part)
{
    return id_first_row + row * parts_per_row + part;
}

DialogTemplate argument_template()
{
    using namespace dlg;
    std::vector<Items> rows{
        {space().fixed(), label(gf_dialog_text(ArgumentPositionHeading)), label(gf_dialog_text(ArgumentNameHeading)),
            label(gf_dialog_text(ArgumentTypeHeading)), label(gf_dialog_text(ArgumentValueHeading))}};
    for (int row = 0; row < shown_rows; ++row) {
        rows.push_back({output(id_of(row, marker_part)).width(2), output(id_of(row, position_part)).width(4),
            output(id_of(row, name_part)).width(18), output(id_of(row, type_part)).width(15),
            edit(id_of(row, value_part)).width(26)});
    }
    const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(8).without(WS_TABSTOP);
    return {gf_dialog_text(ArgumentsTitle),
        above_buttons(group(gf_dialog_text(ArgumentsGroup), row({grid(rows), bar})),
            {ok(), cancel(), button(id_help, gf_dialog_text(HelpButton))})};
}

// Blanks and commas separate the elements, except between single quotes.
std::vector<std::string_view> list_elements(std::string_view text)
{
    constexpr std::string_view separators = " ,";
    std::vector<std::string_view> elements;
    while (!(text = trim_left(text, separators)).empty()) {
        const bool is_quoted = text.front() == '\'';
        text.remove_prefix(is_quoted ? 1 : 0);
        elements.push_back(text.substr(0, text.find_first_of(is_quoted ? "'" : separators)));
        text.remove_prefix(std::min(elements.back().size() + 1, text.size()));
    }
    return elements;
}

// Nothing for a text that is empty or is no value of the type.
std::optional<GfRetrievalArgument> argument_from_text(const GfArgument& declared, std::string_view text)
{
    GfRetrievalArgument argument{declared.type, declared.is_list};
    for (std::string_view element : declared.is_list ? list_elements(text) : std::vector{text}) {
        std::optional<GfItem> value = gf_item_from_text({.type = declared.type}, element);
        if (!value)
            return std::nullopt;
        argument.values.push_back(std::move(*value));
    }
    return text.empty() ? std::nullopt : std::optional(std::move(argument));
}

class ArgumentDialog : public DialogHandler {
public:
    explicit ArgumentDialog(const GfInstance& instance)
        : instance_(instance)
        , declared_(instance.table.arg_decls)
        , texts_(declared_.size())
    {
    }

    GfRetrievalArguments arguments;

private:
    void on_init() override
    {
        show_dialog_item(window(), id_help, instance_.help.file.has_value());
        show_dialog_item(window(), id_scroll_bar, count() > shown_rows);
        if (count() > shown_rows)
            SetScrollRange(item(id_scroll_bar), SB_CTL, 0, count() - shown_rows, false);
        SetWindowLong(window(), DWL_USER, to_lparam(this));
        for (int row = 0; row < shown_rows; ++row)
            edit_procedure_ = subclass_window(item(id_of(row, value_part)), GF_SUBCLASSARGEDITPROC);
        scroll_to(0);
        go_to(0);
    }

    void on_command(int id, int code) override
    {
        const int row = (id - id_first_row) / parts_per_row;
        if (id == id_help)
            gf_show_help(instance_, instance_.help.retrieve_argument);
        if (row < 0 || row >= shown_rows || first_ + row >= count())
            return;
        if (code == EN_CHANGE)
            texts_[static_cast<size_t>(first_ + row)] = GetDlgItemText(window(), id);
        for (int other = 0; other < shown_rows && code == EN_SETFOCUS; ++other)
            SetDlgItemText(window(), id_of(other, marker_part), other == row ? marker_text : "");
    }

    bool on_ok() override
    {
        arguments.clear();
        for (size_t index = 0; index < declared_.size(); ++index) {
            std::optional<GfRetrievalArgument> argument = argument_from_text(declared_[index], texts_[index]);
            if (!argument) {
                MessageBox(window(), gf_dialog_text(ArgumentMissing, declared_[index].name),
                    instance_.message_title.value_or(gf_dialog_text(ErrorCaption)), MB_TASKMODAL | MB_ICONEXCLAMATION);
                go_to(static_cast<int>(index));
                return false;
            }
            arguments.push_back(std::move(*argument));
        }
        return true;
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL)
            return DialogHandler::on_message(message, wParam, lParam);
        on_scroll(wParam, LOWORD(lParam));
        return true;
    }

    void on_scroll(int code, int thumb)
    {
        switch (code) {
        case SB_LINEUP:
        case SB_LINEDOWN:
            return scroll_to(first_ + (code == SB_LINEUP ? -1 : 1));
        case SB_PAGEUP:
        case SB_PAGEDOWN:
            scroll_to(first_ + (code == SB_PAGEUP ? -shown_rows : shown_rows));
            return go_to(first_);
        case SB_THUMBPOSITION:
            scroll_to(thumb);
            return go_to(first_);
        case SB_TOP:
            return go_to(0);
        case SB_BOTTOM:
            return go_to(count() - 1);
        }
    }

    // False for a key that is the edit's own.
    bool on_key(int argument, WPARAM key)
    {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const int next = argument + (key == VK_UP || (key == VK_TAB && shift) ? -1 : 1);
        if (key == VK_TAB && (next < 0 || next >= count()))
            focus_dialog_item(window(), next < 0 ? IDCANCEL : IDOK);
        else if (key == VK_TAB || key == VK_UP || key == VK_DOWN)
            go_to(next);
        else if (key == VK_RETURN || key == VK_ESCAPE)
            SendMessage(window(), WM_COMMAND, key == VK_RETURN ? IDOK : IDCANCEL);
        else if (key == VK_PRIOR || key == VK_NEXT)
            on_scroll(key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        else if ((key == VK_HOME || key == VK_END) && GetKeyState(VK_CONTROL) < 0)
            on_scroll(key == VK_HOME ? SB_TOP : SB_BOTTOM, 0);
        else
            return false;
        return true;
    }

    static LRESULT GF_SUBCLASSARGEDITPROC(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        auto* dialog = reinterpret_cast<ArgumentDialog*>(GetWindowLong(GetParent(edit), DWL_USER));
        const int row = (GetDlgCtrlID(edit) - id_first_row) / parts_per_row;
        if (message == WM_GETDLGCODE)
            return DLGC_WANTALLKEYS | DLGC_HASSETSEL;
        if (message == WM_KEYDOWN && dialog->on_key(dialog->first_ + row, wParam))
            return 0;
        if (message == WM_CHAR && (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE))
            return 0;
        return CallWindowProc(edit_procedure_, edit, message, wParam, lParam);
    }

    void scroll_to(int first)
    {
        first_ = std::clamp(first, 0, std::max(count() - shown_rows, 0));
        SetScrollPos(item(id_scroll_bar), SB_CTL, first_, true);
        for (int row = 0; row < shown_rows; ++row) {
            for (int part = 0; part < parts_per_row; ++part)
                show_dialog_item(window(), id_of(row, part), first_ + row < count());
            if (first_ + row < count())
                show_argument(row, static_cast<size_t>(first_ + row));
        }
    }

    void show_argument(int row, size_t index)
    {
        const GfArgument& declared = declared_[index];
        const std::string type = type_name(declared.type);
        SetDlgItemInt(window(), id_of(row, position_part), static_cast<int>(index) + 1);
        SetDlgItemText(window(), id_of(row, name_part), declared.name);
        SetDlgItemText(
            window(), id_of(row, type_part), declared.is_list ? gf_dialog_text(ArgumentArrayType, type) : type);
        SetDlgItemText(window(), id_of(row, value_part), std::string(texts_[index]));
    }

    // Scrolls no further than it must.
    void go_to(int argument)
    {
        if (argument < 0 || argument >= count())
            return;
        scroll_to(std::clamp(first_, argument - shown_rows + 1, argument));
        focus_dialog_item(window(), id_of(argument - first_, value_part));
    }

    int count() const { return static_cast<int>(declared_.size()); }

    static inline WNDPROC edit_procedure_ = nullptr; // that of the standard class
    const GfInstance& instance_;
    std::vector<GfArgument> declared_;
    std::vector<std::string> texts_;
    int first_ = 0;
};

} // namespace

std::optional<GfRetrievalArguments> gf_prompt_retrieval_arguments(GfInstance& instance)
{
    ArgumentDialog dialog(instance);
    return gf_run_dialog(instance, dialog, argument_template()) ? std::optional(dialog.arguments) : std::nullopt;
}

} // namespace kv
