// Which system event a message or a notification stands for. Each table is sorted by code.

#include "rtfunc/windows/event_maps.h"

#include <algorithm>
#include <span>

namespace kv {
namespace {

struct EventOfCode {
    int code;
    SystemEventId event;
};

constexpr EventOfCode window_messages[] = {{1, kvm_create}, {2, kvm_destroy}, {3, kvm_move}, {5, kvm_size},
    {6, kvm_activate}, {7, kvm_setfocus}, {8, kvm_killfocus}, {10, kvm_enable}, {11, kvm_setredraw}, {12, kvm_settext},
    {13, kvm_gettext}, {14, kvm_gettextlength}, {15, kvm_paint}, {16, kvm_close}, {17, kvm_queryendsession},
    {18, kvm_quit}, {19, kvm_queryopen}, {20, kvm_erasebkgnd}, {21, kvm_syscolorchange}, {22, kvm_endsession},
    {23, kvm_systemerror}, {24, kvm_showwindow}, {25, kvm_ctlcolor}, {26, kvm_wininichange}, {27, kvm_devmodechange},
    {28, kvm_activateapp}, {29, kvm_fontchange}, {30, kvm_timechange}, {31, kvm_cancelmode}, {32, kvm_setcursor},
    {33, kvm_mouseactivate}, {34, kvm_childactivate}, {35, kvm_queuesync}, {36, kvm_getminmaxinfo},
    {39, kvm_iconerasebkgnd}, {40, kvm_nextdlgctl}, {42, kvm_spoolerstatus}, {43, kvm_drawitem}, {44, kvm_measureitem},
    {45, kvm_deleteitem}, {46, kvm_vkeytoitem}, {47, kvm_chartoitem}, {48, kvm_setfont}, {49, kvm_getfont},
    {55, kvm_querydragicon}, {57, kvm_compareitem}, {65, kvm_compacting}, {68, kvm_commnotify},
    {70, kvm_windowposchanging}, {71, kvm_windowposchanged}, {129, kvm_nccreate}, {130, kvm_ncdestroy},
    {131, kvm_nccalcsize}, {132, kvm_nchittest}, {133, kvm_ncpaint}, {134, kvm_ncactivate}, {135, kvm_getdlgcode},
    {160, kvm_ncmousemove}, {161, kvm_nclbuttondown}, {162, kvm_nclbuttonup}, {163, kvm_nclbuttondblclk},
    {164, kvm_ncrbuttondown}, {165, kvm_ncrbuttonup}, {166, kvm_ncrbuttondblclk}, {167, kvm_ncmbuttondown},
    {168, kvm_ncmbuttonup}, {169, kvm_ncmbuttondblclk}, {256, kvm_keydown}, {257, kvm_keyup}, {258, kvm_char},
    {259, kvm_deadchar}, {260, kvm_syskeydown}, {261, kvm_syskeyup}, {262, kvm_syschar}, {263, kvm_sysdeadchar},
    {272, kvm_initdialog}, {273, kvm_command}, {274, kvm_syscommand}, {275, kvm_timer}, {276, kvm_hscroll},
    {277, kvm_vscroll}, {278, kvm_initmenu}, {279, kvm_initmenupopup}, {287, kvm_menuselect}, {288, kvm_menuchar},
    {289, kvm_enteridle}, {512, kvm_mousemove}, {513, kvm_lbuttondown}, {514, kvm_lbuttonup}, {515, kvm_lbuttondblclk},
    {516, kvm_rbuttondown}, {517, kvm_rbuttonup}, {518, kvm_rbuttondblclk}, {519, kvm_mbuttondown},
    {520, kvm_mbuttonup}, {521, kvm_mbuttondblclk}, {528, kvm_parentnotify}, {544, kvm_mdicreate},
    {545, kvm_mdidestroy}, {546, kvm_mdiactivate}, {547, kvm_mdirestore}, {548, kvm_mdinext}, {549, kvm_mdimaximize},
    {550, kvm_mditile}, {551, kvm_mdicascade}, {552, kvm_mdiiconarrange}, {553, kvm_mdigetactive},
    {560, kvm_mdisetmenu}, {563, kvm_dropfiles}, {768, kvm_cut}, {769, kvm_copy}, {770, kvm_paste}, {771, kvm_clear},
    {772, kvm_undo}, {773, kvm_renderformat}, {774, kvm_renderallformats}, {775, kvm_destroyclipboard},
    {776, kvm_drawclipboard}, {777, kvm_paintclipboard}, {778, kvm_vscrollclipboard}, {779, kvm_sizeclipboard},
    {780, kvm_askcbformatname}, {781, kvm_changecbchain}, {782, kvm_hscrollclipboard}, {783, kvm_querynewpalette},
    {784, kvm_paletteischanging}, {785, kvm_palettechanged}, {897, kvm_rcresult}, {898, kvm_hookrcresult},
    {899, kvm_globalrcchange}, {900, kvm_skb}, {901, kvm_heditctl}, {992, kvm_ddeinitiate}, {993, kvm_ddeterminate},
    {994, kvm_ddeadvise}, {995, kvm_ddeunadvise}, {996, kvm_ddeack}, {997, kvm_ddedata}, {998, kvm_dderequest},
    {999, kvm_ddepoke}, {1000, kvm_ddeexecute}};

constexpr EventOfCode button_messages[] = {{WM_USER + 0, kvm_bmgetcheck}, {WM_USER + 1, kvm_bmsetcheck},
    {WM_USER + 2, kvm_bmgetstate}, {WM_USER + 3, kvm_bmsetstate}, {WM_USER + 4, kvm_bmsetstyle}};

constexpr EventOfCode combo_messages[] = {{WM_USER + 0, kvm_cbgeteditsel}, {WM_USER + 1, kvm_cblimittext},
    {WM_USER + 2, kvm_cbseteditsel}, {WM_USER + 3, kvm_cbaddstring}, {WM_USER + 4, kvm_cbdeletestring},
    {WM_USER + 5, kvm_cbdir}, {WM_USER + 6, kvm_cbgetcount}, {WM_USER + 7, kvm_cbgetcursel},
    {WM_USER + 8, kvm_cbgetlbtext}, {WM_USER + 9, kvm_cbgetlbtextlen}, {WM_USER + 10, kvm_cbinsertstring},
    {WM_USER + 11, kvm_cbresetcontent}, {WM_USER + 12, kvm_cbfindstring}, {WM_USER + 13, kvm_cbselectstring},
    {WM_USER + 14, kvm_cbsetcursel}, {WM_USER + 15, kvm_cbshowdropdown}, {WM_USER + 16, kvm_cbgetitemdata},
    {WM_USER + 17, kvm_cbsetitemdata}, {WM_USER + 18, kvm_cbgetdroppedcontrolrect}};

constexpr EventOfCode edit_messages[] = {{WM_USER + 0, kvm_emgetsel}, {WM_USER + 1, kvm_emsetsel},
    {WM_USER + 2, kvm_emgetrect}, {WM_USER + 3, kvm_emsetrect}, {WM_USER + 4, kvm_emsetrectnp},
    {WM_USER + 5, kvm_emscroll}, {WM_USER + 6, kvm_emlinescroll}, {WM_USER + 8, kvm_emgetmodify},
    {WM_USER + 9, kvm_emsetmodify}, {WM_USER + 10, kvm_emgetlinecount}, {WM_USER + 11, kvm_emlineindex},
    {WM_USER + 12, kvm_emsethandle}, {WM_USER + 13, kvm_emgethandle}, {WM_USER + 14, kvm_emgetthumb},
    {WM_USER + 17, kvm_emlinelength}, {WM_USER + 18, kvm_emreplacesel}, {WM_USER + 19, kvm_emsetfont},
    {WM_USER + 20, kvm_emgetline}, {WM_USER + 21, kvm_emlimittext}, {WM_USER + 22, kvm_emcanundo},
    {WM_USER + 23, kvm_emundo}, {WM_USER + 24, kvm_emfmtlines}, {WM_USER + 25, kvm_emlinefromchar},
    {WM_USER + 26, kvm_emsetwordbreak}, {WM_USER + 27, kvm_emsettabstops}, {WM_USER + 28, kvm_emsetpasswordchar},
    {WM_USER + 29, kvm_ememptyundobuffer}};

constexpr EventOfCode list_messages[] = {{WM_USER + 1, kvm_lbaddstring}, {WM_USER + 2, kvm_lbinsertstring},
    {WM_USER + 3, kvm_lbdeletestring}, {WM_USER + 5, kvm_lbresetcontent}, {WM_USER + 6, kvm_lbsetsel},
    {WM_USER + 7, kvm_lbsetcursel}, {WM_USER + 8, kvm_lbgetsel}, {WM_USER + 9, kvm_lbgetcursel},
    {WM_USER + 10, kvm_lbgettext}, {WM_USER + 11, kvm_lbgettextlen}, {WM_USER + 12, kvm_lbgetcount},
    {WM_USER + 13, kvm_lbselectstring}, {WM_USER + 14, kvm_lbdir}, {WM_USER + 15, kvm_lbgettopindex},
    {WM_USER + 16, kvm_lbfindstring}, {WM_USER + 17, kvm_lbgetselcount}, {WM_USER + 18, kvm_lbgetselitems},
    {WM_USER + 19, kvm_lbsettabstops}, {WM_USER + 20, kvm_lbgethorizontalextent},
    {WM_USER + 21, kvm_lbsethorizontalextent}, {WM_USER + 22, kvm_lbsetcolumnwidth}, {WM_USER + 24, kvm_lbsettopindex},
    {WM_USER + 25, kvm_lbgetitemrect}, {WM_USER + 26, kvm_lbgetitemdata}, {WM_USER + 27, kvm_lbsetitemdata},
    {WM_USER + 28, kvm_lbselitemrange}};

constexpr EventOfCode gridform_messages[] = {{WM_USER + 22, kvm_gfescape}, {WM_USER + 44, kvm_gfscrollhome},
    {WM_USER + 45, kvm_gfscrolllinehome}, {WM_USER + 46, kvm_gfscrollend}, {WM_USER + 47, kvm_gfscrolllineend},
    {WM_USER + 66, kvm_gfclosedropdown}};

constexpr EventOfCode button_codes[] = {{0, kvm_bnclicked}, {1, kvm_bnpaint}, {2, kvm_bnhilite}, {3, kvm_bnunhilite},
    {4, kvm_bndisable}, {5, kvm_bndoubleclicked}, {16, kvm_bnsetfocus}, {17, kvm_bnkillfocus}, {18, kvm_bndragdrop},
    {19, kvm_bndragenter}, {20, kvm_bndragleave}, {21, kvm_bndragwithin}};

constexpr EventOfCode combo_codes[] = {{-1, kvm_cbnerrspace}, {1, kvm_cbnselchange}, {2, kvm_cbndblclk},
    {3, kvm_cbnsetfocus}, {4, kvm_cbnkillfocus}, {5, kvm_cbneditchange}, {6, kvm_cbneditupdate}, {7, kvm_cbndropdown},
    {8, kvm_cbncloseup}, {9, kvm_cbnselendok}, {10, kvm_cbnselendcancel}, {19, kvm_cbnmodified}, {20, kvm_cbndragdrop},
    {21, kvm_cbndragenter}, {22, kvm_cbndragleave}, {23, kvm_cbndragwithin}};

constexpr EventOfCode list_codes[] = {{-2, kvm_lbnerrspace}, {1, kvm_lbnselchange}, {2, kvm_lbndblclk},
    {3, kvm_lbnselcancel}, {4, kvm_lbnsetfocus}, {5, kvm_lbnkillfocus}, {16, kvm_lbndragdrop}, {17, kvm_lbndragenter},
    {18, kvm_lbndragleave}, {19, kvm_lbndragwithin}};

constexpr EventOfCode scroll_bar_codes[] = {{0, kvm_sbnlineup}, {1, kvm_sbnlinedown}, {2, kvm_sbnpageup},
    {3, kvm_sbnpagedown}, {4, kvm_sbnthumbposition}, {5, kvm_sbnthumbtrack}, {6, kvm_sbntop}, {7, kvm_sbnbottom},
    {8, kvm_sbnendscroll}, {19, kvm_sbnsetfocus}, {20, kvm_sbnkillfocus}, {21, kvm_sbndragdrop}, {22, kvm_sbndragenter},
    {23, kvm_sbndragleave}, {24, kvm_sbndragwithin}};

constexpr EventOfCode user_object_codes[] = {
    {25, kvm_uondragdrop}, {26, kvm_uondragenter}, {27, kvm_uondragleave}, {28, kvm_uondragwithin}};

constexpr EventOfCode gridform_codes[] = {{256, kvm_gfnitemchange}, {512, kvm_gfnitemvalidationerror},
    {768, kvm_gfnretrievestart}, {769, kvm_gfnretrieveend}, {770, kvm_gfnretrieverow}, {1024, kvm_gfnupdatestart},
    {1025, kvm_gfnupdateend}, {1280, kvm_gfnlbuttondblclk}, {1281, kvm_gfnlbuttonclk}, {1282, kvm_gfnrbuttondblclk},
    {1283, kvm_gfnrbuttonclk}, {1284, kvm_gfnmbuttondblclk}, {1285, kvm_gfnmbuttonclk}, {1536, kvm_gfndberror},
    {1792, kvm_gfnitemchangefocus}, {2048, kvm_gfnrowchange}, {2304, kvm_gfntabout}, {2305, kvm_gfnbacktabout},
    {2306, kvm_gfntabupout}, {2307, kvm_gfntabdownout}, {2308, kvm_gfnprocessenter}, {2309, kvm_gfnkillfocus},
    {2310, kvm_gfnsetfocus}, {2311, kvm_gfnmousemove}, {2312, kvm_gfnlbuttondown}, {2313, kvm_gfnlbuttonup},
    {2314, kvm_gfnrbuttondown}, {2315, kvm_gfnrbuttonup}, {2316, kvm_gfnchanging}, {2317, kvm_gfnhscroll},
    {2318, kvm_gfnvscroll}, {2319, kvm_gfnsql}, {2320, kvm_gfnresize}, {2323, kvm_gfnprintstart},
    {2324, kvm_gfnprintpage}, {2325, kvm_gfnprintend}, {2326, kvm_gfnkey}, {2327, kvm_gfndropdown},
    {2328, kvm_gfngraphcreate}, {2560, kvm_gfndragdrop}, {2561, kvm_gfndragenter}, {2562, kvm_gfndragleave},
    {2563, kvm_gfndragwithin}};

constexpr EventOfCode edit_codes[] = {{256, kvm_ensetfocus}, {512, kvm_enkillfocus}, {768, kvm_enchange},
    {1024, kvm_enupdate}, {1280, kvm_enerrspace}, {1281, kvm_enmaxtext}, {1537, kvm_enhscroll}, {1538, kvm_envscroll},
    {1548, kvm_enmodified}, {1549, kvm_endragdrop}, {1550, kvm_endragenter}, {1551, kvm_endragleave},
    {1552, kvm_endragwithin}};

struct KindMaps {
    FnControlKind kind;
    std::span<const EventOfCode> messages;
    std::span<const EventOfCode> codes;
};

constexpr KindMaps kind_maps[] = {
    {FnControlKind::Button, button_messages, button_codes},
    {FnControlKind::Gridform, gridform_messages, gridform_codes},
    {FnControlKind::DropDown, combo_messages, combo_codes},
    {FnControlKind::Edit, edit_messages, edit_codes},
    {FnControlKind::ListBox, list_messages, list_codes},
    {FnControlKind::ScrollBar, {}, scroll_bar_codes},
    {FnControlKind::UserObject, {}, user_object_codes},
};

KindMaps maps_of(FnControlKind kind)
{
    const auto found = std::ranges::find(kind_maps, kind, &KindMaps::kind);
    return found == std::end(kind_maps) ? KindMaps{} : *found;
}

SystemEventId look_up(std::span<const EventOfCode> map, int code)
{
    const auto found = std::ranges::lower_bound(map, code, {}, &EventOfCode::code);
    return found != map.end() && found->code == code ? found->event : no_system_event;
}

// The event `offset` places into a numbered series.
SystemEventId in_series(SystemEventId first, SystemEventId last, int offset, SystemEventId otherwise)
{
    return offset >= 0 && offset <= last - first ? static_cast<SystemEventId>(first + offset) : otherwise;
}

} // namespace

SystemEventId fn_get_message_event(const FnControlRecord& receiver, unsigned message)
{
    const int number = static_cast<int>(message);
    if (message < WM_USER)
        return look_up(window_messages, number);
    if (receiver.system_class == class_window || receiver.system_class == class_user_object)
        return in_series(kvm_custom01, kvm_custom75, number - static_cast<int>(WM_USER), kvm_other);
    return look_up(maps_of(receiver.kind()).messages, number);
}

SystemEventId fn_get_notify_event(FnControlKind kind, int code)
{
    const SystemEventId mapped = look_up(maps_of(kind).codes, code);
    return kind == FnControlKind::UserObject ? in_series(kvm_uonexternal01, kvm_uonexternal25, code, mapped) : mapped;
}

std::optional<int> fn_notify_code_of(FnControlKind kind, SystemEventId event)
{
    const auto codes = maps_of(kind).codes;
    const auto found = std::ranges::find(codes, event, &EventOfCode::event);
    return found == codes.end() ? std::nullopt : std::optional(found->code);
}

} // namespace kv
