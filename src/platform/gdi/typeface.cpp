// Face names to font files, through fontconfig. The classic faces have fixed stand-ins with the same
// widths; other names are tried in WIN.INI's [FontSubstitutes] and then among the installed fonts.
#include "platform/gdi/typeface.h"

#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/kernel/thread_locale.h"

#include "platform/gdi/drawing_calls.h"
#include "platform/gdi/scaled_font.h"
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include FT_ADVANCES_H

namespace kv {
namespace {

constexpr std::string_view sans = "Liberation Sans";
constexpr std::string_view serif = "Liberation Serif";
constexpr std::string_view mono = "Liberation Mono";
constexpr uint8_t swiss = VARIABLE_PITCH | FF_SWISS;
constexpr uint8_t roman = VARIABLE_PITCH | FF_ROMAN;
constexpr uint8_t modern = FIXED_PITCH | FF_MODERN;

enum class Quirk { none, system_cell, bold_system_cell, pictographs };

struct KnownFace {
    std::string_view name;
    std::string_view family;
    uint8_t pitch_and_family;
    Quirk quirk = Quirk::none;
};

constexpr KnownFace arial{"Arial", sans, swiss};
constexpr KnownFace times{"Times New Roman", serif, roman};
constexpr KnownFace courier{"Courier New", mono, modern};

constexpr KnownFace classic_faces[] = {
    arial,
    times,
    courier,
    {"Courier", mono, modern},
    {"Fixedsys", mono, modern, Quirk::system_cell},
    {"Helv", sans, swiss},
    {"MS Sans Serif", sans, swiss},
    {"MS Serif", serif, roman},
    {"Small Fonts", sans, swiss},
    {"System", sans, swiss, Quirk::bold_system_cell},
    {"Terminal", mono, modern, Quirk::system_cell},
    {"Tms Rmn", serif, roman},
    {"Wingdings", "DejaVu Sans", VARIABLE_PITCH | FF_DECORATIVE, Quirk::pictographs},
};

// The pictographs that forms use: boxes, bullets, arrows, crosses and ticks.
constexpr std::pair<uint8_t, char32_t> pictographs[] = {
    {34, U'✂'},
    {40, U'☎'},
    {42, U'✉'},
    {70, U'☞'},
    {74, U'☺'},
    {76, U'☹'},
    {108, U'●'},
    {109, U'❍'},
    {110, U'■'},
    {111, U'□'},
    {113, U'❑'},
    {117, U'◆'},
    {159, U'•'},
    {161, U'○'},
    {167, U'▪'},
    {168, U'◻'},
    {171, U'★'},
    {216, U'➢'},
    {223, U'←'},
    {224, U'→'},
    {225, U'↑'},
    {226, U'↓'},
    {231, U'⬅'},
    {232, U'➔'},
    {233, U'⬆'},
    {234, U'⬇'},
    {239, U'⇦'},
    {240, U'⇨'},
    {241, U'⇧'},
    {242, U'⇩'},
    {251, U'✗'},
    {252, U'✓'},
    {253, U'☒'},
    {254, U'☑'},
};

struct FontconfigRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

template <typename T>
using Fc = std::unique_ptr<T, FontconfigRelease>;

// The thread that reads the fonts ahead, once there is one.
std::jthread& font_reader()
{
    static std::jthread reader;
    return reader;
}

// The caches below are never destroyed, since the font reader may still use them while the process ends. The
// configuration is, after the reader has finished: fontconfig keeps its data where a leak checker cannot follow
// it, so what it holds at the end would be reported as lost.
class Configuration {
public:
    Configuration()
        : config_(FcInitLoadConfigAndFonts())
    {
    }
    ~Configuration()
    {
        if (font_reader().joinable())
            font_reader().join();
        FcConfigDestroy(config_);
    }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    FcConfig* get() const { return config_; }

private:
    FcConfig* config_;
};

FcConfig* configuration()
{
    static const Configuration config;
    return config.get();
}

std::string text_property(FcPattern* pattern, const char* name)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, name, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

int number_property(FcPattern* pattern, const char* name)
{
    int value = 0;
    FcPatternGetInteger(pattern, name, 0, &value);
    return value;
}

// By family name; the value is its pitch and family.
const std::map<std::string, uint8_t, LessIgnoringCase>& installed_families()
{
    static const auto& families = *[] {
        auto* found = new std::map<std::string, uint8_t, LessIgnoringCase>;
        const Fc<FcPattern> outlines(FcPatternBuild(nullptr, FC_OUTLINE, FcTypeBool, FcTrue, nullptr));
        const Fc<FcObjectSet> wanted(FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr));
        if (const Fc<FcFontSet> fonts{FcFontList(configuration(), outlines.get(), wanted.get())}) {
            for (FcPattern* font : std::span(fonts->fonts, fonts->nfont)) {
                const bool fixed = number_property(font, FC_SPACING) == FC_MONO;
                found->emplace(from_utf8(text_property(font, FC_FAMILY)), fixed ? modern : VARIABLE_PITCH);
            }
        }
        return found;
    }();
    return families;
}

const KnownFace* find_classic(std::string_view name)
{
    const auto found =
        std::ranges::find_if(classic_faces, [&](auto& face) { return equals_ignoring_case(face.name, name); });
    return found == std::end(classic_faces) ? nullptr : found;
}

// The 17 of a printer face such as "Courier 17cpi", or 0.
int characters_per_inch(std::string_view name)
{
    int pitch = 0;
    if (ends_with_ignoring_case(name, "cpi"))
        std::from_chars(name.data() + name.rfind(' ') + 1, name.data() + name.size(), pitch);
    return pitch;
}

KnownFace choose_face(const LOGFONT& request)
{
    if (const KnownFace* classic = find_classic(request.lfFaceName))
        return *classic;
    const std::string name = GetProfileString("FontSubstitutes", request.lfFaceName, request.lfFaceName);
    if (const KnownFace* classic = find_classic(name))
        return *classic;
    if (const auto installed = installed_families().find(name); installed != installed_families().end())
        return {installed->first, installed->first, installed->second};

    const int family = request.lfPitchAndFamily & family_mask;
    if ((request.lfPitchAndFamily & pitch_mask) == FIXED_PITCH || family == FF_MODERN || characters_per_inch(name) > 0)
        return courier;
    return family == FF_ROMAN ? times : arial;
}

FT_Face open_font_file(std::string_view family, bool bold, bool italic)
{
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0)
        return nullptr;

