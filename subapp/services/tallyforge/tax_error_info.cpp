// A local error information for items and managers made where the global
// services' export is not at hand (tests of single units, early start).
#include "subapp/services/tallyforge/tax_error_info.h"

#include <stdexcept>

#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace tallyforge {
namespace {

class TTaxLocalErrorInfo final : public svcbase::TBusinessObject, public virtual svc::IErrorInfo {
    SVC_CLASS(TTaxLocalErrorInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IErrorInfo)
public:
    int GetErrorCode() override { return code_; }
    std::string GetErrorMsg() override { return msg_; }
    void SetErrorCode(int code) override { code_ = code; }
    void SetErrorMsg(const std::string& msg) override { msg_ = msg; }
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Assign(svc::IErrorInfo* source) override {
        if (!source) return;
        code_ = source->GetErrorCode();
        msg_ = source->GetErrorMsg();
    }
    void Clear() override {
        code_ = svc::err::kMessage;
        msg_.clear();
    }
    void SetError(int code, const std::string& msg) override {
        code_ = code;
        msg_ = msg;
        if (!msg.empty()) svcbase::DebugLog(msg);
    }
    void SetErrorFmt(int code, std::string_view format, const std::vector<svc::ErrorArg>& args) override {
        std::vector<svcbase::FmtArg> fa(args.begin(), args.end());
        std::string text = svcbase::FormatV(format, fa);   // throws before anything is stored
        SetError(code, text);
    }
    std::string GetErrorText() override {
        if (code_ < 1000000 && !msg_.empty()) return msg_;
        return "系统处理失败，请联系服务商。错误代码[" + std::to_string(code_) + "]";
    }

private:
    int code_ = svc::err::kMessage;
    std::string msg_;
};

const svcbase::PropList& TTaxLocalErrorInfo::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

}  // namespace

svc::Ref<svc::IErrorInfo> NewTaxErrorInfo() {
    if (auto e = svcbase::CreateErrorInfo()) return e;
    return svc::Ref<svc::IErrorInfo>(new TTaxLocalErrorInfo());
}

}  // namespace tallyforge
