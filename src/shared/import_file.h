// Reading a file through the import plug-in that its extension names (include/korvane/import.h).
#pragma once

#include <cstdint>
#include <korvane/import.h>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace kv {

inline constexpr std::int32_t import_no_plugin = -8;

class ImportFile {
public:
    ImportFile() = default;
    ~ImportFile();
    ImportFile(const ImportFile&) = delete;
    ImportFile& operator=(const ImportFile&) = delete;

    // Called once. `request` gives the rows, the columns and the window. The results here are the
    // plug-in's; the other two may be called only after this one gave KV_IMPORT_OK.
    std::int32_t begin(std::string_view path, const KvImportContext& request);
    std::int32_t next_row();
    std::int32_t get_item(std::string& text);

private:
    bool bind_plugin(std::string_view extension);

    HINSTANCE module_;
    std::string native_name_;
    KvImportContext context_{};
    KvImportFunction* begin_ = nullptr;
    KvImportFunction* next_row_ = nullptr;
    KvImportFunction* get_item_ = nullptr;
    KvImportFunction* end_ = nullptr;
    bool begun_ = false;
};

} // namespace kv
