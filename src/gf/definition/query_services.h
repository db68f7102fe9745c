// Query mode as saving and the select text see it. The window keeps query mode and registers these when the
// library is loaded; a call before then is a fault, and stops the program.
#pragma once

#include <string>
#include <string_view>

namespace kv {

struct GfInstance;

struct GfQueryServices {
    // Flips GfData::query_mode; false when query mode cannot be switched now.
    bool (*toggle_query_mode)(GfInstance& instance, bool reposition) = nullptr;
    // A statement, still with its argument markers, with the criteria or the order of query mode merged in.
    std::string (*apply_query_where)(GfInstance& instance, std::string_view statement) = nullptr;
    std::string (*apply_query_order)(GfInstance& instance, std::string_view statement) = nullptr;
};

void gf_register_query_services(const GfQueryServices& services);
const GfQueryServices& gf_query_services();

} // namespace kv
