// Drawing the objects of blob cells, and editing them in their servers. A server runs beside the application; when
// it ends, a posted message names the edit, and the cell is looked up anew, since its row may have moved or gone.
#include "gf/window/ole_object.h"

#include "gf/data/ole_item.h"
#include "gf/data/operations.h"
#include "gf/definition/data.h"
#include "gf/definition/services.h"
#include "gf/expr/evaluate.h"
#include "gf/window/editing.h"
#include "gf/window/notify.h"
#include "platform/user/window.h"

#include <map>

namespace kv {

// The edits in progress, by the number that their message carries.
struct GfOleDocument {
    // The item is held weakly, so an edit in progress does not keep the object of a deleted cell
    // alive. The column is kept because the rows are later found by comparing the blobs in it.
    struct Edit {
        std::weak_ptr<GfOleItem> item;
        int column;
    };
    std::map<LPARAM, Edit> edits;
    // Raised before each use, so the first edit is 1 and no number comes twice within one
    // document.
    LPARAM last_id = 0;
};

namespace {

constexpr int failed = -1;

std::string object_name(GfInstance& instance, const GfObject& object)
{
    if (!object.client_name)
        return "No Name";
    // An expression that gives nothing, or an empty name, falls back to the attribute's own text.
    const std::string name = gf_eval_attr_string(instance, object.client_name).value_or("");
    return name.empty() ? object.client_name->text : name;
}

std::shared_ptr<GfOleItem> item_at(const GfInstance& instance, int32_t row, int column)
{
    // Null stands both for a missing row and for an empty cell; activate_in_owner asks has_row
    // again to tell them apart.
    return instance.data->has_row(row) ? instance.data->row(row).item(column).blob() : nullptr;
}

OLESTATUS create_object(GfInstance& instance, const GfObject& object, OleObject& created)
{
    // A template file wins over a class; the class is evaluated only when the template comes out
    // empty.
    const std::string file = gf_eval_attr_string(instance, object.ole_template).value_or("");
    if (!file.empty())
        return OleCreateFromTemplate(file, created);
    return OleCreate(gf_eval_attr_string(instance, object.ole_class).value_or(""), created);
}

OLESTATUS start_edit(GfInstance& instance, const std::shared_ptr<GfOleItem>& item, int column, std::string_view name)
{
    GfOleDocument& document = *instance.view->ole;
    const LPARAM id = ++document.last_id;
    // Captures the window and the number, not the instance or the item, as either may be gone when
    // the server ends.
    const auto post_save = [window = instance.window, id] { PostMessage(window, GFM_OLE_SAVE_ITEM, 0, id); };
    const OLESTATUS status = OleSession::OleActivate(*item->object, name, post_save, item->session);
    // An activation that fails or is busy leaves no entry, and its number is merely skipped.
    if (status == OLE_OK)
        document.edits[id] = {item, column};
    return status;
}

int activate_in_owner(GfInstance& owner, const GfObject& object, int32_t row)
{
    const int column = object.column_id;
    const GfEvalRowScope at_row(owner, row);
    const std::string name = object_name(owner, object);
    auto item = item_at(owner, row, column);
    OLESTATUS status = OLE_OK;
    if (!item) {
        item = std::make_shared<GfOleItem>();
        // The new item stays out of the row until the end, so a failure leaves the cell empty.
        status = create_object(owner, object, item->object.emplace());
    }
    // The expressions above can run scripts. The window, the document and the row are therefore
    // checked again before any of them is used.
    gf_escape_if_destroyed(owner);
    if (!item->object || !owner.view->ole || !owner.data->has_row(row))
        return failed;
    if (status == OLE_OK)
        status = start_edit(owner, item, column, name);
    // A busy object is no error here: nothing is reported, the cell keeps its item and the answer
    // is 0.
    if (status != OLE_OK && status != OLE_BUSY) {
        gf_ole_error(owner, status);
        return failed;
    }
    owner.data->row(row).put(column, GfItem(item));
    return 0;
}

// Finds the rows by the identity of their blob, not by number, so rows that moved or were filtered
// out during the edit are still marked. All windows that share the data are repainted.
void mark_row_changed(GfInstance& instance, const GfOleItem& item, int column)
{
    for (const GfBuffer buffer : {GfBuffer::Primary, GfBuffer::Filter}) {
        for (GfRow& row : instance.data->rows->buffer(buffer)) {
            if (row.item(column).blob().get() == &item)
                row.modified = true;
        }
    }
    for (const GfHandle& window : gf_sharing_windows(instance))
        gf_invalidate_rect(*window, nullptr);
}

} // namespace

void gf_init_ole_document(GfInstance& instance)
{
    if (!instance.view->ole)
        instance.view->ole = std::make_shared<GfOleDocument>();
}

void gf_revoke_ole_document(GfInstance& instance)
{
    // The document leaves the view before the sessions end, so a save message handled from then on
    // finds no document and returns at once.
    const auto document = std::exchange(instance.view->ole, nullptr);
    if (!document)
        return;
    for (const auto& [id, edit] : document->edits) {
        if (const auto item = edit.item.lock())
            item->session.reset();
    }
}

void gf_draw_ole_item(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& rect)
{
    const auto item = item_at(instance, row, object.column_id);
    if (item && item->object && paint.update.intersects(rect))
        OleDraw(*item->object, paint.dc, rect, item->object->class_name);
}

// A server has the one verb, to edit.
int gf_activate_ole_item(GfInstance& instance, GfObject& object, int32_t row, int)
{
    // Read before the text is accepted; the passed object is not used after this line.
    const int column = object.column_id;
    if (!gf_accept_text(instance))
        return failed;
    const GfHandle owner = gf_share_owner(instance);
    // With shared data the owner's definition counts, so the column's object and its kind are
    // looked up there.
    const GfObject* shown = owner->table.has_column(column) ? owner->table.column(column).object : nullptr;
    if (!shown || shown->kind != GfObjectKind::TableBlob)
        return failed;
    // A copy, because its expressions can run scripts that destroy it.
    return activate_in_owner(*owner, GfObject(*shown), row);
}

void gf_save_ole_item(GfInstance& instance, LPARAM item_id)
{
    if (!instance.view->ole)
        return;
    // Taking the entry out makes a second message with the same number do nothing.
    const auto edit = instance.view->ole->edits.extract(item_id);
    const auto item = edit ? edit.mapped().item.lock() : nullptr;
    if (!item || !item->session)
        return;

    std::string native;
    // The session leaves the item before the data is taken back, so the edit is over even when
    // this fails.
    if (const OLESTATUS status = std::exchange(item->session, nullptr)->take_back(native); status != OLE_OK)
        return gf_ole_error(instance, status);
    // Closing the server without a change must not mark the row as modified.
    if (native == item->object->native)
        return;
    item->object->native = std::move(native);
    item->changed = true;
    mark_row_changed(instance, *item, edit.mapped().column);
}

// Checks only that the column has an object and that the row exists; whether the cell can hold a
// blob is decided in gf_activate_ole_item.
int GFOLEACTIVATEITEM(HWND window, int32_t row, int column, int verb)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        GfObject* object = instance.table.has_column(column) ? instance.table.column(column).object : nullptr;
        return object && instance.data->has_row(row - 1) ? gf_activate_ole_item(instance, *object, row - 1, verb)
                                                         : failed;
    });
}

} // namespace kv
