// Accelerator tables: keys that send commands.
#pragma once

#include "platform/kernel/module.h"
#include "platform/user/messages.h"

#include <span>
#include <vector>

namespace kv {

inline constexpr uint8_t FVIRTKEY = 0x01;
inline constexpr uint8_t FNOINVERT = 0x02;
inline constexpr uint8_t FSHIFT = 0x04;
inline constexpr uint8_t FCONTROL = 0x08;
inline constexpr uint8_t FALT = 0x10;

// Without FVIRTKEY the key is a character, and Ctrl+I is character 9.
struct ACCEL {
    uint8_t fVirt = 0;
    uint16_t key = 0;
    uint16_t cmd = 0;
};

HACCEL CreateAcceleratorTable(std::span<const ACCEL> entries);
bool DestroyAcceleratorTable(HACCEL table);

// A module declares its tables with add_resource.
struct AcceleratorResource {
    std::vector<ACCEL> entries;
};

// The same table each time for the same module and id, as it is a resource; none when missing.
HACCEL LoadAccelerators(HINSTANCE module, const ResourceId& id);
// Sends WM_COMMAND (code 1) or WM_SYSCOMMAND. A command that is in the window's menu first lets
// the window update that menu, and is swallowed if the item is disabled.
bool TranslateAccelerator(HWND window, HACCEL table, const MSG& message);

} // namespace kv
