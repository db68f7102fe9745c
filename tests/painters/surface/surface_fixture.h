// A painter sheet's block with the environment's contexts behind it, and controls placed on it as the
// factory makes them, for tests of what the surface writes, saves and opens.
#pragma once

#include "frame/context.h"
#include "painters/surface/editing/control_factory.h"
#include "painters/surface/object_source.h"
#include "painters/surface/records.h"

#include <memory>

namespace kv::test {

class PaintedObject {
public:
    explicit PaintedObject(KvwsPainterKind kind = KvwsPainterKind::Window, std::string library = {});
    ~PaintedObject();

    // A control placed by the tool at a place in pixels, named as given.
    KvwsControl& place(int tool, std::string_view name, RECT place);
    KvwsObjectSource source();
    std::string text() { return source().text(); }

    const std::string& library() const { return library_; }
    ObContext& objects() { return *context.ob_context; }

    SysPainterContext context;
    KvwsSheet sheet;
    KvwsMainObject& object = sheet.main_object;

private:
    std::string library_;
};

// The text with each LF as CR LF.
std::string crlf(std::string_view text);

} // namespace kv::test
