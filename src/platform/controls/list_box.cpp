// A list's items and its selection, and the messages that read and change them.
#include "platform/controls/list_control.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace kv {
namespace {

// Part by part between dots, so that "w.x" comes right after "w", and before "w-2".
int compare_texts(std::string_view a, std::string_view b)
{
    for (;;) {
        const std::size_t a_dot = a.find('.');
        const std::size_t b_dot = b.find('.');
        if (const int order = lstrcmpi(a.substr(0, a_dot), b.substr(0, b_dot)))
            return order;
        if (a_dot == a.npos || b_dot == b.npos)
            return (a_dot != a.npos) - (b_dot != b.npos);
        a.remove_prefix(a_dot + 1);
        b.remove_prefix(b_dot + 1);
    }
}

LRESULT copy_indexes(const std::vector<int>& indexes, std::size_t room, int* buffer)
{
    const std::size_t count = buffer ? std::min(room, indexes.size()) : 0;
    std::copy_n(indexes.begin(), count, buffer);
    return static_cast<LRESULT>(count);
}

} // namespace

LRESULT ListControl::handle(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (lParam)
            on_create(*from_lparam<const CREATESTRUCT>(lParam));
        return 0;
    case WM_DESTROY:
        clear();
        return 0;
    case WM_MOUSEACTIVATE:
        return is_drop_down() ? MA_NOACTIVATE : Control::handle(message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        break;
    }
    if (const auto result = handle_items(message, index_from(wParam), lParam))
        return *result;
    if (const auto result = handle_selection(message, wParam, lParam))
        return *result;
    if (const auto result = handle_view(message, wParam, lParam))
        return *result;
    return handle_input(message, wParam, lParam) ? 0 : Control::handle(message, wParam, lParam);
}

void ListControl::on_create(const CREATESTRUCT& creation)
{
    if (equals_ignoring_case(GetClassName(window()), combo_list_class) && creation.lpCreateParams)
        combo_ = *static_cast<const HWND*>(creation.lpCreateParams);
    redraws_ = !has_style(LBS_NOREDRAW);
    item_height_ = measure_item(0, font_cell().height);
    lay_out();
}

std::optional<LRESULT> ListControl::handle_items(unsigned message, int index, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
        return add(item_from(lParam));
    case LB_INSERTSTRING:
        return insert(index < 0 ? count() : index, item_from(lParam));
    case LB_DELETESTRING:
        return remove(index);
    case LB_RESETCONTENT:
        clear();
        return LB_OKAY;
    case LB_DIR:
        return add_folder_entries(static_cast<unsigned>(index), text_from(lParam));
    case LB_GETCOUNT:
        return count();
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        return copy_item(index, message == LB_GETTEXT ? lParam : 0);
    case LB_GETITEMDATA:
        return exists(index) ? items_[index].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!exists(index))
            return LB_ERR;
        items_[index].data = lParam;
        return LB_OKAY;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return find(index, item_from(lParam), message == LB_FINDSTRINGEXACT);
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> ListControl::handle_selection(unsigned message, WPARAM wParam, LPARAM lParam)
{
    const int index = index_from(wParam);
    switch (message) {
    case LB_GETCURSEL:
        return is_multiple() && count() > 0 ? caret_ : current_;
    case LB_SETCURSEL:
        return is_multiple() ? LB_ERR : set_current(index);
    case LB_SELECTSTRING: {
        const int found = is_multiple() ? LB_ERR : find(index, item_from(lParam), false);
        return found == LB_ERR ? LB_ERR : set_current(found);
    }
    case LB_GETSEL:
        return exists(index) ? is_selected(index) : LB_ERR;
    case LB_SETSEL: {
        const int item = index_from(LOWORD(lParam));
        if (item < 0)
            return select_range(0, count(), wParam != 0);
        if (!exists(item) || !is_multiple())
            return LB_ERR;
        if (wParam) {
            anchor_ = item;
            set_caret(item);
        }
        return select_range(item, item, wParam != 0);
    }
    case LB_SELITEMRANGE:
        return select_range(LOWORD(lParam), HIWORD(lParam), wParam != 0);
    case LB_GETSELCOUNT:
        return is_multiple() ? std::ssize(selected_items()) : LB_ERR;
    case LB_GETSELITEMS:
        return is_multiple() ? copy_indexes(selected_items(), wParam, from_lparam<int>(lParam)) : LB_ERR;
    case LB_GETCARETINDEX:
        return caret_;
    case LB_SETCARETINDEX:
        if (!exists(index))
            return LB_ERR;
        set_caret(index);
        return LB_OKAY;
    default:
        return std::nullopt;
    }
}

