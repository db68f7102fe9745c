// The host's own bookkeeping, without windows: anchors, libraries, handles, names and dumps.

#include "platform/controls/edit.h"
#include "platform/kernel/module.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/hosted_controls.h"
#include "support/sandbox.h"
#include "vbx/vbx_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Holds one use of the anchor for the length of a test, so the string numbers, libraries and mode
// a test sees start anew. A test that counts the uses itself, or needs no anchor, is written with
// plain TEST instead.
class VbxHost : public testing::Test {
protected:
    void SetUp() override
    {
        vbx_register_runtime({.windows = &fn_user_object_host()});
        // A fatal failure here skips the test's body, but TearDown still runs, so TearDown must
        // cope with there being no anchor.
        ASSERT_EQ(VBX_INIT({}), vbx::ok);
    }
    void TearDown() override
    {
        // While uses remain VBX_TERM gives their number, for example 1 after the first of two.
        // Looping until the result is no longer positive also drops uses that a failed test left
        // behind, which would otherwise reach the next test.
        while (VBX_TERM() > 0) {}
    }

    // A library of the anchor's that holds only this model, as if it had been loaded.
    static VbxLibrary& library_of(const KvVbxModel& model)
    {
        // The list owns the library through its unique_ptr. The reference handed back is to the
        // library itself and not to the list's element, so it stays good if the list moves its
        // elements.
        auto& library = *VBX_GETCURRENTANCHOR()->libraries.emplace_back(std::make_unique<VbxLibrary>());
        // Only the model's address is kept, so the model has to outlive the library. The tests
        // pass constants of namespace scope for this reason.
        library.models = {&model};
        return library;
    }
};

// The fixture's own VBX_INIT would make the first expectation fail and raise the counts by one, so
// this test stands outside it.
TEST(VbxAnchor, IsCountedAndMadeAgainAfterItsLastUse)
{
    EXPECT_EQ(VBX_TERM(), vbx::no_anchor);
    ASSERT_EQ(VBX_INIT({}), vbx::ok);
    ASSERT_EQ(VBX_INIT({}), vbx::ok);
    // Two inits make two uses. The first release leaves 1 and the anchor still serves calls, as
    // the next string shows; the second gives vbx::ok and takes the anchor away.
    EXPECT_EQ(VBX_TERM(), 1);
    EXPECT_EQ(VBEMCREATEHSZ("kept"), 1u);
    EXPECT_EQ(VBX_TERM(), vbx::ok);
    EXPECT_EQ(VBX_GETCURRENTANCHOR(), nullptr);
    // With no anchor to keep the string, the call gives 0, which stands for no handle.
    EXPECT_EQ(VBEMCREATEHSZ("lost"), 0u);

    ASSERT_EQ(VBX_INIT({}), vbx::ok);
    // Handle 1 was "kept" in the earlier anchor. The new anchor starts without strings, so an old
    // number finds nothing.
    EXPECT_EQ(VBEMDEREFHSZ(1), nullptr);
    EXPECT_EQ(VBX_TERM(), vbx::ok);
}

TEST_F(VbxHost, LoadsALibraryOnceByPathOrNameAndFreesItOnTheLastRelease)
{
    VbxLibrary* by_path = nullptr;
    VbxLibrary* by_name = nullptr;
    ASSERT_EQ(VBX_LOADLIBRARY(by_path, {}, installation_folder() + "/libkvgauge.so"), vbx::ok);
    // The second load names the same library with other letter case, the .vbx ending and no
    // folder. It must find the entry already there and raise its count to 2, not add another
    // entry.
    ASSERT_EQ(VBX_LOADLIBRARY(by_name, {}, "KVGAUGE.VBX"), vbx::ok);
    EXPECT_EQ(by_path, by_name);
    EXPECT_EQ(by_path->references, 2);
    std::vector<std::string> classes;
    VBX_ENUMLIBCLASSES(by_path, [&](std::string_view name) { classes.emplace_back(name); });
    EXPECT_EQ(classes, std::vector<std::string>{"KvGauge"});
    EXPECT_NE(VBX_GETCLASSMODELENTRY(by_path, "kvgauge"), nullptr);
    // An empty class name picks the same model as the full name does; the enumeration above shows
    // that the library has just this one class.
    EXPECT_EQ(VBX_GETCLASSMODELENTRY(by_path, ""), VBX_GETCLASSMODELENTRY(by_path, "KvGauge"));

    // The first release takes the count from 2 to 1 and the library can still be found. The second
    // takes it off the list, so by_path is not used after that.
    EXPECT_EQ(VBX_FREELIBRARY(by_path), vbx::ok);
    EXPECT_NE(VBX_FINDLIBRARY("kvgauge.vbx"), nullptr);
    EXPECT_EQ(VBX_FREELIBRARY(by_path), vbx::ok);
    EXPECT_EQ(VBX_FINDLIBRARY("kvgauge.vbx"), nullptr);
    EXPECT_EQ(VBX_FREELIBRARY(nullptr), vbx::null_library);
}

