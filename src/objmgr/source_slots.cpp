// Reading the heading of a source block, and filing the block under it.
#include "objmgr/source_slots.h"

#include "objmgr/events.h"
#include "objmgr/routines.h"
#include "shared/strings.h"

#include <algorithm>
#include <unordered_set>

namespace kv {
namespace {

bool is_name_character(char letter)
{
    // The minus sign counts as part of a name, so "a-b" is one token, not three.
    return is_ascii_letter(letter) || is_digit(letter)
        || std::string_view("_#$%-").find(letter) != std::string_view::npos;
}

// The names and punctuation marks at the start of a block, without its comments.
class Heading {
public:
    explicit Heading(std::string_view text)
        : text_(text)
    {
    }

    // Empty at the end of the text.
    std::string next()
    {
        // An empty token marks the end of the text and nothing else: a character that can't be in
        // a name comes out as a token of its own, so the loops over tokens make progress.
        skip_blanks_and_comments();
        const std::size_t start = position_;
        while (position_ < text_.size() && is_name_character(text_[position_]))
            ++position_;
        if (position_ == start && position_ < text_.size())
            ++position_;
        // Tokens come out in lower case, so callers compare them with lower-case words.
        return ascii_lower(text_.substr(start, position_ - start));
    }

    // Consumes the token, and answers the one before it.
    std::string skip_through(std::string_view wanted)
    {
        std::string previous;
        // For "public function integer f_add (integer a)" and "(", this answers "f_add". If the
        // wanted token is missing, the whole text is consumed and its last token is the answer.
        for (std::string token = next(); !token.empty() && token != wanted; token = next())
            previous = std::move(token);
        return previous;
    }

    // A view into the original text, with its comments and letter case, up to the end of the last
    // token taken.
    [[nodiscard]] std::string_view consumed() const { return text_.substr(0, position_); }

private:
    bool take(std::string_view mark)
    {
        const bool is_there = text_.substr(position_).starts_with(mark);
        position_ += is_there ? mark.size() : 0;
        return is_there;
    }

