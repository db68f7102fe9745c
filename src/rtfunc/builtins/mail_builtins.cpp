// The mail built-ins: functions of the script's mail session object, each a call of one entry of
// the mail provider, whose records are built from the script's message, recipient and file
// structures and stored back into them.
//
// The provider is the module that WIN.INI names in [Mail] Provider. It is loaded by the first logon
// of a run and unloaded when the last session logs off or the run ends; without one every function
// answers mailFailure!. The records passed live for the call and point into strings held here.
#include "interp/arg_list.h"
#include "objmgr/array.h"
#include "objmgr/objects.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/builtins/mail_dialogs.h"
#include "rtfunc/windows/window_context.h"
#include "typedefs/system_types.h"

#include <korvane/mail.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace kv {

namespace {

// A logon loads the provider if needed and stores the session handle in the script object's
// SessionID field. The other calls get it back through session_of, whose non-zero answer also
// proves that the provider is loaded. Script structures become provider records through
// MailRecords, which owns the strings and must outlive the call; results go back through the store
// functions before the provider's buffer is freed. Each function names the provider codes that a
// script may see, and mapped turns the rest into a general failure. The last logoff drops the
// library object, which unloads the module.
constexpr std::string_view default_provider = "MAPI.DLL";

// This one list declares the pointers, binds them and checks them. A name added here becomes an
// entry that a provider must export, or the provider is refused; it also has to be declared by the
// mail header, from which its type is taken.
#define KV_MAIL_ENTRIES(X)                                                                                             \
    X(MAPILogon)                                                                                                       \
    X(MAPILogoff)                                                                                                      \
    X(MAPISendMail)                                                                                                    \
    X(MAPISendDocuments)                                                                                               \
    X(MAPIFindNext)                                                                                                    \
    X(MAPIReadMail)                                                                                                    \
    X(MAPISaveMail)                                                                                                    \
    X(MAPIDeleteMail)                                                                                                  \
    X(MAPIFreeBuffer)                                                                                                  \
    X(MAPIAddress)                                                                                                     \
    X(MAPIDetails)                                                                                                     \
    X(MAPIResolveName)

} // namespace

// Owns the loaded module and the entry pointers into it. The window context holds it through a
// shared pointer, and releasing the last owner logs off what is still open and unloads the module.
struct FnMailLibrary {
    HINSTANCE module;
    // Rises with each successful logon and falls with each successful logoff; when it reaches 0,
    // the logoff drops the library.
    int open_sessions = 0;
    std::vector<KvMailSession> sessions; // every handle a logon gave, until the provider goes
// Each member has the name and exact type of the provider function. It starts null, which is how a
// missing entry is recognised.
#define KV_MAIL_POINTER(name) decltype(&::name) name = nullptr;
    KV_MAIL_ENTRIES(KV_MAIL_POINTER)
#undef KV_MAIL_POINTER

    bool is_complete() const
    {
// Expands to "true && MAPILogon && MAPILogoff" and so on, so one null pointer makes the whole test
// false.
#define KV_MAIL_BOUND(name) &&name
        return true KV_MAIL_ENTRIES(KV_MAIL_BOUND);
#undef KV_MAIL_BOUND
    }

    ~FnMailLibrary()
    {
        // A module refused for missing entries is destroyed here too, so the logoff entry may be
        // null.
        if (MAPILogoff) {
            for (const KvMailSession session : sessions)
                MAPILogoff(session, 0, 0, 0);
        }
        // Freeing comes last because the logoff pointer leads into the module.
        FreeLibrary(module);
    }
};

