// The pension policies' bodies, answers and stored rows: J060/J061 texts,
// the company's downloaded policies with their deduction state, and the
// checks of one policy before the automatic deduction. Every value is bound
// and every statement limited to the current company.
#include "subapp/services/tallyforge/insplat_pension.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <utility>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

using winsys::Currency;

namespace {

const char* const kPensionDbText = "执行数据库操作失败，请联系服务商。";

std::string PensionField(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? std::string() : v->AsString();
}
Currency PensionMoney(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? Currency() : v->AsCurrency();
}

// "YYYYMM" → first and last day "yyyy-MM-dd"; empty texts when unreadable.
std::pair<std::string, std::string> PensionMonthRange(const std::string& sdyf) {
    if (sdyf.size() < 6) return {};
    int64_t y = 0, m = 0;
    if (!winsys::TryStrToInt64(sdyf.substr(0, 4), y) || !winsys::TryStrToInt64(sdyf.substr(4, 2), m) || y <= 0 ||
        m < 1 || m > 12)
        return {};
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[m - 1] + ((m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) ? 1 : 0);
    char a[16], b[16];
    std::snprintf(a, sizeof a, "%04d-%02d-01", static_cast<int>(y), static_cast<int>(m));
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m), last);
    return {a, b};
}

// A value of the answer as text: strings as they are, numbers by their JSON
// text, null and absent as empty.
std::string PensionJsonText(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

Currency PensionAmount(const std::string& text) {
    auto c = Currency::Parse(winsys::Trim(text), winsys::Rounding::HalfUp);
    return c ? *c : Currency();
}

// The platform's declared deduction month ("2018-12-01", "2018-12",
// "201812", "2018/12/01" …) as "YYYYMM"; empty when it names no month.
std::string PensionMonthOf(const std::string& text) {
    const std::string t = winsys::Trim(text);
    std::string month;
    const size_t sep = t.find_first_of("-/.");
    if (sep == 4) {
        // "yyyy-M-d": the month may have one digit.
        const size_t end = t.find_first_of("-/. ", sep + 1);
        std::string mm = t.substr(sep + 1, end == std::string::npos ? std::string::npos : end - sep - 1);
        if (mm.size() == 1) mm = "0" + mm;
        month = t.substr(0, 4) + mm;
    } else if (sep == std::string::npos && t.size() >= 6) {
        month = t.substr(0, 6);
    }
    int64_t y = 0, m = 0;
    if (month.size() != 6 || !winsys::TryStrToInt64(month.substr(0, 4), y) ||
        !winsys::TryStrToInt64(month.substr(4, 2), m) || y <= 0 || m < 1 || m > 12)
        return {};
    return month;
}

// The company's taxpayers by certificate (one query per operation).
struct PensionNsrIndex {
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> byDoc;  // → NSRID, GH
    // tag: the operation whose failed statement the log names.
    bool Load(int kjywrid, const std::string& tag) {
        auto q = tim::Connection()->NewQuery();
        const std::string sql = "SELECT NSRID, GH, ZZLX, ZZHM FROM NSRJCXXZB WHERE KJYWRID=? ORDER BY rowid";
        if (!q->OpenSQL(sql, {int64_t(kjywrid)})) {
            svcbase::LogMessage(InsplatSqlError("[" + tag + "] SQL ERROR:", sql, q->GetLastError()));
            return false;
        }
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            byDoc.emplace(std::make_pair(PensionField(f.get(), "ZZLX"), PensionField(f.get(), "ZZHM")),
                          std::make_pair(PensionField(f.get(), "NSRID"), PensionField(f.get(), "GH")));
        }
        return true;
    }
    const std::pair<std::string, std::string>* Find(const std::string& zzlx, const std::string& zzhm) const {
        if (zzlx.empty() || zzhm.empty()) return nullptr;
        auto it = byDoc.find({zzlx, zzhm});
        return it == byDoc.end() ? nullptr : &it->second;
    }
};

