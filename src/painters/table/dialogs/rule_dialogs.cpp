// The validation rule dialogs: Column Validation chooses a column's rule and initial value, or lists every rule for
// maintenance; Input Validation defines one rule, a boolean expression over "@column" with an error message, which
// the Gridform engine checks as a filter of a one-column Gridform whose column is #1. Rules are written to the
// catalog at once; a column's choice only when its table's attributes are stored.
#include "dbi/session.h"
#include "frame/services.h"
#include "gf/definition/expr_compiler.h"
#include "gf/definition/info.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/table/catalog_access.h"
#include "painters/table/dialogs/attribute_commands.h"
#include "painters/table/dialogs/attribute_panel.h"
#include "painters/table/messages.h"
#include "painters/table/rule_text.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <array>
#include <fmt/core.h>

namespace kv {
namespace {

// Two dialogs share the session's hash of rules. ColumnValidationDialog lists the rule names from
// that hash and opens RuleDialog to make or change one; RuleDialog checks the message and the
// expression with the Gridform engine and only then writes to the catalog. After a rule is added
// or deleted the hash is loaded again and the list refilled. The same list dialog serves two entry
// points: with a column it stores the chosen rule and initial value in the column, without one it
// only maintains rules.
enum RuleItem : int {
    id_name = 6891,
    id_type = 6902,
    id_rule = 6911,
    id_column_reference = 6912,
    id_functions = 6913,
    id_match = 6922,
    id_message = 6923,
    id_rule_help = 6903,
};

// Numbers are shared with RuleItem (6912 is the @col button there and Delete here), which works
// because the two sets belong to different windows. A handler must use the names of its own
// dialog.
enum ColumnValidationItem : int {
    id_rules = 6905,
    id_initial = 6906,
    id_initial_label = 6907,
    id_edit = 6904,
    id_new = 6908,
    id_delete = 6912,
    id_column_ok = 6913,
    id_column_edit = 6914,
    id_column_new = 6915,
    id_help = 6903,
};

// The EN_MAXTEXT message spells out the 254, so the two must change together.
constexpr std::size_t longest_rule = 254;
constexpr std::size_t longest_name = 30;

struct ValueType {
    std::uint16_t code;
    std::string_view name;
};
// The codes are what a rule stores as its type. The type list is filled in this order and not
// sorted, and select_type and selected_type translate between list index and code by position:
// index 2 is 82, date. Sorting the list would break both.
constexpr std::array<ValueType, 5> value_types{{
    {80, "string"},
    {81, "number"},
    {82, "date"},
    {83, "time"},
    {84, "datetime"},
}};

GfType engine_type_of(std::uint16_t type)
{
    switch (type) {
    case 80:
        return GfType::String;
    case 81:
        return GfType::Number;
    // Date, time and datetime are one type to the engine; the 0 that selected_type gives for no
    // selection lands here too.
    default:
        return GfType::DateTime;
    }
}

void error_box(HWND owner, std::string_view text)
{
    MessageBox(owner, text, "Database", MB_OK | MB_ICONSTOP);
}

void warning_box(HWND owner, std::string_view text)
{
    MessageBox(owner, text, "Database", MB_OK | MB_ICONEXCLAMATION);
}

std::string trimmed(std::string text)
{
    // Only trailing spaces go: "  a  " becomes "  a", and a text of nothing but spaces becomes
    // empty, so the callers' tests for an empty text catch it.
    const std::size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

// The initial values offered for a column, each a label and the text stored for it.
struct InitialChoice {
    std::string_view value;
    std::string_view label;
};
// on_init of the column dialog turns a stored value into its label and save turns it back, so a
// label must not equal another entry's value in the same list.
constexpr InitialChoice number_choices[] = {{"0", "Set To Zero"}, {"null", "Set To Null"}};
constexpr InitialChoice string_choices[] = {
    {"spaces", "Fill With Spaces"}, {"null", "Set To Null"}, {"empty", "Set To Empty String"}};
constexpr InitialChoice date_choices[] = {{"today", "Set To Today's Date"}, {"null", "Set To Null"}};

std::span<const InitialChoice> initial_choices(DbiType type)
{
    switch (type) {
    case DBI_TYPEFLOAT:
    case DBI_TYPEDECIMAL:
    case DBI_TYPEINT:
    case DBI_TYPESINT:
    case DBI_TINYINT:
    case DBI_TYPEMONEY:
        return number_choices;
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
        return string_choices;
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
    case DBI_TYPEDATETIME:
        return date_choices;
    default:
        return {};
    }
}

// The Input Validation dialog. A new rule is inserted into the catalog on OK, an existing one updated when it
// changed; a rule the catalog refuses keeps the dialog open with what it had.
class RuleDialog : public PainterDialog {
public:
    // No name means a new rule. With a name only entry.name is set here; on_init looks the rest up
    // in the session's hash. The column may be null, and the type then starts as 80, string.
    RuleDialog(PdtSheet& sheet, const PdtColumnDef* column, std::optional<std::string> name)
        : sheet_(sheet)
        , column_(column)
        , new_rule_(!name)
    {
        entry.name = name.value_or(std::string());
        entry.type = column ? pdt_format_type_of_column(column->type) : 80;
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem content = column({
            grid({{label("&Name:"), edit(id_name).width(30)}, {label("&Type:"), drop_list(id_type).width(14)}}),
            captioned("&Rule Definition:", text_area(id_rule).width(50).lines(4)),
            captioned("Validation Error Message:", edit(id_message).width(50)),
            group("Paste",
                row({column({button(id_match, "&Match..."), button(id_column_reference, "@col")}),
                    captioned("Functions:",
                        list(id_functions).with(WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY).width(24).lines(5))})),
        });
        return {"Input Validation", with_buttons(content, {ok(), cancel(), button(id_rule_help, "&Help")})};
    }

    // The rule as last accepted. It is public because the column dialog reads the new rule's name
    // from it after OK; a refused OK puts back what it held before.
    DbiAttrEntry entry;

private:
    void on_init() override
    {
        for (const ValueType& type : value_types)
            SendDlgItemMessage(window(), id_type, CB_ADDSTRING, 0, to_lparam(std::string(type.name).c_str()));
        pdt_ensure_valid_hash(sheet_, window());
        GFINFOFUNCTIONS(item(id_functions), 0);
        reference_ = column_ ? "@" + column_->name : "@col";
        set_text(id_column_reference, reference_);
        // A rule made for a column takes the column's type, and the list is greyed so that the two
        // cannot drift apart.
        if (column_)
            enable(id_type, false);
        else
            entry.type = 80;
        if (!entry.name.empty()) {
            const DbiAttrHash* rules = valid_hash();
            const auto found = rules ? rules->find(entry.name) : DbiAttrHash::const_iterator{};
            if (rules && found != rules->end()) {
                // An existing rule keeps its name: on_ok reads the name field only for a new one.
                enable(id_name, false);
                entry = found->second;
                set_text(id_rule, trimmed(entry.value));
                set_text(id_message, entry.second_text);
                set_text(id_name, entry.name);
                const int end = static_cast<int>(trimmed(entry.value).size());
                // Start and end are packed into one pair of words, both at the end of the text: a
                // rule of 12 characters gives 12, 12, which selects nothing and makes the next
                // paste append.
                SendDlgItemMessage(window(), id_rule, EM_SETSEL, 0, MAKELONG(end, end));
            } else {
                entry.name.clear();
            }
        }
        // The message is itself an expression: for a column qty it reads 'Item ~'' + @qty + '~'
        // does not pass validation test.', with ~' standing for a quote inside a quoted string.
        if (new_rule_)
            set_text(id_message, fmt::format("'Item ~'' + {} + '~' does not pass validation test.'", reference_));
        select_type(entry.type);
        SendDlgItemMessage(window(), id_rule, EM_LIMITTEXT, longest_rule);
        SendDlgItemMessage(window(), id_name, EM_LIMITTEXT, longest_name);
        SYS_INIT_DIALOG(sheet_.context, window());
    }

    // Null until the rules have been loaded. The pointer leads into the session's own hash, so it
    // is fetched for each use and not kept across a reload.
    const DbiAttrHash* valid_hash() const
    {
        const DbiSession& session = sheet_.session();
        return session.valid_hash ? &*session.valid_hash : nullptr;
    }

    void select_type(std::uint16_t type)
    {
        const auto found = std::ranges::find(value_types, type, &ValueType::code);
        // An unknown code falls back to the first entry, string, which also enables Match.
        const int index = found == value_types.end() ? 0 : static_cast<int>(found - value_types.begin());
        SendDlgItemMessage(window(), id_type, CB_SETCURSEL, static_cast<WPARAM>(index));
        enable(id_match, value_types[static_cast<std::size_t>(index)].code == 80);
    }

    std::uint16_t selected_type() const
    {
        const auto index = SendDlgItemMessage(window(), id_type, CB_GETCURSEL);
        return index >= 0 && index < static_cast<LRESULT>(value_types.size())
            ? value_types[static_cast<std::size_t>(index)].code
            : 0;
    }

    void paste(std::string_view text)
    {
        // The text replaces the selection of the edit that last lost the focus, or of the rule if
        // neither has yet. The click on a button or list has already moved the focus, so GetFocus
        // could not tell which edit was meant.
        const int target = paste_target_ == id_message ? id_message : id_rule;
        SendDlgItemMessage(window(), target, EM_REPLACESEL, 0, to_lparam(std::string(text).c_str()));
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_rule:
            if (code == EN_MAXTEXT)
                error_box(window(), "Maximum length of validate expression is 254 characters");
            else if (code == EN_KILLFOCUS)
                paste_target_ = id_rule;
            break;
        case id_message:
            if (code == EN_KILLFOCUS)
                paste_target_ = id_message;
            break;
        case id_column_reference:
            paste(reference_);
            break;
        case id_functions:
            if (code == LBN_SELCHANGE) {
                const HWND list = item(id_functions);
                const auto index = SendMessage(list, LB_GETCURSEL);
                if (index >= 0) {
                    // The length leaves out the ending null, which LB_GETTEXT writes as well; it
                    // falls on the string's own terminator.
                    std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, index)), '\0');
                    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), to_lparam(text.data()));
                    paste(text);
                    // Nothing stays chosen, so the list works like a row of buttons and clicking
                    // the same function again pastes it again.
                    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1));
                }
            }
            break;
        case id_match:
            match();
            break;
        case id_type:
            if (code == CBN_SELCHANGE)
                enable(id_match, selected_type() == 80);
            break;
        default:
            break;
        }
    }

    void match()
    {
        const std::optional<std::string> pattern = PDX_DOPATTCREATEDLG(*sheet_.context, window(), "Database");
        if (!pattern)
            return;
        // Without a column the name comes from the first reference in the rule typed so far, or is
        // VAR when there is none. With @city in the rule and the pattern ^A, the text pasted is
        // match(@city, "^A").
        std::string column = column_ ? column_->name : pdt_rule_first_reference(text_of(id_rule)).value_or("VAR");
        paste(fmt::format("match(@{}, \"{}\")", column, *pattern));
    }

    bool message_passes()
    {
        const std::string message = trimmed(text_of(id_message));
        if (message.empty())
            return true;
        const std::optional<std::string> converted = pdt_rule_convert(message);
        if (!converted)
            return true;
        GfExprSymbols symbols;
        // The column goes in as a string whatever type the rule has; the default message joins it
        // to quoted text.
        symbols.add_column("", GfType::String, 0);
        const GfParsedExpr parsed = gf_parse_expr(symbols, *converted, GfAttrKind::Any, GfTextForm::Expression);
        if (!parsed.root) {
            warning_box(window(), parsed.error.empty() ? "The message is not a valid expression." : parsed.error);
            SetFocus(item(id_message));
            return false;
        }
        if (parsed.result_type != GfType::String) {
            warning_box(window(), "Value must be enclosed in Quotes");
            SetFocus(item(id_message));
        }
        return true;
    }

    bool expression_passes()
    {
        const std::string rule = trimmed(text_of(id_rule));
        if (rule.empty()) {
            error_box(window(), "Value is required");
            return false;
        }
        // The two reference checks are apart so that each gives its own message: no @name at all
        // fails here, and references to more than one column make the conversion below fail.
        if (!pdt_rule_first_reference(rule)) {
            error_box(window(),
                "Need at least one reference to a column name in an expression. Be sure to prefix it "
                "with an '@' sign.");
            SetFocus(item(id_rule));
            return false;
        }
        const std::optional<std::string> converted = pdt_rule_convert(rule);
        if (!converted) {
            error_box(window(), "Only one column can be referenced in an expression");
            SetFocus(item(id_rule));
            return false;
        }
        GfExprSymbols symbols;
        // The one column is nameless and has the type that the type list shows now, so a change of
        // type alone can make an accepted rule fail.
        symbols.add_column("", engine_type_of(selected_type()), 0);
        std::string error;
        if (!GFINFOVERIFYFILTER(symbols, *converted, error)) {
            warning_box(window(), error);
            return false;
        }
        return true;
    }

    bool on_ok() override
    {
        if (!message_passes() || !expression_passes())
            return false;
        // Both checks run before entry is touched. From here on entry holds the typed values for
        // the catalog call, and each path that fails puts kept back.
        const DbiAttrEntry kept = entry;
        entry.value = trimmed(text_of(id_rule));
        entry.second_text = trimmed(text_of(id_message));
        entry.type = selected_type();
        bool error = false;
        if (new_rule_) {
            entry.name = trimmed(text_of(id_name));
            if (entry.name.empty()) {
                error_box(window(), "Name is required");
                SetFocus(item(id_name));
                entry = kept;
                return false;
            }
            if (const DbiAttrHash* rules = valid_hash(); rules && rules->contains(entry.name)) {
                error_box(window(), fmt::format("Validation with the name {} already exists", entry.name));
                SetFocus(item(id_name));
                entry = kept;
                return false;
            }
            if (pdt_insert_valid_rule(sheet_, window(), entry, error))
                return true;
        } else {
            if (entry.value == kept.value && entry.type == kept.type && entry.second_text == kept.second_text)
                return true;
            if (pdt_update_valid_rule(sheet_, window(), entry, error))
                return true;
        }
        entry = kept;
        return false;
    }

    PdtSheet& sheet_;
    const PdtColumnDef* column_;
    bool new_rule_;
    std::string reference_;
    int paste_target_ = 0;
};

