// Sealing with libsodium's secretbox (XSalsa20 and Poly1305): each value has a random nonce, so the
// same password never gives the same text twice, and a changed text fails to open instead of giving
// a wrong password.
#include "painters/shared/profiles/password_store.h"

#include "platform/kernel/file.h"
#include "platform/kernel/path.h"

#include <array>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

// Marks a stored value as sealed; a value without it is taken as a plain password. Changing the
// tag would make values sealed earlier come back as if their whole text were the password.
constexpr std::string_view tag = "kvsb1:";
constexpr int base64_variant = sodium_base64_VARIANT_ORIGINAL;
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// The checks are made on the opened descriptor, so they describe the very file that is read. It
// must be a regular file of this user with no rights for group or others: mode 0600 passes, 0640
// does not. A symbolic link or a file shorter than the key fails too.
bool read_key(const std::string& path, Key& key)
{
    const int descriptor = open(native_path(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    struct stat status{};
    const bool private_file = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid()
        && (status.st_mode & 077) == 0;
    const bool whole = private_file && read(descriptor, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    close(descriptor);
    return whole;
}

// The file is made with mode 0600 and never replaced, so a second writer that loses the race reads the
// winner's key.
bool make_key(const std::string& path, Key& key)
{
    make_folders(path_folder(path));
    const int descriptor = open(native_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return read_key(path, key);
    randombytes_buf(key.data(), key.size());
    const bool written = write(descriptor, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    close(descriptor);
    // A partly written file would stay in the way, since O_EXCL refuses to make it again and
    // read_key rejects its length.
    if (!written)
        delete_file(path);
    return written;
}

// sodium_init must come before any other libsodium call; it answers 1 when already done, so only a
// negative value is a failure. Revealing passes false for make, because a new key could not open
// anything sealed before.
std::optional<Key> user_key(bool make)
{
    if (sodium_init() < 0)
        return std::nullopt;
    const std::string path = settings_path(pdx_key_file_name);
    Key key{};
    if (read_key(path, key) || (make && make_key(path, key)))
        return key;
    return std::nullopt;
}

} // namespace

bool pdx_is_protected(std::string_view stored)
{
    return stored.starts_with(tag);
}

// An empty password is stored as empty text without tag or key. Nothing is returned when no key
// can be had, so a caller can tell that from an empty password.
std::optional<std::string> pdx_protect_password(std::string_view password)
{
    if (password.empty())
        return std::string();
    const std::optional<Key> key = user_key(true);
    if (!key)
        return std::nullopt;
    // The layout is nonce, then authentication code, then cipher text. A password of 8 bytes takes
    // 24 + 16 + 8 = 48 bytes, which become 64 base64 characters, or 70 with the tag.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size());
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(password.data()),
        password.size(), nonce, key->data());
    std::string text(sodium_base64_encoded_len(sealed.size(), base64_variant), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), base64_variant);
    // The encoded length includes the closing zero byte, which must not end up in the stored text.
    text.resize(text.find('\0'));
    return std::string(tag) + text;
}

// Gives plain values back unchanged. Every failure to decode, find the key or open gives an empty
// string, the same as an empty password.
std::string pdx_reveal_password(std::string_view stored)
{
    if (!pdx_is_protected(stored))
        return std::string(stored);
    const std::string_view text = stored.substr(tag.size());
    std::vector<unsigned char> sealed(text.size());
    std::size_t length = 0;
    // With no end pointer given, libsodium also fails on text left over after the base64. The
    // length check keeps the two subtractions below from wrapping around.
    if (sodium_base642bin(
            sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length, nullptr, base64_variant)
            != 0
        || length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return {};
    const std::optional<Key> key = user_key(false);
    if (!key)
        return {};
    const std::size_t cipher_length = length - crypto_secretbox_NONCEBYTES;
    std::string password(cipher_length - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()),
            sealed.data() + crypto_secretbox_NONCEBYTES, cipher_length, sealed.data(), key->data())
        != 0)
        return {};
    return password;
}

} // namespace kv
