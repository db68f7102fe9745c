// The Display Formats dialog. The catalog's formats are loaded once for the life of a connection. The
// list and its header are in the fixed system font, the names padded to one width, so that the formats
// line up in a column.
#include "painters/shared/dialogs/format_dialog.h"

#include "bgraph/graph_kit.h"
#include "dbi/catalog.h"
#include "frame/context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/shared/format_checks.h"
#include "painters/shared/profiles/connection.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "shared/date_time.h"
#include "shared/display_format.h"
#include "shared/number_text.h"

#include <algorithm>
#include <array>
#include <fmt/core.h>

namespace kv {
namespace {

enum Control {
    id_format = 111,
    id_value = 112,
    id_test = 113,
    id_header = 115,
    id_result = 116,
    id_list = 117,
    id_help = 118,
    id_type = 120,
};

struct TypeEntry {
    DavFormatType type;
    std::string_view list_name; // in the Type list
    std::string_view caption_name;
    std::string_view prefix; // of a typed format
    std::string_view test_format;
};

// In the order of the Type list.
constexpr std::array<TypeEntry, 5> types{{
    {DavFormatType::date, "date", "Date", "d,", "[SHORTDATE]"},
    {DavFormatType::datetime, "datetime", "Datetime", "dt,", "[SHORTDATE] [TIME]"},
    {DavFormatType::number, "number", "Number", "n,", "[GENERAL]"},
    {DavFormatType::string, "string", "String", "s,", "[GENERAL]"},
    {DavFormatType::time, "time", "Time", "t,", "[TIME]"},
}};

const TypeEntry& entry_of(DavFormatType type)
{
    return *std::ranges::find(types, type, &TypeEntry::type);
}

constexpr std::string_view name_heading = "Name";
constexpr std::string_view format_heading = "Format";
constexpr std::string_view help_keyword = "display format definition";
constexpr std::string_view date_errors[] = {"Day does not fall into proper range for month.",
    "Month does not fall into proper range.", "Second not between 0 and 60.", "Minute not between 0 and 60.",
    "Hour not between 0 and 23.", "Unspecified error.", "Invalid year."};

// The session's catalog of formats, loaded on first use; none when it cannot be read.
const DbiAttrHash* format_table(DbiSession& session, HWND owner, std::string_view caption)
{
    if (!session.format_hash) {
        std::optional<DbiAttrHash> table = DBI_FORMATHASH(session);
        if (session.result != DBI_RESULT_OK) {
            MessageBox(owner, session.errtext, caption, MB_ICONSTOP);
            return nullptr;
        }
        session.format_hash = std::move(table);
    }
    return session.format_hash ? &*session.format_hash : nullptr;
}

std::vector<const DbiAttrEntry*> formats_of(const DbiAttrHash* table, DavFormatType type)
{
    std::vector<const DbiAttrEntry*> entries;
    if (table) {
        for (const auto& [name, entry] : *table) {
            if (entry.type == static_cast<std::uint16_t>(type))
                entries.push_back(&entry);
        }
    }
    return entries;
}

std::string padded(std::string_view text, std::size_t width)
{
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

class FormatDialog final : public PainterDialog {
public:
    FormatDialog(const SysPainterContext* environment, DbiSession& session, std::string_view caption,
        std::string_view current, std::optional<DavFormatType> type)
        : environment_(environment)
        , session_(session)
        , caption_(caption)
        , current_(current)
        , type_(type.value_or(DavFormatType::number))
        , type_chosen_(!type)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem content = column({
            grid({{label("&Type:"), drop_list(id_type).width(12)}}),
            output(id_header).width(80),
            list(id_list).with(WS_VSCROLL | WS_HSCROLL).lines(9).width(80),
            grid({{label("&Format:"), edit(id_format).width(40)}, {label("Test &Value:"), edit(id_value).width(40)},
                {label("Result:"), output(id_result).width(40)}}),
        });
        return {"Display %s Formats",
            with_buttons(content, {ok(), cancel(), button(id_test, "T&est"), button(id_help, "&Help")})};
    }

    std::string result;

private:
    void on_init() override
    {
        for (const TypeEntry& entry : types)
            SendDlgItemMessage(window(), id_type, CB_ADDSTRING, 0, to_lparam(std::string(entry.list_name).c_str()));
        enable(id_type, type_chosen_);
        const HFONT fixed = GetStockObject(SYSTEM_FIXED_FONT);
        SendDlgItemMessage(window(), id_list, WM_SETFONT, fixed.value);
        SendDlgItemMessage(window(), id_header, WM_SETFONT, fixed.value);
        SendDlgItemMessage(window(), id_value, EM_LIMITTEXT, 254);
        SendDlgItemMessage(window(), id_format, EM_LIMITTEXT, 254);
        table_ = format_table(session_, window(), caption_);
        show_type();
        set_text(id_format, current_);
        enable(id_test, false);
        focus_dialog_item(window(), id_value);
    }

    void show_type()
    {
        const auto index = std::ranges::find(types, type_, &TypeEntry::type) - types.begin();
        SendDlgItemMessage(window(), id_type, CB_SETCURSEL, static_cast<WPARAM>(index));
        SetWindowText(window(), fmt::format("Display {} Formats", entry_of(type_).caption_name));
        fill_list();
    }

    void fill_list()
    {
        const std::vector<const DbiAttrEntry*> entries = formats_of(table_, type_);
        name_width_ = 0;
        for (const DbiAttrEntry* entry : entries)
            name_width_ = std::max(name_width_, entry->name.size() + 1);
        const HWND list = item(id_list);
        SendMessage(list, WM_SETREDRAW, false);
        SendMessage(list, LB_RESETCONTENT);
        for (const DbiAttrEntry* entry : entries)
            SendMessage(list, LB_ADDSTRING, 0, to_lparam((padded(entry->name, name_width_) + entry->value).c_str()));
        // A format that the catalog holds may be longer than the list is wide; it scrolls to the widest.
        list_fit_extent(list);
        SendMessage(list, WM_SETREDRAW, true);
        InvalidateRect(list, nullptr, true);
        set_text(id_header,
            padded(name_heading, std::max(name_heading.size() + 1, name_width_)) + std::string(format_heading));
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_type:
            if (code == CBN_SELCHANGE)
                choose_type();
            return;
        case id_list:
            if (code == LBN_SELCHANGE)
                take_listed_format();
            return;
        case id_value:
            if (code == EN_CHANGE)
                enable(id_test, !text_of(id_value).empty());
            return;
        case id_test:
            return test();
        case id_help:
            return dav_help_for_dialog(environment_, window(), help_keyword);
        }
    }

