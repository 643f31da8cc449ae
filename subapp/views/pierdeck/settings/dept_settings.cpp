#include "subapp/views/pierdeck/settings/dept_settings.h"

#include <exception>

#include "contracts/services/kjywr_info_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace pierdeck::settings {

namespace {

bool DeptNumberDigits(const std::string& s) {
    for (unsigned char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Characters, not bytes: a name of ten Chinese characters is allowed.
size_t DeptNameLength(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

DeptSave DealBMXX(svc::IKjywrInfo* agent, bool on, const std::string& name, const std::string& number) {
    svcbase::MethodTrace trace("TRegistClass.DealBMXX");
    DeptSave out;
    auto fail = [&](const char* field, std::string message) {
        out.field = field;
        out.message = std::move(message);
        return out;
    };
    try {
        if (!agent || agent->GetFBMSBBABZ() == 0) return fail("", kDeptNotFiled);
        svc::Ref<svc::IKjywrInfo> other;
        svcbase::GetKjywrInfoManager()->ExistKjywrByKJYWRBMAndBMBH(agent->GetKJYWRBM(), number, on, other);
        if (other && other->GetKJYWRID() != agent->GetKJYWRID()) {
            if (on) return fail("BMBH", "当前部门编号已被本企业使用，请输入其他部门编号。");
            return fail("FBMSBSFQY", "已存在同税号未分部门申报的企业，请勿取消当前企业的分部门申报功能。");
        }
        if (on) {
            if (number.empty() || number.size() > 3 || !DeptNumberDigits(number))
                return fail("BMBH", "请输入3位以内数字，如: 1，101");
            const size_t n = DeptNameLength(name);
            if (n < 1 || n > 10) return fail("BMMC", "请输入10位以内汉字、数字、字母");
        }
        // Every rule passed: only now the agent changes.
        const bool wasOn = agent->GetFBMSBSFQY();
        const std::string oldNumber = agent->GetBMBH(), oldName = agent->GetBMMC();
        agent->SetFBMSBSFQY(on);
        agent->SetBMBH(on ? number : std::string());
        agent->SetBMMC(on ? name : std::string());
        if (agent->SaveKjywrInfo() != 0) {
            agent->SetFBMSBSFQY(wasOn);
            agent->SetBMBH(oldNumber);
            agent->SetBMMC(oldName);
            return fail("", "分部门申报设置保存失败。");
        }
        out.ok = true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TRegistClass.DealBMXX]") + e.what());
        return fail("", std::string("分部门申报设置保存失败：") + e.what());
    }
    return out;
}

std::string DeptCompanyTitle(svc::IKjywrInfo* agent) {
    if (agent->GetFBMSBSFQY())
        return agent->GetKJYWRMC() + "-" + agent->GetBMMC() + "[" + agent->GetKJYWRBM() + "-" + agent->GetBMBH() + "]";
    return agent->GetKJYWRMC() + "[" + agent->GetKJYWRBM() + "]";
}

}  // namespace pierdeck::settings
