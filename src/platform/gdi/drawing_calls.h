// The drawing libraries (cairo, fontconfig and FreeType) are loaded when something first draws, measures
// text or works with a region, so that a program that never does starts without them and all that they
// bring. Every call of theirs in the platform goes through the table below, which this header puts in
// place of their names; it is included instead of their own headers.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace kv {

// clang-format off
#define KV_DRAWING_CALLS(X) \
    X(FT_Get_Advance) \
    X(FT_Get_Char_Index) \
    X(FT_Init_FreeType) \
    X(FT_New_Face) \
    X(FcConfigDestroy) \
    X(FcConfigSubstitute) \
    X(FcDefaultSubstitute) \
    X(FcFontList) \
    X(FcFontMatch) \
    X(FcFontSetDestroy) \
    X(FcInitLoadConfigAndFonts) \
    X(FcObjectSetBuild) \
    X(FcObjectSetDestroy) \
    X(FcPatternAddBool) \
    X(FcPatternAddInteger) \
    X(FcPatternAddString) \
    X(FcPatternBuild) \
    X(FcPatternCreate) \
    X(FcPatternDestroy) \
    X(FcPatternGetInteger) \
    X(FcPatternGetString) \
    X(cairo_arc) \
    X(cairo_clip) \
    X(cairo_clip_extents) \
    X(cairo_close_path) \
    X(cairo_create) \
    X(cairo_destroy) \
    X(cairo_fill) \
    X(cairo_fill_preserve) \
    X(cairo_font_options_create) \
    X(cairo_font_options_destroy) \
    X(cairo_font_options_set_antialias) \
    X(cairo_font_options_set_hint_style) \
    X(cairo_ft_font_face_create_for_ft_face) \
    X(cairo_ft_font_face_set_synthesize) \
    X(cairo_get_source) \
    X(cairo_image_surface_create) \
    X(cairo_image_surface_create_for_data) \
    X(cairo_image_surface_create_from_png_stream) \
    X(cairo_image_surface_get_data) \
    X(cairo_image_surface_get_height) \
    X(cairo_image_surface_get_width) \
    X(cairo_line_to) \
    X(cairo_matrix_init_identity) \
    X(cairo_matrix_init_scale) \
    X(cairo_matrix_translate) \
    X(cairo_paint) \
    X(cairo_pattern_destroy) \
    X(cairo_pattern_set_extend) \
    X(cairo_pattern_set_filter) \
    X(cairo_pattern_set_matrix) \
    X(cairo_pdf_surface_create_for_stream) \
    X(cairo_pdf_surface_set_metadata) \
    X(cairo_rectangle) \
    X(cairo_region_contains_point) \
    X(cairo_region_contains_rectangle) \
    X(cairo_region_copy) \
    X(cairo_region_create) \
    X(cairo_region_create_rectangle) \
    X(cairo_region_create_rectangles) \
    X(cairo_region_destroy) \
    X(cairo_region_equal) \
    X(cairo_region_get_extents) \
    X(cairo_region_get_rectangle) \
    X(cairo_region_intersect) \
    X(cairo_region_is_empty) \
    X(cairo_region_num_rectangles) \
    X(cairo_region_subtract) \
    X(cairo_region_translate) \
    X(cairo_region_union) \
    X(cairo_region_xor) \
    X(cairo_restore) \
    X(cairo_rotate) \
    X(cairo_save) \
    X(cairo_scale) \
    X(cairo_scaled_font_create) \
    X(cairo_scaled_font_destroy) \
    X(cairo_set_dash) \
    X(cairo_set_fill_rule) \
    X(cairo_set_line_cap) \
    X(cairo_set_line_join) \
    X(cairo_set_line_width) \
    X(cairo_set_operator) \
    X(cairo_set_scaled_font) \
    X(cairo_set_source_rgb) \
    X(cairo_set_source_rgba) \
    X(cairo_set_source_surface) \
    X(cairo_show_glyphs) \
    X(cairo_status) \
    X(cairo_stroke) \
    X(cairo_stroke_preserve) \
    X(cairo_surface_destroy) \
    X(cairo_surface_finish) \
    X(cairo_surface_mark_dirty) \
    X(cairo_surface_show_page) \
    X(cairo_surface_status) \
    X(cairo_surface_write_to_png_stream) \
    X(cairo_toy_font_face_create) \
    X(cairo_translate)
// clang-format on

