// Which system event a message or a notification stands for. Each table is sorted by code.
// A message the platform never sends, and a code that only the runtime gives, are named here.

#include "rtfunc/windows/event_maps.h"

#include "gf/window/control.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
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

// Window messages that the platform never sends; a script may still post them, and maps them by these numbers.
constexpr unsigned WM_SYSTEMERROR = 0x0017;
// These stand in ascending order and below WM_USER, the range in which fn_get_message_event
// searches window_messages.
constexpr unsigned WM_QUEUESYNC = 0x0023;
constexpr unsigned WM_SPOOLERSTATUS = 0x002A;
constexpr unsigned WM_COMPACTING = 0x0041;
constexpr unsigned WM_COMMNOTIFY = 0x0044;
constexpr unsigned WM_DROPFILES = 0x0233;
constexpr unsigned WM_RENDERFORMAT = 0x0305;
constexpr unsigned WM_RENDERALLFORMATS = 0x0306;
constexpr unsigned WM_DESTROYCLIPBOARD = 0x0307;
constexpr unsigned WM_DRAWCLIPBOARD = 0x0308;
constexpr unsigned WM_PAINTCLIPBOARD = 0x0309;
constexpr unsigned WM_VSCROLLCLIPBOARD = 0x030A;
constexpr unsigned WM_SIZECLIPBOARD = 0x030B;
constexpr unsigned WM_ASKCBFORMATNAME = 0x030C;
constexpr unsigned WM_CHANGECBCHAIN = 0x030D;
constexpr unsigned WM_HSCROLLCLIPBOARD = 0x030E;
constexpr unsigned WM_QUERYNEWPALETTE = 0x030F;
constexpr unsigned WM_PALETTEISCHANGING = 0x0310;
constexpr unsigned WM_PALETTECHANGED = 0x0311;
// The pen extensions' messages.
constexpr unsigned WM_RCRESULT = 0x0381;
constexpr unsigned WM_HOOKRCRESULT = 0x0382;
constexpr unsigned WM_GLOBALRCCHANGE = 0x0383;
constexpr unsigned WM_SKB = 0x0384;
constexpr unsigned WM_HEDITCTL = 0x0385;

// Control messages whose work the platform's controls do not offer.
constexpr unsigned EM_SETHANDLE = WM_USER + 12;
// Counted from WM_USER, as in 16-bit Windows. A number in this range has a meaning only together
// with its receiver: WM_USER + 12 is EM_SETHANDLE to an edit, but the thirteenth custom event to a
// window.
constexpr unsigned EM_GETHANDLE = WM_USER + 13;
constexpr unsigned EM_GETTHUMB = WM_USER + 14;
constexpr unsigned EM_SETFONT = WM_USER + 19;
constexpr unsigned EM_FMTLINES = WM_USER + 24;
constexpr unsigned EM_SETWORDBREAK = WM_USER + 26;
constexpr unsigned LB_SETCOLUMNWIDTH = WM_USER + 22;

// Button notifications of owner-drawn buttons, which the platform's buttons never send.
constexpr int BN_PAINT = 1;
// With BN_PAINT these fill the gap between BN_CLICKED, which is 0, and BN_DOUBLECLICKED, which is
// 5. Their rows in button_codes stand in that gap as well.
constexpr int BN_HILITE = 2;
constexpr int BN_UNHILITE = 3;
constexpr int BN_DISABLE = 4;

