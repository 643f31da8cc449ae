// The keys the installation's databases open with. Each database has a
// built-in key (the one its shipped configuration names, which every older
// installation's file carries); a new installation makes a random key of its
// own for it, kept in the key settings (winsys/key_settings.h), and moves a
// file still under the built-in key to that key once. Every opener of such a
// database goes through these routines; no key is ever logged.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sqldb/sqldb.h"

namespace sqldb {

// The key setting of a named connection of the installation ("MainAppDBKey"
// for the portal's "MainAppCon", "DKDJDBKey" for the sub-application's
// "VADIZMainCon"; ASCII case ignored); empty for any other connection, which
// keeps the key its configuration names.
std::string ConnectionKeySetting(std::string_view connection);

// Opens the database whose key is kept under the setting. Without a kept key
// a new random one is kept first (two starts at once agree on one); when no
// key can be kept privately, the built-in key serves, with a warning in the
// log. A missing file is made under the key when create allows. A file that
// the kept key does not open but the built-in one does is re-keyed once
// (RekeyFile, safe if interrupted; openers in any process take turns on
// "<file>.rekey.lock" beside it, so that it is re-keyed once between them).
// A file under any other key is left as it is: Error with a message saying
// so. usedKey receives the key the file opened with. A file configured without key (empty builtInKey) is not
// enciphered and opens as before.
std::unique_ptr<Database> OpenWithKeySetting(std::string_view setting, const std::string& file,
                                             const std::string& builtInKey, bool create,
                                             std::string* usedKey = nullptr);

// The same for a named connection whose configuration names builtInKey; a
// connection without key setting opens under that key as before.
std::unique_ptr<Database> OpenConnectionDatabase(std::string_view connection, const std::string& file,
                                                 const std::string& builtInKey, bool create,
                                                 std::string* usedKey = nullptr);

// A file under a kept key opens under that key's derivation, kept beside
// it ("<setting>Derived") once made: the codec's key derivation runs once per
// file and key, not at every open. How many times this process made such a
// derivation; a seam for tests only, which count them.
int64_t KeptKeyDerivationCount();

// The key that opens an existing file of the named connection: the kept key,
// else the built-in one. False when neither does or the file is missing.
// Makes no key and changes no file (for copies, checks and repairs).
bool FindConnectionKey(std::string_view connection, const std::string& file, const std::string& builtInKey,
                       std::string& key);

}  // namespace sqldb
