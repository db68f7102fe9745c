/* The interface of a library of VBX controls: native shared objects that offer control classes to
 * VBX user objects.
 *
 * A user object names the library in LibraryName ("kvdial.vbx" is libkvdial.so in the installation's
 * folder) and one of its classes in ClassName. When the library is loaded the host calls KVINITCC, if
 * the library has it, and then VBINITCC, during which the library registers a model for each class.
 * VBTERMCC, if present, is called before the library is freed.
 *
 * A model describes the control: its procedure, the size of the data block that each control gets,
 * and lists of properties and events. The host keeps the script's variables of the user object equal
 * to the properties, turns events into the object's events and shows the properties in its style
 * dialog. Standard properties and events are listed by id, as KV_VBX_STD_PROPERTY(id), the id's
 * complement; all other entries point at descriptions. The model and everything it points at must
 * outlive the library's use.
 *
 * A control reaches the host through the table of KvVbxHost: the 94 functions of `vb` in their fixed
 * order, the window and painting services of `windows` (korvane/user_object.h), and draw_picture. Every call is
 * made on the application's one thread; calls nest, since an event's script may change properties.
 * All text is Windows-1252.
 */
#ifndef KORVANE_VBX_H
#define KORVANE_VBX_H

#include "korvane/user_object.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KvVbxControlRecord* KvVbxControl;
typedef uint32_t KvVbxHsz;   /* a string the host keeps; 0 is none */
typedef uint32_t KvVbxHlstr; /* counted bytes the host keeps; 0 is none */
typedef uint16_t KvVbxPic;   /* a picture the host keeps; 0 is none */

/* Data types, the low byte of a property's flags. */
enum {
    KV_VBX_DT_HSZ = 1, /* a KvVbxHsz in the data block; a set passes the text's address */
    KV_VBX_DT_SHORT = 2,
    KV_VBX_DT_LONG = 3,
    KV_VBX_DT_BOOL = 4,
    KV_VBX_DT_COLOR = 5,
    KV_VBX_DT_ENUM = 6, /* values 0, 1, ... described by enum_list */
    KV_VBX_DT_REAL = 7, /* a float's bits */
    KV_VBX_DT_XPOS = 8,
    KV_VBX_DT_XSIZE = 9,
    KV_VBX_DT_YPOS = 10,
    KV_VBX_DT_YSIZE = 11,
    KV_VBX_DT_PICTURE = 12 /* a KvVbxPic */
};

/* The other bits of a property's flags. */
#define KV_VBX_PF_ARRAY (1u << 8)
#define KV_VBX_PF_SET_DATA (1u << 9) /* a set stores into the data block */
#define KV_VBX_PF_SET_MSG (1u << 10) /* and then sends KV_VBXM_SETPROPERTY */
#define KV_VBX_PF_NO_SHOW (1u << 11)
#define KV_VBX_PF_NO_RUNTIME_WRITE (1u << 12)
#define KV_VBX_PF_GET_DATA (1u << 13)
#define KV_VBX_PF_GET_MSG (1u << 14)
#define KV_VBX_PF_SET_CHECK (1u << 15) /* a new value is first offered by KV_VBXM_CHECKPROPERTY */
#define KV_VBX_PF_SAVE_DATA (1u << 16)
#define KV_VBX_PF_SAVE_MSG (1u << 17)
#define KV_VBX_PF_GET_TEXT_MSG (1u << 18) /* the style dialog asks for the text by KV_VBXM_GETPROPERTYTEXT */
#define KV_VBX_PF_UPDATE_ON_EDIT (1u << 19)
#define KV_VBX_PF_EDITABLE (1u << 20)
#define KV_VBX_PF_PRE_HWND (1u << 21) /* set from the script before the window exists */
#define KV_VBX_PF_DEFAULT_VALUE (1u << 22)
#define KV_VBX_PF_NO_INIT_DEFAULT (1u << 23)

