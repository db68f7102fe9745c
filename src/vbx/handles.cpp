// The strings, long strings and pictures that controls hold by handle. Each registry belongs to the
// task's anchor and numbers its handles from 1, giving a number out again only after they have all
// been used, and never one that is still held. Lookups are by key in an ordered map, so they cost
// O(log n) however many handles a control leaves behind.

#include "interp/runtime.h"
#include "library/picture_files.h"
#include "objmgr/context.h"
#include "objmgr/library_list.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "shared/strings.h"
#include "vbx/vbx_host.h"

#include <limits>

namespace kv {
namespace {

// Indexed by PictureKind, so both lists must keep the same order.
constexpr std::string_view picture_kind_names[] = {"(None)", "(Bitmap)", "(Metafile)", "(Icon)"};
enum PictureKind : std::uint8_t { no_picture = 0, bitmap_picture = 1, metafile_picture = 2, icon_picture = 3 };

// A 16-bit picture number comes round again after 65,535 pictures: then 0, which means none, and
// the numbers still held are passed over. With every number held there is none to give.
template <typename Handle, typename Registry>
Handle next_handle(Handle& counter, const Registry& held)
{
    // With 16-bit handles this is reached at 65,535 entries, when each number but 0 is taken; the
    // loop below would then never end.
    if (held.size() >= std::numeric_limits<Handle>::max())
        return 0;
    // Goes on from the last number given. After 65,535 a 16-bit counter wraps to 0, which is
    // skipped, so 1 is tried next, then 2 if 1 is still held.
    do
        ++counter;
    while (counter == 0 || held.contains(counter));
    return counter;
}

// Bitmaps and icons are released by different calls; the other kinds have nothing to release here.
void delete_picture_handle(const KvVbxPicture& picture)
{
    if (picture.kind == bitmap_picture)
        DeleteObject(HBITMAP{picture.handle});
    else if (picture.kind == icon_picture)
        DestroyIcon(HICON{picture.handle});
}

// Enters a picture under a fresh number, with the count of references it starts from. The entry
// then answers for the bitmap or icon, which VBEMFREEPIC deletes with it. Returns 0, storing
// nothing, when no number is free.
KvVbxPic add_picture(
    VbxAnchor& anchor, const KvVbxPicture& description, int references, std::optional<std::string> name)
{
    const KvVbxPic id = next_handle(anchor.last_picture, anchor.pictures);
    if (!id)
        return 0;
    anchor.pictures[id] = {description, references, std::move(name)};
    return id;
}

} // namespace

KvVbxHsz VBEMCREATEHSZ(const char* text)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!text || !anchor)
        return 0;
    const KvVbxHsz hsz = next_handle(anchor->last_string, anchor->strings);
    if (!hsz)
        return 0;
    // The registry keeps its own copy, so the caller's buffer may go once this returns.
    anchor->strings[hsz] = text;
    return hsz;
}

void VBEMDESTROYHSZ(KvVbxHsz hsz)
{
    if (VbxAnchor* anchor = VBX_GETCURRENTANCHOR())
        anchor->strings.erase(hsz);
}

const char* VBEMDEREFHSZ(KvVbxHsz hsz)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    // The decltype gives both branches one type when there is no anchor. That empty iterator is
    // never compared, since the return tests anchor first.
    const auto found = anchor ? anchor->strings.find(hsz) : decltype(anchor->strings.find(hsz)){};
    return anchor && found != anchor->strings.end() ? found->second.c_str() : nullptr;
}

KvVbxHlstr VBEMCREATEHLSTR(const void* bytes, unsigned length)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return 0;
    const KvVbxHlstr hlstr = next_handle(anchor->last_long_string, anchor->long_strings);
    if (!hlstr)
        return 0;
    // Taken by length, so zero bytes are kept. Null bytes make an empty string whatever the
    // length.
    anchor->long_strings[hlstr] = bytes ? std::string(static_cast<const char*>(bytes), length) : std::string();
    return hlstr;
}

