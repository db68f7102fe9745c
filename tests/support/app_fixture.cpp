/*
 * Builds object source for small applications and runs it under the UI driver, so that a test can
 * click real windows and query the running scripts. The source builders turn names, attributes and
 * events into text; start compiles that text, stores and reloads it, and lets the application run.
 * After that, run and eval compile one more object for each script and create it inside the
 * application. Scripts and runtime errors report through the global string "notes", which start
 * declares and which eval and take_log read, so start has to come first.
 */
#include "support/app_fixture.h"

#include "objmgr/classes.h"
#include "objmgr/context.h"
#include "objmgr/group.h"
#include "objmgr/group_table.h"
#include "objmgr/variables.h"
#include "platform/user/message_queue.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/window_context.h"

#include <fmt/core.h>
#include <stdexcept>

namespace kv::test {
namespace {

constexpr int units_a_pixel = 4;

std::string type_block(std::string_view head, std::string_view members, const std::vector<EventScript>& events)
{
    std::string text = fmt::format("{}\n{}\n", head, members);
    for (const auto& [event, script] : events) {
        // Only an event with a second word is declared: "ue_done kvm_custom01" gets a line here,
        // "clicked" does not.
        if (event.find(' ') != std::string::npos)
            text += fmt::format("event {}\n", event);
    }
    return text + "end type\n";
}

std::string event_blocks(const std::vector<EventScript>& events)
{
    std::string text;
    for (const auto& [event, script] : events)
        text += fmt::format("on {}\n{}\nend on\n", event.substr(0, event.find(' ')), script);
    return text;
}

std::string menu_name_in(std::string_view attributes)
{
    // The attribute is found only in this exact spelling, with no blanks round the '='.
    constexpr std::string_view mark = "MenuName=\"";
    const std::size_t start = attributes.find(mark);
    if (start == std::string_view::npos)
        return "";
    attributes.remove_prefix(start + mark.size());
    return std::string(attributes.substr(0, attributes.find('"')));
}

// Stands between the interpreter and the built-ins, to see the value that eval hands to IsNull.
class ValueCatcher final : public RtBuiltins {
public:
    void FN_SYSFUNCCALL(int number, OtArgList& args) override
    {
        // The value is read before the call is passed on. Each IsNull overwrites the last, so one
        // inside the expression gives way to the one that eval wraps round it.
        if (number == static_cast<int>(Builtin::IsNull))
            text = value_text(args.context(), args.value(0));
        // The qualifier picks the namespace's function; without it the method would call itself.
        kv::FN_SYSFUNCCALL(number, args);
    }

