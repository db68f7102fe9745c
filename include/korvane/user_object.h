/* The interface of a library that provides the windows of external user objects.
 *
 * A user object names the library in LibraryName and one of its window classes in ClassName. The
 * library exports kv_user_object_init, which registers its classes through the host's table. It links
 * against nothing of Korvane's. Every call is made on the application's one thread, and all text is
 * Windows-1252.
 */
#ifndef KORVANE_USER_OBJECT_H
#define KORVANE_USER_OBJECT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t KvWindow;
typedef uint16_t KvCanvas;
typedef uint32_t KvColor; /* 0x00BBGGRR */

/* In pixels. It holds its left and top edges but not the other two. */
typedef struct KvRect {
    int left, top, right, bottom;
} KvRect;

/* The messages that most windows handle. All others arrive too, and go to default_procedure. */
enum {
    KV_WM_CREATE = 0x0001,
    KV_WM_DESTROY = 0x0002,
    KV_WM_SIZE = 0x0005,
    KV_WM_SETFOCUS = 0x0007,
    KV_WM_KILLFOCUS = 0x0008,
    KV_WM_ENABLE = 0x000A,
    KV_WM_SETTEXT = 0x000C,
    KV_WM_PAINT = 0x000F,
    KV_WM_KEYDOWN = 0x0100, /* word: the key's code */
    KV_WM_CHAR = 0x0102,    /* word: the character */
    KV_WM_TIMER = 0x0113,
    KV_WM_MOUSEMOVE = 0x0200, /* detail: the pointer's place, here and in the button messages */
    KV_WM_LBUTTONDOWN = 0x0201,
    KV_WM_LBUTTONUP = 0x0202,
    KV_WM_LBUTTONDBLCLK = 0x0203,
    KV_WM_USER = 0x0400 /* the first of the class's own, for a script's Send */
};

#define KV_POINT_X(detail) ((int16_t)((detail) & 0xFFFF))
#define KV_POINT_Y(detail) ((int16_t)(((detail) >> 16) & 0xFFFF))

/* For draw_text. */
enum { KV_TEXT_CENTER = 0x01, KV_TEXT_RIGHT = 0x02, KV_TEXT_MIDDLE = 0x24, KV_TEXT_WRAP = 0x10 };

typedef intptr_t KvWindowProcedure(KvWindow window, unsigned message, uint16_t word, intptr_t detail);
typedef void KvPainter(KvWindow window, KvCanvas canvas);

/* It stays valid for the life of the process. Later versions only add members at the end. */
typedef struct KvUserObjectHost {
    int version; /* 1 */

    /* Nonzero when done; 0 when the name is that of someone else's class. */
    int (*register_class)(const char* name, KvWindowProcedure* procedure);
    KvWindowProcedure* default_procedure;
    KvWindowProcedure* send_message;
    /* Codes 0 to 24 fire the object's events kvm_uonexternal01 to 25. The script may destroy the window. */
    void (*notify_parent)(KvWindow window, int code);

    /* One number or pointer of the class's own for each window; 0 at first. */
    intptr_t (*get_data)(KvWindow window);
    void (*set_data)(KvWindow window, intptr_t data);
    /* The object's Text, cut to fit and terminated. Answers its whole length. */
    int (*get_text)(KvWindow window, char* buffer, int size);
    uint32_t (*get_style)(KvWindow window);
    KvRect (*client_rect)(KvWindow window);

    void (*set_focus)(KvWindow window);
    void (*set_capture)(KvWindow window);                      /* 0 releases the mouse */
    void (*set_timer)(KvWindow window, unsigned milliseconds); /* 0 stops it */

    /* Asks for a KV_WM_PAINT, which is answered by calling paint. The canvas lasts for that call. */
    void (*invalidate)(KvWindow window);
    void (*paint)(KvWindow window, KvPainter* painter);
    void (*fill_rect)(KvCanvas canvas, KvRect rect, KvColor color);
    void (*draw_line)(KvCanvas canvas, int from_x, int from_y, int to_x, int to_y, KvColor color);
    void (*draw_text)(KvCanvas canvas, const char* text, KvRect rect, KvColor color, unsigned format);
} KvUserObjectHost;

/* Called before each of the library's windows is made. Answers nonzero when all is well. */
typedef int KvUserObjectInit(const KvUserObjectHost* host);

KvUserObjectInit kv_user_object_init;

#ifdef __cplusplus
}
#endif

#endif
