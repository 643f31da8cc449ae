// Property-value objects: how a grid reads and writes one named property of
// a row. The row is a business object; each implementation reaches its
// values its own way (published properties, texts by name, the taxpayer
// manager, an income-item manager, the validation list of income records).
#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include "contracts/services/interface.h"
#include "contracts/services/tax_nsr_manager.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/business_object.h"

namespace viewfw {

// A property's value as it is kept: nothing (Null), an ordinal, a float
// (dates included), an amount, a text.
using TPropVariant = svcbase::PropValue;
inline bool IsNull(const TPropVariant& v) { return std::holds_alternative<std::monostate>(v); }

class IPropValueObject : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{31ACC698-F3CB-48B9-8622-B92BE66523DE}";
    virtual TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) = 0;
    virtual void SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) = 0;
};

// The counting shared by the value objects.
class TPropValueBase : public IPropValueObject {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override;

protected:
    virtual ~TPropValueBase() = default;

private:
    std::atomic<int32_t> count_{0};
};

// By the row's published properties and their types (the grids' default).
class TPropValueObject : public TPropValueBase {
public:
    TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) override;
    void SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) override;
};

// By the row's texts by name.
class TBusinessValueObject : public TPropValueBase {
public:
    TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) override;
    void SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) override;
};

// Taxpayer rows through the taxpayer manager's column texts.
class TNsrValueObject : public TPropValueBase {
public:
    explicit TNsrValueObject(svc::ITaxNsrManager* manager) : manager_(manager) {}
    TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) override;
    void SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) override;

private:
    svc::Ref<svc::ITaxNsrManager> manager_;
};

// Income rows through their item manager's field texts.
class TTaxItemValueObject : public TPropValueBase {
public:
    explicit TTaxItemValueObject(svc::ITaxItemManager* manager) : manager_(manager) {}
    TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) override;
    void SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) override;

private:
    svc::Ref<svc::ITaxItemManager> manager_;
};

// The validation list of income records: "ERRORMSG" the row's error,
// "SDXM" and "ZZLX" their names; read only.
class TTaxItemBaseErrorValueObject : public TPropValueBase {
public:
    TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) override;
    void SetPropValue(svc::IBusinessObject*, const std::string&, const TPropVariant&) override {}
};

// The value as display text ("" for Null).
std::string PropVariantText(const TPropVariant& v);

}  // namespace viewfw