struct DrawingCalls {
// The type comes from the library's own declaration, so arguments are still checked, and decltype
// evaluates nothing, so no link to the library arises. The underscore keeps the member's name
// apart from the macros below, which would otherwise replace it.
#define KV_DRAWING_MEMBER(name) decltype(&::name) name##_ = nullptr;
    // One pointer for each name in the list, null until load_drawing_calls fills it. This must
    // stay above the macros below: after them the global names would no longer mean the library's
    // declarations.
    KV_DRAWING_CALLS(KV_DRAWING_MEMBER)
#undef KV_DRAWING_MEMBER
};

// Loaded on the first call; a library or a call that is missing ends the process with a message that says which.
const DrawingCalls& drawing_calls();

} // namespace kv

// clang-format off
#define FT_Get_Advance (::kv::drawing_calls().FT_Get_Advance_)
// These macros take no parameters, so a name works both in a call and as a plain function pointer,
// for instance as a deleter. It is a value read at run time, though, and cannot serve as a
// template argument. This call gives 0 for a character the font lacks.
#define FT_Get_Char_Index (::kv::drawing_calls().FT_Get_Char_Index_)
// Must succeed before FT_New_Face, which needs the library handle it fills in. FreeType reports
// success as 0, the reverse of fontconfig's booleans.
#define FT_Init_FreeType (::kv::drawing_calls().FT_Init_FreeType_)
#define FT_New_Face (::kv::drawing_calls().FT_New_Face_)
#define FcConfigDestroy (::kv::drawing_calls().FcConfigDestroy_)
// Matching expects both substitutions, this one and FcDefaultSubstitute, to have been applied to
// the pattern first; without them FcFontMatch may choose badly.
#define FcConfigSubstitute (::kv::drawing_calls().FcConfigSubstitute_)
#define FcDefaultSubstitute (::kv::drawing_calls().FcDefaultSubstitute_)
// The caller owns the returned set and frees it with FcFontSetDestroy, which takes its patterns
// along; they must not be destroyed one by one.
#define FcFontList (::kv::drawing_calls().FcFontList_)
// Gives a new pattern that the caller must destroy, separately from the one that was asked for.
#define FcFontMatch (::kv::drawing_calls().FcFontMatch_)
#define FcFontSetDestroy (::kv::drawing_calls().FcFontSetDestroy_)
// The configuration returned belongs to the caller and ends with FcConfigDestroy.
#define FcInitLoadConfigAndFonts (::kv::drawing_calls().FcInitLoadConfigAndFonts_)
// Takes a variable number of arguments closed by a null pointer. The table's pointer keeps that
// signature, so the call is made in the right way. FcPatternBuild works alike.
#define FcObjectSetBuild (::kv::drawing_calls().FcObjectSetBuild_)
#define FcObjectSetDestroy (::kv::drawing_calls().FcObjectSetDestroy_)
#define FcPatternAddBool (::kv::drawing_calls().FcPatternAddBool_)
#define FcPatternAddInteger (::kv::drawing_calls().FcPatternAddInteger_)
// The pattern keeps its own copy, so the string passed in may go away afterwards.
#define FcPatternAddString (::kv::drawing_calls().FcPatternAddString_)
#define FcPatternBuild (::kv::drawing_calls().FcPatternBuild_)
#define FcPatternCreate (::kv::drawing_calls().FcPatternCreate_)
#define FcPatternDestroy (::kv::drawing_calls().FcPatternDestroy_)
#define FcPatternGetInteger (::kv::drawing_calls().FcPatternGetInteger_)
// The string handed out belongs to the pattern: it must not be freed, and must be copied if it is
// to outlive the pattern.
#define FcPatternGetString (::kv::drawing_calls().FcPatternGetString_)
// Angles are in radians and grow from the x axis toward positive y, so clockwise on a surface
// whose y runs down. If there is a current point, a straight line joins it to the start of the
// arc.
#define cairo_arc (::kv::drawing_calls().cairo_arc_)
// Can only narrow the clip, and uses up the path. To widen it again, bracket it with cairo_save
// and cairo_restore.
#define cairo_clip (::kv::drawing_calls().cairo_clip_)
#define cairo_clip_extents (::kv::drawing_calls().cairo_clip_extents_)
#define cairo_close_path (::kv::drawing_calls().cairo_close_path_)
// The context holds its own reference to the surface, so the caller still has to release its own.
// Failure yields a context in an error state, not null.
#define cairo_create (::kv::drawing_calls().cairo_create_)
#define cairo_destroy (::kv::drawing_calls().cairo_destroy_)
// Clears the path afterwards; cairo_fill_preserve keeps it for a stroke of the same outline. The
// preprocessor replaces whole names only, so the shorter macro does not disturb the longer.
#define cairo_fill (::kv::drawing_calls().cairo_fill_)
#define cairo_fill_preserve (::kv::drawing_calls().cairo_fill_preserve_)
#define cairo_font_options_create (::kv::drawing_calls().cairo_font_options_create_)
#define cairo_font_options_destroy (::kv::drawing_calls().cairo_font_options_destroy_)
#define cairo_font_options_set_antialias (::kv::drawing_calls().cairo_font_options_set_antialias_)
#define cairo_font_options_set_hint_style (::kv::drawing_calls().cairo_font_options_set_hint_style_)
// The FreeType face is not copied and must stay open until cairo has dropped its last use of the
// font face, which can be later than the caller's own release.
#define cairo_ft_font_face_create_for_ft_face (::kv::drawing_calls().cairo_ft_font_face_create_for_ft_face_)
#define cairo_ft_font_face_set_synthesize (::kv::drawing_calls().cairo_ft_font_face_set_synthesize_)
// A borrowed pattern: the context owns it, so the caller must not destroy it.
#define cairo_get_source (::kv::drawing_calls().cairo_get_source_)
#define cairo_image_surface_create (::kv::drawing_calls().cairo_image_surface_create_)
// Cairo draws straight into the caller's memory, which must outlive the surface and is not freed
// by it.
#define cairo_image_surface_create_for_data (::kv::drawing_calls().cairo_image_surface_create_for_data_)
#define cairo_image_surface_create_from_png_stream (::kv::drawing_calls().cairo_image_surface_create_from_png_stream_)
#define cairo_image_surface_get_data (::kv::drawing_calls().cairo_image_surface_get_data_)
#define cairo_image_surface_get_height (::kv::drawing_calls().cairo_image_surface_get_height_)
#define cairo_image_surface_get_width (::kv::drawing_calls().cairo_image_surface_get_width_)
#define cairo_line_to (::kv::drawing_calls().cairo_line_to_)
#define cairo_matrix_init_identity (::kv::drawing_calls().cairo_matrix_init_identity_)
#define cairo_matrix_init_scale (::kv::drawing_calls().cairo_matrix_init_scale_)
#define cairo_matrix_translate (::kv::drawing_calls().cairo_matrix_translate_)
#define cairo_paint (::kv::drawing_calls().cairo_paint_)
#define cairo_pattern_destroy (::kv::drawing_calls().cairo_pattern_destroy_)
// Decides what lies outside the source image: by default nothing, while repeating makes a tile of
// it.
#define cairo_pattern_set_extend (::kv::drawing_calls().cairo_pattern_set_extend_)
#define cairo_pattern_set_filter (::kv::drawing_calls().cairo_pattern_set_filter_)
// The matrix leads from user space to the pattern, the reverse of what one expects: to show an
// image at twice its size, scale by 0.5.
#define cairo_pattern_set_matrix (::kv::drawing_calls().cairo_pattern_set_matrix_)
// Sizes are in points, 72 to the inch. Output goes to the callback piece by piece, so whatever the
// callback writes to must last until the surface is finished.
#define cairo_pdf_surface_create_for_stream (::kv::drawing_calls().cairo_pdf_surface_create_for_stream_)
#define cairo_pdf_surface_set_metadata (::kv::drawing_calls().cairo_pdf_surface_set_metadata_)
#define cairo_rectangle (::kv::drawing_calls().cairo_rectangle_)
#define cairo_region_contains_point (::kv::drawing_calls().cairo_region_contains_point_)
// Answers in, out or partly, so the result must be compared and not used as a boolean.
#define cairo_region_contains_rectangle (::kv::drawing_calls().cairo_region_contains_rectangle_)
#define cairo_region_copy (::kv::drawing_calls().cairo_region_copy_)
#define cairo_region_create (::kv::drawing_calls().cairo_region_create_)
#define cairo_region_create_rectangle (::kv::drawing_calls().cairo_region_create_rectangle_)
// The rectangles may overlap; the region is their union.
#define cairo_region_create_rectangles (::kv::drawing_calls().cairo_region_create_rectangles_)
#define cairo_region_destroy (::kv::drawing_calls().cairo_region_destroy_)
#define cairo_region_equal (::kv::drawing_calls().cairo_region_equal_)
#define cairo_region_get_extents (::kv::drawing_calls().cairo_region_get_extents_)
#define cairo_region_get_rectangle (::kv::drawing_calls().cairo_region_get_rectangle_)
// Changes its first argument in place, as subtract, union and xor do, so a region still needed
// must first go through cairo_region_copy.
#define cairo_region_intersect (::kv::drawing_calls().cairo_region_intersect_)
#define cairo_region_is_empty (::kv::drawing_calls().cairo_region_is_empty_)
#define cairo_region_num_rectangles (::kv::drawing_calls().cairo_region_num_rectangles_)
#define cairo_region_subtract (::kv::drawing_calls().cairo_region_subtract_)
#define cairo_region_translate (::kv::drawing_calls().cairo_region_translate_)
#define cairo_region_union (::kv::drawing_calls().cairo_region_union_)
#define cairo_region_xor (::kv::drawing_calls().cairo_region_xor_)
#define cairo_restore (::kv::drawing_calls().cairo_restore_)
#define cairo_rotate (::kv::drawing_calls().cairo_rotate_)
// Each save needs its own cairo_restore, and pairs may nest. Clip, transformation, source and line
// settings come back, but not the path.
#define cairo_save (::kv::drawing_calls().cairo_save_)
#define cairo_scale (::kv::drawing_calls().cairo_scale_)
#define cairo_scaled_font_create (::kv::drawing_calls().cairo_scaled_font_create_)
#define cairo_scaled_font_destroy (::kv::drawing_calls().cairo_scaled_font_destroy_)
#define cairo_set_dash (::kv::drawing_calls().cairo_set_dash_)
#define cairo_set_fill_rule (::kv::drawing_calls().cairo_set_fill_rule_)
#define cairo_set_line_cap (::kv::drawing_calls().cairo_set_line_cap_)
#define cairo_set_line_join (::kv::drawing_calls().cairo_set_line_join_)
// The width is in user units and is scaled by the transformation in force when the stroke is made,
// not when this is called.
#define cairo_set_line_width (::kv::drawing_calls().cairo_set_line_width_)
#define cairo_set_operator (::kv::drawing_calls().cairo_set_operator_)
#define cairo_set_scaled_font (::kv::drawing_calls().cairo_set_scaled_font_)
// Components run from 0 to 1, so a byte must be divided by 255: 51 becomes 0.2.
#define cairo_set_source_rgb (::kv::drawing_calls().cairo_set_source_rgb_)
#define cairo_set_source_rgba (::kv::drawing_calls().cairo_set_source_rgba_)
#define cairo_set_source_surface (::kv::drawing_calls().cairo_set_source_surface_)
// Each glyph carries its own position in user space, not an advance from the one before.
#define cairo_show_glyphs (::kv::drawing_calls().cairo_show_glyphs_)
// An error sticks to the context and turns later drawing into nothing, so one check after a series
// of calls is enough.
#define cairo_status (::kv::drawing_calls().cairo_status_)
#define cairo_stroke (::kv::drawing_calls().cairo_stroke_)
#define cairo_stroke_preserve (::kv::drawing_calls().cairo_stroke_preserve_)
#define cairo_surface_destroy (::kv::drawing_calls().cairo_surface_destroy_)
// Writes out what is pending, which for a PDF includes the end of the document. No drawing may
// follow.
#define cairo_surface_finish (::kv::drawing_calls().cairo_surface_finish_)
// Needed after pixels are written directly into a surface's memory, or cairo may go on using what
// it had cached.
#define cairo_surface_mark_dirty (::kv::drawing_calls().cairo_surface_mark_dirty_)
#define cairo_surface_show_page (::kv::drawing_calls().cairo_surface_show_page_)
#define cairo_surface_status (::kv::drawing_calls().cairo_surface_status_)
#define cairo_surface_write_to_png_stream (::kv::drawing_calls().cairo_surface_write_to_png_stream_)
#define cairo_toy_font_face_create (::kv::drawing_calls().cairo_toy_font_face_create_)
// A further library function needs an entry in the list and a macro here. With the macro alone the
// member is missing and its use does not compile; with the list alone, calls bypass the table.
#define cairo_translate (::kv::drawing_calls().cairo_translate_)
// clang-format on
