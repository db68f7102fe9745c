// A mail provider over a Maildir folder and a sendmail command.
//
// Messages are found, read, saved and deleted in the folder; a message's identifier is the unique
// part of its file name. Sending composes MIME and pipes it to the sendmail command, with the
// recipients after "--", so that no address is ever taken for an option. It has no address book:
// its dialogs, lent by the host, ask for addresses as text, and a mail to send is shown in the host's
// dialog for writing one when the caller wants a dialog or sends documents. A logon needs no password, so the one
// given is not used, and not kept.
//
// Settings, in WIN.INI under [Mail]: Maildir (default ~/Maildir), Sendmail (default
// "/usr/sbin/sendmail -i", split at blanks, never through a shell) and From.
#include "mime.h"

#include <korvane/mail.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <pthread.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvmail {
namespace {

// Carries out the mail calls on files and a child process. MAPILogon reads the settings, creates
// the folders and opens a session, which the calls that take a session look up first;
// MAPISendDocuments takes none and reads the settings afresh. Sending turns the caller's record
// into a Message and runs the command, directly or from send_draft when the host's dialog calls
// back. Reading goes the other way, from file to Message to record. The one Provider holds the
// sessions, the host and the records that callers have yet to give to MAPIFreeBuffer.
struct Settings {
    std::string maildir;
    std::vector<std::string> sendmail;
    std::string from;
};

std::string home()
{
    const char* value = std::getenv("HOME");
    return value ? value : "";
}

std::string config_file()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over, just like one that is not set.
    const std::string folder = config && config[0] == '/' ? std::string(config) : home() + "/.config";
    return folder + "/korvane/win.ini";
}

