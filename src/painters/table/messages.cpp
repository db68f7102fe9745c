// The model's message boxes.
#include "painters/table/messages.h"

#include "dbi/session.h"
#include "painters/table/strings.h"
#include "platform/user/message_box.h"

namespace kv {

void pdt_database_error(HWND owner, std::string_view text)
{
    MessageBox(owner, text, pdt_text::database_caption, MB_OK | MB_ICONSTOP);
}

// Shows errtext as it stands at the moment of the call, even when it is empty.
void pdt_session_error(HWND owner, const DbiSession& session)
{
    pdt_database_error(owner, session.errtext);
}

// Any result other than IDOK gives false, so closing the box counts as Cancel.
bool pdt_ask_ok_cancel(HWND owner, std::string_view text)
{
    return MessageBox(owner, text, pdt_text::database_caption, MB_OKCANCEL | MB_ICONSTOP) == IDOK;
}

} // namespace kv
