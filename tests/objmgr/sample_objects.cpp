// The sources of the sample windows.
#include "sample_objects.h"

#include "objmgr/classes.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "platform/kernel/text.h"

namespace kv::test {

// Tests compare this text exactly with what a save regenerates, so block order and blank lines
// matter as much as content. They also rely on label being function 0, reset being function 1, and
// clicked belonging to cb_ok and not to the window.
ObjectSource base_window()
{
    // The literal has bare line feeds, and each becomes a carriage return and line feed, the line
    // ending that the tests expect in stored source.
    return {"w_base.srw",
        replace_all(R"(forward
global type w_base from window
end type
type cb_ok from commandbutton within w_base
end type
end forward

type os_point from structure
int x, y
end type

shared variables
long opened = 5
end variables

global type w_base from window
string title = "Base"
event ue_saved kvm_custom01
event ue_plain
cb_ok cb_ok
end type
global w_base w_base

type prototypes
function long c_labs (long n) library "libc.so.6"
end prototypes

type variables
int level = 1
os_point origin
private int secret = 7
end variables

forward prototypes
public function string label (int n)
protected subroutine reset (ref int items[])
end prototypes

on open;level = 2
end on

public function string label (int n);return "base"
end function

protected subroutine reset (ref int items[]);items[1] = 0
end subroutine

on w_base.create
this.cb_ok = create cb_ok
end on

type cb_ok from commandbutton within w_base
string text = "OK"
end type

on clicked;level++
end on

)",
            "\n", "\r\n")};
}

// Depends on w_base for the os_point structure and the origin field, and overrides label with the
// same signature.
ObjectSource child_window()
{
    return {"w_child.srw",
        replace_all(R"(global type w_child from w_base
string title = "Child"
event ue_more kvm_custom02
end type
global w_child w_child

type variables
os_point corner
end variables

forward prototypes
public function string label (int n)
end prototypes

public function string label (int n);corner = origin
return "child"
end function

)",
            "\n", "\r\n")};
}

// Its label takes a boolean, so it overloads the inherited one instead of replacing it. The button
// it reads is declared two levels up, in w_base.
ObjectSource leaf_window()
{
    return {"w_leaf.srw",
        replace_all(R"(global type w_leaf from w_child
end type
global w_leaf w_leaf

forward prototypes
public function string label (boolean b)
end prototypes

public function string label (boolean b);return cb_ok.text
end function

)",
            "\n", "\r\n")};
}

void SavedWindows::SetUp()
{
    const ObjectSource main = application(
        "w_leaf = create w_leaf\nw_base any\nany = w_leaf\nresult = any.label(1) + w_leaf.label(true) + any.title",
        "string result");
    // Descendants are listed before their ancestors, so compiling must not depend on the order
    // given.
    ASSERT_TRUE(app.compile({main, leaf_window(), child_window(), base_window()})) << app.errors();
    // Tests start from objects read back from the library. A failed assertion in SetUp keeps the
    // test body from running.
    ASSERT_TRUE(app.save_and_reload());
}

// Without a name it gives the window's own class, which shares the name of its group.
ObClassId SavedWindows::class_of(std::string_view window, std::string_view name)
{
    return OB_CLASS_REFERENCE(
        context(), OB_GROUP_REFERENCE(context(), {}, window, class_window), name.empty() ? window : name);
}

// Takes the full entry name, so it serves for compiled .win entries as well as .srw source.
std::string SavedWindows::stored_source(std::string_view entry)
{
    std::string text;
    ob_read_entry(context(), app.library(), entry, text);
    return text;
}

} // namespace kv::test