// Characters of a UTF-8 text.
size_t PensionCharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string PensionDKZTCodeToName(const std::string& code) {
    if (code == "0") return "未抵扣";
    if (code == "1") return "已抵扣";
    return {};
}

std::string PensionDKZTNameToCode(const std::string& name) {
    if (name == "未抵扣") return "0";
    if (name == "已抵扣") return "1";
    return {};
}

std::string BuildJ060Body(const std::string& sdyf) {
    auto [first, last] = PensionMonthRange(sdyf);
    return nlohmann::json{{"skssqq", first}, {"skssqz", last}}.dump();
}

bool ParseJ060Answer(const std::string& answer, const std::string& sdyf, std::vector<ZbxPensionPolicy>& out,
                     std::string (*zzlxMap)(const std::string&)) {
    out.clear();
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto data = j.find("data");
    // An answer without a policy array counts as no policies.
    if (data == j.end() || !data->is_array()) return true;
    const Currency cap = Currency::FromInt(1000);
    for (const auto& e : *data) {
        if (!e.is_object()) continue;
        ZbxPensionPolicy p;
        p.LSID = PensionJsonText(e, "sxclsjid");
        p.GJ = PensionJsonText(e, "gj");
        p.XM = PensionJsonText(e, "xm");
        const std::string zjlx = PensionJsonText(e, "zjlx");
        p.ZZLX = zzlxMap ? zzlxMap(zjlx) : zjlx;
        p.ZZHM = PensionJsonText(e, "zjhm");
        p.SYYLZHBH = PensionJsonText(e, "syylzhbh");
        p.BSJYM = PensionJsonText(e, "bsjym");
        p.NDBF = PensionAmount(PensionJsonText(e, "ndbf"));
        p.YDBF = PensionAmount(PensionJsonText(e, "ydbf"));
        p.YDPJBF = PensionAmount(PensionJsonText(e, "ydpjbf"));
        p.JFQQ = PensionJsonText(e, "jfqq");
        // The platform names the end of the payment period "jfzq".
        p.JFQZ = PensionJsonText(e, "jfzq");
        const std::string sbkcyf = PensionJsonText(e, "sbkcyf");
        p.SBKCYF = sbkcyf.empty() ? sdyf : PensionMonthOf(sbkcyf);
        p.SJXGSJ = PensionJsonText(e, "sjxgsj");
        p.BQKCJE = Currency::Min(p.YDBF + p.YDPJBF, cap);
        p.BDZT = "01";
        out.push_back(std::move(p));
    }
    return true;
}

std::string BuildJ061Body(const std::string& sdyf, const std::string& fbscsj, const std::vector<J061Row>& rows) {
    auto [first, last] = PensionMonthRange(sdyf);
    nlohmann::json j = nlohmann::json::object();
    j["pzzldm"] = "BDA0610135";
    j["tbrsf"] = "扣缴义务人";
    j["skssqq"] = first;
    j["skssqz"] = last;
    j["fbscsj"] = fbscsj;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : rows) {
        if (r.YDBF < Currency()) continue;
        nlohmann::json e = nlohmann::json::object();
        e["xm"] = r.XM;
        e["gj"] = r.GJ;
        e["zjlx"] = r.ZJLX;
        e["zjhm"] = r.ZJHM;
        e["syylzhbh"] = r.SYYLZHBH;
        e["bsjym"] = r.BSJYM;
        e["sbkcyfq"] = PensionMonthRange(r.SBKCYF_Q).first;
        e["sbkcyfz"] = PensionMonthRange(r.SBKCYF_Z).second;
        if (r.NDBF > Currency()) e["ndbf"] = r.NDBF.ToPlainString();
        e["ydbf"] = r.YDBF.ToPlainString();
        e["bqkcje"] = r.BQKCJE.ToPlainString();
        list.push_back(std::move(e));
    }
    j["mxsjx"] = std::move(list);
    return j.dump();
}

