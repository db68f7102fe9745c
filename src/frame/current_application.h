// The application the environment works on: its object, the library that holds it, and what its
// painter keeps beside it in that library (the icon, the default fonts and colours).
//
// The painter-properties entry ("name.pra") is stored as it always was, 337 bytes, and has one codec
// here. An entry of any other size is refused, never read in part.
#pragma once

#include "shared/byte_stream.h"
#include "typedefs/ids.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// A colour of the graphs' kind: an RGB value, or a flag in the high word for a system colour.
using PaColor = std::uint32_t;
inline constexpr PaColor pa_window_color = 0x40000000;
inline constexpr PaColor pa_workspace_color = 0x10000000;

struct PaFont {
    std::int16_t height = 0; // negative: points; positive: cell height
    std::uint16_t weight = 400;
    bool italic = false;
    bool underline = false;
    std::uint8_t char_set = 0;
    std::uint8_t pitch_and_family = 0x22;
    std::string face;

    friend bool operator==(const PaFont&, const PaFont&) = default;
};

enum class PaFontRole : std::uint8_t { text, data, headings, labels };
inline constexpr std::size_t pa_font_count = 4;
using PaFonts = std::array<PaFont, pa_font_count>;

// The context's current application, read by every painter and dialog.
struct PaCurrentApplication {
    std::string name;
    std::string icon_name; // a file, a stock name ending in '!', or empty
    std::string library;
    PaFonts fonts;
    PaColor text_color = 0;
    PaColor background_color = pa_window_color;
    ObClassId class_id; // none for a release 2 application that is still to be migrated
};

// The application open in the application painter, which owns it. From the time it is made current
// its group is locked.
struct PaApplication {
    bool modified = false;            // the icon, fonts or search path changed since the last save
    bool library_just_chosen = false; // by New or Save As
    bool scripts_changed = false;     // the script painter came back; Save regenerates the source
    std::string name;
    std::string icon_name;
    std::string library;
    PaColor background_color = 0;
    PaColor text_color = 0;
    PaFonts fonts;
    std::optional<std::string> edited_search_path; // chosen and not yet saved
    std::string stored_search_path;                // as read from the profile at the open
    ObClassId class_id;
};

// The painter-properties entry.
struct PaPainterProperties {
    std::string icon_name;
    PaFonts fonts;
    PaColor text_color = 0;
    PaColor background_color = 0;

    friend bool operator==(const PaPainterProperties&, const PaPainterProperties&) = default;
};

inline constexpr std::size_t pa_properties_size = 337;
inline constexpr std::size_t pa_icon_name_limit = 160;
inline constexpr std::size_t pa_face_name_limit = 31;
inline constexpr std::string_view pa_properties_suffix = ".pra";

// Nothing for an entry that is not exactly 337 bytes.
std::optional<PaPainterProperties> pa_read_properties(ByteSpan entry);
// Nothing when a name is too long for its field, which would otherwise be cut.
std::optional<Bytes> pa_write_properties(const PaPainterProperties& properties);

} // namespace kv
