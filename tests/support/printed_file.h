// What a tool makes of the document printed last: its text with pdftotext, or its pages with pdftoppm.
#pragma once

#include "platform/gdi/printer.h"
#include "support/sandbox.h"

#include <string>

namespace kv::test {

// The tool's standard output; `output` follows the file's name, as "-" for pdftotext's standard output.
inline std::string on_printed_file(const std::string& tool, const std::string& output = "")
{
    return run_command(tool + " '" + last_printed_file() + "' " + output).output;
}

} // namespace kv::test
