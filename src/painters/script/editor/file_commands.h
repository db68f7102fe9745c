// Plain text files: the file editor's own, database administration's statements, and the text that
// script and function sheets paste in or copy out; and commenting out lines.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

// DOS Open (paste false) and Paste From (paste true).
void ps_open_file(PsSheet& sheet, bool paste);
bool ps_write_file(PsSheet& sheet, const std::string& path, bool selection_only);
// DOS Save As (false) and Copy To (true).
bool ps_save_file_as(PsSheet& sheet, bool selection_only);
bool ps_save_file(PsSheet& sheet);
bool ps_file_save_question(PsSheet& sheet);
void ps_new_file(PsSheet& sheet);
void ps_comment_lines(PsSheet& sheet, bool comment);

} // namespace kv
