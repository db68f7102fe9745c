// The print system's library, loaded when a queue is first listed or fed. Linking it would load it and
// some thirty libraries of its own into every program before its first window, printing or not.
#pragma once

#include <cups/cups.h>

namespace kv {

struct PrintSystem {
    decltype(&cupsGetDests2) get_dests;
    decltype(&cupsFreeDests) free_dests;
    decltype(&cupsAddOption) add_option;
    decltype(&cupsFreeOptions) free_options;
    decltype(&cupsCreateJob) create_job;
    decltype(&cupsStartDocument) start_document;
    decltype(&cupsWriteRequestData) write_request_data;
    decltype(&cupsFinishDocument) finish_document;
    decltype(&cupsCancelJob) cancel_job;
    decltype(&cupsLastErrorString) last_error_string;
};

// Null when the library or one of its routines is missing.
const PrintSystem* print_system();

} // namespace kv