TEST_F(VbxHost, RefusesALibraryThatIsMissingOrNoControlLibrary)
{
    VbxLibrary* library = nullptr;
    EXPECT_EQ(VBX_LOADLIBRARY(library, {}, "absent.vbx"), vbx::load_failed);
    // This file gives another error than the absent one: it is refused for having no init entry,
    // not for failing to load. Neither refusal may leave an entry behind, which the two lookups
    // below check.
    EXPECT_EQ(VBX_LOADLIBRARY(library, {}, "kvmeter.dll"), vbx::no_init_entry);
    EXPECT_EQ(VBX_FINDLIBRARY("absent.vbx"), nullptr);
    EXPECT_EQ(VBX_FINDLIBRARY("kvmeter.dll"), nullptr);
}

TEST_F(VbxHost, NumbersHandlesOnceAndKeepsLongStringsTerminated)
{
    EXPECT_EQ(VBEMCREATEHSZ("one"), 1u);
    VBEMDESTROYHSZ(1);
    // The number of a destroyed string is not given out again at once: "one" had 1, so "two" gets
    // 2. A stale 1 then finds nothing, where a reused number would have led it to the wrong text.
    EXPECT_EQ(VBEMCREATEHSZ("two"), 2u);
    EXPECT_EQ(VBEMDEREFHSZ(1), nullptr);
    EXPECT_STREQ(VBEMDEREFHSZ(2), "two");
    EXPECT_EQ(VBEMCREATEHSZ(nullptr), 0u);

    KvVbxHlstr text = 0;
    // A variable holding 0 asks for a new string, and its handle is written back. With a handle
    // already in it, as in the second call, the text is replaced and the number stays.
    ASSERT_EQ(VBEMSETHLSTR(&text, "longer", 6), 0);
    const KvVbxHlstr same = text;
    ASSERT_EQ(VBEMSETHLSTR(&text, "ab", 2), 0);
    EXPECT_EQ(text, same);
    EXPECT_EQ(VBEMGETHLSTRLEN(text), 2u);
    // The old text had 'n' at index 2. The terminator must be written after the new "ab", or a
    // reader that goes by it would see the tail of "longer".
    EXPECT_EQ(VBEMDEREFHLSTR(text)[2], '\0');
    // 99 belongs to no string made here. A number that is neither 0 nor known is an error, and no
    // string is made for it.
    KvVbxHlstr stale = 99;
    EXPECT_EQ(VBEMSETHLSTR(&stale, "x", 1), -1);
}

TEST_F(VbxHost, ReleasesAPictureWithItsLastReference)
{
    const KvVbxPicture bitmap{.kind = 1};
    const KvVbxPic once = VBEMALLOCPIC(&bitmap);
    // A new picture starts without a reference, so one free with no VBEMREFPIC before it already
    // releases it.
    VBEMFREEPIC(once);
    EXPECT_EQ(VBX_FINDHPIC(once), nullptr);

    const KvVbxPic twice = VBEMREFPIC(VBEMALLOCPIC(&bitmap));
    // This is the second reference, since VBEMREFPIC was also called on the new picture above. The
    // count goes from 2 to 1 at the first free, when the name can still be read, and to 0 at the
    // second.
    VBEMREFPIC(twice);
    VBEMFREEPIC(twice);
    std::string name;
    EXPECT_EQ(VBX_GETPICTURENAME(twice, name), vbx::ok);
    EXPECT_EQ(name, "(Bitmap)");
    VBEMFREEPIC(twice);
    EXPECT_EQ(VBX_GETPICTURENAME(twice, name), vbx::no_picture);

    // A number still held is passed over, and so is 0 when the numbers come round again.
    VbxAnchor& anchor = *VBX_GETCURRENTANCHOR();
    const KvVbxPic held = VBEMALLOCPIC(&bitmap);
    // Puts the counter just below the held number, so that the next candidate is held itself. It
    // is taken, and the picture gets held + 1.
    anchor.last_picture = held - 1;
    EXPECT_EQ(VBEMALLOCPIC(&bitmap), held + 1);
    // The counter is at the top of sixteen bits, so the next candidate is 0. The search must go
    // past that, and past the numbers of the default picture and of those still held.
    anchor.last_picture = 0xFFFF;
    const KvVbxPic wrapped = VBEMALLOCPIC(&bitmap);
    EXPECT_NE(wrapped, 0);
    EXPECT_NE(wrapped, anchor.default_picture);
    EXPECT_NE(wrapped, held);

    // The kind starts as 3 so that the 0 expected below proves the description was overwritten. An
    // unknown number yields the default picture and its description, not an error.
    KvVbxPicture described{.kind = 3};
    const KvVbxPic fallback = VBEMGETPIC(999, &described);
    EXPECT_EQ(fallback, VBX_GETCURRENTANCHOR()->default_picture);
    EXPECT_EQ(described.kind, 0);
}

