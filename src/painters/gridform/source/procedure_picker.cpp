// The procedures are read once per run of the picker and sorted then; the source of one is read when the cursor
// comes to it, since a database may hold thousands and their texts are long.
#include "painters/gridform/source/procedure_picker.h"

#include "dbi/catalog.h"
#include "dbi/requests.h"
#include "dbi/session.h"
#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

enum Control { id_procedures = 110, id_source = 112, id_system, id_help };
constexpr std::string_view no_procedures = "Database does not support stored procedures.";
constexpr std::string_view database_error = "Database error {}.\r\n\r\n{}";
constexpr int procedure_number = 1; // the number within a group of procedures of one name

// Types without a case of their own, numeric ones among them, become number arguments.
DavArgumentType argument_type(DbiType type)
{
    switch (type) {
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
    case DBI_TYPESTRINGLONG:
        return DavArgumentType::string;
    case DBI_TYPEDATE:
        return DavArgumentType::date;
    case DBI_TYPETIME:
        return DavArgumentType::time;
    case DBI_TYPEDATETIME:
        return DavArgumentType::datetime;
    default:
        return DavArgumentType::number;
    }
}

// "@id" is the argument "id": only a prefix that is no letter goes.
std::string argument_name(std::string_view parameter, int position)
{
    // One character goes at most, and a digit or underscore counts as no letter too: "_id" becomes
    // "id". A bare "@" leaves nothing and is named by its place, "arg3" for the third parameter.
    if (!parameter.empty() && !is_ascii_letter(parameter[0]))
        parameter.remove_prefix(1);
    if (parameter.empty())
        return fmt::format("arg{}", position);
    return std::string(parameter.substr(0, 40));
}

// fill lists the procedures, show_selected follows the cursor and reads the source, and on_ok
// copies the selected one into `chosen`. The context and session are held by reference and must
// outlive the dialog.
class PickerDialog final : public PainterDialog {
public:
    PickerDialog(DavPainterContext& context, DbiSession& session, std::vector<DbiProcedure> procedures)
        : context_(context)
        , session_(session)
        , procedures_(std::move(procedures))
    {
    }

    static DialogTemplate layout(std::string caption)
    {
        using namespace dlg;
        const DialogItem content = column({
            row({captioned("&Procedure:", list(id_procedures).width(30).lines(12)),
                captioned("Source:", text_area(id_source).with(ES_READONLY).width(50).lines(12))}),
            check(id_system, "&Show system procedures"),
        });
        return {std::move(caption), with_buttons(content, {ok(), cancel(), button(id_help, "&Help")})};
    }

    std::optional<DbiProcedure> chosen;

private:
    void on_init() override { fill(); }

    std::string shown_name(const DbiProcedure& procedure) const
    {
        std::string name = procedure.owner == session_.userid ? procedure.name : procedure.owner + "." + procedure.name;
        if (procedure_number >= 2)
            name += fmt::format(";{}", procedure_number);
        return name;
    }

    // Rebuilds the list, at the start and when the system check box is clicked. Row i stands for
    // procedures_[shown_[i]], so both must grow together and the list box must not sort: with
    // entry 1 of four hidden, shown_ is {0, 2, 3} and row 1 means procedures_[2].
    void fill()
    {
        const HWND list = item(id_procedures);
        SendMessage(list, WM_SETREDRAW, false);
        SendMessage(list, LB_RESETCONTENT);
        shown_.clear();
        for (std::size_t n = 0; n < procedures_.size(); ++n) {
            const DbiProcedure& procedure = procedures_[n];
            // The database interface marks no procedure as the system's; those of the catalog's own schemas are.
            const bool system =
                procedure.owner == "sys" || procedure.owner == "pg_catalog" || procedure.owner == "information_schema";
            if (system && !checked(id_system))
                continue;
            SendMessage(list, LB_ADDSTRING, 0, to_lparam(shown_name(procedure).c_str()));
            shown_.push_back(n);
        }
        // Drawing was held off to spare a repaint for each of perhaps thousands of rows, so the
        // list has to be invalidated once it is on again.
        SendMessage(list, WM_SETREDRAW, true);
        InvalidateRect(list, nullptr, true);
        // Emptying the list drops its selection without an LBN_SELCHANGE, so the state, the source
        // and the OK button are reset by hand.
        selected_ = -1;
        set_text(id_source, "");
        enable(IDOK, false);
    }

    void show_selected()
    {
        const auto at = static_cast<int>(SendDlgItemMessage(window(), id_procedures, LB_GETCURSEL));
        // The same row again needs no work; without this test a repeated notice would read the
        // source from the database anew.
        if (at == selected_)
            return;
        selected_ = at;
        enable(IDOK, at >= 0);
        if (at < 0 || at >= static_cast<int>(shown_.size())) {
            set_text(id_source, "");
            return;
        }
        WaitCursor hourglass;
        set_text(id_source, DBI_PROCTEXT(session_, procedures_[shown_[static_cast<std::size_t>(at)]]));
    }

