// What the object manager needs of the compiler, which lies above it.
// The compiler registers itself in ObContext::compiler; a deployed executable has none.
#pragma once

#include "typedefs/ids.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct ObContext;

enum class CmBlockKind : std::uint8_t {
    Forward,
    Variables,       // global or shared
    DeclarationLine, // an object variable, such as "global w_main w_main"
    Type,
    Event,
    Function,
    Subroutine,
    TypePrototypes,
    InstanceVariables,
    ForwardPrototypes,
};

enum class CmCompilePass : std::uint8_t {
    Declarations, // every block but the scripts
    Scripts,
    Everything,
};

// Where the scanner found a block. Lines count from 1.
struct ScnBlock {
    CmBlockKind kind = CmBlockKind::Forward;
    int first_line = 0;
    int last_line = 0;
};

struct ObSourceBlock {
    CmBlockKind kind = CmBlockKind::Forward;
    std::string text;
    int first_line = 1; // in the source that the block was cut from
};

enum class ObSourceFault : std::uint8_t { Unreadable, Unscannable };

class ObCompilerServices {
public:
    virtual ~ObCompilerServices() = default;

    // SCN_SOURCE: nothing when the text is no sequence of blocks.
    virtual std::optional<std::vector<ScnBlock>> scan_source(std::string_view text) = 0;
    // CM_SRC_BLOCK_COMPILE, working in the given context.
    virtual bool compile_blocks(
        ObContext& context, ObGroupIndex group, std::span<const ObSourceBlock> blocks, CmCompilePass pass) = 0;
    // Which of its blocks the last compile_blocks failed in; none when it failed outside them or did not fail.
    virtual std::optional<std::size_t> failed_block() const = 0;
    // The messages in the error list, and forgetting those after the first `count`.
    virtual std::size_t message_count() const = 0;
    virtual void forget_messages_after(std::size_t count) = 0;
    // CM_GROUP_COMPILE, working in the given context.
    virtual bool compile_group(ObContext& context, ObGroupIndex group) = 0;
    // Adds "Error reading object source entry." or its scanning counterpart to the error list.
    virtual void report_source_fault(ObSourceFault fault) = 0;
};

} // namespace kv