namespace {

using sys::mailfile;
using sys::mailmessage;
using sys::mailrecipient;
using sys::mailsession;

// Script results, and the provider's codes that each function passes on.
enum MailCode : std::int16_t {
    // These numbers are values of the script's mailReturnCode, as is the second column of
    // code_mappings, so both must stay in step with that type.
    mail_success = 0,
    mail_failure = 1,
    mail_cancelled = 2,
    mail_no_messages = 17,
};

// Pairs a provider code with the mailReturnCode value for it.
struct CodeMapping {
    std::uint32_t provider;
    std::int16_t script;
};

// A code without a row comes out as mailFailure!. KV_MAIL_NO_MESSAGES has none because
// fn_mail_get_messages handles it before mapping.
constexpr CodeMapping code_mappings[] = {
    {KV_MAIL_SUCCESS, 0},
    {KV_MAIL_USER_ABORT, 2},
    {KV_MAIL_LOGON_FAILURE, 3},
    {KV_MAIL_DISK_FULL, 4},
    {KV_MAIL_INSUFFICIENT_MEMORY, 5},
    {KV_MAIL_TOO_MANY_SESSIONS, 7},
    {KV_MAIL_TOO_MANY_FILES, 8},
    {KV_MAIL_TOO_MANY_RECIPIENTS, 9},
    {KV_MAIL_ATTACHMENT_NOT_FOUND, 10},
    {KV_MAIL_ATTACHMENT_WRITE_FAILURE, 12},
    {KV_MAIL_UNKNOWN_RECIPIENT, 13},
};

OtValue mail_result(std::int16_t code)
{
    return OtValue::of_enum(sys::type_of<sys::mailReturnCode>, code);
}

// The provider's code as the script sees it, when the function passes it on; else mailFailure!.
OtValue mapped(std::uint32_t code, std::initializer_list<std::uint32_t> passed)
{
    // The function's own list is checked before the table, so a code that has a row can still be
    // hidden. KV_MAIL_DISK_FULL gives 4 from a send, which lists it, but 1 from a logoff, which
    // does not.
    if (std::ranges::find(passed, code) == passed.end())
        return mail_result(mail_failure);
    const auto found = std::ranges::find(code_mappings, code, &CodeMapping::provider);
    return mail_result(found == std::end(code_mappings) ? mail_failure : found->script);
}

FnMailLibrary* loaded(const OtArgList& args)
{
    // The pointer is borrowed from the context and is null while no provider is loaded; it must
    // not be kept past a logoff.
    return fn_context(args.run()).mail.get();
}

bool fn_load_mail_library(FnWindowContext& context)
{
    // A loaded provider is kept as it is, so a changed profile entry takes effect only after an
    // unload.
    if (context.mail)
        return true;
    const HINSTANCE module = LoadLibrary(GetProfileString("Mail", "Provider", default_provider));
    if (!module)
        return false;
    // The module gets its owner at once, so the early return for an incomplete provider also frees
    // it.
    auto library = std::make_shared<FnMailLibrary>();
    library->module = module;
#define KV_MAIL_BIND(name) library->name = find_entry<decltype(::name)>(module, #name);
    KV_MAIL_ENTRIES(KV_MAIL_BIND)
#undef KV_MAIL_BIND
    if (!library->is_complete())
        return false;
    // This entry is optional: a provider without it is still accepted and is not given the
    // dialogs.
    if (const auto lend_dialogs = find_entry<decltype(::kv_mail_set_host)>(module, "kv_mail_set_host"))
        lend_dialogs(&fn_mail_host());
    // The context receives the library only when it is complete, so code that finds one there can
    // call any entry without testing the pointer.
    context.mail = std::move(library);
    return true;
}

// The session's handle; 0 when it is not logged on or no provider is loaded.
KvMailSession session_of(const OtArgList& args)
{
    // A number left in SessionID does not count while no provider is loaded. Callers rely on this:
    // after a non-zero answer they dereference loaded(args) without another test.
    if (!loaded(args))
        return 0;
    return static_cast<KvMailSession>(ObjectFields(args.context(), args.object()).long_number(mailsession::SessionID));
}

// What a message record points to, held for one call.
class MailRecords {
public:
    // The pointer is good as long as this object lives, so a MailRecords must be declared in a
    // scope that encloses the provider call.
    const char* keep(std::string text) { return texts_.emplace_back(std::move(text)).c_str(); }
    // Used for the message type, where a null pointer is how Simple MAPI is told of an ordinary
    // message.
    const char* keep_or_null(std::string text) { return text.empty() ? nullptr : keep(std::move(text)); }

