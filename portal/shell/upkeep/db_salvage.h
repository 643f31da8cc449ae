// The rows of a keyed SQLite file whose first page no longer reads: the
// database header and the root of its schema are on that page, so neither
// the key check nor any query gets past it, while every other page is still
// whole under its own check. The salvage gives the file a new first page
// under the same key and salt and finds the schema again on the pages that
// hold it, so that the tables whose description survives can be read.
#pragma once
#include <string>

namespace harrowport {

// Writes `copy`: the damaged file with a sound first page whose schema is
// every table, index, view and trigger description still found on the other
// pages; `copyKey` receives the key that opens the copy (the file's own key
// and salt in raw form). The damaged file is only read. False with the
// reason when the file is too short, keyless, or not one description can be
// read (a wrong key looks the same); the copy is then removed.
bool SalvageFromPages(const std::string& file, const std::string& key, const std::string& copy, std::string& copyKey,
                      std::string& error);

}  // namespace harrowport
