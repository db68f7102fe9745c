// The fixture that compiles and runs script source.
#include "support/script_fixture.h"

#include "library/library.h"
#include "objmgr/basic_types.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/objects.h"
#include "objmgr/source_entry.h"
#include "objmgr/types.h"
#include "objmgr/variables.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"
#include "support/sandbox.h"
#include "typedefs/system_types.h"

#include <fmt/core.h>
#include <stdexcept>

namespace kv::test {

namespace {

// The numbers follow the arguments of application(), not their place in the text. fmt does not
// look for fields in what it inserts, so a script may hold braces itself.
constexpr std::string_view application_source = R"(forward
global type app from application
end type
global transaction sqlca
global dynamicdescriptionarea sqlda
global dynamicstagingarea sqlsa
global error error
global message message
end forward
global variables
{1}
end variables
global type app from application
end type
global app app
{2}
on app.create
appname = "app"
sqlca = create transaction
sqlda = create dynamicdescriptionarea
sqlsa = create dynamicstagingarea
error = create error
message = create message
end on
on app.open;{0}
end on
)";

// For the head "long twice (long n)" {0} is twice, {1} is function, {2} is the whole head and {3}
// the body.
constexpr std::string_view function_source = R"(global type {0} from function_object
end type
forward prototypes
global {1} {2}
end prototypes
global {1} {2};{3}
end {1}
)";

std::string array_text(ObContext& context, const OtValue& array)
{
    std::string text;
    // The exchange hands out the old separator: nothing before the first item, ", " before the
    // others. An empty array gives "{}". Items go back through value_text, so they read as they do
    // alone.
    for (std::string_view separator; const OtValue& item : OT_GET_ARRAY_VALUES(array))
        text.append(std::exchange(separator, ", ")).append(value_text(context, item));
    return "{" + text + "}";
}

} // namespace

ObjectSource application(std::string_view open_script, std::string_view globals, std::string_view blocks)
{
    return {"app.sra", fmt::format(application_source, open_script, globals, blocks)};
}

ObjectSource global_function(std::string_view head, std::string_view body)
{
    // "long twice (long n)" leaves two words, long and twice, so it is a function named twice;
    // "put_dec (ref decimal v, decimal w)" leaves one, so it is a subroutine. A head without a
    // bracket is taken whole.
    const std::vector<std::string_view> words = split(trim(head.substr(0, head.find('('))), ' ');
    const std::string_view keyword = words.size() > 1 ? "function" : "subroutine";
    return {fmt::format("{}.srf", words.back()), fmt::format(function_source, words.back(), keyword, head, body)};
}

ObjectSource structure(std::string_view name, std::string_view fields)
{
    return {fmt::format("{}.srs", name), fmt::format("global type {} from structure\n{}\nend type\n", name, fields)};
}

ObjectSource user_object(std::string_view name, std::string_view ancestor, std::string_view blocks)
{
    return {fmt::format("{}.sru", name), fmt::format("global type {} from {}\nend type\n{}\n", name, ancestor, blocks)};
}

std::vector<ObjectSource> value_kind_functions(std::string_view type, std::string_view name)
{
    return {global_function(fmt::format("{0} pass_{1} ({0} v)", type, name), "return v"),
        global_function(fmt::format("put_{1} (ref {0} v, {0} w)", type, name), "v = w"),
        global_function(
            fmt::format("long low_{1} ({0} v, long n)", type, name), "if n < 2 then return n\nreturn n + n")};
}

std::string value_text(ObContext& context, const OtValue& value)
{
    if (value.is_null())
        return "null";
    if (value.is_array())
        return array_text(context, value);
    // A structure is not checked for an instance; an object whose instance is not valid reads
    // "invalid".
    if (value.is_object() || value.is_structure())
        return value.is_structure() || ob_is_valid_instance(context, value.instance_ref()) ? "object" : "invalid";
    switch (value.type) {
    case type_boolean:
        return value.as_boolean() ? "true" : "false";
    case type_string:
    case type_char:
    case type_blob:
        return ot_text_of(value);
    case type_real:
        return fmt::format("{}", value.as_real());
    case type_decimal:
        return DEC_TO_STRING(value.as_decimal());
    case type_date:
        return date_time_plain_text(value.as_datetime(), DateTimeKind::date);
    case type_time:
        return date_time_plain_text(value.as_datetime(), DateTimeKind::time);
    case type_datetime:
        return date_time_plain_text(value.as_datetime(), DateTimeKind::datetime);
    // fmt writes a whole double without a fraction, so an integer 42 comes out as "42".
    default:
        return fmt::format("{}", OT_GET_DOUBLE_VALUE(value));
    }
}

ScriptFixture::ScriptFixture(CmOptions options)
    : options_(std::move(options))
    , library_(GetTempFileName("lib"))
{
    delete_file(library_);
    LMI_CREATE_LIBRARY(library_);
    open_context();
}

// The run ends while its context still stands. The members go after this body, in reverse order of
// declaration: run_, compiler_, then context_.
ScriptFixture::~ScriptFixture()
{
    stop();
    delete_file(library_);
}

void ScriptFixture::open_context()
{
    // The run and the compiler were made on the old context, so both go before it is replaced. On
    // the first call running_ is false, so stop() does not touch the empty run_.
    stop();
    run_.reset();
    compiler_.reset();
    context_ = OB_MGR_INIT();
    context_->typedef_library_path = build_path("lib/kvtyp030.dll");
    OB_SET_LIBLIST(*context_, {&library_, 1});
    // The name is empty until compile() has met a ".sra" entry; after a reload it is set again
    // here, on the new context.
    if (!application_name_.empty())
        OB_SET_DEFAULT_APPL(*context_, library_, application_name_);
    compiler_ = CM_INIT_SCRIPT_COMPILER(*context_, options_);
    if (!compiler_)
        throw std::runtime_error("cannot read " + context_->typedef_library_path);
    run_ = RT_INIT(*context_);
}

