/*
 * Runs graph, printing and file dialog builtins from scripts against a live window and checks what
 * comes back. The fixture opens a window with a pie graph and points the script global g at it;
 * job, path and name carry state from one script to the next. Steps in a list build on those
 * before them, so their order matters. What a return value can't show is read from the screen, a
 * saved file or the printed output.
 */
#include "platform/commdlg/common_dialogs.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/window.h"
#include "support/app_fixture.h"
#include "support/printed_file.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

struct Step {
    const char* expression;
    const char* value;
    // Run before the expression is evaluated, so a step can act first and then read the effect.
    const char* statements = "";
};

class EngineBuiltins : public testing::Test {
protected:
    void SetUp() override
    {
        app.start("Open(w_main)\ng = w_main.gr_1",
            {window_source("w_main", main_window,
                {{"gr_1", "graph",
                    at(10, 10, 400, 260) + "grGraphType GraphType=PieGraph!\nlong BackColor=16777215"}})},
            "graph g\nint job\nstring path, name");
    }

    void check(std::initializer_list<Step> steps)
    {
        for (const Step& step : steps)
            EXPECT_EQ(app.eval(step.expression, step.statements), step.value) << step.expression;
    }

    AppFixture app;
};

TEST_F(EngineBuiltins, AScriptFillsAGraphAndStylesIt)
{
    check({
        {"g.grAddSeries('Sales')", "1"},
        {"g.grAddData(1, 30, 'North')", "1"},
        {"g.grAddData(1, 10, 'South')", "2"},
        {"g.grAddCategory('North')", "1"},
        {"g.grGetData(1, 2)", "15", "g.grModifyData(1, 2, 15)"},
        {"g.grSetDataStyle(1, 1, ForegroundColor!, 255)", "1"},
        {"color", "255", "long color\ng.grDataStyle(1, 1, ForegroundColor!, color)"},
    });
    const HWND graph = app.window("g");
    app.ui.screenshot("graph_control", graph);
    // Color 255 is pure red, so the first red pixel along y 130 belongs to the slice for North.
    // The extra 5 moves the pointer off the slice's edge.
    POINT red{0, 130};
    while (red.x < 400 && app.ui.pixel(graph, red) != RGB(255, 0, 0))
        red.x += 10;
    app.ui.move_mouse(graph, red + POINT{5, 0});
    // The import adds series 2, Costs, and category 3, West; category 9 contributes an empty
    // string, which gives CostsWest. The save has to come before the last reset, which empties the
    // graph.
    check({
        {"kind = PartItem! and s = 1 and p = 1", "true",
            "int s, p\ngrObjectKind kind\nkind = g.grObjectAtPointer(s, p)"},
        {"fill = Diamond!", "true",
            "FillPattern fill\ng.grSetSeriesStyle('Sales', Diamond!)\ng.grSeriesStyle('Sales', fill)"},
        {"line = Dot!", "true", "LineStyle line\ng.grSetDataStyle(1, 2, Dot!)\ng.grDataStyle(1, 2, line)"},
        {"g.grImportString('Costs~tNorth~t5~r~nCosts~tWest~t6')", "2"},
        {"g.grSeriesName(2) + g.grCategoryName(3) + g.grCategoryName(9)", "CostsWest"},
        {"g.grDeleteSeries('nobody')", "-1"},
        {"g.grAddCategory('West')", "3"},
        {"g.grReset(9)", "-1"},
        {"g.grDataCount('Sales')", "1", "g.grDeleteCategory('South')"},
        {"g.grSaveAs('graph.csv', CSV!, false)", "1"},
        {"g.grSeriesCount()", "0", "g.grReset(ResetAll!)"},
    });
    EXPECT_NE(run_command("cat graph.csv").output.find("West"), std::string::npos);

    // The graph covers x 10 to 410 and y 10 to 270, so this point misses it. The variables start
    // at 5 so that the zeros prove they were written.
    app.ui.move_mouse(app.window("w_main"), {470, 300});
    check({{"IsNull(kind) and s = 0 and p = 0", "true",
        "int s, p\ns = 5\np = 5\ngrObjectKind kind\nkind = g.grObjectAtPointer(s, p)"}});
}

TEST_F(EngineBuiltins, AScriptPrintsAJobOfItsOwn)
{
    // A fixed font makes iii as wide as MMM. Print with a tab of 3000 after its text stays on the
    // line at x 3000; without one it returns x to 0 and moves y down.
    check({
        {"job > 0", "true", "job = PrintOpen('Letter')"},
        {"PrintDefineFont(job, 9, '', 0, 0, Default!, AnyFont!, false, false)", "-1"},
        {"PrintDefineFont(job, 1, 'Nameless', -12, 400, Fixed!, Modern!, false, false)", "1"},
        {"PrintWidth(job, 'iii') = PrintWidth(job, 'MMM')", "true", "PrintSetFont(job, 1)"},
        {"PrintX(job)", "3000", "Print(job, 'Dear', 3000)"},
        {"PrintX(job) = 0 and PrintY(job) > 0", "true", "Print(job, 4000, 'reader')"},
        {"PrintText(job, 'Yours', 1000, 5000) > 1000", "true"},
        {"PrintSetSpacing(job, 1.5) + PrintRect(job, 0, 0, 900, 900, 10) + PrintLine(job, 0, 0, 9, 9, 1)", "3"},
        {"PrintBitmap(job, 'missing.bmp', 0, 0, 0, 0)", "-1"},
        {"PrintSend(job, '', 0)", "-1"},
        {"PrintClose(job)", "1"},
        {"Print(job, 'late')", "-1"},
    });
    const std::string text = on_printed_file("pdftotext", "-");
    for (const char* word : {"Dear", "reader", "Yours"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST_F(EngineBuiltins, AJobLeftOpenIsWrittenWhenItsWindowCloses)
{
    // No PrintClose follows, so closing the window has to finish the file, which is named after
    // the job.
    check({{"job > 0", "true", "job = PrintOpen('Left Open')\nPrint(job, 'unfinished business')"}});
    app.run("Close(w_main)");
    EXPECT_EQ(path_file_name(last_printed_file()), "Left Open.pdf");
    EXPECT_NE(on_printed_file("pdftotext", "-").find("unfinished business"), std::string::npos);
    EXPECT_EQ(app.eval("Print(job, 'late')"), "-1") << "the close ended the job";
}

TEST_F(EngineBuiltins, TheFileDialogsFillTheirVariablesOnlyAfterOK)
{
    app.run("path = 'draft'\nnote(String(GetFileSaveName('Keep', path, name, 'txt', 'Texts, *.txt')))");
    app.ui.press(VK_RETURN);
    app.run("note(String(GetFileOpenName('Fetch', path, name)))");
    EXPECT_TRUE(app.ui.find("Fetch"));
    app.ui.press(VK_ESCAPE);
    EXPECT_EQ(app.take_log(), "1 0");
    // The confirmed save added txt to draft and filled both variables; the cancelled open left
    // them alone.
    EXPECT_EQ(app.eval("name + Right(path, 10)"), "draft.txt/draft.txt");
}

} // namespace
} // namespace kv::test
