// Packing of the request files and unpacking of the answer packages of the
// network managers (zip). An entry that would land outside the target
// folder ("../x", an absolute name) refuses the whole package.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/http_client.h"

namespace globevault {

// Zips the files (stored under their base names) into dest; false and the
// reason on failure (dest is then removed).
bool ZipNetFiles(const std::vector<std::string>& files, const std::string& dest, std::string* error);

// Unpacks the zip into folder (created); fills (name, full path) in the
// zip's order. A package whose entries would unpack to more than maxBytes
// in all is refused. On failure nothing is left in the folder and the
// reason is given.
bool UnzipNetPackage(const std::string& zipFile, const std::string& folder,
                     std::vector<std::pair<std::string, std::string>>& files, std::string* error,
                     uint64_t maxBytes = svc::kDefaultMaxAnswerBytes);

// The MD5 digest of a file as 32 lower-case hexadecimal digits; empty when
// it cannot be read.
std::string FileMD5Hex(const std::string& file);

}  // namespace globevault