std::string trimmed(const std::string& text)
{
    // Carriage returns count as blanks here, so a WIN.INI with CR LF line ends reads the same as
    // one with LF.
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The [Mail] section of WIN.INI.
std::map<std::string, std::string> mail_section()
{
    std::map<std::string, std::string> values;
    std::ifstream file(config_file());
    std::string line;
    bool inside = false;
    while (std::getline(file, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Any other section header switches reading off again, and a second [Mail] section
            // switches it back on.
            inside = lower(line) == "[mail]";
            continue;
        }
        const auto equals = line.find('=');
        // Keys are kept in lower case, which is how read_settings asks for them. emplace does not
        // overwrite, so the first of two equal keys counts. Only the first equals sign divides, so
        // a value may contain more of them.
        if (inside && equals != std::string::npos)
            values.emplace(lower(trimmed(line.substr(0, equals))), trimmed(line.substr(equals + 1)));
    }
    return values;
}

Settings read_settings()
{
    auto values = mail_section();
    Settings settings;
    settings.maildir = values.contains("maildir") ? values["maildir"] : home() + "/Maildir";
    // Only a leading "~/" is replaced; substr(1) keeps the slash, so "~/Mail" becomes the home
    // folder followed by "/Mail". No shell sees this value, so nothing else would expand it.
    if (settings.maildir.rfind("~/", 0) == 0)
        settings.maildir = home() + settings.maildir.substr(1);
    // Splitting at blanks leaves quotation marks as ordinary characters, so a program path with a
    // blank in it cannot be written here.
    std::istringstream words(values.contains("sendmail") ? values["sendmail"] : "/usr/sbin/sendmail -i");
    for (std::string word; words >> word;)
        settings.sendmail.push_back(word);
    const char* user = std::getenv("USER");
    // Without From, the sender is the bare login name, or empty when USER is not set either.
    settings.from = values.contains("from") ? values["from"] : user ? user : "";
    return settings;
}

// Sessions, and the records handed out until they are freed.
struct Provider {
    const KvMailHost* host = nullptr; // none: no dialogs
    std::map<KvMailSession, Settings> sessions;
    KvMailSession next_session = 1;
    // Keyed by the address that the caller got. The shared_ptr<void> still destroys the holder as
    // its real type, so records of different kinds can share this map.
    std::map<void*, std::shared_ptr<void>> handed_out;
};

Provider& provider()
{
    static Provider the_provider;
    return the_provider;
}

// The pointer is into the map. Other logons leave it valid, but logging off this session does not,
// so it should not be kept beyond a call.
const Settings* settings_of(KvMailSession session)
{
    const auto found = provider().sessions.find(session);
    return found == provider().sessions.end() ? nullptr : &found->second;
}

// A record handed out, with the strings that it points to.
struct ReadMessage {
    KvMailMessage record{};
    std::deque<std::string> texts; // a deque, so that what the record points to does not move
    std::vector<KvMailRecipient> recipients;
    KvMailRecipient originator{};
    std::vector<KvMailFile> files;
};

struct ResolvedRecipient {
    KvMailRecipient record{};
    std::string name;
    std::string address;
};

// The record stays valid until MAPIFreeBuffer is given its address.
template <typename Holder, typename Record>
Record* hand_out(std::shared_ptr<Holder> held, Record* record)
{
    // The key is the record's address, which need not be the holder's: MAPIAddress passes the
    // start of an array inside its holder.
    provider().handed_out[record] = std::move(held);
    return record;
}

constexpr std::uint32_t answer_room = 1024;

// What the user types, or nothing when cancelled or without dialogs.
std::optional<std::string> ask(KvMailParent parent, const char* caption, const std::string& prompt, std::string start)
{
    const KvMailHost* host = provider().host;
    if (!host || !host->ask_text)
        return std::nullopt;
    // At most 1023 bytes of the start text are used, so that the buffer of 1024 passed to the host
    // has a zero at its end.
    std::string answer = start.substr(0, answer_room - 1);
    answer.resize(answer_room, '\0');
    if (!host->ask_text(parent, caption, prompt.c_str(), answer.data(), answer_room, 0))
        return std::nullopt;
    // Cuts the buffer down to what was typed. This relies on the host leaving a terminating zero
    // within the room it was given.
    answer.resize(answer.find('\0'));
    return answer;
}

// One person as typed: an address, or a name with the address in angle brackets after it.
Address typed_person(const std::string& piece)
{
    const auto open = piece.rfind('<');
    const auto close = piece.rfind('>');
    // Without a proper pair of brackets the whole piece is taken as the address, and it serves as
    // the name too.
    if (open == std::string::npos || close == std::string::npos || close < open) {
        const std::string address = bare_address(piece);
        return {address, address};
    }
    std::string name = trimmed(header_safe(piece.substr(0, open)));
    // The quotes only protected commas and the like while the list was split, so they are not part
    // of the name. The size check keeps a lone quotation mark from counting as both the opening
    // and the closing one.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    const std::string address = bare_address(piece.substr(open + 1, close - open - 1));
    return {name.empty() ? address : name, address};
}

// The people of a list typed with commas or semicolons between them, except inside quotes or angle
// brackets.
std::vector<Address> typed_people(const std::string& typed)
{
    std::vector<Address> people;
    std::string piece;
    bool in_quotes = false;
    bool in_angles = false;
    // The added comma ends the last piece, so it needs no handling of its own after the loop.
    for (const char c : typed + ",") {
        if (c == '"')
            in_quotes = !in_quotes;
        else if (!in_quotes && (c == '<' || c == '>'))
            in_angles = c == '<';
        if ((c != ',' && c != ';') || in_quotes || in_angles) {
            piece += c;
            continue;
        }
        // A piece that yields no address is left out without an error.
        if (Address person = typed_person(piece); !person.address.empty())
            people.push_back(std::move(person));
        piece.clear();
    }
    return people;
}

// The people as the user may type them again.
std::string typed_list(const std::vector<Address>& people)
{
    std::string list;
    for (const Address& person : people) {
        std::string name = header_safe(person.name);
        // typed_people takes a quotation mark as the start or end of a quoted part, so one inside
        // a name would upset the split when the list is read back.
        std::erase(name, '"');
        const bool is_bare = name.empty() || name == person.address;
        // These are the characters that typed_people acts on. A name like Sales, North must be
        // quoted, or it would come back as two people.
        const bool needs_quotes = name.find_first_of(",;<>") != std::string::npos;
        list += (list.empty() ? "" : ", ")
            + (is_bare ? person.address : (needs_quotes ? '"' + name + '"' : name) + " <" + person.address + ">");
    }
    return list;
}

std::vector<std::string> typed_addresses(const std::string& typed)
{
    std::vector<std::string> addresses;
    for (const Address& person : typed_people(typed))
        addresses.push_back(person.address);
    return addresses;
}

struct TypedRecipients {
    std::vector<KvMailRecipient> recipients;
    std::vector<std::string> addresses;
};

// A message file in new/ or cur/, found by its unique name.
struct Entry {
    std::string folder; // "new" or "cur"
    std::string file;
    std::string id;
    bool seen = false;
};

std::vector<Entry> list_messages(const Settings& settings)
{
    std::vector<Entry> entries;
    for (const char* folder : {"new", "cur"}) {
        DIR* listing = opendir((settings.maildir + "/" + folder).c_str());
        // A folder that cannot be opened counts as empty, and the other one is still listed.
        if (!listing)
            continue;
        while (const dirent* entry = readdir(listing)) {
            const std::string file = entry->d_name;
            // Leaves out "." and ".." along with hidden files.
            if (file.empty() || file[0] == '.')
                continue;
            // The flags after the colon change during a message's life, and the part before it
            // does not. So "10.P5Q1.host:2,FS" has the identifier "10.P5Q1.host". Without a colon
            // the whole name is the identifier.
            const auto colon = file.find(':');
            const std::string id = file.substr(0, colon);
            // Callers receive identifiers in buffers of KV_MAIL_ID_SIZE bytes. A longer one would
            // be cut there, and find_message could not match it afterwards.
            if (id.size() >= KV_MAIL_ID_SIZE)
                continue;
            const std::string flags = colon == std::string::npos ? "" : file.substr(colon);
            // The search for S starts at 3, just after ":2,". A message in new/ counts as unread
            // whatever its name says.
            const bool seen = std::string_view(folder) == "cur" && flags.rfind(":2,", 0) == 0
                && flags.find('S', 3) != std::string::npos;
            entries.push_back({folder, file, id, seen});
        }
        closedir(listing);
    }
    // MAPIFindNext depends on this order to go on from the identifier it is given.
    std::ranges::sort(entries, {}, &Entry::id);
    return entries;
}

// Lists the folders anew, because a change of flags renames the file and may move it from new/ to
// cur/. The caller's identifier is only compared with names found on disk and does not become part
// of a path.
std::optional<Entry> find_message(const Settings& settings, const std::string& id)
{
    for (Entry& entry : list_messages(settings)) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

std::string path_of(const Settings& settings, const Entry& entry)
{
    return settings.maildir + "/" + entry.folder + "/" + entry.file;
}

std::optional<std::string> read_whole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file gives an empty string here, not nullopt, so an empty attachment is not
    // reported as missing.
    bytes << file.rdbuf();
    return bytes.str();
}

bool make_folders(const Settings& settings)
{
    // The empty entry is the Maildir itself, which must exist before the three folders in it.
    // Folders above it are not created. One that exists already is no error, so each logon can run
    // this.
    for (const char* folder : {"", "/tmp", "/new", "/cur"}) {
        const std::string path = settings.maildir + folder;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

std::string unique_name()
{
    static unsigned counter = 0;
    // The rest of the array is zero and gethostname is told of one byte less, so the name stays
    // terminated even when it is cut short.
    char host[256] = "localhost";
    gethostname(host, sizeof host - 1);
    std::string name = host;
    // A slash would lead into another folder, and a colon would be taken for the start of the
    // flags.
    std::ranges::replace(name, '/', '_');
    std::ranges::replace(name, ':', '_');
    // The counter tells apart names made within one second by this process, and the process number
    // those of others on the host. An example is "1000.P42Q1.host".
    return std::to_string(std::time(nullptr)) + ".P" + std::to_string(getpid()) + "Q" + std::to_string(++counter) + "."
        + name;
}

// Written into tmp/ and then moved, so that no reader sees half a message.
bool store(const Settings& settings, const std::string& id, const std::string& bytes)
{
    const std::string temporary = settings.maildir + "/tmp/" + id;
    {
        // The inner block ends the stream's life, which writes out its buffer and closes the file
        // before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return false;
    }
    // tmp/ and cur/ are in the same Maildir, so a rename is enough. The S flag makes a saved
    // message count as read.
    return std::rename(temporary.c_str(), (settings.maildir + "/cur/" + id + ":2,S").c_str()) == 0;
}

std::string text_of(const char* text)
{
    return text ? text : "";
}

Address address_of(const KvMailRecipient& recipient)
{
    return {text_of(recipient.name), text_of(recipient.address)};
}

// The message as the caller describes it; the files are read now.
// What is sent comes from the user; what is saved keeps the sender that it names.
enum class Sender { user, as_named };

// On success failure is left alone; on nullopt it holds the code to return. Recipients marked
// KV_MAIL_BCC match none of the branches, so the Message does not contain them.
// envelope_recipients and MAPISendMail pick them up from the record instead.
std::optional<Message> message_from(
    const KvMailMessage& record, const Settings& settings, Sender sender, std::uint32_t& failure)
{
    Message message;
    message.from = {settings.from, settings.from};
    message.subject = text_of(record.subject);
    message.text = text_of(record.note_text);
    message.receipt_requested = (record.flags & KV_MAIL_RECEIPT_REQUESTED) != 0;
    for (std::uint32_t i = 0; i < record.recipient_count; ++i) {
        const KvMailRecipient& recipient = record.recipients[i];
        if (recipient.recipient_class == KV_MAIL_TO)
            message.to.push_back(address_of(recipient));
        else if (recipient.recipient_class == KV_MAIL_CC)
            message.cc.push_back(address_of(recipient));
        else if (recipient.recipient_class == KV_MAIL_ORIGINATOR && sender == Sender::as_named)
            message.from = address_of(recipient);
    }
    for (std::uint32_t i = 0; i < record.file_count; ++i) {
        const KvMailFile& file = record.files[i];
        const std::string path = text_of(file.path_name);
        const auto bytes = read_whole(path);
        if (!bytes) {
            failure = KV_MAIL_ATTACHMENT_NOT_FOUND;
            return std::nullopt;
        }
        std::string name = text_of(file.file_name);
        // Without a slash, rfind gives npos and npos + 1 is 0, so the whole path serves as the
        // name.
        if (name.empty())
            name = path.substr(path.rfind('/') + 1);
        message.attachments.push_back({name, *bytes});
    }
    return message;
}

// Every address that the message goes to, blind copies included.
std::vector<std::string> envelope_recipients(const KvMailMessage& record)
{
    std::vector<std::string> addresses;
    for (std::uint32_t i = 0; i < record.recipient_count; ++i) {
        const KvMailRecipient& recipient = record.recipients[i];
        if (recipient.recipient_class == KV_MAIL_ORIGINATOR)
            continue;
        // A recipient with only a name is tried with the name as the address. An originator is
        // skipped above, since it says who sends, not who receives.
        const std::string address =
            bare_address(text_of(recipient.address && recipient.address[0] ? recipient.address : recipient.name));
        if (!address.empty())
            addresses.push_back(address);
    }
    return addresses;
}

// A pipe may take only part of the bytes, so the loop goes on with the rest. An interrupted write
// is tried again; any other error ends it, such as EPIPE when the reader is gone.
bool write_all(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The command reads the message on its input. A command that ends early does not end us: SIGPIPE
// is held back while we write, and taken away after.
bool pipe_to(const std::vector<std::string>& command, const std::string& message)
{
    if (command.empty())
        return false;
    // The array is built before the fork, so the child has no memory to allocate. In a process
    // with several threads, another thread might hold the allocator's lock at the moment of the
    // fork. The pointers are into command, which outlives them.
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int ends[2];
    // Both ends close by themselves on exec. Otherwise the command would keep a copy of the
    // writing end and wait forever for the end of its own input.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        // The duplicate on standard input does not inherit the close-on-exec flag, so it is what
        // the command still has after exec.
        dup2(ends[0], STDIN_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit leaves out the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise run or be written twice. The status is not
        // 0, so the parent reports failure.
        _exit(127);
    }
    // With the parent's reading end closed, a write fails once the child is gone instead of
    // filling the pipe and blocking.
    close(ends[0]);
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // Done after the fork, since a signal mask survives exec and the command would otherwise run
    // with SIGPIPE blocked.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    const bool written = write_all(ends[1], message);
    // This is the end of input for the command. It has to come before waitpid, or both processes
    // would wait for each other.
    close(ends[1]);
    const timespec no_wait{};
    // A failed write leaves a SIGPIPE pending, and it would strike as soon as the old mask is
    // back. The zero timeout makes the call return at once when none is pending.
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) > 0) {}
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    // Waiting also removes the finished child from the process table. An interrupted wait is
    // repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string attachment_folder()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && temporary[0] ? temporary : "/tmp") + "/kvmail-XXXXXX";
    // mkdtemp puts the real name in place of the six X characters in pattern itself and creates
    // the folder for this user only. An empty string tells of failure.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A file name from a message, made safe to create in our folder.
std::string safe_file_name(std::string name)
{
    // Both kinds of slash count, as the sender's system may use either. With neither, npos + 1 is
    // 0 and the name stays whole.
    name = name.substr(name.find_last_of("/\\") + 1);
    // The cast matters where char is signed: the bytes of non-ASCII letters would be negative,
    // count as less than 32 and be dropped.
    std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 32; });
    // Leading dots would make a hidden file, or name the folder itself. So "docs/.notes" becomes
    // "notes", and ".." becomes empty and then "attachment".
    while (!name.empty() && name[0] == '.')
        name.erase(0, 1);
    return name.empty() ? "attachment" : name;
}

// Two attachments of one name are both kept: the second file gets a number before its extension.
std::string unused_file_name(const std::string& name, std::set<std::string>& taken)
{
    // Only the last extension is split off: a second "a.tar.gz" becomes "a.tar (2).gz". A name
    // whose only dot is its first character has no extension.
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = name.substr(stem.size());
    std::string candidate = name;
    // insert both tests a name and reserves it. With "a.pdf" and "a (2).pdf" taken, another
    // "a.pdf" becomes "a (3).pdf".
    for (int number = 2; !taken.insert(candidate).second; ++number)
        candidate = stem + " (" + std::to_string(number) + ")" + extension;
    return candidate;
}

// Afterwards the entry's folder and file name are out of date, so path_of must not be used with it
// again.
void mark_seen(const Settings& settings, const Entry& entry)
{
    if (entry.seen)
        return;
    const auto colon = entry.file.find(":2,");
    std::string flags = colon == std::string::npos ? "" : entry.file.substr(colon + 3);
    flags += 'S';
    // Maildir wants the flags in ASCII order, so a message flagged T gets ":2,ST".
    std::ranges::sort(flags);
    const std::string target = settings.maildir + "/cur/" + entry.id + ":2," + flags;
    // The target is in cur/ even for a message from new/, since that is where flags count. If the
    // rename fails, the message just stays unread and the read still succeeds.
    std::rename(path_of(settings, entry).c_str(), target.c_str());
}

std::uint32_t read_message(const Settings& settings, const Entry& entry, std::uint32_t flags, KvMailMessage** out)
{
    // The file may have been moved or deleted since it was listed, so this can fail even for an
    // entry just found.
    const auto source = read_whole(path_of(settings, entry));
    if (!source)
        return KV_MAIL_INVALID_MESSAGE;
    const Message message = parse(*source);
    auto held = std::make_shared<ReadMessage>();
    // Stores a text in the holder and gives a pointer to it, which holds as long as the record
    // does.
    auto keep = [&](std::string text) { return held->texts.emplace_back(std::move(text)).c_str(); };
    KvMailMessage& record = held->record;
    record.subject = keep(message.subject);
    const bool envelope_only = flags & KV_MAIL_ENVELOPE_ONLY;
    record.note_text = keep(envelope_only ? std::string() : message.text);
    record.message_type = keep("");
    record.date_received = keep(date_received(message.date));
    record.conversation_id = keep(message.message_id);
    // Shows the state before this call, so a message read for the first time is reported as unread
    // although mark_seen runs below.
    record.flags = entry.seen ? 0 : KV_MAIL_UNREAD;
    if (message.receipt_requested)
        record.flags |= KV_MAIL_RECEIPT_REQUESTED;
    held->originator = {0, KV_MAIL_ORIGINATOR, keep(message.from.name), keep(message.from.address), 0, nullptr};
    record.originator = &held->originator;
    for (const auto& [people, recipient_class] :
        {std::pair{&message.to, KV_MAIL_TO}, std::pair{&message.cc, KV_MAIL_CC}}) {
        for (const Address& person : *people)
            held->recipients.push_back(
                {0, static_cast<std::uint32_t>(recipient_class), keep(person.name), keep(person.address), 0, nullptr});
    }
    record.recipient_count = static_cast<std::uint32_t>(held->recipients.size());
    // The address is taken only once the vector is full, because adding to it may move its
    // elements. The same goes for the files below.
    record.recipients = held->recipients.empty() ? nullptr : held->recipients.data();
    if (!envelope_only && !(flags & KV_MAIL_SUPPRESS_ATTACHMENTS) && !message.attachments.empty()) {
        // Every message read with its attachments gets a folder of its own. MAPIFreeBuffer
        // releases only memory, so the files stay on disk.
        const std::string folder = attachment_folder();
        if (folder.empty())
            return KV_MAIL_ATTACHMENT_WRITE_FAILURE;
        std::set<std::string> taken;
        for (const Attachment& attachment : message.attachments) {
            const std::string name = safe_file_name(attachment.file_name);
            const std::string path = folder + "/" + unused_file_name(name, taken);
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            if (!file.write(attachment.bytes.data(), static_cast<std::streamsize>(attachment.bytes.size())))
                return KV_MAIL_ATTACHMENT_WRITE_FAILURE;
            // The path has the name made unique in the folder, while the file name beside it stays
            // without the number. Two attachments "a.pdf" are both called so, but the second is
            // stored as "a (2).pdf".
            held->files.push_back({0, 0, 0xFFFFFFFF, keep(path), keep(name), nullptr});
        }
    }
    record.file_count = static_cast<std::uint32_t>(held->files.size());
    record.files = held->files.empty() ? nullptr : held->files.data();
    // Comes after everything that can return an error, so a message that could not be delivered to
    // the caller stays unread.
    if (!(flags & KV_MAIL_PEEK))
        mark_seen(settings, entry);
    *out = hand_out(held, &held->record);
    return KV_MAIL_SUCCESS;
}

// Sends through the command, with the recipients after "--", so that no address is taken for an option.
std::uint32_t deliver(const Settings& settings, const Message& message, const std::vector<std::string>& addresses)
{
    // Checked here for both ways of sending, so the command is not started without a recipient.
    if (addresses.empty())
        return KV_MAIL_UNKNOWN_RECIPIENT;
    std::vector<std::string> command = settings.sendmail;
    command.emplace_back("--");
    command.insert(command.end(), addresses.begin(), addresses.end());
    // A command that cannot be started, ends with a status other than 0 or stops reading too soon
    // gives the same KV_MAIL_FAILURE.
    return pipe_to(command, compose(message)) ? KV_MAIL_SUCCESS : KV_MAIL_FAILURE;
}

// The pieces of a list between any of the delimiters; without delimiters, the whole list is one piece.
std::vector<std::string> split(const std::string& list, const std::string& delimiters)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < list.size()) {
        // Each character of delimiters divides by itself. Empty pieces are dropped, so "a;;b;"
        // with ";" gives "a" and "b".
        const std::size_t end = delimiters.empty() ? std::string::npos : list.find_first_of(delimiters, start);
        const std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            pieces.push_back(piece);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pieces;
}

