// The texts the cloud client and the store exchange: parameter and response
// texts ("name=value;" with "=" and ";" escaped in values), the client
// token, the enciphered storage key and store paths. The store's side
// (unscrambling, deciphering) is here too, for the fake store of the tests.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cloudstore {

// Entries "name=value" in order.
using ParamList = std::vector<std::pair<std::string, std::string>>;

// name "=" encoded value ";" for each entry; empty list, empty text.
std::string BuildParamText(const ParamList& params);

// The answer text split at ";", each non-empty piece decoded into one
// entry "name=value" (kept whole).
class ResponseList {
public:
    ResponseList() = default;
    explicit ResponseList(std::string_view text) { Parse(text); }
    void Parse(std::string_view text);
    // The text after the first "=" of the entry whose name equals name
    // ignoring letter case; empty when there is none.
    std::string Value(std::string_view name) const;
    bool Has(std::string_view name) const;
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

// The token key in force: the installation's setting "CloudTokenKey" when
// it is 16 characters, else the built-in one.
std::string TokenKey();

// Scrambles plain with key from the start value: two hex digits for start,
// then two per byte.
std::string ScrambleToken(std::string_view key, uint8_t start, std::string_view plain);
// A fresh client token: the company text and the local time now, from a
// random start value.
std::string MakeClientToken(std::string_view key);
// The store's side: the plain text of a token; false when it is not one.
// Only the fake store of the tests uses it: the client never reads a token.
bool UnscrambleToken(std::string_view key, std::string_view token, std::string& plain);

// The storage key as it leaves the process: transposed through the grid,
// AES-128-ECB (PKCS#7) under the 16 bytes of the token key, upper-case hex.
// Empty stays empty; empty also when the key cannot be used.
std::string EncipherStorageKey(std::string_view storageKey, std::string_view tokenKey);
// The store's side; false when the text does not decipher. Only the fake
// store of the tests uses it.
bool DecipherStorageKey(std::string_view enciphered, std::string_view tokenKey, std::string& storageKey);

// Store form of a folder ("a\b" -> "/a/b/", "" -> "/") and of a file path
// (its folder in store form and its name).
std::string StoreFolder(std::string_view folder);
std::string StoreFilePath(std::string_view path);

}  // namespace cloudstore