ListControl::Item ListControl::item_from(LPARAM parameter) const
{
    return has_strings() ? Item{.text = text_from(parameter)} : Item{.data = parameter};
}

int ListControl::compare(const Item& item, int index) const
{
    if (has_strings())
        return compare_texts(item.text, items_[index].text);
    COMPAREITEMSTRUCT pair{combo_ ? ODT_COMBOBOX : ODT_LISTBOX, GetDlgCtrlID(identity()), identity(), -1, item.data,
        index, items_[index].data};
    return static_cast<int16_t>(SendMessage(GetParent(identity()), WM_COMPAREITEM, pair.CtlID, to_lparam(&pair)));
}

// After its equals. The owner, asked to compare, might change the list meanwhile.
int ListControl::add(Item item)
{
    int low = has_style(LBS_SORT) ? 0 : count();
    for (int high = count(); low < high; high = std::min(high, count())) {
        const int middle = low + (high - low) / 2;
        if (compare(item, middle) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return insert(std::min(low, count()), std::move(item));
}

int ListControl::insert(int index, Item item)
{
    if (index > count())
        return LB_ERR;
    for (int* mark : {&current_, &hot_})
        *mark += *mark >= index;
    // While nothing has been chosen the caret stays at the top, whatever is put before it.
    for (int* mark : {&caret_, &anchor_})
        *mark += *mark >= index && (*mark > 0 || current_ > 0 || (exists(0) && items_[0].selected));
    items_.insert(items_.begin() + index, std::move(item));
    invalidate_from(index);
    scroll_to(top_, left_edge_);
    return index;
}

// Gives the number that are left.
int ListControl::remove(int index)
{
    if (!exists(index))
        return LB_ERR;
    const LPARAM data = items_[index].data;
    items_.erase(items_.begin() + index);
    for (int* mark : {&current_, &hot_})
        *mark = *mark == index ? -1 : *mark - (*mark > index);
    for (int* mark : {&caret_, &anchor_})
        *mark = std::max(0, std::min(*mark - (*mark > index), count() - 1));
    invalidate_from(index);
    scroll_to(top_, left_edge_);
    report_deleted(index, data);
    return count();
}

void ListControl::clear()
{
    const std::vector<Item> removed = std::exchange(items_, {});
    current_ = -1;
    hot_ = -1;
    caret_ = 0;
    anchor_ = 0;
    invalidate();
    scroll_to(0, 0);
    for (int index = static_cast<int>(removed.size()) - 1; index >= 0; --index)
        report_deleted(index, removed[index].data);
}

void ListControl::report_deleted(int index, LPARAM data) const
{
    if (!is_owner_drawn())
        return;
    DELETEITEMSTRUCT item{combo_ ? ODT_COMBOBOX : ODT_LISTBOX, GetDlgCtrlID(identity()), index, identity(), data};
    SendMessage(GetParent(identity()), WM_DELETEITEM, item.CtlID, to_lparam(&item));
}

// The pattern chooses among the files; all folders are listed, after them.
int ListControl::add_folder_entries(unsigned flags, std::string_view pattern)
{
    const std::string_view folder = path_folder(pattern);
    const auto shows = [&](const FileInfo& entry) { return !entry.name.starts_with('.') || (flags & DDL_HIDDEN); };
    if (!folder.empty() && !folder_exists(folder))
        return LB_ERR;
    if (!(flags & DDL_EXCLUSIVE)) {
        for (const FileInfo& entry : list_folder(folder, path_file_name(pattern))) {
            if (!entry.is_folder && shows(entry))
                add({entry.name});
        }
    }
    if (flags & DDL_DIRECTORY) {
        if (full_path(folder) != "/")
            insert(count(), {"[..]"});
        for (const FileInfo& entry : list_folder(folder)) {
            if (entry.is_folder && shows(entry))
                insert(count(), {'[' + entry.name + ']'});
        }
    }
    if (flags & DDL_DRIVES) {
        for (const std::string& root : drive_roots())
            insert(count(), {"[-" + root + "-]"});
    }
    return count() - 1;
}

int ListControl::find(int after, const Item& wanted, bool whole) const
{
    const bool by_text = has_strings();
    const auto matches = [&](const Item& item) {
        if (!by_text)
            return item.data == wanted.data;
        if (whole || wanted.text.empty())
            return equals_ignoring_case(item.text, wanted.text);
        return starts_with_ignoring_case(item.text, wanted.text);
    };
    const int first = exists(after) ? after + 1 : 0;
    for (int step = 0; step < count(); ++step) {
        const int index = (first + step) % count();
        if (matches(items_[index]))
            return index;
    }
    return LB_ERR;
}

LRESULT ListControl::copy_item(int index, LPARAM buffer) const
{
    if (!exists(index))
        return LB_ERR;
    if (has_strings())
        return copy_text_to(buffer, items_[index].text);
    if (buffer)
        std::memcpy(from_lparam<void>(buffer), &items_[index].data, sizeof(LPARAM));
    return sizeof(LPARAM);
}

// -1 selects nothing, and like an index out of range answers LB_ERR.
int ListControl::set_current(int index)
{
    if (index >= count())
        return LB_ERR;
    set_hot_item(-1);
    invalidate(item_rect(std::exchange(current_, index)));
    if (index >= 0)
        set_caret(index);
    return index;
}

void ListControl::set_caret(int index)
{
    invalidate(item_rect(std::exchange(caret_, index)));
    invalidate(item_rect(index));
    scroll_into_view(index);
}

int ListControl::select_range(int first, int last, bool selected)
{
    if (!is_multiple())
        return LB_ERR;
    if (first > last)
        std::swap(first, last);
    for (int index = first; index <= last && index < count(); ++index)
        items_[index].selected = selected;
    invalidate(item_rect(first).united(item_rect(last)));
    return LB_OKAY;
}

std::vector<int> ListControl::selected_items() const
{
    if (!is_multiple())
        return current_ < 0 ? std::vector<int>() : std::vector{current_};
    std::vector<int> indexes;
    for (int index = 0; index < count(); ++index) {
        if (items_[index].selected)
            indexes.push_back(index);
    }
    return indexes;
}

void ListControl::notify(int code) const
{
    if (combo_)
        SendMessage(combo_, WM_COMMAND, GetDlgCtrlID(window()), MAKELONG(window().value, code));
    else if (has_style(LBS_NOTIFY) || code == LBN_SETFOCUS || code == LBN_KILLFOCUS)
        notify_parent(window(), code);
}

int list_add(HWND list, std::string_view text)
{
    return static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, to_lparam(std::string(text).c_str())));
}

int list_insert(HWND list, int index, std::string_view text)
{
    return static_cast<int>(SendMessage(list, LB_INSERTSTRING, index, to_lparam(std::string(text).c_str())));
}

std::string list_text(HWND list, int index)
{
    const auto control = window_record<ListControl>(list);
    return control ? control->text_of(index) : std::string();
}

std::vector<int> list_selection(HWND list)
{
    const auto control = window_record<ListControl>(list);
    return control ? control->selected_items() : std::vector<int>();
}

void list_fit_extent(HWND list)
{
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    int widest = 0;
    {
        const ClientDC dc(list);
        const HFONT font{LOWORD(SendMessage(list, WM_GETFONT))};
        const Selected chosen{static_cast<HDC>(dc), font};
        for (int row = 0; row < count; ++row)
            widest = std::max(widest, static_cast<int>(GetTextExtent(dc, list_text(list, row)).cx));
    }
    // A row's text starts a margin in from the left, and is given as much again at its end.
    constexpr int margins = 4;
    SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + margins));
}

void list_set_scroll_bars(HWND list, uint32_t bars)
{
    if (const auto control = window_record<ListControl>(list))
        control->want_scroll_bars(bars);
}

} // namespace kv
