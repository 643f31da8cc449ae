// A reference-counted object implementing view interfaces for the services
// (freed with its last reference). The view interfaces carry no GUID, so it
// answers QueryInterface only for IInterface itself.
#pragma once
#include <atomic>

#include "contracts/services/interface.h"

namespace rosterdeck {

template <class... I>
class TRefObject : public virtual I... {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (svc::SameGuid(iid, svc::IInterface::kIID)) {
            *out = static_cast<svc::IInterface*>(static_cast<First*>(this));
            AddRef();
            return svc::S_OK_;
        }
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }

protected:
    virtual ~TRefObject() = default;

private:
    template <class F, class...>
    struct Head {
        using type = F;
    };
    using First = typename Head<I...>::type;
    std::atomic<int32_t> count_{0};
};

}  // namespace rosterdeck
