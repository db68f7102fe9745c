// The script editor must keep up with long scripts: typing at the end of one, and changing every
// occurrence of a name, cost what they change, not what the script holds. Painting is included.
#include "painters/script/editor/find_replace.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/sheet.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/ratio.h"

#include <string>

namespace kv::bench {
namespace {

constexpr int occurrences = 20;

std::string script(int lines)
{
    std::string text;
    for (int line = 0; line < lines; ++line)
        text += line % (lines / occurrences) == 0 ? "total = total + discount * quantity\r\n"
                                                  : "total = total + price * quantity\r\n";
    return text;
}

struct Editor {
    explicit Editor(int lines)
    {
        ps_init_library();
        window = CreateWindow(script_editor_class, "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, {});
        edit = GetDlgItem(window, script_edit_id);
        SetWindowText(edit, script(lines));
        SetFocus(edit);
        UpdateWindow(window);
    }
    ~Editor() { DestroyWindow(window); }

    HWND window;
    HWND edit;
};

// Types a line at the end of the editor's script and takes it back, fifty times.
void type_at_end(const Editor& editor)
{
    SetFocus(editor.edit);
    edit_select(editor.edit, INT32_MAX, INT32_MAX);
    for (int round = 0; round < 50; ++round) {
        for (char key : std::string_view("n = n + 1\r\b\b\b\b\b\b\b\b\b\b")) {
            SendMessage(editor.edit, WM_KEYDOWN, key == '\b' ? VK_BACK : key == '\r' ? VK_RETURN : 'N');
            SendMessage(editor.edit, WM_CHAR, key);
            SendMessage(editor.edit, WM_KEYUP, key == '\b' ? VK_BACK : key == '\r' ? VK_RETURN : 'N');
            UpdateWindow(editor.window);
        }
    }
}

double replacing_seconds(int lines)
{
    Editor editor(lines);
    PsSheet sheet;
    sheet.editor = editor.edit;
    sheet.editor_window = editor.window;
    sheet.find_text = "discount";
    sheet.replace_text = "rebate";
    const std::string text = script(lines);
    return seconds(
        [&] {
            ps_replace_matches(sheet, ps_replace_everything);
            UpdateWindow(editor.window);
        },
        5,
        [&] {
            SetWindowText(editor.edit, text);
            UpdateWindow(editor.window);
        });
}

} // namespace

void run_benchmarks()
{
    {
        // Both editors are open at once and take turns, so that both meet the same load.
        const Editor many(20000);
        const Editor few(200);
        const MedianPair typed = side_by_side_shortest([&] { type_at_end(many); }, [&] { type_at_end(few); });
        report_ratio("typing at the end of a script, 20,000 lines against 200", typed.measured, typed.baseline, 2);
    }
    report_ratio("changing all of a name in a script, 20,000 lines against 200", replacing_seconds(20000),
        replacing_seconds(200), 2);
}

} // namespace kv::bench
