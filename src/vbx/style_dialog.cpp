// The "Control Style" dialog of a VBX user object: its name and custom properties with their values.
// A value is picked from the choices the control lists, from a pop-up the control opens itself, or
// typed; Set checks it with the control and marks the item "Updated"; OK renames the object and
// stores every updated value, in list order.

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "vbx/vbx_host.h"

namespace kv {
namespace {

using enum vbx::StyleItem;

// Posted to show the entry error of the item in the low word of lParam.
constexpr unsigned entry_error_command = 2999;

// The tabs that stand before the "Updated" mark of a changed item.
constexpr std::string_view updated_mark_tabs = "\t\t\t\t\t\t";
// The six tabs of the mark stop one dialog unit apart near the list's right edge, so that the mark
// stands in one column whatever the length of the value before it.
constexpr int updated_mark_stops[] = {120, 121, 122, 123, 124, 125};
constexpr std::string_view help_library = "KVSYS030";
enum StyleString : int {
    invalid_value_text = 5002,
    help_keyword = 5003,
    default_caption_text = 5010,
    updated_text,
    entry_text,
    not_valid_text,
    entry_error_caption,
    help_library_missing_text,
    help_library_missing_caption,
};
constexpr StringResource style_strings[] = {
    {invalid_value_text, "Invalid Property Value"},
    {help_keyword, "vbx style"},
    {default_caption_text, "Control Style"},
    {updated_text, "Updated"},
    {entry_text, "Entry '"},
    {not_valid_text, "' not valid!"},
    {entry_error_caption, "VBX Control "},
    {help_library_missing_text, "Error loading KVSYS030.DLL"},
    {help_library_missing_caption, "Library Load"},
};
constexpr std::size_t longest_value = 512;
constexpr std::size_t longest_object_name = 128;

// The frame's help entry, bound by name: the painter context as a pointer-wide number, the module
// whose string table holds the keyword, and the keyword's string id.
using HelpForDialog = int(std::intptr_t context, HINSTANCE instance, int keyword_id);

HINSTANCE vbx_module()
{
    static const HINSTANCE module = register_module("kvvbx030", style_strings);
    return module;
}

std::string style_text(StyleString id)
{
    return LoadString(vbx_module(), id);
}

std::string updated_mark()
{
    return std::string(updated_mark_tabs) + style_text(updated_text);
}

// One list item: the property's script name, its value as shown, and whether the dialog changed it.
struct ListedProperty {
    std::string name;
    std::string value;
    bool updated = false;
};

std::string item_text(const VbxPropertyInfo& info, bool updated)
{
    return info.name + "=" + info.shown + (updated ? updated_mark() : "");
}

ListedProperty split_item(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {std::string(text)};
    const std::string_view rest = text.substr(equals + 1);
    const std::size_t tab = rest.find('\t');
    return {std::string(text.substr(0, equals)), std::string(rest.substr(0, tab)),
        tab != std::string_view::npos && rest.substr(tab) == updated_mark()};
}

class StyleDialog final : public DialogHandler {
public:
    explicit StyleDialog(VbxStyleParms& parameters)
        : parameters_(parameters)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        const std::string caption =
            parameters_.caption.empty() ? style_text(default_caption_text) : parameters_.caption;
        return {caption,
            with_buttons(column({
                             grid({{label("&Name:"), edit(style_name).width(32)}}),
                             captioned("Custom &Properties:",
                                 list(style_properties).with(LBS_NOTIFY | LBS_USETABSTOPS).width(44).lines(8).grow()),
                             grid({{label("&Value:"), combo(style_value).width(32).lines(6)}}),
                         }),
                {ok(), cancel(), button(style_help, "&Help"), button(style_set, "&Set")})};
    }

private:
    void on_init() override
    {
        enable_dialog_item(window(), style_help, parameters_.help_context != 0);
        enable_dialog_item(window(), style_set, !parameters_.set_disabled);
        SetDlgItemText(window(), style_name, parameters_.name);
        enable_dialog_item(window(), style_name, parameters_.name_editable);
        SendMessage(
            item(style_properties), LB_SETTABSTOPS, std::size(updated_mark_stops), to_lparam(updated_mark_stops));
        fill_list();
        VBX_SETPROPERTIESDIALOGHWND(window());
    }

    void fill_list() const
    {
        VbxControl* control = parameters_.control;
        const std::int32_t count = VBX_GETPROPERTYCOUNT(control);
        for (int index = 0; index < count; ++index) {
            VbxPropertyInfo info;
            if (VBX_GETPROPERTYINFO(control, index, &info) != vbx::ok || info.name.empty() || info.is_array
                || info.hidden || VBX_GETSTDPROPID(control, index) >= 0)
                continue;
            list_add(item(style_properties), item_text(info, false));
        }
    }

    int selected() const { return static_cast<int>(SendDlgItemMessage(window(), style_properties, LB_GETCURSEL)); }

    // The fresh description of the property of a list item.
    std::optional<VbxPropertyInfo> describe(const ListedProperty& listed) const
    {
        const std::int32_t index = VBX_GETPROPERTYINDEX(parameters_.control, listed.name);
        VbxPropertyInfo info;
        if (index < 0 || VBX_GETPROPERTYINFO(parameters_.control, index, &info) != vbx::ok)
            return std::nullopt;
        return info;
    }

    void replace_selected(const VbxPropertyInfo& info) const
    {
        const int at = selected();
        if (at < 0)
            return;
        SendDlgItemMessage(window(), style_properties, LB_DELETESTRING, static_cast<WPARAM>(at));
        list_insert(item(style_properties), at, item_text(info, true));
        SendDlgItemMessage(window(), style_properties, LB_SETCURSEL, static_cast<WPARAM>(at));
    }

