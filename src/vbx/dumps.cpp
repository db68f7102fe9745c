// Readable descriptions of a model, its properties and its events, for diagnosing a library, and the
// trace file that diagnostics write to. A dump stops at the first piece that would not fit the size
// the caller allows; a size of 65,536 or more allows everything.

#include "vbx/vbx_host.h"

#include <cstring>
#include <fmt/format.h>
#include <fstream>

namespace kv {
namespace {

constexpr std::size_t unlimited = 65536;

// Builds one text out of pieces that go in whole or not at all. A caller adds them in order, stops
// at the first false and then takes the text, which is therefore an unbroken run of leading
// pieces.
class Dump {
public:
    explicit Dump(std::size_t size)
        : size_(size)
    {
    }

    // False once a piece has not fitted; nothing is added after it.
    bool add(std::string_view piece)
    {
        // A piece fits only while the text stays shorter than the size. The model heading has 26
        // characters, so a size of 27 admits it and 26 refuses it. full_ keeps a later, shorter
        // piece from slipping in after a gap.
        if (full_ || (size_ < unlimited && text_.size() + piece.size() >= size_)) {
            full_ = true;
            return false;
        }
        text_ += piece;
        return true;
    }

    // Moves the text out, so the Dump is finished with after this call.
    std::string take() { return std::move(text_); }

private:
    std::size_t size_;
    std::string text_;
    bool full_ = false;
};

// The position is the bit number: "Arrows " is bit 0 and "DesInteract" is bit 6, 0x40. The names
// carry their own spaces because VBX_DUMPMODEL joins them without a separator.
constexpr std::string_view model_flag_names[] = {
    "Arrows ", "FocusOK ", "Mnemonic ", "ChildrenOk ", "InitMsg ", "LoadMsg ", "DesInteract"};
// Looked up by type number less one, so the order has to follow the KV_VBX_DT constants from
// KV_VBX_DT_HSZ to KV_VBX_DT_PICTURE.
constexpr std::string_view data_type_names[] = {"DT_HSZ", "DT_SHORT", "DT_LONG", "DT_BOOL", "DT_COLOR", "DT_ENUM",
    "DT_REAL", "DT_XPOS", "DT_XSIZE", "DT_YPOS", "DT_YSIZE", "DT_PICTURE"};
// The position plus first_flag_bit is the bit number: "Array" stands for 0x100, "SetData" for
// 0x200 and "NoInitDef", the last, for bit 23.
constexpr std::string_view property_flag_names[] = {"Array", "SetData", "SetMsg", "NoShow", "NoRuntimeW", "GetData",
    "GetMsg", "SetCheck", "SaveData", "SaveMsg", "GetHszMsg", "UpdateOnEdit", "Editable", "PreHwnd", "DefVal",
    "NoInitDef"};
constexpr int first_flag_bit = 8;

// One name for the whole process, shared by the three trace functions below. While it is empty,
// nothing is written.
std::string& trace_file()
{
    static std::string name;
    return name;
}

std::string property_flags(std::uint32_t flags)
{
    const int type = vbx::data_type_of_flags(flags);
    std::string text = "\n\t\t\t";
    text += type >= KV_VBX_DT_HSZ && type <= KV_VBX_DT_PICTURE ? data_type_names[type - 1] : "Unknown Type";
    text += "\n\t\t\t";
    for (std::size_t bit = 0; bit < std::size(property_flag_names); ++bit) {
        if (flags & (1u << (first_flag_bit + bit)))
            text += fmt::format("{} ", property_flag_names[bit]);
    }
    return text;
}

std::string property_details(const KvVbxProperty& property)
{
    const int type = vbx::data_type(property);
    const bool is_array = (property.flags & KV_VBX_PF_ARRAY) != 0;
    std::string text = property_flags(property.flags);
    if (property.flags & KV_VBX_PF_DEFAULT_VALUE)
        text += fmt::format("\n\t\t\tValues:\tDefault: {}", property.default_value);
    if (type == KV_VBX_DT_ENUM && !is_array) {
        for (const std::string& each : vbx_enum_strings(property))
            text += "\n\t\t\t\t\t" + each;
    }
    // For these types data_info packs two numbers, the shift in its low four bits and the mask
    // above them: 0x12 prints as shift 2 and mask 0x1. Arrays and the other types show the offset
    // alone.
    if ((type == KV_VBX_DT_ENUM || type == KV_VBX_DT_BOOL || type == KV_VBX_DT_SHORT) && !is_array)
        text += fmt::format("\n\t\t\tOffset: {} Shift: {}  Mask: 0x{:X}", property.data_offset,
            property.data_info & 0x0F, property.data_info >> 4);
    else
        text += fmt::format("\n\t\t\tOffset: {}", property.data_offset);
    return text;
}

} // namespace

std::int32_t VBX_SETTRACEFILE(std::string_view name)
{
    // Only the name is kept here; the file is first opened by a message or by a clear.
    trace_file() = name;
    return vbx::ok;
}

std::int32_t VBX_CLEARTRACEFILE()
{
    // Opening with trunc empties the file, or creates it, and the temporary stream closes it again
    // at the end of the statement.
    if (!trace_file().empty())
        std::ofstream(trace_file(), std::ios::trunc);
    return vbx::ok;
}

std::int32_t VBX_LOGMESSAGE(std::string_view first, std::string_view second)
{
    if (trace_file().empty())
        return vbx::ok;
    // The file is opened and closed for each message, so no stream is held between calls. If it
    // cannot be opened the message is dropped and the result is still ok.
    if (std::ofstream file(trace_file(), std::ios::app); file)
        file << fmt::format("\n{} {}\n", second, first);
    return vbx::ok;
}

std::string VBX_DUMPMODEL(const KvVbxModel* model, std::size_t size)
{
    Dump dump(size);
    if (!model || !dump.add("Model Structure Contents:\n"))
        return dump.take();
    // All flag names go into one piece, so the size either admits the whole line or ends the dump
    // before it.
    std::string flags = "\nFlags: ";
    for (std::size_t bit = 0; bit < std::size(model_flag_names); ++bit) {
        if (model->flags & (1u << bit))
            flags += model_flag_names[bit];
    }
    std::vector<std::string> pieces{fmt::format("\nVersion:\t0x{:X}", model->version), flags,
        fmt::format("\nClass Style: 0x{:X}", model->class_style),
        fmt::format("\nWindow Style: 0x{:X}", model->window_style),
        fmt::format("\nExtra Bytes: {}", model->extra_bytes), fmt::format("\nPalette ID: 0x{:X}", model->palette_id)};
    // The three names are optional, and a null string cannot be formatted, so a missing one leaves
    // out its line.
    if (model->default_name)
        pieces.push_back(fmt::format("\nDefault Control Name: {}", model->default_name));
    if (model->class_name)
        pieces.push_back(fmt::format("\nVB Class Name: {}", model->class_name));
    if (model->parent_class_name)
        pieces.push_back(fmt::format("\nParent Class Name: {}", model->parent_class_name));
    pieces.push_back(fmt::format("\nProperty List: 0x{:X}", reinterpret_cast<std::uintptr_t>(model->properties)));
    pieces.push_back(fmt::format("\nDefault Property: {}", model->default_property));
    pieces.push_back(fmt::format("\nEvent List: 0x{:X}", reinterpret_cast<std::uintptr_t>(model->events)));
    pieces.push_back(fmt::format("\nDefault Event: {}", model->default_event));
    for (const std::string& piece : pieces) {
        if (!dump.add(piece))
            break;
    }
    return dump.take();
}

// Lists a model's table of properties or events under its heading, one line an entry, as far as the size allows.
template <typename Entry, typename Describe>
std::string dump_table(const Entry* const* entries, std::size_t size, std::string_view heading, Describe describe)
{
    Dump dump(size);
    if (!dump.add(heading))
        return dump.take();
    long index = 0;
    // A null pointer ends the table, and a model without a table gives the heading alone.
    for (const Entry* const* entry = entries; entry && *entry; ++entry, ++index) {
        if (!dump.add(describe(*entry, index)))
            break;
    }
    return dump.take();
}

std::string VBX_DUMPPROPERTIES(const KvVbxModel* model, std::size_t size)
{
    if (!model)
        return {};
    return dump_table(
        model->properties, size, "Property List Structure Contents:\n", [](const KvVbxProperty* entry, long index) {
            // Standard entries are recognised from the pointer before any field is read through
            // it; only a custom entry has a name and details to show here.
            if (vbx::is_standard(entry, KV_VBX_PROP_LAST))
                return fmt::format(
                    "\n{:3}\t{} (Standard)", index, VBX_GETSTDPROPERTYNAME(false, vbx::standard_id(entry)));
            return fmt::format("\n{:3}\t{}{}", index, entry->name ? entry->name : "", property_details(*entry));
        });
}

std::string VBX_DUMPEVENTS(const KvVbxModel* model, std::size_t size)
{
    if (!model)
        return {};
    return dump_table(model->events, size, "Event List Structure Contents:\n", [](const KvVbxEvent* entry, long index) {
        if (vbx::is_standard(entry, KV_VBX_EVENT_LAST))
            return fmt::format(
                "\nEvent: {}\t{} (Standard)", index, VBX_GETSTDEVENTNAME(false, vbx::standard_id(entry)));
        return fmt::format("\nEvent: {}\t{}\t\tParms: {}{}", index, entry->name ? entry->name : "",
            entry->parameter_count, (entry->flags & KV_VBX_EF_NO_UNLOAD) ? "\t\tNoUnload" : "");
    });
}

} // namespace kv