// The Column Validation dialog, for a column (choose its rule and initial value) or for maintenance.
class ColumnValidationDialog : public PainterDialog {
public:
    // A null column means maintenance; otherwise save writes straight into the column, which must
    // outlive the dialog.
    ColumnValidationDialog(PdtSheet& sheet, PdtColumnDef* column)
        : sheet_(sheet)
        , column_(column)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        // Done is the standard OK button, while the column layout's OK has an id of its own
        // because on_command must save the choice before it ends the dialog.
        if (!column_)
            return {"Validation Rules",
                with_buttons(captioned("Validation Rule:",
                                 list(id_rules).with(LBS_SORT | LBS_NOTIFY | WS_VSCROLL).width(30).lines(8)),
                    {ok("Done"), button(id_edit, "&Edit..."), button(id_new, "&New..."), button(id_delete, "Delete"),
                        button(id_help, "&Help")})};
        return {"Column Validation for " + column_->name,
            with_buttons(column({captioned("Validation Rule:",
                                     list(id_rules).with(LBS_SORT | LBS_NOTIFY | WS_VSCROLL).width(30).lines(8)),
                             grid({{label("Initial &Value:"), combo(id_initial).width(24)}})}),
                {default_button(id_column_ok, "OK"), cancel(), button(id_column_edit, "&Edit..."),
                    button(id_column_new, "&New..."), button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        if (!sheet_.session().valid_hash)
            pdt_load_valid_hash(sheet_, window());
        if (column_) {
            const HWND initial = item(id_initial);
            for (const InitialChoice& choice : initial_choices(column_->type))
                SendMessage(initial, CB_ADDSTRING, 0, to_lparam(std::string(choice.label).c_str()));
            // A stored value that matches no offer is shown as it is: on a number column "0" reads
            // Set To Zero, while "5" stays 5.
            std::string shown = column_->initial_value;
            for (const InitialChoice& choice : initial_choices(column_->type))
                if (equals_ignoring_case(shown, choice.value))
                    shown = choice.label;
            set_text(id_initial, shown);
            SendMessage(initial, CB_LIMITTEXT, longest_rule);
            // With a read-only session the dialog can still be looked at: only Cancel and Help
            // stay enabled.
            if (sheet_.session().read_only)
                for (const int id :
                    {int{id_rules}, int{id_initial}, int{id_column_edit}, int{id_column_new}, int{id_column_ok}})
                    enable(id, false);
        }
        fill_list();
        if (column_ && !column_->validation.empty()) {
            if (SendDlgItemMessage(window(), id_rules, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                    to_lparam(column_->validation.c_str()))
                >= 0)
                selected_ = column_->validation;
            else
                column_->validation.clear();
        }
        SYS_INIT_DIALOG(sheet_.context, window());
    }

    void fill_list()
    {
        const HWND list = item(id_rules);
        SendMessage(list, LB_RESETCONTENT);
        const DbiSession& session = sheet_.session();
        if (!session.valid_hash)
            return;
        // A column is offered only the rules of its own value type; maintenance lists them all.
        const std::uint16_t type = column_ ? pdt_format_type_of_column(column_->type) : 0;
        for (const auto& [name, rule] : *session.valid_hash)
            if (!column_ || rule.type == type)
                SendMessage(list, LB_ADDSTRING, 0, to_lparam(name.c_str()));
    }

    std::string list_selection() const
    {
        const HWND list = item(id_rules);
        const auto index = SendMessage(list, LB_GETCURSEL);
        if (index < 0)
            return {};
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, index)), '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), to_lparam(text.data()));
        return text;
    }

