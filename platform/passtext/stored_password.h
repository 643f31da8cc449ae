// A password text coded for storage: AES-256-GCM
// under the installation's own key (Crypt.ini [Keys] PasswordTextKey, made
// from the system's random source on first use), so a stored password is
// never kept in the clear and a changed text is detected.
#pragma once
#include <string>

namespace passtext {

// "CVP1:" followed by the hex of the nonce, the tag and the cipher text;
// empty when the key cannot be had (nothing is stored then).
std::string EncodeStoredPassword(const std::string& text);
// The text Encode made; empty for anything else (another key, a change).
std::string DecodeStoredPassword(const std::string& coded);

// The stored form of a login password that is checked, never read back:
// "CVD1:" and the hex of PBKDF2-HMAC-SHA256 over the password with the
// installation's own salt (Crypt.ini [Keys] LoginPasswordSalt, made on
// first use). The same password gives the same form in one installation;
// empty when the salt cannot be had.
std::string DigestLoginPassword(const std::string& password);

}  // namespace passtext
