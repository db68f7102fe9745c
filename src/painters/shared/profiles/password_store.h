// The protected form of the passwords that database profiles keep.
//
// A password is sealed with a key of the user's own, kept in the settings folder in a file that only
// its owner may read, and written as "kvsb1:" followed by the nonce and the cipher text in base64.
// A value without that tag was written in the clear, by an older version or in a shared profile, and is
// taken as the password itself. The key is made the first time a password is sealed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr std::string_view pdx_key_file_name = "profile.key";

// Empty stays empty. Nothing when no key could be made or read, so that nothing is written in the clear.
std::optional<std::string> pdx_protect_password(std::string_view password);
// A tagged value that cannot be opened (another user's key, a damaged text) reads as empty.
std::string pdx_reveal_password(std::string_view stored);
bool pdx_is_protected(std::string_view stored);

} // namespace kv
