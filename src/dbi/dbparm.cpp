// Reading and changing DBParm strings.
#include "dbi/dbparm.h"

#include "dbi/literals.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::size_t max_keyword = 256;

// One pair as it is written; the views point into the DBParm string.
struct WrittenPair {
    std::string_view keyword;
    std::optional<std::string_view> value;
};

// The length of the quoted value that starts the text. An unclosed one runs to the end.
std::size_t quoted_length(std::string_view text)
{
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != '\'')
            continue;
        if (!text.substr(at).starts_with("''"))
            return at + 1;
        ++at;
    }
    return text.size();
}

std::string_view take_front(std::string_view& text, std::size_t length)
{
    const std::string_view front = text.substr(0, length);
    text.remove_prefix(front.size());
    return front;
}

std::vector<WrittenPair> split_pairs(std::string_view rest)
{
    std::vector<WrittenPair> pairs;
    while (!(rest = trim_left(rest, ", \t\r\n")).empty()) {
        WrittenPair pair{take_front(rest, rest.find_first_of("=, \t\r\n")), std::nullopt};
        rest = trim_left(rest);
        if (rest.starts_with('=')) {
            rest = trim_left(rest.substr(1));
            pair.value = take_front(rest, rest.starts_with('\'') ? quoted_length(rest) : rest.find(','));
        }
        pairs.push_back(pair);
    }
    return pairs;
}

std::string unquoted(std::string_view quoted)
{
    std::string text;
    for (std::size_t at = 1; at < quoted.size(); ++at) {
        if (quoted[at] == '\'' && ++at == quoted.size())
            break;
        text += quoted[at];
    }
    return text;
}

} // namespace

// A keyword without a usable value counts only when it is the last.
DbiParmList DBI_PARSEPARMS(std::string_view dbparm)
{
    DbiParmList parms;
    const std::vector<WrittenPair> pairs = split_pairs(dbparm);
    for (const WrittenPair& pair : pairs) {
        DbiParm parm;
        parm.keyword = pair.keyword.substr(0, max_keyword);
        const std::string_view value = trim_right(pair.value.value_or(""));
        if (value.starts_with('\''))
            parm.text = unquoted(value);
        else if (!value.empty() && std::ranges::all_of(value, is_digit))
            parm.number = static_cast<std::int32_t>(leading_integer(value));
        else if (&pair != &pairs.back())
            continue;
        if (!parm.keyword.empty())
            parms.push_back(std::move(parm));
    }
    return parms;
}

const DbiParm* DBI_GETPARM(const DbiParmList& parms, std::string_view keyword)
{
    for (const DbiParm& parm : parms) {
        if (equals_ignoring_case(parm.keyword, keyword))
            return &parm;
    }
    return nullptr;
}

void DBI_REPLACEDBPARM(DbiSession& session, std::string_view keyword, std::string_view value)
{
    std::string& dbparm = session.dbparm;
    for (const WrittenPair& pair : split_pairs(dbparm)) {
        if (pair.value && equals_ignoring_case(pair.keyword, keyword)) {
            dbparm.replace(static_cast<std::size_t>(pair.value->data() - dbparm.data()), pair.value->size(), value);
            return;
        }
    }
    if (!dbparm.empty())
        dbparm += ',';
    dbparm.append(keyword).append("=").append(value);
}

void DBI_NEWDBPARM(DbiSession& session, std::string_view dbparm)
{
    session.dbparm = dbparm;
    DbiParmList parms = DBI_PARSEPARMS(session.dbparm);
    if (parms.empty())
        return;
    dbi_send<DBI_REQ_NEW_DBPARM>(session, std::move(parms));
}

std::string dbi_connect_string_dbparm(std::string_view connect_string)
{
    return "ConnectString=" + dbi_string_literal(connect_string);
}

} // namespace kv
