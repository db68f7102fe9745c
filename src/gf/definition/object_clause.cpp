// The clauses of the eleven kinds of object. An object is built and checked whole before it is placed.
#include "gf/definition/clause_reader.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {

namespace {

using Kind = GfObjectKind;

// When a clause marks several edit styles, the first of these wins.
constexpr GfEditKind style_precedence[] = {GfEditKind::RadioButtons, GfEditKind::DropDownList, GfEditKind::CheckBox,
    GfEditKind::DropDownGridform, GfEditKind::EditMask, GfEditKind::Edit};

// The fallback for a column or computed field whose clause gives no format. Any type other than
// Time and DateTime gets "[general]".
std::string_view default_format(GfType type)
{
    if (type == GfType::Time)
        return "[time]";
    return type == GfType::DateTime ? "[shortdate] [time]" : "[general]";
}

// Every entry shows the same text and differs only in its data value: on, off and, when set,
// other. Text, on and off must be set here, because they are dereferenced without a test.
std::string checkbox_code_table(const GfEditStyle& style)
{
    std::vector<GfCodeEntry> entries{{*style.text, *style.on_value}, {*style.text, *style.off_value}};
    if (style.other_value)
        entries.push_back({*style.text, *style.other_value});
    return GfCodeTable(std::move(entries)).text();
}

// Reads one clause into a fresh object. parse collects the attributes, then chooses the style,
// checks, binds and completes, and adds the object to its band only as the last step, so an error
// on the way leaves no half-built object in a band. A parser serves for one clause.
class ObjectParser {
public:
    ObjectParser(GfCompileContext& context, Kind kind)
        : context_(context)
        , tokens_(context.tokens)
        , instance_(context.instance)
        , object_(gf_make_object(kind))
        , attributes_(gf_object_attributes(*object_))
    {
    }

    GfObjectRef parse();

private:
    bool is(Kind kind) const { return object_->kind == kind; }
    void read_attribute(const std::string& keyword);
    bool read_column_attribute(const std::string& keyword);
    void read_band_name();
    void read_cross_column();
    void check_required() const;
    void choose_edit_style();
    void bind_column();
    void bind_blob();
    void become_computed_field(const GfColumn& column);
    void complete();
    GfBand& band();

    GfCompileContext& context_;
    Tokenizer& tokens_;
    GfInstance& instance_;
    GfObjectRef object_;
    // Refers to the fields of *object_, so it must be declared after object_ and is useless once
    // object_ is replaced.
    GfAttributes attributes_;

