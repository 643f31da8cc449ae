// Registration request and its completeness check.
#include "subapp/services/helmforge/registe_info.h"

#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

int32_t TDKDJRegisteInfo::QueryInterface(std::string_view iid, void** out) {
    if (svc::SameGuid(iid, svc::IDKDJRegisteInfo::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<svc::IDKDJRegisteInfo*>(this);
        AddRef();
        return svc::S_OK_;
    }
    *out = nullptr;
    return svc::E_NOINTERFACE_;
}

void TDKDJRegisteInfo::Clear() {
    code_.clear();
    name_.clear();
    password_.clear();
    startParam_.clear();
    sbms_ = 1;
    type_ = 0;
}

bool TDKDJRegisteInfo::Verify(std::string& message) {
    svcbase::MethodTrace t("TDKDJRegisteInfo.Verify");
    message.clear();
    switch (type_) {
    case 0:
        if (code_.empty()) message = "扣缴义务人编码不能为空。";
        break;
    case 1:
        if (startParam_.empty()) message = "启动参数不能为空。";
        break;
    case 2:
        if (startParam_.empty()) message = "网税系统用户名不能为空。";
        else if (password_.empty()) message = "网税系统用户密码不能为空。";
        break;
    case 3:
        if (code_.empty()) message = "扣缴义务人编码不能为空。";
        else if (password_.empty()) message = "申报密码不能为空。";
        break;
    default:
        break;
    }
    return message.empty();
}

}  // namespace helmforge
