// What the program does about errors that the X server reports.
#pragma once

namespace kv {

// An X server reports an error when a request names a window that another client has just destroyed, as
// when a program that asked for the clipboard gives up before the answer arrives. The X library's own handler
// ends the process for any such error, so it is replaced by one that lets the request fail alone.
// Does nothing on a desktop other than X11.
void survive_x11_request_errors();

} // namespace kv
