// The rounds of a build, and the wording of its errors.
#include "programs/project_builder.h"

#include "compiler/block_scanner.h"
#include "compiler/declarations.h"
#include "compiler/messages.h"
#include "dbi/dbparm.h"
#include "gf/definition/info.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "objmgr/ancestry.h"
#include "objmgr/executable.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/resources.h"
#include "objmgr/source_entry.h"
#include "objmgr/source_slots.h"
#include "objmgr/variables.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "rtfunc/windows/window_context.h"
#include "shared/strings.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include <fmt/core.h>

namespace kv {

struct ProjectBuilder::Object {
    SourceFile file;
    std::string name;
    ObTypeWord system_class = no_type;
    std::vector<ObSourceBlock> blocks;
    std::uint32_t change_stamp = 0;

    [[nodiscard]] std::string entry() const { return ob_entry_name(name, system_class); }
};

namespace {

CmErrorEntry message_at(int line, CmMessage message, const std::string& argument = {})
{
    CmErrorEntry error;
    error.number = static_cast<int>(message);
    error.detail = cm_message_text(message, {&argument, 1});
    error.source_line = line;
    return error;
}

bool is_syntax_error(const CmErrorEntry& error)
{
    const auto message = static_cast<CmMessage>(error.number);
    return message == CmMessage::SyntaxError || message == CmMessage::UnclosedComment
        || message == CmMessage::UnclosedString;
}

bool is_function(const ObSourceBlock& block)
{
    return block.kind == CmBlockKind::Function || block.kind == CmBlockKind::Subroutine;
}

// Each head stands on the line of its function, so that an error in it is reported there.
ObSourceBlock prototypes_of(std::span<const ObSourceBlock> blocks)
{
    ObSourceBlock prototypes{CmBlockKind::ForwardPrototypes, "forward prototypes\n", 0};
    int line = 1;
    for (const ObSourceBlock& block : blocks) {
        if (!is_function(block))
            continue;
        const std::string_view head = ob_function_head(block.text);
        prototypes.text.append(static_cast<std::size_t>(std::max(block.first_line - line, 0)), '\n').append(head) +=
            '\n';
        line = std::max(block.first_line, line) + static_cast<int>(std::ranges::count(head, '\n')) + 1;
    }
    prototypes.text += "end prototypes\n";
    return prototypes;
}

// The blocks after a type are its own, unless it is a structure, which has none.
bool defines_owner(const ObSourceBlock& block)
{
    return block.kind == CmBlockKind::Type && ob_ancestor_named_in(block.text) != "structure";
}

// The name that a function's head declares, in lower case.
std::string routine_named(std::string_view head)
{
    head = trim(head.substr(0, head.find('(')));
    const std::size_t blank = head.find_last_of(" \t\r\n");
    return ascii_lower(blank == std::string_view::npos ? head : head.substr(blank + 1));
}

std::set<std::string> names_declared_in(std::span<const ObSourceBlock> prototypes)
{
    std::set<std::string> names;
    for (const ObSourceBlock& block : prototypes) {
        for (const std::string_view line : split(block.text, '\n')) {
            if (line.find('(') != std::string_view::npos)
                names.insert(routine_named(line));
        }
    }
    return names;
}

// The declarations round skips the scripts, and the scripts are compiled in the order they stand, so each
// class's forward prototypes go right after its definition, and name every function: those that the source
// leaves out are given the heads that saving the class would give them. There they take the place of no other
// block: a variables block before a script that names its type stays before it. Functions that no type stands
// before are left to be refused at their own lines.
void complete_prototypes(std::vector<ObSourceBlock>& blocks)
{
    const auto is_prototypes = [](const ObSourceBlock& block) { return block.kind == CmBlockKind::ForwardPrototypes; };
    std::vector<ObSourceBlock> completed;
    for (auto start = blocks.begin(); start != blocks.end();) {
        const auto end = std::find_if(start + 1, blocks.end(), defines_owner);
        const std::span<const ObSourceBlock> owned(start, end);
        start = end;
        if (!defines_owner(owned.front()) || std::ranges::none_of(owned, is_function)) {
            completed.insert(completed.end(), owned.begin(), owned.end());
            continue;
        }
        std::vector<ObSourceBlock> prototypes;
        std::ranges::copy_if(owned, std::back_inserter(prototypes), is_prototypes);
        const std::set<std::string> declared = names_declared_in(prototypes);
        std::vector<ObSourceBlock> undeclared;
        std::ranges::copy_if(owned, std::back_inserter(undeclared), [&](const ObSourceBlock& block) {
            return is_function(block) && !declared.contains(routine_named(ob_function_head(block.text)));
        });
        if (!undeclared.empty())
            prototypes.push_back(prototypes_of(undeclared));
        // The definition, with the declaration lines that belong to it.
        const auto definition_end = std::find_if(owned.begin() + 1, owned.end(),
            [](const ObSourceBlock& block) { return block.kind != CmBlockKind::DeclarationLine; });
        completed.insert(completed.end(), owned.begin(), definition_end);
        completed.insert(completed.end(), prototypes.begin(), prototypes.end());
        std::ranges::copy_if(
            std::span(definition_end, owned.end()), std::back_inserter(completed), std::not_fn(is_prototypes));
    }
    blocks = std::move(completed);
}

bool is_script(const ObSourceBlock& block)
{
    return is_function(block) || block.kind == CmBlockKind::Event;
}

bool is_section(const ObSourceBlock& block)
{
    return block.kind == CmBlockKind::InstanceVariables || block.kind == CmBlockKind::TypePrototypes;
}

bool is_structure(const ObSourceBlock& block)
{
    return block.kind == CmBlockKind::Type && !defines_owner(block);
}

// The name that a type definition declares, in lower case.
std::string type_defined_in(std::string_view definition)
{
    constexpr std::string_view blanks = " \t\r\n";
    for (std::size_t start = definition.find_first_not_of(blanks); start != std::string_view::npos;) {
        const std::size_t end = std::min(definition.find_first_of(blanks, start), definition.size());
        const std::string word = ascii_lower(definition.substr(start, end - start));
        if (word != "global" && word != "shared" && word != "type")
            return word;
        start = definition.find_first_not_of(blanks, end);
    }
    return {};
}

// Blocks are compiled in the order they stand, and a script may use what the blocks after it declare. So the
// structures of the object go ahead of every block that may name them, and each class's sections ahead of
// its scripts. A section takes the type that the blocks before it left, so it passes only scripts, never
// another declaration nor a script that names another type.
void declarations_first(std::vector<ObSourceBlock>& blocks)
{
    std::vector<ObSourceBlock> structures;
    std::ranges::copy_if(blocks, std::back_inserter(structures), is_structure);
    std::erase_if(blocks, is_structure);
    const auto named_by_structures = std::ranges::find_if(blocks, [](const ObSourceBlock& block) {
        return block.kind != CmBlockKind::Forward && block.kind != CmBlockKind::Type
            && block.kind != CmBlockKind::DeclarationLine;
    });
    blocks.insert(named_by_structures, structures.begin(), structures.end());

    std::vector<ObSourceBlock> ordered;
    std::size_t after_declarations = 0;
    bool variables_last = false;
    std::string type;
    for (ObSourceBlock& block : blocks) {
        if (defines_owner(block))
            type = type_defined_in(block.text);
        const std::string named =
            block.kind == CmBlockKind::Event ? ascii_lower(cm_type_named_by_event(block.text)) : std::string();
        // Variables blocks before a script that names its type stand out of the types, and sections may pass
        // them; before anything else they stand among the types, and stay there to be refused.
        if (block.kind == CmBlockKind::Variables) {
            ordered.push_back(std::move(block));
            variables_last = true;
            continue;
        }
        if (std::exchange(variables_last, false) && named.empty())
            after_declarations = ordered.size();
        if (is_section(block)) {
            ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(after_declarations++), std::move(block));
            continue;
        }
        const bool names_another_type = !named.empty() && named != type;
        ordered.push_back(std::move(block));
        if (!is_script(ordered.back()) || names_another_type)
            after_declarations = ordered.size();
        if (names_another_type)
            type = named;
    }
    blocks = std::move(ordered);
}

// The Gridform compiler's messages begin with their line.
int gridform_error_line(const std::string& message)
{
    int line = 1;
    std::sscanf(message.c_str(), "Line %9d", &line);
    return line;
}

// The value of the connect string's Database key, which a driver's message need not name.
std::string database_named(std::string_view connect_string)
{
    for (const std::string_view pair : split(connect_string, ';')) {
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && equals_ignoring_case(trim(pair.substr(0, equals)), "Database"))
            return std::string(trim(pair.substr(equals + 1)));
    }
    return {};
}