typedef struct KvVbxProperty {
    const char* name;
    uint32_t flags;       /* data type | KV_VBX_PF_ bits */
    uint16_t data_offset; /* of the value in the control's data block */
    uint8_t data_info;    /* 0, or a value packed into bits: shift in the low nibble, mask in the high */
    int32_t default_value;
    const char* enum_list; /* of a KV_VBX_DT_ENUM: "0 - Off\0" "1 - On\0" "\0" */
} KvVbxProperty;

/* An array property is set and read only by message, with the address of one of these in place of
 * the value; the element counts from 1. A read past the end answers KV_VBX_END_OF_ARRAY. */
typedef struct KvVbxElement {
    intptr_t value;
    int32_t element;
} KvVbxElement;

/* Standard properties. */
enum {
    KV_VBX_PROP_NAME = 0,
    KV_VBX_PROP_INDEX = 1,
    KV_VBX_PROP_BACK_COLOR = 3,
    KV_VBX_PROP_TEXT_COLOR = 4,
    KV_VBX_PROP_X = 5,
    KV_VBX_PROP_Y = 6,
    KV_VBX_PROP_WIDTH = 7,
    KV_VBX_PROP_HEIGHT = 8,
    KV_VBX_PROP_ENABLED = 9,
    KV_VBX_PROP_VISIBLE = 10,
    KV_VBX_PROP_POINTER = 11,
    KV_VBX_PROP_CAPTION = 12,
    KV_VBX_PROP_FACE_NAME = 13,
    KV_VBX_PROP_BOLD = 14,
    KV_VBX_PROP_ITALIC = 15,
    KV_VBX_PROP_STRIKEOUT = 16,
    KV_VBX_PROP_UNDERLINE = 17,
    KV_VBX_PROP_TEXT_SIZE = 18,
    KV_VBX_PROP_TAB_ORDER = 19,
    KV_VBX_PROP_PARENT = 20,
    KV_VBX_PROP_DRAG_MODE = 21,
    KV_VBX_PROP_DRAG_ICON = 22,
    KV_VBX_PROP_BORDER_OFF = 23,
    KV_VBX_PROP_TAB_STOP = 24,
    KV_VBX_PROP_TAG = 25,
    KV_VBX_PROP_TEXT = 27,
    KV_VBX_PROP_BORDER_ON = 28,
    KV_VBX_PROP_LAST = 28
};

#define KV_VBX_STD_PROPERTY(id) ((const KvVbxProperty*)~(uintptr_t)(id))

/* Types of event parameters. */
enum {
    KV_VBX_EP_SHORT = 1,
    KV_VBX_EP_LONG = 2,
    KV_VBX_EP_REAL = 3,   /* float */
    KV_VBX_EP_DOUBLE = 4, /* double */
    KV_VBX_EP_OPAQUE = 5, /* eight bytes that are no number */
    KV_VBX_EP_HLSTR = 6,  /* a KvVbxHlstr */
    KV_VBX_EP_HLSTR_OUT = 7
};

#define KV_VBX_EF_NO_UNLOAD 1u

typedef struct KvVbxEvent {
    const char* name;
    uint16_t parameter_count;
    const uint16_t* parameter_types; /* KV_VBX_EP_, the first parameter first */
    uint32_t flags;
} KvVbxEvent;

/* Standard events; their parameters are all KV_VBX_EP_LONG. */
enum {
    KV_VBX_EVENT_CLICK = 0,
    KV_VBX_EVENT_DOUBLE_CLICK = 1,
    KV_VBX_EVENT_DRAG_DROP = 2,
    KV_VBX_EVENT_DRAG_OVER = 3,
    KV_VBX_EVENT_GOT_FOCUS = 4,
    KV_VBX_EVENT_KEY_DOWN = 5,  /* key code, shift */
    KV_VBX_EVENT_KEY_PRESS = 6, /* character */
    KV_VBX_EVENT_KEY_UP = 7,
    KV_VBX_EVENT_LOST_FOCUS = 8,
    KV_VBX_EVENT_MOUSE_DOWN = 9, /* button, shift, x, y */
    KV_VBX_EVENT_MOUSE_MOVE = 10,
    KV_VBX_EVENT_MOUSE_UP = 11,
    KV_VBX_EVENT_LAST = 11
};

