// libcurl's entry points this system uses, each forwarding to the library
// loaded at the first call (dlopen of its ABI name, local to this gate).
// When it cannot be loaded, every call fails as libcurl's own calls fail:
// no handle, CURLE_FAILED_INIT, and a text that says why.
#define CURL_DISABLE_TYPECHECK
#include "platform/curlgate/curl_gate.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

namespace curlgate {
namespace {

struct Library {
    void* handle = nullptr;
    std::string error;
};

Library& Loaded() {
    static Library lib;
    static std::once_flag once;
    std::call_once(once, [] {
        lib.handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!lib.handle) {
            const char* why = ::dlerror();
            lib.error = std::string("libcurl could not be loaded: ") + (why ? why : kLibraryName);
        }
    });
    return lib;
}

// The library's function of that name, or null.
template <typename Fn>
Fn Find(const char* name) {
    Library& lib = Loaded();
    return lib.handle ? reinterpret_cast<Fn>(::dlsym(lib.handle, name)) : nullptr;
}

}  // namespace

const std::string& LoadError() { return Loaded().error; }

}  // namespace curlgate

// One function pointer per entry, found once.
#define CURLGATE_FN(name) \
    static const auto fn = curlgate::Find<decltype(&::name)>(#name)

extern "C" {

CURLcode curl_global_init(long flags) {
    CURLGATE_FN(curl_global_init);
    return fn ? fn(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    CURLGATE_FN(curl_easy_init);
    return fn ? fn() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    CURLGATE_FN(curl_easy_cleanup);
    if (fn && curl) fn(curl);
}

CURLcode curl_easy_perform(CURL* curl) {
    CURLGATE_FN(curl_easy_perform);
    return fn ? fn(curl) : CURLE_FAILED_INIT;
}

// The option's number says the type of its one argument (libcurl's own
// rule): a long, an object or function pointer, a curl_off_t or a blob.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    using Setopt = CURLcode (*)(CURL*, CURLoption, ...);
    static const auto fn = curlgate::Find<Setopt>("curl_easy_setopt");
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = fn(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = fn(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // A function pointer passes as one, whatever its signature.
        result = fn(curl, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = fn(curl, option, va_arg(args, curl_off_t));
    } else {
        result = fn(curl, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    using Getinfo = CURLcode (*)(CURL*, CURLINFO, ...);
    static const auto fn = curlgate::Find<Getinfo>("curl_easy_getinfo");
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return fn(curl, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    CURLGATE_FN(curl_easy_strerror);
    return fn ? fn(code) : curlgate::LoadError().c_str();
}

char* curl_easy_escape(CURL* curl, const char* text, int length) {
    CURLGATE_FN(curl_easy_escape);
    return fn ? fn(curl, text, length) : nullptr;
}

void curl_free(void* p) {
    CURLGATE_FN(curl_free);
    if (fn && p) fn(p);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    CURLGATE_FN(curl_slist_append);
    return fn ? fn(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    CURLGATE_FN(curl_slist_free_all);
    if (fn && list) fn(list);
}

curl_mime* curl_mime_init(CURL* easy) {
    CURLGATE_FN(curl_mime_init);
    return fn ? fn(easy) : nullptr;
}

void curl_mime_free(curl_mime* mime) {
    CURLGATE_FN(curl_mime_free);
    if (fn && mime) fn(mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    CURLGATE_FN(curl_mime_addpart);
    return fn ? fn(mime) : nullptr;
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    CURLGATE_FN(curl_mime_name);
    return fn ? fn(part, name) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filename(curl_mimepart* part, const char* filename) {
    CURLGATE_FN(curl_mime_filename);
    return fn ? fn(part, filename) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart* part, const char* mimetype) {
    CURLGATE_FN(curl_mime_type);
    return fn ? fn(part, mimetype) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t datasize) {
    CURLGATE_FN(curl_mime_data);
    return fn ? fn(part, data, datasize) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filedata(curl_mimepart* part, const char* filename) {
    CURLGATE_FN(curl_mime_filedata);
    return fn ? fn(part, filename) : CURLE_FAILED_INIT;
}

curl_version_info_data* curl_version_info(CURLversion age) {
    CURLGATE_FN(curl_version_info);
    return fn ? fn(age) : nullptr;
}

}  // extern "C"