TEST(VbxInterface, GivesControlsTheHostsFixedAnswers)
{
    const KvVbxCallbacks& vb = *vbx_host_table().vb;
    EXPECT_EQ(vb.host_version(), 256);
    // Twips and pixels are converted one to one, so 1440 stays 1440, and a negative value keeps
    // its sign.
    EXPECT_EQ(vb.x_twips_to_pixels(1440), 1440);
    EXPECT_EQ(vb.y_pixels_to_twips(-3), -3);
    EXPECT_EQ(vb.mode(), 2);
    EXPECT_EQ(vb.control_name(nullptr, nullptr), nullptr);
    EXPECT_EQ(vb.pic_from_clipboard(nullptr, 0, 0, 0), -1);
    EXPECT_EQ(vb.data_source_control(7, 9), 7);
}

// A painter's control has no script variables: it is in design mode and shows its window's colours.
TEST_F(VbxHost, MakesAPaintersControlInDesignMode)
{
    VbxLibrary* library = nullptr;
    ASSERT_EQ(VBX_LOADLIBRARY(library, {}, "kvgauge.vbx"), vbx::ok);
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = library, .class_name = "kvgauge"}), vbx::ok);
    EXPECT_EQ(VBX_GETCURRENTANCHOR()->mode, VbxMode::Design);
    EXPECT_EQ(VBX_ISDESIGNMODE(control), 1);
    // The window class is the model's class name with "Thunder" in front. Its spelling is the
    // model's, KvGauge, although the control was asked for as "kvgauge".
    const HWND window = CreateWindow("ThunderKvGauge", "", WS_POPUP, 0, 0, 100, 20, {});
    ASSERT_TRUE(window);
    ASSERT_EQ(VBX_SETCONTROLHWND(control, window), vbx::ok);

    VbxPropertyInfo info;
    // VBX_GETPROPERTYINFO takes a place in the control's own property list, not a standard
    // property's number, so the number is turned into a place first.
    const int back_color = VBX_GETSTDPROPERTYINDEX(control, KV_VBX_PROP_BACK_COLOR);
    ASSERT_EQ(VBX_GETPROPERTYINFO(control, back_color, &info), vbx::ok);
    EXPECT_EQ(info.name, "BackColor");
    // The value is the decimal text of 0xFFFFFF, while the shown form has eight hexadecimal digits
    // between &H and &. Both stand for the same white.
    EXPECT_EQ(info.value, "16777215");
    EXPECT_EQ(info.shown, "&H00FFFFFF&");
    ASSERT_EQ(VBX_GETPROPERTYINFO(control, VBX_GETSTDPROPERTYINDEX(control, KV_VBX_PROP_WIDTH), &info), vbx::ok);
    // The call succeeds for the width but gives no name, so callers have to look at the name as
    // well as at the result. The last property, in contrast, has a name and is marked hidden.
    EXPECT_EQ(info.name, "");
    ASSERT_EQ(VBX_GETPROPERTYINFO(control, VBX_GETPROPERTYCOUNT(control) - 1, &info), vbx::ok);
    EXPECT_EQ(info.name, "Style");
    EXPECT_TRUE(info.hidden);

    char name[41];
    EXPECT_STREQ(vbx_host_table().vb->control_name(control, name), "Gauge");
    EXPECT_EQ(VBX_SETCONTROLDESIGNMODE(control, false), vbx::ok);
    // Changing one control's mode also changes the anchor's, which is shared state.
    EXPECT_EQ(VBX_GETCURRENTANCHOR()->mode, VbxMode::Run);
    EXPECT_EQ(VBX_REFLECT(control, WM_PAINT, 0, 0), 0);
    DestroyWindow(window);
    EXPECT_EQ(VBX_DESTROYCONTROL(control), vbx::ok);
    VBX_FREELIBRARY(library);
}

// A model made here in place of a library's, with two array properties: Marks is read by message and
// ends after three elements; Cells names only a place in the data block.
std::vector<std::int32_t> marks_read;