// Notification codes that only the runtime gives: focus, a change not yet validated, and the four of dragging.
// Each kind numbers them just past the platform's own codes for that kind.
enum RuntimeButtonCode : int {
    // The rest count on from here, up to BN_RT_DRAGWITHIN = 21. A new member in the middle would
    // shift those after it, and the rows of button_codes must keep the same order.
    BN_RT_SETFOCUS = 16,
    BN_RT_KILLFOCUS,
    BN_RT_DRAGDROP,
    BN_RT_DRAGENTER,
    BN_RT_DRAGLEAVE,
    BN_RT_DRAGWITHIN,
};
// Has no focus codes, as combo boxes report CBN_SETFOCUS and CBN_KILLFOCUS themselves. The five
// run from 19 to 23.
enum RuntimeComboCode : int {
    CBN_RT_MODIFIED = 19,
    CBN_RT_DRAGDROP,
    CBN_RT_DRAGENTER,
    CBN_RT_DRAGLEAVE,
    CBN_RT_DRAGWITHIN
};
// Runs from 16 to 19. Focus comes from the list box itself, as LBN_SETFOCUS and LBN_KILLFOCUS.
enum RuntimeListCode : int { LBN_RT_DRAGDROP = 16, LBN_RT_DRAGENTER, LBN_RT_DRAGLEAVE, LBN_RT_DRAGWITHIN };
// Scroll bars have no focus notification of their own, so it is numbered here with the four of
// dragging, from 19 to 24.
enum RuntimeScrollBarCode : int {
    SBN_RT_SETFOCUS = 19,
    SBN_RT_KILLFOCUS,
    SBN_RT_DRAGDROP,
    SBN_RT_DRAGENTER,
    SBN_RT_DRAGLEAVE,
    SBN_RT_DRAGWITHIN,
};
// Starts at 25 because fn_get_notify_event gives the codes 0 to 24 to the 25 external events. A
// lower number here would be taken for one of those and never reach user_object_codes.
enum RuntimeUserObjectCode : int { UON_RT_DRAGDROP = 25, UON_RT_DRAGENTER, UON_RT_DRAGLEAVE, UON_RT_DRAGWITHIN };
// The platform's edit codes go up to EN_VSCROLL, 0x0602, so these sort behind them at 0x060C to
// 0x0610.
enum RuntimeEditCode : int {
    EN_RT_MODIFIED = 0x060C,
    EN_RT_DRAGDROP,
    EN_RT_DRAGENTER,
    EN_RT_DRAGLEAVE,
    EN_RT_DRAGWITHIN,
};

// One row of a table. The code is signed because some notifications are negative, such as
// CBN_ERRSPACE, which is -1.
struct EventOfCode {
    int code;
    SystemEventId event;
};

