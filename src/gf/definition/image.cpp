// Saving and loading compiled Gridforms. An image is built whole before its target is touched, so a save that
// fails leaves the old file or entry as it was.
#include "gf/definition/data.h"
#include "gf/definition/dialog_library.h"
#include "gf/definition/image_layout.h"
#include "gf/definition/language.h"
#include "gf/definition/query_services.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "platform/kernel/file.h"
#include "shared/strings.h"

namespace kv {

namespace {

// Added to a name without a dot, so "orders" is looked up as "orders.gfo" while "orders.x" stays
// as given.
constexpr std::string_view entry_suffix = ".gfo";

GfHandle load_file(std::string_view path)
{
    const std::optional<std::string> contents = read_whole_file(path);
    return contents ? GFLOADMEMORY(bytes_of(*contents)) : nullptr;
}

// The first library that has the entry decides, also when its entry is damaged.
GfHandle load_entry(std::span<const std::string> libraries, std::string entry, ObContext* context)
{
    // Only the first library is compared with this name, and the entry goes on without a suffix.
    // front() needs at least one library, which GFLOADLIBRARY() ensures.
    if (ascii_iequals(libraries.front(), gf_dialog_library_name))
        return gf_load_dialog_gridform(entry);
    if (entry.find('.') == std::string::npos)
        entry += entry_suffix;
    for (const std::string& path : libraries) {
        const LibraryHandle library =
            context ? LMI_OPEN_LIBRARY_OBJMGR(context->library_cache, path) : LMI_OPEN_LIBRARY(path, LibraryMode::read);
        Bytes image;
        // A library that does not open or lacks the entry is passed over for the next.
        if (library && lmi_load_entry(*library, entry, image) == LmiResult::ok)
            return GFLOADMEMORY(image);
    }
    return nullptr;
}

} // namespace

// The instance is not const because the same transfer also fills an instance from an image. A
// block that outgrows its 16-bit length, for example, ends here as an empty result.
std::optional<std::vector<uint8_t>> gf_write_image(GfInstance& instance)
{
    try {
        GfImage image;
        gf_transfer_instance(image, instance);
        return image.stream();
    } catch (const GfImageError&) {
        return std::nullopt;
    }
}

bool GFSAVEFILE(GfInstance& instance, std::string_view path)
{
    // The mode is switched back below only if it was left here. gf_write_image() turns a
    // GfImageError into an empty result, so the second toggle is reached after a failed image too.
    const bool left_query_mode = instance.data->query_mode && gf_query_services().toggle_query_mode(instance, false);
    const std::optional<Bytes> image = gf_write_image(instance);
    if (left_query_mode)
        gf_query_services().toggle_query_mode(instance, false);
    return image && write_whole_file(path, text_of(*image));
}

bool GFSAVELIBRARY(GfInstance& instance, std::string_view path, std::string_view entry)
{
    const std::optional<Bytes> image = gf_write_image(instance);
    const LibraryHandle library = image ? LMI_OPEN_LIBRARY(path, LibraryMode::read_write) : nullptr;
    return library && lmi_store_entry(*library, entry, *image) == LmiResult::ok;
}

GfHandle GFLOADMEMORY(std::span<const uint8_t> stream)
{
    try {
        GfImage image(stream);
        // Filled step by step, so an error halfway drops the instance with what was read so far.
        auto instance = std::make_shared<GfInstance>();
        gf_transfer_instance(image, *instance);
        return instance;
    } catch (const GfImageError&) {
        return nullptr;
    }
}

GfHandle GFLOADLIBRARY(std::span<const std::string> libraries, std::string_view name, ObContext* context)
{
    GfHandle instance = libraries.empty() ? load_file(name) : load_entry(libraries, std::string(name), context);
    // The image holds neither the owner nor the libraries, so a loaded instance gets them here.
    if (instance) {
        instance->owner_context = context;
        instance->library_list.assign(libraries.begin(), libraries.end());
    }
    return instance;
}

} // namespace kv