    // The detail band holds when the clause names no band. The initializer reads instance_, which
    // must therefore be declared earlier.
    GfBand* band_ = &instance_.detail_band;
    std::unique_ptr<GfBand>* layer_ = nullptr; // instead of band_; made when the object is placed
    // The number as the source writes it, not yet a table column; 0 when the clause has no id.
    int source_column_ = 0;
    // The edit kinds met so far, or-ed together; GfEditKind values serve as bit masks.
    unsigned styles_marked_ = 0;
};

GfObjectRef ObjectParser::parse()
{
    // Set before any keyword is read, so that whatever the clause says comes later and wins.
    object_->edit_style.focus_rectangle = is(Kind::Column);
    while (const auto keyword = context_.next_keyword())
        read_attribute(*keyword);

    // The style comes before check_required, since it decides which attributes are required.
    if (is(Kind::Column))
        choose_edit_style();
    check_required();
    // This may replace object_ with a computed field. The tests of the kind that follow, here and
    // in complete, then see Compute and no longer Column.
    if (is(Kind::Column))
        bind_column();
    if (is(Kind::TableBlob))
        bind_blob();
    complete();
    gf_add_object_to_band(instance_, band(), object_);
    return object_;
}

void ObjectParser::read_attribute(const std::string& keyword)
{
    if (keyword == "name")
        object_->name = gf_read_word(tokens_);
    else if (keyword == "band")
        read_band_name();
    else if (keyword == "id" && (is(Kind::Column) || is(Kind::TableBlob)))
        source_column_ = gf_read_integer(tokens_);
    else if (keyword == "crosscol" && is(Kind::Crosstab))
        read_cross_column();
    else if (!is(Kind::Column) || !read_column_attribute(keyword))
        context_.read_attribute(attributes_, keyword);
}

// Notes the edit style that a keyword belongs to. Returns true when it has also read the value.
bool ObjectParser::read_column_attribute(const std::string& keyword)
{
    // Rows count from 1 in the source and from 0 in the object, so 3 is stored as 2.
    if (keyword == "row_in_detail") {
        const int32_t row = gf_read_integer(tokens_);
        gf_require(row >= 1 && row - 1 <= instance_.rows_across);
        object_->row_offset = row - 1;
        return true;
    }
    const GfAttribute* attribute = gf_find_attribute(attributes_, keyword, gf_in_source);
    if (!attribute || !attribute->edit_kind || keyword == "editmask.spinrange")
        return false;

    const auto style = static_cast<unsigned>(*attribute->edit_kind);
    // Keywords of one style may repeat, but styles may not mix. Only editmask.spinincr may follow
    // keywords of another style, and after such a mix any other style keyword fails.
    gf_require((styles_marked_ & ~style) == 0 || keyword == "editmask.spinincr");
    styles_marked_ |= style;
    // Only the attribute stored in edit_limit is read here, because it is capped at
    // gf_max_setting. For the others the style is noted, and false makes the caller read the
    // value.
    if (!attribute->holds(&object_->edit_limit))
        return false;
    attribute->set_integer(std::min<int32_t>(gf_read_integer(tokens_), gf_max_setting));
    return true;
}

void ObjectParser::read_band_name()
{
    const std::string name = gf_read_word(tokens_);
    // A later band keyword overrides an earlier one that named a layer.
    layer_ = nullptr;
    if (name == "background" || name == "foreground") {
        layer_ = name == "background" ? &instance_.background_band : &instance_.foreground_band;
        return;
    }
    for (GfBand* band :
        {&instance_.header_band, &instance_.detail_band, &instance_.footer_band, &instance_.summary_band}) {
        // Assigned before the test, so that band_ already points at the match on return. When
        // nothing matches, the group search below assigns it again or the clause fails.
        band_ = band;
        if (name == gf_band_name(instance_, band))
            return;
    }
    const bool is_header = name.starts_with("header.");
    gf_require(is_header || name.starts_with("trailer."));
    const int64_t number = leading_integer(name.substr(name.find('.') + 1));
    for (const auto& group : instance_.groups) {
        band_ = is_header ? &group->header_band : &group->trailer_band;
        // Outside a whole source, band numbers are one above the level: "header.2" means level 2
        // in a whole source and level 1 otherwise.
        if (number == int64_t{group->level} + (context_.whole_source ? 0 : 1))
            return;
    }
    throw GfSyntaxError{};
}

void ObjectParser::read_cross_column()
{
    GfCrossColumn entry;
    // These attributes point into the local entry, so all reading must be done before the entry is
    // moved into the list.
    const GfAttributes attributes = gf_cross_column_attributes(entry);
    gf_expect(tokens_, TokenKind::open_paren);
    while (const auto keyword = context_.next_keyword()) {
        if (keyword != "crosshdr") {
            context_.read_attribute(attributes, *keyword);
            continue;
        }
        gf_expect(tokens_, TokenKind::open_paren);
        context_.read_attributes(gf_cross_header_attributes(entry));
        gf_expect(tokens_, TokenKind::close_paren);
    }
    gf_expect(tokens_, TokenKind::close_paren);
    object_->crosstab->entries.push_back(std::move(entry));
}

void ObjectParser::check_required() const
{
    for (const GfAttribute& attribute : attributes_) {
        // An attribute without an edit kind falls back to the chosen one and so always counts; one
        // tied to another style is not demanded.
        if (attribute.is_required && attribute.edit_kind.value_or(object_->edit_style.kind) == object_->edit_style.kind)
            gf_require(attribute.value() ? *attribute.value() != nullptr : attribute.text()->has_value());
    }
}

void ObjectParser::choose_edit_style()
{
    GfEditStyle& style = object_->edit_style;
    const auto* marked = std::ranges::find_if(
        style_precedence, [&](GfEditKind kind) { return (styles_marked_ & static_cast<unsigned>(kind)) != 0; });
    // With CheckBox and EditMask both marked, CheckBox wins as the earlier in the list. Nothing
    // marked means Edit.
    style.kind = marked == std::end(style_precedence) ? GfEditKind::Edit : *marked;

    if (style.kind == GfEditKind::EditMask) {
        // Another style was marked besides the mask, so its settings go back to their defaults and
        // only the spin settings survive.
        if (styles_marked_ != static_cast<unsigned>(GfEditKind::EditMask))
            style = {.kind = style.kind, .spin_range = style.spin_range, .spin_increment = style.spin_increment};
        // An edit mask keeps its spin increment in edit_limit, replacing any limit read before.
        object_->edit_limit = style.spin_increment;
        return;
    }
    style.spin_range.reset();
    style.spin_increment = 0;
    style.focus_rectangle &= style.kind == GfEditKind::Edit;
    // Validating against codes needs the code table, so it is switched on too.
    style.code_table |= style.validate_code;
    style.three_state = style.other_value.has_value();
}

void ObjectParser::bind_column()
{
    // A computed column of the source is looked up by its source number and becomes a field of its
    // own, so none of the column binding below applies.
    if (const auto computed = context_.computed_columns.find(source_column_);
        computed != context_.computed_columns.end())
        return become_computed_field(computed->second);

    object_->column_id = static_cast<int16_t>(context_.column_number(source_column_));
    gf_require(object_->column_id != 0 && !instance_.table.column(object_->column_id).destroyed);
    GfColumn& column = instance_.table.column(object_->column_id);
    if (object_->name.empty())
        object_->name = column.name;
    if (column.compute_expr) {
        object_->tab_sequence = gf_no_tab_stop;
        object_->show_as_bitmap |= column.compute_expr->kind == GfAttrKind::Bitmap;
    }
    if (object_->edit_style.kind == GfEditKind::CheckBox) {
        // This changes the table's column, not the object: with several check boxes on one column,
        // the last one read decides.
        column.code_table = checkbox_code_table(object_->edit_style);
        gf_build_code_table(column);
    }
}

void ObjectParser::bind_blob()
{
    object_->column_id = static_cast<int16_t>(context_.column_number(source_column_));
    gf_require(gf_is_blob(instance_.table.column(object_->column_id).type));
    gf_require(object_->ole_class || object_->ole_template);
}

void ObjectParser::become_computed_field(const GfColumn& column)
{
    const GfObjectRef field = gf_make_object(Kind::Compute);
    // Attributes are matched by name, so those that a computed field lacks are dropped. An
    // expression is copied as a reference to the same value, anything else as an integer.
    for (const GfAttribute& attribute : gf_object_attributes(*field)) {
        const GfAttribute* shown = gf_find_attribute(attributes_, attribute.name(), gf_in_source);
        if (shown && shown->value())
            *attribute.value() = *shown->value();
        else if (shown)
            attribute.set_integer(shown->integer());
    }
    field->name = object_->name.empty() ? column.name : object_->name;
    field->compute_expr = context_.compile(column.compute_expr->text, GfForm::Computed);
    object_ = field;
    // The entries still point into the column object that has just been given up.
    attributes_.clear();
}

void ObjectParser::complete()
{
    // Once the counter reaches gf_max_setting, further computed fields keep the object_id they
    // were made with.
    if (is(Kind::Compute) && instance_.last_object_id < gf_max_setting)
        object_->object_id = ++instance_.last_object_id;
    if (!object_->format && (is(Kind::Column) || is(Kind::Compute))) {
        const GfType type = is(Kind::Column) ? instance_.table.column(object_->column_id).type
                                             : gf_attr_value_type(*object_->compute_expr);
        object_->format = context_.compile(default_format(type), GfForm::Format);
    }
    if (object_->is_crosstab_only()) {
        object_->crosstab->ignore_data = context_.crosstab_ignore_data;
        object_->crosstab->ignore_new = context_.crosstab_ignore_new;
    }
    gf_type_formats(instance_.table, *object_);
    // This comes last, after the steps above that can still set a value.
    for (const GfAttribute& attribute : gf_object_values(*object_))
        *attribute.value() = context_.share(*attribute.value());
}

// Creates a background or foreground band on first use. Only parse calls it, after all checks, so
// a rejected clause creates no layer.
GfBand& ObjectParser::band()
{
    if (!layer_)
        return *band_;
    if (!*layer_)
        *layer_ = std::make_unique<GfBand>();
    return **layer_;
}

} // namespace

GfObjectRef gf_parse_object(GfCompileContext& context, GfObjectKind kind)
{
    return ObjectParser(context, kind).parse();
}

} // namespace kv
