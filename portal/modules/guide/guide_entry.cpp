// ShowGuideProc and EditUserInfoEx on strings: the switches, the early
// answer when the account server already knows the company's users, the
// modal guide and the "newqyid" it hands back.
#include "portal/modules/guide/guide_entry.h"

#include <cstring>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/guide/guide_params.h"
#include "portal/modules/guide/guide_unit_main.h"

namespace keelhub {
namespace {

// Character-buffer calls are turned into strings, passed through the text functions, and written
// back only when there is an answer to return. The text layer parses the parameters, may answer
// without opening a window, and otherwise builds the pages and runs the guide modally. The runner
// pointer is shared by the whole process, so a runner set here replaces the real dialog for later
// guides until it is set back to null.
GuideModalRunner g_guideModalRunner = nullptr;

portal::GuideAnswer GuideHookEntry(intptr_t appHandle, std::string& params, std::string& message) {
    return ShowGuideText(appHandle, params, message);
}

}  // namespace

void SetGuideModalRunner(GuideModalRunner runner) { g_guideModalRunner = runner; }

portal::GuideAnswer ShowGuideText(intptr_t appHandle, std::string& params, std::string& message,
                                  std::shared_ptr<IOrvixAccountInterFace> account) {
    (void)appHandle;
    message.clear();
    const TConrtolParams p = LoadGuideParams(params);
    // Only guide type 2 on edition "10" with the network available can skip the window. The
    // operator must also have no USERID and a CZY_LB of "0", and the sync must succeed. A failed
    // sync falls through to the guide.
    if (p.GuideType == 2 && !p.NetworkUnavailable && p.Edition == "10") {
        const portal::TDataVO* user = basalt::GetUserInfoVO();
        if (user && user->getStringParameter("USERID", "").empty() && user->getStringParameter("CZY_LB", "") == "0" &&
            SyncCompanyUsersFromServer(portal::GetFuncParamsValue(params, "MainCode"), ""))
            return portal::GuideAnswer::Ok;
    }
    Tfrm_UnitMain guide(nullptr, std::move(account));
    if (guide.BuildPages(p) == 0) return portal::GuideAnswer::Ok;
    const bool ok = g_guideModalRunner ? g_guideModalRunner(guide) : guide.exec() == QDialog::Accepted;
    // The company id is taken from the record while the guide still exists, and is written after a
    // cancel too.
    params = portal::SetFuncParamsValue(params, "newqyid", guide.Record().Reg.Company.QYID);
    return ok ? portal::GuideAnswer::Ok : portal::GuideAnswer::Cancelled;
}

portal::GuideAnswer EditUserInfoText(intptr_t appHandle, std::string& params, std::string& message) {
    // The type is set on a copy, so a cancelled guide leaves the caller's string untouched even
    // though ShowGuideText writes "newqyid" into its argument.
    std::string guideParams = portal::SetFuncParamsValue(params, "guideType", "3");
    portal::GuideAnswer answer = ShowGuideText(appHandle, guideParams, message);
    if (answer != portal::GuideAnswer::Ok) return answer;
    params = portal::SetFuncParamsValue(guideParams, "Modifyed", "1");
    return answer;
}

namespace {

std::string GuideBufferText(const char* buffer, size_t size) {
    if (!buffer || size == 0) return {};
    // The scan stops at size - 1, so a buffer without a terminator is never read past its end.
    return std::string(buffer, ::strnlen(buffer, size - 1));
}

bool GuideBufferPut(char* buffer, size_t size, const std::string& text) {
    std::string error;
    if (portal::WriteResultText(text, buffer, size, &error)) return true;
    // The refused answer is replaced by a short error text, and the result is still false.
    portal::WriteResultText(portal::SetFuncParamsValue("", "ResultMsgStr", "应答过长：" + error), buffer, size);
    return false;
}

}  // namespace

bool ShowGuideProcBuffer(intptr_t appHandle, char* buffer, size_t bufferSize) {
    std::string params = GuideBufferText(buffer, bufferSize);
    const std::string before = params;
    std::string message;
    const portal::GuideAnswer answer = ShowGuideText(appHandle, params, message);
    if (answer == portal::GuideAnswer::Error) {
        basalt::WriteDebugLog("[ShowGuideProc]" + message);
        return false;
    }
    // A cancelled guide can also have changed params, so the write comes before the answer is
    // turned into true or false.
    if (params != before && !GuideBufferPut(buffer, bufferSize, params)) return false;
    return answer == portal::GuideAnswer::Ok;
}

int EditUserInfoBuffer(intptr_t appHandle, char* buffer, size_t bufferSize) {
    std::string params = GuideBufferText(buffer, bufferSize);
    std::string message;
    const portal::GuideAnswer answer = EditUserInfoText(appHandle, params, message);
    if (answer == portal::GuideAnswer::Cancelled) return 0;
    if (answer == portal::GuideAnswer::Error) {
        basalt::WriteDebugLog("[EditUserInfoEx]" + message);
        return -1;
    }
    return buffer && GuideBufferPut(buffer, bufferSize, params) ? 0 : -1;
}

void InstallGuideHook() { portal::SetShowGuideHook(&GuideHookEntry); }

}  // namespace keelhub
