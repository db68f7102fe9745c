// What the common dialogs share: the caller's hook and template, and complaints to the user.
#pragma once

#include "platform/commdlg/common_dialogs.h"
#include "platform/user/dialog_template.h"

namespace kv {

template <typename Request>
class HookedDialog : public DialogHandler {
public:
    explicit HookedDialog(Request& request)
        : request_(request)
    {
    }

    // A hook that ends the dialog itself with any other code than IDOK has cancelled it: its own
    // result, New or Cancel alike, travels in the record that lCustData names.
    bool show(const DialogTemplate& standard)
    {
        return run(request_.lpTemplate ? *request_.lpTemplate : standard, request_.hwndOwner) == IDOK;
    }

protected:
    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG) {
            const LRESULT focus_first = DialogHandler::on_message(message, wParam, lParam);
            initialized_ = true;
            return request_.lpfnHook ? request_.lpfnHook(window(), message, wParam, to_lparam(&request_)) : focus_first;
        }
        // A hook knows nothing until it has its request, but only it can measure its own lists.
        if (request_.lpfnHook && (initialized_ || message == WM_MEASUREITEM)) {
            if (const LRESULT answer = request_.lpfnHook(window(), message, wParam, lParam))
                return answer;
        }
        return on_unhooked(message, wParam, lParam);
    }

    // The messages that the hook has left to the dialog.
    virtual LRESULT on_unhooked(unsigned message, WPARAM wParam, LPARAM lParam)
    {
        return DialogHandler::on_message(message, wParam, lParam);
    }

    int tell(std::string_view text, unsigned buttons = MB_OK) const
    {
        return MessageBox(window(), text, GetWindowText(window()), buttons | MB_ICONEXCLAMATION);
    }

    Request& request_;

private:
    bool initialized_ = false;
};

} // namespace kv