    void edit_rule()
    {
        const std::string name = list_selection();
        if (name.empty()) {
            error_box(window(), "Please Choose a Validation Rule First");
            return;
        }
        RuleDialog dialog(sheet_, column_, name);
        // No refill is needed after an edit: an existing rule keeps its name, and its type can
        // change only in maintenance, where the list is not filtered by type.
        dialog.run(RuleDialog::layout(), window());
    }

    void new_rule()
    {
        // Refilling the list loses its selection, so the index is taken first and put back when no
        // rule was added; -1 leaves nothing selected, as before.
        const auto before = SendDlgItemMessage(window(), id_rules, LB_GETCURSEL);
        RuleDialog dialog(sheet_, column_, std::nullopt);
        const bool added = dialog.run(RuleDialog::layout(), window()) == 1;
        pdt_load_valid_hash(sheet_, window());
        fill_list();
        if (added && !dialog.entry.name.empty()) {
            SendDlgItemMessage(
                window(), id_rules, LB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(dialog.entry.name.c_str()));
            selected_ = dialog.entry.name;
        } else {
            SendDlgItemMessage(window(), id_rules, LB_SETCURSEL, static_cast<WPARAM>(before));
        }
    }

    void delete_rule()
    {
        const std::string name = list_selection();
        if (name.empty()) {
            error_box(window(), "Please Choose a Validation Rule First");
            return;
        }
        if (pdt_delete_valid_rule(sheet_, window(), name)) {
            pdt_load_valid_hash(sheet_, window());
            fill_list();
        }
    }

