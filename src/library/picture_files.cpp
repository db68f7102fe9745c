// Finds the bytes of a picture; the platform decodes them.
#include "library/picture_files.h"

#include "library/library.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/kernel/file.h"

namespace kv {
namespace {

// Empty when there is no such resource or file.
std::string picture_bytes(std::string_view name, std::span<const std::string> libraries)
{
    // Libraries are searched in order and the first non-empty entry wins. One that fails to open,
    // lacks the name or holds it empty is passed over, so the file is read only after every
    // library has failed.
    for (const std::string& path : libraries) {
        const LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read);
        std::string bytes;
        if (library && lmi_load_entry(*library, name, bytes) == LmiResult::ok && !bytes.empty())
            return bytes;
    }
    return read_whole_file(name).value_or("");
}

} // namespace

Picture SHR_PICTURE_LOAD(std::string_view name, std::span<const std::string> libraries)
{
    return SHR_PICTURE_FROM_MEMORY(picture_bytes(name, libraries));
}

HICON SHR_ICON_LOAD(std::string_view name, std::span<const std::string> libraries)
{
    const std::string bytes = picture_bytes(name, libraries);
    POINT hotspot;
    auto picture = decode_ico(bytes, &hotspot);
    // Bytes that do not decode as an icon get a second try as an ordinary picture; a null handle
    // means that both decoders refused them.
    if (!picture)
        picture = decode_picture(bytes);
    return picture ? create_icon({std::move(*picture), hotspot}) : HICON{};
}

HCURSOR SHR_CURSOR_LOAD(std::string_view name, std::span<const std::string> libraries)
{
    // An icon handle is returned as a cursor handle without a cast, so cursors share the icons'
    // search order and decoding.
    return SHR_ICON_LOAD(name, libraries);
}

} // namespace kv
