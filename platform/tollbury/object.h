// Reference-counted implementation base of the library's own objects: one
// count per object, QueryInterface answering each listed interface.
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>

#include "contracts/services/interface.h"

namespace tollbury {

template <class First, class... Rest>
class Object : public First, public Rest... {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (!out) return svc::E_NOINTERFACE_;
        *out = nullptr;
        if (svc::SameGuid(iid, svc::IInterface::kIID))
            *out = static_cast<svc::IInterface*>(static_cast<First*>(this));
        else
            Find<First, Rest...>(iid, out);
        if (!*out) return svc::E_NOINTERFACE_;
        AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override { return count_.fetch_add(1) + 1; }
    int32_t Release() override {
        int32_t n = count_.fetch_sub(1) - 1;
        if (n == 0) delete this;
        return n;
    }
    virtual ~Object() = default;

private:
    template <class I, class... More>
    void Find(std::string_view iid, void** out) {
        if (svc::SameGuid(iid, I::kIID)) {
            *out = static_cast<I*>(this);
            return;
        }
        if constexpr (sizeof...(More) > 0) Find<More...>(iid, out);
    }
    std::atomic<int32_t> count_{0};
};

// A new object as a counted reference of interface I.
template <class T, class I, class... Args>
svc::Ref<I> Make(Args&&... args) {
    return svc::Ref<I>(static_cast<I*>(new T(std::forward<Args>(args)...)));
}

}  // namespace tollbury
