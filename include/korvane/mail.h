/* The interface of a mail provider: a module with the twelve entries below, loaded by the name
 * that WIN.INI gives in [Mail] Provider (see docs/reference/mail-provider.md).
 *
 * Texts are Windows-1252 and zero-terminated. What the caller passes is valid for the call only.
 * Records that the provider returns stay its own until the caller hands them to MAPIFreeBuffer,
 * which frees a record with everything it points to. A provider keeps no password.
 */
#ifndef KORVANE_MAIL_H
#define KORVANE_MAIL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t KvMailSession; /* never 0 */
typedef uintptr_t KvMailParent; /* a window to own dialogs; 0 for none */

enum {
    KV_MAIL_SUCCESS = 0,
    KV_MAIL_USER_ABORT = 1,
    KV_MAIL_FAILURE = 2,
    KV_MAIL_LOGON_FAILURE = 3,
    KV_MAIL_DISK_FULL = 4,
    KV_MAIL_INSUFFICIENT_MEMORY = 5,
    KV_MAIL_TOO_MANY_SESSIONS = 8,
    KV_MAIL_TOO_MANY_FILES = 9,
    KV_MAIL_TOO_MANY_RECIPIENTS = 10,
    KV_MAIL_ATTACHMENT_NOT_FOUND = 11,
    KV_MAIL_ATTACHMENT_OPEN_FAILURE = 12,
    KV_MAIL_ATTACHMENT_WRITE_FAILURE = 13,
    KV_MAIL_UNKNOWN_RECIPIENT = 14,
    KV_MAIL_BAD_RECIPIENT_TYPE = 15,
    KV_MAIL_NO_MESSAGES = 16,
    KV_MAIL_INVALID_MESSAGE = 17,
    KV_MAIL_INVALID_SESSION = 19
};

/* Flags of the calls. */
enum {
    KV_MAIL_LOGON_UI = 0x0001,
    KV_MAIL_NEW_SESSION = 0x0002,
    KV_MAIL_DIALOG = 0x0008,
    KV_MAIL_UNREAD_ONLY = 0x0020,
    KV_MAIL_ENVELOPE_ONLY = 0x0040,
    KV_MAIL_PEEK = 0x0080, /* leave the message unread */
    KV_MAIL_BODY_AS_FILE = 0x0200,
    KV_MAIL_NO_MODIFY = 0x0400,
    KV_MAIL_SUPPRESS_ATTACHMENTS = 0x0800,
    KV_MAIL_FORCE_DOWNLOAD = 0x1000
};

/* Recipient classes. */
enum { KV_MAIL_ORIGINATOR = 0, KV_MAIL_TO = 1, KV_MAIL_CC = 2, KV_MAIL_BCC = 3 };

/* Message flags. */
enum { KV_MAIL_UNREAD = 1, KV_MAIL_RECEIPT_REQUESTED = 2, KV_MAIL_SENT = 4 };

/* Attachment flags. */
enum { KV_MAIL_OLE = 1, KV_MAIL_OLE_STATIC = 2 };

/* The room that MAPIFindNext and MAPISaveMail have for a message identifier, its zero included. */
#define KV_MAIL_ID_SIZE 200

typedef struct KvMailRecipient {
    uint32_t reserved;
    uint32_t recipient_class;
    const char* name;
    const char* address; /* "smtp:user@host", or the bare address */
    uint32_t entry_id_size;
    const void* entry_id;
} KvMailRecipient;

typedef struct KvMailFile {
    uint32_t reserved;
    uint32_t flags;
    uint32_t position;     /* in the note text, or 0xFFFFFFFF */
    const char* path_name; /* the file to attach, or that holds a received attachment */
    const char* file_name; /* the name the reader sees; the path's own name when empty */
    const void* file_type;
} KvMailFile;

typedef struct KvMailMessage {
    uint32_t reserved;
    const char* subject;
    const char* note_text;
    const char* message_type;
    const char* date_received; /* "YYYY/MM/DD HH:MM" */
    const char* conversation_id;
    uint32_t flags;
    KvMailRecipient* originator;
    uint32_t recipient_count;
    KvMailRecipient* recipients;
    uint32_t file_count;
    KvMailFile* files;
} KvMailMessage;