// Answers reads of property 0, Marks, where word is the property's index and detail the address of
// a KvVbxElement. Elements count from 1: element 1 reads as 10 and element 3 as 30. Everything
// else goes to the default procedure.
intptr_t arrays_procedure(KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    constexpr int elements = 3;
    if (message == KV_VBXM_GETPROPERTY && word == 0) {
        auto* element = reinterpret_cast<KvVbxElement*>(detail);
        // Noted before the end is tested, so the request that is refused appears in the record
        // too.
        marks_read.push_back(element->element);
        if (element->element > elements)
            return KV_VBX_END_OF_ARRAY;
        element->value = element->element * 10;
        return 0;
    }
    return vbx_host_table().vb->default_procedure(control, window, message, word, detail);
}

const KvVbxProperty marks{"Marks", KV_VBX_DT_SHORT | KV_VBX_PF_ARRAY | KV_VBX_PF_GET_MSG, 0, 0, 0, nullptr};
// Cells has data flags in place of the message flag, so arrays_procedure is not asked for its
// elements. Its offset 0 and the model's two extra bytes leave room for a single short.
const KvVbxProperty cells{
    "Cells", KV_VBX_DT_SHORT | KV_VBX_PF_ARRAY | KV_VBX_PF_GET_DATA | KV_VBX_PF_SET_DATA, 0, 0, 0, nullptr};
// The list has no count; the closing nullptr ends it. A property's place here is the index used in
// messages and calls: Marks is 0, Cells 1.
const KvVbxProperty* const array_properties[] = {&marks, &cells, nullptr};
const KvVbxModel arrays_model{
    .procedure = arrays_procedure, .extra_bytes = 2, .class_name = "KvArrays", .properties = array_properties};

TEST_F(VbxHost, RefreshesAnArrayByMessageUpToItsEnd)
{
    VbxLibrary& library = library_of(arrays_model);
    const std::vector<std::pair<int, std::string>> fields{{0, "marks"}, {1, "cells"}};
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.fields = &fields, .library = &library, .class_name = "KvArrays"}), vbx::ok);
    const HWND window = CreateWindow("ThunderKvArrays", "", WS_POPUP, 0, 0, 10, 10, {});
    ASSERT_TRUE(window);
    marks_read.clear();
    ASSERT_EQ(VBX_SETCONTROLHWND(control, window), vbx::ok);
    // Attaching the window reads Marks from element 1 upwards until the procedure reports the end.
    // Elements 1 to 3 have values, and 4 is the read that ends the loop.
    EXPECT_EQ(marks_read, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(VBX_REFRESHKVVALUE(control, 1), vbx::ok);
    VbxScriptType type = VbxScriptType::None;
    bool is_array = false;
    EXPECT_EQ(VBX_GETPROPERTYTYPEEX(control, 1, type, &is_array), vbx::ok);
    // The type given is that of one element, a short being the script's Int. That the property is
    // an array is told only through the flag.
    EXPECT_EQ(type, VbxScriptType::Int);
    EXPECT_TRUE(is_array);
    DestroyWindow(window);
    VBX_DESTROYCONTROL(control);
}

// A model with the standard properties that a painter's control shows from its design values.
intptr_t plain_procedure(KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    return vbx_host_table().vb->default_procedure(control, window, message, word, detail);
}

// The order matters: the table of cases in the test below is matched to these properties by place.
const KvVbxProperty* const design_properties[] = {KV_VBX_STD_PROPERTY(KV_VBX_PROP_BACK_COLOR),
    KV_VBX_STD_PROPERTY(KV_VBX_PROP_FACE_NAME), KV_VBX_STD_PROPERTY(KV_VBX_PROP_BOLD),
    KV_VBX_STD_PROPERTY(KV_VBX_PROP_UNDERLINE), KV_VBX_STD_PROPERTY(KV_VBX_PROP_TEXT_SIZE),
    KV_VBX_STD_PROPERTY(KV_VBX_PROP_TAB_STOP), nullptr};
const KvVbxModel design_model{.procedure = plain_procedure, .class_name = "KvFonts", .properties = design_properties};

