// The messages of Dynamic Data Exchange.
#pragma once

namespace kv {

inline constexpr unsigned WM_DDE_INITIATE = 992;
inline constexpr unsigned WM_DDE_TERMINATE = 993;
inline constexpr unsigned WM_DDE_ADVISE = 994;
inline constexpr unsigned WM_DDE_UNADVISE = 995;
inline constexpr unsigned WM_DDE_ACK = 996;
inline constexpr unsigned WM_DDE_DATA = 997;
inline constexpr unsigned WM_DDE_REQUEST = 998;
inline constexpr unsigned WM_DDE_POKE = 999;
inline constexpr unsigned WM_DDE_EXECUTE = 1000;

} // namespace kv