// Replaces the text behind a handle, or creates the string when the handle is still 0 and writes
// the new number back. Gives 0 on success and -1 for a null pointer, a missing anchor, an unknown
// handle or a full registry.
int VBEMSETHLSTR(KvVbxHlstr* hlstr, const void* bytes, unsigned length)
{
    constexpr int failed = -1;
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!hlstr || !anchor)
        return failed;
    if (*hlstr == 0) {
        *hlstr = VBEMCREATEHLSTR(bytes, length);
        return *hlstr ? 0 : failed;
    }
    const auto found = anchor->long_strings.find(*hlstr);
    if (found == anchor->long_strings.end())
        return failed;
    // The new text is complete before the old is replaced, so bytes may point into the string
    // itself. Null bytes give a string of length zeros, to be filled through VBEMDEREFHLSTR. A
    // pointer from an earlier dereference must not be used after this.
    found->second = bytes ? std::string(static_cast<const char*>(bytes), length) : std::string(length, '\0');
    return 0;
}

void VBEMDESTROYHLSTR(KvVbxHlstr hlstr)
{
    if (VbxAnchor* anchor = VBX_GETCURRENTANCHOR())
        anchor->long_strings.erase(hlstr);
}

// The bytes keep a zero after them, as std::string does.
char* VBEMDEREFHLSTR(KvVbxHlstr hlstr)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return nullptr;
    const auto found = anchor->long_strings.find(hlstr);
    return found == anchor->long_strings.end() ? nullptr : found->second.data();
}

// Gives 0 both for an empty string and for an unknown handle; VBEMDEREFHLSTR tells the two apart,
// being null only for the second.
unsigned VBEMGETHLSTRLEN(KvVbxHlstr hlstr)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return 0;
    const auto found = anchor->long_strings.find(hlstr);
    return found == anchor->long_strings.end() ? 0 : static_cast<unsigned>(found->second.size());
}

// Enters a picture that a control has made. It is named after its kind, such as "(Bitmap)", or has
// no name if the kind is not in the list.
KvVbxPic VBEMALLOCPIC(const KvVbxPicture* picture)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!picture || !anchor)
        return 0;
    std::optional<std::string> name;
    if (picture->kind < std::size(picture_kind_names))
        name = std::string(picture_kind_names[picture->kind]);
    // The count starts at 0, so the first VBEMREFPIC takes the picture over: one free then deletes
    // it, as does one free without any reference.
    return add_picture(*anchor, *picture, 0, std::move(name));
}

void VBEMFREEPIC(KvVbxPic pic)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return;
    const auto found = anchor->pictures.find(pic);
    // The picture goes when the count falls to 0 or below. From 2, the first free leaves 1 and
    // keeps it; the second deletes it.
    if (found == anchor->pictures.end() || --found->second.references > 0)
        return;
    // The bitmap or icon goes first, because its handle is stored in the entry that is erased
    // next.
    delete_picture_handle(found->second.description);
    anchor->pictures.erase(found);
}

KvVbxPic VBEMREFPIC(KvVbxPic pic)
{
    VbxPicture* picture = VBX_FINDHPIC(pic);
    if (!picture)
        return 0;
    ++picture->references;
    return pic;
}

// Copies out the description without adding a reference. An unknown number falls back to the
// anchor's default picture, and the result says which number was used, or 0 if neither is held.
KvVbxPic VBEMGETPIC(KvVbxPic pic, KvVbxPicture* out)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!out || !anchor)
        return 0;
    KvVbxPic used = anchor->pictures.contains(pic) ? pic : anchor->default_picture;
    const auto found = anchor->pictures.find(used);
    if (found == anchor->pictures.end())
        return 0;
    *out = found->second.description;
    return used;
}

VbxPicture* VBX_FINDHPIC(KvVbxPic pic)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return nullptr;
    const auto found = anchor->pictures.find(pic);
    return found == anchor->pictures.end() ? nullptr : &found->second;
}

std::int32_t VBX_GETPICTURENAME(KvVbxPic pic, std::string& name)
{
    const VbxPicture* picture = VBX_FINDHPIC(pic);
    if (!picture)
        return vbx::no_picture;
    if (!picture->name)
        return vbx::picture_unnamed;
    name = *picture->name;
    return vbx::ok;
}

// The newest picture of that name: the one loaded last.
static KvVbxPic find_picture(VbxAnchor& anchor, std::string_view name)
{
    // The names that VBEMALLOCPIC gives are shared by many pictures, so they cannot pick one out.
    if (vbx_is_picture_kind_name(name))
        return 0;
    for (auto it = anchor.pictures.rbegin(); it != anchor.pictures.rend(); ++it) {
        if (it->second.name == name)
            return it->first;
    }
    return 0;
}