TEST_F(VbxHost, ShowsAPaintersStandardPropertiesFromItsDesignValues)
{
    VbxLibrary& library = library_of(design_model);
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = &library, .class_name = "KvFonts"}), vbx::ok);
    // The values are read, changed and written back whole, so fields not set here keep what the
    // host gave them.
    VbxDesignValues values;
    ASSERT_EQ(VBX_GETDESIGNTIMEVALUES(control, values), vbx::ok);
    values.back_color = 0x0000FF;
    values.font.lfFaceName = "Arial";
    // 501 is well short of the usual bold weight of 700, yet FontBold has to read TRUE.
    values.font.lfWeight = 501;
    values.font.lfUnderline = true;
    // A negative height is the font's character height, and TextSize shows it without the sign, as
    // 13.
    values.font.lfHeight = -13;
    ASSERT_EQ(VBX_SETDESIGNTIMEVALUES(control, values), vbx::ok);

    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"BackColor", "255", "&H000000FF&"},
        {"FaceName", "Arial", "Arial"},
        {"FontBold", "TRUE", "TRUE"},
        {"FontUnderline", "TRUE", "TRUE"},
        {"TextSize", "13", "13"},
        {"TabStop", "", ""},
    };
    for (int index = 0; const auto& [name, value, shown] : cases) {
        VbxPropertyInfo info;
        // The increment inside the macro is sound because googletest evaluates the arguments of an
        // assertion once.
        ASSERT_EQ(VBX_GETPROPERTYINFO(control, index++, &info), vbx::ok) << name;
        EXPECT_EQ(info.name, name);
        EXPECT_EQ(info.value, value) << name;
        EXPECT_EQ(info.shown, shown) << name;
    }
    EXPECT_TRUE(VBX_STDPROPVALIDFORDIALOG(true, KV_VBX_PROP_TEXT_SIZE));
    // TabStop is in the model's list but has no value to show at design time, and it is not valid
    // for the dialog either.
    EXPECT_FALSE(VBX_STDPROPVALIDFORDIALOG(true, KV_VBX_PROP_TAB_STOP));
    EXPECT_FALSE(VBX_STDPROPVALIDFORDIALOG(false, KV_VBX_PROP_BACK_COLOR));

    // Out of design mode a standard property's value is the script's, which a painter has none of.
    ASSERT_EQ(VBX_SETCONTROLDESIGNMODE(control, false), vbx::ok);
    VbxPropertyInfo info;
    EXPECT_EQ(VBX_GETPROPERTYINFO(control, 0, &info), vbx::not_in_design_mode);
    EXPECT_EQ(VBX_GETDESIGNTIMEVALUES(control, values), vbx::not_in_design_mode);
    // A control in run mode that belongs to no object is put back into design mode when asked, with
    // design values made anew.
    EXPECT_EQ(VBX_ISDESIGNMODE(control), 1);
    // The question just asked did the switching: VBX_ISDESIGNMODE turned the mode back before
    // answering. The expectations from here on depend on that call and cannot be moved above it.
    EXPECT_EQ(VBX_GETCURRENTANCHOR()->mode, VbxMode::Design);
    EXPECT_EQ(VBX_GETDESIGNTIMEVALUES(control, values), vbx::ok);
    // The 0x0000FF set earlier is gone; the new design values start from the system's window
    // colour.
    EXPECT_EQ(values.back_color, GetSysColor(COLOR_WINDOW));
    VBX_DESTROYCONTROL(control);
}

// At design time a control's standard properties are read from its window, or are those of a plain control.
TEST_F(VbxHost, ReadsAStandardPropertyFromTheWindowAtDesignTime)
{
    VbxLibrary& library = library_of(design_model);
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = &library, .class_name = "KvFonts"}), vbx::ok);
    const HWND window = CreateWindow("ThunderKvFonts", "Totals", WS_POPUP | WS_VISIBLE, 5, 6, 70, 20, {});
    ASSERT_TRUE(window);
    // The window is set in the field directly, without VBX_SETCONTROLHWND and what it does on
    // attaching. The field is therefore emptied by hand before the window is destroyed.
    control->window = window;
    const std::pair<int, intptr_t> numbers[] = {{KV_VBX_PROP_X, 5}, {KV_VBX_PROP_Y, 6}, {KV_VBX_PROP_WIDTH, 70},
        {KV_VBX_PROP_HEIGHT, 20}, {KV_VBX_PROP_VISIBLE, 1}, {KV_VBX_PROP_TAB_STOP, 1}, {KV_VBX_PROP_DRAG_MODE, 0},
        {KV_VBX_PROP_BACK_COLOR, GetSysColor(COLOR_WINDOW)}};
    for (const auto& [id, expected] : numbers) {
        // -99 is none of the expected values, so a call that reports success without writing is
        // caught.
        intptr_t value = -99;
        EXPECT_EQ(VBX_GETDESIGNTIMESTDPROPERTY(control, id, value), vbx::ok) << id;
        EXPECT_EQ(value, expected) << id;
    }
    char text[256] = "unchanged";
    // For a text property the value carries the address of a buffer, and the text is written
    // there. The face name must overwrite "Totals" with an empty string, not leave the buffer
    // alone.
    auto into_text = reinterpret_cast<intptr_t>(text);
    EXPECT_EQ(VBX_GETDESIGNTIMESTDPROPERTY(control, KV_VBX_PROP_CAPTION, into_text), vbx::ok);
    EXPECT_STREQ(text, "Totals");
    EXPECT_EQ(VBX_GETDESIGNTIMESTDPROPERTY(control, KV_VBX_PROP_FACE_NAME, into_text), vbx::ok);
    EXPECT_STREQ(text, "") << "the window has no font of its own";
    intptr_t value = 0;
    EXPECT_EQ(VBX_GETDESIGNTIMESTDPROPERTY(control, KV_VBX_PROP_LAST + 1, value), -1);
    control->window = {};
    DestroyWindow(window);
    VBX_DESTROYCONTROL(control);
}

