// Preparing a stored-procedure call.
#include "gf/definition/procedure.h"

#include "dbi/statements.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {

void gf_prepare_procedure(DbiSession& session, std::string_view text)
{
    constexpr size_t max_digits = 5;
    // "12 execute p" gives two digits, result set 12 and "execute p". When all is digits the
    // search returns npos, and text.size() limits it. Without digits the set is 1.
    const size_t digits = std::min({text.find_first_not_of("0123456789"), text.size(), max_digits});
    const int result_set = digits == 0 ? 1 : static_cast<int>(leading_integer(text.substr(0, digits)));
    DBI_PROCPREPARE(session, trim_left(text.substr(digits)), result_set);
}

} // namespace kv