    void on_command(int id, int code) override
    {
        if (id == id_procedures && code == LBN_SELCHANGE)
            show_selected();
        else if (id == id_procedures && code == LBN_DBLCLK && selected_ >= 0)
            PostMessage(window(), WM_COMMAND, IDOK);
        else if (id == id_system)
            fill();
        else if (id == id_help)
            dav_help_for_dialog(context_.environment, window(), "report select stored procedures");
    }

    // Without a valid selection nothing is stored and the answer is false. The row goes through
    // shown_, since hidden procedures shift the rows.
    bool on_ok() override
    {
        if (selected_ < 0 || selected_ >= static_cast<int>(shown_.size()))
            return false;
        chosen = procedures_[shown_[static_cast<std::size_t>(selected_)]];
        return true;
    }

    DavPainterContext& context_;
    DbiSession& session_;
    std::vector<DbiProcedure> procedures_;
    std::vector<std::size_t> shown_; // the list's entries, as indexes into the procedures
    int selected_ = -1;
};

} // namespace

void dav_sort_procedures(std::vector<DbiProcedure>& procedures, std::string_view user)
{
    // The user's own procedures come first, then the others by owner, and by name within one
    // owner. For the user amy the order is amy.z, bob.a, bob.c. Comparison is by character code,
    // so capitals come before small letters.
    std::ranges::stable_sort(procedures, [&](const DbiProcedure& a, const DbiProcedure& b) {
        const bool a_own = a.owner == user, b_own = b.owner == user;
        if (a_own != b_own)
            return a_own;
        if (!a_own && a.owner != b.owner)
            return a.owner < b.owner;
        return a.name < b.name;
    });
}

// Reads the parameters from session.describe_list, so DBI_PROCDESCRIBE must have run for this
// procedure first. Owner dbo, name find and parameters @id and @city give "1 execute dbo.find;1
// @id = :id, @city = :city".
DavProcedureCall dav_build_execute_text(const DbiProcedure& procedure, DbiSession& session)
{
    DavProcedureCall call;
    call.execute = fmt::format(
        "1 execute {}{}{};{} ", procedure.owner, procedure.owner.empty() ? "" : ".", procedure.name, procedure_number);
    int position = 0;
    for (const DbiColumnBlock& parameter : session.describe_list) {
        const std::string argument = argument_name(parameter.name, ++position);
        if (position > 1)
            call.execute += ", ";
        // An unnamed parameter uses its generated name on both sides, as in "arg2 = :arg2".
        const std::string shown = parameter.name.empty() ? argument : parameter.name;
        call.execute += shown + " = :" + argument;
        call.arguments.push_back({argument, argument_type(parameter.type)});
    }
    return call;
}

std::optional<DavProcedureCall> dav_pick_stored_procedure(DavPainterContext& context, DbiSession& session, HWND owner)
{
    if (dbi_ask(session, DBI_REQ_HAS_PROCEDURES) == 0) {
        MessageBox(owner, no_procedures, context.caption(), MB_OK | MB_ICONSTOP);
        return std::nullopt;
    }
    std::vector<DbiProcedure> procedures;
    {
        // The block ends the wait cursor before a message box or the dialog can appear.
        WaitCursor hourglass;
        procedures = DBI_PROCINFO(session);
    }
    if (session.result != DBI_RESULT_OK) {
        MessageBox(owner, fmt::format(fmt::runtime(database_error), session.result, session.errtext), context.caption(),
            MB_OK | MB_ICONSTOP);
        return std::nullopt;
    }
    // Sorted before the dialog takes the vector over, since the dialog stores indexes into it.
    dav_sort_procedures(procedures, session.userid);
    PickerDialog dialog(context, session, std::move(procedures));
    const std::string caption =
        fmt::format("Select Stored Procedure: {}.{}.{}", session.dbms, session.database, session.userid);
    if (dialog.run(PickerDialog::layout(caption), owner) != 1 || !dialog.chosen)
        return std::nullopt;
    // Parameters are described for the chosen procedure alone, after the dialog, and the result is
    // tested before describe_list is read for the call.
    DBI_PROCDESCRIBE(session, dialog.chosen->name);
    if (session.result != DBI_RESULT_OK) {
        MessageBox(owner, fmt::format(fmt::runtime(database_error), session.result, session.errtext), context.caption(),
            MB_OK | MB_ICONSTOP);
        return std::nullopt;
    }
    return dav_build_execute_text(*dialog.chosen, session);
}

} // namespace kv
