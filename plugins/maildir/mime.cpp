// MIME for the Maildir provider. Writing gives a text part in quoted-printable and attachments in
// base64 within multipart/mixed; reading accepts what common mail programs write, flattening
// nested multiparts, and takes the first text part that is no attachment as the note.
#include "mime.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <unistd.h>

namespace kvmail {
namespace {

// A letter's position is its six-bit value, so base64 indexes this string and unbase64 searches
// it. Reordering it would break both directions.
constexpr std::string_view base64_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Longest encoded line, without its line feed. It is a multiple of 4, so base64 fills a line
// exactly with 19 groups, which is 57 bytes of input.
constexpr std::size_t line_room = 76;

// The letters of Windows-1252 from 0x80 to 0x9F; 0 where it has none.
constexpr char16_t cp1252_high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161,
    0x203A, 0x0153, 0, 0x017E, 0x0178};

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, and
    // Windows-1252 letters from 0x80 up are negative where char is signed.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Empty or all-blank text ends here, so the search for the last character below always finds
    // one.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool is_ascii(std::string_view text)
{
    return std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; });
}

// Packs three bytes into 24 bits and writes them as four letters, with "=" standing for bytes that
// are not there. "Ma" gives 0x4D6100, whose six-bit pieces 19, 22 and 4 make "TWE=". Wrapped
// output ends each line with a line feed, the last one too; empty input gives empty output. Header
// words need the unwrapped form, as a line feed would end the header.
std::string base64(std::string_view bytes, bool wrapped)
{
    std::string out;
    std::size_t on_line = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 2]);
        out += base64_letters[group >> 18 & 63];
        out += base64_letters[group >> 12 & 63];
        out += i + 1 < bytes.size() ? base64_letters[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? base64_letters[group & 63] : '=';
        on_line += 4;
        if (wrapped && on_line >= line_room) {
            out += '\n';
            on_line = 0;
        }
    }
    if (wrapped && on_line > 0)
        out += '\n';
    return out;
}

// Gathers six bits per letter and writes a byte as soon as eight are there. For "TWE=" the 18 bits
// give two bytes, and the 2 left over are dropped.
std::string unbase64(std::string_view text)
{
    std::string out;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const auto value = base64_letters.find(c);
        // Line breaks and "=" padding are passed over here, as is any other character outside the
        // alphabet, so wrapped bodies need no preparation.
        if (value == std::string_view::npos)
            continue;
        // Old bits run off the top of the 32-bit group. That does no harm, since fewer than 8 bits
        // are still waiting when a letter is added.
        group = group << 6 | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(group >> bits & 0xFF);
        }
    }
    return out;
}

char hex_digit(int value)
{
    return "0123456789ABCDEF"[value & 15];
}

// Encodes byte by byte. Line feeds stay as real line breaks, CR LF becomes LF, and everything
// outside printable ASCII is coded, tabs included: 0xE9 becomes "=E9". The result has no line feed
// added at its end; compose adds one.
std::string quoted_printable(std::string_view text)
{
    std::string out;
    std::size_t on_line = 0;
    auto put = [&](std::string_view piece) {
        // One column is kept free for the "=" of a soft break, so text fills at most 75 columns. A
        // piece goes in whole, which keeps a code such as "=E9" from being split over two lines.
        if (on_line + piece.size() > line_room - 1) {
            out += "=\n";
            on_line = 0;
        }
        out += piece;
        on_line += piece.size();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n') {
            out += '\n';
            on_line = 0;
            continue;
        }
        // A space before a line break or at the end of the text is coded as "=20", because mail
        // programs may strip blanks at line ends. The check for a carriage return covers CR LF,
        // whose CR is skipped on the next round.
        const bool at_line_end = i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r';
        const bool plain = (c >= 33 && c <= 126 && c != '=') || (c == ' ' && !at_line_end);
        if (plain) {
            put(std::string(1, static_cast<char>(c)));
        } else {
            const char coded[] = {'=', hex_digit(c >> 4), hex_digit(c), '\0'};
            put(coded);
        }
    }
    return out;
}