#define KV_VBX_STD_EVENT(id) ((const KvVbxEvent*)~(uintptr_t)(id))

/* An event's parameters, as passed to fire_event: one slot for each, pointing at the value. A custom
 * event's slots hold the last parameter first; a standard event's hold them in order. */

/* The messages that the host sends a control procedure, besides the window's own. */
enum {
    KV_VBXM_CREATED = 4096,
    KV_VBXM_LOADED = 4097,
    KV_VBXM_INITIALIZE = 4098,      /* before the window exists */
    KV_VBXM_GETPROPERTY = 4099,     /* word: the property's index; detail: an intptr_t* for the value */
    KV_VBXM_CHECKPROPERTY = 4100,   /* detail: the new value; a nonzero answer refuses it */
    KV_VBXM_SETPROPERTY = 4101,     /* detail: the new value, already stored if KV_VBX_PF_SET_DATA */
    KV_VBXM_GETPROPERTYTEXT = 4104, /* detail: a KvVbxHsz* for a new one of the value as shown */
    KV_VBXM_LISTCHOICES = 4105,     /* detail: the style dialog's combo box; answer it, 0, or a pop-up */
    KV_VBXM_FOCUS = 4110,           /* posted to the parent */
    KV_VBXM_DRAGOVER = 4111,
    KV_VBXM_DRAGDROP = 4112,
    KV_VBXM_METHOD = 4113,     /* word: KV_VBX_METHOD_; detail: int32_t[] of the count and the arguments */
    KV_VBXM_REFLECTED = 0x2000 /* added to a parent's message about the control */
};

enum {
    KV_VBX_METHOD_ADD_ITEM = 1,    /* the item's KvVbxHsz, and for an insert its index from 1 */
    KV_VBX_METHOD_REMOVE_ITEM = 2, /* index from 1 */
    KV_VBX_METHOD_REFRESH = 3,
    KV_VBX_METHOD_MOVE = 4,
    KV_VBX_METHOD_DRAG = 5
};

/* Errors that a control answers. */
enum { KV_VBX_END_OF_ARRAY = 381, KV_VBX_NO_SUCH_METHOD = 421 };

/* Model flags. */
#define KV_VBX_MODEL_ARROWS 0x01u
#define KV_VBX_MODEL_FOCUS_OK 0x02u
#define KV_VBX_MODEL_MNEMONIC 0x04u
#define KV_VBX_MODEL_CHILDREN_OK 0x08u
#define KV_VBX_MODEL_INIT_MSG 0x10u /* send KV_VBXM_INITIALIZE */
#define KV_VBX_MODEL_LOAD_MSG 0x20u /* send KV_VBXM_CREATED and KV_VBXM_LOADED */
#define KV_VBX_MODEL_DESIGN_INTERACT 0x40u

typedef intptr_t KvVbxProcedure(
    KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail);

typedef struct KvVbxModel {
    uint16_t version;
    uint32_t flags;
    KvVbxProcedure* procedure; /* passes what it leaves to vb->default_procedure */
    uint16_t class_style;
    uint32_t window_style;
    uint16_t extra_bytes; /* of each control's data block, which starts zeroed */
    uint16_t palette_id;
    const char* default_name;
    const char* class_name;
    const char* parent_class_name;          /* a window class whose procedure ends the default processing, or null */
    const KvVbxProperty* const* properties; /* ended by a null entry */
    const KvVbxEvent* const* events;        /* ended by a null entry */
    uint8_t default_property;
    uint8_t default_event;
} KvVbxModel;

/* kind: 0 none, 1 bitmap, 2 metafile, 3 icon. */
typedef struct KvVbxPicture {
    uint8_t kind;
    uint16_t handle;
    uint16_t metafile_extent[2];
} KvVbxPicture;

typedef intptr_t KvVbxModal(KvWindow owner, intptr_t parameter);

