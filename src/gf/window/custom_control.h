// What a dialog editor asks of the Gridform in order to offer it as a custom control.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace kv {

struct CTLTYPE {
    int type = 0;
    SIZE default_size; // in dialog units
    uint32_t default_style = 0;
    std::string description;
};

struct CTLINFO {
    int version = 0;
    std::string class_name;
    std::string title;
    std::vector<CTLTYPE> types;
};

struct CTLSTYLE {
    RECT place;
    int id = 0;
    uint32_t style = 0;
    std::string class_name;
    std::string title; // "library(name)" of the definition
};

CTLINFO GFCONTROLINFO();

// Lets the user edit the title, the border and the scroll bars. Only OK changes the record, and answers true.
bool GFCONTROLSTYLE(HWND parent, CTLSTYLE& record);
LRESULT GFCONTROLSTYLEDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

// Those three style bits as a resource script writes them.
std::string GFCONTROLFLAGS(uint32_t style);

} // namespace kv