// Takes either case, and gives -1 for anything that is no hex digit. unquote_printable relies on
// this to tell a coded byte from a soft line break.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Undoes quoted-printable for bodies and for the Q form of header words. In header words "_"
// stands for a space; in bodies it is an ordinary character, so the caller must say which it has.
std::string unquote_printable(std::string_view text, bool underscores_are_spaces)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && underscores_are_spaces) {
            out += ' ';
        } else if (text[i] != '=') {
            // "=E9" gives 14 * 16 + 9 = 233. The length test comes first so that neither digit is
            // read past the end of the text.
            out += text[i];
        } else if (i + 2 < text.size() + 0 && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            // A soft line break.
            while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == ' ' || text[i + 1] == '\t'))
                ++i;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    return out;
}

// Decodes each UTF-8 sequence to its code point, then looks for a Windows-1252 byte. C3 A9 gives 3
// << 6 | 0x29 = 0xE9, which is kept as it is; E2 82 AC gives 0x20AC, the first table entry, and so
// byte 0x80. A character with no counterpart becomes a single "?".
std::string utf8_to_cp1252(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t code = c;
        std::size_t length = 1;
        if (c >= 0xF0)
            code = c & 0x07, length = 4;
        else if (c >= 0xE0)
            code = c & 0x0F, length = 3;
        else if (c >= 0xC0)
            code = c & 0x1F, length = 2;
        // The bound on i + k handles text that ends in the middle of a sequence: the code is built
        // from the bytes there are. The jump by length then passes the end and stops the outer
        // loop.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // Windows-1252 and Unicode agree in these two ranges. Codes from 0x80 to 0x9F go on to the
        // table, which holds none of them, and come out as "?".
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        const auto found = std::ranges::find(cp1252_high, static_cast<char16_t>(code));
        // The range check guards against the cut to 16 bits in the search: 0x120AC would otherwise
        // be taken for 0x20AC. It also keeps 0x10000 from matching one of the table's zero
        // entries.
        out += code <= 0xFFFF && found != std::end(cp1252_high) ? static_cast<char>(0x80 + (found - cp1252_high)) : '?';
    }
    return out;
}

// Only UTF-8 is converted, its name matched in any case. Text in another charset, or with none
// named, passes through byte for byte.
std::string to_cp1252(const std::string& text, const std::string& charset)
{
    return lower(charset) == "utf-8" ? utf8_to_cp1252(text) : text;
}

// RFC 2047 words in a header, in any charset we can read.
std::string decode_words(const std::string& value)
{
    // Walks the value from one "=?" to the next, copying plain text between the words.
    // "=?utf-8?B?w6k=?=" splits into charset "utf-8", encoding "B" and payload "w6k=", which
    // decodes to C3 A9 and converts to the single byte 0xE9.
    std::string out;
    std::size_t at = 0;
    bool after_word = false;
    while (at < value.size()) {
        const auto start = value.find("=?", at);
        if (start == std::string::npos) {
            out += value.substr(at);
            break;
        }
        const auto charset_end = value.find('?', start + 2);
        // Each search runs only if the one before succeeded. Adding 1 to npos would wrap to 0 and
        // start again from the beginning of the value.
        const auto encoding_end = charset_end == std::string::npos ? charset_end : value.find('?', charset_end + 1);
        // Starting after the question mark that closes the encoding matters when a Q payload
        // begins with a code: in "?Q?=41?=" the first "?=" is not the end of the word.
        const auto end = encoding_end == std::string::npos ? encoding_end : value.find("?=", encoding_end + 1);
        // A word that is not complete is kept as plain text, along with all that follows it.
        if (end == std::string::npos) {
            out += value.substr(at);
            break;
        }
        const std::string between = value.substr(at, start - at);
        // Blanks between two encoded words only separate them and are dropped, so a long text
        // split over several words joins up again. Blanks next to plain text stay.
        if (!(after_word && trim(between).empty()))
            out += between;
        const std::string charset = value.substr(start + 2, charset_end - start - 2);
        const char encoding = static_cast<char>(std::toupper(static_cast<unsigned char>(value[charset_end + 1])));
        const std::string payload = value.substr(encoding_end + 1, end - encoding_end - 1);
        // Any encoding letter other than B is read as Q.
        out += to_cp1252(encoding == 'B' ? unbase64(payload) : unquote_printable(payload, true), charset);
        at = end + 2;
        after_word = true;
    }
    return out;
}

// Expects Windows-1252 text. ASCII goes out unchanged; the single byte 0xE9 becomes
// "=?windows-1252?B?6Q==?=".
std::string encode_word(const std::string& text)
{
    return is_ascii(text) ? text : "=?windows-1252?B?" + base64(text, false) + "?=";
}