    // The reverse of what on_init does to the initial value: Set To Null is stored as null, and
    // any text that is not one of the labels is stored as typed. With nothing chosen in the list
    // the column is left without a rule.
    void save()
    {
        std::string initial = text_of(id_initial);
        for (const InitialChoice& choice : initial_choices(column_->type))
            if (equals_ignoring_case(initial, choice.label))
                initial = choice.value;
        column_->initial_value = initial;
        column_->validation = list_selection();
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_rules:
            if (code == LBN_SELCHANGE && column_) {
                // A second click on the chosen rule leaves the column without one.
                const std::string clicked = list_selection();
                if (clicked == selected_) {
                    SendDlgItemMessage(window(), id_rules, LB_SETCURSEL, static_cast<WPARAM>(-1));
                    selected_.clear();
                } else {
                    selected_ = clicked;
                }
            } else if (code == LBN_DBLCLK) {
                if (column_) {
                    SendDlgItemMessage(
                        window(), id_rules, LB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(selected_.c_str()));
                    save();
                    EndDialog(window(), 1);
                } else {
                    edit_rule();
                }
            }
            break;
        case id_edit:
        case id_column_edit:
            edit_rule();
            break;
        case id_new:
        case id_column_new:
            new_rule();
            break;
        case id_delete:
            delete_rule();
            break;
        case id_column_ok:
            save();
            EndDialog(window(), 1);
            break;
        default:
            break;
        }
    }

    PdtSheet& sheet_;
    PdtColumnDef* column_;
    // The rule chosen before the current click. The list has already moved its selection when
    // LBN_SELCHANGE comes, so a second click on the same rule can be told only by this copy.
    std::string selected_;
};

} // namespace

int pdt_column_validation_command(PdtSheet& sheet, HWND owner, PdtColumnDef& column)
{
    // The dialog writes straight into the column, so copies are needed to tell whether OK changed
    // anything; the result is 1 only then.
    const std::string rule = column.validation;
    const std::string initial = column.initial_value;
    ColumnValidationDialog dialog(sheet, &column);
    if (dialog.run(dialog.layout(), owner) != 1)
        return 0;
    return column.validation != rule || column.initial_value != initial ? 1 : 0;
}

// Without a column the result says only that Done was pressed, not whether rules were changed;
// those are already in the catalog.
int pdt_open_column_validation(PdtSheet& sheet, HWND owner)
{
    ColumnValidationDialog dialog(sheet, nullptr);
    return dialog.run(dialog.layout(), owner) == 1 ? 1 : 0;
}

} // namespace kv
