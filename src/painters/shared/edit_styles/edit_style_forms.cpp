// Code tables as text, and edit styles as catalog rows. The rows are those that the catalog's reader decodes
// again into the same block.
#include "painters/shared/edit_styles/edit_style_forms.h"

#include "painters/shared/edit_styles/edit_style_dialogs.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Turns code tables into text and back, and flattens a style block into the ordered rows of a
// named style. dav_read_code_table is the one parser: the row builders go through it, and the two
// text writers double slashes in the way it undoes. dav_catalog_rows picks the row layout from the
// kind byte, and a RowList stamps each row with name, kind, counter and sequence. A row's place
// carries its meaning, so the order of the add calls is part of the stored form.
constexpr char separator = '/';

// The count passed to append writes a slash twice and other characters once: a/b becomes a//b,
// which dav_read_code_table reads as a/b again.
std::string doubled_slashes(std::string_view text)
{
    std::string out;
    for (const char character : text)
        out.append(character == separator ? 2 : 1, character);
    return out;
}

// The type digit of an edit mask's first row.
char mask_type_digit(DavMaskType type)
{
    switch (type) {
    // Number and Decimal share a digit, so the digit alone does not tell them apart.
    case DavMaskType::Number:
    case DavMaskType::Decimal:
        return '1';
    case DavMaskType::Date:
        return '2';
    case DavMaskType::Time:
        return '3';
    case DavMaskType::DateTime:
        return '4';
    default:
        return '0';
    }
}

// No accelerator must give an empty string; a string made from the zero character would have
// length 1.
std::string accelerator_text(char accelerator)
{
    return accelerator == 0 ? std::string() : std::string(1, accelerator);
}

// Collects the rows of one style. add numbers them from 1 in the order of the calls, and take
// moves them out, so it comes last and once.
class RowList {
public:
    RowList(std::string_view name, DbiEditStyleKind kind, bool new_style)
        : name_(name)
        , kind_(kind)
        , counter_(new_style ? 1 : 0)
    {
    }

    void add(std::string value, std::string second_text = {})
    {
        rows_.push_back({.name = name_,
            .value = std::move(value),
            .type = static_cast<std::uint16_t>(kind_),
            .counter = counter_,
            .sequence = static_cast<std::uint16_t>(rows_.size() + 1),
            .second_text = std::move(second_text)});
    }

    // Two rows an entry; an empty data value stands for the display value.
    void add_code_table(std::string_view values)
    {
        for (DavCodeEntry& entry : dav_read_code_table(values)) {
            // The display value is copied here because the next line may still need it. The
            // entries Yes with data Y and No without data give the rows Yes, Y, No, No.
            add(entry.display);
            add(entry.data.empty() ? std::move(entry.display) : std::move(entry.data));
        }
    }

    // The flag word goes on the first row alone, the one with sequence 1.
    std::vector<DbiAttrEntry> take(std::uint32_t flags)
    {
        if (!rows_.empty())
            rows_.front().flags = flags;
        return std::move(rows_);
    }

private:
    std::string name_;
    DbiEditStyleKind kind_;
    std::int32_t counter_;
    std::vector<DbiAttrEntry> rows_;
};

// The label is taken from the first entry, as the check-box form repeats it in each. The
// three_states bit alone sets the number of rows, 3 or 4: a missing value becomes an empty row and
// surplus entries are dropped.
void add_check_box_rows(RowList& rows, const DavEditStyleBlock& block)
{
    const std::vector<DavCodeEntry> entries = dav_read_code_table(block.values);
    const std::size_t states = (block.flags & dav_check::three_states) ? 3 : 2;
    rows.add(entries.empty() ? std::string() : entries.front().display);
    for (std::size_t state = 0; state < states; ++state)
        rows.add(state < entries.size() ? entries[state].data : std::string());
}

void add_edit_mask_rows(RowList& rows, const DavEditStyleBlock& block)
{
    // Braces build a string of these two characters; parentheses would mean a count and a
    // character. A Date mask with focus rectangle and accelerator D gives 21D as second text.
    const std::string options{mask_type_digit(block.data_type), block.focus_rectangle ? '1' : '0'};
    rows.add(block.format, options + accelerator_text(block.accelerator));
    // Spin range, limit and code table are stored for a spin mask only, so another mask has a
    // single row.
    if (!(block.flags & dav_mask::spin))
        return;
    rows.add(block.spin_range, block.limit != 0 ? fmt::format("{}", block.limit) : std::string());
    if ((block.flags & dav_mask::code_table) && !block.values.empty())
        rows.add_code_table(block.values);
}

} // namespace