class GridformResources : public ObGridformServices {
public:
    std::vector<std::string> resource_names(std::string_view library, std::string_view name) override
    {
        return GFINFORESOURCENAMES(library, name);
    }
};

} // namespace

ProjectBuilder::ProjectBuilder(std::string_view library, std::string connect_string, std::string_view shown_library)
    : library_(full_path(library))
    , shown_library_(shown_library.empty() ? path_file_name(library_) : shown_library)
    , connect_string_(std::move(connect_string))
    , context_(OB_MGR_INIT())
{
    static GridformResources gridform_resources;
    context_->gridform_services = &gridform_resources;
    runtime_ = RT_INIT(*context_);
    FN_INIT(*runtime_);
}

ProjectBuilder::~ProjectBuilder()
{
    FN_UNINIT(*runtime_);
    if (session_ && !DBI_ERRORSQL(*session_))
        DBI_DISCONNECT(std::move(session_));
}

bool ProjectBuilder::fail(std::string message)
{
    errors_.push_back(std::move(message));
    return false;
}

std::string ProjectBuilder::located(const Object& object, const CmErrorEntry& message, std::string_view severity)
{
    return fmt::format("{}:{}: {}C{:04}: {}", object.file.file_name,
        std::max(message.source_line, 1) + object.file.header_lines, severity, message.number, message.detail);
}

