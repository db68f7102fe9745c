// A placeholder column name ("3=price * 2") is stored only up to its equals sign, that is as the column's position,
// and found again through that position.
#include "painters/gridform/data/sparse_dialog.h"

#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>
#include <set>

namespace kv {
namespace {

// Edits the model's sparse_names, a tab-separated string of column and object names. Reading goes
// through split_at_tabs and current_names, which turn stored names into display names and drop
// those that are not candidates; writing goes through joined, which shortens placeholder names
// again. In the dialog the candidates list takes the clicks, while the current list follows it in
// order of choice and is what on_ok reads. dav_refresh_sparse makes the same round trip without a
// dialog after objects were removed.
enum Control { id_current = 110, id_candidates, id_clear, id_help };

std::string display_name(const DavGridformModel& model, const DavDesignObject& object)
{
    if (object.kind != DavObjectKind::Column)
        return object.name;
    const auto number = static_cast<std::size_t>(object.column.column_number);
    // The number counts from 0. A negative one turns into a very large value in the cast, so this
    // one comparison covers both ends; the empty name it gives is left out by
    // dav_sparse_candidates.
    return number < model.table.columns.size() ? model.table.columns[number].name : std::string();
}

std::string stored_form(std::string_view name)
{
    // Without an equals sign find returns npos, and substr then keeps the whole name.
    return std::string(name.substr(0, name.find('=')));
}

std::vector<std::string> split_at_tabs(std::string_view text)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
        // When no tab is left, min turns npos into the text's length: the last part ends there and
        // the next start ends the loop. Empty parts are dropped, so "a\t\tb" gives a and b.
        const std::size_t tab = std::min(text.find('\t', start), text.size());
        if (tab > start)
            parts.emplace_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    return parts;
}

// The reverse of split_at_tabs, with a tab between names and none at the ends: "3=price * 2" and
// "name" give "3\tname".
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "\t") + stored_form(name);
    return text;
}

// The sparse names as candidates' display names, in their order; a name that begins with a digit is a position.
std::vector<std::string> current_names(const DavGridformModel& model, const std::vector<std::string>& candidates)
{
    std::vector<std::string> current;
    for (std::string name : split_at_tabs(model.sparse_names)) {
        if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
            const auto position = std::stoul(name);
            // Positions count from 1, so "3" takes the name at index 2. A position outside the
            // table stays as it is and has to pass the candidate test below like other names.
            if (position >= 1 && position <= model.table.columns.size())
                name = model.table.columns[position - 1].name;
        }
        if (std::ranges::find(candidates, name) != candidates.end())
            current.push_back(std::move(name));
    }
    return current;
}

std::string list_text(HWND list, LRESULT index)
{
    // LB_GETTEXTLEN does not count the terminating null, but LB_GETTEXT writes one. It lands on
    // the null that std::string keeps after its characters.
    std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, index)), '\0');
    SendMessage(list, LB_GETTEXT, index, to_lparam(text.data()));
    return text;
}

// An index in the candidates list box is used directly as an index into candidates_, so the box
// must keep the order in which on_init fills it.
class SparseDialog final : public PainterDialog {
public:
    explicit SparseDialog(DavPainterContext& context)
        : context_(context)
        , candidates_(dav_sparse_candidates(context.model))
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem content = row({captioned("&Select/Deselect Columns/Graphic Objects:",
                                            list(id_candidates).with(LBS_MULTIPLESEL).width(26).lines(10)),
            captioned("Current List of Columns/Graphic Objects:", list(id_current).width(26).lines(10))});
        return {"Specify Repeating Value Suppression List",
            with_buttons(content, {ok(), cancel(), button(id_clear, "&Clear All"), button(id_help, "&Help")})};
    }

    std::string names;