std::vector<DavCodeEntry> dav_read_code_table(std::string_view text)
{
    std::vector<DavCodeEntry> entries;
    if (text.starts_with(separator))
        text.remove_prefix(1);
    DavCodeEntry entry;
    bool in_data = false;
    // Tells whether anything was read since the last separator, so a closing slash yields no extra
    // empty entry. The text A//B, tab, 1, slash, C gives A/B with data 1, then C with empty data,
    // which is pushed after the loop.
    bool open = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        // The pair has to be tested before the single slash, or a doubled one would end the entry.
        if (character == separator && at + 1 < text.size() && text[at + 1] == separator) {
            (in_data ? entry.data : entry.display) += separator;
            open = true;
            ++at;
        } else if (character == separator) {
            entries.push_back(std::exchange(entry, {}));
            in_data = open = false;
        } else if (character == '\t' && !in_data) {
            // Only the first tab of an entry divides it; a later one is kept as part of the data.
            in_data = open = true;
        } else {
            (in_data ? entry.data : entry.display) += character;
            open = true;
        }
    }
    if (open)
        entries.push_back(std::move(entry));
    return entries;
}

// The tab is written even when the data is empty, and the last entry gets its slash too.
std::string dav_code_table_text(const std::vector<DavCodeEntry>& entries)
{
    std::string text;
    for (const DavCodeEntry& entry : entries)
        text += doubled_slashes(entry.display) + '\t' + doubled_slashes(entry.data) + separator;
    return text;
}

std::string dav_check_box_text(std::string_view label, const std::vector<std::string>& values)
{
    std::string shown = doubled_slashes(label);
    // The reader skips one slash at the start, so the label /x, doubled to //x, would lose half of
    // its pair and the other half would end an empty entry. A space in front keeps the pair whole.
    if (shown.starts_with(separator))
        shown.insert(0, 1, ' ');
    std::string text;
    for (const std::string& value : values) {
        // Each piece holds at least its tab, so text is empty only before the first value.
        if (!text.empty())
            text += separator;
        text += shown + '\t' + doubled_slashes(value);
    }
    return text;
}

std::optional<DbiEditStyleKind> dav_catalog_kind(std::uint32_t flags)
{
    // The whole low byte must equal one kind: 0x03, with two kind bits set, matches no case and
    // gives nothing.
    switch (static_cast<DavStyleKind>(flags & dav_style_kind_mask)) {
    case DavStyleKind::Edit:
        return DbiEditStyleKind::Edit;
    case DavStyleKind::DropDownListBox:
        return DbiEditStyleKind::DropDownListBox;
    case DavStyleKind::CheckBox:
        return DbiEditStyleKind::CheckBox;
    case DavStyleKind::RadioButtons:
        return DbiEditStyleKind::RadioButtons;
    case DavStyleKind::DropDownGridform:
        return DbiEditStyleKind::DropDownGridform;
    case DavStyleKind::EditMask:
        return DbiEditStyleKind::EditMask;
    }
    return std::nullopt;
}

std::vector<DbiAttrEntry> dav_catalog_rows(const DavEditStyleBlock& block, std::string_view name, bool new_style)
{
    const std::optional<DbiEditStyleKind> kind = dav_catalog_kind(block.flags);
    if (!kind)
        return {};
    RowList rows(name, *kind, new_style);
    switch (*kind) {
    case DbiEditStyleKind::CheckBox:
        add_check_box_rows(rows, block);
        break;
    case DbiEditStyleKind::RadioButtons:
        rows.add(fmt::format("{}", block.limit));
        rows.add_code_table(block.values);
        break;
    case DbiEditStyleKind::DropDownListBox:
        rows.add(fmt::format("{}", block.limit), accelerator_text(block.accelerator));
        rows.add_code_table(block.values);
        break;
    case DbiEditStyleKind::Edit:
        rows.add(fmt::format("{}", block.limit), accelerator_text(block.accelerator));
        rows.add(block.format, block.focus_rectangle ? "1" : "");
        // Entries that remain in the block without the bit are not stored.
        if (block.flags & dav_edit::code_table)
            rows.add_code_table(block.values);
        break;
    case DbiEditStyleKind::DropDownGridform:
        rows.add(block.drop_down_name, fmt::format("{}", block.limit));
        rows.add(block.data_column, accelerator_text(block.accelerator));
        // A width of 0 is stored as 100.
        rows.add(block.display_column, fmt::format("{}", block.drop_down_width == 0 ? 100 : block.drop_down_width));
        break;
    case DbiEditStyleKind::EditMask:
        add_edit_mask_rows(rows, block);
        break;
    }
    return rows.take(block.flags);
}

} // namespace kv
