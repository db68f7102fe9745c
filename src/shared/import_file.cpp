// Loads an import plug-in and converts between its texts and ours.
#include "shared/import_file.h"

#include <algorithm>

#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "shared/international.h"
#include "shared/strings.h"

namespace kv {
namespace {

// Picks a plug-in library by the file's extension, looks up its four entry points and passes one
// context through them. begin() fills that context, next_row() advances, get_item() fetches a
// text, and the destructor ends the import.
constexpr std::size_t longest_extension = 3;

} // namespace

ImportFile::~ImportFile()
{
    // end_ is code inside the library, so it has to run before FreeLibrary.
    if (begun_)
        end_(&context_);
    if (module_)
        FreeLibrary(module_);
}

bool ImportFile::bind_plugin(std::string_view extension)
{
    // The extension becomes part of a library name, so only one to three letters or digits pass:
    // "TXT" loads kvitxt03.dll.
    if (extension.empty() || extension.size() > longest_extension
        || !std::ranges::all_of(extension, IsCharAlphaNumeric))
        return false;
    module_ = LoadLibrary("kvi" + ascii_lower(extension) + "03.dll");
    if (!module_)
        return false;
    begin_ = find_entry<KvImportFunction>(module_, "import_begin");
    next_row_ = find_entry<KvImportFunction>(module_, "import_next_row");
    get_item_ = find_entry<KvImportFunction>(module_, "import_get_item");
    end_ = find_entry<KvImportFunction>(module_, "import_end");
    return begin_ && next_row_ && get_item_ && end_;
}

std::int32_t ImportFile::begin(std::string_view path, const KvImportContext& request)
{
    if (!bind_plugin(trim_left(path_extension(path), ".")))
        return import_no_plugin;
    native_name_ = native_path(path);
    context_ = request;
    // A bare pointer into native_name_, which is a member so that the text outlives this call.
    context_.source = native_name_.c_str();
    context_.decimal_separator = international_settings().decimal_separator;
    context_.state = nullptr;
    // Set before the call, so the destructor calls end_ even when begin_ reports a failure.
    begun_ = true;
    return begin_(&context_);
}

std::int32_t ImportFile::next_row()
{
    return next_row_(&context_);
}

std::int32_t ImportFile::get_item(std::string& text)
{
    // Cleared first, so that a call that sets no item gives an empty text, not the previous item.
    context_.item = nullptr;
    const std::int32_t result = get_item_(&context_);
    text = result == KV_IMPORT_OK && context_.item ? from_utf8(context_.item) : "";
    return result;
}

} // namespace kv