// What sending needs once the user presses Send in the host's dialog: the settings, what the dialog does
// not show of the mail, and the names that the caller gave its files.
struct Outgoing {
    // A copy, so sending does not depend on the session still being open when the user is done
    // with the dialog.
    Settings settings;
    bool receipt_requested = false;
    std::map<std::string, std::string> names; // by path
};

// The host calls this with the texts as the user left them. The message is built anew from those,
// and only what the dialog does not show comes from the Outgoing in context.
std::uint32_t send_draft(void* context, const KvMailDraft* mail)
{
    const Outgoing& outgoing = *static_cast<const Outgoing*>(context);
    Message message;
    message.from = {outgoing.settings.from, outgoing.settings.from};
    message.subject = text_of(mail->subject);
    message.text = text_of(mail->note_text);
    message.receipt_requested = outgoing.receipt_requested;
    std::vector<Address> blind;
    std::vector<std::string> addresses;
    // All three lists feed addresses, which the command gets. The blind ones go to a local vector
    // that is not used further, so the message has no trace of them.
    for (const auto& [typed, people] :
        {std::pair{mail->to, &message.to}, std::pair{mail->cc, &message.cc}, std::pair{mail->bcc, &blind}}) {
        for (Address& person : typed_people(text_of(typed))) {
            // Copied before the next line moves the person away.
            addresses.push_back(person.address);
            people->push_back(std::move(person));
        }
    }
    for (std::uint32_t index = 0; index < mail->file_count; ++index) {
        const std::string path = text_of(mail->paths[index]);
        const auto bytes = read_whole(path);
        if (!bytes)
            return KV_MAIL_ATTACHMENT_NOT_FOUND;
        // A file that the user added in the dialog is not in the map and goes by the last part of
        // its path, as does one given an empty name.
        const auto given = outgoing.names.find(path);
        const std::string name =
            given != outgoing.names.end() && !given->second.empty() ? given->second : path.substr(path.rfind('/') + 1);
        message.attachments.push_back({name, *bytes});
    }
    return deliver(outgoing.settings, message, addresses);
}

