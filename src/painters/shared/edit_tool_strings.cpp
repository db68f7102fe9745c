// The texts of the text-editing tools.
#include "painters/shared/edit_tool_strings.h"

namespace kv {
namespace {

// Ids run in pairs, the even one for the status text and the next odd one for the label: 1262
// describes Copy and 1263 names it. A tool added here needs both.
constexpr StringResource strings[] = {
    {1258, "Undo last edit change"},
    {1259, "Undo"},
    {1260, "Cut selected text to clipboard"},
    {1261, "Cut"},
    {1262, "Copy selected text to clipboard"},
    {1263, "Copy"},
    {1264, "Paste text from clipboard"},
    {1265, "Paste"},
    {1266, "Clear selected text"},
    {1267, "Clear"},
    {1268, "Select entire script"},
    {1269, "Select All"},
};

} // namespace

std::span<const StringResource> edit_tool_strings()
{
    return strings;
}

} // namespace kv
