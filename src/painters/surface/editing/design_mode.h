// Design mode for the live controls on a surface. Each control window keeps painting itself, but its
// mouse input becomes the surface's: selecting, dragging, sizing, the style dialog and the popup.
// Controls that would take the caret never get the focus.
//
// The procedure a window had before is kept with that window, not per class, so that any caller can
// fetch it and several sheets never mix theirs.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

LRESULT KVWS_SUBCB(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBGF(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBDDL(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBEDIT(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBEM(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBLB(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBSB(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBUDO(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_SUBVBX(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// The design-mode procedure of a control of that class.
WNDPROC kvws_design_procedure(ObTypeWord system_class, bool vbx = false);
// Installs it on the window, keeping the window's own procedure; nothing when it is installed already.
void kvws_subclass_for_design(HWND window, ObTypeWord system_class, bool vbx = false);
// Gives the window back the procedure it had.
void kvws_leave_design_mode(HWND window);
// The procedure the window had before design mode; null for a window not in design mode.
WNDPROC kvws_saved_procedure(HWND window);
// The record of the control's own window or of one of its children's, such as the controls of a
// placed user object; null when none has that window.
FnControlRecord* kvws_record_of_window(const KvwsControl& control, HWND window);

} // namespace kv
