// The listings that the object reports share: declarations, scripts, functions, structures,
// attribute lines, items, controls and the picture of a window, and the loading of an object.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// Listings of declarations, scripts, functions and structures

// The text between "... variables" and "end variables".
std::string_view declaration_body(std::string_view text)
{
    // The keyword is looked for at the first 16 places. With "shared variables\r\n" it matches at
    // place 6, and when the match reports 0 the cut is 6 + 0 + 11 = 17: the keyword's ten
    // characters and the one after it. The min covers a text that ends with the keyword. Without a
    // match nothing is cut.
    for (std::size_t place = 0; place < 16 && place < text.size(); ++place)
        if (const int skip = match_word(text.substr(place), " variables"); skip >= 0) {
            text.remove_prefix(std::min(text.size(), place + skip + 11));
            break;
        }
    constexpr std::string_view end_keyword = "end variables";
    // Searches backwards from the end, so up to 15 characters may follow the keyword; with a final
    // "\r\n" it matches at back = 2. The loop's second condition keeps the unsigned subtraction
    // from wrapping.
    if (text.size() > end_keyword.size())
        for (std::size_t back = 0; back < 16 && back + end_keyword.size() <= text.size(); ++back) {
            const std::size_t place = text.size() - end_keyword.size() - back;
            if (match_word(text.substr(place), end_keyword) >= 0) {
                text = text.substr(0, place);
                break;
            }
        }
    return text;
}

// Empty source prints nothing, not even the heading, so a report shows just the sections that
// exist.
void list_declarations(std::string_view heading, const std::string& source)
{
    state.columns = false;
    if (source.empty())
        return;
    check_page(4);
    flow(fmt::format("\r\n\n{}\r\n", heading));
    text_block(declaration_body(source));
    flow(fmt::format("\r\nEnd of {}\r\n", heading));
}

// Splits a script into its event name and body and prints the body between a heading and an end
// line.
void list_script(std::string_view source)
{
    // "on name;body" or, as stored, "on name.event\r\nbody\r\nend on".
    std::string_view rest = source;
    if (rest.starts_with("on "))
        rest.remove_prefix(3);
    std::size_t cut = rest.find(';');
    const std::size_t eol = rest.find_first_of("\r\n");
    // The name ends at whichever comes first. In "on clicked;beep(1)" that is the semicolon; in
    // "on cb_ok.clicked\r\nbeep(1);" the line end comes first, so a semicolon within the body does
    // not split it. With neither, the whole text is the name and the body is empty.
    if (cut == std::string_view::npos || (eol != std::string_view::npos && eol < cut))
        cut = eol;
    std::string_view name = rest.substr(0, cut);
    // Keeps the part after the last point: "cb_ok.clicked" becomes "clicked".
    if (const std::size_t point = name.rfind('.'); point != std::string_view::npos)
        name.remove_prefix(point + 1);
    std::string_view body = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    // The cut removed one character, so the "\n" of a "\r\n" pair is still in front and goes here,
    // with any blank lines after it.
    while (!body.empty() && (body.front() == '\n' || body.front() == '\r'))
        body.remove_prefix(1);
    // Trailing white space goes first, because the test for "end on" looks at the very end of the
    // text.
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
        body.remove_suffix(1);
    if (body.ends_with("end on"))
        body.remove_suffix(6);
    check_page(5);
    flow(fmt::format("\r\n\nScript for: {}  event\r\n", name));
    text_block(body);
    flow("\r\nEnd of Script\r\n\n");
}

// The names serve for their count: the index of a name is also the index of its source. A routine
// with empty source is passed over.
void list_scripts(ObContext& objects, ObClassId id)
{
    state.columns = false;
    const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(objects, id);
    for (std::size_t i = 0; i < names.size() && !state.cancelled; ++i) {
        const std::string source = OB_GET_ROUTINE_SRC(objects, id, static_cast<int>(i));
        if (!source.empty())
            list_script(source);
    }
}

// A plain value as an attribute line shows it: numbers in decimal, everything else as text.
std::string value_text(const OtValue& value, std::string_view type)
{
    if (type == "integer" || type == "int" || type == "boolean" || type == "char")
        return fmt::format("{}", value.as_int());
    if (type == "unsignedinteger" || type == "uint")
        return fmt::format("{}", value.as_uint());
    if (type == "long")
        return fmt::format("{}", value.as_long());
    if (type == "unsignedlong" || type == "ulong")
        return fmt::format("{}", value.as_ulong());
    if (type == "real")
        return fmt::format("{}", value.as_real());
    if (type == "double")
        return fmt::format("{}", value.as_double());
    if (type == "string")
        return value.text();
    // Other types, and type names not in lower case, give an empty text, which int_by_name and the
    // picture's Values turn into 0.
    return {};
}

// The object's functions: each prototype, then its body.
void list_object_functions(ObContext& objects, ObClassId id)
{
    state.columns = false;
    const std::vector<std::string> names = OB_GET_FUNCTION_NAMES(objects, id);
    for (std::size_t i = 0; i < names.size() && !state.cancelled; ++i) {
        const std::string source = OB_GET_FUNCTION_SRC(objects, id, static_cast<int>(i));
        if (source.empty())
            continue;
        check_page(5);
        flow("\r\n\n");
        check_page(5);
        std::string_view text = source;
        // The first semicolon ends the prototype. A source without one is printed as a single
        // block.
        if (const std::size_t semicolon = text.find(';'); semicolon != std::string_view::npos) {
            text_block(text.substr(0, semicolon));
            flow("\r\n");
            text.remove_prefix(semicolon + 1);
        }
        text_block(text);
        flow("\r\n");
    }
}