    std::string text;
};

} // namespace

// Built at run time by at(), so initializers of globals in other source files cannot count on it
// being filled.
const std::string main_window = at(40, 40, 480, 320)
    + "boolean TitleBar=true\nstring Title=\"Test\"\nboolean ControlMenu=true\nboolean MinBox=true\n"
      "boolean MaxBox=true\nboolean Resizable=true\n";

std::string at(int x, int y, int width, int height)
{
    return fmt::format("int X={}\nint Y={}\nint Width={}\nint Height={}\n", x * units_a_pixel, y * units_a_pixel,
        width * units_a_pixel, height * units_a_pixel);
}

ObjectSource window_source(std::string_view name, std::string_view attributes,
    const std::vector<ControlSource>& controls, const std::vector<EventScript>& events, std::string_view ancestor)
{
    // The same head opens the type in the forward section and in its full block, so that the
    // window can name control types whose blocks come only at the end.
    const std::string head = fmt::format("global type {} from {}", name, ancestor);
    std::string forward = head + "\nend type\n";
    std::string members = std::string(attributes) + "\n";
    std::string creation, destruction, control_blocks;
    if (const std::string menu = menu_name_in(attributes); !menu.empty()) {
        creation = fmt::format("this.MenuID = create {}\n", menu);
        destruction = "if IsValid(MenuID) then destroy(MenuID)\n";
    }
    for (const ControlSource& control : controls) {
        const std::string control_head = fmt::format("type {} from {} within {}", control.name, control.ancestor, name);
        forward += control_head + "\nend type\n";
        members += fmt::format("{0} {0}\n", control.name);
        // UpperBound + 1 appends, so the Control array keeps the order of `controls`.
        creation +=
            fmt::format("this.{0}=create {0}\nthis.Control[UpperBound(this.Control)+1]=this.{0}\n", control.name);
        destruction += fmt::format("destroy(this.{})\n", control.name);
        control_blocks += type_block(control_head, control.attributes, control.events) + event_blocks(control.events);
    }
    return {fmt::format("{}.{}", name, ancestor == "userobject" ? "sru" : "srw"),
        fmt::format(
            "forward\n{1}end forward\n{2}global {0} {0}\n{3}on {0}.create\n{4}end on\non {0}.destroy\n{5}end on\n{6}",
            name, forward, type_block(head, members, events), event_blocks(events), creation, destruction,
            control_blocks)};
}

AppFixture::AppFixture(CmOptions options)
    : scripts(std::move(options))
{
    FN_INIT(runtime());
}

AppFixture::~AppFixture()
{
    // The windows go first, while the runtime still exists to run their closing. The null message
    // does nothing itself but gives a waiting message loop something to wake for, and FN_UNINIT
    // comes only after the driver has settled.
    fn_close_all_windows(runtime(), true);
    PostAppMessage(WM_NULL, 0, 0);
    ui.settle();
    FN_UNINIT(runtime());
}

void AppFixture::compile(const std::vector<ObjectSource>& sources)
{
    if (!scripts.compile(sources))
        throw std::runtime_error(scripts.errors());
}

void AppFixture::start(
    std::string_view open_script, std::vector<ObjectSource> objects, std::string_view globals, std::string_view blocks)
{
    std::string all_blocks(blocks);
    // A caller's own systemerror script replaces this one. eval finds errors by the form noted
    // here: number 2 becomes "R0002".
    if (blocks.find("on systemerror") == std::string_view::npos)
        all_blocks += "\non systemerror\nnote(\"R\" + String(error.Number, \"0000\"))\nend on\n";
    objects.push_back(application(open_script, fmt::format("string notes\n{}", globals), all_blocks));
    objects.push_back(
        global_function("note (string text)", "if notes <> \"\" then notes = notes + \" \"\nnotes = notes + text"));
    compile(objects);
    // The constructor has already set the runtime up, so it is taken down before the objects are
    // replaced and set up again on the reloaded ones. That also leaves one FN_INIT for the
    // destructor to match.
    FN_UNINIT(runtime());
    if (!scripts.save_and_reload())
        throw std::runtime_error("the objects could not be stored");
    FN_INIT(runtime());
    ui.start([this] {
        RT_START_RUN(runtime());
        fn_run_passes(runtime(), OB_GET_APPL_INFO(scripts.context()).id());
        RT_STOP_RUN(runtime());
    });
}

void AppFixture::run(std::string_view script)
{
    // The counter gives each script a class name of its own: probe_1, probe_2 and so on.
    const std::string name = fmt::format("probe_{}", ++scripts_run_);
    const ObjectSource probe =
        user_object(name, "nonvisualobject", fmt::format("on {}.create\n{}\nend on", name, script));
    compile({probe});
    // The script may still be waiting for the user when run returns, so the class id is looked up
    // now and captured by value, and no local is captured by reference. Creating the object runs
    // the script as its create event.
    ui.start([&context = scripts.context(),
                 id = OB_CLASS_REFERENCE(scripts.context(), scripts.group(probe.entry)->index, name)] {
        OB_DESTROY_OBINST(context, OB_CREATE_OBINST(context, id));
    });
}

std::string AppFixture::eval(std::string_view expression, std::string_view statements)
{
    // Only notes added after this length count, so an earlier error still in the log is not taken
    // for this one's.
    const std::size_t noted = scripts.global_text("notes").size();
    ValueCatcher catcher;
    RtBuiltins* builtins = std::exchange(runtime().builtins, &catcher);
    run(fmt::format("{}\nIsNull({})", statements, expression));
    runtime().builtins = builtins;

    const std::string notes = scripts.global_text("notes").substr(noted);
    const std::size_t error = notes.find("R00");
    // std::size counts the closing null, so five characters are cut out, as in "R0002". The note
    // itself stays in the log for take_log.
    return error == std::string::npos ? catcher.text : notes.substr(error, std::size("R0000") - 1);
}

HWND AppFixture::window(std::string_view object)
{
    // The handle is the low word of the number. If the expression ends in a runtime error, eval
    // gives text such as "R0002" and stoi throws.
    return HWND{LOWORD(std::stoi(eval(fmt::format("Handle({})", object))))};
}

std::string AppFixture::take_log()
{
    // Emptying the script's own variable also makes the next note start without a leading blank.
    return std::exchange(scripts.global("notes")->edit_text(), "");
}

} // namespace kv::test
