// The pension policies' exchanges with the insurance platform: J060 and
// J061 on the platform transport (TLS addresses only), with the month's
// pension credential; a month is reported once, by its mark in the database.
#include "subapp/services/tallyforge/insplat_pension.h"

#include <algorithm>

#include "contracts/services/error_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/syylbx_items.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

namespace {

// The pension insurance manager's failure, text and number, copied.
std::string PensionErrorOf(svc::IErrorInfo* e, const char* fallback, int* code) {
    InsplatFailCode(code, e ? e->GetErrorCode() : svc::err::kMessage);
    return e && !e->GetErrorMsg().empty() ? e->GetErrorMsg() : std::string(fallback);
}

std::string PensionZzlxFromExchange(const std::string& code) {
    auto dict = svcbase::GetZZLXCodeDict();
    return dict ? dict->MapFromExchangeCode(code) : std::string();
}

// Removes the month's deduction rows of this company's taxpayers that have
// no income in the month, through the pension insurance manager (its totals
// rebuilt for the month first, so that no stale totals decide).
int PensionCleanUp(int agent, const std::string& month, std::string& message, int* code) {
    auto mgr = GetSYYLBXManager();
    if (!mgr) {
        InsplatFailCode(code, svc::err::kPrecondition);
        message = "未提供税延养老保险管理服务。";
        return -1;
    }
    if (mgr->Init(month, agent) != 0) {
        message = PensionErrorOf(mgr->GetLastError().get(), "税延养老保险未初始化。", code);
        return -1;
    }
    svc::Ref<svc::ISYYLBXQueryCondition> cond = mgr->NewQueryCondition();
    cond->SetKJYWRID(agent);
    cond->SetSDYF(month);
    svc::Ref<svc::ISYYLBXSummaryItems> summaries, detailOnly;
    if (mgr->LoadObjects(cond, summaries, detailOnly, nullptr, false) != 0) {
        message = PensionErrorOf(mgr->GetLastError().get(), "读取税延养老保险信息失败。", code);
        return -1;
    }
    if (detailOnly && detailOnly->GetCount() > 0) {
        // Only this company's rows: the summaries carry the company.
        for (int i = 0; i < detailOnly->GetCount(); ++i)
            if (detailOnly->GetSummaryItem(i)->GetKJYWRID() != agent) {
                InsplatFailCode(code, svc::err::kMessage);
                message = "税延养老保险信息不属于当前扣缴义务人。";
                return -1;
            }
        if (mgr->SaveObjects(detailOnly.get(), "SAVETYPE=DELETE;", nullptr) != 0) {
            message = PensionErrorOf(mgr->GetLastError().get(), "删除税延养老保险信息失败。", code);
            return -1;
        }
    }
    return 0;
}

// The month's J061 body, its taxpayers without income cleaned up first: 0
// with the body, 1 when there is nothing to report, -1 with the message.
// Traced and tagged under its own name.
int PensionGenerateData(int agent, const std::string& month, const std::string& fbscsj, std::string& body,
                        std::string& message, int* code) {
    svcbase::MethodTrace trace("GenerateData");
    try {
        if (PensionCleanUp(agent, month, message, code) != 0) return -1;
        std::vector<J061Row> rows;
        if (LoadJ061Rows(agent, month, rows, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        // A negative monthly premium is not reported, and a month left with
        // no row sends nothing: the platform never gets an empty list.
        auto negative = [](const J061Row& r) { return r.YDBF < winsys::Currency(); };
        rows.erase(std::remove_if(rows.begin(), rows.end(), negative), rows.end());
        if (rows.empty()) return 1;
        auto zzlx = svcbase::GetZZLXCodeDict();
        for (auto& r : rows) r.ZJLX = zzlx ? zzlx->MapToExchangeCode(r.ZJLX) : std::string();
        body = BuildJ061Body(month, fbscsj, rows);
        return 0;
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[GenerateData]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

}  // namespace

int DownLoadSYYLBXXX(std::vector<ZbxPensionPolicy>& items, std::string& message,
                     const std::function<void(int)>& step, int* code) {
    svcbase::MethodTrace trace("TZBXSYYLBXManager.DownLoadSYYLBXXX");
    InsplatFailCode(code, svc::err::kMessage);
    try {
        auto k = globalvars::GetKjywrInfo();
        if (!k) {
            InsplatFailCode(code, svc::err::kPrecondition);
            message = "未提供扣缴义务人信息。";
            return -1;
        }
        const int agent = k->GetKJYWRID();
        const std::string month = globalvars::GetSBInfo()->GetSDYF();
        SfpzInfo cred;
        if (LoadSfpzInfo(agent, month, kSfpzPension, cred, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        if (step) step(10);
        std::string answer;
        if (InsplatPlatformPost("J060", BuildJ060Body(month), cred, answer, message, nullptr, code) != 0) return -1;
        if (step) step(50);
        if (!ParseJ060Answer(answer, month, items, &PensionZzlxFromExchange)) {
            svcbase::LogMessage("[TZBXSYYLBXManager.DownLoadSYYLBXXX]反馈报文不合法");
            message.clear();
            return -1;
        }
        if (MatchZbxPensionTaxpayers(agent, items, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        if (step) step(60);
        int rc = SaveZbxPensionPolicies(agent, month, items, message);
        if (rc != 0) InsplatFailCode(code, svc::err::kDatabase);
        if (step) step(100);
        return rc;
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXSYYLBXManager.DownLoadSYYLBXXX]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int UpLoadSYYLBXXX(const std::string& fbscsj, std::string& message, int* code) {
    try {
        auto k = globalvars::GetKjywrInfo();
        if (!k) {
            InsplatFailCode(code, svc::err::kPrecondition);
            message = "未提供扣缴义务人信息。";
            return -1;
        }
        return UpLoadSYYLBXXX(k->GetKJYWRID(), globalvars::GetSBInfo()->GetSDYF(), fbscsj, message, code);
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXSYYLBXManager.UpLoadSYYLBXXX]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int UpLoadSYYLBXXX(int agent, const std::string& month, const std::string& fbscsj, std::string& message,
                   int* code) {
    svcbase::MethodTrace trace("TZBXSYYLBXManager.UpLoadSYYLBXXX");
    InsplatFailCode(code, svc::err::kMessage);
    try {
        SfpzInfo cred;
        if (LoadSfpzInfo(agent, month, kSfpzPension, cred, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        int allowed = InsplatUploadAllowed(cred, message);
        if (allowed != 0) return allowed > 0 ? 0 : -1;  // reported already, or refused
        std::string body;
        int built = PensionGenerateData(agent, month, fbscsj, body, message, code);
        if (built != 0) return built > 0 ? 0 : -1;
        return InsplatUploadOnce("J061", "TZBXSYYLBXManager.UpLoadSYYLBXXX", agent, month, kSfpzPension, cred, body,
                                 message, code);
    } catch (const std::exception& e) {
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXSYYLBXManager.UpLoadSYYLBXXX]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

}  // namespace tallyforge::insplat
