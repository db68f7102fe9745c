// The Crosstab Definition and Crosstab Retrieval dialogs, and the crosstab Gridform laid out from retrieved rows.
//
// Laying out from rows compiles a plain Gridform over the data source with a crosstab that fills it, retrieves into
// a hidden window and has the engine write the crossed definition, so it costs one retrieve of the whole result set.
// Every retrieve here ends with a rollback, so that designing never leaves a transaction open.
#include "painters/gridform/source/crosstab_definition.h"

#include "dbi/kvselect.h"
#include "dbi/session.h"
#include "dbi/statements.h"
#include "dbi/text.h"
#include "frame/context.h"
#include "gf/data/interface.h"
#include "gf/definition/expr_compiler.h"
#include "gf/definition/generate.h"
#include "gf/definition/info.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/crosstab.h"
#include "objmgr/context.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/painter_context.h"
#include "painters/gridform/source/select_source.h"
#include "painters/gridform/source_writer.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/scoped.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <fmt/core.h>
#include <set>

namespace kv {
namespace {

constexpr std::string_view null_expression = "NULL expression is not valid.";
constexpr std::string_view summaries_refuse = "Existing summaries disallow multiple row expressions.";
constexpr std::string_view build_failed = "Failed to build crosstab Gridform.";
constexpr int hidden_window_id = 2000;

enum Control { id_help = 110, id_columns, id_rows, id_values, id_rebuild = 115, id_picture };
constexpr int list_lines = 8;

// The columns that expressions may name: those up to the first computed one.
std::vector<const DavTableColumn*> result_columns(const DavTableDesc& table)
{
    // The pointers refer into the table's own column list, so the table must outlive the result
    // and its columns must not change meanwhile.
    std::vector<const DavTableColumn*> columns;
    // The walk stops at the first computed column instead of skipping it, so a plain column that
    // followed one would not be offered either.
    for (const DavTableColumn& column : table.columns) {
        if (!column.compute.empty())
            break;
        columns.push_back(&column);
    }
    return columns;
}

bool starts_with_digit(std::string_view text)
{
    // The emptiness test comes first because a string_view may not be indexed at 0 when it has no
    // characters.
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// A placeholder name "3=price * 2" is offered as "#3".
std::string offered_name(const DavTableColumn& column)
{
    // Without an equals sign find gives npos, and substr then takes the whole name after the "#".
    if (starts_with_digit(column.name))
        return "#" + column.name.substr(0, column.name.find('='));
    // Ordinary names are cut to their first 50 characters; a shorter name comes back whole.
    return column.name.substr(0, 50);
}

bool blank(std::string_view text)
{
    // Empty text counts as blank, since nothing is found in it. Just the space character is
    // skipped, so a lone tab is passed on to the expression check.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The list of the text's expressions, or nothing after a message.
std::optional<std::vector<std::string>> verified_list(
    HWND owner, const DavTableDesc& table, const std::string& text, std::string_view caption)
{
    // Caught before the verifier runs, so that text made of spaces gets its own message instead of
    // a syntax error.
    if (blank(text)) {
        MessageBox(owner, null_expression, caption, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    // The verifier resolves names against this table, filled in result set order. A column whose
    // name does not begin with a letter is still added, under an empty name, so the entries after
    // it keep their positions.
    GfExprSymbols symbols;
    for (const DavTableColumn* column : result_columns(table))
        symbols.add_column(
            is_ascii_letter(column->name.empty() ? '\0' : column->name[0]) ? column->name : std::string(),
            static_cast<GfType>(column->type), column->length);
    std::string error;
    // The symbols serve this one check. When the verifier refuses the text without giving a
    // reason, the general sentence below stands in, so the box is never empty.
    std::optional<std::vector<std::string>> list = GFINFOVERIFYSTMT(symbols, text, error);
    if (!list)
        MessageBox(
            owner, error.empty() ? std::string("Expression is not valid.") : error, caption, MB_OK | MB_ICONHAND);
    return list;
}

// A small cross table: a shaded corner, headings across and down, and cells.
HICON crosstab_picture()
{
    // Drawn into a memory bitmap instead of loaded from a resource. The icon returned belongs to
    // the caller, here CrosstabDialog, which destroys it.
    constexpr SIZE size{32, 32};
    const MemoryDC dc({}, size);
    fill_solid(dc, RECT{0, 0, size.cx, size.cy}, RGB(255, 255, 255));
    fill_solid(dc, RECT{2, 2, 30, 10}, RGB(0, 0, 160));
    // Painted after the blue heading bar, so the corner where both bars meet, from 2 to 10 each
    // way, ends up grey.
    fill_solid(dc, RECT{2, 2, 10, 30}, RGB(192, 192, 192));
    // Steps of 7 from 2 put lines at 2, 9, 16, 23 and 30, which makes four cells across; the next
    // loop does the same downwards. The grid comes last so that the bars do not cover it.
    for (int x = 2; x <= 30; x += 7)
        fill_solid(dc, RECT{x, 2, x + 1, 30}, RGB(64, 64, 64));
    for (int y = 2; y <= 30; y += 7)
        fill_solid(dc, RECT{2, y, 30, y + 1}, RGB(64, 64, 64));
    return create_icon({.picture = *bitmap_pixels(dc.bitmap())});
}

// Edits the three expression lists of a crosstab. It keeps references to the source table and the
// crosstab, so both must outlive it, and it writes to the crosstab only in on_ok, once all three
// lists have passed.
class CrosstabDialog final : public PainterDialog {
public:
    CrosstabDialog(const SysPainterContext* environment, const DavTableDesc& source, DavCrosstabPart& crosstab,
        bool report_crosstab, bool has_summaries)
        : environment_(environment)
        , source_(source)
        , crosstab_(crosstab)
        , report_crosstab_(report_crosstab)
        , has_summaries_(has_summaries)
    {
    }

    ~CrosstabDialog() override
    {
        // A static control does not take ownership of an icon given to it by STM_SETICON, so the
        // dialog frees it. The handle stays null when the dialog never got as far as on_init.
        if (picture_)
            DestroyIcon(picture_);
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        // The three boxes share one shape; their texts, not their selected entries, are what on_ok
        // reads, so an expression may be typed freely.
        const auto box = [](int id) { return combo(id).width(40).lines(list_lines).grow(); };
        Items content{
            row({icon(id_picture),
                grid({{label("&Columns:"), box(id_columns)}, {label("&Rows:"), box(id_rows)},
                    {label("&Values:"), box(id_values)}})}),
        };
        // Only a crosstab that fills the Gridform can be laid out anew from its data.
        if (crosstab_.crosstab_only)
            content.push_back(check(id_rebuild, "Re&build crosstab with refreshed data"));
        return {"Crosstab Definition",
            with_buttons(column(std::move(content)), {ok(), cancel(), button(id_help, "&Help")})};
    }

    // Meaningful after run has returned 1; on_ok sets it, and a cancelled dialog leaves it false.
    bool rebuild = false;

private:
    void on_init() override
    {
        for (const DavTableColumn* column : result_columns(source_)) {
            const std::string name = offered_name(*column);
            // Types 2 and 10 are offered as sums and the others as counts: a column "price" of
            // type 2 gives "sum(price for crosstab)", while a column "city" of type 1 gives
            // "count(city for crosstab)".
            const bool numeric = column->type == 2 || column->type == 10;
            const std::string value = (numeric ? "sum(" : "count(") + name + " for crosstab)";
            SendDlgItemMessage(window(), id_columns, CB_ADDSTRING, 0, to_lparam(name.c_str()));
            SendDlgItemMessage(window(), id_rows, CB_ADDSTRING, 0, to_lparam(name.c_str()));
            SendDlgItemMessage(window(), id_values, CB_ADDSTRING, 0, to_lparam(value.c_str()));
        }
        set_text(id_columns, crosstab_.columns);
        set_text(id_rows, crosstab_.rows);
        set_text(id_values, crosstab_.values);
        if (crosstab_.crosstab_only)
            set_checked(id_rebuild, true);
        picture_ = crosstab_picture();
        SendDlgItemMessage(window(), id_picture, STM_SETICON, picture_.value);
    }

    void on_command(int id, int) override
    {
        if (id == id_help)
            dav_help_for_dialog(environment_, window(), "crosstab definition");
    }

    bool on_ok() override
    {
        std::vector<std::vector<std::string>> lists;
        std::vector<std::string> texts;
        // The order here fixes the indexes used below: 0 is columns, 1 is rows, 2 is values.
        for (const int id : {id_columns, id_rows, id_values}) {
            std::string text = text_of(id);
            // An empty box gets a beep alone, whereas one holding just spaces gets a message from
            // verified_list. Either way the dialog stays open and the crosstab is unchanged.
            if (text.empty()) {
                MessageBeep();
                return false;
            }
            std::optional<std::vector<std::string>> list = verified_list(window(), source_, text, "Gridform");
            if (!list) {
                MessageBeep();
                return false;
            }
            lists.push_back(std::move(*list));
            texts.push_back(std::move(text));
        }
        // The count comes from the verified list, not from commas in the text. Two row expressions
        // are refused when the crosstab shares its Gridform with other content and summaries
        // exist; with crosstab_only or report_crosstab set they pass.
        if (lists[1].size() > 1 && !crosstab_.crosstab_only && !report_crosstab_ && has_summaries_) {
            MessageBox(window(), summaries_refuse, "Gridform", MB_OK | MB_ICONEXCLAMATION);
            MessageBeep();
            return false;
        }
        // Nothing was stored before this point, so a refused third list cannot leave the first two
        // changed. The texts are kept as typed; the parsed lists served for checking and counting.
        crosstab_.columns = std::move(texts[0]);
        crosstab_.rows = std::move(texts[1]);
        crosstab_.values = std::move(texts[2]);
        // The box exists only for a crosstab with crosstab_only, so that flag is tested first and
        // the missing control is not asked.
        rebuild = crosstab_.crosstab_only && checked(id_rebuild);
        return true;
    }

    const SysPainterContext* environment_;
    const DavTableDesc& source_;
    DavCrosstabPart& crosstab_;
    bool report_crosstab_;
    bool has_summaries_;
    HICON picture_{};
};

enum RetrievalControl { id_retrieving = 100, id_stop = IDCANCEL };
constexpr unsigned retrieve_timer = 1;
// In milliseconds, as SetTimer takes it.
constexpr unsigned retrieve_delay = 10;

// Shows "Retrieving data..." while the hidden window retrieves, which starts once the dialog is up.
class RetrievalDialog final : public PainterDialog {
public:
    // The window and the session are borrowed: the caller creates the window before the dialog
    // runs and destroys it afterwards.
    RetrievalDialog(HWND gridform, DbiSession& session)
        : gridform_(gridform)
        , session_(session)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Crosstab Retrieval", above_buttons(output(id_retrieving, "Retrieving data...").width(30), {cancel()})};
    }

private:
    // Retrieving right here would hold up the dialog before it is shown. The timer message arrives
    // once the dialog's message loop runs.
    void on_init() override { SetTimer(window(), retrieve_timer, retrieve_delay); }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TIMER || wParam != retrieve_timer)
            return PainterDialog::on_message(message, wParam, lParam);
        // A window timer repeats until it is killed. Left running, it could fire again while the
        // retrieve handles messages and start a second one.
        KillTimer(window(), retrieve_timer);
        // The window needs its session before it is told to retrieve.
        GFSETTRANS(gridform_, &session_);
        // SendMessage returns when the window has handled the request, so the cancel and the
        // rollback that follow come after the retrieve and not during it.
        SendMessage(gridform_, GFM_RETRIEVE);
        GFDBCANCEL(gridform_);
        DBI_ROLLBACK(session_);
        // The answer is 1 whatever the retrieve returned; dav_crosstab_from_rows learns from the
        // crossed definition whether there is anything to lay out.
        EndDialog(window(), 1);
        return true;
    }

    HWND gridform_;
    DbiSession& session_;
};

// Wraps a copy of the crosstab as a foreground object and sets crosstab_only on that copy, so the
// engine fills the whole Gridform with it even if the given part says otherwise.
DavDesignObject crosstab_object(const DavCrosstabPart& crosstab)
{
    DavDesignObject object;
    object.kind = DavObjectKind::Crosstab;
    object.band = {DavBandRef::Kind::foreground};
    object.crosstab = crosstab;
    object.crosstab.crosstab_only = true;
    return object;
}

// Finds the first crosstab that fills the Gridform, or null. The pointer leads into the model's
// objects and is dead as soon as the model is replaced, as load_crossed does.
DavDesignObject* report_crosstab(DavGridformModel& model)
{
    for (DavDesignObject& object : model.objects)
        if (object.kind == DavObjectKind::Crosstab && object.crosstab.crosstab_only)
            return &object;
    return nullptr;
}

// Character types give 1 and bitmaps 7; the rest is left to dav_result_column_type, which is
// handed 7 as well.
std::uint8_t column_type(const DbiColumnBlock& block)
{
    switch (block.type) {
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
    case DBI_TYPESTRINGLONG:
        return 1;
    default:
        return block.is_bitmap ? 7 : dav_result_column_type(block, 7);
    }
}

bool is_procedure_call(std::string_view text)
{
    // A leading digit is the number of the wanted result set, written before the call;
    // dav_crosstab_describe_source takes it off again.
    return starts_with_digit(text) || DBI_DOCOMPAREFIRST(text, "execute");
}

// How the crosstab treats what later retrieves bring: the crossed source does not say, so the design keeps it.
struct RetrieveFlags {
    bool ignore_new = false;
    bool ignore_data = false;
};

// Lays out the crossed design and loads it into the model, keeping the data source's statement.
bool load_crossed(
    DavPainterContext& context, const std::string& source, const std::string& statement, RetrieveFlags flags)
{
    std::string error;
    // Compiled before the model is touched, so a source that does not compile leaves the present
    // design as it was. The error text is dropped here, since the callers show one general
    // message.
    const GfHandle compiled = GFCOMPILE(source, &error);
    if (!compiled)
        return false;
    // Replaces the whole model, which ends every pointer and reference into the old one. What is
    // to survive, such as the flags and the statement, must have been copied out by the caller.
    context.model = dav_load_definition(*compiled);
    if (DavDesignObject* crosstab = report_crosstab(context.model)) {
        crosstab->crosstab.ignore_new = flags.ignore_new;
        crosstab->crosstab.ignore_data = flags.ignore_data;
    }
    context.model.table.statement = statement;
    context.model.modified = true;
    return true;
}

} // namespace

DavCrosstabAnswer dav_crosstab_define(HWND owner, const SysPainterContext* environment, const DavTableDesc& source,
    DavCrosstabPart& crosstab, bool report_crosstab, bool has_summaries)
{
    // The dialog works on a copy, which must be declared before it because the dialog refers to
    // it. The caller's crosstab is replaced only after OK.
    DavCrosstabPart working = crosstab;
    CrosstabDialog dialog(environment, source, working, report_crosstab, has_summaries);
    if (dialog.run(dialog.layout(), owner) != 1)
        return DavCrosstabAnswer::cancelled;
    crosstab = std::move(working);
    return dialog.rebuild ? DavCrosstabAnswer::rebuild : DavCrosstabAnswer::confirmed;
}

std::optional<DavTableDesc> dav_crosstab_describe_source(DbiSession& session, const DavTableDesc& table)
{
    session.errtext.clear(); // what an earlier request left would otherwise be taken for this one's reason
    std::string text =
        ascii_istarts_with(table.statement, "KVSELECT") ? DBI_KVTOSQL(table.statement, session) : table.statement;
    // Line breaks after the first character become spaces one for one, so the text keeps its
    // length.
    for (std::size_t at = 1; at < text.size(); ++at)
        if (text[at] == '\r' || text[at] == '\n')
            text[at] = ' ';
    // Names and types alone are passed on; no values exist at design time, and GFDEFAULTARGS puts
    // defaults in their place.
    DbiArgumentList arguments;
    if (table.arguments)
        for (const DavArgument& argument : *table.arguments)
            arguments.push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
    // Stays at -1 unless an argument is reported as unused. Returning here means that no prepare
    // has run, and dav_edit_report_crosstab reads an empty errtext as a problem with the
    // arguments.
    int unused = -1;
    const GfText defaulted = GFDEFAULTARGS(text, session, arguments, &unused);
    if (!defaulted || unused != -1)
        return std::nullopt;
    const bool procedure = is_procedure_call(*defaulted);
    if (procedure) {
        // At most five digits are taken, so the number cannot exceed 99999 and stoi cannot
        // overflow. For "2 execute p" this leaves digits at 1, the result set is 2 and the call
        // starts at "execute"; without digits the first result set is meant.
        std::size_t digits = 0;
        while (digits < defaulted->size() && digits < 5 && starts_with_digit(defaulted->substr(digits)))
            ++digits;
        const int result_set = digits ? std::stoi(defaulted->substr(0, digits)) : 1;
        const std::size_t call = defaulted->find_first_not_of(' ', digits);
        DBI_PROCPREPARE(session, call == std::string::npos ? std::string() : defaulted->substr(call), result_set);
    } else {
        DBI_PREPARE(session, *defaulted, DbiPrepareMode::Check);
    }
    if (session.result != DBI_RESULT_OK)
        return std::nullopt;
    // Describing needs the prepared statement, hence the check of the result in between. Both
    // steps use the Check mode.
    DBI_DESCRIBE(session, DbiPrepareMode::Check);
    if (session.result != DBI_RESULT_OK)
        return std::nullopt;

    // Starts from an empty table, so the columns come from the database alone, while the statement
    // and the arguments are carried over as the design has them.
    DavTableDesc described;
    described.statement = table.statement;
    described.arguments = table.arguments;
    described.source_kind = procedure ? DavSourceKind::procedure : DavSourceKind::select;
    // Names must be unique for expressions to tell columns apart. The suffix runs on across all
    // columns: total, total, id, id become total, total_1, id and id_2. The loop repeats because a
    // suffixed name may itself be taken.
    std::set<std::string> names;
    int position = 0, suffix = 1;
    for (const DbiColumnBlock& block : session.describe_list) {
        const std::string wanted = GFGENTABLENAME(block, ++position);
        std::string name = wanted;
        while (!names.insert(name).second)
            name = fmt::format("{}_{}", wanted, suffix++);
        // The db_name stays as the database gave it, even where the name had to be changed to be
        // unique.
        DavTableColumn column{.length = block.length - 1, .name = std::move(name), .db_name = block.name};
        column.type = column_type(block);
        if (column.type == 10)
            column.decimals = static_cast<std::uint8_t>(block.scale);
        described.columns.push_back(std::move(column));
    }
    return described;
}

std::optional<std::string> dav_crosstab_from_rows(HWND owner, const SysPainterContext* environment, DbiSession& session,
    const DavGridformModel& design, const DavTableDesc& source, const DavCrosstabPart& crosstab)
{
    // A throwaway model that takes over units, colour, header and detail, but none of the design's
    // objects. The crosstab is its one object, and the data source is the described one, not the
    // design's own.
    DavGridformModel plain;
    plain.units = design.units;
    plain.color = design.color;
    plain.header = design.header;
    plain.detail = design.detail;
    plain.table = source;
    plain.add(crosstab_object(crosstab));
    std::string error;
    // The object context is optional; without an environment the compiler is given null.
    ObContext* objects = environment ? environment->ob_context.get() : nullptr;
    const GfHandle compiled = GFCOMPILE(dav_gen_syntax(plain), &error, objects);
    if (!compiled)
        return std::nullopt;
    // Created without WS_VISIBLE and with an empty rectangle, so nothing appears on the owner
    // while rows come in.
    const HWND window = GFCREATEWINDOW("", WS_CHILD, RECT{}, owner, hidden_window_id, compiled);
    if (!window)
        return std::nullopt;
    RetrievalDialog dialog(window, session);
    std::optional<std::string> crossed;
    // The crossed source must be taken before the window is destroyed, because the instance is
    // reached through the window.
    if (dialog.run(RetrievalDialog::layout(), owner) == 1)
        if (GfInstance* instance = GFGETPROGRAM(window))
            crossed = GFCROSSTABDEF(*instance);
    // Reached after a cancelled dialog as well, so the hidden window does not outlive this call.
    DestroyWindow(window);
    return crossed;
}

bool dav_new_crosstab(DavPainterContext& context, DbiSession& session, std::string_view generated)
{
    std::string error;
    const GfHandle compiled = GFCOMPILE(generated, &error);
    // Shows the warning and gives false, so that each failure after this point ends the same way.
    const auto fail = [&] {
        MessageBox(context.painter_window, build_failed, context.caption(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    if (!compiled)
        return fail();
    // Loaded into a model of its own; context.model is not touched until load_crossed succeeds.
    const DavGridformModel temporary = dav_load_definition(*compiled);
    DavCrosstabPart crosstab;
    crosstab.crosstab_only = true;
    // Both answers other than cancelled lead to a build, since a new crosstab has no layout yet
    // that could be kept. The state of the rebuild box therefore makes no difference here.
    if (dav_crosstab_define(context.painter_window, context.environment, temporary.table, crosstab, true)
        == DavCrosstabAnswer::cancelled)
        return false;
    const std::optional<std::string> crossed = dav_crosstab_from_rows(
        context.painter_window, context.environment, session, temporary, temporary.table, crosstab);
    // A new crosstab keeps the columns that its data gave it.
    if (!crossed || !load_crossed(context, *crossed, temporary.table.statement, {.ignore_new = true}))
        return fail();
    // Cleared last, so a cancelled or failed attempt keeps the name along with the old model.
    context.object_name.reset();
    return true;
}

bool dav_edit_report_crosstab(DavPainterContext& context, DbiSession& session)
{
    DavDesignObject* object = report_crosstab(context.model);
    if (!object)
        return false;
    // The expressions are checked against what the statement returns, so its columns are asked
    // from the database anew and not taken from the model's table.
    const std::optional<DavTableDesc> source = dav_crosstab_describe_source(session, context.model.table);
    if (!source) {
        // Nothing reached the database when an argument is undefined or unused.
        const std::string reason = session.errtext.empty()
            ? std::string("An argument used in the SELECT is not defined or not used.  Use Arguments...")
            : fmt::format("Database error: \r\n\r\n{}", session.errtext);
        MessageBox(context.painter_window, reason, context.caption(), MB_OK | MB_ICONHAND);
        return false;
    }
    // A copy for the dialog and the rebuild; just its three lists go back into the object, which
    // keeps its other settings.
    DavCrosstabPart crosstab = object->crosstab;
    const DavCrosstabAnswer answer =
        dav_crosstab_define(context.painter_window, context.environment, *source, crosstab, true);
    if (answer == DavCrosstabAnswer::cancelled)
        return false;
    object->crosstab.columns = crosstab.columns;
    object->crosstab.rows = crosstab.rows;
    object->crosstab.values = crosstab.values;
    context.model.modified = true;
    // Without a rebuild the new lists are stored but the layout stays as it is.
    if (answer != DavCrosstabAnswer::rebuild)
        return true;
    // The flag stays as it was when the rebuild fails, so that the next save still writes a crosstab that fills
    // the Gridform.
    const std::string statement = context.model.table.statement;
    // Copied by value, as is the statement, because load_crossed replaces the model and object no
    // longer points to anything after that.
    const RetrieveFlags flags{object->crosstab.ignore_new, object->crosstab.ignore_data};
    const std::optional<std::string> crossed =
        dav_crosstab_from_rows(context.painter_window, context.environment, session, context.model, *source, crosstab);
    if (!crossed || !load_crossed(context, *crossed, statement, flags)) {
        MessageBox(context.painter_window, build_failed, context.caption(), MB_OK | MB_ICONEXCLAMATION);
        // Still true after a failed rebuild, because the lists above have already changed the
        // model.
        return true;
    }
    return true;
}

} // namespace kv