// Searched for numbers below WM_USER, whatever the receiver. A new row must go in at its numeric
// place: look_up halves the table, and a row out of order can hide itself and others. A number
// without a row gives no_system_event.
constexpr EventOfCode window_messages[] = {{WM_CREATE, kvm_create}, {WM_DESTROY, kvm_destroy}, {WM_MOVE, kvm_move},
    {WM_SIZE, kvm_size}, {WM_ACTIVATE, kvm_activate}, {WM_SETFOCUS, kvm_setfocus}, {WM_KILLFOCUS, kvm_killfocus},
    {WM_ENABLE, kvm_enable}, {WM_SETREDRAW, kvm_setredraw}, {WM_SETTEXT, kvm_settext}, {WM_GETTEXT, kvm_gettext},
    {WM_GETTEXTLENGTH, kvm_gettextlength}, {WM_PAINT, kvm_paint}, {WM_CLOSE, kvm_close},
    {WM_QUERYENDSESSION, kvm_queryendsession}, {WM_QUIT, kvm_quit}, {WM_QUERYOPEN, kvm_queryopen},
    {WM_ERASEBKGND, kvm_erasebkgnd}, {WM_SYSCOLORCHANGE, kvm_syscolorchange}, {WM_ENDSESSION, kvm_endsession},
    {WM_SYSTEMERROR, kvm_systemerror}, {WM_SHOWWINDOW, kvm_showwindow}, {WM_CTLCOLOR, kvm_ctlcolor},
    {WM_WININICHANGE, kvm_wininichange}, {WM_DEVMODECHANGE, kvm_devmodechange}, {WM_ACTIVATEAPP, kvm_activateapp},
    {WM_FONTCHANGE, kvm_fontchange}, {WM_TIMECHANGE, kvm_timechange}, {WM_CANCELMODE, kvm_cancelmode},
    {WM_SETCURSOR, kvm_setcursor}, {WM_MOUSEACTIVATE, kvm_mouseactivate}, {WM_CHILDACTIVATE, kvm_childactivate},
    {WM_QUEUESYNC, kvm_queuesync}, {WM_GETMINMAXINFO, kvm_getminmaxinfo}, {WM_ICONERASEBKGND, kvm_iconerasebkgnd},
    {WM_NEXTDLGCTL, kvm_nextdlgctl}, {WM_SPOOLERSTATUS, kvm_spoolerstatus}, {WM_DRAWITEM, kvm_drawitem},
    {WM_MEASUREITEM, kvm_measureitem}, {WM_DELETEITEM, kvm_deleteitem}, {WM_VKEYTOITEM, kvm_vkeytoitem},
    {WM_CHARTOITEM, kvm_chartoitem}, {WM_SETFONT, kvm_setfont}, {WM_GETFONT, kvm_getfont},
    {WM_QUERYDRAGICON, kvm_querydragicon}, {WM_COMPAREITEM, kvm_compareitem}, {WM_COMPACTING, kvm_compacting},
    {WM_COMMNOTIFY, kvm_commnotify}, {WM_WINDOWPOSCHANGING, kvm_windowposchanging},
    {WM_WINDOWPOSCHANGED, kvm_windowposchanged}, {WM_NCCREATE, kvm_nccreate}, {WM_NCDESTROY, kvm_ncdestroy},
    {WM_NCCALCSIZE, kvm_nccalcsize}, {WM_NCHITTEST, kvm_nchittest}, {WM_NCPAINT, kvm_ncpaint},
    {WM_NCACTIVATE, kvm_ncactivate}, {WM_GETDLGCODE, kvm_getdlgcode}, {WM_NCMOUSEMOVE, kvm_ncmousemove},
    {WM_NCLBUTTONDOWN, kvm_nclbuttondown}, {WM_NCLBUTTONUP, kvm_nclbuttonup}, {WM_NCLBUTTONDBLCLK, kvm_nclbuttondblclk},
    {WM_NCRBUTTONDOWN, kvm_ncrbuttondown}, {WM_NCRBUTTONUP, kvm_ncrbuttonup}, {WM_NCRBUTTONDBLCLK, kvm_ncrbuttondblclk},
    {WM_NCMBUTTONDOWN, kvm_ncmbuttondown}, {WM_NCMBUTTONUP, kvm_ncmbuttonup}, {WM_NCMBUTTONDBLCLK, kvm_ncmbuttondblclk},
    {WM_KEYDOWN, kvm_keydown}, {WM_KEYUP, kvm_keyup}, {WM_CHAR, kvm_char}, {WM_DEADCHAR, kvm_deadchar},
    {WM_SYSKEYDOWN, kvm_syskeydown}, {WM_SYSKEYUP, kvm_syskeyup}, {WM_SYSCHAR, kvm_syschar},
    {WM_SYSDEADCHAR, kvm_sysdeadchar}, {WM_INITDIALOG, kvm_initdialog}, {WM_COMMAND, kvm_command},
    {WM_SYSCOMMAND, kvm_syscommand}, {WM_TIMER, kvm_timer}, {WM_HSCROLL, kvm_hscroll}, {WM_VSCROLL, kvm_vscroll},
    {WM_INITMENU, kvm_initmenu}, {WM_INITMENUPOPUP, kvm_initmenupopup}, {WM_MENUSELECT, kvm_menuselect},
    {WM_MENUCHAR, kvm_menuchar}, {WM_ENTERIDLE, kvm_enteridle}, {WM_MOUSEMOVE, kvm_mousemove},
    {WM_LBUTTONDOWN, kvm_lbuttondown}, {WM_LBUTTONUP, kvm_lbuttonup}, {WM_LBUTTONDBLCLK, kvm_lbuttondblclk},
    {WM_RBUTTONDOWN, kvm_rbuttondown}, {WM_RBUTTONUP, kvm_rbuttonup}, {WM_RBUTTONDBLCLK, kvm_rbuttondblclk},
    {WM_MBUTTONDOWN, kvm_mbuttondown}, {WM_MBUTTONUP, kvm_mbuttonup}, {WM_MBUTTONDBLCLK, kvm_mbuttondblclk},
    {WM_PARENTNOTIFY, kvm_parentnotify}, {WM_MDICREATE, kvm_mdicreate}, {WM_MDIDESTROY, kvm_mdidestroy},
    {WM_MDIACTIVATE, kvm_mdiactivate}, {WM_MDIRESTORE, kvm_mdirestore}, {WM_MDINEXT, kvm_mdinext},
    {WM_MDIMAXIMIZE, kvm_mdimaximize}, {WM_MDITILE, kvm_mditile}, {WM_MDICASCADE, kvm_mdicascade},
    {WM_MDIICONARRANGE, kvm_mdiiconarrange}, {WM_MDIGETACTIVE, kvm_mdigetactive}, {WM_MDISETMENU, kvm_mdisetmenu},
    {WM_DROPFILES, kvm_dropfiles}, {WM_CUT, kvm_cut}, {WM_COPY, kvm_copy}, {WM_PASTE, kvm_paste}, {WM_CLEAR, kvm_clear},
    {WM_UNDO, kvm_undo}, {WM_RENDERFORMAT, kvm_renderformat}, {WM_RENDERALLFORMATS, kvm_renderallformats},
    {WM_DESTROYCLIPBOARD, kvm_destroyclipboard}, {WM_DRAWCLIPBOARD, kvm_drawclipboard},
    {WM_PAINTCLIPBOARD, kvm_paintclipboard}, {WM_VSCROLLCLIPBOARD, kvm_vscrollclipboard},
    {WM_SIZECLIPBOARD, kvm_sizeclipboard}, {WM_ASKCBFORMATNAME, kvm_askcbformatname},
    {WM_CHANGECBCHAIN, kvm_changecbchain}, {WM_HSCROLLCLIPBOARD, kvm_hscrollclipboard},
    {WM_QUERYNEWPALETTE, kvm_querynewpalette}, {WM_PALETTEISCHANGING, kvm_paletteischanging},
    {WM_PALETTECHANGED, kvm_palettechanged}, {WM_RCRESULT, kvm_rcresult}, {WM_HOOKRCRESULT, kvm_hookrcresult},
    {WM_GLOBALRCCHANGE, kvm_globalrcchange}, {WM_SKB, kvm_skb}, {WM_HEDITCTL, kvm_heditctl},
    {WM_DDE_INITIATE, kvm_ddeinitiate}, {WM_DDE_TERMINATE, kvm_ddeterminate}, {WM_DDE_ADVISE, kvm_ddeadvise},
    {WM_DDE_UNADVISE, kvm_ddeunadvise}, {WM_DDE_ACK, kvm_ddeack}, {WM_DDE_DATA, kvm_ddedata},
    {WM_DDE_REQUEST, kvm_dderequest}, {WM_DDE_POKE, kvm_ddepoke}, {WM_DDE_EXECUTE, kvm_ddeexecute}};

