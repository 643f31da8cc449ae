// The property-value objects of the grids.
#include "subapp/views/framework/prop_value.h"

#include <cmath>
#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace viewfw {

int32_t TPropValueBase::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    if (svc::SameGuid(iid, IPropValueObject::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<IPropValueObject*>(this);
        AddRef();
        return svc::S_OK_;
    }
    *out = nullptr;
    return svc::E_NOINTERFACE_;
}

int32_t TPropValueBase::Release() {
    const int32_t n = --count_;
    if (n == 0) delete this;
    return n;
}

std::string PropVariantText(const TPropVariant& v) {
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

// ---- TPropValueObject ------------------------------------------------------

namespace {
const svcbase::PropInfo* PropOf(svc::IBusinessObject* row, const std::string& name, svcbase::TBusinessObject*& obj) {
    obj = row ? row->GetObject() : nullptr;
    return obj ? obj->FindProp(name) : nullptr;
}
bool IsBlank(const TPropVariant& v) {
    if (IsNull(v)) return true;
    auto s = std::get_if<std::string>(&v);
    return s && winsys::Trim(*s).empty();
}
}  // namespace

TPropVariant TPropValueObject::GetPropValue(svc::IBusinessObject* row, const std::string& propName) {
    try {
        svcbase::TBusinessObject* obj = nullptr;
        const svcbase::PropInfo* p = PropOf(row, propName, obj);
        if (!p || !p->readable || !p->get) return {};
        TPropVariant v = obj->GetPropVariant(*p, false);
        if (p->kind == svcbase::TypeKind::Char || p->kind == svcbase::TypeKind::WChar) {
            if (auto i = std::get_if<int64_t>(&v)) return std::string(1, static_cast<char>(*i));
        }
        // A date property gives the day without its time.
        if (p->typeName == "TDate")
            if (auto d = std::get_if<double>(&v)) return std::floor(*d);
        return v;
    } catch (const std::exception&) {
        return {};
    }
}

void TPropValueObject::SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) {
    svcbase::TBusinessObject* obj = nullptr;
    const svcbase::PropInfo* p = PropOf(row, propName, obj);
    if (!p || !p->writable || !p->set) return;
    using svcbase::TypeKind;
    switch (p->kind) {
    case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Enumeration:
        obj->SetPropVariant(*p, IsBlank(value) ? TPropVariant(int64_t{0}) : value);
        return;
    case TypeKind::Char: case TypeKind::WChar: {
        const std::string text = PropVariantText(value);
        obj->SetPropVariant(*p, int64_t(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
        return;
    }
    case TypeKind::Float:
        if (!IsBlank(value)) obj->SetPropVariant(*p, value);
        else if (p->typeName == "Currency") obj->SetPropVariant(*p, winsys::Currency());
        else obj->SetPropVariant(*p, 0.0);
        return;
    case TypeKind::String: case TypeKind::WString:
        obj->SetPropVariant(*p, PropVariantText(value));
        return;
    default:
        if (!IsNull(value)) obj->SetPropVariant(*p, value);
    }
}

// ---- the others ----------------------------------------------------------------

TPropVariant TBusinessValueObject::GetPropValue(svc::IBusinessObject* row, const std::string& propName) {
    if (!row) return {};
    return row->GetPropTextByName(propName);
}

void TBusinessValueObject::SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) {
    if (row) row->SetPropTextByName(propName, PropVariantText(value));
}

TPropVariant TNsrValueObject::GetPropValue(svc::IBusinessObject* row, const std::string& propName) {
    auto item = svc::QueryIntf<svc::INsrItem>(row);
    if (!manager_ || !item) return {};
    return manager_->GetTextByPropName(item.get(), propName);
}

void TNsrValueObject::SetPropValue(svc::IBusinessObject* row, const std::string& propName, const TPropVariant& value) {
    auto item = svc::QueryIntf<svc::INsrItem>(row);
    if (manager_ && item) manager_->SetValueByPropName(item.get(), propName, PropVariantText(value));
}

TPropVariant TTaxItemValueObject::GetPropValue(svc::IBusinessObject* row, const std::string& propName) {
    auto item = svc::QueryIntf<svc::ITaxItem>(row);
    if (!manager_ || !item) return {};
    return manager_->GetTextByFieldName(item.get(), propName);
}

void TTaxItemValueObject::SetPropValue(svc::IBusinessObject* row, const std::string& propName,
                                       const TPropVariant& value) {
    auto item = svc::QueryIntf<svc::ITaxItem>(row);
    if (manager_ && item) manager_->SetValueByFieldName(item.get(), propName, PropVariantText(value));
}

TPropVariant TTaxItemBaseErrorValueObject::GetPropValue(svc::IBusinessObject* row, const std::string& propName) {
    auto item = svc::QueryIntf<svc::ITaxItem>(row);
    if (!item) return {};
    if (winsys::SameText(propName, "ERRORMSG")) {
        auto error = item->GetLastError();
        return error ? error->GetErrorMsg() : std::string();
    }
    try {
        if (winsys::SameText(propName, "SDXM")) {
            auto dict = svcbase::GetSDXMCodeDict();
            return dict ? dict->CodeToName(item->GetSDXM()) : std::string();
        }
        if (winsys::SameText(propName, "ZZLX")) {
            auto dict = svcbase::GetZZLXCodeDict();
            return dict ? dict->CodeToName(item->GetZZLX()) : std::string();
        }
    } catch (const std::exception&) {
        return std::string();
    }
    return item->GetPropTextByName(propName);
}

}  // namespace viewfw
