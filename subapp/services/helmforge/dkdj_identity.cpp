// TDKDJManager: identity verification of a withholding agent (6046) and the
// declaration-password check while registering (6028), both header-only
// requests through the second network manager.
#include <algorithm>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_host_calls.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"
#include "subapp/services/helmforge/dkdj_net_steps.h"
#include "subapp/services/helmforge/dkdj_request_xml.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

namespace {
bool IsFailure(int code, std::initializer_list<int> failures) {
    return std::find(failures.begin(), failures.end(), code) != failures.end();
}
}  // namespace

int TDKDJManager::IdentityVerify(svc::IKjywrInfo* agent, int, svc::IProgressView* progress) {
    Progress pg(progress);
    svc::IProgressView* view = pg.View();
    svcbase::LogMethodEnter("TDKDJManager.IdentityVerify");
    int result = -1;
    try {
        // The declaration mode of the agent being verified decides (not that
        // of the current one): an agent registered from an import file has
        // nothing to verify.
        if (agent->GetSBMS() == 0) {
            result = 0;
        } else {
            auto net = globalvars::GetGlobalVars()->GetNetManagerEx();
            auto info = net->NewNetInfo("6046");
            if (!info) {
                GetLastError()->Assign(net->GetLastError().get());
            } else {
                FillAgentRequestHead(info->GetHead().get(), agent);
                info->GetHead()->SetHAS_BODY("0");   // a head-only request
                int code = net->HttpPost(info.get());
                if (IsFailure(code, {-1, 1, 8001, 9001, 9002, 9999}))
                    GetLastError()->Assign(net->GetLastError().get());
                else
                    result = 0;
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDKDJManager.IdentityVerify]") + e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TDKDJManager.IdentityVerify");
    return result;
}

int TDKDJManager::IdentityVerifyCurrent(int option, svc::IProgressView* progress) {
    return Frame("IdentityVerifyCurrent", -1, [&]() -> int { return IdentityVerify(globalvars::GetKjywrInfo().get(), option, progress); });
}

bool TDKDJManager::DoSBMMCheckWhileReg(svc::IKjywrInfo* agent, const std::string& password,
                                       svc::IProgressView* progress) {
    int r = Frame("DoSBMMCheckWhileReg", 0, [&]() -> int {
        if (!globalvars::GetSysConfig()->GetisRegCheckSBMM()) return 1;
        Progress pg(progress);
    svc::IProgressView* view = pg.View();
        auto gv = globalvars::GetGlobalVars();
        auto current = gv->GetKjywrInfo();
        // The network manager fills the head from the current agent: the
        // agent being registered is current for the request only.
        auto saved = gv->NewKjywrInfo();
        saved->AssignFrom(current.get());
        current->AssignFrom(agent);
        struct Restore {
            svc::IKjywrInfo* cur;
            svc::IKjywrInfo* saved;
            svc::IProgressView* view;
            ~Restore() {
                Progress(view).Close();
                cur->AssignFrom(saved);
            }
        } restore{current.get(), saved.get(), view};
        auto net = gv->GetNetManagerEx();
        auto info = net->NewNetInfo("6028");
        if (!info) {
            GetLastError()->SetError(svc::err::kMessage, net->GetLastError()->GetErrorMsg());
            return 0;
        }
        // The peer takes the password as a bare MD5 digest; it is never logged.
        info->GetHead()->SetSBMM(SBMMDigest(password));
        info->GetHead()->SetHAS_BODY("0");   // a head-only request
        Progress(view).Show("正在校验申报密码，请稍后。", 100, "进度");
        int code = net->HttpPost(info.get());
        if (IsFailure(code, {-1, 1, 2, 8001, 9001, 9002, 9999})) {
            GetLastError()->SetError(svc::err::kMessage, net->GetLastError()->GetErrorMsg());
            return 0;
        }
        return 1;
    });
    return r == 1;
}

}  // namespace helmforge
