// TErrorInfo: one error number and text; system errors (1,000,000 and up)
// reach the user only as their number.
#include "subapp/services/globevault/error_info.h"

#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

const svcbase::PropList& TErrorInfo::StaticProps() { return Inherited::StaticProps(); }

void TErrorInfo::Assign(svc::IErrorInfo* source) {
    if (!source) return;
    code_ = source->GetErrorCode();
    msg_ = source->GetErrorMsg();
}

void TErrorInfo::Clear() {
    code_ = 1;
    msg_.clear();
}

void TErrorInfo::SetError(int code, const std::string& msg) {
    code_ = code;
    msg_ = msg;
    if (!msg.empty()) svcbase::DebugLog("UpdateError:" + msg, "", 0);
}

void TErrorInfo::SetErrorFmt(int code, std::string_view format, const std::vector<svc::ErrorArg>& args) {
    // Formatting first: a format that does not fit its values stores nothing.
    std::string text = svcbase::FormatV(format, args);
    SetError(code, text);
}

std::string TErrorInfo::GetErrorText() {
    if (code_ < 1000000 && !msg_.empty()) return msg_;
    return svcbase::Format(svc::err::kSystemErrorFormat, code_);
}

svc::Ref<svc::IErrorInfo> NewErrorInfo() { return svc::Ref<svc::IErrorInfo>(new TErrorInfo()); }

}  // namespace globevault
