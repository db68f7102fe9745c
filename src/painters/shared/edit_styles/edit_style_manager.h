// The Edit Styles dialog: the named edit styles of the connection's catalog, to choose one for a
// column (column mode) or to create, edit and delete them (manager mode). The six style dialogs are
// opened from here.
#pragma once

#include "painters/shared/edit_styles/edit_style_dialogs.h"

namespace kv {

enum PdxEditStyleMode : std::uint32_t {
    pdx_style_double_click_chooses = 0x0001,
    pdx_style_manager = 0x0002,
};

// 1 for OK (Done), 0 for Cancel. The request's style name is the style chosen, empty for none.
int PDX_DOEDITSTYLEMNGRDLG(HWND owner, DavEditStyleRequest& request);

enum PdxEditStyleItem : int {
    pdx_id_styles = 111,
    pdx_id_style_cancel = 112,
    pdx_id_style_edit = 114,
    pdx_id_new_list = 115,
    pdx_id_new_gridform = 116,
    pdx_id_new_radio = 117,
    pdx_id_new_mask = 118,
    pdx_id_new_check = 119,
    pdx_id_new_edit = 125,
};

} // namespace kv
