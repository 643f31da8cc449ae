// The named value bag: entries in insertion order, names compared ignoring
// ASCII case, stored objects never owned.
#include "contracts/values/data_vo.h"

#include "platform/winsys/text.h"

namespace portal {
namespace {

// The name as it is stored, cut to 255 GBK bytes on a whole character.
// Lookups cut the same way, so a long name finds the entry it made. A GBK
// text is never longer than its UTF-8 form: short names need no cut (and
// no copy; cut is the buffer of a cut name).
std::string_view StoredName(std::string_view name, std::string& cut) {
    if (name.size() <= TDataVO::kMaxNameBytes) return name;
    cut = winsys::CutToGbkBytes(name, TDataVO::kMaxNameBytes);
    return cut;
}

bool IsObjectTag(uint8_t tag) { return tag == kDataVOObject || tag == kDataVOObject2; }

std::unique_ptr<TParamValue> NewValue() { return std::make_unique<TParamValue>(); }

}  // namespace

TDataVO::TDataVO() = default;

TDataVO::~TDataVO() {
    while (!entries_.empty()) {
        ReleaseEntry(*entries_.back(), IsObjectTag(entries_.back()->tag));
        entries_.pop_back();
    }
}

std::string TDataVO::GetParamName(int index) const {
    if (index < 0 || index >= getCount()) return {};
    return entries_[static_cast<size_t>(index)]->name;
}

TDataVOEntry* TDataVO::FindParameter(std::string_view name) {
    std::string cut;
    name = StoredName(name, cut);
    for (auto& e : entries_)
        if (winsys::SameText(e->name, name)) return e.get();
    return nullptr;
}

const TDataVOEntry* TDataVO::FindParameter(std::string_view name) const {
    return const_cast<TDataVO*>(this)->FindParameter(name);
}

void TDataVO::setParameter(std::string_view name, uint8_t tag, std::unique_ptr<TParamValue> value) {
    if (!value) value = NewValue();
    if (TDataVOEntry* e = FindParameter(name)) {
        TObject* oldObject = e->value ? e->value->scalar.object : nullptr;
        bool sameObject = e->tag == tag && oldObject == value->scalar.object;
        ReleaseEntry(*e, IsObjectTag(e->tag) && !sameObject);
        e->tag = tag;
        e->value = std::move(value);
        return;
    }
    auto e = std::make_unique<TDataVOEntry>();
    std::string cut;
    e->name = std::string(StoredName(name, cut));
    e->tag = tag;
    e->value = std::move(value);
    entries_.push_back(std::move(e));
}

void TDataVO::setStringParameter(std::string_view name, std::string_view value) {
    auto v = NewValue();
    v->text = std::string(value);
    setParameter(name, kDataVOString, std::move(v));
}

void TDataVO::setIntParameter(std::string_view name, int32_t value) {
    auto v = NewValue();
    v->scalar.intValue = value;
    setParameter(name, kDataVOInt, std::move(v));
}

void TDataVO::setBoolParameter(std::string_view name, bool value) {
    auto v = NewValue();
    v->scalar.boolValue = value;
    setParameter(name, kDataVOBool, std::move(v));
}

void TDataVO::setDateTimeParameter(std::string_view name, TDateTime value) {
    auto v = NewValue();
    v->scalar.dateTime = value;
    setParameter(name, kDataVODateTime, std::move(v));
}

void TDataVO::setHandleParameter(std::string_view name, uint32_t value) {
    auto v = NewValue();
    v->scalar.handle = value;
    setParameter(name, kDataVOHandle, std::move(v));
}

void TDataVO::setObjectParameter(std::string_view name, TObject* value) {
    auto v = NewValue();
    v->scalar.object = value;
    setParameter(name, kDataVOObject, std::move(v));
}

std::string TDataVO::getStringParameter(std::string_view name, std::string_view def) const {
    const TDataVOEntry* e = FindParameter(name);
    if (!e) return std::string(def);
    return e->value ? e->value->text : std::string();
}

int32_t TDataVO::getIntParameter(std::string_view name, int32_t def) const {
    const TDataVOEntry* e = FindParameter(name);
    return e ? (e->value ? e->value->scalar.intValue : 0) : def;
}

bool TDataVO::getBoolParameter(std::string_view name, bool def) const {
    const TDataVOEntry* e = FindParameter(name);
    // The slot may hold another kind's bytes; any non-zero low byte is true.
    return e ? (e->value ? (e->value->scalar.raw & 0xFF) != 0 : false) : def;
}

TDateTime TDataVO::getDateTimeParameter(std::string_view name, TDateTime def) const {
    const TDataVOEntry* e = FindParameter(name);
    return e ? (e->value ? e->value->scalar.dateTime : 0.0) : def;
}

uint32_t TDataVO::getHandleParameter(std::string_view name, uint32_t def) const {
    const TDataVOEntry* e = FindParameter(name);
    return e ? (e->value ? e->value->scalar.handle : 0u) : def;
}

TObject* TDataVO::getObjectParameter(std::string_view name, TObject* def) const {
    const TDataVOEntry* e = FindParameter(name);
    return e ? (e->value ? e->value->scalar.object : nullptr) : def;
}

void TDataVO::delParameter(std::string_view name) {
    std::string cut;
    name = StoredName(name, cut);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!winsys::SameText((*it)->name, name)) continue;
        std::unique_ptr<TDataVOEntry> e = std::move(*it);
        entries_.erase(it);
        ReleaseEntry(*e, IsObjectTag(e->tag));
        return;
    }
}

void TDataVO::ReleaseEntry(const TDataVOEntry&, bool) {}

}  // namespace portal
