// The rules that tie a kind's check boxes together while the dialog is open (Three State and Third
// State, Allow Editing and Always Show List, a Gridform's title bar and its boxes), and the captions
// that say which class a control comes from.
#include "painters/surface/style/style_dialog_parts.h"

#include "painters/surface/strings.h"

#include "objmgr/classes.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace kv::style_dialog {

void check_box_rules(HWND dialog, int changed)
{
    const auto on = [&](int id) { return IsDlgButtonChecked(dialog, id) != 0; };
    const bool three_state = on(id_three_state);
    if (changed == id_three_state || changed == 0) {
        enable_dialog_item(dialog, id_third_state, three_state);
        if (!three_state)
            CheckDlgButton(dialog, id_third_state, 0);
    }
    if (changed == id_checked && on(id_checked))
        CheckDlgButton(dialog, id_third_state, 0);
    if (changed == id_third_state && on(id_third_state))
        CheckDlgButton(dialog, id_checked, 0);
}

void drop_down_rules(HWND dialog, int changed)
{
    if (changed == id_allow_edit && !IsDlgButtonChecked(dialog, id_allow_edit))
        CheckDlgButton(dialog, id_show_list, 0);
    if (changed == id_show_list && IsDlgButtonChecked(dialog, id_show_list))
        CheckDlgButton(dialog, id_allow_edit, 1);
}

void gridform_title_rule(HWND dialog, bool focus)
{
    const bool title_bar = IsDlgButtonChecked(dialog, id_title_bar) != 0;
    if (!title_bar) {
        SetDlgItemText(dialog, id_text, "");
        for (const int id : {id_control_menu, id_max_box, id_min_box})
            CheckDlgButton(dialog, id, 0);
    }
    for (const int id : {id_text, id_control_menu, id_max_box, id_min_box})
        enable_dialog_item(dialog, id, title_bar);
    if (focus)
        SetFocus(GetDlgItem(dialog, id_title_bar));
}

void gridform_rules(HWND dialog, int changed)
{
    if (changed == id_title_bar)
        gridform_title_rule(dialog, false);
    if (changed == id_hscroll && !IsDlgButtonChecked(dialog, id_hscroll))
        CheckDlgButton(dialog, id_split_scroll, 0);
    if (changed == id_split_scroll && IsDlgButtonChecked(dialog, id_split_scroll))
        CheckDlgButton(dialog, id_hscroll, 1);
}

void set_gridform_caption(StyleRun& run, HWND dialog)
{
    const std::string shown = run.gridform_object.empty() ? "(Untitled)" : run.gridform_object;
    std::string caption = kvws_format("Gridform - %s", {shown});
    if (run.control->is(kvws_user_class) && run.sheet->painter_context && !run.control->class_id.is_none()) {
        ObContext& objects = run.sheet->objects();
        const std::string ancestor = OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, run.control->class_id));
        caption = kvws_format("Gridform inherited from %s - %s", {ancestor, shown});
    }
    run.caption = caption;
    SetWindowText(dialog, caption);
}

void set_inherited_caption(StyleRun& run, HWND dialog)
{
    if (!run.control->is(kvws_user_class) || !run.sheet->painter_context || run.control->class_id.is_none())
        return;
    ObContext& objects = run.sheet->objects();
    const std::string ancestor = OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, run.control->class_id));
    run.caption = kvws_format("%s inherited from %s", {run.caption, ancestor});
    SetWindowText(dialog, run.caption);
}

} // namespace kv::style_dialog
