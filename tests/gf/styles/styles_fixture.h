// A Gridform in a window of its own, and short ways to write its source. Measures are pixels.
#pragma once

#include "gf/definition/definition_fixture.h"
#include "platform/gdi/printer.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"
#include "support/printed_file.h"

#include <fmt/core.h>

namespace kv::test {

// `head` is the clause up to its place, such as "column(id=1" or "text(band=header text='Name'".
inline std::string placed(std::string_view head, int x, int y, int width, int height = 16)
{
    return fmt::format(R"({} x="{}" y="{}" width="{}" height="{}" font.face="Arial" font.height="-9"))"
                       "\n",
        head, x, y, width, height);
}

// The words of the last document in reading order, each followed by a blank, and each page by "|".
inline std::string printed_words()
{
    return on_printed_file("pdftotext -layout",
        R"(- | tr -s ' \n' ' ' | tr '\f' '|')"
        " | sed 's/^ //; s/| /|/g' | tr -d '\\n'");
}

// One of its pages as a PNG file, at the screen's resolution.
inline std::string printed_page(int page = 1)
{
    return on_printed_file(fmt::format("pdftoppm -png -r 96 -f {0} -l {0}", page));
}

class StylesTest : public testing::Test {
protected:
    void open(const std::string& source, SIZE size = {560, 300}, uint32_t style = 0)
    {
        host.emplace(source, size, style);
        instance = host->instance;
        window = host->control;
    }

    UiDriver& ui() { return host->ui; }
    std::string describe(std::string_view request) { return host->describe(request); }
    void modify(std::string_view text) { EXPECT_EQ(host->modify(text), "") << text; }

    std::optional<GridformHost> host;
    GfHandle instance;
    HWND window;
};

} // namespace kv::test
