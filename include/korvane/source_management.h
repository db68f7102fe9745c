/* The interface of a source-management plug-in: a module named kvXXX030, after the first three
 * letters of the vendor that the environment's profile gives in [Library] SourceVendor, with the
 * entries below. The library painter looks each entry up when it calls it; a missing one is
 * skipped. See docs/reference/source-management.md.
 *
 * Texts are Windows-1252 and zero-terminated, and valid for the call only. One context serves the
 * whole environment and is passed to every call.
 */
#ifndef KORVANE_SOURCE_MANAGEMENT_H
#define KORVANE_SOURCE_MANAGEMENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PlSourceContext {
    /* The current user as the source-management system knows it, or empty: then the
     * environment's own user id is used. Written by the plug-in. */
    char user_id[65];
    /* For the plug-in's own use; zero until it sets it. */
    void* plugin_data;
} PlSourceContext;

/* Nonzero when the plug-in is ready; called once, after loading. */
int SMS_Initialize(PlSourceContext* context);
/* Nonzero when a library painter sheet may use the plug-in; called for every new sheet. */
int SMS_Connect(PlSourceContext* context);
/* An entry was checked out of its master library ("w_main.srw"). */
void SMS_CheckOut(PlSourceContext* context, const char* entry);
/* An entry was checked in to its master library, with the text that it now holds. */
void SMS_CheckIn(PlSourceContext* context, const char* entry, const char* text, uint32_t length);
/* An entry's check-out was cleared without checking it in. */
void SMS_CheckClear(PlSourceContext* context, const char* entry);
/* Takes an entry under source management; nonzero when it did. `length` counts the closing zero. */
int SMS_Register(PlSourceContext* context, const char* entry, const char* text, uint32_t length, const char* comment);
void SMS_RegisterClear(PlSourceContext* context, const char* entry);
/* Brings the system's copy of a registered entry up to date with the library's. */
void SMS_RegisterSync(
    PlSourceContext* context, const char* library, const char* entry, const char* text, uint32_t length);
/* Shows or writes out the directory of registered entries. */
void SMS_List(PlSourceContext* context);
void SMS_Disconnect(PlSourceContext* context);
/* Called once, before the module is let go. */
void SMS_Terminate(PlSourceContext* context);

#ifdef __cplusplus
}
#endif

#endif
