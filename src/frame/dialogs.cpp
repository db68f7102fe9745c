// The frame's services to dialogs: placement, the file dialogs, fonts and pictures.
#include "frame/frame_state.h"
#include "frame/services.h"

#include "platform/commdlg/common_dialogs.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/path.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// The sixteen colours of a 16-colour bitmap, by index.
constexpr COLORREF palette16[] = {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
    RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),
    RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// "Libraries (*.kvl)|*.kvl|All Files (*.*)|*.*" as filters.
std::vector<FileFilter> filters_of(std::string_view text)
{
    std::vector<FileFilter> filters;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test is <= so that a text ending in '|' still yields its last, empty part; an empty text
    // yields one empty part and so no filter.
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        parts.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // Parts go in pairs of label and pattern: four parts make two filters, and a fifth without a
    // partner is dropped. Writing at + 1 on the left avoids subtracting from an unsigned size.
    for (std::size_t at = 0; at + 1 < parts.size(); at += 2)
        filters.push_back({parts[at], parts[at + 1]});
    return filters;
}

// Fills what the open and save dialogs share. The caller's path is split into the folder to start
// in and the name to propose; when it is empty both stay unset.
OPENFILENAME request_of(const SysPainterContext* context, HWND owner, std::string_view title, std::string_view filter,
    const std::string& path)
{
    OPENFILENAME request;
    request.hwndOwner = owner ? owner : (context ? context->frame : HWND{});
    request.lpstrFilter = filters_of(filter);
    // Filters are counted from 1, so 1 preselects the first and 0 goes with an empty list.
    request.nFilterIndex = request.lpstrFilter.empty() ? 0 : 1;
    request.lpstrTitle = std::string(title);
    if (!path.empty()) {
        request.lpstrInitialDir = std::string(path_folder(path));
        request.lpstrFile = std::string(path_file_name(path));
    }
    request.Flags = OFN_HIDEREADONLY;
    return request;
}

} // namespace

// Centres the dialog across the window it belongs to and leaves a third of the spare height above
// it. A 400 by 300 dialog over a 1000 by 900 window at (100, 50) goes to (400, 250).
void SYS_INIT_DIALOG(const SysPainterContext* context, HWND dialog)
{
    if (!IsWindow(dialog))
        return;
    HWND over = GetParent(dialog);
    if (!over && context)
        over = context->frame;
    const RECT box = GetWindowRect(dialog);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A hidden or absent window gives no useful place, so the screen stands in for it.
    const RECT under = over && IsWindowVisible(over) ? GetWindowRect(over) : screen;
    int x = under.left + (under.width() - box.width()) / 2;
    int y = under.top + (under.height() - box.height()) / 3;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // dialog larger than the screen therefore starts at 0, with its top left corner in view.
    x = std::clamp(x, 0, std::max(0, screen.right - box.width()));
    y = std::clamp(y, 0, std::max(0, screen.bottom - box.height()));
    SetWindowPos(dialog, {}, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The path is read for the starting place and written only on success, so after a 0 the caller
// still has its old value.
int SYS_FILE_OPEN_DIALOG(
    const SysPainterContext* context, HWND owner, std::string_view title, std::string_view filter, std::string& path)
{
    OPENFILENAME request = request_of(context, owner, title, filter, path);
    request.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(request))
        return 0;
    path = request.lpstrFile;
    return 1;
}

int SYS_FILE_SAVE_DIALOG(const SysPainterContext* context, HWND owner, std::string_view title, std::string_view filter,
    std::string_view extension, std::string& path)
{
    OPENFILENAME request = request_of(context, owner, title, filter, path);
    // The dialog adds this extension to a name typed without one.
    request.lpstrDefExt = std::string(extension);
    if (!GetSaveFileName(request))
        return 0;
    path = request.lpstrFile;
    return 1;
}

// Each call makes a new font, which the caller owns and must delete. A number other than the two
// known ones gives a null handle.
HFONT SYS_GET_FONT(const SysPainterContext& context, int number)
{
    switch (static_cast<SysFontNumber>(number)) {
    case SysFontNumber::Dialog:
        return CreateFontIndirect(context.dialog_font);
    case SysFontNumber::Sheet:
        return CreateFontIndirect(context.sheet_font);
    default:
        return {};
    }
}

// A bitmap passed in takes precedence over the resource name and stays the caller's; one loaded
// here is freed on return.
void SYS_DRAW_BITMAP(const SysPainterContext*, HWND window, int x, int y, HINSTANCE module, std::string_view resource,
    HBITMAP bitmap, HDC dc)
{
    Owned<HBITMAP> loaded;
    if (!bitmap && !resource.empty()) {
        loaded = Owned(LoadBitmap(module, ResourceId(resource)));
        bitmap = loaded.get();
    }
    BITMAP size;
    if (!bitmap || !GetObject(bitmap, size))
        return;
    const HDC target = dc ? dc : GetDC(window);
    if (!target)
        return;
    {
        // This block ends the selection before the memory DC goes, and both before the loaded
        // bitmap is deleted, since GDI does not delete a bitmap that is still selected.
        const OwnedDC source(CreateCompatibleDC(target));
        const Selected picture(source.get(), bitmap);
        BitBlt(target, x, y, size.bmWidth, size.bmHeight, source.get(), 0, 0, SRCCOPY);
    }
    if (!dc)
        ReleaseDC(window, target);
}

// Recolours the bitmap itself, so every later drawing of it shows the change. Index 7, for
// example, turns each pixel of exactly RGB(192, 192, 192) into the system colour; near shades
// stay.
void SYS_MAP_BITMAP_COLOR(const SysPainterContext*, HBITMAP bitmap, int index, int system_color)
{
    BITMAP size;
    if (index < 0 || index >= static_cast<int>(std::size(palette16)) || !GetObject(bitmap, size))
        return;
    const COLORREF from = palette16[index];
    const COLORREF to = GetSysColor(system_color);
    const OwnedDC dc(CreateCompatibleDC({}));
    // GDI selects a bitmap into one DC at a time, so the caller must not have it selected
    // elsewhere.
    const Selected picture(dc.get(), bitmap);
    for (int y = 0; y < size.bmHeight; ++y) {
        for (int x = 0; x < size.bmWidth; ++x) {
            if ((GetPixel(dc.get(), x, y) & 0xFFFFFF) == from)
                SetPixel(dc.get(), x, y, to);
        }
    }
}

} // namespace kv