// The host's dialog for writing a mail, started with the draft's texts and the files.
std::uint32_t compose_in_dialog(KvMailParent parent, const Outgoing& outgoing, const std::string& to,
    const std::string& cc, const std::string& bcc, const std::string& subject, const std::string& text,
    const std::vector<std::string>& paths)
{
    const KvMailHost* host = provider().host;
    if (!host || !host->compose)
        return KV_MAIL_FAILURE;
    std::vector<const char*> pointers;
    for (const std::string& path : paths)
        pointers.push_back(path.c_str());
    // The draft only points into the strings and the vector of this call, so the host must copy
    // whatever it wants to keep after compose returns.
    const KvMailDraft draft{to.c_str(), cc.c_str(), bcc.c_str(), subject.c_str(), text.c_str(),
        static_cast<std::uint32_t>(pointers.size()), pointers.empty() ? nullptr : pointers.data()};
    // outgoing belongs to the function that called this one, so the host has to call send_draft
    // before compose returns. The const_cast only serves the void pointer; send_draft turns it
    // back into a const reference.
    return host->compose(parent, "Send Note", &draft, send_draft, const_cast<Outgoing*>(&outgoing));
}

} // namespace
} // namespace kvmail

using namespace kvmail;

extern "C" {

void kv_mail_set_host(const KvMailHost* host)
{
    // Only the pointer is kept, so the host's table must stay in place while mail calls are made.
    // Null takes the dialogs away again.
    provider().host = host;
}

uint32_t MAPILogon(KvMailParent, const char*, const char*, uint32_t, uint32_t, KvMailSession* session)
{
    // Settings are read once per logon. A later change to WIN.INI reaches a session only after a
    // new logon.
    Settings settings = read_settings();
    if (!make_folders(settings))
        return KV_MAIL_LOGON_FAILURE;
    Provider& all = provider();
    // Numbers start at 1 and count on, so logging off does not free a number for the next logon.
    const KvMailSession id = all.next_session++;
    all.sessions.emplace(id, std::move(settings));
    *session = id;
    return KV_MAIL_SUCCESS;
}

uint32_t MAPILogoff(KvMailSession session, KvMailParent, uint32_t, uint32_t)
{
    // Records already handed out do not depend on the session and still have to be freed.
    return provider().sessions.erase(session) ? KV_MAIL_SUCCESS : KV_MAIL_INVALID_SESSION;
}

// With the dialog flag the message is shown in the host's dialog for writing a mail, which sends it.
uint32_t MAPISendMail(
    KvMailSession session, KvMailParent parent, const KvMailMessage* message, uint32_t flags, uint32_t)
{
    const Settings* settings = settings_of(session);
    if (!settings)
        return KV_MAIL_INVALID_SESSION;
    std::uint32_t failure = KV_MAIL_FAILURE;
    // Done for the dialog too, so an unreadable file is reported before the user starts writing.
    // The bytes read here are not used then, as send_draft reads the files again.
    const auto composed = message_from(*message, *settings, Sender::user, failure);
    if (!composed)
        return failure;
    if (!(flags & KV_MAIL_DIALOG))
        return deliver(*settings, *composed, envelope_recipients(*message));

    Outgoing outgoing{*settings, composed->receipt_requested, {}};
    std::vector<Address> blind;
    std::vector<std::string> paths;
    for (std::uint32_t i = 0; i < message->recipient_count; ++i) {
        const KvMailRecipient& recipient = message->recipients[i];
        // message_from leaves these out, so they are collected here for the dialog's own field.
        if (recipient.recipient_class == KV_MAIL_BCC)
            blind.push_back({text_of(recipient.name), bare_address(text_of(recipient.address))});
    }
    for (std::uint32_t i = 0; i < message->file_count; ++i) {
        const std::string path = text_of(message->files[i].path_name);
        paths.push_back(path);
        // A path listed twice has one entry here, and the name given last applies to both.
        outgoing.names[path] = text_of(message->files[i].file_name);
    }
    const auto people = [](std::vector<Address> list) {
        // Takes the list by value, so composed stays as it is. A person without an address is
        // shown by name, the same fallback as in envelope_recipients.
        for (Address& person : list)
            person.address = bare_address(person.address.empty() ? person.name : person.address);
        return typed_list(list);
    };
    return compose_in_dialog(parent, outgoing, people(composed->to), people(composed->cc), people(blind),
        composed->subject, composed->text, paths);
}

// The documents are offered in the host's dialog for writing a mail, where the user addresses it.
uint32_t MAPISendDocuments(
    KvMailParent parent, const char* delimiters, const char* paths, const char* file_names, uint32_t)
{
    Outgoing outgoing{read_settings(), false, {}};
    // With no paths at all, the dialog still opens, just without files.
    const std::vector<std::string> listed = split(text_of(paths), text_of(delimiters));
    const std::vector<std::string> names = split(text_of(file_names), text_of(delimiters));
    for (std::size_t index = 0; index < listed.size(); ++index) {
        // Looks only at whether the file can be read, before the dialog opens. Its contents are
        // read when the user sends.
        if (access(listed[index].c_str(), R_OK) != 0)
            return KV_MAIL_ATTACHMENT_NOT_FOUND;
        // Names belong to paths by position. When there are fewer names, the remaining files go by
        // the last part of their path.
        if (index < names.size())
            outgoing.names[listed[index]] = names[index];
    }
    return compose_in_dialog(parent, outgoing, "", "", "", "", "", listed);
}

uint32_t MAPIFindNext(
    KvMailSession session, KvMailParent, const char*, const char* seed, uint32_t flags, uint32_t, char* id)
{
    const Settings* settings = settings_of(session);
    if (!settings)
        return KV_MAIL_INVALID_SESSION;
    const std::string after = text_of(seed);
    for (const Entry& entry : list_messages(*settings)) {
        // The seed need not exist any more: with "10.a" and "20.b" in the folder, the seed "15"
        // leads to "20.b". So a caller can delete each message as it goes and continue from it. An
        // empty seed starts at the first.
        if ((!after.empty() && entry.id <= after) || ((flags & KV_MAIL_UNREAD_ONLY) && entry.seen))
            continue;
        // The caller's buffer must have room for KV_MAIL_ID_SIZE bytes. list_messages has left out
        // the identifiers that would not fit.
        std::snprintf(id, KV_MAIL_ID_SIZE, "%s", entry.id.c_str());
        return KV_MAIL_SUCCESS;
    }
    return KV_MAIL_NO_MESSAGES;
}

uint32_t MAPIReadMail(
    KvMailSession session, KvMailParent, const char* id, uint32_t flags, uint32_t, KvMailMessage** message)
{
    const Settings* settings = settings_of(session);
    if (!settings)
        return KV_MAIL_INVALID_SESSION;
    const auto entry = find_message(*settings, text_of(id));
    if (!entry)
        return KV_MAIL_INVALID_MESSAGE;
    // message is written to only on success, so after an error there is nothing to free.
    return read_message(*settings, *entry, flags, message);
}

uint32_t MAPISaveMail(KvMailSession session, KvMailParent, const KvMailMessage* message, uint32_t, uint32_t, char* id)
{
    const Settings* settings = settings_of(session);
    if (!settings)
        return KV_MAIL_INVALID_SESSION;
    std::uint32_t failure = KV_MAIL_FAILURE;
    // Attachments are read before anything in the folder changes, so a missing file leaves an
    // existing message as it was.
    auto composed = message_from(*message, *settings, Sender::as_named, failure);
    if (!composed)
        return failure;
    // id works both ways: an identifier names the message to replace, an empty string asks for a
    // new one, and the one used is written back. It must therefore point to KV_MAIL_ID_SIZE bytes,
    // even when empty.
    const std::string wanted = text_of(id);
    const auto existing = wanted.empty() ? std::nullopt : find_message(*settings, wanted);
    if (!wanted.empty() && !existing)
        return KV_MAIL_INVALID_MESSAGE;
    // A replaced message keeps its identifier, so what callers have noted down still leads to it.
    const std::string name = existing ? existing->id : unique_name();
    if (existing)
        std::remove(path_of(*settings, *existing).c_str());
    if (!store(*settings, name, compose(*composed)))
        return KV_MAIL_DISK_FULL;
    std::snprintf(id, KV_MAIL_ID_SIZE, "%s", name.c_str());
    return KV_MAIL_SUCCESS;
}

uint32_t MAPIDeleteMail(KvMailSession session, KvMailParent, const char* id, uint32_t, uint32_t)
{
    const Settings* settings = settings_of(session);
    if (!settings)
        return KV_MAIL_INVALID_SESSION;
    const auto entry = find_message(*settings, text_of(id));
    // An unknown identifier and a file that cannot be removed give the same result.
    if (!entry || std::remove(path_of(*settings, *entry).c_str()) != 0)
        return KV_MAIL_INVALID_MESSAGE;
    return KV_MAIL_SUCCESS;
}

uint32_t MAPIFreeBuffer(void* memory)
{
    // Removing the entry destroys the holder, and with it every text and array that the record
    // points to. The address must be the one handed out; null or an unknown one removes nothing
    // and still succeeds.
    provider().handed_out.erase(memory);
    return KV_MAIL_SUCCESS;
}

// With no address book, addressing is typing the addresses.
uint32_t MAPIAddress(KvMailSession session, KvMailParent parent, const char* caption, uint32_t, const char*,
    uint32_t count, const KvMailRecipient* recipients, uint32_t, uint32_t, uint32_t* new_count,
    KvMailRecipient** new_recipients)
{
    *new_count = 0;
    *new_recipients = nullptr;
    if (!settings_of(session))
        return KV_MAIL_INVALID_SESSION;
    std::string start;
    for (std::uint32_t i = 0; i < count; ++i) {
        const KvMailRecipient& each = recipients[i];
        // The start text has addresses only, so names that came with the recipients are not shown
        // and do not come back.
        const std::string address = bare_address(text_of(each.address && each.address[0] ? each.address : each.name));
        if (!address.empty())
            start += (start.empty() ? "" : ", ") + address;
    }
    const auto typed = ask(parent, caption && caption[0] ? caption : "Address Book", "&Recipients:", start);
    // Without a host nobody was asked, so that is a failure and not the user's choice.
    if (!typed)
        return provider().host ? KV_MAIL_USER_ABORT : KV_MAIL_FAILURE;
    auto held = std::make_shared<TypedRecipients>();
    held->addresses = typed_addresses(*typed);
    // An answer without addresses is a valid empty list. The results keep the 0 and null set at
    // the start, and there is nothing to free.
    if (held->addresses.empty())
        return KV_MAIL_SUCCESS;
    // The addresses are complete by now and do not move, so the pointers hold. Everyone comes back
    // as a To recipient, whatever class was passed in, with the address as the name.
    for (const std::string& address : held->addresses)
        held->recipients.push_back({0, KV_MAIL_TO, address.c_str(), address.c_str(), 0, nullptr});
    *new_count = static_cast<std::uint32_t>(held->recipients.size());
    *new_recipients = hand_out(held, held->recipients.data());
    return KV_MAIL_SUCCESS;
}

uint32_t MAPIDetails(KvMailSession session, KvMailParent parent, const KvMailRecipient* recipient, uint32_t, uint32_t)
{
    if (!settings_of(session))
        return KV_MAIL_INVALID_SESSION;
    // recipient itself must not be null, though its name and address may be.
    const std::string address = bare_address(text_of(recipient->address));
    if (address.find('@') == std::string::npos)
        return KV_MAIL_UNKNOWN_RECIPIENT;
    const KvMailHost* host = provider().host;
    if (!host || !host->show_text)
        return KV_MAIL_FAILURE;
    const std::string text = "Name: " + text_of(recipient->name) + "\nAddress: " + address;
    host->show_text(parent, "Details", text.c_str());
    return KV_MAIL_SUCCESS;
}

// A name that is an address resolves to itself; there is nothing else to look it up in.
uint32_t MAPIResolveName(
    KvMailSession session, KvMailParent parent, const char* name, uint32_t flags, uint32_t, KvMailRecipient** recipient)
{
    if (!settings_of(session))
        return KV_MAIL_INVALID_SESSION;
    std::string address = bare_address(text_of(name));
    std::string resolved_name = address;
    // The user is asked only when the name has no @ and the caller allows a dialog. In other cases
    // such a name falls through to KV_MAIL_UNKNOWN_RECIPIENT below.
    if (address.find('@') == std::string::npos && (flags & KV_MAIL_DIALOG)) {
        const auto typed = ask(parent, "Resolve Name", "&Address of " + header_safe(text_of(name)) + ":", "");
        if (!typed)
            return provider().host ? KV_MAIL_USER_ABORT : KV_MAIL_UNKNOWN_RECIPIENT;
        address = bare_address(*typed);
        // The name asked about is kept, so the record pairs it with the typed address instead of
        // repeating the address.
        resolved_name = header_safe(text_of(name));
    }
    // Applies to the typed answer too, which is not asked for a second time.
    if (address.find('@') == std::string::npos)
        return KV_MAIL_UNKNOWN_RECIPIENT;
    auto held = std::make_shared<ResolvedRecipient>();
    held->name = resolved_name;
    held->address = address;
    // The pointers are taken from the strings inside the holder, not from the local ones, which
    // end with this call.
    held->record = {0, KV_MAIL_TO, held->name.c_str(), held->address.c_str(), 0, nullptr};
    *recipient = hand_out(held, &held->record);
    return KV_MAIL_SUCCESS;
}

} // extern "C"
