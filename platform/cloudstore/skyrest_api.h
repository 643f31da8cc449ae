// What the cloud client library (Skyrest.so, in the installation's
// "CloudBackup" folder) and its callers agree on: the six entry points and
// the cancel of running requests, the
// buffer sizes, the result codes the library makes itself, and the values
// the client and the store share (token text, modulus, key transposition).
#pragma once
#include <cstddef>
#include <string_view>

namespace cloudstore {

// Answer buffer of doService and doUploadFile (4 MiB and its zero).
inline constexpr size_t kAnswerBufferSize = 4194305;
// Error-text buffer of getErrorMessage.
inline constexpr size_t kErrorTextSize = 261;
// Result of a request that could not be made at all.
inline constexpr int kRequestNotMade = -99;

// Codes the library answers itself, when the store gave none.
inline constexpr int kSkyNotConfigured = 80000001;  // no store address set
inline constexpr int kSkyNetwork = 80000002;        // store not reached
inline constexpr int kSkyBadAnswer = 80000003;      // answer not understood
inline constexpr int kSkyAnswerTooLong = 80000004;  // answer past the buffer
inline constexpr int kSkyLocalFile = 80000005;      // local file not readable/writable
inline constexpr int kSkyNotSupported = 80000006;   // entry point this library does not serve
inline constexpr int kSkyCancelled = 80000007;      // ended by cancelRequests

// The client token's plain text starts with this company text; the store
// checks it after unscrambling.
inline constexpr std::string_view kTokenCompanyText = "科沃恩数据云备份服务中心";
inline constexpr unsigned kTokenModulus = 256;
// The token key: a setting ("CloudTokenKey" of the installation's key
// settings) whose default the store knows.
inline constexpr std::string_view kTokenKeySetting = "CloudTokenKey";
inline constexpr std::string_view kDefaultTokenKey = "6A3F09C7E1B25D84";
// Columns of the storage key's transposition grid; the filler of its last row.
inline constexpr size_t kStorageKeyColumns = 8;
inline constexpr char kStorageKeyFiller = '\x01';

// The library's settings file, beside the library: [Store] Address (the
// store's base address, http or https), CAFile (trusted certificates, a path
// inside the installation folder or absolute), ConnectTimeout and Timeout
// (seconds).
inline constexpr std::string_view kSkyrestSettingsFile = "Skyrest.ini";

extern "C" {
using DoServiceFn = int (*)(const char* clientToken, const char* userId, const char* loginToken,
                            const char* servicePath, const char* reserved, const char* params, int reservedInt,
                            char** answer);
using DoUploadFileFn = int (*)(const char* clientToken, const char* userId, const char* loginToken,
                               const char* localFile, const char* fileName, const char* empty1,
                               const char* empty2, const char* empty3, const char* serverDir,
                               const char* serverPath, const char* empty4, const char* callerText,
                               const char* mode, const char* storageType, const char* storageKey, char flag,
                               int reservedInt, char** answer);
using DoDownloadFileFn = int (*)(const char* clientToken, const char* userId, const char* loginToken,
                                 const char* fileId, const char* filePath, const char* localFile,
                                 const char* storageKey, char flag, int reservedInt);
using TestConnFn = int (*)();
using GetErrorMessageFn = void (*)(int code, char** buffer);
using InitNetworkConfigFn = int (*)(const char* config);
// With on set, every request running or starting ends at once with
// kSkyCancelled (a running one within about a second), until it is called
// with on cleared. Optional: a library without it cannot be cancelled.
using CancelRequestsFn = int (*)(int on);
}

}  // namespace cloudstore
