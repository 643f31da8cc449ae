// Parameter-string routines and exported-call buffers. The texts are UTF-8
// here; the separators and escapes are ASCII, so the byte rules hold as they
// did on GBK texts.
#include "contracts/values/func_params.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/winsys/text.h"

namespace portal {
namespace {

// One item of a split string. Items without "=" keep their text as the key
// and are written back as they were.
struct Item {
    std::string key;
    std::string value;
    bool hasAssign = false;
};

std::vector<Item> SplitItems(std::string_view params) {
    std::vector<Item> items;
    size_t start = 0;
    while (start <= params.size()) {
        size_t end = params.find(kParamSeparator, start);
        if (end == std::string_view::npos) end = params.size();
        std::string_view piece = params.substr(start, end - start);
        if (!piece.empty()) {
            Item it;
            size_t eq = piece.find(kParamAssign);
            if (eq == std::string_view::npos) {
                it.key = std::string(piece);
            } else {
                it.key = std::string(piece.substr(0, eq));
                it.value = std::string(piece.substr(eq + 1));
                it.hasAssign = true;
            }
            items.push_back(std::move(it));
        }
        start = end + 1;
    }
    return items;
}

// The key an item is compared by: the text before its first "=", empty for
// an item without one.
std::string_view ItemKey(const Item& it) { return it.hasAssign ? std::string_view(it.key) : std::string_view(); }

std::string Rebuild(const std::vector<Item>& items) {
    std::string out;
    for (const auto& it : items) {
        out += it.key;
        if (it.hasAssign) {
            out += kParamAssign;
            out += it.value;
        }
        out += kParamSeparator;
    }
    return out;
}

// The block starts this far before the caller's address (the heap handle's
// place); 16 bytes keep the caller's address aligned for any use.
constexpr size_t kHeaderSize = 16;

}  // namespace

std::string EncodeFuncParamsValue(std::string_view value) {
    return winsys::ReplaceAll(winsys::ReplaceAll(value, "=", kParamEqEscape), ";", kParamLimEscape);
}

std::string DecodeFuncParamsValue(std::string_view value) {
    return winsys::ReplaceAll(winsys::ReplaceAll(value, kParamEqEscape, "="), kParamLimEscape, ";");
}

std::string GetFuncParamItemValue(std::string_view item, std::string_view key) {
    size_t eq = item.find(kParamAssign);
    if (eq == std::string_view::npos) return {};
    if (!winsys::SameText(item.substr(0, eq), key)) return {};
    return std::string(item.substr(eq + 1));
}

std::string GetFuncParamsValue(std::string_view params, std::string_view key) {
    size_t start = 0;
    for (;;) {
        size_t end = params.find(kParamSeparator, start);
        bool last = end == std::string_view::npos;
        std::string_view item = params.substr(start, last ? std::string_view::npos : end - start);
        std::string raw = GetFuncParamItemValue(item, key);
        if (!raw.empty() || last) return DecodeFuncParamsValue(raw);
        start = end + 1;
    }
}

std::string SetFuncParamsValue(std::string_view params, std::string_view key, std::string_view value) {
    std::string encoded = EncodeFuncParamsValue(value);
    if (params.empty()) return std::string(key) + kParamAssign + encoded;
    std::vector<Item> items = SplitItems(params);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!winsys::SameText(ItemKey(items[i]), key)) continue;
        if (encoded.empty()) {
            items.erase(items.begin() + static_cast<long>(i));
        } else if (items[i].hasAssign) {
            items[i].value = encoded;
        } else {
            // A bare item only matches an empty key; it becomes a pair.
            items[i].key.clear();
            items[i].value = encoded;
            items[i].hasAssign = true;
        }
        return Rebuild(items);
    }
    std::string out(params);
    if (out.back() != kParamSeparator) out += kParamSeparator;
    out += key;
    out += kParamAssign;
    out += encoded;
    return out;
}

std::string DeleteFuncParamsKeyValue(std::string_view params, std::string_view key) {
    if (params.empty()) return {};
    std::vector<Item> items = SplitItems(params);
    for (size_t i = 0; i < items.size(); ++i) {
        if (winsys::SameText(ItemKey(items[i]), key)) {
            items.erase(items.begin() + static_cast<long>(i));
            return Rebuild(items);
        }
    }
    return std::string(params);
}

void SplitStrToList(std::string_view text, std::vector<std::string>& list, char delimiter) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) list.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ReplaceStrCase(std::string_view text, std::string_view oldText, std::string_view newText,
                           bool caseSensitive) {
    if (oldText.empty()) return std::string(text);
    return winsys::ReplaceAll(text, oldText, newText, !caseSensitive);
}

bool PlovaGetMem(char*& address, int64_t size) {
    address = nullptr;
    if (size == 0) return true;
    // No object may be larger than ptrdiff_t can span: a bigger size is refused
    // here rather than left to the allocator.
    if (size < 0 || static_cast<uint64_t>(size) > static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) - kHeaderSize) return false;
    auto* block = static_cast<char*>(std::calloc(1, static_cast<size_t>(size) + kHeaderSize));
    if (!block) return false;
    address = block + kHeaderSize;
    return true;
}

bool PlovaFreeMem(char* address) {
    if (!address) return true;
    std::free(address - kHeaderSize);
    return true;
}

void FillBytes(void* address, uint8_t value, size_t count) {
    if (address && count) std::memset(address, value, count);
}

TParamsBuffer::TParamsBuffer(std::string_view text, size_t size) : size_(size) {
    if (text.size() >= size || size > static_cast<size_t>(INT64_MAX)) return;
    if (!PlovaGetMem(data_, static_cast<int64_t>(size))) data_ = nullptr;
    if (data_) std::memcpy(data_, text.data(), text.size());
}

TParamsBuffer::~TParamsBuffer() { PlovaFreeMem(data_); }

std::string TParamsBuffer::Text() const {
    // The last byte is the string's end in any case, as for the text put in.
    if (!data_ || size_ == 0) return {};
    return std::string(data_, ::strnlen(data_, size_ - 1));
}

bool WriteResultText(std::string_view text, char* buffer, size_t bufferSize, std::string* error) {
    if (!buffer || bufferSize == 0) {
        if (error) *error = "结果缓冲区为空";
        return false;
    }
    if (text.size() + 1 > bufferSize) {
        buffer[0] = '\0';
        if (error)
            *error = "结果长度" + std::to_string(text.size()) + "字节超出缓冲区大小" + std::to_string(bufferSize) +
                     "字节";
        return false;
    }
    // The text may lie in the buffer itself (an answer written in place).
    std::memmove(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}

}  // namespace portal
