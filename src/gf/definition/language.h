// The definition language as its callers see it: compiling source, Modify, Describe, and the compiled image.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct GfInstance;
struct ObContext;
using GfHandle = std::shared_ptr<GfInstance>;

// Null when the source is empty or bad. The message goes to `error`, or without one into a message box.
GfHandle GFCOMPILE(std::string_view source, std::string* error, ObContext* context = nullptr);

// Modify and Describe are the window's, since they change and read what it shows; the folders below it reach Describe
// through their registered services, never through these.

// Applies statements one after the other. Returns the error text, or nothing when all were applied.
// The instance need not have a window; attributes that only a window has then fail.
std::optional<std::string> gf_modify(GfInstance& instance, std::string_view text);
std::optional<std::string> GFMODIFY(HWND window, std::string_view text);

// One line for each item of the request; a bad item ends the answer with "!".
std::string gf_describe(GfInstance& instance, std::string_view request);
std::optional<std::string> GFDESCRIBE(HWND window, std::string_view request); // nothing when it is no Gridform

// The definition as source text.
std::string gf_write_source(GfInstance& instance);

// The compiled image. Nothing when the definition does not fit the format.
std::optional<std::vector<uint8_t>> gf_write_image(GfInstance& instance);
bool GFSAVEFILE(GfInstance& instance, std::string_view path);
bool GFSAVELIBRARY(GfInstance& instance, std::string_view library, std::string_view entry);

// Null when the image is missing or damaged. With libraries, `name` is an entry of the first that has it
// (".gfo" is added to a name without a period); with none, it is the path of a file.
GfHandle GFLOADLIBRARY(std::span<const std::string> libraries, std::string_view name, ObContext* context);
GfHandle GFLOADMEMORY(std::span<const uint8_t> image);

} // namespace kv
