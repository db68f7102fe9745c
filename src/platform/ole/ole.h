// Embedded objects. An object is a class name and its bytes. Its server is the command that WIN.INI's [embedding]
// gives for the class; the server edits a private copy of the bytes in a file, which is taken back when it ends.
#pragma once

#include "platform/types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

enum OLESTATUS {
    OLE_OK = 0,
    OLE_BUSY = 2, // its server is still running
    OLE_ERROR_STREAM = 5,
    OLE_ERROR_CLASS = 20,
    OLE_ERROR_TEMPLATE = 30,
    OLE_ERROR_LAUNCH = 35,
    OLE_ERROR_POKE_NATIVE = 44,    // the file for the server could not be written
    OLE_ERROR_REQUEST_NATIVE = 45, // or not be read back
    OLE_ERROR_REGISTRATION = 48,
};

struct OleObject {
    std::string class_name; // empty for a bare picture
    std::string native;
};

// The stored form is that of an embedded OLE 1.0 object. A picture file loads too, and is stored as it was.
OLESTATUS OleLoadFromStream(std::string_view stream, OleObject& object);
std::string OleSaveToStream(const OleObject& object);

// Both need a server. That of a template is the one registered for its extension.
OLESTATUS OleCreate(std::string_view class_name, OleObject& object);
OLESTATUS OleCreateFromTemplate(std::string_view file_name, OleObject& object);

// As a picture when it is one, otherwise as a frame that shows the label.
void OleDraw(const OleObject& object, HDC dc, const RECT& bounds, std::string_view label);

// One run of a server. Dropping it removes the file, and leaves the server running.
class OleSession {
public:
    // `on_end` is called from the message loop, and should only post a message.
    static OLESTATUS OleActivate(const OleObject& object, std::string_view name, std::function<void()> on_end,
        std::unique_ptr<OleSession>& session);

    ~OleSession();
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

    // The bytes as the server has left them.
    OLESTATUS take_back(std::string& native) const;

private:
    OleSession() = default;
    void stop_watching();

    std::string folder_;
    std::string file_;
    int ended_ = -1; // readable once the server has ended
};

} // namespace kv