// This and the following message tables are searched only when the receiver is of their kind. The
// same numbers sent to a window or a user object become custom events instead.
constexpr EventOfCode button_messages[] = {{BM_GETCHECK, kvm_bmgetcheck}, {BM_SETCHECK, kvm_bmsetcheck},
    {BM_GETSTATE, kvm_bmgetstate}, {BM_SETSTATE, kvm_bmsetstate}, {BM_SETSTYLE, kvm_bmsetstyle}};

// Sorted by the messages' numbers and not by their names or purpose, so the rows for the edit part
// and for the list are mixed.
constexpr EventOfCode combo_messages[] = {{CB_GETEDITSEL, kvm_cbgeteditsel}, {CB_LIMITTEXT, kvm_cblimittext},
    {CB_SETEDITSEL, kvm_cbseteditsel}, {CB_ADDSTRING, kvm_cbaddstring}, {CB_DELETESTRING, kvm_cbdeletestring},
    {CB_DIR, kvm_cbdir}, {CB_GETCOUNT, kvm_cbgetcount}, {CB_GETCURSEL, kvm_cbgetcursel},
    {CB_GETLBTEXT, kvm_cbgetlbtext}, {CB_GETLBTEXTLEN, kvm_cbgetlbtextlen}, {CB_INSERTSTRING, kvm_cbinsertstring},
    {CB_RESETCONTENT, kvm_cbresetcontent}, {CB_FINDSTRING, kvm_cbfindstring}, {CB_SELECTSTRING, kvm_cbselectstring},
    {CB_SETCURSEL, kvm_cbsetcursel}, {CB_SHOWDROPDOWN, kvm_cbshowdropdown}, {CB_GETITEMDATA, kvm_cbgetitemdata},
    {CB_SETITEMDATA, kvm_cbsetitemdata}, {CB_GETDROPPEDCONTROLRECT, kvm_cbgetdroppedcontrolrect}};

