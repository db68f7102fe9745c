/* The interface of an import plug-in, which reads one kind of file into rows of text items.
 *
 * Files with the extension "xyz" are read by the module libkvixyz03.so in the installation's lib
 * folder. It exports the four functions below. After import_begin the first wanted row is current;
 * its items are read in order, and import_next_row moves on whether or not all were read.
 */
#ifndef KORVANE_IMPORT_H
#define KORVANE_IMPORT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Any other result of import_begin or import_get_item ends the import and is passed to the script. */
enum {
    KV_IMPORT_OK = 0,
    KV_IMPORT_NO_ROW = -1,     /* the end of the input, or the first row does not exist */
    KV_IMPORT_END_OF_ROW = -2, /* from import_get_item */
    KV_IMPORT_CANNOT_OPEN = -5,
    KV_IMPORT_BAD_FORMAT = -7 /* the file is not of this kind, or it is damaged */
};

typedef struct KvImportContext {
    /* Set by the caller. Rows and columns count from 1. Only first_row has to be honoured: the
     * caller drops unwanted columns and stops after the last row. */
    const char* source; /* the file's name, ready for fopen */
    int32_t first_row;
    int32_t last_row;
    int16_t first_target_column;
    int16_t first_source_column;
    int16_t last_source_column;
    uint16_t window;        /* of the control that imports */
    char decimal_separator; /* to be used in the text of numbers */

    /* Set by import_get_item: UTF-8 or Windows-1252 text, as a user would type the value. It stays
     * the plug-in's, and must be valid until the next call. */
    const char* item;

    /* The plug-in's own; null before import_begin. */
    void* state;
} KvImportContext;

typedef int32_t KvImportFunction(KvImportContext* context);

KvImportFunction import_begin;
KvImportFunction import_next_row;
KvImportFunction import_get_item;
/* Called once after import_begin, even when that failed. Its result is not used. */
KvImportFunction import_end;

#ifdef __cplusplus
}
#endif

#endif
