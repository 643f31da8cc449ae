// Unpacking the withholding system's packages (import files, information
// archives) into a folder, refusing any entry that would land outside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/http_client.h"

namespace helmforge {

// Extracts every file entry of zipFile into folder (made when missing),
// keeping the entries' sub-folders; encrypted entries open with password.
// Answers the full paths written, in archive order. False with a reason in
// error when the archive cannot be read, an entry's name is absolute or
// climbs out with "..", an entry cannot be written, or the entries would
// unpack to more than maxBytes in all; nothing is then left of what this
// call wrote.
bool UnzipToFolder(const std::string& zipFile, const std::string& folder, const std::string& password,
                   std::vector<std::string>& files, std::string& error,
                   uint64_t maxBytes = svc::kDefaultMaxAnswerBytes);

}  // namespace helmforge
