// What the account component and its callers share: the call forms of the
// component's exports, the sizes of the buffers they exchange, and the check
// string each side sends and verifies under the shared key.
#pragma once
#include <cstddef>
#include <string>

namespace quorlin {

inline constexpr size_t kParamBufferSize = 1024;
inline constexpr size_t kListBufferSize = 5242880;
inline constexpr size_t kCheckUserBufferSize = 5242880;
inline constexpr size_t kCheckStringLength = 40;

// Answer of the component when the caller's check string does not verify.
inline constexpr int kBadCheckString = 2;
// Answer of the component for a request it cannot take (malformed, unknown).
inline constexpr int kRequestRefused = 40;
// Answer of GetMobileYZM when the text-message gateway cannot take the code.
inline constexpr int kSmsGatewayUnavailable = 80412123;

// Call forms; "char**" is the address of a buffer the component may write.
using FormA = int (*)(const char* typeCode, char** check, char** params);
using FormB = int (*)(const char* typeCode, char** check, char** list, char** params);
using FormC = int (*)(const char* typeCode, const char* key, char** check, char** list, char** params);
using FormD = int (*)(const char* typeCode, char** check, const char* firstText, const char* secondText,
                      char** params);
using FormE = int (*)(const char* typeCode, const char* userName, const char* password, char** check,
                      char** params);
using FormF = FormA;
using FormVoid = void (*)();

// The shared key of the check string: "AppComs/Main/Crypt.ini" [Keys]
// "AccountCheckKey" of the installation, default "Qv7#rLm".
std::string AccountCheckKey();
// The key of the account database "Data/OrvixAccount.db": [Keys]
// "AccountDBKey", default "Quelbin6275" (the key of databases made before
// an installation had keys of its own). A new installation's store writes a
// random key of its own there when it makes the database.
inline constexpr const char kAccountDBKeyName[] = "AccountDBKey";
inline constexpr const char kDefaultAccountDBKey[] = "Quelbin6275";

// Eight characters drawn without repetition from 0-9, a-z, A-Z, followed by
// the 32 upper-case hex digits of their AES-256-ECB cipher (PKCS#7) under
// the key zero-filled to 32 bytes.
std::string MakeCheckString(const std::string& key);
// True when the text is such a check string under the key.
bool VerifyCheckString(const std::string& check, const std::string& key);

// Lower-case hex MD5 of the bytes.
std::string Md5Hex(const std::string& bytes);

}  // namespace quorlin
