/*
 * Brings a definition into line with a table whose columns have already been replaced. Column
 * objects are renumbered or removed first, then the single expressions, the sort items and the
 * group items are verified against the new table, and the suppression list comes last because it
 * depends on which objects are left. One checker carries the model, the group count and the window
 * that owns the warnings through all these steps.
 */
#include "painters/gridform/revalidation.h"

#include "painters/gridform/expression_checks.h"
#include "painters/gridform/object_names.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

class Revalidation {
public:
    Revalidation(DavGridformModel& model, HWND owner, std::string_view caption)
        : model_(model)
        , owner_(owner)
        , caption_(caption)
        , groups_(static_cast<int>(model.table.groups.size()))
    {
    }

    // Blank texts and comments pass unchecked. A text that comment_out wrapped in an earlier run
    // is therefore neither wrapped nor reported again.
    bool passes(const std::string& text, DavExpressionKind kind, bool needs_string = false) const
    {
        if (trim(text).empty() || dav_is_comment(text))
            return true;
        const DavCheckedExpression checked = dav_verify_expression(model_.table, text, kind, groups_);
        return checked.ok && (!needs_string || checked.result_type == 1);
    }

    // Comments out an expression that no longer verifies, and says so.
    void comment_out(std::string& text, std::string_view message)
    {
        warn(fmt::format(fmt::runtime(message), text));
        text = "/* " + text + " */";
    }

    void warn(const std::string& text) const { MessageBox(owner_, text, caption_, MB_ICONEXCLAMATION); }

    DavGridformModel& model_;

private:
    HWND owner_;
    std::string caption_;
    int groups_;
};

} // namespace

void dav_revalidate_definition(
    DavGridformModel& model, const std::vector<int>& new_index, HWND owner, std::string_view caption)
{
    Revalidation check(model, owner, caption);
    std::erase_if(model.objects, [&](DavDesignObject& object) {
        if (object.kind != DavObjectKind::Column)
            return false;
        const int old = object.column.column_number;
        // A number outside new_index counts as a column that is gone. With new_index {0, -1, 1},
        // column 2 becomes 1 and the object of column 1 is removed.
        const int mapped = old >= 0 && old < std::ssize(new_index) ? new_index[static_cast<std::size_t>(old)] : -1;
        if (mapped < 0)
            return true;
        object.column.column_number = mapped;
        object.modified = true;
        return false;
    });
    for (DavDesignObject& object : model.objects) {
        if (object.kind == DavObjectKind::Compute && !check.passes(object.expression, DavExpressionKind::compute))
            check.comment_out(object.expression, "Compute expression: '{}' is no longer valid.");
        if (object.kind == DavObjectKind::Blob
            && !check.passes(object.blob.client_name, DavExpressionKind::compute, true))
            check.comment_out(object.blob.client_name, "OLE clientname expression: '{}' is no longer valid.");
    }
    DavTableDesc& table = model.table;
    if (!check.passes(table.filter, DavExpressionKind::filter))
        check.comment_out(table.filter, "Filter expression: '{}' is no longer valid.");
    if (table.sort) {
        const std::size_t before = table.sort->size();
        std::erase_if(*table.sort,
            [&](const DavSortItem& item) { return !check.passes(item.expression, DavExpressionKind::compute); });
        if (table.sort->size() != before)
            check.warn("Sort specification has been changed.");
        // An empty list becomes no sort at all.
        if (table.sort->empty())
            table.sort.reset();
    }
    for (std::size_t level = 0; level < table.groups.size(); ++level) {
        std::vector<std::string>& items = table.groups[level].items;
        const std::size_t before = items.size();
        std::erase_if(items, [&](const std::string& item) {
            return !trim(item).empty() && !check.passes(item, DavExpressionKind::compute);
        });
        const bool changed = items.size() != before;
        // A level that lost its items keeps one blank item instead of being removed. The level
        // numbers and the checker's group count, taken at the start, therefore stay right.
        if (items.empty())
            items.emplace_back();
        if (changed)
            check.warn(fmt::format("Group by specification for level {} has been changed.", level + 1));
    }
    // Only names that still name an object stay in the suppression list.
    std::string sparse;
    for (const std::string_view name : split(model.sparse_names, '\t')) {
        // Objects removed above are no longer found here, so their names drop out. The tab goes
        // only between names.
        if (model.find_name(name))
            sparse += (sparse.empty() ? "" : "\t") + std::string(name);
    }
    model.sparse_names = sparse;
    model.modified = true;
}

} // namespace kv
