// The common dialogs: choosing a file, a colour or a font. Each is true after OK, and only then
// changes its request.
//
// A hook is a dialog procedure that sees every message before the dialog does, and answers nonzero
// to keep it from the dialog; it may also call EndDialog. WM_INITDIALOG is the exception: it comes
// once the controls are filled, with the request in lParam. A template of the caller's own is built
// around the standard controls. Hook and template are used whenever they are given.
#pragma once

#include "platform/gdi/font.h"
#include "platform/user/dialog.h"

#include <array>
#include <string>
#include <vector>

namespace kv {

struct DialogItem;

inline constexpr int common_help_button = 1038;

// Files

namespace file_dialog {

inline constexpr int read_only_box = 1040;
inline constexpr int folder_text = 1088;
inline constexpr int type_label = 1089;
inline constexpr int name_label = 1090;
inline constexpr int places_label = 1091;
inline constexpr int file_list = 1120;
inline constexpr int folder_list = 1121;
inline constexpr int type_combo = 1136;
inline constexpr int places_combo = 1137; // the home folder, the root and the like, as there are no drives
inline constexpr int name_edit = 1152;

// The standard layout, for templates: `extra` goes below the lists, `extra_buttons` below Help.
DialogItem layout(std::string name_caption, std::vector<DialogItem> extra, std::vector<DialogItem> extra_buttons);

// The files that the name field of an open file dialog names, as full paths from the folder on show:
// what the user typed or picked is the choice, whatever the file list still highlights. Several
// names, each in quotation marks, are taken when `several_allowed`. None while the field is empty or
// names a pattern or a folder, which OK lists or goes to. A hook that acts on OK itself takes this.
std::vector<std::string> named_files(HWND dialog, bool several_allowed);

} // namespace file_dialog

inline constexpr uint32_t OFN_READONLY = 0x0001;
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x0004;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x0008;
inline constexpr uint32_t OFN_SHOWHELP = 0x0010;
inline constexpr uint32_t OFN_ENABLEHOOK = 0x0020;
inline constexpr uint32_t OFN_ENABLETEMPLATE = 0x0040;
inline constexpr uint32_t OFN_ALLOWMULTISELECT = 0x0200;
inline constexpr uint32_t OFN_EXTENSIONDIFFERENT = 0x0400; // a result
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x0800;      // always so
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;      // only when opening
inline constexpr uint32_t OFN_CREATEPROMPT = 0x2000;       // only when opening
inline constexpr uint32_t OFN_NOREADONLYRETURN = 0x8000;

struct FileFilter {
    std::string description;
    std::string patterns; // "*.bmp;*.rle"
};

struct OPENFILENAME {
    HWND hwndOwner;
    std::vector<FileFilter> lpstrFilter;
    int nFilterIndex = 0;       // from 1, in and out
    std::string lpstrFile;      // in: the name to offer; out: the full path
    std::string lpstrFileTitle; // out: the name without its folder
    std::string lpstrInitialDir;
    std::string lpstrTitle;
    uint32_t Flags = 0;
    std::string lpstrDefExt; // added to a name that has no extension
    LPARAM lCustData = 0;
    DLGPROC lpfnHook = nullptr;
    const DialogTemplate* lpTemplate = nullptr;
    std::vector<std::string> files; // out: every chosen path
};

// The folder on show is the current one, also afterwards unless OFN_NOCHANGEDIR is given.
bool GetOpenFileName(OPENFILENAME& request);
bool GetSaveFileName(OPENFILENAME& request);

// Colours

inline constexpr uint32_t CC_RGBINIT = 0x0001;
inline constexpr uint32_t CC_SHOWHELP = 0x0008;

using CustomColors = std::array<COLORREF, 16>;

struct CHOOSECOLOR {
    HWND hwndOwner;
    COLORREF rgbResult = 0;
    CustomColors* lpCustColors = nullptr; // additions are kept even after Cancel
    uint32_t Flags = 0;
    LPARAM lCustData = 0;
    DLGPROC lpfnHook = nullptr;
    const DialogTemplate* lpTemplate = nullptr;
};

namespace color_dialog {

inline constexpr int red_edit = 706;
inline constexpr int green_edit = 707;
inline constexpr int blue_edit = 708;
inline constexpr int sample = 709;
inline constexpr int spectrum = 710;
inline constexpr int add_button = 712;
inline constexpr int basic_colors = 720;
inline constexpr int custom_colors = 721;

DialogItem layout();

} // namespace color_dialog

bool ChooseColor(CHOOSECOLOR& request);

// Fonts

namespace font_dialog {

inline constexpr int strikeout_box = 1040;
inline constexpr int underline_box = 1041;
inline constexpr int effects_group = 1072;
inline constexpr int color_label = 1091;
inline constexpr int sample = 1092;
inline constexpr int face_combo = 1136;
inline constexpr int style_combo = 1137; // Regular, Bold, Italic, Bold Italic
inline constexpr int size_combo = 1138;
inline constexpr int color_combo = 1139;

// The three lists side by side, for templates, which may leave out any other control.
DialogItem lists();

} // namespace font_dialog

// Every font serves both the screen and the printer.
inline constexpr uint32_t CF_SCREENFONTS = 0x0001;
inline constexpr uint32_t CF_PRINTERFONTS = 0x0002;
inline constexpr uint32_t CF_SHOWHELP = 0x0004;
inline constexpr uint32_t CF_ENABLEHOOK = 0x0008;
inline constexpr uint32_t CF_ENABLETEMPLATE = 0x0010;
inline constexpr uint32_t CF_INITTOLOGFONTSTRUCT = 0x0040;
inline constexpr uint32_t CF_EFFECTS = 0x0100;

// Fills the LOGFONT* in lParam with the font that the open dialog shows.
inline constexpr unsigned WM_CHOOSEFONT_GETLOGFONT = WM_USER + 1;

struct CHOOSEFONT {
    HWND hwndOwner;
    LOGFONT* lpLogFont = nullptr; // its height is in screen pixels
    int iPointSize = 0;           // out, in tenths
    uint32_t Flags = 0;
    COLORREF rgbColors = 0;
    LPARAM lCustData = 0;
    DLGPROC lpfnHook = nullptr;
    const DialogTemplate* lpTemplate = nullptr;
};

bool ChooseFont(CHOOSEFONT& request);

} // namespace kv