    void show_choices()
    {
        const int at = selected();
        if (at < 0)
            return;
        const ListedProperty listed = split_item(list_text(item(style_properties), at));
        const HWND combo = item(style_value);
        SendMessage(combo, CB_RESETCONTENT);
        const std::int32_t index = VBX_GETPROPERTYINDEX(parameters_.control, listed.name);
        if (index < 0)
            return;
        const LRESULT answer =
            VBX_CALLVBXPROC(parameters_.control, {}, KV_VBXM_LISTCHOICES, static_cast<WPARAM>(index), combo.value);
        if (answer == 0) {
            SetWindowText(combo, listed.value);
        } else if (answer == combo.value) {
            SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(listed.value.c_str()));
            SetWindowText(combo, listed.value);
        } else {
            popup_ = HWND{static_cast<std::uint16_t>(answer)};
            ShowWindow(popup_, SW_SHOW);
        }
    }

    void set_value()
    {
        const int at = selected();
        if (at < 0)
            return;
        std::optional<VbxPropertyInfo> info = describe(split_item(list_text(item(style_properties), at)));
        if (!info)
            return;
        info->shown = GetWindowText(item(style_value)).substr(0, longest_value);
        const std::string accepted = info->shown;
        const std::int32_t result = VBX_VALIDATEEXVALUE(parameters_.control, info->index, &*info);
        if (result == vbx::empty_value) {
            PostMessage(window(), WM_COMMAND, entry_error_command, style_value);
            return;
        }
        if (result != vbx::ok)
            return;
        info->shown = accepted;
        replace_selected(*info);
    }

    void popup_closed()
    {
        if (!popup_)
            return;
        DestroyWindow(std::exchange(popup_, {}));
        const int at = selected();
        if (const auto info = at < 0 ? std::nullopt : describe(split_item(list_text(item(style_properties), at))))
            replace_selected(*info);
    }

    void show_entry_error(int id) const
    {
        std::string text =
            style_text(entry_text) + GetDlgItemText(window(), id).substr(0, longest_value) + style_text(not_valid_text);
        if (id == style_value)
            text += "\n\n" + style_text(invalid_value_text);
        MessageBox(window(), text, style_text(entry_error_caption), MB_OK);
        SetFocus(item(id));
    }

    void help() const
    {
        // A frame library without the help entry is as unusable here as no library at all.
        const HINSTANCE library = LoadLibrary(help_library);
        auto* show_help = library ? find_entry<HelpForDialog>(library, "KV_HelpForDialog") : nullptr;
        if (!show_help) {
            if (library)
                FreeLibrary(library);
            MessageBox({}, style_text(help_library_missing_text), style_text(help_library_missing_caption), MB_OK);
            return;
        }
        show_help(parameters_.help_context, vbx_module(), help_keyword);
        FreeLibrary(library);
    }

    void on_command(int id, int code) override
    {
        if (id == style_properties && code == LBN_SELCHANGE)
            show_choices();
        else if (id == style_properties && code == LBN_DBLCLK)
            SetDlgItemText(window(), style_value, "");
        else if (id == style_set)
            set_value();
        else if (id == style_help)
            help();
        else if (id == static_cast<int>(vbx_popup_closed_command))
            popup_closed();
    }

    bool on_ok() override
    {
        const std::string name = GetDlgItemText(window(), style_name).substr(0, longest_object_name);
        if (parameters_.name_editable) {
            if (parameters_.check_name && !parameters_.check_name(name)) {
                SendDlgItemMessage(window(), style_name, EM_SETSEL, 0, MAKELONG(0, -1));
                SetFocus(item(style_name));
                return false;
            }
            parameters_.name = name;
        }
        store_updated();
        VBX_SETPROPERTIESDIALOGHWND({});
        return true;
    }

    bool on_cancel() override
    {
        VBX_SETPROPERTIESDIALOGHWND({});
        return true;
    }

    // The first value that cannot be stored ends the storing.
    void store_updated() const
    {
        const int count = static_cast<int>(SendDlgItemMessage(window(), style_properties, LB_GETCOUNT));
        for (int at = 0; at < count; ++at) {
            const ListedProperty listed = split_item(list_text(item(style_properties), at));
            std::optional<VbxPropertyInfo> info = listed.updated ? describe(listed) : std::nullopt;
            if (!info)
                continue;
            info->value = listed.value;
            if (info->script_type == VbxScriptType::Enum)
                info->value = info->value.substr(0, info->value.find(' '));
            info->shown = listed.value;
            if (VBX_SETPROPERTYVALUEASSTRING(parameters_.control, info->index, &*info) != vbx::ok)
                return;
        }
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && wParam == entry_error_command) {
            show_entry_error(LOWORD(lParam));
            return true;
        }
        if (message == WM_DESTROY && popup_)
            DestroyWindow(std::exchange(popup_, {}));
        return DialogHandler::on_message(message, wParam, lParam);
    }

    VbxStyleParms& parameters_;
    HWND popup_;
};

} // namespace

std::int32_t VBX_SETPROPERTIESDIALOGHWND(HWND dialog)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return vbx::no_anchor;
    anchor->properties_dialog = dialog;
    return vbx::ok;
}

std::int32_t VBX_STYLEDIALOG(HWND owner, VbxStyleParms& parameters)
{
    constexpr int not_made = -1;
    if (!parameters.control)
        return vbx::dialog_failed;
    StyleDialog dialog(parameters);
    const int result = dialog.run(dialog.layout(), owner);
    if (result == not_made)
        return vbx::dialog_failed;
    return result == IDOK ? 0 : 1;
}

} // namespace kv