// A model whose properties ask the control for the text they are shown in: Level's the control
// answers, Shade's it leaves to the default procedure.
intptr_t texts_procedure(KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    if (message == KV_VBXM_GETPROPERTYTEXT && word == 0) {
        *reinterpret_cast<KvVbxHsz*>(detail) = vbx_host_table().vb->create_hsz("high");
        return 0;
    }
    return vbx_host_table().vb->default_procedure(control, window, message, word, detail);
}

constexpr std::uint32_t shown_by_message =
    KV_VBX_DT_SHORT | KV_VBX_PF_GET_DATA | KV_VBX_PF_SET_DATA | KV_VBX_PF_SAVE_DATA | KV_VBX_PF_GET_TEXT_MSG;
const KvVbxProperty level{"Level", shown_by_message, 0, 0, 0, nullptr};
// Shade lies at offset 2, behind Level's short at 0, which makes up the model's four extra bytes.
const KvVbxProperty shade{"Shade", shown_by_message, 2, 0, 0, nullptr};
const KvVbxProperty* const text_properties[] = {&level, &shade, nullptr};
const KvVbxModel texts_model{
    .procedure = texts_procedure, .extra_bytes = 4, .class_name = "KvTexts", .properties = text_properties};

TEST_F(VbxHost, AsksTheControlForAPropertysTextOrMakesItItself)
{
    VbxLibrary& library = library_of(texts_model);
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = &library, .class_name = "KvTexts"}), vbx::ok);
    // Index 1 is Shade, whose number the default procedure turns into the text "7". Level is shown
    // as "high" without its number being looked at.
    ASSERT_EQ(VBX_SETPROPERTY(control, 1, 7), vbx::ok);
    const std::size_t strings = VBX_GETCURRENTANCHOR()->strings.size();
    VbxPropertyInfo info;
    ASSERT_EQ(VBX_GETPROPERTYINFO(control, 0, &info), vbx::ok);
    EXPECT_EQ(info.shown, "high");
    ASSERT_EQ(VBX_GETPROPERTYINFO(control, 1, &info), vbx::ok);
    EXPECT_EQ(info.shown, "7");
    // The count equals the one taken before the two queries, so the string made for Level's text
    // has been destroyed again.
    EXPECT_EQ(VBX_GETCURRENTANCHOR()->strings.size(), strings);
    VBX_DESTROYCONTROL(control);
}

// A model that asks for every creation message, and notes the host's messages with whether the
// control had its window then.
std::vector<std::pair<unsigned, bool>> host_messages;

// Notes the messages from KV_VBXM_CREATED to KV_VBXM_METHOD, both included, and still passes them
// on, so that noting does not change how the control behaves.
intptr_t noting_procedure(KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    if (message >= KV_VBXM_CREATED && message <= KV_VBXM_METHOD)
        host_messages.emplace_back(message, window != 0);
    return vbx_host_table().vb->default_procedure(control, window, message, word, detail);
}

const KvVbxModel noting_model{
    .flags = KV_VBX_MODEL_INIT_MSG | KV_VBX_MODEL_LOAD_MSG, .procedure = noting_procedure, .class_name = "KvNoting"};

TEST_F(VbxHost, SendsTheCreationMessagesOnceAndReportsDrags)
{
    VbxLibrary& library = library_of(noting_model);
    host_messages.clear();
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = &library, .class_name = "KvNoting"}), vbx::ok);
    using Noted = std::vector<std::pair<unsigned, bool>>;
    // The initialize message arrives while the control is being made, before there is a window,
    // hence false. Created and loaded follow once the window is attached.
    EXPECT_EQ(host_messages, (Noted{{KV_VBXM_INITIALIZE, false}}));
    const HWND window = CreateWindow("ThunderKvNoting", "", WS_POPUP, 0, 0, 10, 10, {});
    ASSERT_EQ(VBX_SETCONTROLHWND(control, window), vbx::ok);
    VBX_ENABLECONTROL(control);
    EXPECT_EQ(host_messages, (Noted{{KV_VBXM_INITIALIZE, false}, {KV_VBXM_CREATED, true}, {KV_VBXM_LOADED, true}}));

    host_messages.clear();
    // State 3 is the drop; 0, 2 and 1 are reported as dragging over. Being third in the loop, 3
    // gives the third message in the list below.
    for (const int state : {0, 2, 3, 1})
        VBX_DRAGDROPNOTIFY(control, 0, 0, state);
    EXPECT_EQ(host_messages,
        (Noted{
            {KV_VBXM_DRAGOVER, true}, {KV_VBXM_DRAGOVER, true}, {KV_VBXM_DRAGDROP, true}, {KV_VBXM_DRAGOVER, true}}));
    EXPECT_EQ(control->drag, (std::array<std::int32_t, 3>{0, 0, 88}));
    DestroyWindow(window);
    VBX_DESTROYCONTROL(control);
}