bool vbx_is_picture_kind_name(std::string_view text)
{
    return text == picture_kind_names[bitmap_picture] || text == picture_kind_names[icon_picture]
        || text == picture_kind_names[metafile_picture];
}

// Turns the text of a property into the value to set. A string property gets a pointer into text,
// which must outlive the result. For a picture the text is a file to load; a kind name such as
// "(Icon)" names no file and leaves the property as it is, as does a failed load.
VbxTextValue vbx_text_value(const VbxControl& control, int data_type, const std::string& text)
{
    VbxTextValue read;
    if (data_type == KV_VBX_DT_HSZ) {
        read.value = reinterpret_cast<intptr_t>(text.c_str());
    } else if (vbx_is_picture_kind_name(text)) {
        read.unchanged = true;
    } else {
        read.result = VBX_LOADPICTURE(&control, text, read.loaded);
        read.value = read.loaded;
        read.unchanged = read.result != vbx::ok;
    }
    return read;
}

// Each success gives the caller one reference, to be returned with VBEMFREEPIC. A name already
// held is shared and not read from disk again: loading a file twice gives one picture with a count
// of 2.
std::int32_t VBX_LOADPICTURE(const VbxControl* control, std::string_view name, KvVbxPic& out)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return vbx::no_anchor;
    if (const KvVbxPic found = find_picture(*anchor, name)) {
        out = VBEMREFPIC(found);
        return vbx::ok;
    }
    std::vector<std::string> libraries;
    // Libraries are searched only for a control running in deployed mode; otherwise the list
    // passed on is empty.
    if (control && control->run && OB_GET_MODE(control->run->ob_context) == ObContextMode::Deployed)
        libraries = OB_GET_LIBLIST(control->run->ob_context);
    KvVbxPicture description{};
    // The kind is told by the file's name, whatever the folders before it are called.
    const std::string_view file_name = name.substr(name.find_last_of("\\/") + 1);
    const std::size_t dot = file_name.find('.');
    // Lower case makes ".ICO" and ".ico" the same. A name without a dot has no extension and is
    // tried as a bitmap.
    const std::string extension = dot == std::string_view::npos ? "" : ascii_lower(file_name.substr(dot));
    if (name.empty()) {
        description.kind = no_picture;
    } else if (extension == ".wmf") {
        // The platform has no metafiles to load one into.
        return vbx::metafile_not_loaded;
    } else if (extension == ".ico") {
        const HICON icon = SHR_ICON_LOAD(name, libraries);
        if (!icon)
            return vbx::icon_not_loaded;
        description = {.kind = icon_picture, .handle = icon.value};
    } else {
        const HBITMAP bitmap = SHR_PICTURE_LOAD(name, libraries).bitmap;
        if (!bitmap)
            return vbx::bitmap_not_loaded;
        description = {.kind = bitmap_picture, .handle = bitmap.value};
    }
    // An empty name is stored as no name, so find_picture does not match it and each such load
    // makes a new entry of its own.
    out = add_picture(*anchor, description, 1, name.empty() ? std::nullopt : std::optional(std::string(name)));
    return vbx::ok;
}

void vbx_draw_picture(HDC dc, KvVbxPic pic, const RECT& place)
{
    const VbxPicture* picture = VBX_FINDHPIC(pic);
    if (!picture)
        return;
    // Puts the DC's state back on leaving, so that the clipping set next does not outlast this
    // picture.
    const SavedDC saved(dc);
    IntersectClipRect(dc, place);
    const KvVbxPicture& description = picture->description;
    if (description.kind == bitmap_picture) {
        const HBITMAP bitmap{description.handle};
        // Drawn at its own size from the top left corner and cut off by the clipping: in a place
        // of 50 by 50, a bitmap of 100 by 80 shows its upper left quarter or so.
        if (BITMAP size; GetObject(bitmap, size))
            draw_bitmap(
                dc, {place.left, place.top, place.left + size.bmWidth, place.top + size.bmHeight}, bitmap, SRCCOPY);
    } else if (description.kind == icon_picture) {
        DrawIcon(dc, place.left, place.top, HICON{description.handle});
    }
}

} // namespace kv
