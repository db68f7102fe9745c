// Token names and the diagnostic dump of a grammar's tables.
#include "compiler/parse_tables.h"

#include <fmt/core.h>

namespace kv {

namespace {

constexpr std::size_t image_header_bytes = 96;
constexpr std::size_t numbers_per_line = 10;
constexpr std::size_t names_per_line = 4;

template <typename Cell>
void dump_section(std::string& out, std::string_view title, std::size_t count, std::size_t per_line, Cell cell)
{
    out += fmt::format("\r\n{}:\r\n", title);
    for (std::size_t i = 0; i < count; ++i) {
        out += cell(i);
        if ((i + 1) % per_line == 0)
            out += "\r\n";
    }
    out += "\r\n";
}

} // namespace

std::string_view gr_token_name(const GrParseTables& tables, int token)
{
    std::string_view rest = tables.toktext.substr(tables.toklist[token - gr_first_named_token]);
    return rest.substr(0, rest.find('\0'));
}

std::string gr_dump_tables(const GrParseTables& tables)
{
    const std::pair<std::string_view, GrParseTables::Table> sections[] = {{"funmap", tables.funmap},
        {"yyexca", tables.yyexca}, {"yyact", tables.yyact}, {"yypact", tables.yypact}, {"yypgo", tables.yypgo},
        {"yyr1", tables.yyr1}, {"yyr2", tables.yyr2}, {"yychk", tables.yychk}, {"yydef", tables.yydef},
        {"toklist", tables.toklist}};

    std::string out = fmt::format("yynprod     = {}\r\nyylast      = {}\r\n", tables.yyr1.size(), tables.yyact.size());
    std::size_t offset = image_header_bytes;
    auto list_place = [&](std::string_view title, std::size_t bytes) {
        out += fmt::format("{:<7} loc = {:10}, len = {:10}\r\n", title, offset, bytes);
        offset += bytes;
    };
    for (const auto& [title, table] : sections)
        list_place(title, table.size_bytes());
    list_place("toktext", tables.toktext.size());

    for (const auto& [title, table] : sections)
        dump_section(
            out, title, table.size(), numbers_per_line, [&](auto i) { return fmt::format("{:6} ", table[i]); });
    dump_section(out, "toknames", tables.toklist.size(), names_per_line, [&](auto i) {
        return fmt::format("{:<15.15} ", gr_token_name(tables, gr_first_named_token + static_cast<int>(i)));
    });
    return out;
}

} // namespace kv
