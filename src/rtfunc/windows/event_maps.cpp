// Which system event a message or a notification stands for. Each table is sorted by code.
// A number without a name is one that the platform never sends, or a code that only the runtime
// gives, and this is where it is defined.

#include "rtfunc/windows/event_maps.h"

#include "gf/window/control.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/dde.h"
#include "platform/user/dialog.h"
#include "platform/user/frame.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"

#include <algorithm>
#include <span>

namespace kv {
namespace {

struct EventOfCode {
    int code;
    SystemEventId event;
};

constexpr EventOfCode window_messages[] = {{WM_CREATE, kvm_create}, {WM_DESTROY, kvm_destroy}, {WM_MOVE, kvm_move},
    {WM_SIZE, kvm_size}, {WM_ACTIVATE, kvm_activate}, {WM_SETFOCUS, kvm_setfocus}, {WM_KILLFOCUS, kvm_killfocus},
    {WM_ENABLE, kvm_enable}, {WM_SETREDRAW, kvm_setredraw}, {WM_SETTEXT, kvm_settext}, {WM_GETTEXT, kvm_gettext},
    {WM_GETTEXTLENGTH, kvm_gettextlength}, {WM_PAINT, kvm_paint}, {WM_CLOSE, kvm_close},
    {WM_QUERYENDSESSION, kvm_queryendsession}, {WM_QUIT, kvm_quit}, {WM_QUERYOPEN, kvm_queryopen},
    {WM_ERASEBKGND, kvm_erasebkgnd}, {WM_SYSCOLORCHANGE, kvm_syscolorchange}, {WM_ENDSESSION, kvm_endsession},
    {23, kvm_systemerror}, {WM_SHOWWINDOW, kvm_showwindow}, {WM_CTLCOLOR, kvm_ctlcolor},
    {WM_WININICHANGE, kvm_wininichange}, {WM_DEVMODECHANGE, kvm_devmodechange}, {WM_ACTIVATEAPP, kvm_activateapp},
    {WM_FONTCHANGE, kvm_fontchange}, {WM_TIMECHANGE, kvm_timechange}, {WM_CANCELMODE, kvm_cancelmode},
    {WM_SETCURSOR, kvm_setcursor}, {WM_MOUSEACTIVATE, kvm_mouseactivate}, {WM_CHILDACTIVATE, kvm_childactivate},
    {35, kvm_queuesync}, {WM_GETMINMAXINFO, kvm_getminmaxinfo}, {WM_ICONERASEBKGND, kvm_iconerasebkgnd},
    {WM_NEXTDLGCTL, kvm_nextdlgctl}, {42, kvm_spoolerstatus}, {WM_DRAWITEM, kvm_drawitem},
    {WM_MEASUREITEM, kvm_measureitem}, {WM_DELETEITEM, kvm_deleteitem}, {WM_VKEYTOITEM, kvm_vkeytoitem},
    {WM_CHARTOITEM, kvm_chartoitem}, {WM_SETFONT, kvm_setfont}, {WM_GETFONT, kvm_getfont},
    {WM_QUERYDRAGICON, kvm_querydragicon}, {WM_COMPAREITEM, kvm_compareitem}, {65, kvm_compacting},
    {68, kvm_commnotify}, {WM_WINDOWPOSCHANGING, kvm_windowposchanging}, {WM_WINDOWPOSCHANGED, kvm_windowposchanged},
    {WM_NCCREATE, kvm_nccreate}, {WM_NCDESTROY, kvm_ncdestroy}, {WM_NCCALCSIZE, kvm_nccalcsize},
    {WM_NCHITTEST, kvm_nchittest}, {WM_NCPAINT, kvm_ncpaint}, {WM_NCACTIVATE, kvm_ncactivate},
    {WM_GETDLGCODE, kvm_getdlgcode}, {WM_NCMOUSEMOVE, kvm_ncmousemove}, {WM_NCLBUTTONDOWN, kvm_nclbuttondown},
    {WM_NCLBUTTONUP, kvm_nclbuttonup}, {WM_NCLBUTTONDBLCLK, kvm_nclbuttondblclk}, {WM_NCRBUTTONDOWN, kvm_ncrbuttondown},
    {WM_NCRBUTTONUP, kvm_ncrbuttonup}, {WM_NCRBUTTONDBLCLK, kvm_ncrbuttondblclk}, {WM_NCMBUTTONDOWN, kvm_ncmbuttondown},
    {WM_NCMBUTTONUP, kvm_ncmbuttonup}, {WM_NCMBUTTONDBLCLK, kvm_ncmbuttondblclk}, {WM_KEYDOWN, kvm_keydown},
    {WM_KEYUP, kvm_keyup}, {WM_CHAR, kvm_char}, {WM_DEADCHAR, kvm_deadchar}, {WM_SYSKEYDOWN, kvm_syskeydown},
    {WM_SYSKEYUP, kvm_syskeyup}, {WM_SYSCHAR, kvm_syschar}, {WM_SYSDEADCHAR, kvm_sysdeadchar},
    {WM_INITDIALOG, kvm_initdialog}, {WM_COMMAND, kvm_command}, {WM_SYSCOMMAND, kvm_syscommand}, {WM_TIMER, kvm_timer},
    {WM_HSCROLL, kvm_hscroll}, {WM_VSCROLL, kvm_vscroll}, {WM_INITMENU, kvm_initmenu},
    {WM_INITMENUPOPUP, kvm_initmenupopup}, {WM_MENUSELECT, kvm_menuselect}, {WM_MENUCHAR, kvm_menuchar},
    {WM_ENTERIDLE, kvm_enteridle}, {WM_MOUSEMOVE, kvm_mousemove}, {WM_LBUTTONDOWN, kvm_lbuttondown},
    {WM_LBUTTONUP, kvm_lbuttonup}, {WM_LBUTTONDBLCLK, kvm_lbuttondblclk}, {WM_RBUTTONDOWN, kvm_rbuttondown},
    {WM_RBUTTONUP, kvm_rbuttonup}, {WM_RBUTTONDBLCLK, kvm_rbuttondblclk}, {WM_MBUTTONDOWN, kvm_mbuttondown},
    {WM_MBUTTONUP, kvm_mbuttonup}, {WM_MBUTTONDBLCLK, kvm_mbuttondblclk}, {WM_PARENTNOTIFY, kvm_parentnotify},
    {WM_MDICREATE, kvm_mdicreate}, {WM_MDIDESTROY, kvm_mdidestroy}, {WM_MDIACTIVATE, kvm_mdiactivate},
    {WM_MDIRESTORE, kvm_mdirestore}, {WM_MDINEXT, kvm_mdinext}, {WM_MDIMAXIMIZE, kvm_mdimaximize},
    {WM_MDITILE, kvm_mditile}, {WM_MDICASCADE, kvm_mdicascade}, {WM_MDIICONARRANGE, kvm_mdiiconarrange},
    {WM_MDIGETACTIVE, kvm_mdigetactive}, {WM_MDISETMENU, kvm_mdisetmenu}, {563, kvm_dropfiles}, {WM_CUT, kvm_cut},
    {WM_COPY, kvm_copy}, {WM_PASTE, kvm_paste}, {WM_CLEAR, kvm_clear}, {WM_UNDO, kvm_undo}, {773, kvm_renderformat},
    {774, kvm_renderallformats}, {775, kvm_destroyclipboard}, {776, kvm_drawclipboard}, {777, kvm_paintclipboard},
    {778, kvm_vscrollclipboard}, {779, kvm_sizeclipboard}, {780, kvm_askcbformatname}, {781, kvm_changecbchain},
    {782, kvm_hscrollclipboard}, {783, kvm_querynewpalette}, {784, kvm_paletteischanging}, {785, kvm_palettechanged},
    {897, kvm_rcresult}, {898, kvm_hookrcresult}, {899, kvm_globalrcchange}, {900, kvm_skb}, {901, kvm_heditctl},
    {WM_DDE_INITIATE, kvm_ddeinitiate}, {WM_DDE_TERMINATE, kvm_ddeterminate}, {WM_DDE_ADVISE, kvm_ddeadvise},
    {WM_DDE_UNADVISE, kvm_ddeunadvise}, {WM_DDE_ACK, kvm_ddeack}, {WM_DDE_DATA, kvm_ddedata},
    {WM_DDE_REQUEST, kvm_dderequest}, {WM_DDE_POKE, kvm_ddepoke}, {WM_DDE_EXECUTE, kvm_ddeexecute}};

constexpr EventOfCode button_messages[] = {{BM_GETCHECK, kvm_bmgetcheck}, {BM_SETCHECK, kvm_bmsetcheck},
    {BM_GETSTATE, kvm_bmgetstate}, {BM_SETSTATE, kvm_bmsetstate}, {BM_SETSTYLE, kvm_bmsetstyle}};

constexpr EventOfCode combo_messages[] = {{CB_GETEDITSEL, kvm_cbgeteditsel}, {CB_LIMITTEXT, kvm_cblimittext},
    {CB_SETEDITSEL, kvm_cbseteditsel}, {CB_ADDSTRING, kvm_cbaddstring}, {CB_DELETESTRING, kvm_cbdeletestring},
    {CB_DIR, kvm_cbdir}, {CB_GETCOUNT, kvm_cbgetcount}, {CB_GETCURSEL, kvm_cbgetcursel},
    {CB_GETLBTEXT, kvm_cbgetlbtext}, {CB_GETLBTEXTLEN, kvm_cbgetlbtextlen}, {CB_INSERTSTRING, kvm_cbinsertstring},
    {CB_RESETCONTENT, kvm_cbresetcontent}, {CB_FINDSTRING, kvm_cbfindstring}, {CB_SELECTSTRING, kvm_cbselectstring},
    {CB_SETCURSEL, kvm_cbsetcursel}, {CB_SHOWDROPDOWN, kvm_cbshowdropdown}, {CB_GETITEMDATA, kvm_cbgetitemdata},
    {CB_SETITEMDATA, kvm_cbsetitemdata}, {CB_GETDROPPEDCONTROLRECT, kvm_cbgetdroppedcontrolrect}};

constexpr EventOfCode edit_messages[] = {{EM_GETSEL, kvm_emgetsel}, {EM_SETSEL, kvm_emsetsel},
    {EM_GETRECT, kvm_emgetrect}, {EM_SETRECT, kvm_emsetrect}, {EM_SETRECTNP, kvm_emsetrectnp},
    {EM_SCROLL, kvm_emscroll}, {EM_LINESCROLL, kvm_emlinescroll}, {EM_GETMODIFY, kvm_emgetmodify},
    {EM_SETMODIFY, kvm_emsetmodify}, {EM_GETLINECOUNT, kvm_emgetlinecount}, {EM_LINEINDEX, kvm_emlineindex},
    {WM_USER + 12, kvm_emsethandle}, {WM_USER + 13, kvm_emgethandle}, {WM_USER + 14, kvm_emgetthumb},
    {EM_LINELENGTH, kvm_emlinelength}, {EM_REPLACESEL, kvm_emreplacesel}, {WM_USER + 19, kvm_emsetfont},
    {EM_GETLINE, kvm_emgetline}, {EM_LIMITTEXT, kvm_emlimittext}, {EM_CANUNDO, kvm_emcanundo}, {EM_UNDO, kvm_emundo},
    {WM_USER + 24, kvm_emfmtlines}, {EM_LINEFROMCHAR, kvm_emlinefromchar}, {WM_USER + 26, kvm_emsetwordbreak},
    {EM_SETTABSTOPS, kvm_emsettabstops}, {EM_SETPASSWORDCHAR, kvm_emsetpasswordchar},
    {EM_EMPTYUNDOBUFFER, kvm_ememptyundobuffer}};

constexpr EventOfCode list_messages[] = {{LB_ADDSTRING, kvm_lbaddstring}, {LB_INSERTSTRING, kvm_lbinsertstring},
    {LB_DELETESTRING, kvm_lbdeletestring}, {LB_RESETCONTENT, kvm_lbresetcontent}, {LB_SETSEL, kvm_lbsetsel},
    {LB_SETCURSEL, kvm_lbsetcursel}, {LB_GETSEL, kvm_lbgetsel}, {LB_GETCURSEL, kvm_lbgetcursel},
    {LB_GETTEXT, kvm_lbgettext}, {LB_GETTEXTLEN, kvm_lbgettextlen}, {LB_GETCOUNT, kvm_lbgetcount},
    {LB_SELECTSTRING, kvm_lbselectstring}, {LB_DIR, kvm_lbdir}, {LB_GETTOPINDEX, kvm_lbgettopindex},
    {LB_FINDSTRING, kvm_lbfindstring}, {LB_GETSELCOUNT, kvm_lbgetselcount}, {LB_GETSELITEMS, kvm_lbgetselitems},
    {LB_SETTABSTOPS, kvm_lbsettabstops}, {LB_GETHORIZONTALEXTENT, kvm_lbgethorizontalextent},
    {LB_SETHORIZONTALEXTENT, kvm_lbsethorizontalextent}, {WM_USER + 22, kvm_lbsetcolumnwidth},
    {LB_SETTOPINDEX, kvm_lbsettopindex}, {LB_GETITEMRECT, kvm_lbgetitemrect}, {LB_GETITEMDATA, kvm_lbgetitemdata},
    {LB_SETITEMDATA, kvm_lbsetitemdata}, {LB_SELITEMRANGE, kvm_lbselitemrange}};

constexpr EventOfCode gridform_messages[] = {{GFM_RESTORE_EDIT_TEXT, kvm_gfescape},
    {GFM_SCROLL_CTRL_HOME, kvm_gfscrollhome}, {GFM_SCROLL_HOME, kvm_gfscrolllinehome},
    {GFM_SCROLL_CTRL_END, kvm_gfscrollend}, {GFM_SCROLL_END, kvm_gfscrolllineend},
    {GFM_CLOSE_DROPDOWN, kvm_gfclosedropdown}};

constexpr EventOfCode button_codes[] = {{BN_CLICKED, kvm_bnclicked}, {1, kvm_bnpaint}, {2, kvm_bnhilite},
    {3, kvm_bnunhilite}, {4, kvm_bndisable}, {BN_DOUBLECLICKED, kvm_bndoubleclicked}, {16, kvm_bnsetfocus},
    {17, kvm_bnkillfocus}, {18, kvm_bndragdrop}, {19, kvm_bndragenter}, {20, kvm_bndragleave}, {21, kvm_bndragwithin}};

constexpr EventOfCode combo_codes[] = {{CBN_ERRSPACE, kvm_cbnerrspace}, {CBN_SELCHANGE, kvm_cbnselchange},
    {CBN_DBLCLK, kvm_cbndblclk}, {CBN_SETFOCUS, kvm_cbnsetfocus}, {CBN_KILLFOCUS, kvm_cbnkillfocus},
    {CBN_EDITCHANGE, kvm_cbneditchange}, {CBN_EDITUPDATE, kvm_cbneditupdate}, {CBN_DROPDOWN, kvm_cbndropdown},
    {CBN_CLOSEUP, kvm_cbncloseup}, {CBN_SELENDOK, kvm_cbnselendok}, {CBN_SELENDCANCEL, kvm_cbnselendcancel},
    {19, kvm_cbnmodified}, {20, kvm_cbndragdrop}, {21, kvm_cbndragenter}, {22, kvm_cbndragleave},
    {23, kvm_cbndragwithin}};

constexpr EventOfCode list_codes[] = {{LBN_ERRSPACE, kvm_lbnerrspace}, {LBN_SELCHANGE, kvm_lbnselchange},
    {LBN_DBLCLK, kvm_lbndblclk}, {LBN_SELCANCEL, kvm_lbnselcancel}, {LBN_SETFOCUS, kvm_lbnsetfocus},
    {LBN_KILLFOCUS, kvm_lbnkillfocus}, {16, kvm_lbndragdrop}, {17, kvm_lbndragenter}, {18, kvm_lbndragleave},
    {19, kvm_lbndragwithin}};

constexpr EventOfCode scroll_bar_codes[] = {{SB_LINEUP, kvm_sbnlineup}, {SB_LINEDOWN, kvm_sbnlinedown},
    {SB_PAGEUP, kvm_sbnpageup}, {SB_PAGEDOWN, kvm_sbnpagedown}, {SB_THUMBPOSITION, kvm_sbnthumbposition},
    {SB_THUMBTRACK, kvm_sbnthumbtrack}, {SB_TOP, kvm_sbntop}, {SB_BOTTOM, kvm_sbnbottom},
    {SB_ENDSCROLL, kvm_sbnendscroll}, {19, kvm_sbnsetfocus}, {20, kvm_sbnkillfocus}, {21, kvm_sbndragdrop},
    {22, kvm_sbndragenter}, {23, kvm_sbndragleave}, {24, kvm_sbndragwithin}};

constexpr EventOfCode user_object_codes[] = {
    {25, kvm_uondragdrop}, {26, kvm_uondragenter}, {27, kvm_uondragleave}, {28, kvm_uondragwithin}};

constexpr EventOfCode gridform_codes[] = {{GFN_ITEMCHANGE, kvm_gfnitemchange},
    {GFN_ITEMVALIDATIONERROR, kvm_gfnitemvalidationerror}, {GFN_RETRIEVESTART, kvm_gfnretrievestart},
    {GFN_RETRIEVEEND, kvm_gfnretrieveend}, {GFN_RETRIEVEROW, kvm_gfnretrieverow}, {GFN_UPDATESTART, kvm_gfnupdatestart},
    {GFN_UPDATEEND, kvm_gfnupdateend}, {GFN_LBUTTONDBLCLK, kvm_gfnlbuttondblclk}, {GFN_LBUTTONCLK, kvm_gfnlbuttonclk},
    {GFN_RBUTTONDBLCLK, kvm_gfnrbuttondblclk}, {GFN_RBUTTONCLK, kvm_gfnrbuttonclk},
    {GFN_MBUTTONDBLCLK, kvm_gfnmbuttondblclk}, {GFN_MBUTTONCLK, kvm_gfnmbuttonclk}, {GFN_DBERROR, kvm_gfndberror},
    {GFN_ITEMCHANGEFOCUS, kvm_gfnitemchangefocus}, {GFN_ROWCHANGE, kvm_gfnrowchange}, {GFN_TABOUT, kvm_gfntabout},
    {GFN_BACKTABOUT, kvm_gfnbacktabout}, {GFN_TABUPOUT, kvm_gfntabupout}, {GFN_TABDOWNOUT, kvm_gfntabdownout},
    {GFN_PROCESSENTER, kvm_gfnprocessenter}, {GFN_KILLFOCUS, kvm_gfnkillfocus}, {GFN_SETFOCUS, kvm_gfnsetfocus},
    {GFN_MOUSEMOVE, kvm_gfnmousemove}, {GFN_LBUTTONDOWN, kvm_gfnlbuttondown}, {GFN_LBUTTONUP, kvm_gfnlbuttonup},
    {GFN_RBUTTONDOWN, kvm_gfnrbuttondown}, {GFN_RBUTTONUP, kvm_gfnrbuttonup}, {GFN_CHANGING, kvm_gfnchanging},
    {GFN_HSCROLL, kvm_gfnhscroll}, {GFN_VSCROLL, kvm_gfnvscroll}, {GFN_SQL, kvm_gfnsql}, {GFN_RESIZE, kvm_gfnresize},
    {GFN_PRINTSTART, kvm_gfnprintstart}, {GFN_PRINTPAGE, kvm_gfnprintpage}, {GFN_PRINTEND, kvm_gfnprintend},
    {GFN_KEY, kvm_gfnkey}, {GFN_DROPDOWN, kvm_gfndropdown}, {GFN_GRAPHCREATE, kvm_gfngraphcreate},
    {GFN_DRAGDROP, kvm_gfndragdrop}, {GFN_DRAGENTER, kvm_gfndragenter}, {GFN_DRAGLEAVE, kvm_gfndragleave},
    {GFN_DRAGWITHIN, kvm_gfndragwithin}};

constexpr EventOfCode edit_codes[] = {{EN_SETFOCUS, kvm_ensetfocus}, {EN_KILLFOCUS, kvm_enkillfocus},
    {EN_CHANGE, kvm_enchange}, {EN_UPDATE, kvm_enupdate}, {EN_ERRSPACE, kvm_enerrspace}, {EN_MAXTEXT, kvm_enmaxtext},
    {EN_HSCROLL, kvm_enhscroll}, {EN_VSCROLL, kvm_envscroll}, {1548, kvm_enmodified}, {1549, kvm_endragdrop},
    {1550, kvm_endragenter}, {1551, kvm_endragleave}, {1552, kvm_endragwithin}};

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
