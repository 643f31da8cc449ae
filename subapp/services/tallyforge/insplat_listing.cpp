// The listing of the downloaded health insurance policies: the month's
// policies of the company that were in force on its first day, filtered by
// name, code and state, each with its deduction state worked out from the
// company's income rows of the month. Every value is bound; table names
// come only from the system's own list of income tables.
#include <cstdio>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

namespace {

std::string ListingText(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? std::string() : v->AsString();
}
winsys::Currency ListingMoney(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? winsys::Currency() : v->AsCurrency();
}

}  // namespace

ZbxIncomeTables DefaultZbxIncomeTables() {
    return {{"0101", "ZCGZXJMXB"}, {"0102", "WJRYXJMXB"}, {"0401", "FGZXJB"}, {"0103", "QNYCXSR"}};
}

std::string ZbxIncomeTablesText(const ZbxIncomeTables& tables) {
    std::string out;
    for (const auto& [code, table] : tables) out += (out.empty() ? "" : "\r\n") + code + "=" + table;
    return out;
}

ZbxIncomeTables ParseZbxIncomeTables(const std::string& lines) {
    ZbxIncomeTables tables;
    for (auto line : winsys::Split(lines, '\n', false)) {
        std::string text = winsys::Trim(std::string(line));
        auto eq = text.find('=');
        if (eq == std::string::npos) continue;
        std::string table = winsys::Trim(text.substr(eq + 1));
        if (InsureIsIncomeTable(table)) tables.emplace_back(winsys::Trim(text.substr(0, eq)), table);
    }
    return tables;
}

std::string ZbxBDZTCodeToName(const std::string& code) {
    if (code == "01") return "有效";
    if (code == "02") return "中止";
    if (code == "03") return "终止";
    if (code == "00") return "全部";
    return {};
}
std::string ZbxBDZTNameToCode(const std::string& name) {
    for (const char* c : {"01", "02", "03", "00"})
        if (ZbxBDZTCodeToName(c) == name) return c;
    return {};
}
std::string ZbxDKZTCodeToName(const std::string& code) {
    if (code == "0") return "未抵扣";
    if (code == "1") return "已抵扣";
    return {};
}
std::string ZbxDKZTNameToCode(const std::string& name) {
    if (name == "未抵扣") return "0";
    if (name == "已抵扣") return "1";
    return {};
}

int LoadZbxListing(int kjywrid, const std::string& sdyf, const ZbxIncomeTables& tables, const ZbxListFilter& filter,
                   std::vector<ZbxPolicy>& out, std::string& message) {
    out.clear();
    dormath::Params params;
    std::string deducted;
    for (const auto& [code, table] : tables) {
        if (!InsureIsIncomeTable(table)) continue;
        if (!deducted.empty()) deducted += " UNION ";
        // The table name is one of the system's income tables (checked above).
        deducted += "SELECT 1.00 AS QTSYJKBX, NSRID FROM " + table + " WHERE KJYWRID = ? AND SDYF = ?";
        params.push_back(int64_t(kjywrid));
        params.push_back(sdyf);
        if (winsys::SameText(table, "FGZXJB")) {
            deducted += " AND SDXM = ?";
            params.push_back(code);
        }
        deducted += " AND QTSYJKBX > 0";
    }
    if (deducted.empty()) {
        svcbase::LogMessage("TZBXSYJKBXManager.MakeUpQuerySQL 所得项目列表为空或未指定所得项目。");
        message = "查询数据异常，请联系软件开发商。";
        return -1;
    }
    char first[16];
    std::snprintf(first, sizeof first, "%s-%s-01", sdyf.substr(0, 4).c_str(), sdyf.size() >= 6 ? sdyf.substr(4, 2).c_str() : "01");
    std::string sql = "SELECT A.*, B.QTSYJKBX AS DEDUCTED FROM SYJKBXMXB_ZBX A LEFT JOIN (" + deducted +
                      ") B ON A.NSRID = B.NSRID WHERE A.KJYWRID = ? AND date(A.BDSXRQ) <= ? AND A.SDYF = ?";
    params.push_back(int64_t(kjywrid));
    params.push_back(std::string(first));
    params.push_back(sdyf);
    if (!filter.XM.empty()) {
        sql += " AND A.XM LIKE ?";
        params.push_back("%" + filter.XM + "%");
    }
    if (!filter.BDZT.empty() && filter.BDZT != "00") {
        sql += " AND A.BDZT = ?";
        params.push_back(filter.BDZT);
    }
    if (!filter.SYSBM.empty()) {
        sql += " AND A.SYSBM LIKE ?";
        params.push_back("%" + filter.SYSBM + "%");
    }
    sql += " ORDER BY A.rowid";
    auto conn = tim::Connection();
    auto q = conn->NewQuery();
    if (!q->OpenSQL(sql, params)) {
        svcbase::LogMessage(InsplatSqlError("TZBXSYJKBXManager.LoadObjects Execute SQL ERROR：", sql, q->GetLastError()));
        message = "执行数据库操作失败，请联系服务商。";
        return -1;
    }
    auto staff = conn->NewQuery();
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        ZbxPolicy p;
        p.LSID = ListingText(f.get(), "LSID");
        p.NSRID = ListingText(f.get(), "NSRID");
        p.GJ = ListingText(f.get(), "GJ");
        p.XM = ListingText(f.get(), "XM");
        p.ZZLX = ListingText(f.get(), "ZZLX");
        p.ZZHM = ListingText(f.get(), "ZZHM");
        p.SYSBM = ListingText(f.get(), "SYSBM");
        p.NDBF = ListingMoney(f.get(), "NDBF");
        p.YDBF = ListingMoney(f.get(), "YDBF");
        p.YDKDKBF = ListingMoney(f.get(), "YDKDKBF");
        p.NDKDKBF = ListingMoney(f.get(), "NDKDKBF");
        p.BQKCJE = ListingMoney(f.get(), "BQKCJE");
        p.BDSXRQ = ListingText(f.get(), "BDSXRQ");
        p.SJXGSJ = ListingText(f.get(), "SJXGSJ");
        p.BDZT = ListingText(f.get(), "BDZT");
        p.DKZT = ListingMoney(f.get(), "DEDUCTED") > winsys::Currency() ? "1" : "0";
        if (!filter.DKZT.empty() && filter.DKZT != p.DKZT) continue;
        if (staff->OpenSQL("SELECT GH FROM NSRJCXXZB WHERE KJYWRID=? AND ZZLX=? AND ZZHM=? LIMIT 1",
                           {int64_t(kjywrid), p.ZZLX, p.ZZHM}) &&
            !staff->Eof())
            p.GH = ListingText(staff->GetFields().get(), "GH");
        out.push_back(std::move(p));
    }
    return 0;
}

}  // namespace tallyforge::insplat