// The structures declared within the object's group, one line per field.
void list_object_structures(ObContext& objects, ObGroupIndex group)
{
    for (const ObClassEntry& structure : OB_GET_CLASSES_WITHIN_GROUP(objects, group, class_structure)) {
        // A structure without fields gets no heading. After a cancel the loop runs out without
        // printing.
        const std::vector<ObVarInfo> fields = OB_GET_CLASS_FIELD_INFO(objects, structure.class_id);
        if (fields.empty() || state.cancelled)
            continue;
        flow(fmt::format("\r\n\nStructure  {}\r\n", structure.name));
        for (const ObVarInfo& field : fields)
            flow(fmt::format("   {}  {}\r\n", field.type_name, field.name));
        flow("End of Structure\r\n");
    }
}

// Finds a field whatever the case of its name, so "Width" meets "width". An empty result can mean
// no such field, a null or object value, an empty string or a type that value_text does not
// handle. Each call asks for the whole field list again.
std::string field_by_name(ObContext& objects, ObInstanceRef instance, std::string_view name)
{
    for (const ObVarInfo& field : OB_GET_OBINST_FIELD_INFO(objects, instance))
        if (field.value && !field.value->is_null() && !field.value->is_object()
            && std::ranges::equal(field.name, name, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return value_text(*field.value, field.type_name);
    return {};
}

// A missing field and a stored 0 both give 0. The number is read up to the first character that
// does not fit, so a real shown as "12.5" gives 12.
int int_by_name(ObContext& objects, ObInstanceRef instance, std::string_view name)
{
    const std::string text = field_by_name(objects, instance, name);
    return text.empty() ? 0 : std::atoi(text.c_str());
}

// The live objects in an array field, in array order. Null elements, plain values and references
// that are no longer valid are left out, so positions here can differ from those in the field. The
// menu report gets its items this way too.
std::vector<ObInstanceRef> controls_of(ObContext& objects, ObInstanceRef instance, int field)
{
    std::vector<ObInstanceRef> controls;
    for (const OtValue& element : OB_GET_ARRAY_FIELD(objects, instance, field))
        if (!element.is_null() && element.is_object() && ob_is_valid_instance(objects, element.instance_ref()))
            controls.push_back(element.instance_ref());
    return controls;
}

// "Item = { "first", &" and each further element under it, the last closed with " }".
void list_items(ObContext& objects, ObInstanceRef instance, int field)
{
    std::vector<std::string> items;
    // Nulls become empty strings, which the loop below leaves out.
    for (const OtValue& element : OB_GET_ARRAY_FIELD(objects, instance, field))
        items.push_back(element.is_null() ? std::string() : element.text());
    if (items.empty())
        return;
    check_page(3);
    state.columns = false;
    line("Item = { ");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].empty())
            continue;
        check_page(3);
        flow(fmt::format("{}\"{}\"{}", i ? "         " : "", items[i], i + 1 < items.size() ? ", &\r\n" : " }"));
    }
    // The rest of the control's lines stay out of columns.
}

// Sets up the fonts of a report's text. Font 1 is the face named in the profile, cut to 32
// characters; without one the text stays in font 0.
void body_fonts(SysPainterContext& context)
{
    state.font = 0;
    PRP_SETFONT(state.job, 0);
    const std::string face = sys_profile_string(&context, "library", "NormalFont");
    if (!face.empty()) {
        PRP_DEFINEFONT(state.job, 1, face.substr(0, 32), 0, 0, 0, 0, false, false);
        PRP_SETFONT(state.job, 1);
        state.font = 1;
    }
    PRP_DEFINEFONT(state.job, 3, {}, 0, 700, 0, 0, false, false);
    // Goes back to the body font after font 3 is defined; state.font holds 0 or 1 by now.
    PRP_SETFONT(state.job, state.font);
}

// Limited to the suffixes that print_object handles; others give no_type.
ObTypeWord class_of_suffix(std::string_view suffix)
{
    if (suffix == ".srw")
        return class_window;
    if (suffix == ".srm")
        return class_menu;
    if (suffix == ".sru")
        return class_user_object;
    return no_type;
}

// Works in three steps, group, class and instance, and each step needs the one before. The caller
// tests the instance for none, and must destroy it when there is one.
LoadedObject load_object(ObContext& objects, std::string_view library, std::string_view name, ObTypeWord type)
{
    LoadedObject loaded;
    loaded.group = OB_GROUP_REFERENCE(objects, library, name, type);
    if (loaded.group == no_group)
        return loaded;
    loaded.id = OB_GLOBAL_REFERENCE_IN_LIB(objects, name, library, type);
    if (!loaded.id.is_none())
        loaded.instance = OB_CREATE_OBINST(objects, loaded.id);
    return loaded;
}

// Names the ancestor when there is one. An inherited class whose parent cannot be found falls
// through to the plain heading.
std::string heading_of(ObContext& objects, std::string_view kind, const std::string& name, ObClassId id)
{
    if (OB_IS_CLASS_INHERITED(objects, id))
        if (const ObClassId parent = OB_GET_PARENT_CLASS(objects, id); !parent.is_none())
            return fmt::format("\r\n\n{}: {} inherited from {}\r\n", kind, name, OB_CLASS_NAME(objects, parent));
    return fmt::format("\r\n\n{}: {}\r\n", kind, name);
}

} // namespace kv::reports_detail
