// The ids of the graph dialogs' controls.
#pragma once

namespace kv::bgr_control {

// Posted by a dialog to itself, with the id of the field that is wrong.
inline constexpr int complaint = 1550;

// Definition
inline constexpr int name = 1512;
inline constexpr int legend = 1517;
inline constexpr int overlap = 1527;
inline constexpr int spacing = 1528;
inline constexpr int title = 1529;
inline constexpr int title_button = 1535;
inline constexpr int legend_button = 1536;
inline constexpr int category_button = 1537;
inline constexpr int value_button = 1538;
inline constexpr int series_button = 1539;
// Each dialog hands its own help id to the BgrDialog constructor together with a help topic, so
// the Help button needs no case in on_command.
inline constexpr int definition_help = 1543;
inline constexpr int view_button = 1545;
inline constexpr int definition_preview = 1547;
inline constexpr int type_button = 1553;

// 3D options
inline constexpr int view_preview = 1608;
inline constexpr int view_help = 1613;
inline constexpr int elevation_bar = 1614;
inline constexpr int rotation_bar = 1615;
inline constexpr int perspective_bar = 1616;
inline constexpr int depth = 1619;
inline constexpr int depth_bar = 1622;

// Axis
inline constexpr int axis_help = 1701;
// This button and the next open the same text dialog. They differ in the text code they start
// from, to which the number of the axis is added.
inline constexpr int values_text_button = 1702;
inline constexpr int label_text_button = 1703;
inline constexpr int axis_label = 1710;
// The state of this box decides whether round_to or the pair minimum and maximum can be edited on
// a numeric axis.
inline constexpr int autoscale = 1712;
inline constexpr int scale = 1713;
inline constexpr int value_type = 1714;
inline constexpr int maximum = 1715;
inline constexpr int minimum = 1716;
inline constexpr int round_to = 1717;
inline constexpr int major_divisions = 1721;
inline constexpr int major_ticks = 1722;
inline constexpr int drop_lines = 1723;
inline constexpr int major_grid = 1724;
inline constexpr int minor_divisions = 1731;
inline constexpr int minor_ticks = 1732;
inline constexpr int minor_grid = 1734;
inline constexpr int primary_line = 1741;
inline constexpr int secondary_line = 1742;
inline constexpr int frame_line = 1743;
inline constexpr int origin_line = 1744;
inline constexpr int shade_back_edge = 1745;

// Gallery
inline constexpr int gallery_help = 1804;
// The gallery adds an entry's index to this id, and subtracts it again when a button reports. Its
// 17 entries take 1850 to 1866, so those ids must stay free for them, and the range must remain
// unbroken.
inline constexpr int first_type = 1850;

// Text
inline constexpr int text_help = 1901;
inline constexpr int format_button = 1902;
inline constexpr int text_color = 1910;
inline constexpr int background_color = 1911;
inline constexpr int alignment = 1912;
inline constexpr int rotation = 1913;
inline constexpr int auto_size = 1914;
inline constexpr int format = 1915;
inline constexpr int text_sample = 1916;

// Save
inline constexpr int headers = 2002;

} // namespace kv::bgr_control
