// The masked edit: its masks without a window, and keys, pastes and spin buttons in one.
#include "edit/mask.h"
#include "platform/controls/control_fixture.h"
#include "platform/controls/edit.h"
#include "platform/user/clipboard.h"
#include "platform/user/paint.h"
#include "support/intl_settings.h"

namespace kv {
namespace {

using enum KveType;
using testing::Contains;
using testing::Not;

TEST(EditMask, ChecksMasksAndFallsBackToTheDefault)
{
    const struct {
        const char* given;
        KveType type;
        const char* used;
        bool as_given;
    } cases[] = {
        {"", number, "#,#.00", false},
        {"#,##0 DM#", number, "#,#.00", false},
        {"#################", decimal, "#,#.00", false},
        {"#,##0 DM", number, "#,##0 DM", true},
        {"dd/mm/yyyy", date, "dd/mm/yyyy", true},
        {"DD/MM/YYY", date, "MM/DD/YY", false},
        {"DD/JJJ", date, "MM/DD/YY", false},
        {"hh:mm AM PM", time, "HH:MM:SS:FFF", false},
        {"dd-mmm-yy hh:mm AM", datetime, "dd-mmm-yy hh:mm AM", true},
        {"##~", string, "", false},
        {"[DATE] [time]", datetime, "mm/dd/yy hh:mm:ss", true},
        {"[currency(10)]", number, "$##,###,###.00", true},
        {"[currency(3)]", decimal, "$#.00", true},
        {"[currency(17)]", number, "#,#.00", false},
    };
    for (const auto& [given, type, used, as_given] : cases) {
        const KveMask mask(given, type);
        EXPECT_EQ(mask.text(), used) << given;
        EXPECT_EQ(mask.is_as_given(), as_given) << given;
    }
    // Only zeros directly behind the separator are places.
    EXPECT_EQ(KveMask("#,#.##", number).decimals(), 0);
    EXPECT_EQ(KveMask("#,##0.0#", number).decimals(), 1);
    const test::IntlSettings swiss{{"sShortDate", "d.M.yyyy"}};
    EXPECT_EQ(KveMask("[date]", date).text(), "dd.mm.yyyy");
}

TEST(EditMask, ShowsValuesAndReadsThemBack)
{
    const ShrDateTime afternoon = SHR_DATETIME_MAKE(1900, 1, 1, 13, 5);
    const ShrDateTime leap_day = SHR_DATETIME_MAKE(1996, 2, 29);
    const struct {
        const char* mask;
        KveType type;
        KveValue value;
        const char* text;
        KveData read;
    } cases[] = {
        {"(###) ###-####", string, "1234567890", "(123) 456-7890", "1234567890"},
        {"(###) ###-####", string, "123", "(123)    -    ", "123       "},
        {"!!!!", string, "ab", "ab", "ab"},
        {"~###", string, "42", "#42", "42"},
        {"$#,##0.00", number, -1234.5, "-$1,234.50", "-1234.50"},
        {"#,##0", number, 123.0, "123", "123"},
        {"##0%", decimal, decimal_from_int64(15), "15%", "15"},
        {"MM/DD/YY", date, leap_day, "02/29/96", leap_day},
        {"MM/DD/YY", date, {}, "00/00/00", null_date_time},
        {"MM/DD/YY", date, SHR_DATETIME_MAKE(2049, 2, 28), "02/28/49", SHR_DATETIME_MAKE(2049, 2, 28)},
        {"DD-MMM-YYYY", date, leap_day, "29-FEB-1996", leap_day},
        {"JJJ/YYYY", date, leap_day, "060/1996", leap_day},
        {"hh:mm AM", time, afternoon, "01:05 PM", afternoon},
        {"hh:mm PM", time, ShrDateTime{}, "12:00 AM", ShrDateTime{}},
        {"HH:MM:SS:FFF", time, SHR_DATETIME_MAKE(1900, 1, 1, 13, 5, 9, 123456), "13:05:09:123",
            SHR_DATETIME_MAKE(1900, 1, 1, 13, 5, 9, 123000)},
        {"HH:MM", time, afternoon, "13:05", afternoon},
    };
    for (const auto& [text_of_mask, type, value, text, read] : cases) {
        const KveMask mask(text_of_mask, type);
        EXPECT_EQ(mask.format(value).text, text);
        EXPECT_EQ(mask.unformat(text), read) << text;
    }
    EXPECT_EQ(KveMask("MM/DD/YY", date).unformat("12/3"), KveData(null_date_time));
    EXPECT_EQ(KveMask("DD-MMM-YY", date).unformat("05-xyz-94"), KveData(SHR_DATETIME_MAKE(1994, 1, 5)));
}

class MaskedEdit : public test::ControlFixture {
protected:
    HWND open(KveEditInit init, std::string_view value = {}, int top = 10)
    {
        kve_lib_main();
        edit = CreateWindow(
            kve_class_name, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, top, 200, 24, host, child_id(1), {}, &init);
        if (!value.empty())
            KVE_FMTSETDATASTRING(edit, value);
        SetFocus(edit);
        ui.settle();
        heard();
        return edit;
    }

