// libcurl loaded at its first use: the code calls libcurl's functions as
// declared in <curl/curl.h>, and this gate (linked in place of libcurl)
// loads the library the first time one of them is called.
#pragma once
#include <string>

namespace curlgate {

// The library's ABI name: the one libcurl has kept since 7.16.
inline constexpr const char* kLibraryName = "libcurl.so.4";

// Why the library could not be loaded, loading it if no call has yet (the
// text curl_easy_strerror gives then); empty when it was loaded.
const std::string& LoadError();

}  // namespace curlgate
