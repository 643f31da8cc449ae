// How the grid reads and writes a row's cells: a property-value object.
// Until the frames' value objects are in the framework, this stand-in
// carries the interface and the default reader by published properties.
#pragma once
#include <atomic>
#include <string>
#include <string_view>
#include <variant>

#include "contracts/services/interface.h"
#include "subapp/services/svcbase/business_object.h"

namespace viewfw {

using TPropVariant = svcbase::PropValue;
inline bool IsNull(const TPropVariant& v) { return std::holds_alternative<std::monostate>(v); }

class IPropValueObject : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{31ACC698-F3CB-48B9-8622-B92BE66523DE}";
    virtual TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) = 0;
    virtual void SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) = 0;
};

class TPropValueObject : public IPropValueObject {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (!out) return svc::E_NOINTERFACE_;
        if (svc::SameGuid(iid, IPropValueObject::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
            *out = static_cast<IPropValueObject*>(this);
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
    TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) override {
        svcbase::TBusinessObject* obj = row ? row->GetObject() : nullptr;
        const svcbase::PropInfo* p = obj ? obj->FindProp(propName) : nullptr;
        if (!p || !p->readable || !p->get) return {};
        return obj->GetPropVariant(*p, false);
    }
    void SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) override {
        svcbase::TBusinessObject* obj = row ? row->GetObject() : nullptr;
        const svcbase::PropInfo* p = obj ? obj->FindProp(propName) : nullptr;
        if (p && p->writable && p->set) obj->SetPropVariant(*p, value);
    }

protected:
    virtual ~TPropValueObject() = default;

private:
    std::atomic<int32_t> count_{0};
};

inline std::string PropVariantText(const TPropVariant& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto c = std::get_if<winsys::Currency>(&v)) return c->ToPlainString();
    if (auto d = std::get_if<double>(&v)) {
        std::string t = std::to_string(*d);
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    }
    return {};
}

}  // namespace viewfw
