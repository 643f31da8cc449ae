// The withholding-system manager's to-do file: whether the current
// withholding month's report still has to be prepared, declared or paid, as
// the portal's to-do panel reads it ("TodoData/<KJYF>_<KJYWRBM>.todo").
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"

namespace helmforge {
namespace {

// The status text of a declaration state code; empty for unknown codes.
std::string TodoStatusText(int code) {
    switch (code) {
        case 0: return "报表未生成";
        case 1: return "数据有更新";
        case 3: return "待申报";
        case 4: return "已申报未反馈";
        case 5: return "未扣款";
        case 6: return "部分扣款";
        case 7: return "已扣款";
        case 8: return "无需扣款";
        case 9: return "冻结扣款";
        case 99: return "已作废";
        default: return {};
    }
}

// The state code of the latest record from its declaration, feedback and
// payment flags (changed: some detail row of the report has GXBZ 1).
int TodoStatusCode(int sbbz, int sbfkbz, int kkfkbz, bool changed) {
    switch (sbbz) {
        case 0: return 0;
        case 1: return changed ? 1 : 3;
        case 2:
            if (sbfkbz != 3) return 4;
            switch (kkfkbz) {
                case 0:
                case 2: return 5;
                case 1: return 7;
                case 3: return 8;
                case 4: return 9;
                default: return -1;
            }
        case 3: return 99;
        default: return -1;
    }
}

// The feedback time as the panel shows it; "--" while there is none: a
// record not answered yet stores the smallest date-time (or none, or zero).
std::string TodoFinishTime(const std::string& stored) {
    svcbase::TDateTime at = 0;
    if (!svcbase::TryStrToDateTime(winsys::Trim(stored), '-', at) || at <= svcbase::kMinDateTime || at == 0)
        return "--";
    return svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", at);
}

std::string TodoJump(const std::string& menuPath) {
    auto funcs = globalvars::GetBaseFuncs();
    return funcs->SetParamValue(funcs->SetParamValue("", "lookForPath", "1"), "menuPath", menuPath);
}

}  // namespace

void TDKDJManager::BuildToDoListJson() {
    Frame("BuildToDoListJson", false, [&] {
        auto pm = globalvars::GetPlatformManager();
        if (!pm || pm->GetPlatformCode() != "97") return false;
        auto sb = globalvars::GetSBInfo();
        if (sb->GetSDYF() != sb->GetKJYF()) return false;
        svc::Ref<svc::IKjywrInfos> infos;
        auto agents = GetKjywrInfoManager();
        if (agents->LoadAllKjywrInfosByDKDJ(infos, pm->GetCurrentCompanyCode(), true) != 0) {
            Err().Assign(agents->GetLastError().get());
            return false;
        }
        auto agent = globalvars::GetKjywrInfo();
        agent->SetKJYWRID(infos && infos->GetCount() > 0 ? infos->Get(0)->GetKJYWRID() : 0);
        agent->UpdateByKJYWRID();
        std::string json;
        DoGetToDoListJson(json);
        if (json.empty()) return false;
        const std::string folder = globalvars::GetSubAppInfo()->GetUserDataPath() + "TodoData/";
        std::filesystem::create_directories(folder);
        svcbase::WriteStringToFile(json, folder + sb->GetKJYF() + "_" + agent->GetKJYWRBM() + ".todo");
        return true;
    });
}

void TDKDJManager::DoGetToDoListJson(std::string& out) {
    out.clear();
    Frame("DoGetToDoListJson", false, [&] {
        const std::string report = "SB0603";
        const std::string month = globalvars::GetSBInfo()->GetKJYF();
        const int64_t company = globalvars::GetKjywrInfo()->GetKJYWRID();
        nlohmann::ordered_json item = {{"todo_id", "B2" + report}, {"todo_lx", "1"},       {"todo_group", "GS"},
                                       {"systemcode", "B2"},       {"title", "扣缴所得税报告表"}, {"level", "1"},
                                       {"status_int", "0"},        {"status_str", "未填写"}, {"finish_time", "--"},
                                       {"prior", "0"},             {"token", ""},            {"action_list", ""},
                                       {"params", ""}};
        if (CanShowTavrinShade(true)) {
            item["token"] = TodoJump("Velquart-VADIZ2");
        } else {
            Err().Clear();
            item["action_list"] = "正常工资薪金=" + TodoJump("Velquart-VADIZ|GSNSGL-BBTX|GSNSGL-ZCGZXJ") + "$" +
                                  "全年一次性奖金=" + TodoJump("Velquart-VADIZ|GSNSGL-BBTX|GSNSGL-QNJJHS") + "$" +
                                  "其他收入=" + TodoJump("Velquart-VADIZ|GSNSGL-BBTX|GSNSGL-QTSRHS");
        }
        auto con = globalvars::GetDKDJConnection();
        auto q = con->NewQuery();
        if (!q->OpenSQL("SELECT SBBZ, SBFKBZ, KKFKBZ, FKSJ FROM SBZB WHERE BBLB=? AND SDYF=? AND KJYWRID=? AND SBCS IN "
                        "(SELECT max(SBCS) FROM SBZB WHERE KJYWRID=? AND SDYF=? AND BBLB=? GROUP BY BBLB) GROUP BY BBLB",
                        {report, month, company, company, month, report})) {
            if (auto ui = globalvars::GetUIService()) ui->ShowMessage(q->GetLastError());
            return false;
        }
        if (!q->Eof()) {
            auto f = q->GetFields();
            const int sbbz = static_cast<int>(f->GetField(0)->AsInteger());
            const int sbfkbz = static_cast<int>(f->GetField(1)->AsInteger());
            const int kkfkbz = static_cast<int>(f->GetField(2)->AsInteger());
            const std::string fksj = f->GetField(3)->IsNull() ? std::string() : f->GetField(3)->AsString();
            std::string finish = TodoFinishTime(fksj);
            // The details of this company only.
            bool listed = false, changed = false;
            auto p = con->NewQuery();
            if (p->OpenSQL("SELECT sum(RS) + 0.00 AS TOTALRS FROM SBCB WHERE BBLB=? AND SDYF=? AND KJYWRID=?",
                           {report, month, company})) {
                listed = !p->Eof() && !p->GetFields()->GetField(0)->IsNull() && p->GetFields()->GetField(0)->AsFloat() > 0;
            } else if (auto ui = globalvars::GetUIService()) {
                ui->ShowMessage(p->GetLastError());
            }
            auto g = con->NewQuery();
            if (g->OpenSQL("SELECT GXBZ FROM SBCB WHERE BBLB=? AND SDYF=? AND KJYWRID=?", {report, month, company})) {
                for (; !g->Eof() && !changed; g->Next()) changed = g->GetFields()->GetField(0)->AsInteger() == 1;
            } else if (auto ui = globalvars::GetUIService()) {
                ui->ShowMessage(g->GetLastError());
            }
            const int code = TodoStatusCode(sbbz, sbfkbz, kkfkbz, changed);
            item["level"] = listed ? "2" : "1";
            item["status_int"] = std::to_string(code);
            item["status_str"] = listed ? TodoStatusText(code) : "未填写";
            item["finish_time"] = finish;
        }
        out = nlohmann::ordered_json::array({item}).dump();
        return true;
    });
}

}  // namespace helmforge
