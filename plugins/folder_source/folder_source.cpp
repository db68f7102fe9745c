// A source-management system over a plain folder: every registered entry is a file of the folder,
// named as the entry, holding the text last registered, checked in or synchronized; "history.txt"
// records each operation, one a line, and "directory.txt" is the directory that SMS_List writes.
//
// The folder is $KORVANE_SOURCE_FOLDER, or "source" under $XDG_DATA_HOME/korvane; the current user
// is $KORVANE_SOURCE_USER when set. Entry names that could leave the folder are refused.
#include "korvane/source_management.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Repository {
    fs::path folder;
};

// Answers null for a null context and for one that SMS_Terminate has cleared, so callers that
// touch the folder test the result first.
Repository* repository(PlSourceContext* context)
{
    return context ? static_cast<Repository*>(context->plugin_data) : nullptr;
}

fs::path default_folder()
{
    // A variable that is set but empty counts as unset and the next one is tried.
    // XDG_DATA_HOME=/data alone gives /data/korvane/source; without HOME the last choice is
    // relative to the current directory.
    if (const char* folder = std::getenv("KORVANE_SOURCE_FOLDER"); folder && *folder)
        return folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "korvane" / "source";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local" / "share" / "korvane" / "source";
}

// Only a plain file name: letters, digits, "_", "-", "$", "#", "%", "@" and one period.
bool is_entry_name(const char* entry)
{
    if (!entry || !*entry || std::strlen(entry) > 64)
        return false;
    int periods = 0;
    for (const char* c = entry; *c; ++c) {
        if (*c == '.')
            ++periods;
        else if (!std::isalnum(static_cast<unsigned char>(*c)) && !std::strchr("_-$#%@", *c))
            return false;
    }
    // The character test has already ruled out slashes, so "a.txt" passes while "a", ".txt", ".."
    // and "a.b.txt" are refused.
    return periods == 1 && entry[0] != '.';
}

void record(Repository& repository, const char* what, const char* entry)
{
    // Opened for appending and closed again on return, so no history file stays open between
    // operations.
    std::ofstream history(repository.folder / "history.txt", std::ios::app | std::ios::binary);
    history << what << ' ' << entry << '\n';
}

// Writes the text beside the target and renames it into place, so the old content stays until the
// new file is ready to replace it. A false answer tells callers not to record the operation.
bool store(Repository& repository, const char* entry, const char* text, uint32_t length)
{
    if (!is_entry_name(entry) || (!text && length > 0))
        return false;
    // One closing zero byte counted in the length is not part of the text: "abc" passed with
    // length 4 is stored as 3 bytes.
    if (length > 0 && text[length - 1] == '\0')
        --length;
    const fs::path target = repository.folder / entry;
    // The added suffix gives the name a second period, so is_entry_name refuses it: it cannot
    // clash with an entry, and SMS_List skips it if one is left behind.
    const fs::path partial = repository.folder / (std::string(entry) + ".partial");
    {
        // The inner block closes the stream, which flushes it, before the rename below.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(text, length);
        if (!file)
            return false;
    }
    std::error_code error;
    fs::rename(partial, target, error);
    return !error;
}

} // namespace

extern "C" {

int SMS_Initialize(PlSourceContext* context)
{
    if (!context)
        return 0;
    // The context owns this object through plugin_data until SMS_Terminate deletes it.
    auto* opened = new Repository{default_folder()};
    std::error_code error;
    fs::create_directories(opened->folder, error);
    // This test decides the outcome, whatever create_directories reported: a folder that already
    // exists is as good as a new one.
    if (!fs::is_directory(opened->folder)) {
        delete opened;
        return 0;
    }
    context->plugin_data = opened;
    if (const char* user = std::getenv("KORVANE_SOURCE_USER"); user && *user) {
        // strncpy leaves no ending zero when the name fills the space, hence the next line.
        std::strncpy(context->user_id, user, sizeof context->user_id - 1);
        context->user_id[sizeof context->user_id - 1] = '\0';
    }
    return 1;
}

int SMS_Connect(PlSourceContext* context)
{
    return repository(context) ? 1 : 0;
}

// Only adds a line to the history; the entry's file is neither read nor locked.
void SMS_CheckOut(PlSourceContext* context, const char* entry)
{
    if (Repository* open = repository(context); open && is_entry_name(entry))
        record(*open, "check-out", entry);
}

// There is no result to return, so a refused or failed store shows only in the lack of a
// "check-in" line.
void SMS_CheckIn(PlSourceContext* context, const char* entry, const char* text, uint32_t length)
{
    if (Repository* open = repository(context); open && store(*open, entry, text, length))
        record(*open, "check-in", entry);
}

void SMS_CheckClear(PlSourceContext* context, const char* entry)
{
    if (Repository* open = repository(context); open && is_entry_name(entry))
        record(*open, "check-clear", entry);
}

int SMS_Register(PlSourceContext* context, const char* entry, const char* text, uint32_t length, const char*)
{
    Repository* open = repository(context);
    if (!open || !store(*open, entry, text, length))
        return 0;
    record(*open, "register", entry);
    return 1;
}

void SMS_RegisterClear(PlSourceContext* context, const char* entry)
{
    Repository* open = repository(context);
    if (!open || !is_entry_name(entry))
        return;
    std::error_code error;
    // The error code keeps remove from throwing; a file that is already gone is no obstacle.
    fs::remove(open->folder / entry, error);
    record(*open, "unregister", entry);
}

void SMS_RegisterSync(PlSourceContext* context, const char*, const char* entry, const char* text, uint32_t length)
{
    if (Repository* open = repository(context); open && store(*open, entry, text, length))
        record(*open, "synchronize", entry);
}

void SMS_List(PlSourceContext* context)
{
    Repository* open = repository(context);
    if (!open)
        return;
    std::ofstream directory(open->folder / "directory.txt", std::ios::binary | std::ios::trunc);
    for (const auto& file : fs::directory_iterator(open->folder)) {
        const std::string name = file.path().filename().string();
        // The two bookkeeping files have valid entry names themselves, so they are left out by
        // name. The lines follow the iterator's order, which is unspecified.
        if (file.is_regular_file() && is_entry_name(name.c_str()) && name != "history.txt" && name != "directory.txt")
            directory << name << '\n';
    }
}

// Nothing to close: each operation opens and closes its own files.
void SMS_Disconnect(PlSourceContext*) {}

void SMS_Terminate(PlSourceContext* context)
{
    // Deleting null does nothing, so a second call, or one after a failed SMS_Initialize that left
    // plugin_data null, is harmless.
    delete repository(context);
    if (context)
        context->plugin_data = nullptr;
}

} // extern "C"