// The messages named at the top of this file stand among the platform's own, by number:
// EM_SETHANDLE, EM_GETHANDLE and EM_GETTHUMB at WM_USER + 12 to 14, EM_SETFONT at 19, EM_FMTLINES
// at 24 and EM_SETWORDBREAK at 26. They have rows so that their events can still be found.
constexpr EventOfCode edit_messages[] = {{EM_GETSEL, kvm_emgetsel}, {EM_SETSEL, kvm_emsetsel},
    {EM_GETRECT, kvm_emgetrect}, {EM_SETRECT, kvm_emsetrect}, {EM_SETRECTNP, kvm_emsetrectnp},
    {EM_SCROLL, kvm_emscroll}, {EM_LINESCROLL, kvm_emlinescroll}, {EM_GETMODIFY, kvm_emgetmodify},
    {EM_SETMODIFY, kvm_emsetmodify}, {EM_GETLINECOUNT, kvm_emgetlinecount}, {EM_LINEINDEX, kvm_emlineindex},
    {EM_SETHANDLE, kvm_emsethandle}, {EM_GETHANDLE, kvm_emgethandle}, {EM_GETTHUMB, kvm_emgetthumb},
    {EM_LINELENGTH, kvm_emlinelength}, {EM_REPLACESEL, kvm_emreplacesel}, {EM_SETFONT, kvm_emsetfont},
    {EM_GETLINE, kvm_emgetline}, {EM_LIMITTEXT, kvm_emlimittext}, {EM_CANUNDO, kvm_emcanundo}, {EM_UNDO, kvm_emundo},
    {EM_FMTLINES, kvm_emfmtlines}, {EM_LINEFROMCHAR, kvm_emlinefromchar}, {EM_SETWORDBREAK, kvm_emsetwordbreak},
    {EM_SETTABSTOPS, kvm_emsettabstops}, {EM_SETPASSWORDCHAR, kvm_emsetpasswordchar},
    {EM_EMPTYUNDOBUFFER, kvm_ememptyundobuffer}};