int SaveZbxPensionPolicies(int kjywrid, const std::string& sdyf, const std::vector<ZbxPensionPolicy>& items,
                           std::string& message) {
    auto conn = tim::Connection();
    svcbase::TOwnedTransaction tx(conn.get(), "TZBXSYYLBXManager.SaveObjects");
    auto cmd = conn->NewCommand();
    std::string sql = "DELETE FROM SYYLBXMXB_ZBX WHERE KJYWRID=? AND SDYF=?";
    bool ok = cmd->ExecSQL(sql, {int64_t(kjywrid), sdyf});
    for (size_t i = 0; ok && i < items.size(); ++i) {
        const auto& p = items[i];
        sql = "INSERT INTO SYYLBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, GJ, XM, ZZLX, ZZHM, SYYLZHBH, BSJYM, NDBF, YDBF, "
              "YDPJBF, JFQQ, JFQZ, SBKCYF, BQKCJE, SJXGSJ, BDZT) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        ok = cmd->ExecSQL(
            sql,
            {int64_t(kjywrid), sdyf, p.LSID, p.NSRID, p.GJ, p.XM, p.ZZLX, p.ZZHM, p.SYYLZHBH, p.BSJYM,
             p.NDBF.ToString(2), p.YDBF.ToString(2), p.YDPJBF.ToString(2), p.JFQQ, p.JFQZ, p.SBKCYF,
             p.BQKCJE.ToString(2), p.SJXGSJ, p.BDZT});
    }
    if (!ok) {
        svcbase::LogMessage(InsplatSqlError("[TZBXSYYLBXManager.SaveObjects] SQL ERROR:", sql, cmd->GetLastError()));
        message = kPensionDbText;
        return -1;
    }
    tx.Commit();
    return 0;
}

int LoadZbxPensionPolicies(int kjywrid, const std::string& sdyf, const ZbxPensionCondition& condition,
                           std::vector<ZbxPensionPolicy>& out, std::string& message) {
    // Of the non-wage table only labour remuneration counts.
    return LoadZbxPensionPolicies(kjywrid, sdyf, DefaultZbxIncomeTables(), condition, out, message);
}

