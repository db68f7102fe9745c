// Script data laid out as a C compiler would lay it out, for an external function to read and write.
//
// Members have their natural alignment. Strings, blobs and dates within a structure or array are
// pointers to copies, so the function can never write into data that other variables share.
#pragma once

#include "objmgr/value.h"

#include <deque>
#include <vector>

namespace kv {

struct ObContext;

class OtNativeData {
public:
    // The value must stay where it is until write_back.
    OtNativeData(ObContext& context, OtValue& value);

    // A string, blob or date on its own is its characters, bytes or record rather than a pointer to them.
    void* address();

    // Assigns whatever the function has changed. True when there was something.
    bool write_back();

private:
    using Buffer = std::vector<char>;

    struct Piece {
        OtValue* value;
        std::size_t offset;
        Buffer* referent; // the copy that the piece points to, if it is a pointer
    };

    void pack(OtValue& value);
    void pack_scalar(OtValue& value);
    std::size_t alignment_of(OtValue& value);
    void align_to(std::size_t alignment);
    bool unpack(const Piece& piece);

    ObContext& context_;
    bool is_scalar_;
    Buffer bytes_;
    Buffer bytes_before_;
    std::deque<Buffer> referents_;
    std::vector<Piece> pieces_;
};

} // namespace kv
