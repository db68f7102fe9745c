#include "platform/kernel/thread_locale.h"

#include <locale.h>

namespace kv {

void keep_c_locale()
{
    // The C locale is built in: making it reads nothing, and it is never freed.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (c_locale)
        uselocale(c_locale);
}

void follow_process_locale()
{
    uselocale(LC_GLOBAL_LOCALE);
}

} // namespace kv