int LoadZbxPensionPolicies(int kjywrid, const std::string& sdyf, const ZbxIncomeTables& tables,
                           const ZbxPensionCondition& condition, std::vector<ZbxPensionPolicy>& out,
                           std::string& message) {
    out.clear();
    // The income tables whose pension amount marks a payee as deducted; the
    // shared non-wage table counts only for its own income-item code.
    std::string uni;
    dormath::Params params;
    for (const auto& [code, table] : tables) {
        // Table names go into the statement: only the system's income tables.
        if (!InsureIsIncomeTable(table)) continue;
        if (!uni.empty()) uni += " UNION ";
        uni += "SELECT NSRID FROM " + table + " WHERE KJYWRID = ? AND SDYF = ?";
        params.insert(params.end(), {int64_t(kjywrid), sdyf});
        if (winsys::SameText(table, "FGZXJB")) {
            uni += " AND SDXM = ?";
            params.emplace_back(code);
        }
        uni += " AND QTSYYLBX > 0";
    }
    if (uni.empty()) {
        svcbase::LogMessage("[TZBXSYYLBXManager.MakeUpQuerySQL] 所得项目列表为空或未指定所得项目。");
        message = "查询数据异常，请联系软件开发商。";
        return -1;
    }
    std::string sql = "SELECT A.*, CASE WHEN B.NSRID IS NULL THEN 0 ELSE 1 END AS PENSION_DEDUCTED "
                      "FROM SYYLBXMXB_ZBX A LEFT JOIN (" + uni + ") B ON A.NSRID = B.NSRID "
                      "WHERE A.KJYWRID = ? AND A.SDYF = ?";
    params.insert(params.end(), {int64_t(kjywrid), sdyf});
    // Filters match anywhere in the text, taken literally.
    const std::pair<const char*, const std::string*> filters[] = {
        {"A.XM", &condition.XM}, {"A.SYYLZHBH", &condition.SYYLZHBH}, {"A.BSJYM", &condition.BSJYM}};
    for (const auto& [column, value] : filters) {
        if (value->empty()) continue;
        sql += std::string(" AND instr(") + column + ", ?) > 0";
        params.emplace_back(*value);
    }
    sql += " ORDER BY A.rowid";
    auto q = tim::Connection()->NewQuery();
    if (!q->OpenSQL(sql, params)) {
        svcbase::LogMessage("[TZBXSYYLBXManager.LoadObjects] Execute SQL ERROR：" + sql + " " + q->GetLastError());
        message = kPensionDbText;
        return -1;
    }
    PensionNsrIndex nsrs;
    if (!nsrs.Load(kjywrid, "TZBXSYYLBXManager.LoadObjects")) {
        message = kPensionDbText;
        return -1;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        ZbxPensionPolicy p;
        p.LSID = PensionField(f.get(), "LSID");
        p.NSRID = PensionField(f.get(), "NSRID");
        p.GJ = PensionField(f.get(), "GJ");
        p.XM = PensionField(f.get(), "XM");
        p.ZZLX = PensionField(f.get(), "ZZLX");
        p.ZZHM = PensionField(f.get(), "ZZHM");
        p.SYYLZHBH = PensionField(f.get(), "SYYLZHBH");
        p.BSJYM = PensionField(f.get(), "BSJYM");
        p.NDBF = PensionMoney(f.get(), "NDBF");
        p.YDBF = PensionMoney(f.get(), "YDBF");
        p.YDPJBF = PensionMoney(f.get(), "YDPJBF");
        p.JFQQ = PensionField(f.get(), "JFQQ");
        p.JFQZ = PensionField(f.get(), "JFQZ");
        p.BQKCJE = PensionMoney(f.get(), "BQKCJE");
        p.SBKCYF = PensionField(f.get(), "SBKCYF");
        p.SJXGSJ = PensionField(f.get(), "SJXGSJ");
        p.BDZT = PensionField(f.get(), "BDZT");
        p.DKZT = PensionField(f.get(), "PENSION_DEDUCTED") == "1" ? "1" : "0";
        if (auto hit = nsrs.Find(p.ZZLX, p.ZZHM)) p.GH = hit->second;
        if (!condition.DKZT.empty() && condition.DKZT != p.DKZT) continue;
        out.push_back(std::move(p));
    }
    return 0;
}

int MatchZbxPensionTaxpayers(int kjywrid, std::vector<ZbxPensionPolicy>& items, std::string& message) {
    PensionNsrIndex nsrs;
    if (!nsrs.Load(kjywrid, "TZBXSYYLBXManager.DownLoadSYYLBXXX")) {
        message = kPensionDbText;
        return -1;
    }
    for (auto& p : items) {
        const auto* hit = nsrs.Find(p.ZZLX, p.ZZHM);
        p.NSRID = hit ? hit->first : std::string();
        p.GH = hit ? hit->second : std::string();
    }
    return 0;
}

int FillZbxPensionNsrIds(int kjywrid, std::string& message) {
    auto cmd = tim::Connection()->NewCommand();
    // Only this company's rows, and only from its own taxpayers.
    if (!cmd->ExecSQL("UPDATE SYYLBXMXB_ZBX SET NSRID = (SELECT B.NSRID FROM NSRJCXXZB B WHERE B.KJYWRID = "
                      "SYYLBXMXB_ZBX.KJYWRID AND B.ZZLX = SYYLBXMXB_ZBX.ZZLX AND B.ZZHM = SYYLBXMXB_ZBX.ZZHM LIMIT 1) "
                      "WHERE KJYWRID = ? AND (NSRID = '' OR NSRID IS NULL)",
                      {int64_t(kjywrid)})) {
        svcbase::LogMessage("[TZBXSYYLBXManager.SyncInfoFormNSRJCXXB] SQL ERROR:" + cmd->GetLastError());
        message = kPensionDbText;
        return -1;
    }
    return 0;
}

