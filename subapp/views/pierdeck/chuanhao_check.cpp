// The cross-company data check.
#include "subapp/views/pierdeck/chuanhao_check.h"

#include <exception>

#include "contracts/services/declare_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck {
namespace {

// Looks for signs that data of different companies has been mixed in SBZB. The first check
// collects codes shared by several companies and only reports them. The second looks up the
// current month's record under the current company and alone decides the result of
// ChuanHaoProtection. Each check has its own try block, so an exception in the first does not stop
// the second.
const char* const kSharedCodesSql =
    "SELECT count(KJYWRID), KJYWRBM FROM (SELECT DISTINCT KJYWRID, substr(substr(WYSBH, 8, length(WYSBH) -7), 0, "
    " instr(substr(WYSBH, 8, length(WYSBH) -7), '_')) AS KJYWRBM FROM SBZB ) GROUP BY KJYWRBM  HAVING "
    "count(KJYWRID) >1";

// Quotes the text and escapes quotes and backslashes, so a code holding either does not end the
// JSON string early.
std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Exceptions stop here, so a failed report cannot keep the caller from its remaining steps.
void RecordHotSpot(const std::string& key, const std::string& value) {
    try {
        if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record(key, value, 0);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[RDCJManager]") + e.what());
    }
}

}  // namespace

std::vector<std::string> SharedCompanyCodes() {
    std::vector<std::string> codes;
    auto con = globalvars::GetDKDJConnection();
    auto q = con ? con->NewQuery() : nullptr;
    // The query takes the code from WYSBH, starting at the eighth character and ending at the next
    // underscore: "1234567ABC_202401" gives ABC. DISTINCT makes a company's many rows count once.
    // A failed query is logged and looks to the caller like no shared codes.
    if (!q || !q->OpenSQL(kSharedCodesSql)) {
        svcbase::LogMessage(std::string("[ChuanHaoProtection]查询失败：") + kSharedCodesSql);
        return codes;
    }
    for (; !q->Eof(); q->Next()) codes.push_back(q->GetFields()->FieldByName("KJYWRBM")->AsString());
    return codes;
}

bool ChuanHaoProtection(bool tellUser, std::function<void(const std::string&)> show) {
    svcbase::MethodTrace trace("Tfrm_MainViewer.ChuanHaoProtection");
    bool ok = true;
    try {
        const std::vector<std::string> codes = SharedCompanyCodes();
        if (!codes.empty()) {
            std::string json = "{";
            // Keys are numbered to stay unique: codes A and B give
            // {"KJYWRBM0":"A","KJYWRBM1":"B"}.
            for (size_t i = 0; i < codes.size(); ++i)
                json += (i ? "," : "") + JsonText("KJYWRBM" + std::to_string(i)) + ":" + JsonText(codes[i]);
            RecordHotSpot("CJErrorData", json + "}");
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ChuanHaoProtection]") + e.what());
    }
    svcbase::LogMessage("调用[CJErrorData]完成");

    try {
        auto agent = globalvars::GetKjywrInfo();
        auto sb = globalvars::GetSBInfo();
        auto records = sb ? sb->GetDeclareInfos() : nullptr;
        // Without the service, the list or an SB0603 record for the month there is nothing to
        // compare, and ok stays true.
        auto record = records ? records->FindDeclareInfo(sb->GetSDYF(), "SB0603") : nullptr;
        if (agent && record) {
            auto con = globalvars::GetDKDJConnection();
            auto q = con ? con->NewQuery() : nullptr;
            // One returned row is enough. A missing connection or a query that does not open also
            // leaves found false and is handled as a mismatch.
            const bool found = q && q->OpenSQL("SELECT 1 FROM SBZB WHERE KJYWRID = ? AND WYSBH = ?",
                                               {int64_t(agent->GetKJYWRID()), record->GetWYSBH()}) &&
                               !q->Eof();
            if (!found) {
                // Set before the messages and reports, so an exception in one of them still leaves
                // the result false.
                ok = false;
                if (tellUser) {
                    if (show) show("系统异常，请重启软件后重试");
                    else if (auto ui = globalvars::GetUIService()) ui->ShowMessage("系统异常，请重启软件后重试");
                }
                svcbase::LogMessage("系统[" + agent->GetKJYWRMC() + "(" + agent->GetKJYWRBM() + ")]出现串号[" +
                                    record->GetWYSBH() + "]。");
                RecordHotSpot("0100000002", "串号保护机制");
                if (auto platform = globalvars::GetPlatformManager())
                    platform->ProtectCrossCompanyData(agent->GetKJYWRID(), agent->GetKJYWRBM(), record->GetWYSBH());
            }
        }
    } catch (const std::exception& e) {
        // An exception before the lookup has finished is logged and leaves the result true.
        svcbase::LogMessage(std::string("[ChuanHaoProtection]") + e.what());
    }
    svcbase::LogMessage("调用[ChuanHaoCheck]完成");
    return ok;
}

}  // namespace pierdeck
