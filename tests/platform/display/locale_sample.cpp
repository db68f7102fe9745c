// Prints a number over and over while the display opens beside it, then says each way that it came out, and
// whether the desktop was reached. Last, it prints the number in the user's locale, to show that one differs.
#include "platform/display/display.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <set>
#include <string>

int main()
{
    kv::open_display_early();
    // Far longer than the display takes to open.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::set<std::string> printed;
    while (std::chrono::steady_clock::now() < until) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        printed.insert(text);
    }
    const bool attended = kv::display().is_attended();
    for (const std::string& text : printed)
        std::printf("while opening: %s\n", text.c_str());
    std::printf("attended: %s\n", attended ? "yes" : "no");
    std::setlocale(LC_ALL, "");
    std::printf("in the user's locale: %.1f\n", 0.5);
}
