// The kinds of object that the dialogs know, and how their library entries are named.
//
// An entry's name is the object's name, a period and a suffix of three letters. Each kind has a type
// letter; its compiled entry, its painter-properties entry and its source entry take the suffixes of
// that letter in forms 1, 2 and 3.
#pragma once

#include "frame/objects/object_records.h"

#include <string>
#include <string_view>

namespace kv {

struct PlObjectKind {
    int word_id;  // "Window"
    int label_id; // "&Windows:"
    std::string_view listed_suffix;
    int painter_command;
};

// Any code that is not in the table is taken as a window.
const PlObjectKind& pl_object_kind(PlObjectType type);
std::string pl_kind_word(PlObjectType type);
std::string pl_kind_label(PlObjectType type);

enum class PlSuffixForm : int { compiled = 1, properties = 2, source = 3 };

// Empty for a letter that has no compiled suffix.
std::string pl_entry_suffix(char type_letter, PlSuffixForm form);
// The letter of "srw" is its third, of "win" its first, and of "gfo" d.
char pl_suffix_type_letter(std::string_view suffix);
// "apl" gives "sra"; a source suffix stays as it is.
std::string pl_source_suffix(std::string_view suffix);
// "w_main" with "win" gives "w_main.srw".
std::string pl_source_entry(std::string_view name, std::string_view suffix);

// Whether a painter opens objects of this kind to change them, rather than to show or to pick them.
bool pl_is_changed_in_painter(PlObjectType type);

// The source letter of the object dialogs' kinds: a, d, f, m, s, u, w, q.
char pl_type_letter(PlObjectType type);

} // namespace kv