int LoadJ061Rows(int kjywrid, const std::string& sdyf, std::vector<J061Row>& out, std::string& message) {
    out.clear();
    auto q = tim::Connection()->NewQuery();
    // The taxpayer row of the same company: a person of two companies is
    // reported once.
    const std::string sql =
        "SELECT t1.NDBF, t1.YDBF, t1.SYYLZHBH, t1.BSJYM, t1.SBKCYF_Q, t1.SBKCYF_Z, t1.BQKCJE, t2.XM, t2.ZZLX, t2.ZZHM, "
        "t2.GJ FROM SYYLBXMXB t1 JOIN NSRJCXXZB t2 ON t1.NSRID = t2.NSRID AND t2.KJYWRID = t1.KJYWRID "
        "WHERE t1.KJYWRID = ? AND t1.SDYF = ? AND t1.BBLB = ? ORDER BY t1.rowid";
    if (!q->OpenSQL(sql, {int64_t(kjywrid), sdyf, std::string("SB0603")})) {
        svcbase::LogMessage(InsplatSqlError("[TZBXSYYLBXManager.UpLoadSYYLBXXX] SQL ERROR:", sql, q->GetLastError()));
        message = kPensionDbText;
        return -1;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        J061Row r;
        r.XM = PensionField(f.get(), "XM");
        r.GJ = PensionField(f.get(), "GJ");
        r.ZJLX = PensionField(f.get(), "ZZLX");
        r.ZJHM = PensionField(f.get(), "ZZHM");
        r.SYYLZHBH = PensionField(f.get(), "SYYLZHBH");
        r.BSJYM = PensionField(f.get(), "BSJYM");
        r.SBKCYF_Q = PensionField(f.get(), "SBKCYF_Q");
        r.SBKCYF_Z = PensionField(f.get(), "SBKCYF_Z");
        r.NDBF = PensionMoney(f.get(), "NDBF");
        r.YDBF = PensionMoney(f.get(), "YDBF");
        r.BQKCJE = PensionMoney(f.get(), "BQKCJE");
        out.push_back(std::move(r));
    }
    return 0;
}

bool VerifyZbxPensionPolicy(const ZbxPensionPolicy& p, const std::vector<PensionIncomeRow>& rows,
                            const std::string& sdxmName, std::string& field, std::string& message) {
    char buf[512];
    bool found = false;
    for (const auto& r : rows) {
        if (r.ZZLX != p.ZZLX || r.ZZHM != p.ZZHM) continue;
        found = true;
        if (r.QTSYYLBX > Currency()) {
            field = "QTSYYLBX";
            std::snprintf(buf, sizeof buf, "已在[%s]所得项目中税前扣除[税延养老保险]%s，无需进行税延养老险税优抵扣。",
                          sdxmName.c_str(), r.QTSYYLBX.ToString(2).c_str());
            message = buf;
            return false;
        }
    }
    auto fail = [&](const char* f, const std::string& m) {
        field = f;
        message = m;
        return false;
    };
    if (!found) {
        std::snprintf(buf, sizeof buf, "未填写[%s]所得，无需进行税延养老险税优抵扣。", sdxmName.c_str());
        return fail("QTSYYLBX", buf);
    }
    if (p.SYYLZHBH.empty()) return fail("SYYLZHBH", "【税延养老账户编码】不能为空。");
    if (PensionCharCount(p.SYYLZHBH) > 50) return fail("SYYLZHBH", "【税延养老账户编码】长度不能超过50。");
    if (p.SBKCYF.empty()) return fail("SBKCYF", "【申报扣除月份】不能为空。");
    if (p.BSJYM.empty()) return fail("BSJYM", "【报税校验码】不能为空。");
    if (PensionCharCount(p.BSJYM) != 4) return fail("BSJYM", "【报税校验码】必须为四位数字。");
    return true;
}

}  // namespace tallyforge::insplat
