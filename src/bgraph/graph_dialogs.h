// The modal dialogs that edit a graph. Each changes the graph only on OK. They need a kit
// (graph_kit.h), and do not start without one.
#pragma once

#include "bgraph/graph_types.h"

#include <string>
#include <string_view>

namespace kv {

inline constexpr int bgr_dialog_accepted = 0;
inline constexpr int bgr_dialog_cancelled = 1;
inline constexpr int bgr_dialog_failed = -1;
inline constexpr int bgr_text_dialog_without_kit = -4;

struct BgrDialogRequest {
    std::string name; // the definition dialog edits it
    BgrGraph* graph = nullptr;
    std::string caption; // empty for the dialog's own
    BgrAxisKind axis = BgrAxisKind::value;
    void* environment = nullptr; // handed to the kit; without one there is no help
    bool (*check_name)(std::string_view name, void* user_value) = nullptr;
    void* user_value = nullptr;
    bool may_rename = false;
    BgrTextCode text = BgrTextCode::graph;
};

int BGR_GRAPHDEFDLG(HWND owner, BgrDialogRequest& request);
int BGR_GRAPH3DDLG(HWND owner, const BgrDialogRequest& request);
int BGR_GRAPHAXDLG(HWND owner, const BgrDialogRequest& request);
int BGR_GRAPHGALLERYDLG(HWND owner, const BgrDialogRequest& request);
// Cancel answers bgr_dialog_failed here.
int BGR_GRAPHTEXTDLG(HWND owner, const BgrDialogRequest& request);

} // namespace kv
