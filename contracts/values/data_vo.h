// TDataVO, the portal's named value bag: an ordered list of named, typed
// values that modules of one process hand each other (user, company and
// main-frame information, per-application data). Every module uses this one
// class, so the entry layout and the type tags are shared by construction.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/values/object.h"

namespace portal {

// Type tags of the entries.
enum : uint8_t {
    kDataVOString = 0,
    kDataVOInt = 1,
    kDataVOBool = 3,
    kDataVODateTime = 4,
    kDataVOHandle = 5,
    kDataVOObject = 7,
    kDataVOObject2 = 8,  // a second kind of object reference, written by no setter here
};

// The value of one entry. Each getter reads its own slot without looking at
// the tag, so a value read with the getter of another kind gives that slot's
// empty value.
struct TParamValue {
    std::string text;  // tag 0
    union Scalar {
        uint64_t raw;         // first, so that {} clears all eight bytes
        int32_t intValue;     // tag 1
        bool boolValue;       // tag 3
        TDateTime dateTime;   // tag 4
        uint32_t handle;      // tag 5
        TObject* object;      // tags 7 and 8
    } scalar{};
};

struct TDataVOEntry {
    std::string name;  // at most 255 bytes in GBK
    uint8_t tag = kDataVOString;
    std::unique_ptr<TParamValue> value;
};

class TDataVO : public TObject {
public:
    static constexpr size_t kMaxNameBytes = 255;

    TDataVO();
    ~TDataVO() override;
    TDataVO(const TDataVO&) = delete;
    TDataVO& operator=(const TDataVO&) = delete;

    int getCount() const { return static_cast<int>(entries_.size()); }
    // Name of the entry at index in insertion order; empty outside 0..count-1.
    std::string GetParamName(int index) const;
    // First entry whose name equals name ignoring ASCII case; null when none.
    // A name longer than 255 GBK bytes is cut as setParameter stores it, so
    // names that differ only beyond the cut name one entry.
    TDataVOEntry* FindParameter(std::string_view name);
    const TDataVOEntry* FindParameter(std::string_view name) const;

    // Replaces tag and value of an existing entry in place (name and position
    // kept) or appends a new entry with the name cut to 255 GBK bytes.
    void setParameter(std::string_view name, uint8_t tag, std::unique_ptr<TParamValue> value);

    void setStringParameter(std::string_view name, std::string_view value);
    void setIntParameter(std::string_view name, int32_t value);
    void setBoolParameter(std::string_view name, bool value);
    void setDateTimeParameter(std::string_view name, TDateTime value);
    void setHandleParameter(std::string_view name, uint32_t value);
    // The bag keeps only the reference: whoever stores an object frees it.
    void setObjectParameter(std::string_view name, TObject* value);

    // Each returns def when the name is absent.
    std::string getStringParameter(std::string_view name, std::string_view def) const;
    int32_t getIntParameter(std::string_view name, int32_t def) const;
    bool getBoolParameter(std::string_view name, bool def) const;
    TDateTime getDateTimeParameter(std::string_view name, TDateTime def) const;
    uint32_t getHandleParameter(std::string_view name, uint32_t def) const;
    TObject* getObjectParameter(std::string_view name, TObject* def) const;
    // The stored object as T, null when absent or of another class.
    template <class T>
    T* getObjectAs(std::string_view name) const {
        return dynamic_cast<T*>(getObjectParameter(name, nullptr));
    }

    // Removes the first entry of that name; nothing when absent.
    void delParameter(std::string_view name);

private:
    // Called for an entry whose value is replaced or removed; objectReleased
    // tells that it held an object reference that is no longer stored. The
    // bag owns no stored object, so nothing is freed here.
    void ReleaseEntry(const TDataVOEntry& entry, bool objectReleased);

    std::vector<std::unique_ptr<TDataVOEntry>> entries_;
};

}  // namespace portal
