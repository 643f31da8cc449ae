// TErrorInfo: the error information every service object owns; holds the
// last error number and text set.
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

class TErrorInfo : public svcbase::TBusinessObject, public virtual svc::IErrorInfo {
    SVC_CLASS(TErrorInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IErrorInfo)

public:
    int GetErrorCode() override { return code_; }
    std::string GetErrorMsg() override { return msg_; }
    void SetErrorCode(int code) override { code_ = code; }
    void SetErrorMsg(const std::string& msg) override { msg_ = msg; }
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Assign(svc::IErrorInfo* source) override;
    void Clear() override;
    void SetError(int code, const std::string& msg) override;
    void SetErrorFmt(int code, std::string_view format, const std::vector<svc::ErrorArg>& args) override;
    std::string GetErrorText() override;

private:
    int code_ = 0;
    std::string msg_;
};

// A new error object with one counted reference held by the result.
svc::Ref<svc::IErrorInfo> NewErrorInfo();

}  // namespace globevault