void ProjectBuilder::report(const Object& object, const CmErrorEntry& error)
{
    std::string message = located(object, error, {});
    if (error.number == static_cast<int>(CmMessage::NoDatabaseSession) && !connect_tried_)
        message += "\n    embedded SQL is compiled against a database: give its connect string with --connect, "
                   "--connect-file or KORVANE_CONNECT";
    fail(std::move(message));
}

DbiSession* ProjectBuilder::session()
{
    if (!session_ && !connect_string_.empty()) {
        connect_tried_ = true;
        const std::string database = database_named(connect_string_);
        DbiSessionPtr opened =
            DBI_LOGIN("ODBC", {}, {}, {}, dbi_connect_string_dbparm(std::exchange(connect_string_, {})));
        if (!DBI_ERRORSQL(*opened))
            DBI_CONNECT(*opened, {}, {}, {}, {});
        if (DBI_ERRORSQL(*opened))
            fail((database.empty() ? "cannot connect: " : "cannot connect to database " + database + ": ")
                + opened->errtext);
        else
            session_ = std::move(opened);
    }
    return session_.get();
}

bool ProjectBuilder::build_library(const std::vector<SourceFile>& files)
{
    if (!name_objects(files) || !open_library())
        return false;
    const ObModeScope mode(*context_, ObContextMode::Compile);
    for (Object& object : objects_)
        declare_empty_class(object);
    if (!scan_objects())
        return false;
    order_objects();
    if (!compile_round(CmCompilePass::Declarations) || !check_classes())
        return false;
    compile_round(CmCompilePass::Everything);
    for (const Object& gridform : gridforms_)
        compile_gridform(gridform);
    const bool saved = errors_.empty() && save_objects();
    const LmiResult written = LMI_END_BATCH(context_->library_cache, saved);
    if (saved && written != LmiResult::ok)
        return fail(fmt::format("{}: {}", library_, lmi_result_text(written)));
    return saved;
}

bool ProjectBuilder::name_objects(const std::vector<SourceFile>& files)
{
    // One name is one object, whatever kind each file makes of it.
    std::map<std::string, std::string> files_by_name;
    for (const SourceFile& file : files) {
        const Object object{file, ascii_lower(ob_object_name(file.file_name)), ob_entry_class(file.file_name), {}, 0};
        const auto [earlier, added] = files_by_name.emplace(object.name, file.file_name);
        if (!added)
            return fail(fmt::format("{}: Duplicate symbol {} in library {} ({} defines it too)", file.file_name,
                object.name, shown_library_, earlier->second));
        (object.system_class == class_gridform ? gridforms_ : objects_).push_back(object);
    }
    const auto applications = std::ranges::count(objects_, class_application, &Object::system_class);
    return applications == 1
        || fail(fmt::format("exactly one application object (.sra) is needed, not {}", applications));
}

