// Check-out and registration marks. They are kept by source entry name, apart
// from the entries: a mark outlives a rewrite, may come before its entry, and
// stays behind when the entry is copied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/library.h"

namespace kv {

enum class CheckOutRole : char { master = 'd', working_copy = 's' };

struct LmiCheckOut {
    CheckOutRole role = CheckOutRole::master;
    std::string entry;
    std::string other_library;
    std::string user;
};

// ok for an unmarked entry; checked_out, with `mark` filled in; or registered.
LmiResult LMI_GET_CHECKOUT_STATE(Library& library, std::string_view entry, LmiCheckOut& mark);
// Marks the source as the master and the destination as the working copy.
// Copies nothing.
LmiResult LMI_CHECK_OUT_ENTRY(
    std::string_view entry, std::string_view source_path, std::string_view destination_path, std::string_view user);
// Clears the mark in both libraries, given either. The other one need not exist
// any more.
LmiResult LMI_CLEAR_CHECKOUT(std::string_view entry, std::string_view path, std::string& other_library);
LmiResult LMI_LIST_CHECKOUTS(std::string_view path, std::vector<LmiCheckOut>& marks);

LmiResult LMI_SET_REGISTERED(std::string_view path, std::string_view entry);
LmiResult LMI_CLEAR_REGISTERED(std::string_view path, std::string_view entry);

// All of a library's marks as one block, to carry them over to a rebuilt
// library.
LmiResult LMI_READ_LIBRARY_BLOCK(Library& library, Bytes& block);
LmiResult LMI_WRITE_LIBRARY_BLOCK(std::string_view path, ByteSpan block);

} // namespace kv
