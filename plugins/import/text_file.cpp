// Reads tab-separated text, with LF or CR LF line ends. An item in quotation marks may hold tabs
// and line breaks, and a doubled quotation mark in it stands for one.
#include <string_view>

#include "row_reader.h"

namespace kv {
namespace {

// Splits text held in memory into rows and items. The unread_ view shrinks from the front as skip
// and take_until consume it, and an empty view is the end; read_row builds on take_item, which
// builds on those two.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr char end_of_file_mark = '\x1A';

class TextReader final : public RowReader {
public:
    // unread_ points into contents_, so contents_ must stay declared first, and the reader must
    // not be copied or moved.
    explicit TextReader(std::string contents)
        : contents_(std::move(contents))
        , unread_(contents_)
    {
        if (unread_.starts_with(byte_order_mark))
            unread_.remove_prefix(byte_order_mark.size());
        if (unread_.ends_with(end_of_file_mark))
            unread_.remove_suffix(1);
    }

    bool read_row(std::vector<std::string>& items) override
    {
        if (unread_.empty())
            return false;
        // A tab promises another item, so a tab at the line's end gives an empty last one. A blank
        // line gives one empty item.
        do
            items.push_back(take_item());
        while (skip('\t'));
        skip('\r');
        skip('\n');
        return true;
    }

private:
    bool skip(char c)
    {
        const bool found = unread_.starts_with(c);
        unread_.remove_prefix(found ? 1 : 0);
        return found;
    }

    std::string_view take_until(std::string_view any_of)
    {
        const std::string_view taken = unread_.substr(0, unread_.find_first_of(any_of));
        unread_.remove_prefix(taken.size());
        return taken;
    }

    std::string take_item()
    {
        constexpr std::string_view item_ends = "\t\r\n";
        if (!skip('"'))
            return std::string(take_until(item_ends));
        std::string item(take_until("\""));
        // One quotation mark closes the item; two in a row add one and go on.
        while (skip('"') && skip('"'))
            item.append("\"").append(take_until("\""));
        take_until(item_ends);
        return item;
    }

    std::string contents_;
    std::string_view unread_;
};

} // namespace

std::unique_ptr<RowReader> make_row_reader(std::string contents, char)
{
    return std::make_unique<TextReader>(std::move(contents));
}

} // namespace kv
