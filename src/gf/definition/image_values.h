// The blocks of attribute values, expressions and fonts. A value or font that several places share is one block,
// marked as shared, and is shared again after loading.
#pragma once

#include "gf/definition/image_block.h"
#include "gf/definition/object.h"

#include <array>
#include <map>
#include <memory_resource>
#include <vector>

namespace kv {

class GfImageValues {
public:
    void attribute(const GfImageBlock& block, size_t offset, GfAttrRef& field);
    void attributes(const GfImageBlock& block, size_t offset, std::initializer_list<GfAttrRef*> adjacent_fields);
    void font(const GfImageBlock& block, size_t offset, GfFont& field);
    void embedded_font(const GfImageBlock& block, GfFont& field);
    void aggregates(const GfImageBlock& block, size_t offset, GfAggList& list);

    // Every value that was loaded, at its block number; null where another block lies.
    const std::vector<GfAttrRef>& loaded() const { return loaded_values_; }

private:
    using FontKey = std::array<const GfAttr*, 12>;
    static constexpr size_t saved_memory_start = 4096;

    void value(const GfImageBlock& block, size_t offset, GfAttrRef& field, bool may_be_list);
    void root(const GfImageBlock& block, GfAttr& attribute, bool may_be_list);

    // Saving notes every value it wrote; the notes live as long as the image being written, so they come from one
    // growing buffer, not an allocation each.
    std::pmr::monotonic_buffer_resource saved_memory_{saved_memory_start};
    std::pmr::map<const GfAttr*, uint32_t> saved_values_{&saved_memory_};
    std::pmr::map<FontKey, uint32_t> saved_fonts_{&saved_memory_};
    std::vector<GfAttrRef> loaded_values_;
    std::vector<std::pair<uint32_t, GfFont>> loaded_fonts_; // few, and looked for in a line
};

} // namespace kv
