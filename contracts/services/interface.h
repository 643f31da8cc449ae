// Base of every service interface shared between the sub-application's
// modules: reference counting and interface lookup by GUID text, plus the
// counted smart reference `svc::Ref` that holders use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace svc {

// Answers of QueryInterface, as the callers compare them.
inline constexpr int32_t S_OK_ = 0;
inline constexpr int32_t E_NOINTERFACE_ = static_cast<int32_t>(0x80004002u);

// GUID texts are the 38-character braced form; two texts name the same
// interface when they differ only in the letter case of the hex digits.
inline bool SameGuid(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The upper-case form that registries use as their key.
inline std::string GuidKey(std::string_view g) {
    std::string s(g);
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// True for "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hex digits.
inline bool IsGuidText(std::string_view g) {
    if (g.size() != 38 || g.front() != '{' || g.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        char c = g[i];
        bool dash = (i == 9 || i == 14 || i == 19 || i == 24);
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Every interface derives virtually from IInterface, so that one object that
// implements several interfaces has one count and one identity.
class IInterface {
public:
    static constexpr const char* kIID = "{00000000-0000-0000-C000-000000000046}";
    // 0 and a counted reference in *out when the object implements the
    // interface named by iid, else E_NOINTERFACE_ and nullptr.
    virtual int32_t QueryInterface(std::string_view iid, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    ~IInterface() = default;
};

// Counted reference to an interface. Copying adds a reference, destruction
// drops it; Attach takes over a reference the caller already holds.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) { if (p_) p_->AddRef(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : p_(o.get()) { if (p_) p_->AddRef(); }
    ~Ref() { if (p_) p_->Release(); }
    Ref& operator=(const Ref& o) { Ref(o).swap(*this); return *this; }
    Ref& operator=(Ref&& o) noexcept { Ref(std::move(o)).swap(*this); return *this; }
    Ref& operator=(std::nullptr_t) { reset(); return *this; }

    static Ref Attach(T* p) { Ref r; r.p_ = p; return r; }
    T* Detach() { return std::exchange(p_, nullptr); }
    void reset() { if (T* p = std::exchange(p_, nullptr)) p->Release(); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ref& o) const { return p_ == o.p_; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

    // For out parameters of QueryInterface-style calls: drops the current
    // reference and hands out the slot.
    T** put() { reset(); return &p_; }
    void** put_void() { reset(); return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

// The interface T of an object, or an empty reference when it has none.
template <class T, class U>
Ref<T> QueryIntf(U* p) {
    Ref<T> r;
    if (p) p->QueryInterface(T::kIID, r.put_void());
    return r;
}
template <class T, class U>
Ref<T> QueryIntf(const Ref<U>& p) { return QueryIntf<T>(p.get()); }

}  // namespace svc
