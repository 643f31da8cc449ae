// Parameter strings: the "key=value;" texts every call across a module
// boundary of the portal carries, and the zero-filled buffers that take them
// into an exported routine and bring its answer back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace portal {

// The separators of a parameter string and the escapes of "=" and ";"
// inside its values.
inline constexpr char kParamSeparator = ';';
inline constexpr char kParamAssign = '=';
inline constexpr std::string_view kParamEqEscape = "&eq%";
inline constexpr std::string_view kParamLimEscape = "&lim%";

// The size of the buffer handed to an export unless a caller agrees another.
inline constexpr size_t kExportBufferSize = 5120;

// "=" -> "&eq%", then ";" -> "&lim%".
std::string EncodeFuncParamsValue(std::string_view value);
// "&eq%" -> "=", then "&lim%" -> ";".
std::string DecodeFuncParamsValue(std::string_view value);

// For one item "key=value": the raw text after the first "=" when the text
// before it equals key ignoring ASCII case; otherwise empty.
std::string GetFuncParamItemValue(std::string_view item, std::string_view key);

// The decoded value of the first item of key that has a non-empty value;
// empty when there is none.
std::string GetFuncParamsValue(std::string_view params, std::string_view key);
// The string with key set to the encoded value. An existing key is replaced
// (or removed when the value is empty) and the string rebuilt with ";" after
// every pair; a new key is appended to the string as it stands.
std::string SetFuncParamsValue(std::string_view params, std::string_view key, std::string_view value);
// The string without the first item of key (rebuilt with ";" after every
// pair); unchanged when the key is absent.
std::string DeleteFuncParamsKeyValue(std::string_view params, std::string_view key);

// Appends every non-empty piece of text between delimiters to list.
void SplitStrToList(std::string_view text, std::vector<std::string>& list, char delimiter);
// Replaces every occurrence of oldText; caseSensitive off folds ASCII letters.
std::string ReplaceStrCase(std::string_view text, std::string_view oldText, std::string_view newText,
                           bool caseSensitive);

// Exported-call buffers. PlovaGetMem gives a zero-filled block of size bytes
// (size 0: a null address and true); false, and no block, when the memory
// cannot be had. PlovaFreeMem frees such a block; a null address is ignored.
bool PlovaGetMem(char*& address, int64_t size);
bool PlovaFreeMem(char* address);
// Sets count bytes at address to value (clearing fixed-size records).
void FillBytes(void* address, uint8_t value, size_t count);

// An exported-call buffer (PlovaGetMem) of a given size holding a parameter
// string, for handing the string to an export that may answer in it. A
// string that does not fit with its terminating zero is refused: the buffer
// is then not made (Data() null). Freed with the object.
class TParamsBuffer {
public:
    TParamsBuffer(std::string_view text, size_t size);
    ~TParamsBuffer();
    TParamsBuffer(const TParamsBuffer&) = delete;
    TParamsBuffer& operator=(const TParamsBuffer&) = delete;

    char* Data() const { return data_; }
    size_t Size() const { return data_ ? size_ : 0; }
    // The zero-terminated text now in the buffer: at most Size() - 1 bytes,
    // the last byte counting as its end whatever the callee wrote there.
    std::string Text() const;

private:
    char* data_ = nullptr;
    size_t size_;
};

// Copies a zero-terminated result text into a caller's buffer of bufferSize
// bytes. A text that does not fit (with its terminating zero) is refused:
// the buffer gets an empty text, *error the reason, and the result is false.
bool WriteResultText(std::string_view text, char* buffer, size_t bufferSize, std::string* error = nullptr);

}  // namespace portal
