// Compiled objects store these numbers, so an edit of typdef.scr must never move them.

#include "support/sandbox.h"
#include "typedefs/builtins.h"
#include "typedefs/system_events.h"
#include "typedefs/system_types.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace kv {
namespace {

// The table leaves gaps, such as 16388 to 16392, so a change confined to those numbers passes
// here. When a type is added, the rows already listed must keep their numbers.
TEST(SystemIds, TypesKeepTheirIds)
{
    using namespace sys;
    // Enumerated types give their id through `type_of<>` and object types through their own `type`
    // constant. Both kinds draw on one range of numbers, so they can share a table.
    const std::pair<int, int> ids[] = {
        {type_of<ColumnBorder>, 16387},
        {type_of<gfItemStatus>, 16393},
        {type_of<FillPattern>, 16397},
        {type_of<grObjectKind>, 16405},
        {type_of<grSymbol>, 16409},
        {type_of<mailRecipientType>, 16421},
        {type_of<mailReturnCode>, 16422},
        {type_of<ObjectKind>, 16425},
        {type_of<ParameterType>, 16426},
        {type_of<PointerShape>, 16427},
        {type_of<FocusIndicator>, 16428},
        {anyobject::type, 16439},
        {function_object::type, 16440},
        {structure::type, 16441},
        {nonvisualobject::type, 16442},
        {visualobject::type, 16443},
        {anycontrol::type, 16444},
        {draggablecontrol::type, 16445},
        {transaction::type, 16447},
        {application::type, 16451},
        {DynamicDescriptionArea::type, 16452},
        {DynamicStagingArea::type, 16453},
        {grDispAttr::type, 16457},
        {grAxis::type, 16458},
        {gridformchild::type, 16459},
        {picture::type, 16460},
        {window::type, 16462},
        {gridform::type, 16465},
        {menu::type, 16473},
        {userobject::type, 16480},
        {picturebutton::type, 16483},
        {systemfunctions::type, 16484},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run shows each id that moved. The
    // message has just the two numbers, but no expected id occurs twice, so it leads back to its
    // row.
    for (const auto& [id, expected] : ids)
        EXPECT_EQ(id, expected);
}

// One field with a high number stands guard for those before it: where fields are numbered in
// sequence, one put in or taken out ahead of it shifts its number. A field added behind it goes
// unnoticed here.
TEST(SystemIds, LastFieldsKeepTheirNumbers)
{
    using namespace sys;
    // Field numbers count within their own type, so they repeat: 28 is both
    // `statictext::FocusRectangle` and `checkbox::BorderStyle`.
    const std::pair<int, int> numbers[] = {
        {statictext::FocusRectangle, 28},
        {checkbox::BorderStyle, 28},
        {picturebutton::VTextAlign, 27},
        {picture::FocusRectangle, 17},
        {groupbox::BorderStyle, 23},
        {radiobutton::BorderStyle, 26},
        {dropdownlistbox::BorderStyle, 33},
        {listbox::BorderStyle, 30},
        {singlelineedit::BorderStyle, 30},
        {editmask::UseCodeTable, 42},
        {hscrollbar::Position, 14},
        {vscrollbar::Position, 14},
        {line::EndY, 8},
        {roundrectangle::CornerWidth, 12},
        {window::ToolBarHeight, 34},
        {gridform::BorderStyle, 24},
        {userobject::BorderStyle, 26},
        {graph::FocusRectangle, 31},
        {grAxis::LabelDispAttr, 20},
        {grDispAttr::Escapement, 14},
        {mdiclient::BringToTop, 8},
        {menu::ToolBarItemDown, 15},
        {application::DDETimeOut, 6},
        {transaction::ReturnData, 14},
        {error::Line, 5},
        {message::ObjectParm, 8},
        {DynamicDescriptionArea::OutputDateTime, 27},
        {mailmessage::Attachment, 9},
    };
    // As expected numbers repeat between rows, a failure may fit several of them, and the number
    // found helps to tell which type changed.
    for (const auto& [number, expected] : numbers)
        EXPECT_EQ(number, expected);
}

// Two rules are checked together: numbers run without a gap from `first_declared_event` within a
// class, and the values of a class come in exactly the listed, ascending order.
TEST(SystemIds, EventsAreNumberedInTheOrderOfTheirValues)
{
    // The shared lists differ by little: `picture` is `button` with 8 added, and `edit` is
    // `button` without 1 but with 27.
    const std::vector button{1, 4, 7, 9, 10, 11, 12, 14, 26, 33, 41};
    const std::vector picture{1, 4, 7, 8, 9, 10, 11, 12, 14, 26, 33, 41};
    const std::vector edit{4, 7, 9, 10, 11, 12, 14, 26, 27, 33, 41};
    const std::map<int, std::vector<int>> expected{
        {sys::nonvisualobject::type, {4, 7}},
        {class_application, {2, 17, 32, 58}},
        {class_check_box, button},
        {class_command_button, button},
        {class_picture_button, button},
        {class_radio_button, button},
        {class_picture, picture},
        {class_static_text, picture},
        {class_graph, picture},
        {class_edit_mask, edit},
        {class_multi_line_edit, edit},
        {class_single_line_edit, edit},
        {class_gridform,
            {1, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 26, 33, 38, 39, 40, 41, 47, 48, 49, 50, 51, 52, 53, 57,
                61, 62}},
        {class_drop_down_list_box, {4, 7, 8, 9, 10, 11, 12, 14, 26, 27, 33, 41, 55}},
        {class_hscroll_bar, {4, 7, 9, 10, 11, 12, 14, 23, 24, 26, 31, 33, 35, 36, 41}},
        {class_vscroll_bar, {4, 7, 9, 10, 11, 12, 14, 22, 25, 26, 31, 33, 34, 37, 41}},
        {class_list_box, {4, 7, 8, 9, 10, 11, 12, 14, 26, 33, 41, 55}},
        {class_menu, {1, 54}},
        {class_user_object, {4, 7, 9, 10, 11, 12, 33, 41}},
        {class_window,
            {0, 1, 2, 3, 6, 8, 9, 10, 11, 12, 15, 16, 21, 28, 29, 30, 32, 33, 41, 42, 43, 44, 45, 46, 47, 56, 59, 60}},
    };
    // Indexing creates an empty list at the first event of a class, so the events of different
    // classes may be mixed in the table.
    std::map<int, std::vector<int>> found;
    for (const auto& event : sys::named_events) {
        auto& values = found[event.system_class];
        // The size before the push is the event's position in its class: with three values
        // collected, the fourth event must be `first_declared_event` + 3. Pushing first would put
        // each expectation one too high.
        EXPECT_EQ(event.number, first_declared_event + std::ssize(values));
        values.push_back(static_cast<int>(event.value));
    }
    // Comparing whole maps also catches a class or an event that is present on one side alone,
    // which the loop can't see.
    EXPECT_EQ(found, expected);
}

TEST(SystemIds, BuiltinsAndEventsAreFoundByNameInAnyCase)
{
    // The count also bounds the indices: with 356 functions the sorted names run from 0 to 355,
    // the two ends tried below.
    EXPECT_EQ(FN_SYSFUNCCOUNT(), 356);
    EXPECT_EQ(FN_SYSFUNCSRCH("aBS"), 120);
    EXPECT_EQ(FN_SYSFUNCSRCH("gfcreate"), 250);
    // One letter short of a real name finds nothing, so the search takes whole names and not
    // prefixes.
    EXPECT_EQ(FN_SYSFUNCSRCH("gfcreat"), not_found);
    EXPECT_EQ(FN_SYSFUNCNAME(299), "PostEvent");
    EXPECT_EQ(FN_SYSFUNCNAMESORTED(0), "Abs");
    EXPECT_EQ(FN_SYSFUNCNAMESORTED(355), "Yield");
    EXPECT_EQ(FN_SYSFUNCTYPE(FN_SYSFUNCSRCH("ParentWindow")), class_window);

    EXPECT_EQ(FN_SYSEVTCOUNT(), 514);
    EXPECT_EQ(FN_SYSEVTSRCH("KVM_BNCLICKED"), 8);
    // The prefix belongs to an event's name; without it the search fails.
    EXPECT_EQ(FN_SYSEVTSRCH("bnclicked"), not_found);
    EXPECT_EQ(FN_SYSEVTNAME(464), "kvm_vbxevent01");
    // The value for no event is a valid argument and gives an empty name.
    EXPECT_EQ(FN_SYSEVTNAME(no_system_event), "");
}

TEST(SystemIds, TheClassReferenceIsCurrent)
{
    const auto fresh = test::build_path("src/typedefs/classes.md");
    // Comparing inside EXPECT_TRUE keeps a failure down to the copy instruction, where EXPECT_EQ
    // would print both documents.
    EXPECT_TRUE(test::read_file(test::source_path("docs/reference/classes.md")) == test::read_file(fresh))
        << "copy " << fresh << " to docs/reference/";
}

} // namespace
} // namespace kv
