// The Edit Tag Values dialog: the tags of many controls or menu items at once, in a table of names and
// tags eight rows high, worked mostly from the keyboard.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

struct SysPainterContext;

struct PlTagItem {
    std::string name;
    std::optional<std::string> tag; // none: the item has no tag; a cleared one is empty
};

enum class PlTagResult : int { ok = 1, cancelled = 2 };

// Tags change in place as they are typed, whatever the result; what OK and Cancel mean is the
// caller's. `unused` is not used.
PlTagResult PL_TAGEDITDLG(SysPainterContext& context, int unused, HWND owner, std::vector<PlTagItem>& items);

// Orders by name, letter case first: "CB_1" before "cb_10" before "cb_2".
bool PL_TAGSORTCOMPARE(const PlTagItem* first, const PlTagItem* second);
LRESULT PL_TAGEDITDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_TAGDISPLAYSUBCLASS(HWND field, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_TAGSUBCLASSPROC(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
