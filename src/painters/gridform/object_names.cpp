/*
 * Checks, sets and pastes the names used in a definition. Names are compared and stored in lower
 * case, which is what lets the model's exact search find duplicates. dav_typed_name judges what
 * the user typed and returns it without storing it; dav_name_set stores a name and marks the
 * change.
 */
#include "painters/gridform/object_names.h"

#include "platform/controls/edit.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view not_a_name = "'{}' is not a valid name or is already in use.";

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first argument of a template, as offsets; empty when it has none.
std::pair<std::size_t, std::size_t> first_argument(std::string_view text)
{
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        for (const char end : {' ', ',', ')'}) {
            if (const std::size_t at = text.find(end, hash); at != std::string_view::npos)
                return {hash, at};
        }
        return {hash, text.size()};
    }
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    // Empty brackets, as in "now()", also end here; the equal offsets tell the caller to select
    // nothing.
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1)
        return {0, 0};
    return {open + 1, close};
}

} // namespace

bool dav_name_is_valid(const DavGridformModel& model, std::string_view text, bool unused)
{
    if (text.empty() || text.size() > dav_name_limit || !is_letter(text.front()))
        return false;
    if (!std::ranges::all_of(
            text, [](char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$'; }))
        return false;
    const std::string lower = ascii_lower(text);
    if (lower == "column" || lower == "gridform")
        return false;
    // With `unused` false only the form of the name is judged, and a name that an object already
    // has passes.
    return !unused || !model.find_name(lower);
}

bool dav_name_set(DavGridformModel& model, DavDesignObject& object, std::string_view name)
{
    // An empty name is accepted and clears the old one. False means that nothing changed, either
    // because the name is the same or because another object has it; the characters are not
    // checked here.
    const std::string lower = ascii_lower(name);
    if (lower == object.name)
        return false;
    if (!lower.empty() && model.find_name(lower))
        return false;
    object.name = lower;
    object.modified = model.modified = true;
    return true;
}

bool dav_is_comment(std::string_view text)
{
    return text.size() >= 5 && text.starts_with("/*") && text.ends_with("*/");
}

void dav_paste_into_expression(HWND dialog, int control, std::string_view text)
{
    const HWND edit = GetDlgItem(dialog, control);
    // Read before the replacement, which moves the selection. The offsets found in the text are
    // added to it: "len(s)" pasted at 10 selects 14 to 15.
    const auto start = static_cast<int>(LOWORD(SendMessage(edit, EM_GETSEL)));
    edit_replace_selection(edit, text);
    const auto [from, to] = first_argument(text);
    if (to > from)
        edit_select(edit, start + static_cast<int>(from), start + static_cast<int>(to));
    SetFocus(edit);
}

std::optional<std::string> dav_typed_name(HWND owner, const DavGridformModel& model, const DavDesignObject& object,
    std::string_view typed, std::string_view caption)
{
    std::string lower = ascii_lower(typed);
    // An empty name and the object's present one pass without the check, which would refuse the
    // first as malformed and the second as in use.
    if (lower.empty() || lower == object.name || dav_name_is_valid(model, lower, true))
        return lower;
    MessageBox(owner, fmt::format(fmt::runtime(not_a_name), typed), caption, MB_ICONSTOP);
    return std::nullopt;
}

} // namespace kv