bool ScriptFixture::declare_types(const ObjectSource& source)
{
    std::vector<ObSourceBlock> blocks =
        OB_SCAN_SOURCE_BLOCKS(*context_, source.text).value_or(std::vector<ObSourceBlock>());
    // Forward and type blocks are enough to declare a class; the rest waits until compile() has
    // put the sources in order.
    std::erase_if(blocks, [](const ObSourceBlock& block) {
        return block.kind != CmBlockKind::Forward && block.kind != CmBlockKind::Type;
    });
    const std::string entry = ob_compiled_entry_name(source.entry);
    return ob_compile_source_blocks(*context_, library_, entry, blocks, CmCompilePass::Declarations) != nullptr;
}

void ScriptFixture::compile_one(const ObjectSource& source, CmCompilePass pass)
{
    // Messages left by declare_types or by the source before would otherwise be counted against
    // this one.
    CM_FREE_ERROR_LIST(*compiler_);
    ob_compile_source(*context_, library_, source.entry, source.text, pass);
    for (const CmErrorEntry& error : CM_GET_ERROR_LIST(*compiler_))
        errors_ += fmt::format("{}:{}: C{:04}: {}\n", source.entry, error.source_line, error.number, error.detail);
}

bool ScriptFixture::compile(const std::vector<ObjectSource>& sources)
{
    std::vector<const ObjectSource*> waiting;
    for (const ObjectSource& source : sources) {
        waiting.push_back(&source);
        if (source.entry.ends_with(".sra")) {
            application_name_ = ob_object_name(source.entry);
            OB_SET_DEFAULT_APPL(*context_, library_, application_name_);
        }
    }

    // A class can be declared once its ancestors are, and its members once every class is.
    std::vector<const ObjectSource*> ordered;
    // The appended pointer is not null, so this answers true exactly when the declaration worked,
    // and erase_if then drops the source from waiting.
    auto declare = [&](const ObjectSource* source) { return declare_types(*source) && ordered.emplace_back(source); };
    // Passes repeat until one declares nothing. With c from b, b from a, and a, given in that
    // order, the first declares a, the second b, the third c, and the fourth finds nothing left.
    while (std::erase_if(waiting, declare) > 0) {}
    // What is left, such as a class whose ancestor is missing, is compiled all the same, so that
    // its messages reach errors_.
    ordered.insert(ordered.end(), waiting.begin(), waiting.end());

    errors_.clear();
    // Each pass runs over all sources before its messages are judged, and errors in the first keep
    // the second from running.
    for (const CmCompilePass pass : {CmCompilePass::Declarations, CmCompilePass::Everything}) {
        for (const ObjectSource* source : ordered)
            compile_one(*source, pass);
        if (!errors_.empty())
            return false;
    }
    for (const ObjectSource& source : sources)
        entries_.push_back(source.entry);
    return true;
}

ObGroup* ScriptFixture::group(std::string_view entry)
{
    return ob_open_group_entry(*context_, library_, ob_compiled_entry_name(entry));
}

// On success the old context and its run are gone, so pointers into them, as from group() or
// global(), are dead. When a group cannot be saved, the old context stays.
bool ScriptFixture::save_and_reload()
{
    for (const std::string& entry : entries_) {
        const ObGroup* saved = group(entry);
        if (!saved || !OB_GROUP_SAVE(*context_, saved->index, library_))
            return false;
    }
    open_context();
    return true;
}

bool ScriptFixture::start()
{
    RT_START_RUN(*run_);
    // Set before the instance is made, so that stop() ends the run even when that fails.
    running_ = true;
    const ObClassId app_class = OB_GET_APPL_INFO(*context_).id();
    const ObInstanceRef instance = app_class.is_none() ? no_instance : OB_CREATE_OBINST(*context_, app_class);
    RT_SET_CLASS_HANDLE(*run_, app_class, instance);
    return !instance.is_none();
}

bool ScriptFixture::run()
{
    if (!running_ && !start())
        return false;
    const RtEventResult result = RT_EVT_HANDLER(*run_, run_->app_instance, sys::application::open_event);
    // Stopped still counts as success when halt_flag is set; a runtime error does not.
    return !run_->failed && (result != RtEventResult::Stopped || run_->halt_flag);
}

void ScriptFixture::stop()
{
    if (std::exchange(running_, false))
        RT_STOP_RUN(*run_);
}

OtValue* ScriptFixture::global(std::string_view name)
{
    return OB_GET_GLOBAL_VAR_DATA(*context_, name);
}

std::string ScriptFixture::global_text(std::string_view name)
{
    const OtValue* value = global(name);
    return value ? value_text(*context_, *value) : fmt::format("no global {}", name);
}

std::string script_result(std::string_view type, std::string_view script, std::vector<ObjectSource> others)
{
    // Brackets belong behind the name: "int[]" declares "int result[]".
    const std::size_t brackets = std::min(type.find('['), type.size());
    // "int[]" is cut at 3 into "int" and "[]"; "long" has no bracket, so the cut is at its end and
    // the second part is empty.
    others.push_back(application(script, fmt::format("{} result{}", type.substr(0, brackets), type.substr(brackets))));
    ScriptFixture fixture;
    if (!fixture.compile(others))
        return fixture.errors();
    return fixture.run() ? fixture.global_text("result") : "stopped";
}

} // namespace kv::test
