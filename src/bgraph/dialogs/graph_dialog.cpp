#include "bgraph/dialogs/graph_dialog.h"

#include "bgraph/graph_axes.h"
#include "bgraph/graph_data.h"
#include "platform/kernel/module.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {

namespace {

// The dialogs' own texts, after the help keywords in the module's string table.
enum BgrString : int {
    bgr_string_library_load = 1110,
    bgr_string_help_library_missing,
    bgr_string_entry,
    bgr_string_not_valid,
    bgr_string_complaint_caption,
    bgr_string_bad_name,
    bgr_string_bad_overlap,
    bgr_string_bad_spacing,
    bgr_string_bad_depth,
    bgr_string_bad_maximum,
    bgr_string_bad_minimum,
};

struct Advice {
    int control;
    BgrString text;
};

constexpr Advice advice[] = {
    {bgr_control::name, bgr_string_bad_name},
    {bgr_control::overlap, bgr_string_bad_overlap},
    {bgr_control::spacing, bgr_string_bad_spacing},
    {bgr_control::depth, bgr_string_bad_depth},
    {bgr_control::maximum, bgr_string_bad_maximum},
    {bgr_control::minimum, bgr_string_bad_minimum},
};

std::optional<BgrControlKit> registered_kit;

constexpr std::string_view help_library = "KVSYS030";
constexpr StringResource bgr_strings[] = {
    {bgr_help_definition, "graph definition"},
    {bgr_help_view, "graph view"},
    {bgr_help_axis, "graph axis definition"},
    {bgr_help_gallery, "graph gallery"},
    {bgr_help_text, "graph text style"},
    {bgr_string_library_load, "Library Load"},
    {bgr_string_help_library_missing, "Error loading KVSYS.DLL"},
    {bgr_string_entry, "Entry '"},
    {bgr_string_not_valid, "' not valid!"},
    {bgr_string_complaint_caption, "Graph"},
    {bgr_string_bad_name, "Not a valid name or is already in use."},
    {bgr_string_bad_overlap, "Overlap must be a whole percentage."},
    {bgr_string_bad_spacing, "Gap must be a whole percentage."},
    {bgr_string_bad_depth, "Depth must be a whole number between 10 and 500."},
    {bgr_string_bad_maximum, "Maximum Value must be a number greater than Minimum Value."},
    {bgr_string_bad_minimum, "Minimum Value must be a number less than Maximum Value."},
};

// The frame's help entry: the painter context as a pointer-wide number, the module whose string
// table holds the keyword, and the keyword's string id.
using HelpForDialog = int(std::intptr_t context, HINSTANCE instance, int keyword_id);

HINSTANCE bgr_module()
{
    static const HINSTANCE module = register_module("kvbgr030", bgr_strings);
    return module;
}

std::string bgr_string(BgrString id)
{
    return LoadString(bgr_module(), id);
}

BgrDialog* dialog_of(HWND window)
{
    return from_lparam<BgrDialog>(GetProp(window, bgr_dialog_property));
}

} // namespace

void bgr_register_control_kit(const BgrControlKit& kit)
{
    registered_kit = kit;
}

const BgrControlKit* bgr_control_kit()
{
    return registered_kit ? &*registered_kit : nullptr;
}

BgrEnvironmentTools& bgr_environment_tools()
{
    static BgrEnvironmentTools tools;
    return tools;
}

void bgr_report_missing_library(HWND dialog, std::string_view text)
{
    MessageBox(dialog, text, bgr_string(bgr_string_library_load), MB_OK | MB_ICONEXCLAMATION);
}

void bgr_dialog_help(HWND dialog, void* environment, int topic)
{
    const HINSTANCE library = LoadLibrary(help_library);
    auto* show_help = library ? find_entry<HelpForDialog>(library, "KV_HelpForDialog") : nullptr;
    if (show_help)
        show_help(reinterpret_cast<std::intptr_t>(environment), bgr_module(), topic);
    else
        bgr_report_missing_library(dialog, bgr_string(bgr_string_help_library_missing));
    if (library)
        FreeLibrary(library);
}

DialogItem bgr_preview_item(int id)
{
    return dlg::control(id, "static").pixels(340, 250).without(WS_TABSTOP);
}

BgrDialog::BgrDialog(const BgrDialogRequest& request, int help_id, int help_topic)
    : request_(request)
    , help_id_(help_id)
    , help_topic_(help_topic)
{
}

// The dialog manager answers 0 for a dialog that was simply destroyed, so ours end with button ids.
int BgrDialog::run(const DialogTemplate& dialog, HWND owner)
{
    const BgrControlKit* kit = bgr_control_kit();
    if (!kit || !request_.graph)
        return bgr_dialog_failed;
    const int button = kit->dialog_box(dialog, owner, procedure, to_lparam(this));
    if (button < 0)
        return bgr_dialog_failed;
    return button == IDOK ? bgr_dialog_accepted : bgr_dialog_cancelled;
}

LRESULT BgrDialog::procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return from_lparam<BgrDialog>(lParam)->start(dialog);
    BgrDialog* self = dialog_of(dialog);
    if (!self)
        return false;
    switch (message) {
    case WM_COMMAND:
        self->dispatch_command(wParam, lParam);
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        self->on_scroll(GetDlgCtrlID(HWND{HIWORD(lParam)}), wParam, static_cast<int16_t>(LOWORD(lParam)));
        return true;
    case WM_DRAWITEM:
        bgr_control_kit()->draw_line_style_combo(*from_lparam<DRAWITEMSTRUCT>(lParam));
        return true;
    default:
        return false;
    }
}