// LB_SETCOLUMNWIDTH, at WM_USER + 22, is the one row here whose number is defined in this file; it
// has to stay between its neighbours.
constexpr EventOfCode list_messages[] = {{LB_ADDSTRING, kvm_lbaddstring}, {LB_INSERTSTRING, kvm_lbinsertstring},
    {LB_DELETESTRING, kvm_lbdeletestring}, {LB_RESETCONTENT, kvm_lbresetcontent}, {LB_SETSEL, kvm_lbsetsel},
    {LB_SETCURSEL, kvm_lbsetcursel}, {LB_GETSEL, kvm_lbgetsel}, {LB_GETCURSEL, kvm_lbgetcursel},
    {LB_GETTEXT, kvm_lbgettext}, {LB_GETTEXTLEN, kvm_lbgettextlen}, {LB_GETCOUNT, kvm_lbgetcount},
    {LB_SELECTSTRING, kvm_lbselectstring}, {LB_DIR, kvm_lbdir}, {LB_GETTOPINDEX, kvm_lbgettopindex},
    {LB_FINDSTRING, kvm_lbfindstring}, {LB_GETSELCOUNT, kvm_lbgetselcount}, {LB_GETSELITEMS, kvm_lbgetselitems},
    {LB_SETTABSTOPS, kvm_lbsettabstops}, {LB_GETHORIZONTALEXTENT, kvm_lbgethorizontalextent},
    {LB_SETHORIZONTALEXTENT, kvm_lbsethorizontalextent}, {LB_SETCOLUMNWIDTH, kvm_lbsetcolumnwidth},
    {LB_SETTOPINDEX, kvm_lbsettopindex}, {LB_GETITEMRECT, kvm_lbgetitemrect}, {LB_GETITEMDATA, kvm_lbgetitemdata},
    {LB_SETITEMDATA, kvm_lbsetitemdata}, {LB_SELITEMRANGE, kvm_lbselitemrange}};

// The two sides name scrolling differently: the message with CTRL_HOME goes to the event for the
// very start, and the plain HOME to the one for the start of a line. The same holds for END.
constexpr EventOfCode gridform_messages[] = {{GFM_RESTORE_EDIT_TEXT, kvm_gfescape},
    {GFM_SCROLL_CTRL_HOME, kvm_gfscrollhome}, {GFM_SCROLL_HOME, kvm_gfscrolllinehome},
    {GFM_SCROLL_CTRL_END, kvm_gfscrollend}, {GFM_SCROLL_END, kvm_gfscrolllineend},
    {GFM_CLOSE_DROPDOWN, kvm_gfclosedropdown}};

// The notification tables are read in both directions, by code in fn_get_notify_event and by event
// in fn_notify_code_of. An event listed twice would give only its first code on the way back.
constexpr EventOfCode button_codes[] = {{BN_CLICKED, kvm_bnclicked}, {BN_PAINT, kvm_bnpaint}, {BN_HILITE, kvm_bnhilite},
    {BN_UNHILITE, kvm_bnunhilite}, {BN_DISABLE, kvm_bndisable}, {BN_DOUBLECLICKED, kvm_bndoubleclicked},
    {BN_RT_SETFOCUS, kvm_bnsetfocus}, {BN_RT_KILLFOCUS, kvm_bnkillfocus}, {BN_RT_DRAGDROP, kvm_bndragdrop},
    {BN_RT_DRAGENTER, kvm_bndragenter}, {BN_RT_DRAGLEAVE, kvm_bndragleave}, {BN_RT_DRAGWITHIN, kvm_bndragwithin}};

// CBN_ERRSPACE leads because it is negative. The platform's codes end at CBN_SELENDCANCEL, 10, and
// the runtime's begin at 19.
constexpr EventOfCode combo_codes[] = {{CBN_ERRSPACE, kvm_cbnerrspace}, {CBN_SELCHANGE, kvm_cbnselchange},
    {CBN_DBLCLK, kvm_cbndblclk}, {CBN_SETFOCUS, kvm_cbnsetfocus}, {CBN_KILLFOCUS, kvm_cbnkillfocus},
    {CBN_EDITCHANGE, kvm_cbneditchange}, {CBN_EDITUPDATE, kvm_cbneditupdate}, {CBN_DROPDOWN, kvm_cbndropdown},
    {CBN_CLOSEUP, kvm_cbncloseup}, {CBN_SELENDOK, kvm_cbnselendok}, {CBN_SELENDCANCEL, kvm_cbnselendcancel},
    {CBN_RT_MODIFIED, kvm_cbnmodified}, {CBN_RT_DRAGDROP, kvm_cbndragdrop}, {CBN_RT_DRAGENTER, kvm_cbndragenter},
    {CBN_RT_DRAGLEAVE, kvm_cbndragleave}, {CBN_RT_DRAGWITHIN, kvm_cbndragwithin}};