    // Types, with < > for the side arrows, ^ _ for up and down, @ for Delete and * to select all.
    void keys(std::string_view script)
    {
        static const std::map<char, int> named = {
            {'<', VK_LEFT}, {'>', VK_RIGHT}, {'^', VK_UP}, {'_', VK_DOWN}, {'@', VK_DELETE}};
        for (const char key : script) {
            if (named.contains(key))
                ui.press(named.at(key));
            else if (key == '*')
                edit_select(edit, 0, INT32_MAX);
            else
                ui.type({&key, 1});
        }
    }

    std::string text_with_caret() const { return GetWindowText(edit).insert(edit_selection(edit).start, "|"); }
    HWND spin() const { return GetWindow(edit, GW_CHILD); }

    HWND edit;
};

TEST_F(MaskedEdit, KeysKeepTheShapeOfTheMask)
{
    const struct {
        const char* mask;
        KveType type;
        const char* value;
        const char* keys;
        const char* result;
        int beeps = 0;
        std::optional<KveData> data = {};
    } cases[] = {
        {"(###) ###-####", string, "", "555x12", "(555) 12| -    ", 1},
        {"(###) ###-####", string, "", "55512345678", "(555) 123-456|8", 0, "5551234568"},
        {"(###) ###-####", string, "5551234567", ">>>\b", "(55|5) 123-4567", 0, "5551234567"},
        {"(###) ###-####", string, "5551234567", "*@", "|(   )    -    "},
        {"(###) ###-####", string, "5551234567", "*x", "|(555) 123-4567", 1, "5551234567"},
        {"(###) ###-####", string, "5551234567", ">>>>>>>>>>>>>9", "(555) 123-4567|", 0, "5551234567"},
        {"!!!-###", string, "", "abc", "ABC-|   "},
        {"^^^^", string, "abcd", ">>\b@", "a|d"},
        {"MM/DD/YY", date, "", "22996", "02/29/9|6", 0, SHR_DATETIME_MAKE(1996, 2, 29)},
        // A field is checked on its own; the day's fit to the month is judged on the whole date.
        {"MM/DD/YY", date, "1997-02-01", ">>29", "02/29/|97"},
        {"MM/DD/YY", date, "1996-01-31", "04", "04/|31/96"},
        {"yyyy-mm-dd", date, "2024-12-30", "20250203", "2025-02-0|3", 0, SHR_DATETIME_MAKE(2025, 2, 3)},
        {"yyyy-mm-dd", date, "2026-12-30", "19990101", "1999-01-0|1", 0, SHR_DATETIME_MAKE(1999, 1, 1)},
        {"DD/MM/YY", date, "2025-02-15", "3112", "31/12/|25", 0, SHR_DATETIME_MAKE(2025, 12, 31)},
        {"DD/MM/YY", date, "2025-02-15", "4", "04/|02/25"},
        {"DD/MM/YY", date, "2025-02-15", "32", "3|0/02/25", 1},
        {"yyyy-mm-dd", date, "2025-02-15", ">>>>13", "2025-1|2-15", 1},
        {"YYYY-JJJ", date, "2024-12-31", "2025", "2025-|366", 0, SHR_DATETIME_MAKE(2025, 12, 32)},
        {"DD/MM/YYYY", date, "", "31129", "31/12/|0000", 1},
        {"DD-MMM-YY", date, "", "05j", "05-J|AN-00"},
        {"DD-MMM-YY", date, "", "05jul", "05-JUL-|00"},
        {"DD-MMM-YY", date, "", "05f", "05-FEB-|00"},
        {"DD-MMM-YY", date, "", "05x", "05-|   -00", 1},
        {"MM/DD/YY", date, "1996-01-31", "03", "03/|31/96", 0, SHR_DATETIME_MAKE(1996, 3, 31)},
        {"YYYY", date, "", "3", "|0000", 1},
        {"HH:MM:SS", time, "", "127", "12:07:|00"},
        {"HH:MM", time, "", "7", "07:|00"},
        {"HH:MM", time, "", "25", "2|0:00", 1, SHR_DATETIME_MAKE(1900, 1, 1, 20, 0)},
        {"hh:mm AM", time, "05:00", "1", "1|0:00 AM"},
        {"HH:MM", time, "05:00", "23", "23:|00", 0, SHR_DATETIME_MAKE(1900, 1, 1, 23, 0)},
        {"hh:mm AM", time, "05:00", "0", "0|5:00 AM", 0, SHR_DATETIME_MAKE(1900, 1, 1, 5, 0)},
        {"hh:mm AM", time, "05:00", "0130P", "01:30 |PM", 0, SHR_DATETIME_MAKE(1900, 1, 1, 13, 30)},
        {"$#,##0.00", number, "", "125", "$125|.00"},
        {"$##,##0.00", number, "", "1234.5", "$1,234.5|0", 0, "1234.50"},
        {"$#,##0.00", decimal, "", "-7.25", "-$7.2|5", 0, "-7.25"},
        {"$##,##0.00", number, "1234.5", "*9", "$9|.00"},
        {"$##,##0.00", number, "1234.5", "*x", "|$1,234.50", 1, "1234.50"},
        {"#,##0.00", number, "1234", ">.", "1.|00"},
        {"#,##0.00", number, "1234", ">@", "13|4.00", 0, "134.00"},
        {"#,##0.00", number, "1234", ">-", "1,|234.00", 1},
        {"#,##0.00", number, "1234", ">>>>>>9", "1,234.00|", 0, "1234.00"},
        {"#,##0.00", decimal, "-3", ">@", "-|0.00", 0, "-0.00"},
        {"###,###.00", number, "", "1234\b5", "1,235|.00"},
        {"000", number, "123", ">>\b", "1|03"},
        {"##", number, "12", "345", "3|5"},
    };
    for (const auto& test : cases) {
        open({.mask = test.mask, .type = test.type}, test.value);
        const int beeps = ui.beeps();
        keys(test.keys);
        EXPECT_EQ(text_with_caret(), test.result) << test.mask << " " << test.keys;
        EXPECT_EQ(ui.beeps() - beeps, test.beeps) << test.mask << " " << test.keys;
        if (test.data)
            EXPECT_EQ(KVE_FMTGETDATA(edit), test.data) << test.mask << " " << test.keys;
        DestroyWindow(edit);
    }
}

TEST_F(MaskedEdit, PastesAllOrNothing)
{
    const struct {
        const char* mask;
        KveType type;
        const char* value;
        const char* pasted;
        const char* result;
    } cases[] = {
        {"(###) ###-####", string, "", "555.123.4567", "(555) 123-4567"},
        {"(###) ###-####", string, "1112223333", "555-CALL", "(111) 222-3333"},
        {"##", string, "12", "345", "12"},
        {"XX-XX", string, "", "ab-cd", "ab-cd"},
        {"DD/MM/YY", date, "1996-04-01", "31/12/95", "31/12/95"},
        {"MM/DD/YY", date, "", "1/2/96", "01/02/96"},
        {"MM/DD/YY", date, "1996-04-01", "02/30/96", "04/01/96"},
        {"hh:mm AM", time, "", "13:05", "01:05 PM"},
        {"hh:mm AM", time, "", "01:05 PM", "01:05 PM"},
        {"$#,##0.00", decimal, "1", "-$1,234.567\r\n", "-$1,234.57"},
        {"$#,##0.00", number, "1", "123456", "$1.00"},
    };
    for (const auto& test : cases) {
        open({.mask = test.mask, .type = test.type}, test.value);
        set_clipboard_text(test.pasted);
        ui.press('V', test::with_control);
        EXPECT_EQ(GetWindowText(edit), test.result) << test.pasted;
        DestroyWindow(edit);
    }
}

TEST_F(MaskedEdit, CutsUndoesAndRespectsReadOnly)
{
    open({.mask = "##-##"}, "1234");
    edit_select(edit, 1, 4);
    ui.press('X', test::with_control);
    EXPECT_EQ(GetWindowText(edit), "1 - 4");
    EXPECT_EQ(GetClipboardData(CF_TEXT), "2-3");
    ui.press('Z', test::with_control);
    SendMessage(edit, EM_SETREADONLY, true);
    keys("*9@");
    EXPECT_EQ(KVE_FMTGETDATA(edit), KveData("1234"));
}

// The text must group its digits as the mask does, or the whole part would never be full.
TEST_F(MaskedEdit, FollowsTheUsersSeparators)
{
    const struct {
        std::vector<test::IntlSettings::Setting> settings;
        const char* mask;
        const char* keys;
        const char* result;
        KveData data;
    } cases[] = {
        {{}, "#,##0.00", "98765", "9,876.5|0", "9876.50"},
        {{{"sThousand", ""}}, "#,##0.00", "98765", "9,876.5|0", "9876.50"},
        {{{"sThousand", ""}}, "[currency(9)]", "1234.5", "$1,234.5|0", "1234.50"},
        {{{"sThousand", ""}, {"sDecimal", ","}}, "[currency(9)]", "1234,5", "$1.234,5|0", "1234,50"},
        {{{"sDecimal", ""}}, "#,##0.00", "12.5", "12.5|0", "12.50"},
        {{{"sDecimal", ","}, {"sThousand", "."}, {"sCurrency", "DM"}, {"iCurrency", "3"}}, "[currency(9)]", "1234,5",
            "1.234,5|0DM", "1234,50"},
    };
    for (const auto& test : cases) {
        const test::IntlSettings settings(test.settings);
        open({.mask = test.mask, .type = decimal});
        keys(test.keys);
        EXPECT_EQ(text_with_caret(), test.result) << test.mask << " " << test.keys;
        EXPECT_EQ(KVE_FMTGETDATA(edit), test.data) << test.mask << " " << test.keys;
        DestroyWindow(edit);
    }
}

TEST_F(MaskedEdit, AValueLongerThanTheMaskLeavesTheText)
{
    open({.type = number}, "12.5");
    KVE_FMTSETDATA(edit, 1234.5);
    EXPECT_EQ(GetWindowText(edit), "12.50");
}

TEST_F(MaskedEdit, ATextThatIsNoValueShowsTheEmptyValue)
{
    open({.mask = "MM/DD/YY", .type = date}, "1996-03-04");
    KVE_FMTSETDATASTRING(edit, "no date");
    EXPECT_EQ(GetWindowText(edit), "00/00/00");
}

TEST_F(MaskedEdit, EndsOfLinesTabsAndEscapesAreNeitherTypedNorRefused)
{
    open({.mask = "##-##"}, "1234");
    const int beeps = ui.beeps();
    for (const char control : {'\t', '\n', '\x1B'})
        SendMessage(edit, WM_CHAR, control);
    EXPECT_EQ(text_with_caret(), "|12-34");
    EXPECT_EQ(ui.beeps(), beeps);
}

// Where the text cannot be seen whole, the mask stops taking characters and leaves the keys to the
// standard edit.
TEST_F(MaskedEdit, ATextWiderThanTheEditTakesNoCharacters)
{
    kve_lib_main();
    KveEditInit init{.mask = "(###) ###-####"};
    edit = CreateWindow(
        kve_class_name, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 24, host, child_id(1), {}, &init);
    KVE_FMTSETDATASTRING(edit, "5551234567");
    SetFocus(edit);
    const int beeps = ui.beeps();
    keys("9>@");
    EXPECT_EQ(text_with_caret(), "(5|5) 123-4567");
    EXPECT_EQ(ui.beeps(), beeps);
}

TEST_F(MaskedEdit, AutoSkipTellsTheParentWhoMayDestroyTheEdit)
{
    for (const KveType type : {string, number}) {
        open({.mask = "##", .type = type, .auto_skip = true});
        on_message = [&](unsigned message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND && HIWORD(lParam) == KVEN_AUTOSKIP)
                DestroyWindow(edit);
            return std::nullopt;
        };
        keys("1");
        EXPECT_THAT(heard(), Not(Contains(KVEN_AUTOSKIP)));
        keys("2");
        EXPECT_FALSE(IsWindow(edit));
    }
}

TEST_F(MaskedEdit, SpinsWithinTheRange)
{
    const struct {
        const char* mask;
        KveType type;
        const char* range;
        const char* value;
        const char* keys;
        const char* result;
    } cases[] = {
        {"#0", number, "1~10", "9", "^^", "10"},
        {"#0", number, "1~10", "12", "^", "1"},
        {"#0", number, "1~10", "0", "_", "10"},
        {"#0", number, "1~10", "1", "_", "1"},
        {"#0.00", number, "~5", "4", "^^", "5.00"},
        {"#0", number, "", "1", "__", "0"},
        {"#0", number, "5", "5", "_", "5"},
        {"#0", number, "5", "5", "^", "6"},
        {"#0.0", decimal, "-1.5~3", "0.5", "___", "-1.5"},
        {"MM/DD/YY", date, "", "1996-01-31", ">>^", "01/01/96"},
        {"MM/DD/YY", date, "", "1996-01-31", "^", "02/29/96"},
        {"MM/DD/YY", date, "", "1996-02-29", ">>>>^", "02/28/97"},
        {"MM/DD/YY", date, "", "1996-12-15", "^", "01/15/96"},
        {"JJJ/YYYY", date, "", "1996-12-31", "^", "001/1996"},
        {"JJJ/YYYY", date, "", "1996-01-01", "_", "366/1996"},
        {"MM/DD/YY HH:MM AM", datetime, "", "1996-03-04 13:30", ">>>>>>>>>>_", "03/04/96 01:30 AM"},
        {"MM/DD/YY", date, "03/10/95~06/20/95", "1995-06-15", "^", "03/10/95"},
        {"MM/DD/YY", date, "03/10/95~06/20/95", "1995-03-15", "_", "06/20/95"},
        {"MM/DD/YY", date, "12/31/95~01/01/95", "1996-05-05", "^", "06/05/96"},
        {"MM/DD/YY", date, "01/01/95~12/31/95", "1995-12-31", ">>>^", "12/01/95"},
        {"HH:MM", time, "", "23:59", ">>^", "23:00"},
        {"HH:MM", time, "09:00~17:00", "17:00", "^", "09:00"},
        {"hh:mm AM", time, "", "23:30", "^", "12:30 PM"},
        {"hh:mm AM", time, "", "23:30", ">>>>^", "11:30 AM"},
        {"SS:FFF", time, "", "00:00:01", ">>^", "01:001"},
        {"HH:MM:SS:FFF", time, "", "10:00:00", ">>>>>>>^", "10:00:00:001"},
    };
    for (const auto& test : cases) {
        open({.mask = test.mask, .type = test.type, .spin_range = test.range, .spin = true}, test.value);
        keys(test.keys);
        EXPECT_EQ(GetWindowText(edit), test.result) << test.value << " " << test.keys;
        EXPECT_THAT(heard(), Contains(EN_CHANGE));
        DestroyWindow(edit);
    }
}

TEST_F(MaskedEdit, SpinButtonsAreAsWideAsTheirHeightAllows)
{
    open({.mask = "#0", .type = number, .spin = true});
    const struct {
        int height;
        int width;
        int painted;
    } cases[] = {{20, 16, 14}, {6, 8, 6}, {60, 20, 18}}; // a scroll bar's 17 pixels limit a tall one
    ASSERT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    for (const auto& [height, width, painted] : cases) {
        const RECT rect{0, 0, 40, height};
        EXPECT_EQ(KVE_GETSPINWIDTH(edit, &rect), width) << height;
        EXPECT_EQ(KVE_PAINTSPINONCE(rect, ClientDC(edit)), painted) << height;
    }
}

// The buttons are narrower than their window, and what they leave is the spin colour, or none.
TEST_F(MaskedEdit, SpinButtonsStandOnTheirColour)
{
    open({.mask = "#0", .type = number, .spin = true});
    const RECT area = GetClientRect(spin());
    const int arrow_x = area.right - 14 / 2; // the middle of buttons 14 pixels wide
    EXPECT_EQ(ui.pixel(spin(), {0, 3}), RGB(255, 255, 255));
    EXPECT_EQ(ui.pixel(spin(), {arrow_x, area.height() / 4 + 1}), RGB(0, 0, 0));
    EXPECT_EQ(ui.pixel(spin(), {arrow_x, area.height() * 3 / 4 - 1}), RGB(0, 0, 0));
    EXPECT_EQ(ui.pixel(spin(), {arrow_x + 4, area.height() / 4}), GetSysColor(COLOR_BTNFACE));
    KVE_SETSPINBKCOLOR(edit, RGB(255, 0, 0));
    ui.settle();
    EXPECT_EQ(ui.pixel(spin(), {0, 3}), RGB(255, 0, 0));
    ui.screenshot("masked_edit_spin_colour", edit);
}

TEST_F(MaskedEdit, AHeldButtonRepeatsWhileThePointerIsOverIt)
{
    open({.mask = "#0", .type = number, .spin_range = "0~12", .spin_increment = 2, .spin = true});
    EXPECT_EQ(window_rect_in_parent(spin()).right, GetClientRect(edit).right);
    ui.move_mouse(spin(), {8, 3});
    ui.mouse_down();
    ui.advance(310);
    EXPECT_EQ(GetWindowText(edit), "6");
    ui.screenshot("masked_edit_spin", edit);
    ui.move_mouse(host, {400, 300});
    ui.advance(1000);
    EXPECT_EQ(GetWindowText(edit), "6");
    ui.move_mouse(spin(), {8, 3});
    ui.advance(2000);
    EXPECT_EQ(GetWindowText(edit), "12");
    ui.mouse_up();
    ui.click(spin(), {8, 18});
    ui.advance(1000);
    EXPECT_EQ(GetWindowText(edit), "10");

    const auto text_right = [&] {
        RECT area;
        SendMessage(edit, EM_GETRECT, 0, to_lparam(&area));
        return area.right;
    };
    const int buttons_left = window_rect_in_parent(spin()).left;
    EXPECT_LE(text_right(), buttons_left);
    KVE_DESTROYSPIN(edit);
    EXPECT_GT(text_right(), buttons_left + 10); // the text takes the room of the buttons
    keys("^");
    EXPECT_EQ(GetWindowText(edit), "10");
}

TEST_F(MaskedEdit, CodeTablesCycleAndTranslate)
{
    open({.mask = "!",
             .code_table = "/Red\tR/Other/Green//Grey\tG/None\tnull!",
             .spin = true,
             .closed_list = true,
             .use_code_table = true},
        "R");
    EXPECT_EQ(GetWindowText(edit), "Red");
    keys("^");
    EXPECT_EQ(GetWindowText(edit), "Green/Grey");
    EXPECT_EQ(KVE_FMTGETDATA(edit), KveData("G"));
    keys("^^_");
    EXPECT_EQ(GetWindowText(edit), "None");
    keys("Rx*@");
    EXPECT_EQ(GetWindowText(edit), "Red");
    KVE_FMTSETDATA(edit);
    EXPECT_EQ(GetWindowText(edit), "None");

    KVE_SETSPIN(edit, 1, "", "Red\tR", {.use_code_table = true});
    keys("^b");
    EXPECT_EQ(KVE_FMTGETDATA(edit), KveData("B"));
    KVE_SETSPIN(edit, 1, "", "Nothing", {.use_code_table = true});
    keys("^");
    EXPECT_EQ(GetWindowText(edit), "B");
}

TEST_F(MaskedEdit, AStandardEditIsLeftAlone)
{
    edit = add("edit", "as it is", WS_BORDER, {10, 10, 210, 34});
    EXPECT_TRUE(KVE_FMTSETMASK(edit, "##", string));
    EXPECT_FALSE(KVE_SETAUTOSKIP(edit, true));
    KVE_FMTSETDATA(edit, "12");
    KVE_SETSPIN(edit, 1, "", "A\ta", {.use_code_table = true});
    KVE_CREATESPIN(edit);
    EXPECT_EQ(KVE_FMTFORMATDATA(edit, "12"), std::nullopt);
    EXPECT_EQ(KVE_FMTGETDATA(edit), std::nullopt);
    EXPECT_TRUE(KVE_SPINRANGECOMPARE(edit, 1.0, 2.0));
    EXPECT_EQ(KVE_GETSPINWIDTH(edit), 0);
    EXPECT_EQ(KVE_UTILEDITWIDTH(edit, 20), 0);
    EXPECT_EQ(GetWindowText(edit), "as it is");
    EXPECT_EQ(GetWindow(edit, GW_CHILD), HWND{});
}

TEST_F(MaskedEdit, TakesOverAStandardEditAndChangesWhileLive)
{
    edit = add("edit", "", WS_BORDER, {10, 10, 210, 34});
    ASSERT_TRUE(KVE_INIT(edit, {.mask = "##-##"}));
    SetFocus(edit);
    keys("123");
    EXPECT_EQ(text_with_caret(), "12-3| ");

    EXPECT_FALSE(KVE_FMTSETMASK(edit, "YYY", date));
    KVE_CREATESPIN(edit);
    keys("122595<<^");
    EXPECT_EQ(KVE_FMTGETDATA(edit), KveData(SHR_DATETIME_MAKE(1995, 12, 26)));
    EXPECT_FALSE(KVE_SPINDATERANGE(edit, "soon"));
    EXPECT_TRUE(KVE_SPINRANGECOMPARE(edit, *KVE_SPINDATERANGE(edit, "1/2/96"), *KVE_SPINDATERANGE(edit, "1/1/96")));
}

} // namespace
} // namespace kv
