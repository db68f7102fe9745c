// The surface sits below this library, so it reaches the dialog through its style services.

#include "painters/shared/edit_styles/surface_edit_mask.h"

#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "painters/surface/style_services.h"

namespace kv {

void dav_register_surface_edit_mask()
{
    kvws_style_services().edit_mask_dialog = [](KvwsSheet& sheet, HWND owner, DavEditStyleBlock& block,
                                                 const std::string& caption,
                                                 std::function<bool(const std::string&)> check_name, bool editable) {
        DavEditStyleRequest request;
        request.environment = sheet.painter_context;
        request.caption = caption;
        request.block = &block;
        request.style_name = block.object_name;
        return PDOCOLEDITMASKDIALOG(owner, request, std::move(check_name), editable) == 1;
    };
}

} // namespace kv