std::string quoted_name(const std::string& name)
{
    // An encoded word stands without quotes, since RFC 2047 does not allow one inside a quoted
    // string. Its base64 also hides any quote or comma in the name.
    if (!is_ascii(name))
        return encode_word(name);
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Gives the address in angle brackets, preceded by the name if that adds anything. A person with
// no address has the name used as one, and then the name is usually not repeated.
std::string address_field(const Address& person)
{
    const std::string address = bare_address(person.address.empty() ? person.name : person.address);
    const std::string name = header_safe(person.name);
    if (name.empty() || name == address)
        return "<" + address + ">";
    return quoted_name(name) + " <" + address + ">";
}

std::string address_list(const std::vector<Address>& people)
{
    std::string out;
    for (const Address& person : people)
        out += (out.empty() ? "" : ", ") + address_field(person);
    return out;
}

std::string now_for_header()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

// One MIME entity as split_part leaves it: the body is still in its transfer encoding until
// decoded_body is called.
struct Part {
    std::map<std::string, std::string> headers; // names in lower case; values unfolded
    std::string body;
};

// The value's first word, and its parameters by lower-case name.
std::pair<std::string, std::map<std::string, std::string>> split_parameters(const std::string& value)
{
    std::map<std::string, std::string> parameters;
    std::vector<std::string> pieces;
    std::string piece;
    // Quotes are dropped but protect what is inside, so boundary="a;b" stays one piece with the
    // value a;b. A backslash counts as an escape only within quotes.
    bool in_quotes = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') {
            in_quotes = !in_quotes;
        } else if (c == '\\' && in_quotes && i + 1 < value.size()) {
            piece += value[++i];
        } else if (c == ';' && !in_quotes) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // Pushed without a condition, so pieces[0] exists even for an empty value, which then gives an
    // empty first word.
    pieces.push_back(piece);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto equals = pieces[i].find('=');
        // Values keep their case, which boundaries and file names need. If a parameter is
        // repeated, the last one counts.
        if (equals != std::string::npos)
            parameters[lower(trim(pieces[i].substr(0, equals)))] = trim(pieces[i].substr(equals + 1));
    }
    return {lower(trim(pieces[0])), parameters};
}