// LBN_ERRSPACE is -2 and so comes first, as the search compares signed numbers.
constexpr EventOfCode list_codes[] = {{LBN_ERRSPACE, kvm_lbnerrspace}, {LBN_SELCHANGE, kvm_lbnselchange},
    {LBN_DBLCLK, kvm_lbndblclk}, {LBN_SELCANCEL, kvm_lbnselcancel}, {LBN_SETFOCUS, kvm_lbnsetfocus},
    {LBN_KILLFOCUS, kvm_lbnkillfocus}, {LBN_RT_DRAGDROP, kvm_lbndragdrop}, {LBN_RT_DRAGENTER, kvm_lbndragenter},
    {LBN_RT_DRAGLEAVE, kvm_lbndragleave}, {LBN_RT_DRAGWITHIN, kvm_lbndragwithin}};

// The SB_ codes are the requests that a scroll bar sends with WM_HSCROLL and WM_VSCROLL, from
// SB_LINEUP, 0, to SB_ENDSCROLL, 8. Treating them as notification codes lets scroll bars share the
// lookup of the other kinds.
constexpr EventOfCode scroll_bar_codes[] = {{SB_LINEUP, kvm_sbnlineup}, {SB_LINEDOWN, kvm_sbnlinedown},
    {SB_PAGEUP, kvm_sbnpageup}, {SB_PAGEDOWN, kvm_sbnpagedown}, {SB_THUMBPOSITION, kvm_sbnthumbposition},
    {SB_THUMBTRACK, kvm_sbnthumbtrack}, {SB_TOP, kvm_sbntop}, {SB_BOTTOM, kvm_sbnbottom},
    {SB_ENDSCROLL, kvm_sbnendscroll}, {SBN_RT_SETFOCUS, kvm_sbnsetfocus}, {SBN_RT_KILLFOCUS, kvm_sbnkillfocus},
    {SBN_RT_DRAGDROP, kvm_sbndragdrop}, {SBN_RT_DRAGENTER, kvm_sbndragenter}, {SBN_RT_DRAGLEAVE, kvm_sbndragleave},
    {SBN_RT_DRAGWITHIN, kvm_sbndragwithin}};

// Holds only dragging. The external events have no rows, as fn_get_notify_event computes them from
// the code.
constexpr EventOfCode user_object_codes[] = {{UON_RT_DRAGDROP, kvm_uondragdrop}, {UON_RT_DRAGENTER, kvm_uondragenter},
    {UON_RT_DRAGLEAVE, kvm_uondragleave}, {UON_RT_DRAGWITHIN, kvm_uondragwithin}};

// The engine has codes for focus and dragging too, so this kind needs no runtime codes. The order
// is that of the engine's numbers, and a new notification must be put in accordingly.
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

// The platform numbers these in steps of 0x0100, with a few neighbours such as EN_ERRSPACE,
// 0x0500, and EN_MAXTEXT, 0x0501. The runtime's five follow at the end.
constexpr EventOfCode edit_codes[] = {{EN_SETFOCUS, kvm_ensetfocus}, {EN_KILLFOCUS, kvm_enkillfocus},
    {EN_CHANGE, kvm_enchange}, {EN_UPDATE, kvm_enupdate}, {EN_ERRSPACE, kvm_enerrspace}, {EN_MAXTEXT, kvm_enmaxtext},
    {EN_HSCROLL, kvm_enhscroll}, {EN_VSCROLL, kvm_envscroll}, {EN_RT_MODIFIED, kvm_enmodified},
    {EN_RT_DRAGDROP, kvm_endragdrop}, {EN_RT_DRAGENTER, kvm_endragenter}, {EN_RT_DRAGLEAVE, kvm_endragleave},
    {EN_RT_DRAGWITHIN, kvm_endragwithin}};

// The spans look into the constexpr tables above, which last as long as the program, so a KindMaps
// can be copied and returned freely.
struct KindMaps {
    FnControlKind kind;
    std::span<const EventOfCode> messages;
    std::span<const EventOfCode> codes;
};