private:
    void on_init() override
    {
        for (const std::string& name : candidates_)
            SendDlgItemMessage(window(), id_candidates, LB_ADDSTRING, 0, to_lparam(name.c_str()));
        for (const std::string& name : current_names(context_.model, candidates_)) {
            SendDlgItemMessage(window(), id_current, LB_ADDSTRING, 0, to_lparam(name.c_str()));
            // The search cannot fail, because current_names returns only names found among the
            // candidates.
            const auto at = std::ranges::find(candidates_, name) - candidates_.begin();
            SendDlgItemMessage(window(), id_candidates, LB_SETSEL, true, at);
        }
        // Taken after the selections are preset, so the first click is compared with what the
        // current list already shows.
        before_ = selected();
    }

    std::set<int> selected() const
    {
        std::set<int> chosen;
        const auto count = static_cast<int>(SendDlgItemMessage(window(), id_candidates, LB_GETCOUNT));
        for (int n = 0; n < count; ++n)
            if (SendDlgItemMessage(window(), id_candidates, LB_GETSEL, n) > 0)
                chosen.insert(n);
        return chosen;
    }

    // The current list shows the order in which entries were chosen.
    void follow_selection()
    {
        // The notification does not tell which entry changed, so the new selection is compared
        // with the last one. From {0, 2} to {0, 3}, entry 2 leaves the current list and entry 3 is
        // added to it.
        const std::set<int> after = selected();
        const HWND current = item(id_current);
        for (const int n : before_)
            if (!after.contains(n)) {
                // The -1 makes the search cover the whole list. The text identifies one entry,
                // since dav_sparse_candidates gives each name once, and the exact match keeps
                // "price" from removing "price2".
                const LRESULT found = SendMessage(current, LB_FINDSTRINGEXACT, WPARAM(-1),
                    to_lparam(candidates_[static_cast<std::size_t>(n)].c_str()));
                if (found >= 0)
                    SendMessage(current, LB_DELETESTRING, found);
            }
        for (const int n : after)
            if (!before_.contains(n)) {
                const LRESULT added =
                    SendMessage(current, LB_ADDSTRING, 0, to_lparam(candidates_[static_cast<std::size_t>(n)].c_str()));
                // Scrolls the list so that the entry just added is in view.
                SendMessage(current, LB_SETTOPINDEX, added);
            }
        before_ = after;
    }

    void on_command(int id, int code) override
    {
        if (id == id_candidates && code == LBN_SELCHANGE) {
            follow_selection();
        } else if (id == id_current && code == LBN_SELCHANGE) {
            // The current list is there to be read, so a selection made in it is taken back at
            // once.
            SendDlgItemMessage(window(), id_current, LB_SETCURSEL, WPARAM(-1));
        } else if (id == id_clear) {
            // Index -1 applies to all entries. Changing the selection by message sends no
            // LBN_SELCHANGE, so the current list and before_ have to be cleared here too.
            SendDlgItemMessage(window(), id_candidates, LB_SETSEL, false, -1);
            SendDlgItemMessage(window(), id_current, LB_RESETCONTENT);
            before_.clear();
        } else if (id == id_help) {
            dav_help_for_dialog(context_.environment, window(), "report sparse");
        }
    }

    bool on_ok() override
    {
        std::vector<std::string> chosen;
        const HWND current = item(id_current);
        // Read from the current list, not from the selection, to keep the order in which the names
        // were chosen.
        for (LRESULT n = 0; n < SendMessage(current, LB_GETCOUNT); ++n)
            chosen.push_back(list_text(current, n));
        names = joined(chosen);
        return true;
    }

    DavPainterContext& context_;
    std::vector<std::string> candidates_;
    std::set<int> before_;
};

} // namespace

std::vector<std::string> dav_sparse_candidates(const DavGridformModel& model)
{
    using Kind = DavBandRef::Kind;
    std::vector<std::string> names;
    for (const DavDesignObject& object : model.objects) {
        const Kind band = object.band.kind;
        if (band == Kind::header || band == Kind::footer || band == Kind::summary)
            continue;
        std::string name = display_name(model, object);
        // Several objects that show the same column give a single entry.
        if (!name.empty() && std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

bool dav_edit_sparse(DavPainterContext& context)
{
    SparseDialog dialog(context);
    if (dialog.run(SparseDialog::layout(), context.painter_window) != 1)
        return false;
    context.model.sparse_names = std::move(dialog.names);
    context.model.modified = true;
    return true;
}

void dav_refresh_sparse(DavGridformModel& model)
{
    if (model.sparse_names.empty())
        return;
    // Stored positions pass through the display name and back: "3" becomes "3=price * 2" for the
    // comparison and is stored as "3" again.
    model.sparse_names = joined(current_names(model, dav_sparse_candidates(model)));
}

} // namespace kv