bool ProjectBuilder::open_library()
{
    compiler_ = CM_INIT_SCRIPT_COMPILER(*context_, {.connect = [this] { return session(); }});
    if (!compiler_)
        return fail(context_->typedef_library_path + ": the system types cannot be read");
    // The library is scratch until the build succeeds, so it is written in one piece.
    LmiResult result = LMI_CREATE_LIBRARY(library_);
    if (result == LmiResult::ok)
        result = LMI_BEGIN_BATCH(context_->library_cache, library_);
    if (result != LmiResult::ok)
        return fail(fmt::format("{}: {}", library_, lmi_result_text(result)));
    OB_SET_LIBLIST(*context_, {&library_, 1});
    OB_SET_DEFAULT_APPL(
        *context_, library_, std::ranges::find(objects_, class_application, &Object::system_class)->name);
    return true;
}

void ProjectBuilder::declare_empty_class(Object& object)
{
    ObGroup* group = ob_new_group(*context_, library_, object.entry());
    if (!group)
        return;
    object.change_stamp = group->change_stamp;
    const ObTypeWord type =
        OB_TYPE_DECLARE(*context_, *group, object.name, ObTypeScope::Group, ObTypeKind::Class, object.system_class);
    OB_ADD_GLBSYM_CLASS(*context_, *group, object.name, ObSymbolScope::Declaration, depends_on_nothing,
        {group->index, type}, object.system_class);
}

bool ProjectBuilder::scan_objects()
{
    for (Object& object : objects_) {
        if (auto blocks = OB_SCAN_SOURCE_BLOCKS(*context_, object.file.text)) {
            object.blocks = std::move(*blocks);
            complete_prototypes(object.blocks);
            declarations_first(object.blocks);
        } else {
            report_unscannable(object);
        }
    }
    return errors_.empty();
}

// The scanner cannot say where an outline goes wrong, but the parser usually can. A word too long to
// scan is the scanner's own limit, and stops the parser too.
void ProjectBuilder::report_unscannable(const Object& object)
{
    ScnFailure failure;
    SCN_SOURCE(nullptr, object.file.text, &failure);
    if (const std::string cause = scn_failure_cause(failure); !cause.empty()) {
        CmErrorEntry error = message_at(failure.line, CmMessage::CannotScanSource);
        error.detail.append(" ").append(cause);
        return report(object, error);
    }
    const ObSourceBlock whole{CmBlockKind::Type, object.file.text, 1};
    ob_compile_source_blocks(*context_, library_, object.entry(), {&whole, 1}, CmCompilePass::Everything);
    const std::vector<CmErrorEntry>& errors = CM_GET_ERROR_LIST(*compiler_);
    const auto syntax_error = std::ranges::find_if(errors, is_syntax_error);
    report(object, syntax_error != errors.end() ? *syntax_error : message_at(1, CmMessage::CannotScanSource));
    CM_FREE_ERROR_LIST(*compiler_);
}

// The application comes first, for its global variables and external functions.
void ProjectBuilder::order_objects()
{
    ObNameMap<const Object*> waiting;
    for (const Object& object : objects_)
        waiting[object.entry()] = &object;
    std::vector<Object> ordered;
    const auto place = [&](const auto& self, const std::string& entry) -> void {
        const auto found = waiting.extract(entry);
        if (!found)
            return;
        for (const ObSourceBlock& block : found.mapped()->blocks) {
            const std::string ancestor = block.kind == CmBlockKind::Type ? ob_ancestor_named_in(block.text) : "";
            for (const ObTypeWord kind : {class_window, class_menu, class_user_object, class_structure})
                self(self, ob_entry_name(ancestor, kind));
        }
        ordered.push_back(*found.mapped());
    };
    place(place, context_->default_appl_entry);
    for (const Object& object : objects_)
        place(place, object.entry());
    objects_ = std::move(ordered);
}

bool ProjectBuilder::compile_object(const Object& object, CmCompilePass pass)
{
    CM_FREE_ERROR_LIST(*compiler_);
    return ob_compile_source_blocks(*context_, library_, object.entry(), object.blocks, pass, object.change_stamp);
}