    void skip_blanks_and_comments()
    {
        for (int depth = 0; position_ < text_.size();) {
            if (take("/*"))
                ++depth;
            else if (depth > 0 && take("*/"))
                --depth;
            else if (depth == 0 && take("//"))
                position_ = std::min(text_.find('\n', position_), text_.size());
            else if (depth > 0 || is_space(text_[position_]) || text_[position_] == '&')
                ++position_;
            else
                return;
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

// Files blocks one after another, remembering the class that the latest type block or qualified
// event named. Blocks that name no class go to that one, so a section must come after its type.
class Filer {
public:
    Filer(ObContext& context, ObGroup& group)
        : context_(context)
        , group_(group)
    {
    }

    void file(const ObSourceBlock& block)
    {
        Heading heading(block.text);
        switch (block.kind) {
        case CmBlockKind::Forward:
            return add(type_named(forward_block_type, ObTypeKind::ForwardBlock).definition, block);
        case CmBlockKind::Variables: {
            const std::string_view name = heading.next() == "global" ? global_variables_type : shared_variables_type;
            return add(type_named(name, ObTypeKind::VariablesBlock).definition, block);
        }
        case CmBlockKind::Type: {
            // In "global type w_main from window" the words before "type" are passed over, and the
            // next token, "w_main", is the name.
            heading.skip_through("type");
            ObTypeDesc& defined = type_named(heading.next(), ObTypeKind::Class);
            if (!ob_is_plain_structure(defined))
                current_ = &defined;
            return add(defined.definition, block);
        }
        case CmBlockKind::DeclarationLine:
            return add(current().definition, block);
        case CmBlockKind::TypePrototypes:
            return add(current().type_prototypes, block);
        case CmBlockKind::InstanceVariables:
            return add(current().instance_variables, block);
        case CmBlockKind::ForwardPrototypes:
            return add(current().forward_prototypes, block);
        case CmBlockKind::Event:
            return file_event(heading, block);
        case CmBlockKind::Function:
        case CmBlockKind::Subroutine:
            return file_function(heading.skip_through("("), block);
        }
    }

private:
    ObTypeDesc& type_named(std::string_view name, ObTypeKind kind)
    {
        // Looks the name up first and declares it only when it is unknown. If that fails too,
        // overflow_ is the answer, so callers have a slot to write to in every case.
        ObTypeDesc* desc = OB_GET_CLASS_DESC(context_, group_, OB_TYPE_REFERENCE(context_, &group_, name));
        if (!desc)
            desc =
                OB_GET_CLASS_DESC(context_, group_, OB_TYPE_DECLARE(context_, group_, name, ObTypeScope::Group, kind));
        return desc ? *desc : overflow_;
    }

    // Until a block has named a class, sections and scripts go to the type that bears the group's
    // own name.
    ObTypeDesc& current() { return current_ ? *current_ : type_named(group_.name, ObTypeKind::Class); }

    // Several blocks for one slot are joined.
    void add(ObSourceSlot& slot, const ObSourceBlock& block)
    {
        // The first block for a slot replaces the text that was there before this filing; later
        // ones are appended. A slot that no block names keeps its old text.
        if (filled_.insert(&slot).second)
            slot.text.clear();
        slot.text += block.text;
        slot.present = true;
    }

    void file_event(Heading& heading, const ObSourceBlock& block)
    {
        heading.skip_through("on");
        std::string name = heading.next();
        // "on cb_ok.clicked" names the class as well, which becomes current for the blocks that
        // follow; "on clicked" stays with the current class.
        if (heading.next() == ".") {
            current_ = &type_named(name, ObTypeKind::Class);
            name = heading.next();
        }
        ObTypeDesc& desc = current();
        const int known = ob_find_event_routine(desc, name);
        // Saved and put back around the lookup and declaration, so that only the test below
        // decides which event is current.
        const int previous_current = desc.current_event;
        ob_get_routine_entry(desc, known != not_found ? known : OB_EVENT_DECLARE(context_, group_, desc, name))
            ->script = block.text;
        desc.current_event = previous_current;
        // The insertion succeeds for the first script of a class only, be it an event or a
        // function. Later events leave the choice alone.
        if (with_scripts_.insert(&desc).second)
            desc.current_event =
                std::max(OB_TYPE_EVENT_REF(context_, &group_, desc.type, name) - first_declared_event, not_found);
    }

    void file_function(const std::string& name, const ObSourceBlock& block)
    {
        ObTypeDesc& desc = current();
        const int known = ob_find_function_routine(desc, name);
        // Only the name is read from the heading, so a new routine is declared without a return
        // type. The script is assigned, not appended, unlike the text of a slot.
        ob_get_routine_entry(desc, known != not_found ? known : OB_ROUT_DECLARE(context_, group_, desc, name, no_type))
            ->script = block.text;
        if (with_scripts_.insert(&desc).second)
            desc.current_event = not_found;
    }

    ObContext& context_;
    ObGroup& group_;
    ObTypeDesc* current_ = nullptr;
    ObTypeDesc overflow_; // for a type table too full to take another name
    std::unordered_set<const ObSourceSlot*> filled_;
    std::unordered_set<const ObTypeDesc*> with_scripts_;
};

} // namespace

bool ob_is_plain_structure(const ObTypeDesc& desc)
{
    return desc.kind == ObTypeKind::Class && desc.ancestor == class_structure;
}

void ob_assign_source_blocks(ObContext& context, ObGroup& group, std::span<const ObSourceBlock> blocks)
{
    // One Filer serves all the blocks, since the current class and the record of slots already
    // cleared must carry over from block to block.
    Filer filer(context, group);
    for (const ObSourceBlock& block : blocks)
        filer.file(block);
}

std::string ob_ancestor_named_in(std::string_view definition)
{
    Heading heading(definition);
    // For "type cb_ok from w_base::cb_ok" the answer is "w_base", as a colon ends the name.
    // Without "from" it is empty.
    heading.skip_through("from");
    return heading.next();
}

std::string_view ob_function_head(std::string_view script)
{
    Heading heading(script);
    // A parenthesis inside a comment does not end the head. A script without a closing one is
    // returned whole. The result points into the script, which must outlive it.
    heading.skip_through(")");
    return heading.consumed();
}

} // namespace kv
