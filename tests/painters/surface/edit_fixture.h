// A painted window on screen: a main window that hands its commands to the sheet's dispatcher, a
// painter window, and the surface with the grid on and its style dialogs, worked through the test driver.
#pragma once

#include "surface_fixture.h"

#include "painters/surface/sheet.h"
#include "support/ui_driver.h"

#include <vector>

namespace kv::test {

class EditedSurface {
public:
    explicit EditedSurface(SIZE surface_size = {560, 400}, SIZE main_size = {640, 480}, std::string library = {});
    ~EditedSurface();

    // Chooses the tool as the menu would, and clicks it onto the surface.
    KvwsControl& place(int tool, POINT at, unsigned modifiers = no_modifiers);
    void command(int id);
    // The control's window rectangle in surface coordinates.
    RECT rect_of(const KvwsControl& control) const;
    // Every pixel of the surface with its controls, as the screen shows it.
    std::vector<COLORREF> pixels();
    // The pixels now, and after the whole surface has been painted again from its records.
    void expect_no_stray_pixels(std::string_view when);

    PaintedObject painted;
    KvwsSheet& sheet = painted.sheet;
    UiDriver ui;
    HWND main;
    HWND painter;
    HWND surface;
};

} // namespace kv::test