// Ties each kind to its two tables; a new kind needs a row here before its events can be found. An
// empty span means that no message of that kind is mapped. The order does not matter, as maps_of
// searches from the start.
constexpr KindMaps kind_maps[] = {
    {FnControlKind::Button, button_messages, button_codes},
    {FnControlKind::Gridform, gridform_messages, gridform_codes},
    {FnControlKind::DropDown, combo_messages, combo_codes},
    {FnControlKind::Edit, edit_messages, edit_codes},
    {FnControlKind::ListBox, list_messages, list_codes},
    {FnControlKind::ScrollBar, {}, scroll_bar_codes},
    {FnControlKind::UserObject, {}, user_object_codes},
};

// A kind without a row gets two empty spans. Every search in them fails in the normal way, so
// callers need no test of their own.
KindMaps maps_of(FnControlKind kind)
{
    const auto found = std::ranges::find(kind_maps, kind, &KindMaps::kind);
    return found == std::end(kind_maps) ? KindMaps{} : *found;
}

SystemEventId look_up(std::span<const EventOfCode> map, int code)
{
    // Finds the first row whose code is not below the wanted one, which may be a larger code or
    // the end; hence both tests, the end first. Button code 7 lands on BN_RT_SETFOCUS, 16, which
    // is not equal, and so gives no_system_event.
    const auto found = std::ranges::lower_bound(map, code, {}, &EventOfCode::code);
    return found != map.end() && found->code == code ? found->event : no_system_event;
}

// The event `offset` places into a numbered series.
SystemEventId in_series(SystemEventId first, SystemEventId last, int offset, SystemEventId otherwise)
{
    // Relies on the events from `first` to `last` being numbered without a gap. In the custom
    // series last - first is 74, so offset 74 still gives kvm_custom75, while 75 or a negative
    // offset gives `otherwise`.
    return offset >= 0 && offset <= last - first ? static_cast<SystemEventId>(first + offset) : otherwise;
}

} // namespace

SystemEventId fn_get_message_event(const FnControlRecord& receiver, unsigned message)
{
    const int number = static_cast<int>(message);
    // Below WM_USER a message means the same to every window, so the receiver does not matter.
    if (message < WM_USER)
        return look_up(window_messages, number);
    // WM_USER itself is kvm_custom01, and WM_USER + 3 is kvm_custom04. Past the 75th the answer is
    // kvm_other, not no_system_event, so a window or user object gets an event for every number
    // from WM_USER up.
    if (receiver.system_class == class_window || receiver.system_class == class_user_object)
        return in_series(kvm_custom01, kvm_custom75, number - static_cast<int>(WM_USER), kvm_other);
    // For a control the number is looked up in the messages of its kind; one that is not listed
    // has no event.
    return look_up(maps_of(receiver.kind()).messages, number);
}

SystemEventId fn_get_notify_event(FnControlKind kind, int code)
{
    // The table is asked first, but for a user object its answer serves only outside the external
    // series. Code 0 gives kvm_uonexternal01 and 24 gives kvm_uonexternal25; 25 falls through to
    // kvm_uondragdrop, and 29 to no_system_event.
    const SystemEventId mapped = look_up(maps_of(kind).codes, code);
    return kind == FnControlKind::UserObject ? in_series(kvm_uonexternal01, kvm_uonexternal25, code, mapped) : mapped;
}

// The way back from an event to its code. The answer is optional, since 0 is a real code, that of
// BN_CLICKED, and could not stand for "none". It knows only events with a row, so the external
// events of a user object give nothing.
std::optional<int> fn_notify_code_of(FnControlKind kind, SystemEventId event)
{
    const auto codes = maps_of(kind).codes;
    // Goes through the rows one by one, as they are sorted by code and not by event.
    const auto found = std::ranges::find(codes, event, &EventOfCode::event);
    return found == codes.end() ? std::nullopt : std::optional(found->code);
}

} // namespace kv