// Reads header lines up to the first empty line and takes the rest as the body. Lines may end in
// LF or CR LF. The first of several headers with the same name wins.
Part split_part(std::string_view source)
{
    Part part;
    std::size_t at = 0;
    std::string last;
    while (at < source.size()) {
        auto end = source.find('\n', at);
        if (end == std::string_view::npos)
            end = source.size();
        std::string line(source.substr(at, end - at));
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            break;
        // A line that starts with a blank continues the header before it and is joined with one
        // space. Without an earlier header it is treated as a line of its own.
        if ((line[0] == ' ' || line[0] == '\t') && !last.empty()) {
            part.headers[last] += " " + trim(line);
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        last = lower(trim(line.substr(0, colon)));
        if (!part.headers.contains(last))
            part.headers[last] = trim(line.substr(colon + 1));
        else
            last = "\x01"; // a repeated header is ignored, with its continuations
    }
    // After a last line without a line feed, at is one past the size, and substr would throw
    // there; hence the test.
    part.body = at < source.size() ? std::string(source.substr(at)) : std::string();
    return part;
}

// A missing header and an empty one look the same to the caller. The name must be given in lower
// case, as that is how split_part stores it.
std::string header(const Part& part, const std::string& name)
{
    const auto found = part.headers.find(name);
    return found == part.headers.end() ? std::string() : found->second;
}

// Encodings other than these two, such as 7bit and 8bit, leave the bytes as they are. The charset
// is not touched here; parse converts it for the text only.
std::string decoded_body(const Part& part)
{
    const std::string encoding = lower(header(part, "content-transfer-encoding"));
    if (encoding == "base64")
        return unbase64(part.body);
    if (encoding == "quoted-printable")
        return unquote_printable(part.body, false);
    return part.body;
}

// Returns the parts that hold content, in message order, by splitting a multipart at its boundary
// and calling itself on each piece. Anything that is not a multipart comes back as its own single
// leaf.
std::vector<Part> leaf_parts(const Part& part, int depth = 0)
{
    const auto [type, parameters] = split_parameters(header(part, "content-type"));
    const auto boundary = parameters.find("boundary");
    // Multiparts at depths 0 to 8 are opened; a deeper one, or one without a boundary, is returned
    // whole. The limit bounds the recursion, and parse passes over such a leaf because its type
    // still starts with "multipart/".
    if (type.rfind("multipart/", 0) != 0 || boundary == parameters.end() || depth > 8)
        return {part};
    const std::string delimiter = "--" + boundary->second;
    std::vector<Part> leaves;
    std::size_t at = part.body.find(delimiter);
    while (at != std::string::npos) {
        std::size_t start = part.body.find('\n', at);
        // The delimiter followed by "--" closes the multipart, so text after it is ignored. Text
        // before the first delimiter is skipped by the search above.
        if (start == std::string::npos || part.body.compare(at + delimiter.size(), 2, "--") == 0)
            break;
        ++start;
        // The line feed before a delimiter belongs to the delimiter, not to the part. This takes
        // back the one that compose adds after the text.
        const std::size_t next = part.body.find("\n" + delimiter, start);
        const std::size_t end = next == std::string::npos ? part.body.size() : next;
        const Part inner = split_part(std::string_view(part.body).substr(start, end - start));
        for (Part& leaf : leaf_parts(inner, depth + 1))
            leaves.push_back(std::move(leaf));
        // Steps over that line feed so that at points to the delimiter again. When no further
        // delimiter was found, the part ran to the end of the body and npos ends the loop.
        at = next == std::string::npos ? next : next + 1;
    }
    return leaves;
}

// Without a pair of angle brackets the whole value serves as both name and address. With them, an
// empty name is replaced by the address, so a name is missing only if the address is empty too.
Address parse_address(const std::string& text)
{
    const std::string value = decode_words(trim(text));
    const auto open = value.rfind('<');
    const auto close = value.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return {value, value};
    std::string name = trim(value.substr(0, open));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    std::string address = trim(value.substr(open + 1, close - open - 1));
    return {name.empty() ? address : name, address};
}

std::vector<Address> parse_addresses(const std::string& value)
{
    std::vector<Address> people;
    std::string piece;
    bool in_quotes = false;
    int in_angles = 0;
    // The added comma makes the loop store the last address as well. Commas inside quotes or angle
    // brackets do not separate, so "Doe, J" in quotes stays one name; empty entries are dropped.
    for (const char c : value + ",") {
        if (c == '"')
            in_quotes = !in_quotes;
        else if (c == '<' && !in_quotes)
            ++in_angles;
        else if (c == '>' && !in_quotes && in_angles > 0)
            --in_angles;
        if (c == ',' && !in_quotes && in_angles == 0) {
            if (!trim(piece).empty())
                people.push_back(parse_address(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    return people;
}

// The counter tells apart boundaries made in the same second by one process. The "=_" cannot occur
// in the encoded bodies: quoted_printable follows "=" with a hex digit or a line feed, and base64
// has no "_".
std::string unique_boundary()
{
    static unsigned counter = 0;
    return "=_kv" + std::to_string(std::time(nullptr)) + "_" + std::to_string(getpid()) + "_"
        + std::to_string(++counter);
}

} // namespace

std::string header_safe(std::string value)
{
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
    return value;
}

std::string bare_address(const std::string& address)
{
    std::string value = trim(header_safe(address));
    const auto colon = value.find(':');
    // A prefix is removed only if its colon comes before the "@"; a value without "@" keeps its
    // colon.
    if (colon != std::string::npos && value.find('@') != std::string::npos && colon < value.find('@'))
        value = value.substr(colon + 1);
    // These characters would close the angle brackets that address_field puts around the address,
    // or start another entry in the list.
    std::erase_if(value, [](char c) { return c == '<' || c == '>' || c == ','; });
    return value;
}

// Writes headers, one empty line, then the body, with LF line ends. The strings in the message
// must be Windows-1252, since the text part and the encoded words are labelled so.
std::string compose(const Message& message)
{
    std::string out;
    auto put_header = [&](std::string_view name, const std::string& value) {
        out += std::string(name) + ": " + header_safe(value) + "\n";
    };
    put_header("From", address_field(message.from));
    if (!message.to.empty())
        put_header("To", address_list(message.to));
    if (!message.cc.empty())
        put_header("Cc", address_list(message.cc));
    // Line breaks must go before encoding. Inside base64 they would be out of reach of the
    // header_safe call in put_header.
    put_header("Subject", encode_word(header_safe(message.subject)));
    put_header("Date", message.date.empty() ? now_for_header() : message.date);
    if (!message.message_id.empty())
        put_header("Message-ID", message.message_id);
    if (message.receipt_requested)
        put_header("Disposition-Notification-To", address_field(message.from));
    put_header("MIME-Version", "1.0");
    const std::string text_headers =
        "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: quoted-printable\n";
    // Without attachments the text is the message body itself, and no multipart is built.
    if (message.attachments.empty())
        return out + text_headers + "\n" + quoted_printable(message.text) + "\n";
    const std::string boundary = unique_boundary();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    out += "--" + boundary + "\n" + text_headers + "\n" + quoted_printable(message.text) + "\n";
    for (const Attachment& attachment : message.attachments) {
        std::string name = header_safe(attachment.file_name);
        // The name is put between quotes below, so a quote or backslash in it would change where
        // the parameter ends.
        std::erase_if(name, [](char c) { return c == '"' || c == '\\'; });
        name = encode_word(name);
        out += "--" + boundary + "\n";
        out += "Content-Type: application/octet-stream; name=\"" + name + "\"\n";
        out += "Content-Transfer-Encoding: base64\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\n\n";
        // Wrapped base64 already ends in a line feed, so the next delimiter starts on its own
        // line.
        out += base64(attachment.bytes, true);
    }
    return out + "--" + boundary + "--\n";
}

Message parse(const std::string& source)
{
    const Part top = split_part(source);
    Message message;
    message.from = parse_address(header(top, "from"));
    message.to = parse_addresses(header(top, "to"));
    message.cc = parse_addresses(header(top, "cc"));
    message.subject = decode_words(header(top, "subject"));
    message.date = header(top, "date");
    message.message_id = header(top, "message-id");
    // Only the presence of a value counts; the address in it is not kept.
    message.receipt_requested = !header(top, "disposition-notification-to").empty();
    bool has_text = false;
    for (const Part& leaf : leaf_parts(top)) {
        const auto [type, parameters] = split_parameters(header(leaf, "content-type"));
        const auto [disposition, disposition_parameters] = split_parameters(header(leaf, "content-disposition"));
        std::string file_name;
        if (const auto found = disposition_parameters.find("filename"); found != disposition_parameters.end())
            file_name = found->second;
        else if (const auto named = parameters.find("name"); named != parameters.end())
            file_name = named->second;
        // A part without a type counts as plain text, which is the MIME default, so a message with
        // no MIME headers still gives its text.
        const bool is_text = (type.empty() || type == "text/plain") && disposition != "attachment";
        if (is_text && !has_text) {
            const auto charset = parameters.find("charset");
            message.text = to_cp1252(decoded_body(leaf), charset == parameters.end() ? "" : charset->second);
            // From here on, further text parts fall through to the attachments, as do HTML
            // versions of the text. Their bytes are decoded but not converted to Windows-1252.
            has_text = true;
        } else if (type.rfind("multipart/", 0) != 0) {
            message.attachments.push_back(
                {file_name.empty() ? "attachment" : decode_words(file_name), decoded_body(leaf)});
        }
    }
    return message;
}

// Skips the weekday, if there is one, and reads day, month, year, hour and minute. Seconds and
// time zone are ignored, so the result is the sender's clock time and is not converted.
std::string date_received(const std::string& header)
{
    static constexpr std::string_view months[] = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    std::string text = header;
    if (const auto comma = text.find(','); comma != std::string::npos)
        text = text.substr(comma + 1);
    int day = 0, year = 0, hour = 0, minute = 0;
    char month[4] = {};
    // %3s stores at most three letters and a terminating zero, which just fits month. All five
    // fields must be read, or the result is empty.
    if (std::sscanf(text.c_str(), "%d %3s %d %d:%d", &day, month, &year, &hour, &minute) != 5)
        return {};
    const auto found = std::ranges::find(months, lower(month));
    if (found == std::end(months))
        return {};
    char out[32];
    // The index counts from 0, so "Mar" at index 2 is written as 03. The zero padding makes these
    // strings sort in order of time.
    std::snprintf(
        out, sizeof out, "%04d/%02d/%02d %02d:%02d", year, static_cast<int>(found - months) + 1, day, hour, minute);
    return out;
}

} // namespace kvmail
