// Keelhub's exports of the parameter-string routines and exported-call buffers.
// A text result goes into the caller's buffer (which may hold the parameters
// themselves); the answer is its byte length, or -1 when it does not fit.

// Texts come in zero-terminated; a null pointer reads as empty. A refused
// result leaves an empty text in the buffer and its reason in the log.
#include <cstdint>
#include <string>

#include "contracts/export.h"
#include "platform/winsys/log.h"
#include "contracts/values/func_params.h"

namespace {

int Answer(const char* routine, const std::string& result, char* buffer, int bufferSize) {
    std::string error;
    if (bufferSize <= 0 || !portal::WriteResultText(result, buffer, static_cast<size_t>(bufferSize), &error)) {
        if (buffer && bufferSize > 0) buffer[0] = '\0';
        winsys::LogFailure("InfraExports", routine, error.empty() ? "结果缓冲区为空" : error);
        return -1;
    }
    return static_cast<int>(result.size());
}

}  // namespace

CORVANE_EXPORT int GetFuncParamsValue(const char* params, const char* key, char* value, int valueSize) {
    return Answer("GetFuncParamsValue", portal::GetFuncParamsValue(corvane::ArgText(params), corvane::ArgText(key)), value, valueSize);
}

CORVANE_EXPORT int SetFuncParamsValue(const char* params, const char* key, const char* value, char* result,
                                      int resultSize) {
    return Answer("SetFuncParamsValue", portal::SetFuncParamsValue(corvane::ArgText(params), corvane::ArgText(key), corvane::ArgText(value)), result,
                  resultSize);
}

CORVANE_EXPORT int DeleteFuncParamsKeyValue(const char* params, const char* key, char* result, int resultSize) {
    return Answer("DeleteFuncParamsKeyValue", portal::DeleteFuncParamsKeyValue(corvane::ArgText(params), corvane::ArgText(key)), result,
                  resultSize);
}

CORVANE_EXPORT int EncodeFuncParamsValue(const char* value, char* result, int resultSize) {
    return Answer("EncodeFuncParamsValue", portal::EncodeFuncParamsValue(corvane::ArgText(value)), result, resultSize);
}

CORVANE_EXPORT int DecodeFuncParamsValue(const char* value, char* result, int resultSize) {
    return Answer("DecodeFuncParamsValue", portal::DecodeFuncParamsValue(corvane::ArgText(value)), result, resultSize);
}

CORVANE_EXPORT int GetFuncParamItemValue(const char* item, const char* key, char* value, int valueSize) {
    return Answer("GetFuncParamItemValue", portal::GetFuncParamItemValue(corvane::ArgText(item), corvane::ArgText(key)), value, valueSize);
}

// A zero-filled block of size bytes in *address (null for size 0); false,
// with *address null, when it cannot be had.
CORVANE_EXPORT bool PlovaGetMem(char** address, int size) {
    if (!address) return false;
    return portal::PlovaGetMem(*address, size);
}

CORVANE_EXPORT bool PlovaFreeMem(char* address) { return portal::PlovaFreeMem(address); }

CORVANE_EXPORT void FillBytes(void* address, uint8_t value, int count) {
    if (count > 0) portal::FillBytes(address, value, static_cast<size_t>(count));
}