    void choose_type()
    {
        const LRESULT index = SendDlgItemMessage(window(), id_type, CB_GETCURSEL);
        if (index < 0 || index >= std::ssize(types))
            return;
        type_ = types[static_cast<std::size_t>(index)].type;
        show_type();
    }

    void take_listed_format()
    {
        const LRESULT index = SendDlgItemMessage(window(), id_list, LB_GETCURSEL);
        if (index == LB_ERR)
            return;
        const std::string line = list_text(item(id_list), static_cast<int>(index));
        set_text(id_format, line.size() > name_width_ ? line.substr(name_width_) : std::string());
        focus_dialog_item(window(), id_format);
    }

    // Draws the test value as the format shows it, in the format's colour.
    void test()
    {
        const std::string value = text_of(id_value);
        std::string format = text_of(id_format);
        if (format.empty())
            format = entry_of(type_).test_format;
        const std::optional<DisplayFormat> compiled =
            PDX_COMPILEFORMAT(format, static_cast<int>(type_), window(), caption_);
        if (!compiled)
            return;
        std::optional<FormattedText> shown = formatted(*compiled, value);
        set_text(id_result, "");
        UpdateWindow(item(id_result));
        if (!shown)
            return;
        shown_ = *shown;
        const HWND result = item(id_result);
        HDC dc = GetDC(result);
        const RECT area = GetClientRect(result);
        FillRect(dc, area, GetSysColorBrush(COLOR_BTNFACE));
        SelectObject(dc, HFONT{static_cast<std::uint16_t>(SendMessage(window(), WM_GETFONT))});
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, shown->color.value_or(GetSysColor(COLOR_WINDOWTEXT)));
        TextOut(dc, 2, 0, shown->text);
        ReleaseDC(result, dc);
    }