    KvMailRecipient recipient(ObContext& context, ObInstanceRef instance)
    {
        const ObjectFields fields(context, instance);
        KvMailRecipient record{};
        // Indexed by the script's type: 0 is to, 1 copy, 2 originator, 3 blind copy. It is the
        // inverse of the table in store_recipient, so a recipient that is read and sent again
        // keeps its class. A number outside the table counts as a plain recipient.
        constexpr std::uint32_t classes[] = {KV_MAIL_TO, KV_MAIL_CC, KV_MAIL_ORIGINATOR, KV_MAIL_BCC};
        const int type = fields.number(mailrecipient::RecipientType);
        record.recipient_class = type >= 0 && type < 4 ? classes[type] : KV_MAIL_TO;
        record.name = keep(fields.text(mailrecipient::Name));
        record.address = keep(fields.text(mailrecipient::Address));
        const OtValue* entry = OB_GET_FIELD_DATA(context, instance, mailrecipient::EntryID);
        // With a null or empty identifier the record keeps the zero size and null pointer from its
        // initialisation.
        if (entry && !entry->is_null() && !entry->text().empty()) {
            // The identifier is binary and may contain zero bytes, so its size is passed along
            // with the pointer.
            const std::string& bytes = texts_.emplace_back(entry->text());
            record.entry_id_size = static_cast<std::uint32_t>(bytes.size());
            record.entry_id = bytes.data();
        }
        return record;
    }

    KvMailFile file(ObContext& context, ObInstanceRef instance)
    {
        const ObjectFields fields(context, instance);
        const int type = fields.number(mailfile::FileType);
        // The members are filled by position. File type 1 becomes KV_MAIL_OLE, 2 becomes
        // KV_MAIL_OLE_STATIC, and any other number sets no flag; store_message reverses this.
        return {0,
            type == 1       ? std::uint32_t{KV_MAIL_OLE}
                : type == 2 ? std::uint32_t{KV_MAIL_OLE_STATIC}
                            : 0,
            static_cast<std::uint32_t>(OB_GET_ULONG_FIELD(context, instance, mailfile::Position)),
            keep(fields.text(mailfile::PathName)), keep(fields.text(mailfile::FileName)), nullptr};
    }

