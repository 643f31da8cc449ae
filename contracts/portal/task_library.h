// The routines of the outside task library ("Vovureza") and the crypt
// management library ("Rededov") as the module library binds them by name.
// Texts are zero-terminated GBK; the parameter buffer is passed by reference
// (the address of the pointer that holds it) so the library can read the
// caller's parameters and write its own, "ResultMsgStr" above all. Buffer
// sizes are fixed by the callers and known to both sides.
#pragma once
#include <cstddef>
#include <cstdint>

namespace portal::tasklib {

inline constexpr size_t kIsConnectedParamBytes = 20480;
inline constexpr size_t kTransferParamBytes = 204800;
inline constexpr size_t kTransferReplyBytes = 20480000;
inline constexpr size_t kCryptParamBytes = 20480;
inline constexpr size_t kCryptListBytes = 20480;
inline constexpr size_t kSetCaFileParamBytes = 40960;
// The buffer a crypt type's own library routine gets its parameters in.
inline constexpr size_t kCustomFuncParamBytes = 500;

// Task library.
using IsConnectedFn = int (*)(uintptr_t hwnd, const char* cfgFile, const char* second, char** params);
using DataTransferFn = int (*)(uintptr_t hwnd, const char* cfgFile, const char* task, const char* nsrsbh,
                               const char* request, char* reply, char** params);
using DataTransferExFn = int (*)(uintptr_t hwnd, const char* cfgFile, const char* task, const char* nsrsbh,
                                 const char* request, int first, int second, char* reply, char** params);

// Crypt management library (also carried by some task library files).
using GetCryptListFn = int (*)(uintptr_t hwnd, const char* cfgFile, char* list, char** params);
using CryptTypeCallFn = int (*)(uintptr_t hwnd, const char* cfgFile, const char* cryptType, const char* nsrsbh,
                                char** params);
using SetRevenueCAFileFn = int (*)(uintptr_t hwnd, const char* cfgFile, const char* cryptType, char** params);
// A crypt type's own routine (download, upload, password change) in the
// library its crypt information names: the parameters come and go back in a
// buffer of kCustomFuncParamBytes.
using CustomCryptFn = int (*)(const char* cryptType, char* buffer);
// A crypt type's own configuration panel, named by a function code: (the
// host's main window, the window handle of the panel it is to fill (the
// panel's portal::kWidgetHandleProperty), the address of the pointer to a
// kCustomFuncParamBytes parameter buffer with CommonCrypt, CAType and
// Appcode). The panel is the routine's once it returns.
using CustomConfigFn = void (*)(uintptr_t host, uintptr_t panel, char** params);

}  // namespace portal::tasklib
