// The control kit: dialogs with the three-dimensional look, and one value kept for each window.
// The kit's procedure sits in front of the caller's, draws the look and passes the messages on.
#pragma once

#include "frame/context.h"
#include "platform/commdlg/common_dialogs.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kv {

// Offers the kit to the libraries below it that have dialogs. A program calls it before it runs anything.
void kvc_init_library();
// The same, for a program that loads the kit by name when a dialog first needs it.
extern "C" void KV_InitControlKit();

// The design surface, which lies above the kit, hands over its own start-up when the library is
// loaded; kvc_init_library runs it.
void kvc_register_surface_setup(void (*setup)());

// Modal dialogs, as DialogBoxParam. The procedure may be null; it never sees WM_ERASEBKGND.
int KVC_DIALOGBOX(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure);
int KVC_DIALOGBOXPARAM(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure, LPARAM parameter);
int KVC_DIALOGBOXPARAM(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter);
LRESULT KVC_DIALOGBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

// The common dialogs. All but the first leave the kit's procedure in the request's hook field, where
// it counts as no hook when the request is used again.
bool KVC_CHOOSECOLOR(CHOOSECOLOR& request);
bool KVC_CHOOSEFONT(CHOOSEFONT& request);
bool KVC_GETOPENFILENAME(OPENFILENAME& request);
bool KVC_GETSAVEFILENAME(OPENFILENAME& request);

// The pieces of the look, for windows that do not go through the kit's procedure.

// For WM_CTLCOLOR. No brush means the default colours.
HBRUSH KVC_DIALOGCTLCOLOR(HWND dialog, HDC dc, int control_type, HWND control);
// When `painting`, frames the visible fields and lists; otherwise wipes the frames of hidden ones.
void KVC_DIALOGPAINT(HWND dialog, bool painting);
// Gives the dialog's check boxes the kit's cross. Radio buttons and group boxes have the look already.
void KVC_DIALOGSUBCLASS(HWND dialog);
LRESULT KVC_DIALOGBUTTONSUB(HWND button, unsigned message, WPARAM wParam, LPARAM lParam);
// Always draws the box and its text, inside BeginPaint and EndPaint if asked.
void KVC_DIALOGPAINTCHECKBOX(HWND button, bool begin_paint);
// ShowWindow that takes a control's frame along.
void KVC_SHOWWINDOW(HWND control, int command);
// For COLOR_BTNHIGHLIGHT, COLOR_WINDOWFRAME or COLOR_BTNSHADOW; any other index gives the button face.
HPEN KVC_GET3DPEN(int system_color);

// A window's value, which is 0 until it is set and goes when WM_NCDESTROY is passed to the last of these.
LPARAM KVC_PROPSET(HWND window, LPARAM value);
LPARAM KVC_PROPGET(HWND window);
void KVC_PROPRELEASE(HWND window, unsigned message);

void KVC_SORTFONTSIZES(std::span<int> sizes);

// The quick-select dialog belongs to the outside form module, which registers it when it starts. It
// gives the SELECT statement that the user built, or nothing when they cancelled.
using KvcQuickQuery = std::function<std::optional<std::string>(const SysPainterContext*, HWND owner, LPARAM value)>;
void kvc_register_quick_query(KvcQuickQuery query);
std::optional<std::string> KVC_QUICKQUERY(const SysPainterContext* context, HWND owner, LPARAM value);

} // namespace kv