    std::optional<FormattedText> formatted(const DisplayFormat& format, const std::string& value)
    {
        switch (type_) {
        case DavFormatType::string:
            return SHR_FMT_STRING(format, value);
        case DavFormatType::number:
            return SHR_FMT_NUMBER(format, parse_double(SHR_NUM_TEXT_NORMALIZE(value)).value_or(0));
        default:
            break;
        }
        const DateTimeKind kind = type_ == DavFormatType::date ? DateTimeKind::date
            : type_ == DavFormatType::time                     ? DateTimeKind::time
                                                               : DateTimeKind::datetime;
        ShrDateTime record{};
        if (const DateTimeError error = SHR_DATETIME_PARSE(record, value, kind); error != DateTimeError::none) {
            MessageBox(window(), date_errors[static_cast<int>(error) - 1], caption_, MB_ICONSTOP);
            focus_dialog_item(window(), id_format);
            return std::nullopt;
        }
        return SHR_FMT_DATETIME(format, record);
    }

    bool on_ok() override
    {
        const std::string format = text_of(id_format);
        if (!format.empty() && !PDX_COMPILEFORMAT(format, static_cast<int>(type_), window(), caption_))
            return false;
        result = type_chosen_ ? std::string(entry_of(type_).prefix) + format : format;
        return true;
    }

    const SysPainterContext* environment_;
    DbiSession& session_;
    std::string caption_;
    std::string current_;
    DavFormatType type_;
    bool type_chosen_;
    const DbiAttrHash* table_ = nullptr;
    std::size_t name_width_ = 0;
    FormattedText shown_;
};

// Signs on to the shared connection for the length of a call, when it is not open already.
class SharedConnection {
public:
    SharedConnection(SysPainterContext* environment, std::string_view caption, HWND owner)
        : environment_(environment)
    {
        if (environment_ && !environment_->connection)
            signed_on_ = PDX_SIGNON(*environment_, caption, owner, PdxSignonMode::current_settings);
    }
    ~SharedConnection()
    {
        if (signed_on_)
            PDX_SIGNOFF(*environment_);
    }
    DbiSession* session() const { return environment_ ? environment_->connection.get() : nullptr; }

private:
    SysPainterContext* environment_;
    bool signed_on_ = false;
};

void load_graph_formats(HWND dialog, void* environment, HWND combo, BgrFormatType type)
{
    SHFORMATLOAD(
        dialog, static_cast<SysPainterContext*>(environment), "Graph", combo, static_cast<DavFormatType>(type));
}

std::optional<std::string> edit_graph_format(
    HWND dialog, void* environment, std::string_view format, BgrFormatType type)
{
    return SHFORMATDLG(
        dialog, static_cast<SysPainterContext*>(environment), "Graph", format, static_cast<DavFormatType>(type));
}

} // namespace

std::optional<DavFormatType> dav_format_type_of(int result_type)
{
    switch (result_type) {
    case 1:
    case 6:
        return DavFormatType::string;
    case 2:
    case 10:
        return DavFormatType::number;
    case 3:
        return DavFormatType::datetime;
    case 4:
        return DavFormatType::date;
    case 5:
        return DavFormatType::time;
    }
    return std::nullopt;
}

bool dav_format_types_match(int chosen_for, int applied_to)
{
    const auto numeric = [](int type) { return type == 2 || type == 10; };
    return chosen_for == applied_to || (numeric(chosen_for) && numeric(applied_to));
}

std::optional<std::string> dav_format_dialog(HWND owner, const SysPainterContext* environment, DbiSession& session,
    std::string_view caption, std::string_view current, std::optional<DavFormatType> type)
{
    FormatDialog dialog(environment, session, caption, current, type);
    if (dialog.run(FormatDialog::layout(), owner) != 1)
        return std::nullopt;
    return dialog.result;
}

std::optional<std::string> SHFORMATDLG(HWND owner, SysPainterContext* environment, std::string_view caption,
    std::string_view current, std::optional<DavFormatType> type)
{
    const SharedConnection connection(environment, caption, owner);
    if (!connection.session())
        return std::nullopt;
    return dav_format_dialog(owner, environment, *connection.session(), caption, current, type);
}

void SHFORMATLOAD(HWND owner, SysPainterContext* environment, std::string_view caption, HWND combo, DavFormatType type)
{
    const SharedConnection connection(environment, caption, owner);
    if (!connection.session())
        return;
    for (const DbiAttrEntry* entry : formats_of(format_table(*connection.session(), owner, caption), type))
        SendMessage(combo, CB_ADDSTRING, 0, to_lparam(entry->value.c_str()));
}

void dav_register_format_dialogs()
{
    BgrEnvironmentTools& tools = bgr_environment_tools();
    tools.load_formats = load_graph_formats;
    tools.edit_format = edit_graph_format;
}

} // namespace kv
