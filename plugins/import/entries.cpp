// The four entries of an import plug-in, over a reader of whole rows.
#include <cstdio>
#include <korvane/import.h>
#include <optional>

#include "row_reader.h"

namespace {

// Connects the host's calls to a RowReader, one row at a time. import_begin reads the whole file,
// makes the reader and moves to the first wanted row; import_next_row replaces the current row,
// and import_get_item hands out its items in turn. The ImportState behind context->state carries
// all this between calls, until import_end deletes it.
struct ImportState {
    std::unique_ptr<kv::RowReader> reader;
    std::vector<std::string> items;
    std::size_t next_item = 0;

    std::int32_t read_row()
    {
        // The reader appends, so the last row has to go first.
        items.clear();
        next_item = 0;
        return reader->read_row(items) ? KV_IMPORT_OK : KV_IMPORT_NO_ROW;
    }
};

ImportState* state_of(KvImportContext* context)
{
    return static_cast<ImportState*>(context->state);
}

std::optional<std::string> read_file(const char* name)
{
    std::FILE* file = std::fopen(name, "rbe");
    if (!file)
        return std::nullopt;
    std::string contents;
    char block[BUFSIZ];
    while (const std::size_t count = std::fread(block, 1, sizeof block, file))
        contents.append(block, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::nullopt : std::optional(std::move(contents));
}

} // namespace

std::int32_t import_begin(KvImportContext* context)
{
    auto contents = read_file(context->source);
    if (!contents)
        return KV_IMPORT_CANNOT_OPEN;
    auto reader = kv::make_row_reader(std::move(*contents), context->decimal_separator);
    if (!reader)
        return KV_IMPORT_BAD_FORMAT;
    context->state = new ImportState{std::move(reader)};

    std::int32_t result = state_of(context)->read_row();
    // Row 1 is already read. With first_row 3 the loop reads twice more, and it stops early when
    // the rows run out.
    for (std::int32_t row = 1; row < context->first_row && result == KV_IMPORT_OK; ++row)
        result = state_of(context)->read_row();
    return result;
}

std::int32_t import_next_row(KvImportContext* context)
{
    return state_of(context)->read_row();
}

std::int32_t import_get_item(KvImportContext* context)
{
    ImportState& state = *state_of(context);
    if (state.next_item == state.items.size())
        return KV_IMPORT_END_OF_ROW;
    // The pointer is into items, so it holds only until the next row is read or the import ends.
    context->item = state.items[state.next_item++].c_str();
    return KV_IMPORT_OK;
}

std::int32_t import_end(KvImportContext* context)
{
    delete state_of(context);
    context->state = nullptr;
    return KV_IMPORT_OK;
}