/* The host's functions, in their fixed order. Those marked "0" answer 0 and do nothing else. */
typedef struct KvVbxCallbacks {
    int (*register_model)(void* module, const KvVbxModel* model);
    void* (*control_data)(KvVbxControl control);
    KvVbxProcedure* default_procedure;
    int (*fire_event)(KvVbxControl control, unsigned event, void** parameters);
    intptr_t (*set_control_property)(KvVbxControl control, unsigned property, intptr_t value);
    intptr_t (*get_control_property)(KvVbxControl control, unsigned property, void* value);
    KvVbxHsz (*create_hsz)(const char* text);
    void (*destroy_hsz)(KvVbxHsz hsz);
    const char* (*deref_hsz)(KvVbxHsz hsz);
    const char* (*lock_hsz)(KvVbxHsz hsz);
    void (*unlock_hsz)(KvVbxHsz hsz);
    KvWindow (*control_window)(KvVbxControl control);
    int (*recreate_control_window)(KvVbxControl control);
    const KvVbxModel* (*control_model)(KvVbxControl control);
    intptr_t (*send_control_message)(KvVbxControl control, unsigned message, uint16_t word, intptr_t detail);
    int (*read_form_file)(intptr_t file, void* data, unsigned size);        /* 0 */
    int (*write_form_file)(intptr_t file, const void* data, unsigned size); /* 0 */
    intptr_t (*super_procedure)(KvVbxControl control, unsigned message, uint16_t word, intptr_t detail);
    int (*mode)(void); /* 1 design, 2 run */
    uint16_t (*host_instance)(void);
    KvVbxHlstr (*create_hlstr)(const void* bytes, unsigned length);
    int (*set_hlstr)(KvVbxHlstr* hlstr, const void* bytes, unsigned length);
    void (*destroy_hlstr)(KvVbxHlstr hlstr);
    char* (*deref_hlstr)(KvVbxHlstr hlstr);
    unsigned (*hlstr_length)(KvVbxHlstr hlstr);
    KvVbxControl (*window_control)(KvWindow window);
    int32_t (*x_pixels_to_twips)(int16_t pixels);
    int32_t (*y_pixels_to_twips)(int16_t pixels);
    int16_t (*x_twips_to_pixels)(int32_t twips);
    int16_t (*y_twips_to_pixels)(int32_t twips);
    int (*read_basic_file)(intptr_t file, void* data, unsigned size);        /* 0 */
    int (*write_basic_file)(intptr_t file, const void* data, unsigned size); /* 0 */
    KvVbxPic (*alloc_pic)(const KvVbxPicture* picture);
    void (*free_pic)(KvVbxPic pic);
    KvVbxPic (*get_pic)(KvVbxPic pic, KvVbxPicture* picture);
    KvVbxPic (*ref_pic)(KvVbxPic pic);
    int (*pic_from_clipboard)(KvVbxPic* pic, unsigned format, intptr_t data, unsigned kind); /* -1 */
    int (*set_error_message)(int error, const char* text);
    void (*application_title)(char* buffer, unsigned size);
    /* Runs the control's own modal window, owned by the active window. */
    intptr_t (*run_modal)(KvVbxModal* modal, intptr_t parameter);
    int (*seek_form_file)(intptr_t file, int32_t offset);      /* 0 */
    int (*rel_seek_form_file)(intptr_t file, int32_t offset);  /* 0 */
    char* (*control_name)(KvVbxControl control, char* buffer); /* buffer: at least 41 bytes */
    void (*reserved0)(void);
    void (*reserved1)(void);
    void (*reserved2)(void);
    void (*reserved3)(void);
    int (*host_version_old)(void);
    int (*link_post_advise)(KvVbxControl control);                                 /* 0 */
    int (*paste_link_ok)(intptr_t data, KvVbxControl control);                     /* 0 */
    int (*dirty_form)(KvVbxControl control);                                       /* the script's variables catch up */
    int (*set_control_flags)(KvVbxControl control, uint32_t mask, uint32_t value); /* 0 */
    void (*palette_changed)(KvVbxControl control);
    KvVbxPic (*alloc_pic_ex)(const KvVbxPicture* picture, unsigned version);       /* 0 */
    KvVbxPic (*get_pic_ex)(KvVbxPic pic, KvVbxPicture* picture, unsigned version); /* 0 */
    uint32_t (*translate_color)(KvVbxControl control, uint32_t color);
    KvVbxControl (*captured_control)(void);
    void (*set_capture)(KvVbxControl control);
    void (*release_capture)(void);
    KvVbxControl (*find_control)(KvVbxControl control, const char* name); /* 0 */
    void (*z_order)(KvVbxControl control, int to_front);
    void (*move_control)(KvVbxControl control, const KvRect* place, int repaint);
    void (*control_rect)(KvVbxControl control, KvRect* place);
    void (*rect_in_container)(KvVbxControl control, KvRect* place);
    void (*client_rect)(KvVbxControl control, KvRect* place);
    void (*client_to_screen)(KvVbxControl control, int* xy);
    void (*screen_to_client)(KvVbxControl control, int* xy);
    int (*is_control_visible)(KvVbxControl control);
    int (*is_control_enabled)(KvVbxControl control);
    void (*invalidate_rect)(KvVbxControl control, const KvRect* place, int erase);
    void (*update_control)(KvVbxControl control);
    int (*coerce_variant)(void* variant, unsigned type, void* value);            /* 0 */
    int (*variant_type)(const void* variant);                                    /* 0 */
    int (*variant_value)(const void* variant, void* value);                      /* 0 */
    int (*set_variant_value)(void* variant, unsigned type, const void* value);   /* 0 */
    int (*get_hlstr)(KvVbxHlstr hlstr, void* buffer, unsigned size);             /* 0 */
    int (*resize_hlstr)(KvVbxHlstr hlstr, unsigned length);                      /* 0 */
    char* (*deref_hlstr_length)(KvVbxHlstr hlstr, unsigned* length);             /* 0 */
    char* (*deref_zero_terminated_hlstr)(KvVbxHlstr hlstr);                      /* 0 */
    KvVbxHlstr (*create_temp_hlstr)(const void* bytes, unsigned length);         /* 0 */
    void* (*array_element)(void* array, unsigned count, const int16_t* indexes); /* 0 */
    int32_t (*array_bounds)(void* array, unsigned dimension);                    /* 0 */
    unsigned (*array_element_size)(void* array);                                 /* 0 */
    void* (*array_first_element)(void* array);                                   /* 0 */
    unsigned (*array_index_count)(void* array);                                  /* 0 */
    void (*runtime_error)(int error);
    int (*format)(const void* value, unsigned type, const char* picture, char* buffer, unsigned size); /* 0 */
    int (*save_fp_state)(void* state);                                                                 /* 0 */
    void (*restore_fp_state)(void* state);
    void (*link_make_item_name)(KvVbxControl control, char* buffer);
    int (*seek_basic_file)(intptr_t file, int32_t offset);     /* 0 */
    int (*rel_seek_basic_file)(intptr_t file, int32_t offset); /* 0 */
    intptr_t (*data_source_control)(intptr_t control, intptr_t field);
    int (*host_version)(void); /* 256 */
} KvVbxCallbacks;

typedef struct KvVbxHost {
    int version; /* 1 */
    const KvVbxCallbacks* vb;
    const KvUserObjectHost* windows; /* register_class and notify_parent are of no use to a control */
    /* Draws a picture that the control holds at its own size, with its top-left corner at the
     * place's, and clipped to the place. A picture that is none, or not the host's, draws nothing. */
    void (*draw_picture)(KvCanvas canvas, KvVbxPic picture, KvRect place);
} KvVbxHost;

/* The entries. Each answers 0 to refuse the load. */
typedef intptr_t KvVbxSetRefresh(KvVbxControl control, int flag);
typedef int KvVbxKorvaneInit(unsigned version, int host_value, KvVbxSetRefresh* set_refresh);
typedef int KvVbxInit(unsigned version, int host_value, const KvVbxHost* host);
typedef void KvVbxTerm(void);

KvVbxKorvaneInit KVINITCC; /* optional: version 768 */
KvVbxInit VBINITCC;        /* version 256 */
KvVbxTerm VBTERMCC;        /* optional */

#ifdef __cplusplus
}
#endif

#endif
