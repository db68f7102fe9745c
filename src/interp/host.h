// What the interpreter needs of the layers above it. The runtime's windows attach both to a run as
// they start it (RtContext::builtins, RtContext::window_layer); without built-ins a call of one
// raises R0021, and without a window layer nobody is told anything.
#pragma once

#include "objmgr/value.h"

namespace kv {

class OtArgList;
struct DbiSession;
struct RtContext;

class RtBuiltins {
public:
    // Runs the built-in of that number. The script stops afterwards only if the run has been halted.
    virtual void FN_SYSFUNCCALL(int number, OtArgList& args) = 0;

protected:
    ~RtBuiltins() = default;
};

// The operand of SM_HALT.
enum class RtHaltMode : std::uint16_t {
    Close, // the application's close script still runs
    AtOnce,
};

class RtWindowLayer {
public:
    // A script has stored into an attribute, or into one element (from 0) of an array attribute.
    virtual void FN_FIELDUPDATE(RtContext& run, ObInstanceRef instance, int field) = 0;
    virtual void FN_FIELDITEMUPDATE(RtContext& run, ObInstanceRef instance, int field, std::int32_t element) = 0;
    // Ends the run's windows.
    virtual void FN_RTTERMINATE(RtContext& run, RtHaltMode mode) = 0;
    virtual void FN_RTSUSPEND(RtContext& run, bool suspended) = 0;
    // The number of event responses in progress.
    virtual int FN_RTRESPCNT(RtContext& run) = 0;
    // A database session is about to end: FN_RTBROADCAST tells every Gridform control to let go of it.
    virtual void release_session(RtContext& run, DbiSession& session) = 0;

protected:
    ~RtWindowLayer() = default;
};

} // namespace kv
