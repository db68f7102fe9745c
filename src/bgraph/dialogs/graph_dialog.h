// What the graph dialogs share: running through the kit, a working copy of the graph with its live
// preview, complaints about entries, and help. The caller's graph is touched only on OK.
#pragma once

#include "bgraph/dialogs/controls.h"
#include "bgraph/graph.h"
#include "bgraph/graph_dialogs.h"
#include "bgraph/graph_kit.h"
#include "bgraph/model/graph_record.h"
#include "platform/user/dialog_template.h"

namespace kv {

// The window property under which a dialog's object is found.
inline constexpr std::string_view bgr_dialog_property = "BGRDIALOGDATA";

class BgrDialog {
public:
    BgrDialog(const BgrDialogRequest& request, int help_id, int help_topic);
    virtual ~BgrDialog() = default;

    int run(const DialogTemplate& dialog, HWND owner);

protected:
    virtual void on_init() = 0;
    virtual void on_command(int /*id*/, int /*code*/) {}
    // An edit has lost the focus after its text was changed.
    virtual void on_edited(int /*id*/) {}
    virtual void on_scroll(int /*id*/, int /*code*/, int /*thumb*/) {}
    // True ends the dialog.
    virtual bool on_ok() = 0;

    HWND window() const { return window_; }
    HWND item(int id) const { return GetDlgItem(window_, id); }
    void enable(int id, bool enabled) const { enable_dialog_item(window_, id, enabled); }
    const BgrDialogRequest& request() const { return request_; }

    // A copy without data gets the test data.
    void make_working_copy();
    BgrGraph& copy() const { return *copy_; }
    void show_preview_in(int id);
    void refresh_preview();
    // For a dialog that edits the working copy.
    BgrDialogRequest sub_request() const;

    // Tells the user, once the message in hand is done, and gives false.
    bool complain(int id) const;
    // These two complain of what is no whole number. The second stores the nearest that is allowed.
    std::optional<int> read_whole_number(int id) const;
    enum class OutOfRange { accept, complain };
    bool read_within(int id, BgrLimits limits, OutOfRange out_of_range, int& field) const;

private:
    static LRESULT procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
    static LRESULT GRAPHWINDOWPROC(HWND preview, unsigned message, WPARAM wParam, LPARAM lParam);

    LRESULT start(HWND dialog);
    void dispatch_command(int id, LPARAM lParam);
    void show_complaint(int id) const;

    const BgrDialogRequest& request_;
    int help_id_;
    int help_topic_;
    HWND window_;
    BgrGraphPtr copy_;
    HWND preview_;
    WNDPROC preview_procedure_ = nullptr;
};

DialogItem bgr_preview_item(int id);
// The help topics, by their string ids in the engine's table.
enum BgrHelpTopic : int {
    bgr_help_definition = 1101,
    bgr_help_view = 1102,
    bgr_help_axis = 1103,
    bgr_help_gallery = 1104,
    bgr_help_text = 1105,
};
// Help through the frame's "KV_HelpForDialog", bound by name, on the topic's keyword.
void bgr_dialog_help(HWND dialog, void* environment, int topic);
// For a part of the development environment that is not there.
void bgr_report_missing_library(HWND dialog, std::string_view text);

// Carrying settings from a working copy to the caller's graph, each brought into its range.
void bgr_apply_general_settings(const BgrGraph& copy, BgrGraph& live);
void bgr_apply_3d_settings(const BgrGraph& copy, BgrGraph& live);
void bgr_apply_axis_settings(const BgrGraph& copy, BgrAxisKind axis, BgrGraph& live);

} // namespace kv
