// The painters' one database connection, kept in the frame's context with a count of the painters
// that signed on to it.
//
// The first sign-on connects and later ones only count; the last sign-off keeps the connection open
// unless [Database] StayConnected begins with "0". A sign-on with a profile, or one that prompts,
// replaces the connection when it succeeds; when it fails, the connection there was stays, or is
// reopened when it had to be closed for the attempt (two connections through one driver library are
// not held at once). The frame and every sheet get message 1049 before a connection may be replaced
// and 1028 after a new one is in place. A connection that a request found lost is made anew by the next
// sign-on, as if there were none; made anew on the same database, 1028 tells it as reopened. After each
// connect the connection's values are written back to section Database, or to the profile when asked,
// so that it always describes the connection.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

struct SysPainterContext;

enum class PdxSignonStatus : std::int16_t {
    connected = 0,
    no_dbms = 1,      // the Select DBMS dialog was cancelled or gave no name
    no_interface = 2, // the DBMS's driver library is missing or does not load
    bad_profile = 3,
    connect_failed = 4,
};

enum class PdxSignonMode : std::int16_t { current_settings = 0, prompt = 5 };

// The message the dialogs show for a status that is not `connected`.
int pdx_status_message(PdxSignonStatus status);

// A profile that is null, empty or begins with a blank names none: the values come from section
// Database. `save` writes the connection's values back into the profile instead of section Database.
// `prompt` asks for the DBMS and has the driver prompt for the rest.
bool PDX_PROFILESIGNON(SysPainterContext& context, std::string_view caption, HWND owner,
    std::optional<std::string_view> profile, PdxSignonStatus* status, bool save, bool prompt);
// On failure, offers the profiles dialog, or the DBMS prompt when there are no profiles. True when a
// connection is current afterwards.
bool PDX_SIGNON(SysPainterContext& context, std::string_view caption, HWND owner, PdxSignonMode mode);
// A sign-on with the values of section Database as they are, for work that must not stop to ask: no
// dialog, no driver prompt (even when the values ask for one) and no box. Counted as any other; a
// failure, section Database naming no DBMS among them, only answers false.
bool pdx_quiet_signon(SysPainterContext& context);
void PDX_SIGNOFF(SysPainterContext& context);
// Before a command that needs the connection: one that a request found lost is made anew with the values of
// section Database, and the sheets are told of the new one, with a box of the driver's when that fails. True when
// a usable connection is current.
bool pdx_renew_if_lost(SysPainterContext& context, std::string_view caption, HWND owner);

} // namespace kv
