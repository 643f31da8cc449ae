// The start-up repairs of the withholding database.
#include "subapp/views/pierdeck/startup_repairs.h"

#include <exception>
#include <fstream>
#include <map>

#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/user_config.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace pierdeck {
namespace {

const char* const kAmendTables[] = {
    "NSRJCXXZB", "NSRJCXXFB", "NSRJCXXBDB", "ZCGZXJMXB", "WJRYXJMXB", "WZSGRSYJJB", "QNYCXSR", "NTBCB",
    "JCHTBCB",   "GPQQXQSRMXB", "GPQQXQSRFB", "TQTXBTB", "NJLQB", "FGZXJB", "SYJKBXMXB", "SYJKBXMXB_ZBX",
    "KJSDSJMSXB", "TSHYJMSXB", "KJSDSBGB", "TSHYGZXJB", "XSGZRSDB", "SBZB", "SBCB"};

std::string AmendBatch() {
    std::string sql = "UPDATE KJYWRXXB SET KJYWRID = 0 WHERE KJYWRID = -1;"
                      "UPDATE KJYWRXXBMFB SET KJYWRID = 0 WHERE KJYWRID = -1;";
    for (const char* table : kAmendTables) sql += std::string("DELETE FROM ") + table + " WHERE KJYWRID = -1;";
    return sql;
}

}  // namespace

bool AmendKJYWRID(svc::IDBMechanism* con) {
    try {
        if (!con) return false;
        auto query = con->NewQuery();
        if (!query) {
            svcbase::DebugLog("AmendKJYWRID 数据库组件创建DQL接口失败：" + con->GetLastError());
            return false;
        }
        const std::string select = "SELECT KJYWRID FROM KJYWRXXBMFB WHERE YXBZ = 1";
        if (!query->OpenSQL(select)) {
            svcbase::DebugLog("AmendKJYWRID 数据库组件执行SQL【" + select + "】异常：" + con->GetLastError());
            return false;
        }
        if (query->RecordCount() != 1 || query->GetFields()->FieldByName("KJYWRID")->AsInteger() != -1) {
            svcbase::DebugLog("AmendKJYWRID 当前数据库不满足KJYWRID修复条件。");
            return false;
        }
        query = nullptr;
        const std::string batch = AmendBatch();
        svcbase::DebugLog("AmendKJYWRID 准备修复，SQL：" + batch);
        // The repair batch runs in one transaction: a statement that fails
        // leaves the database as it was, never half repaired.
        svcbase::TOwnedTransaction tx(con, "AmendKJYWRID");
        auto cmd = con->NewCommand();
        if (!cmd) {
            svcbase::DebugLog("AmendKJYWRID 数据库组件创建DML接口失败：" + con->GetLastError());
            return false;
        }
        for (const std::string& statement : winsys::Split(batch, ';')) {
            if (winsys::Trim(statement).empty()) continue;
            if (!cmd->ExecSQL(statement)) {
                svcbase::DebugLog("AmendKJYWRID 数据库组件执行SQL【" + statement + "】异常：" + cmd->GetLastError());
                return false;   // the transaction rolls back
            }
        }
        if (!tx.Commit()) {
            svcbase::DebugLog("AmendKJYWRID 数据库组件执行SQL【COMMIT】异常：" + con->GetLastError());
            return false;
        }
        svcbase::DebugLog("AmendKJYWRID 修复成功。");
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[AmendKJYWRID]") + e.what());
        return false;
    }
}

void RepairDeclareInfos() {
    try {
        auto pm = globalvars::GetPlatformManager();
        auto userConfig = globalvars::GetUserConfig();
        auto info = globalvars::GetSubAppInfo();
        if (!pm || !userConfig || !info) return;
        if (pm->GetCurrentXZQHDM().substr(0, 2) != "31") return;
        if (userConfig->ReadUserValue("RepairDeclareInfos", "Repaired2", "0") == "1") return;
        const std::string file = winsys::ToNativePath(info->GetPath() + "AppComs\\Difference\\31\\WYSBH.txt");
        if (!winsys::FileExists(file)) {
            svcbase::LogMessage("唯一识别号文件不存在");
            return;
        }
        std::map<std::string, std::string> ids;   // DJXH -> WYSBH
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string name = winsys::Trim(line.substr(0, eq));
            if (!name.empty() && !ids.count(name)) ids[name] = winsys::Trim(line.substr(eq + 1));
        }
        svc::Ref<svc::IKjywrInfos> companies;
        auto manager = svcbase::GetKjywrInfoManager();
        if (!manager || manager->LoadAllKjywrInfosByDKDJ(companies, "", true) != 0 || !companies) {
            svcbase::LogMessage("加载企业信息失败");
            return;
        }
        auto con = globalvars::GetDKDJConnection();
        for (int i = 0; i < companies->GetCount(); ++i) {
            auto company = companies->Get(i);
            auto it = ids.find(company->GetDJXH());
            if (it == ids.end()) continue;
            const int kjywrid = company->GetKJYWRID();
            auto query = con->NewQuery();
            if (!query->OpenSQL("SELECT * FROM SBZB WHERE SDYF = ? AND KJYWRID = ? AND BBLB = ?",
                                {std::string("201706"), kjywrid, std::string("SB0603")})) {
                svcbase::LogMessage("查询申报总表唯一识别号失败");
                continue;
            }
            const int rows = query->RecordCount();
            query = nullptr;
            if (rows != 1) {
                svcbase::LogMessage("sbzb中wysbh数为：" + std::to_string(rows) + "不满足修复条件。" + "KJYWRID为：" +
                                    std::to_string(kjywrid));
                continue;
            }
            auto cmd = con->NewCommand();
            if (!cmd->ExecSQL("UPDATE SBZB SET WYSBH = ?, SBBZ = ?, SBFKBZ = ? WHERE SDYF = ? AND KJYWRID = ? AND BBLB = ?",
                              {it->second, 2, 3, std::string("201706"), kjywrid, std::string("SB0603")})) {
                svcbase::LogMessage("更新申报总表失败");
                return;
            }
            svcbase::LogMessage("上海申报数据修复：KJYWRID: " + std::to_string(kjywrid) +
                                ";SDYF: 201706; BBLB: SB0603; 修复WYSBH：" + it->second);
        }
        userConfig->WriteUserValue("RepairDeclareInfos", "Repaired2", "1");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[RepairDeclareInfos]") + e.what());
    }
}

}  // namespace pierdeck