// A model whose colour the control checks before it is taken; it notes the values it was offered.
std::vector<intptr_t> offered_colors;

// Returning 0 accepts the offered value. The check is answered here and does not reach the default
// procedure.
intptr_t checking_procedure(KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    if (message == KV_VBXM_CHECKPROPERTY) {
        offered_colors.push_back(detail);
        return 0;
    }
    return vbx_host_table().vb->default_procedure(control, window, message, word, detail);
}

// KV_VBX_PF_SET_CHECK is what makes the host offer a value to the control before it is taken.
const KvVbxProperty tint{"Tint",
    KV_VBX_DT_COLOR | KV_VBX_PF_SET_DATA | KV_VBX_PF_GET_DATA | KV_VBX_PF_SAVE_DATA | KV_VBX_PF_SET_CHECK, 0, 0, 0,
    nullptr};
const KvVbxProperty* const checked_properties[] = {&tint, nullptr};
const KvVbxModel checking_model{
    .procedure = checking_procedure, .extra_bytes = 4, .class_name = "KvTint", .properties = checked_properties};

// The style dialog offers a colour in the text it shows it in, or as a decimal number.
TEST_F(VbxHost, ChecksAColourTypedInEitherOfItsForms)
{
    VbxLibrary& library = library_of(checking_model);
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = &library, .class_name = "KvTint"}), vbx::ok);
    offered_colors.clear();
    for (const std::string_view typed : {"&H000000FF", "&H0000FF00&", "255"}) {
        VbxPropertyInfo info;
        ASSERT_EQ(VBX_GETPROPERTYINFO(control, 0, &info), vbx::ok);
        // The info is filled first and only the shown text replaced, as after typing in the
        // dialog. Validation has to read that text: "&H0000FF00&" is offered as 0xFF00, and "255"
        // as 0xFF.
        info.shown = typed;
        EXPECT_EQ(VBX_VALIDATEEXVALUE(control, 0, &info), vbx::ok) << typed;
    }
    EXPECT_EQ(offered_colors, (std::vector<intptr_t>{0xFF, 0xFF00, 0xFF}));
    VBX_DESTROYCONTROL(control);
}

// A model built on the system's edit control, which is where its default processing ends.
const KvVbxModel edit_model{.procedure = plain_procedure, .class_name = "KvEdit", .parent_class_name = "edit"};

TEST_F(VbxHost, EndsTheDefaultProcessingInTheParentClass)
{
    VbxLibrary& library = library_of(edit_model);
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = &library, .class_name = "KvEdit"}), vbx::ok);
    // Without ES_MULTILINE an edit control counts one line whatever its text, and the count below
    // would prove nothing.
    const HWND window = CreateWindow("ThunderKvEdit", "", WS_POPUP | ES_MULTILINE, 0, 0, 100, 60, {});
    ASSERT_TRUE(window);
    ASSERT_EQ(VBX_SETCONTROLHWND(control, window), vbx::ok);
    SetWindowText(window, "one\r\ntwo");
    // The message goes through plain_procedure and the default procedure to the edit control,
    // which alone knows that the text has two lines.
    EXPECT_EQ(SendMessage(window, EM_GETLINECOUNT), 2);
    VbxControl* found = nullptr;
    EXPECT_EQ(VBX_GETHWNDCONTROL(window, found), vbx::ok);
    EXPECT_EQ(found, control);
    DestroyWindow(window);
    VBX_DESTROYCONTROL(control);
}

