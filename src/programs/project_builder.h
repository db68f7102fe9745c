// Compiles the source files of one application, in any order, into a library and an executable.
//
// Objects may refer to each other in circles, so they are compiled in three rounds: every object is
// first given an empty class of its name, then its declarations, and last its scripts. Ancestors go
// before their descendants.
#pragma once

#include "compiler/compiler.h"
#include "interp/runtime.h"
#include "objmgr/context.h"
#include "programs/source_folder.h"

namespace kv {

class ProjectBuilder {
public:
    // `library` names a file to be created, which messages call `shown_library` if that is given. The connect string
    // lends embedded SQL its session.
    explicit ProjectBuilder(
        std::string_view library, std::string connect_string = {}, std::string_view shown_library = {});
    ~ProjectBuilder();

    bool build_library(const std::vector<SourceFile>& files);
    // After build_library. It takes every object, also those that scripts name only in strings.
    // Resource files are looked for from the current folder.
    bool build_executable(std::string_view path);

    // Such as "w_main.srw:41: C0015: Undefined variable: x".
    [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }
    // What the build went on past, such as "w_main.srw:27: Warning C0087: Instance variable with same
    // name as attribute: width" for a declaration it left out.
    [[nodiscard]] const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Object;

    bool fail(std::string message);
    DbiSession* session();
    bool name_objects(const std::vector<SourceFile>& files);
    bool open_library();
    void declare_empty_class(Object& object);
    bool scan_objects();
    void report_unscannable(const Object& object);
    void order_objects();
    bool compile_round(CmCompilePass pass);
    bool compile_object(const Object& object, CmCompilePass pass);
    bool check_classes();
    bool save_objects();
    bool compile_gridform(const Object& object);
    void report(const Object& object, const CmErrorEntry& error);
    static std::string located(const Object& object, const CmErrorEntry& message, std::string_view severity);

    std::string library_;
    std::string shown_library_;
    std::string connect_string_;
    bool connect_tried_ = false;
    std::unique_ptr<DbiSession> session_;
    std::unique_ptr<ObContext> context_;
    std::unique_ptr<RtContext> runtime_; // runs initial values, which may call built-ins
    CmContextPtr compiler_;
    std::vector<Object> objects_; // those with scripts
    std::vector<Object> gridforms_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

} // namespace kv