// The property is set last, so that filling the controls is not taken for the user's doing.
LRESULT BgrDialog::start(HWND dialog)
{
    window_ = dialog;
    if (!request_.caption.empty())
        SetWindowText(dialog, request_.caption);
    enable(help_id_, request_.environment != nullptr);
    on_init();
    SetProp(dialog, bgr_dialog_property, to_lparam(this));
    return !IsChild(dialog, GetFocus());
}

void BgrDialog::dispatch_command(int id, LPARAM lParam)
{
    const int code = HIWORD(lParam);
    if (id == IDOK || id == IDCANCEL) {
        if (id == IDOK && !on_ok())
            return;
        RemoveProp(window_, bgr_dialog_property);
        EndDialog(window_, id);
    } else if (id == bgr_control::complaint) {
        show_complaint(LOWORD(lParam));
    } else if (id == help_id_) {
        bgr_dialog_help(window_, request_.environment, help_topic_);
    } else if (code != EN_KILLFOCUS) {
        on_command(id, code);
    } else if (SendMessage(item(id), EM_GETMODIFY)) {
        SendMessage(item(id), EM_SETMODIFY, false);
        on_edited(id);
    }
}

void BgrDialog::make_working_copy()
{
    copy_.reset(BGR_COPYGRAPH(request_.graph));
    copy_->border = 1;
    if (copy_->category_slots() == 0)
        BGR_CREATETESTDATA(copy_.get());
}

void BgrDialog::show_preview_in(int id)
{
    preview_ = item(id);
    const RECT area = GetClientRect(preview_);
    bgr_resize_graph(*copy_, area.width(), area.height());
    preview_procedure_ = subclass_window(preview_, GRAPHWINDOWPROC);
}

LRESULT BgrDialog::GRAPHWINDOWPROC(HWND preview, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const BgrDialog* self = dialog_of(GetParent(preview));
    if (!self)
        return DefWindowProc(preview, message, wParam, lParam);
    if (message != WM_PAINT)
        return CallWindowProc(self->preview_procedure_, preview, message, wParam, lParam);
    const RECT area = GetClientRect(preview);
    BGR_SHOWGRAPH(self->copy_.get(), PaintDC(preview), 0, 0, area.width(), area.height());
    return 0;
}

void BgrDialog::refresh_preview()
{
    copy_->dirty = true;
    InvalidateRect(preview_, nullptr, false);
    UpdateWindow(window_);
}

BgrDialogRequest BgrDialog::sub_request() const
{
    BgrDialogRequest sub = request_;
    sub.graph = copy_.get();
    sub.caption.clear();
    return sub;
}

// The box will take the focus, and the field must not be checked and reported a second time for that.
bool BgrDialog::complain(int id) const
{
    if (id != bgr_control::legend)
        SendMessage(item(id), EM_SETMODIFY, false);
    PostMessage(window_, WM_COMMAND, bgr_control::complaint, MAKELONG(id, 0));
    return false;
}

void BgrDialog::show_complaint(int id) const
{
    std::string text = bgr_string(bgr_string_entry) + GetDlgItemText(window_, id) + bgr_string(bgr_string_not_valid);
    if (const Advice* found = std::ranges::find(advice, id, &Advice::control); found != std::end(advice))
        text += "\n\n" + bgr_string(found->text);
    MessageBox(window_, text, bgr_string(bgr_string_complaint_caption), MB_OK | MB_ICONEXCLAMATION);
    focus_dialog_item(window_, id);
}

std::optional<int> BgrDialog::read_whole_number(int id) const
{
    const auto number = GetDlgItemInt(window_, id, false);
    if (!number)
        complain(id);
    return number;
}

bool BgrDialog::read_within(int id, BgrLimits limits, OutOfRange out_of_range, int& field) const
{
    const auto number = read_whole_number(id);
    if (!number)
        return false;
    field = std::clamp(*number, limits.least, limits.most);
    return field == *number || out_of_range == OutOfRange::accept || complain(id);
}

void bgr_apply_general_settings(const BgrGraph& copy, BgrGraph& live)
{
    BGR_SETGRAPHTYPE(&live, copy.graph_type);
    BGR_SETGAP(&live, copy.gap);
    BGR_SETOVERLAP(&live, copy.overlap);
    BGR_SETLEGEND(&live, copy.legend_position);
    BGR_SETDISPLAYATTRIBUTES(&live, BgrTextCode::legend, copy.legend_style.attributes());
    BGR_SETTITLE(&live, copy.title.text);
    BGR_SETDISPLAYATTRIBUTES(&live, BgrTextCode::title, copy.title.style.attributes());
}

void bgr_apply_3d_settings(const BgrGraph& copy, BgrGraph& live)
{
    BGR_SETELEVATION(&live, copy.view.elevation);
    BGR_SETROTATION(&live, copy.view.rotation);
    BGR_SETPERSPECTIVE(&live, copy.view.perspective);
    BGR_SETDEPTH(&live, copy.view.depth);
}

void bgr_apply_axis_settings(const BgrGraph& copy, BgrAxisKind axis, BgrGraph& live)
{
    BGR_SETAXISVALUES(&live, axis, copy.axis(axis).values());
}

} // namespace kv