TEST(VbxTrace, IsWrittenOnlyOnceItIsNamed)
{
    EXPECT_EQ(VBX_CLEARTRACEFILE(), vbx::ok);
    // No trace file is named yet. Clearing and logging succeed all the same, and this message does
    // not turn up in the file later.
    EXPECT_EQ(VBX_LOGMESSAGE("lost", "nowhere"), vbx::ok);
    const std::string trace = scratch_path("vbx.log");
    write_file(trace, "old");
    VBX_SETTRACEFILE(trace);
    // Naming a file leaves its contents alone; emptying it takes VBX_CLEARTRACEFILE.
    EXPECT_EQ(read_file(trace), "old");
    VBX_CLEARTRACEFILE();
    EXPECT_EQ(read_file(trace), "");
    VBX_LOGMESSAGE("A", "B");
    VBX_LOGMESSAGE("C", "D");
    // The second argument is written first, so ("A", "B") becomes "B A". An entry has a line break
    // on both sides, and the second is added after the first.
    EXPECT_EQ(read_file(trace), "\nB A\n\nD C\n");
    VBX_SETTRACEFILE("");
}

// Blanks are taken out, and names such as "Style" or "if" get VB in front. A leading blank makes
// the whole name empty.
TEST(VbxNames, AreMadeFitForTheScript)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Back Color", "BackColor"},
        {"BorderStyle", "VBBorderStyle"},
        {"Style", "VBStyle"},
        {"if", "VBif"},
        {" Hidden", ""},
        {"Font Strikethru", "FontStrikethru"},
    };
    for (const auto& [name, packed] : cases)
        EXPECT_EQ(VBX_PACKNAMESTRING(name), packed) << name;
}

// Number 2 and the number after the last have no type and give None, not an error.
TEST(VbxTypes, OfStandardPropertiesAreTheScriptsTypesOfTheirDataTypes)
{
    const std::pair<int, VbxScriptType> cases[] = {
        {KV_VBX_PROP_NAME, VbxScriptType::String},
        {2, VbxScriptType::None},
        {KV_VBX_PROP_BACK_COLOR, VbxScriptType::Color},
        {KV_VBX_PROP_X, VbxScriptType::Int},
        {KV_VBX_PROP_ENABLED, VbxScriptType::Boolean},
        {KV_VBX_PROP_POINTER, VbxScriptType::Long},
        {KV_VBX_PROP_TEXT_SIZE, VbxScriptType::Int},
        {KV_VBX_PROP_BORDER_ON, VbxScriptType::Boolean},
        {KV_VBX_PROP_LAST + 1, VbxScriptType::None},
    };
    for (const auto& [id, type] : cases)
        EXPECT_EQ(VBX_STDPROPERTYKVTYPE(id), type) << id;
}

// The closing & may be left out and an underscore is skipped: "&H00FF_00" reads as 0xFF00, where
// stopping at the underscore would give 255. Text without &H is read as decimal, sign included,
// and empty text gives 0.
TEST(VbxColors, ReadTheHexadecimalFormTheyAreShownIn)
{
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"&H000000FF&", 255},
        {"&H000000FF", 255},
        {"&Hff", 255},
        {"&H00FF_00", 0xFF00},
        {"255", 255},
        {"-1", -1},
        {"", 0},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(VBX_PACKCOLOR(text), color) << text;
}

TEST_F(VbxHost, DumpsAModelWithinTheSizeAllowed)
{
    VbxLibrary* library = nullptr;
    ASSERT_EQ(VBX_LOADLIBRARY(library, {}, "kvgauge.vbx"), vbx::ok);
    const KvVbxModel* model = VBX_GETCLASSMODELENTRY(library, "KvGauge");
    const std::string whole = VBX_DUMPMODEL(model, 65536);
    EXPECT_TRUE(whole.starts_with("Model Structure Contents:\n\nVersion:\t0x100\nFlags: Arrows FocusOK ")) << whole;
    EXPECT_NE(whole.find("\nVB Class Name: KvGauge"), std::string::npos);
    // A dump that does not fit the size allowed comes back empty, not cut short.
    EXPECT_EQ(VBX_DUMPMODEL(model, 10), "");

    const std::string properties = VBX_DUMPPROPERTIES(model, 65536);
    EXPECT_NE(properties.find("\n  1\tValue\n\t\t\tDT_SHORT\n\t\t\tSetData SetMsg GetData SetCheck SaveData "),
        std::string::npos)
        << properties;
    // The dump shows the model's own name, with its blank, where VBX_GETPROPERTYINFO gives the
    // packed "BackColor".
    EXPECT_NE(properties.find("\n  8\tBack Color (Standard)"), std::string::npos);
    EXPECT_NE(properties.find("\t\t\t\t\t1 - Bottom to top"), std::string::npos);
    const std::string events = VBX_DUMPEVENTS(model, 65536);
    EXPECT_NE(events.find("\nEvent: 1\tChange\t\tParms: 3"), std::string::npos) << events;
    EXPECT_NE(events.find("\nEvent: 0\tClick (Standard)"), std::string::npos);
    VBX_FREELIBRARY(library);
}

} // namespace
} // namespace kv::test