bool ProjectBuilder::compile_round(CmCompilePass pass)
{
    std::vector<const Object*> left;
    for (const Object& object : objects_)
        left.push_back(&object);
    // A declaration may need one of another object, so those that fail are tried again while others pass.
    while (pass == CmCompilePass::Declarations
        && std::erase_if(left, [&](const Object* object) { return compile_object(*object, pass); }) > 0) {}

    bool compiled = true;
    for (const Object* object : left) {
        const bool passed = compile_object(*object, pass);
        // The declarations are compiled again with everything else, so their warnings are told then.
        if (pass == CmCompilePass::Everything)
            for (const CmErrorEntry& warning : cm_block_warnings(*compiler_))
                warnings_.push_back(located(*object, warning, "Warning "));
        if (passed)
            continue;
        compiled = false;
        for (const CmErrorEntry& error : CM_GET_ERROR_LIST(*compiler_))
            report(*object, error);
    }
    return compiled;
}

// Each file must define the global class it is named after, and that class must not be its own ancestor.
bool ProjectBuilder::check_classes()
{
    for (const Object& object : objects_) {
        const auto definition = std::ranges::find(object.blocks, CmBlockKind::Type, &ObSourceBlock::kind);
        const int line = definition == object.blocks.end() ? 1 : definition->first_line;
        ObGroup* group = ob_open_group_entry(*context_, library_, object.entry());
        if (!group
            || ob_glbsym_find(group->symbols, object.name, ObSymbolKind::Class, ObSymbolScope::Declaration)
                == not_found)
            report(object, message_at(line, CmMessage::InvalidObjectName, object.name));
        else if (!ob_ancestry(*context_, group, OB_TYPE_REFERENCE(*context_, group, object.name)).complete)
            report(object, message_at(line, CmMessage::IllegalAncestor, object.name));
    }
    return errors_.empty();
}

bool ProjectBuilder::save_objects()
{
    for (const Object& object : objects_) {
        const ObGroupIndex index = OB_IS_GROUP_IN_MEMORY(*context_, library_, object.entry());
        ObGroup& group = *OB_GROUP_DATA(*context_, index);
        for (const ObClass& type : ob_get_types(group))
            ob_build_prototype_block(*type.desc);
        if (ob_save_group_entries(*context_, library_, index, true, object.file.comment) == ObIoStatus::Done)
            continue;
        if (ob_group_fits(*context_, group))
            return fail(library_ + ": cannot be written");
        report(object, message_at(1, CmMessage::ScriptTooLarge));
    }
    return errors_.empty();
}

bool ProjectBuilder::compile_gridform(const Object& object)
{
    const SourceFile& file = object.file;
    // Stored source ends its lines with CR LF, whatever the file had, and the image is compiled from the
    // source as stored, so that compiling the entry again later gives the same image.
    const std::string source = with_crlf(file.text);
    std::string message;
    const GfHandle gridform = GFCOMPILE(source, &message, context_.get());
    if (!gridform)
        return fail(
            fmt::format("{}:{}: {}", file.file_name, gridform_error_line(message) + file.header_lines, message));
    // Each step says why it failed.
    const std::optional<std::vector<std::uint8_t>> image = gf_write_image(*gridform);
    if (!image)
        return fail(file.file_name + ": cannot be stored: a part of the Gridform is larger than 65,535 bytes");
    if (ob_write_entry(*context_, library_, ob_source_entry_name(object.entry()), source) != ObIoStatus::Done)
        return fail(file.file_name + ": cannot be stored: its source cannot be written to " + shown_library_);
    LmiResult stored = LmiResult::cannot_open;
    if (const LibraryHandle library =
            LMI_OPEN_LIBRARY_OBJMGR(context_->library_cache, library_, LibraryMode::read_write))
        stored = lmi_store_entry(*library, object.entry(), *image);
    return stored == LmiResult::ok
        || fail(fmt::format("{}: cannot be stored: {}", file.file_name, lmi_result_text(stored)));
}

bool ProjectBuilder::build_executable(std::string_view path)
{
    std::vector<ObLauncherItem> items;
    for (const std::vector<Object>* objects : {&objects_, &gridforms_}) {
        for (const Object& object : *objects)
            items.push_back({library_, object.name, object.system_class});
    }
    OB_FREE_LINK_ERROR_LIST(*context_);
    if (OB_CREATE_LAUNCHER(*context_, {std::string(path), {}, {}}, items))
        return true;
    for (const std::string& error : OB_GET_LINK_ERROR_LIST(*context_))
        fail(error);
    return false;
}

} // namespace kv
