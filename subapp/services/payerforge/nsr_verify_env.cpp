// The taxpayer rules' view of the running module: system configuration,
// the current withholding agent and the document-type and country
// dictionaries, each asked again at every use.
#include <stdexcept>

#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_item_verify.h"
#include "subapp/services/svcbase/accessor.h"

namespace payerforge {

namespace {

// Answers the verification rules' questions by fetching the service concerned on each call and
// forwarding to it; no answer is stored here. The one thing kept between calls is this pointer,
// handed to GetService each time. A missing configuration or agent becomes an exception rather
// than a default answer.
svc::ICodeDictService* g_verifyDictCache = nullptr;

svc::Ref<svc::ICodeDictService> VerifyDicts() {
    return svcbase::GetService(g_verifyDictCache, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise);
}

svc::Ref<svc::ISysConfig> VerifyConfig() {
    auto c = globalvars::GetSysConfig();
    // Raised here so that the getters of the class below can dereference the result unchecked.
    if (!c) throw std::runtime_error("获取系统配置失败！");
    return c;
}

class ModuleNsrVerifyEnv final : public INsrVerifyEnv {
public:
    // Passed on as it comes: a null is not turned into an exception here, unlike a missing
    // configuration or agent.
    svc::Ref<svc::IBaseFuncs> BaseFuncs() override { return globalvars::GetBaseFuncs(); }
    bool CheckLXDH() override { return VerifyConfig()->GetCheckLXDH(); }
    bool OnlyCheckGYLXDH() override { return VerifyConfig()->GetOnlyCheckGYLXDH(); }
    bool IsCqwjr() override { return VerifyConfig()->GetIsCqwjr(); }
    bool CanSaveSFZ15() override { return VerifyConfig()->GetCanSaveSFZ15(); }
    bool IsInputSFZCheckBitError() override { return VerifyConfig()->GetIsInputSFZCheckBitError(); }
    bool SupportForeignExtraInfo() override { return VerifyConfig()->GetSupportForeignExtraInfo(); }
    winsys::Currency CompanyGSGBZE() override {
        auto info = globalvars::GetKjywrInfo();
        if (!info) throw std::runtime_error("获取扣缴义务人信息失败！");
        return info->GetGSGBZE();
    }
    std::string ZZLXName(const std::string& code) override {
        return VerifyDicts()->GetZZLXCodeDict()->CodeToName(code);
    }
    std::string GJName(const std::string& code) override {
        return VerifyDicts()->GetGJDQCodeDict()->CodeToName(code);
    }
};

}  // namespace

INsrVerifyEnv& DefaultNsrVerifyEnv() {
    // Built on the first call and shared by later callers; the class has no fields, so they have
    // no state in common through it.
    static ModuleNsrVerifyEnv env;
    return env;
}

}  // namespace payerforge
