/*
 * Finds the submenu by its next-to-last item, rebuilds the recent profiles above its two fixed
 * items and turns clicks into sign-ons. A click carries no name, just an offset into the profile
 * history, which is read again when the command arrives. A sheet not yet counted goes through
 * take_connection, which sets signed_on; dav_connect_release signs off only while that flag is
 * set, so the two must stay paired.
 */
#include "painters/gridform/sheet/connect_menu.h"

#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/user/menu.h"

namespace kv {
namespace {

constexpr int most_shown = 10;

// Searches depth first. A submenu of five items matches when the item at position 3 is the prompt
// command; one with fewer than two items cannot match, but its own submenus are still searched.
HMENU connect_submenu(HMENU menu)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const HMENU sub = GetSubMenu(menu, position);
        if (!sub)
            continue;
        const int count = GetMenuItemCount(sub);
        if (count >= 2 && GetMenuItemID(sub, count - 2) == dav_cmd_connect_prompt)
            return sub;
        if (const HMENU deeper = connect_submenu(sub))
            return deeper;
    }
    return {};
}

// Counts the sheet among the connection's users once it has one.
void take_connection(DavSheet& sheet)
{
    // A sheet that is already counted is not counted twice, so the single sign-off in
    // dav_connect_release balances it.
    if (sheet.signed_on || !sheet.environment->connection)
        return;
    sheet.signed_on =
        PDX_SIGNON(*sheet.environment, sheet.painter.caption(), sheet.sheet, PdxSignonMode::current_settings);
}

} // namespace

void dav_fill_connect_menu(HMENU menu)
{
    const HMENU sub = connect_submenu(menu);
    if (!sub)
        return;
    const std::vector<std::string> names = PDX_GETDBMSPROFILEHISTORY();
    if (names.empty())
        return;
    // Deleting from the top spares the last two items, so filling again does not pile up names and
    // connect_submenu still finds the menu.
    while (GetMenuItemCount(sub) > 2)
        DeleteMenu(sub, 0, MF_BYPOSITION);
    const std::string current = PDX_DBMSPROFILEGETCURRENT();
    const int shown = std::min<int>(most_shown, static_cast<int>(names.size()));
    for (int n = 0; n < shown; ++n) {
        const std::string& name = names[static_cast<std::size_t>(n)];
        InsertMenu(
            sub, n, MF_BYPOSITION | MF_STRING | (name == current ? MF_CHECKED : 0), dav_cmd_recent_profile + n, name);
    }
    int position = shown;
    if (static_cast<int>(names.size()) > shown)
        InsertMenu(sub, position++, MF_BYPOSITION | MF_STRING, dav_cmd_more_profiles, "More...");
    InsertMenu(sub, position, MF_BYPOSITION | MF_SEPARATOR);
}

bool dav_connect_command(DavSheet& sheet, int command)
{
    SysPainterContext& environment = *sheet.environment;
    const std::string caption(sheet.painter.caption());
    if (command >= dav_cmd_recent_profile && command < dav_cmd_recent_profile + most_shown) {
        const std::vector<std::string> names = PDX_GETDBMSPROFILEHISTORY();
        const auto index = static_cast<std::size_t>(command - dav_cmd_recent_profile);
        // An offset past the history's end, such as 4 with three names, signs on to nothing but
        // still counts as handled.
        if (index < names.size()) {
            PdxSignonStatus status{};
            if (PDX_PROFILESIGNON(environment, caption, sheet.sheet, names[index], &status, false, false))
                take_connection(sheet);
        }
        return true;
    }
    switch (command) {
    case dav_cmd_profile_setup:
    case dav_cmd_more_profiles:
        PDX_PROFILESETUP(environment, caption, sheet.sheet, std::nullopt);
        take_connection(sheet);
        return true;
    case dav_cmd_connect_prompt:
        if (PDX_SIGNON(environment, caption, sheet.sheet, PdxSignonMode::prompt) && !sheet.signed_on)
            take_connection(sheet);
        return true;
    default:
        return false;
    }
}

void dav_connect_release(DavSheet& sheet)
{
    if (!sheet.signed_on)
        return;
    sheet.signed_on = false;
    if (sheet.environment->connection)
        PDX_SIGNOFF(*sheet.environment);
}

} // namespace kv
