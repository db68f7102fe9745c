// A Gridform object in a library: its source entry (".srd", the source text and its zero byte) and its
// compiled entry (".gfo"). Saving writes both, opening loads the compiled one and recompiles the source
// when the compiled entry is missing or older.
#pragma once

#include "gf/window/control.h"
#include "painters/gridform/model.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct ObContext;
struct SysPainterContext;

// "path(entry)": the library and the entry's name without its suffix.
struct DavObjectName {
    std::string library;
    std::string entry;

    std::string text() const { return library + "(" + entry + ")"; }
    std::string source_entry() const { return entry + ".srd"; }
    std::string compiled_entry() const { return entry + ".gfo"; }
};

// Split at the last "(", which must follow at least two characters; the text must end with ")".
std::optional<DavObjectName> dav_split_object_name(std::string_view text);

struct DavSaveRequest {
    HWND owner{};
    std::string caption; // of the message boxes
    ObContext* object_manager = nullptr;
    std::optional<std::string> comment; // none keeps the stored one
    // An open through the environment's Open dialog: a failure takes back the dialog's word of it.
    const SysPainterContext* environment = nullptr;
};

// Writes, compiles and stores the model. A failure leaves the entries that were there as they were, says
// why, and answers false with the model still modified; success clears its modified flag.
bool dav_save_definition(DavGridformModel& model, const DavObjectName& name, const DavSaveRequest& request);

// The compiled definition, regenerated from the source when the compiled entry is older or `force` is set.
GfHandle dav_open_compiled(const DavObjectName& name, bool force, const DavSaveRequest& request);
GfHandle dav_regen_compiled(const DavObjectName& name, const DavSaveRequest& request);

} // namespace kv
