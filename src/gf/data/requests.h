// The records that callers hand to a Gridform with a retrieve, an import or a save of its rows.
#pragma once

#include "gf/definition/column_type.h"
#include "gf/definition/item.h"
#include "shared/row_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

struct GfRetrievalArgument {
    GfType type = GfType::String; // String to Time
    bool is_list = false;
    std::vector<GfItem> values; // one, unless it is a list. A number may be given as a decimal.
};
using GfRetrievalArguments = std::vector<GfRetrievalArgument>;

enum class GfImportKind : int16_t { Clipboard = 1, String = 2, File = 3 };

// Rows and columns count from 1. A last one below 1 means as many as there are.
struct GfImportRequest {
    std::string source; // the text, or the file's name
    GfImportKind kind = GfImportKind::String;
    int32_t first_row = 1;
    int32_t last_row = 0;
    int16_t first_source_column = 1;
    int16_t last_source_column = 0;
    int16_t first_target_column = 1;
};

// An import answers the number of rows, one of these, or a plug-in's own code.
constexpr int32_t gf_import_no_first_row = -1;
constexpr int32_t gf_import_no_clipboard_text = -2;
constexpr int32_t gf_import_bad_columns = -3;
constexpr int32_t gf_import_bad_kind = -4;
constexpr int32_t gf_import_stopped = -9;

struct GfSaveRequest {
    std::string file_name;
    RowFormat format = RowFormat::excel;
    bool headers = false;
};

} // namespace kv