    // Only the receipt flag, no date and no originator.
    KvMailMessage& message(ObContext& context, ObInstanceRef instance)
    {
        const ObjectFields fields(context, instance);
        // The lists are appended to and not cleared, so one MailRecords serves one message; each
        // caller makes a new one.
        for (OtValue& element : OB_GET_ARRAY_FIELD(context, instance, mailmessage::Recipient))
            recipients_.push_back(recipient(context, element.instance_ref()));
        for (OtValue& element : OB_GET_ARRAY_FIELD(context, instance, mailmessage::Attachment))
            files_.push_back(file(context, element.instance_ref()));
        message_.subject = keep(fields.text(mailmessage::Subject));
        message_.note_text = keep(fields.text(mailmessage::NoteText));
        message_.message_type = keep_or_null(fields.text(mailmessage::MessageType));
        message_.conversation_id = keep(fields.text(mailmessage::ConversationID));
        message_.flags = fields.flag(mailmessage::ReceiptRequested) ? KV_MAIL_RECEIPT_REQUESTED : 0;
        message_.recipient_count = static_cast<std::uint32_t>(recipients_.size());
        // The addresses of the two vectors are taken after the last push_back, since growing a
        // vector moves its elements and would leave the message with stale pointers.
        message_.recipients = recipients_.empty() ? nullptr : recipients_.data();
        message_.file_count = static_cast<std::uint32_t>(files_.size());
        message_.files = files_.empty() ? nullptr : files_.data();
        // The reference leads into this object, as do the pointers in the message, so it ends with
        // the MailRecords.
        return message_;
    }

private:
    std::deque<std::string> texts_; // a deque, so that what is kept does not move
    std::vector<KvMailRecipient> recipients_;
    std::vector<KvMailFile> files_;
    KvMailMessage message_{};
};

// Copies one provider record into a script structure, as the counterpart of
// MailRecords::recipient. It is used for messages read, addresses chosen and names resolved.
void store_recipient(ObContext& context, ObInstanceRef instance, const KvMailRecipient& record)
{
    constexpr std::int16_t types[] = {2, 0, 1, 3}; // by class: originator, to, copy, blind copy
    const ObjectFields fields(context, instance);
    // The class is unsigned, so a single comparison guards the table; an unknown class is stored
    // as 0, a plain recipient.
    fields.set_number(mailrecipient::RecipientType, record.recipient_class < 4 ? types[record.recipient_class] : 0);
    fields.set_text(mailrecipient::Name, fn_mail_text(record.name));
    fields.set_text(mailrecipient::Address, fn_mail_text(record.address));
    // The size is given explicitly so that zero bytes survive, and the pointer is tested first
    // because a string cannot be built from null.
    const std::string entry =
        record.entry_id ? std::string(static_cast<const char*>(record.entry_id), record.entry_id_size) : std::string();
    // The field is set even when the record has no identifier, so one from an earlier recipient
    // does not remain beside the new name.
    fields.set_value(mailrecipient::EntryID, OtValue::of_blob(entry));
}

// Resizes an array field and gives its elements.
std::span<OtValue> resized(ObContext& context, ObInstanceRef instance, int field, std::size_t count)
{
    // The reset comes before the span is taken, because a span from before it would describe the
    // old elements. Callers index the result up to the count they asked for.
    if (OtValue* array = OB_GET_FIELD_DATA(context, instance, field))
        OT_RESET_ARRAY(*array, static_cast<int>(count));
    return OB_GET_ARRAY_FIELD(context, instance, field);
}

// The originator first, then the recipients.
void store_message(ObContext& context, ObInstanceRef instance, const KvMailMessage& record)
{
    const ObjectFields fields(context, instance);
    // Each flag bit is reduced to 0 or 1 before it goes into a script boolean.
    fields.set_number(mailmessage::Unread, (record.flags & KV_MAIL_UNREAD) != 0);
    fields.set_number(mailmessage::ReceiptRequested, (record.flags & KV_MAIL_RECEIPT_REQUESTED) != 0);
    fields.set_number(mailmessage::Sent, (record.flags & KV_MAIL_SENT) != 0);
    fields.set_text(mailmessage::Subject, fn_mail_text(record.subject));
    fields.set_text(mailmessage::NoteText, fn_mail_text(record.note_text));
    fields.set_text(mailmessage::MessageType, fn_mail_text(record.message_type));
    fields.set_text(mailmessage::DateReceived, fn_mail_text(record.date_received));
    fields.set_text(mailmessage::ConversationID, fn_mail_text(record.conversation_id));
    // Element 0 is set aside for the originator even when the record has none, so three recipients
    // make four elements and recipient 0 is stored in element 1. Without an originator, element 0
    // stays as the reset left it.
    const std::span<OtValue> people = resized(context, instance, mailmessage::Recipient, record.recipient_count + 1);
    if (record.originator)
        store_recipient(context, people[0].instance_ref(), *record.originator);
    for (std::uint32_t index = 0; index < record.recipient_count; ++index)
        store_recipient(context, people[index + 1].instance_ref(), record.recipients[index]);
    // A count of 0 still resizes the array, which removes the attachments of a message previously
    // held in the structure.
    const std::span<OtValue> files = resized(context, instance, mailmessage::Attachment, record.file_count);
    for (std::uint32_t index = 0; index < record.file_count; ++index) {
        const KvMailFile& file = record.files[index];
        const ObjectFields each(context, files[index].instance_ref());
        // The static flag is tested first, so a file with both bits set is stored as type 2.
        each.set_number(mailfile::FileType, file.flags & KV_MAIL_OLE_STATIC ? 2 : file.flags & KV_MAIL_OLE ? 1 : 0);
        each.set_text(mailfile::PathName, fn_mail_text(file.path_name));
        each.set_text(mailfile::FileName, fn_mail_text(file.file_name));
        OB_SET_ULONG_FIELD(context, files[index].instance_ref(), mailfile::Position, file.position);
    }
}

OtValue fn_mail_logon(OtArgList& args)
{
    FnWindowContext& context = fn_context(args.run());
    // This is the one function that loads a provider; the others fail when none is there.
    if (!fn_load_mail_library(context))
        return mail_result(mail_failure);
    // The script passes either a profile and a password with an optional option after them, or at
    // most the option alone. The option is therefore argument 2 in the first form and argument 0
    // in the second.
    const bool has_profile = args.count() >= 2;
    const std::string profile = has_profile ? args.text(0) : std::string();
    std::string password = has_profile ? args.text(1) : std::string();
    const int option_index = has_profile ? 2 : 0;
    // This flag is set in every case and lets the provider ask the user for what the arguments do
    // not give.
    std::uint32_t flags = KV_MAIL_LOGON_UI;
    if (option_index < args.count()) {
        constexpr std::uint32_t options[] = {
            KV_MAIL_FORCE_DOWNLOAD, KV_MAIL_NEW_SESSION, KV_MAIL_FORCE_DOWNLOAD | KV_MAIL_NEW_SESSION};
        // Options 0, 1 and 2 add download, new session, or both; any other number adds nothing.
        const int option = args.int_value(option_index);
        if (option >= 0 && option < 3)
            flags |= options[option];
    }
    KvMailSession session = 0;
    FnMailLibrary& library = *context.mail;
    const std::uint32_t code = library.MAPILogon(0, profile.c_str(), password.c_str(), flags, 0, &session);
    // The wipe has to follow the logon, which reads this same buffer, and it is the reason that
    // password is not const.
    std::ranges::fill(password, '\0');
    // A failed logon leaves SessionID and the session count alone, and the provider stays loaded
    // for the next attempt.
    if (code == KV_MAIL_SUCCESS) {
        // The script field is a signed long, so the handle is stored by its bits; session_of and
        // fn_mail_handle convert it back.
        ObjectFields(args.context(), args.object())
            .set_long(mailsession::SessionID, static_cast<std::int32_t>(session));
        // The handle is remembered so that a session the script leaves open can be logged off when
        // the library goes.
        library.sessions.push_back(session);
        ++library.open_sessions;
    }
    return mapped(code,
        {KV_MAIL_SUCCESS, KV_MAIL_USER_ABORT, KV_MAIL_LOGON_FAILURE, KV_MAIL_INSUFFICIENT_MEMORY,
            KV_MAIL_TOO_MANY_SESSIONS});
}

OtValue fn_mail_logoff(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    FnWindowContext& context = fn_context(args.run());
    const std::uint32_t code = context.mail->MAPILogoff(session, 0, 0, 0);
    // After a failure the session still counts as open, so the script can try again.
    if (code == KV_MAIL_SUCCESS) {
        ObjectFields(args.context(), args.object()).set_long(mailsession::SessionID, 0);
        // The handle must be forgotten before the reset below, or the destructor would log the
        // same session off a second time.
        std::erase(context.mail->sessions, session);
        // Dropping the library can unload the module, so nothing after this may call the provider;
        // the mapping below needs just the number in code.
        if (--context.mail->open_sessions <= 0)
            context.mail.reset();
    }
    return mapped(code, {KV_MAIL_SUCCESS, KV_MAIL_INSUFFICIENT_MEMORY});
}

OtValue fn_mail_handle(OtArgList& args)
{
    // Going through a 32-bit unsigned type keeps a handle with its top bit set positive: a stored
    // -1 is answered as 4294967295. After a successful logoff the answer is 0.
    return OtValue::of_ulong(
        static_cast<std::uint32_t>(ObjectFields(args.context(), args.object()).long_number(mailsession::SessionID)));
}

OtValue fn_mail_get_messages(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    bool unread_only = false;
    std::string message_type;
    // The filter arguments are optional: a leading boolean asks for unread messages and gives no
    // type, otherwise the first argument is the type and a second may be the boolean.
    if (args.count() > 0 && args.type(0) == type_boolean) {
        unread_only = args.boolean(0);
    } else if (args.count() > 0) {
        message_type = args.text(0);
        unread_only = args.count() > 1 && args.boolean(1);
    }
    std::vector<std::string> found;
    std::uint32_t code = KV_MAIL_SUCCESS;
    // Each identifier found is the starting point for the next search, and the first search starts
    // from null. With two messages there are three calls, and the third ends the loop with
    // KV_MAIL_NO_MESSAGES.
    while (code == KV_MAIL_SUCCESS) {
        // Each pass has a new zeroed buffer, apart from the seed, which lives in found.
        char id[KV_MAIL_ID_SIZE] = {};
        code = loaded(args)->MAPIFindNext(session, 0, message_type.empty() ? nullptr : message_type.c_str(),
            found.empty() ? nullptr : found.back().c_str(), unread_only ? KV_MAIL_UNREAD_ONLY : 0, 0, id);
        // The length is bounded by the buffer, so an identifier that fills it without a
        // terminating zero is taken whole and nothing beyond is read.
        if (code == KV_MAIL_SUCCESS)
            found.emplace_back(id, strnlen(id, sizeof id));
    }
    ObContext& context = args.context();
    // The array is replaced however the search ended: a cancelled search keeps the identifiers
    // found so far, and an empty result clears the old ones.
    resized(context, args.object(), mailsession::MessageID, found.size());
    // Script arrays count from 1, so found[0] goes to item 1.
    for (std::size_t index = 0; index < found.size(); ++index)
        OT_SET_OBINST_ARRAY_ITEM(context, args.object(), mailsession::MessageID, static_cast<std::int32_t>(index + 1),
            OtValue::of_string(found[index]));
    // Running out of messages is the normal end, so it is an error for the script only when
    // nothing was found.
    if (code == KV_MAIL_NO_MESSAGES)
        return mail_result(found.empty() ? mail_no_messages : mail_success);
    // Success is not listed because the loop cannot end with it.
    return mapped(code, {KV_MAIL_USER_ABORT, KV_MAIL_INSUFFICIENT_MEMORY});
}

OtValue fn_mail_read_message(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    // Indexed by the script's read option from 0 to 3; a number outside the table reads the whole
    // message, as 0 does.
    constexpr std::uint32_t by_option[] = {
        0, KV_MAIL_ENVELOPE_ONLY, KV_MAIL_SUPPRESS_ATTACHMENTS, KV_MAIL_BODY_AS_FILE};
    const int option = args.int_value(2);
    std::uint32_t flags = option >= 0 && option < 4 ? by_option[option] : 0;
    // The fourth argument says whether to mark the message as read; false asks the provider to
    // leave it unread.
    if (!args.boolean(3))
        flags |= KV_MAIL_PEEK;
    KvMailMessage* record = nullptr;
    FnMailLibrary& library = *loaded(args);
    const std::uint32_t code = library.MAPIReadMail(session, 0, args.text(0).c_str(), flags, 0, &record);
    // The record points into memory of the provider, so its contents must be stored before the
    // buffer is freed.
    if (code == KV_MAIL_SUCCESS && record)
        store_message(args.context(), args.instance(1), *record);
    // The buffer is released whatever the code was, because a record may have been handed out even
    // then.
    if (record)
        library.MAPIFreeBuffer(record);
    return mapped(code,
        {KV_MAIL_SUCCESS, KV_MAIL_DISK_FULL, KV_MAIL_INSUFFICIENT_MEMORY, KV_MAIL_TOO_MANY_FILES,
            KV_MAIL_TOO_MANY_RECIPIENTS, KV_MAIL_ATTACHMENT_WRITE_FAILURE});
}

OtValue fn_mail_save_message(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    MailRecords records;
    // The message points into records, which therefore has to stay in scope until the save
    // returns.
    KvMailMessage& message = records.message(args.context(), args.instance(1));
    char id[KV_MAIL_ID_SIZE] = {};
    // A writable buffer of full size is passed because MAPISaveMail can write an identifier into
    // it. At most size - 1 characters are copied into the zeroed array, so the text stays
    // terminated and a longer one is cut.
    args.text(0).copy(id, sizeof id - 1);
    const std::uint32_t code = loaded(args)->MAPISaveMail(session, 0, &message, 0, 0, id);
    return mapped(code, {KV_MAIL_SUCCESS, KV_MAIL_USER_ABORT, KV_MAIL_INSUFFICIENT_MEMORY});
}

OtValue fn_mail_delete_message(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    // Only the provider's message goes; the script's MessageID array still lists the identifier
    // until the next fetch.
    const std::uint32_t code = loaded(args)->MAPIDeleteMail(session, 0, args.text(0).c_str(), 0, 0);
    return mapped(code, {KV_MAIL_SUCCESS, KV_MAIL_USER_ABORT, KV_MAIL_INSUFFICIENT_MEMORY});
}

OtValue fn_mail_send(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    FnMailLibrary& library = *loaded(args);
    std::uint32_t code;
    // Without a message the provider's own send dialog is used, and the user writes the message
    // there.
    if (args.count() == 0) {
        code = library.MAPISendDocuments(session, "", "", "", 0);
    } else {
        // The records belong to this branch because the call that reads them is inside it.
        MailRecords records;
        KvMailMessage& message = records.message(args.context(), args.instance(0));
        // The count is tested first, since the recipient pointer is null for an empty list. A
        // message whose first recipient has no name opens the provider's dialog so that the user
        // can address it; otherwise it is sent without one.
        const bool unaddressed =
            message.recipient_count == 0 || !message.recipients[0].name || message.recipients[0].name[0] == '\0';
        code = library.MAPISendMail(session, 0, &message, unaddressed ? KV_MAIL_DIALOG : 0, 0);
    }
    return mapped(code,
        {KV_MAIL_SUCCESS, KV_MAIL_USER_ABORT, KV_MAIL_LOGON_FAILURE, KV_MAIL_DISK_FULL, KV_MAIL_INSUFFICIENT_MEMORY,
            KV_MAIL_TOO_MANY_SESSIONS, KV_MAIL_TOO_MANY_FILES, KV_MAIL_TOO_MANY_RECIPIENTS,
            KV_MAIL_ATTACHMENT_NOT_FOUND, KV_MAIL_UNKNOWN_RECIPIENT});
}

OtValue fn_mail_address(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    FnMailLibrary& library = *loaded(args);
    const bool has_message = args.count() > 0;
    MailRecords records;
    // Without a message the address book opens with no recipients, and what the user picks there
    // is not stored anywhere.
    const KvMailMessage* message = has_message ? &records.message(args.context(), args.instance(0)) : nullptr;
    std::uint32_t new_count = 0;
    KvMailRecipient* new_recipients = nullptr;
    // The argument after the null caption is Simple MAPI's number of edit fields, where 0 allows
    // browsing only.
    const std::uint32_t code =
        library.MAPIAddress(session, 0, nullptr, has_message ? 2 : 0, nullptr, message ? message->recipient_count : 0,
            message ? message->recipients : nullptr, 0, 0, &new_count, &new_recipients);
    // A success without a new list leaves the message's recipients as they were.
    if (code == KV_MAIL_SUCCESS && has_message && new_recipients) {
        ObContext& context = args.context();
        // The chosen list replaces the old one completely. Element 0 is the first person chosen
        // here, with no place set aside for an originator as in store_message.
        const std::span<OtValue> people = resized(context, args.instance(0), mailmessage::Recipient, new_count);
        for (std::uint32_t index = 0; index < new_count; ++index)
            store_recipient(context, people[index].instance_ref(), new_recipients[index]);
    }
    // The list was allocated by the provider, so its own entry must free it, after the copying
    // above.
    if (new_recipients)
        library.MAPIFreeBuffer(new_recipients);
    return mapped(code, {KV_MAIL_SUCCESS, KV_MAIL_USER_ABORT, KV_MAIL_INSUFFICIENT_MEMORY});
}

OtValue fn_mail_resolve_recipient(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    FnMailLibrary& library = *loaded(args);
    // The first argument is either a name or a recipient structure, and the answer goes back in
    // the same form.
    const bool is_name = is_text_argument(args, 0);
    const std::string name =
        is_name ? args.text(0) : ObjectFields(args.context(), args.instance(0)).text(mailrecipient::Name);
    const bool allow_updates = args.count() > 1 && args.boolean(1);
    KvMailRecipient* resolved = nullptr;
    // The dialog flag lets the provider ask the user when a name is ambiguous. Changes to address
    // entries are forbidden unless the second argument is true.
    const std::uint32_t code = library.MAPIResolveName(
        session, 0, name.c_str(), KV_MAIL_DIALOG | (allow_updates ? 0 : KV_MAIL_NO_MODIFY), 0, &resolved);
    if (code == KV_MAIL_SUCCESS && resolved) {
        // A text argument receives just the resolved name; a structure also receives the address,
        // the identifier and the recipient type.
        if (is_name)
            args.assign(0, OtValue::of_string(fn_mail_text(resolved->name)));
        else
            store_recipient(args.context(), args.instance(0), *resolved);
    }
    if (resolved)
        library.MAPIFreeBuffer(resolved);
    return mapped(code, {KV_MAIL_SUCCESS, KV_MAIL_USER_ABORT, KV_MAIL_INSUFFICIENT_MEMORY});
}

OtValue fn_mail_recipient_details(OtArgList& args)
{
    const KvMailSession session = session_of(args);
    if (session == 0)
        return mail_result(mail_failure);
    MailRecords records;
    // The record is a copy, but its pointers lead into records, which must stay alive through the
    // call.
    const KvMailRecipient recipient = records.recipient(args.context(), args.instance(0));
    const bool allow_updates = args.count() > 1 && args.boolean(1);
    // The details are shown by the provider and nothing is stored back in the script's structure,
    // whether or not updates are allowed.
    const std::uint32_t code =
        loaded(args)->MAPIDetails(session, 0, &recipient, allow_updates ? 0 : KV_MAIL_NO_MODIFY, 0);
    return mapped(code, {KV_MAIL_SUCCESS, KV_MAIL_USER_ABORT, KV_MAIL_INSUFFICIENT_MEMORY, KV_MAIL_UNKNOWN_RECIPIENT});
}

// The array has static storage, so it outlasts the function below that hands it out.
constexpr BuiltinEntry entries[] = {
    {Builtin::mailAddress, fn_mail_address},
    {Builtin::mailDeleteMessage, fn_mail_delete_message},
    {Builtin::mailGetMessages, fn_mail_get_messages},
    {Builtin::mailHandle, fn_mail_handle},
    {Builtin::mailLogoff, fn_mail_logoff},
    {Builtin::mailLogon, fn_mail_logon},
    {Builtin::mailReadMessage, fn_mail_read_message},
    {Builtin::mailRecipientDetails, fn_mail_recipient_details},
    {Builtin::mailResolveRecipient, fn_mail_resolve_recipient},
    {Builtin::mailSaveMessage, fn_mail_save_message},
    {Builtin::mailSend, fn_mail_send},
};

} // namespace

BuiltinFamily mail_builtins()
{
    return entries;
}

} // namespace kv
