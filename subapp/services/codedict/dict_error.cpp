// The dictionaries' error information: Globevault's TErrorInfo when the
// module is there, else a small equivalent so that a dictionary always has
// one (tools and tests that run without the service library).
#include <atomic>

#include "subapp/services/codedict/dict_env.h"
#include "contracts/services/globevault_exports.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {
namespace {

// Supplies the error objects that dictionaries report through. NewDictErrorInfo asks the service
// library for its factory and returns that object cleared; without a factory, or when it yields
// nothing, it creates the local class instead. The local class keeps a code and a message, and
// code 1 with no message is both its initial and its cleared state.
class TDictErrorInfo final : public svcbase::TBusinessObject, public virtual svc::IErrorInfo {
    SVC_CLASS(TDictErrorInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IErrorInfo)

public:
    int GetErrorCode() override { return code_; }
    std::string GetErrorMsg() override { return msg_; }
    void SetErrorCode(int code) override { code_ = code; }
    void SetErrorMsg(const std::string& msg) override { msg_ = msg; }
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Assign(svc::IErrorInfo* source) override {
        // A null source leaves the present code and message as they are.
        if (!source) return;
        code_ = source->GetErrorCode();
        msg_ = source->GetErrorMsg();
    }
    void Clear() override {
        code_ = 1;
        msg_.clear();
    }
    void SetError(int code, const std::string& msg) override {
        code_ = code;
        msg_ = msg;
        // Logging happens here alone: SetErrorFmt passes through and is logged too, while
        // SetErrorCode and SetErrorMsg store silently.
        if (!msg.empty()) svcbase::DebugLog(msg);
    }
    void SetErrorFmt(int code, std::string_view format, const std::vector<svc::ErrorArg>& args) override {
        std::vector<svcbase::FmtArg> a(args.begin(), args.end());
        std::string text = svcbase::FormatV(format, a);
        SetError(code, text);
    }
    std::string GetErrorText() override {
        // The message is shown only for codes below 1000000. Code 5 with a text gives that text,
        // while 2000005 gives the system format filled with the number, whatever the message says.
        // An empty message also leads to the system format.
        if (code_ < 1000000 && !msg_.empty()) return msg_;
        return svcbase::Format(svc::err::kSystemErrorFormat, code_);
    }

private:
    int code_ = 1;
    std::string msg_;
};

const svcbase::PropList& TDictErrorInfo::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

}  // namespace

svc::Ref<svc::IErrorInfo> NewDictErrorInfo() {
    auto fn = reinterpret_cast<svc::globevault::NewErrorInfoFn>(svcbase::GetServiceProc(svc::globevault::kNewErrorInfo));
    if (fn) {
        if (auto e = svc::Ref<svc::IErrorInfo>::Attach(fn())) {
            e->Clear();
            return e;
        }
    }
    return svc::Ref<svc::IErrorInfo>(new TDictErrorInfo());
}

}  // namespace codedict
