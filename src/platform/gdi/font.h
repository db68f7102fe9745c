// Fonts and their metrics, in the DC's logical units. Widths are whole device pixels and add up:
// there is no kerning. The system font's cell is 8 by 16 pixels everywhere.
#pragma once

#include "platform/types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t SYMBOL_CHARSET = 2;
inline constexpr uint8_t OEM_CHARSET = 255;

inline constexpr uint8_t DEFAULT_PITCH = 0x00;
inline constexpr uint8_t FIXED_PITCH = 0x01;
inline constexpr uint8_t VARIABLE_PITCH = 0x02;
inline constexpr uint8_t pitch_mask = 0x03;

inline constexpr uint8_t FF_DONTCARE = 0x00;
inline constexpr uint8_t FF_ROMAN = 0x10;
inline constexpr uint8_t FF_SWISS = 0x20;
inline constexpr uint8_t FF_MODERN = 0x30;
inline constexpr uint8_t FF_SCRIPT = 0x40;
inline constexpr uint8_t FF_DECORATIVE = 0x50;
inline constexpr uint8_t family_mask = 0xF0;

// In tmPitchAndFamily
inline constexpr uint8_t tmpf_variable_pitch = 0x01;
inline constexpr uint8_t TMPF_TRUETYPE = 0x04;

struct LOGFONT {
    int lfHeight = 0;     // of the cell; if negative, of the characters; 0 is 12 points
    int lfWidth = 0;      // the average; 0 is the face's own
    int lfEscapement = 0; // tenths of a degree, anticlockwise
    int lfOrientation = 0;
    int lfWeight = FW_DONTCARE;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    uint8_t lfCharSet = ANSI_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = DEFAULT_PITCH;
    std::string lfFaceName;

    bool operator==(const LOGFONT&) const = default;
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = FW_NORMAL;
    int tmOverhang = 0;
    bool tmItalic = false;
    bool tmUnderlined = false;
    bool tmStruckOut = false;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = ANSI_CHARSET;
};

HFONT CreateFontIndirect(const LOGFONT& font);
bool GetObject(HFONT font, LOGFONT& description);

TEXTMETRIC GetTextMetrics(HDC dc);
// The face asked for if it can be had, otherwise the one that stands in.
std::string GetTextFace(HDC dc);
SIZE GetTextExtent(HDC dc, std::string_view text);
bool GetCharWidth(HDC dc, unsigned first, unsigned last, std::span<int> widths);

struct FontFamily {
    std::string name;
    uint8_t pitch_and_family = DEFAULT_PITCH; // as in a LOGFONT
    uint8_t charset = ANSI_CHARSET;
};

// The classic faces and the installed ones, in name order. All scale, on screen and on paper.
std::vector<FontFamily> EnumFontFamilies();

} // namespace kv