    const Fc<FcPattern> wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(to_utf8(family).c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(configuration(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result{};
    const Fc<FcPattern> match(FcFontMatch(configuration(), wanted.get(), &result));
    FT_Face face = nullptr;
    if (!match
        || FT_New_Face(
               library, text_property(match.get(), FC_FILE).c_str(), number_property(match.get(), FC_INDEX), &face)
            != 0)
        return nullptr;
    return FT_IS_SCALABLE(face) ? face : nullptr;
}

char32_t character_for(uint8_t code, Quirk quirk)
{
    if (code <= ' ')
        return U' ';
    if (quirk != Quirk::pictographs)
        return to_code_point(static_cast<char>(code));
    const auto found = std::ranges::find(pictographs, code, &std::pair<uint8_t, char32_t>::first);
    return found == std::end(pictographs) ? U'□' : found->second;
}

// What one font file gives every typeface that it serves in one style.
struct OpenedFace {
    _cairo_font_face* cairo_face = nullptr;
    std::array<unsigned, 256> glyphs{};
    std::array<double, 256> advances{};
    double ascent = 0;
    double descent = 0;
    double line_gap = 0;
    double average_width = 0;
};

struct FaceKey {
    std::string family;
    bool bold = false;
    bool italic = false;
    bool pictographs = false;
    auto operator<=>(const FaceKey&) const = default;
};

void measure(OpenedFace& opened, FT_Face face, Quirk quirk)
{
    const double em = face->units_per_EM;
    for (std::size_t code = 0; code < opened.glyphs.size(); ++code) {
        opened.glyphs[code] = FT_Get_Char_Index(face, character_for(static_cast<uint8_t>(code), quirk));
        FT_Fixed advance = 0;
        FT_Get_Advance(face, opened.glyphs[code], FT_LOAD_NO_SCALE, &advance);
        opened.advances[code] = static_cast<double>(advance) / em;
    }
    opened.ascent = face->ascender / em;
    opened.descent = -face->descender / em;
    opened.line_gap = std::max(0.0, face->height / em - opened.ascent - opened.descent);

    constexpr std::string_view common_characters = "abcdefghijklmnopqrstuvwxyz ";
    opened.average_width = 0;
    for (char c : common_characters)
        opened.average_width += opened.advances[static_cast<uint8_t>(c)] / common_characters.size();
}

std::optional<OpenedFace> open_face(const FaceKey& key)
{
    FT_Face face = open_font_file(key.family, key.bold, key.italic);
    if (!face)
        return std::nullopt;
    OpenedFace opened;
    measure(opened, face, key.pictographs ? Quirk::pictographs : Quirk::none);
    opened.cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (key.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD))
        cairo_ft_font_face_set_synthesize(opened.cairo_face, CAIRO_FT_SYNTHESIZE_BOLD);
    if (key.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC))
        cairo_ft_font_face_set_synthesize(opened.cairo_face, CAIRO_FT_SYNTHESIZE_OBLIQUE);
    return opened;
}

// Matching and opening a font file takes about a millisecond, and most typefaces share a few files. Kept
// for the process, as cairo's caches refer to the faces until it ends; guarded, as the font reader opens
// the commonest while the display opens.
const std::optional<OpenedFace>& opened_face(const FaceKey& key)
{
    static std::mutex guard;
    static auto& opened = *new std::map<FaceKey, std::optional<OpenedFace>>;
    const std::scoped_lock lock(guard);
    auto found = opened.find(key);
    if (found == opened.end())
        found = opened.emplace(key, open_face(key)).first;
    return found->second;
}

// With characters of 13 pixels: a cell 8 wide, 13 above the baseline and 3 below.
void impose_system_cell(Typeface& typeface)
{
    constexpr double em = 13;
    typeface.ascent = 13 / em;
    typeface.descent = 3 / em;
    typeface.average_width = 8 / em;
    typeface.line_gap = 0;
    typeface.usual_size = em / 96;
}

Typeface load_typeface(const LOGFONT& request, bool bold)
{
    constexpr double twelve_points = 12.0 / 72;
    const KnownFace known = choose_face(request);
    // These measures stay only on a machine without any font.
    Typeface typeface{.name = std::string(known.name),
        .ascent = 0.9,
        .descent = 0.2,
        .average_width = 0.5,
        .usual_size = twelve_points,
        .bold = bold || known.quirk == Quirk::bold_system_cell,
        .italic = request.lfItalic,
        .pitch_and_family = known.pitch_and_family,
        .charset = known.quirk == Quirk::pictographs ? SYMBOL_CHARSET : ANSI_CHARSET};
    typeface.advances.fill(typeface.average_width);

    const FaceKey face{std::string(known.family), typeface.bold, typeface.italic, known.quirk == Quirk::pictographs};
    if (const std::optional<OpenedFace>& opened = opened_face(face)) {
        typeface.cairo_face = opened->cairo_face;
        typeface.glyphs = opened->glyphs;
        typeface.advances = opened->advances;
        typeface.ascent = opened->ascent;
        typeface.descent = opened->descent;
        typeface.line_gap = opened->line_gap;
        typeface.average_width = opened->average_width;
    } else {
        typeface.cairo_face = cairo_toy_font_face_create("", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    if (known.quirk == Quirk::system_cell || known.quirk == Quirk::bold_system_cell)
        impose_system_cell(typeface);
    if (const int pitch = characters_per_inch(request.lfFaceName); pitch > 0) {
        typeface.usual_size = 1 / (pitch * typeface.average_width);
        typeface.characters_per_inch = pitch;
    }
    return typeface;
}

// The sizes in which windows show most of their text, as ems in pixels, all in the sans face: 9- and 10-point
// Arial, the Gridform's and the tables' usual, whose bold at 10 points is also the system font of captions and
// menus, and 8-point MS Sans Serif. A first window draws its frame before its data, so the data's come first.
struct CommonSize {
    bool bold;
    double em;
};
constexpr CommonSize common_sizes[] = {{false, 12}, {true, 12}, {false, 13}, {true, 13}, {false, 11}};

// A glyph is hinted and drawn the first time it is shown at a size, some microseconds each, a few milliseconds
// for a first window's text. Drawn once here, the printable characters stay in cairo's caches, which are shared
// by every font of that face and size; the fonts are kept so that they do.
void draw_printable_characters(const CommonSize& size)
{
    const std::optional<OpenedFace>& face = opened_face({.family = std::string(sans), .bold = size.bold});
    if (!face)
        return;
    static auto& kept = *new std::vector<cairo_scaled_font_t*>;
    cairo_scaled_font_t* font = kept.emplace_back(make_cairo_font(face->cairo_face, size.em, size.em));
    const int side = static_cast<int>(2 * size.em);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_scaled_font(cairo, font);
    for (unsigned code = '!'; code <= '~'; ++code) {
        const cairo_glyph_t glyph{face->glyphs[code], size.em / 4, size.em};
        cairo_show_glyphs(cairo, &glyph, 1);
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

} // namespace

void start_reading_fonts()
{
    // Every window's captions, menus and controls are in the sans face, plain and bold.
    static std::once_flag started;
    std::call_once(started, [] {
        font_reader() = std::jthread([] {
            // The display may be opening beside it, and the font library reads numbers from its configuration.
            keep_c_locale();
            installed_families();
            opened_face({.family = std::string(sans)});
            opened_face({.family = std::string(sans), .bold = true});
            for (const CommonSize& size : common_sizes)
                draw_printable_characters(size);
        });
    });
}

const Typeface& find_typeface(const LOGFONT& request)
{
    constexpr int lightest_bold = 600;
    using Key = std::tuple<std::string, bool, bool, uint8_t>;
    // Never destroyed, as cairo's caches refer to the faces until the process ends.
    static auto& loaded = *new std::map<Key, Typeface>;

    const bool bold = request.lfWeight >= lightest_bold;
    const Key key{AnsiLower(request.lfFaceName), bold, request.lfItalic, request.lfPitchAndFamily};
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded.emplace(key, load_typeface(request, bold)).first;
    return found->second;
}

std::vector<FontFamily> EnumFontFamilies()
{
    std::vector<FontFamily> families;
    for (const KnownFace& face : classic_faces) {
        const uint8_t charset = face.quirk == Quirk::pictographs ? SYMBOL_CHARSET : ANSI_CHARSET;
        families.push_back({std::string(face.name), face.pitch_and_family, charset});
    }
    for (const auto& [name, pitch_and_family] : installed_families()) {
        if (!name.empty() && !find_classic(name))
            families.push_back({name, pitch_and_family});
    }
    std::ranges::sort(families, [](auto& a, auto& b) { return lstrcmp(a.name, b.name) < 0; });
    return families;
}

} // namespace kv