/* A mail as the user leaves it in the host's dialog for writing one. Addresses are as typed, with commas or
 * semicolons between them. */
typedef struct KvMailDraft {
    const char* to;
    const char* cc;
    const char* bcc;
    const char* subject;
    const char* note_text;
    uint32_t file_count;
    const char* const* paths; /* the documents attached */
} KvMailDraft;

/* What the host offers a provider for its dialogs. Owners are windows as KvMailParent gives them; 0
 * means the active window. */
typedef struct KvMailHost {
    /* Asks for one line of text. `answer` holds the text to start with and has `room` bytes, its
     * zero included. A secret is not shown as it is typed. 1 when accepted, 0 when cancelled. */
    int32_t (*ask_text)(
        KvMailParent parent, const char* caption, const char* prompt, char* answer, uint32_t room, int32_t secret);
    /* Shows a text until the user closes it. */
    void (*show_text)(KvMailParent parent, const char* caption, const char* text);
    /* Lets the user write a mail: recipients, copies, blind copies, subject, text and the documents attached, which the
     * user may add to and take from. `draft` holds what to start with. Send hands the mail to `send`, for that call
     * only, and ends the dialog with its answer; Cancel ends it with KV_MAIL_USER_ABORT. */
    uint32_t (*compose)(KvMailParent parent, const char* caption, const KvMailDraft* draft,
        uint32_t (*send)(void* context, const KvMailDraft* mail), void* context);
} KvMailHost;

/* Optional: a provider with dialogs exports it, and the host calls it once after loading, before any
 * other entry. The record stays valid while the provider is loaded. */
void kv_mail_set_host(const KvMailHost* host);

uint32_t MAPILogon(KvMailParent parent, const char* profile, const char* password, uint32_t flags, uint32_t reserved,
    KvMailSession* session);
uint32_t MAPILogoff(KvMailSession session, KvMailParent parent, uint32_t flags, uint32_t reserved);
uint32_t MAPISendMail(
    KvMailSession session, KvMailParent parent, const KvMailMessage* message, uint32_t flags, uint32_t reserved);
uint32_t MAPISendDocuments(
    KvMailParent parent, const char* delimiters, const char* paths, const char* file_names, uint32_t reserved);
/* Writes the identifier of the message after `seed` (the first with none) into `id`. */
uint32_t MAPIFindNext(KvMailSession session, KvMailParent parent, const char* message_type, const char* seed,
    uint32_t flags, uint32_t reserved, char* id);
uint32_t MAPIReadMail(KvMailSession session, KvMailParent parent, const char* id, uint32_t flags, uint32_t reserved,
    KvMailMessage** message);
/* Replaces the message `id`, or stores a new one when `id` is empty; `id` then holds its identifier. */
uint32_t MAPISaveMail(KvMailSession session, KvMailParent parent, const KvMailMessage* message, uint32_t flags,
    uint32_t reserved, char* id);
uint32_t MAPIDeleteMail(KvMailSession session, KvMailParent parent, const char* id, uint32_t flags, uint32_t reserved);
uint32_t MAPIFreeBuffer(void* memory);
uint32_t MAPIAddress(KvMailSession session, KvMailParent parent, const char* caption, uint32_t edit_fields,
    const char* labels, uint32_t recipient_count, const KvMailRecipient* recipients, uint32_t flags, uint32_t reserved,
    uint32_t* new_count, KvMailRecipient** new_recipients);
uint32_t MAPIDetails(
    KvMailSession session, KvMailParent parent, const KvMailRecipient* recipient, uint32_t flags, uint32_t reserved);
uint32_t MAPIResolveName(KvMailSession session, KvMailParent parent, const char* name, uint32_t flags,
    uint32_t reserved, KvMailRecipient** recipient);

#ifdef __cplusplus
}
#endif

#endif
