// The company manager: reading a company from the account service and the
// portal rows, making it current, the tax-office and region codes, and the
// new company's base row. Every value goes into the SQL as a bound parameter.
#include "portal/modules/company/company_mgr.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/log.h"
#include "platform/basalt/message_center.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/winsys/money.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {

// The one connection name behind the queries and the transaction class in this file; a statement
// sent through another name would not be covered by an open TPortalTransaction.
constexpr const char* kCmCon = "MainAppCon";
// Eleven zeros have an odd length, so CmOddCode accepts them as a tax-office code. The readers
// therefore compare with this constant explicitly to turn it into "no office".
constexpr const char* kCmNoTaxOffice = "00000000000";
constexpr uint32_t kCmCompanyChangedMsg = 0x540;

// Left empty in normal running: ChangeGlobalCompanyInfo then falls back to the centre
// basalt::GetMessageCenter returns. A function set here takes precedence over that one.
TMessageCenterInit g_cmMessageCenter;
// Built on first use: the module hands the hooks over while it loads,
// possibly before this file's own globals are made.
TCompanyDeviceHooks& CmDeviceHooks() {
    static TCompanyDeviceHooks hooks;
    return hooks;
}

// Value-object entries of the company bag (tax rows, agency objects) live as
// long as the process: other modules may still hold an entry they read
// before a company switch replaced it.
std::mutex g_cmOwnedLock;
// Entries are only appended. The container holds pointers, so its growth moves no object and a raw
// pointer taken from CmKeep stays good.
std::deque<std::unique_ptr<portal::TObject>> g_cmOwned;

// Takes ownership and hands back a plain pointer of the caller's own type, while the store keeps
// it as TObject. The raw pointer is read before the move because object is empty afterwards. The
// lock protects the container only, not the objects in it. Callers must not delete the result.
template <class T>
T* CmKeep(std::unique_ptr<T> object) {
    T* raw = object.get();
    std::lock_guard<std::mutex> lock(g_cmOwnedLock);
    g_cmOwned.push_back(std::move(object));
    return raw;
}

// Null stands for the current company's bag. ChangeGlobalCompanyInfo passes a bag of its own
// instead, so that the same setters can fill it without touching what the rest of the program
// reads.
portal::TDataVO* CmTarget(portal::TDataVO* target) { return target ? target : basalt::GetCompanyInfoVO(); }

// The length limits in this file count GBK bytes, not UTF-8 bytes. A common Chinese character
// takes two bytes in GBK and three in UTF-8, so a name of 30 such characters counts 60 here
// although size() says 90.
size_t CmBytes(const std::string& utf8) { return winsys::GbkLength(utf8); }

// The plausibility test for a tax-office code: its length must be odd, as with the usual 11
// digits, while a 4-digit region code fails. An empty text has an even length too, so callers
// check for empty first where that matters.
bool CmOddCode(const std::string& code) { return code.size() % 2 == 1; }

// The national-tax record's fields with their column names; R is the record
// or its const form.
template <class R, class F>
void CmForEachGS(R& r, F&& f) {
    // Reading into the record, saving it and copying it to the bag all go through this one list.
    // The callback is generic because R may be const. The text is used both as column name and as
    // bag key. A field added here is read and shown at once, but is saved only when CmGSColumns
    // names it as well.
    f("NSRSBH", r.NSRSBH), f("NSRBM", r.NSRBM), f("NSRMC", r.NSRMC), f("FDDBRMC", r.FDDBRMC), f("DHHM", r.DHHM);
    f("YZBM", r.YZBM), f("ZCDZ", r.ZCDZ), f("YYDZ", r.YYDZ), f("SSHY", r.SSHY), f("SSHYMC", r.SSHYMC);
    f("DJZCLX_DM", r.DJZCLX_DM), f("NSRZT", r.NSRZT), f("KKYH", r.KKYH), f("YHZH", r.YHZH), f("NSRLX", r.NSRLX);
    f("XYDJ", r.XYDJ), f("SSSWJG_DM", r.SSSWJG_DM), f("SSSWJG_MC", r.SSSWJG_MC), f("SSDLJG", r.SSDLJG);
    f("JKBZ", r.JKBZ), f("ZDH", r.ZDH), f("SQR", r.SQR), f("SMR", r.SMR), f("KSSCJYRQ", r.KSSCJYRQ);
    f("KSHLND", r.KSHLND), f("KJZG", r.KJZG), f("ZJFMC", r.ZJFMC), f("ZJGSWDJH", r.ZJGSWDJH), f("FZR", r.FZR);
    f("JBZH", r.JBZH), f("FLZSH", r.FLZSH), f("ICCARD", r.ICCARD), f("QYLXDM", r.QYLXDM), f("QYLXMC", r.QYLXMC);
    f("GXSJ", r.GXSJ), f("GXBZ", r.GXBZ);
}

// The same walk for the local-tax record. Its 20 names are exactly those of CmDSColumns, so unlike
// the national-tax row there is no column that the record lacks.
template <class R, class F>
void CmForEachDS(R& r, F&& f) {
    f("KJYWRMC", r.KJYWRMC), f("KJYWRBM", r.KJYWRBM), f("NSRSBH", r.NSRSBH), f("ZGSWJG", r.ZGSWJG);
    f("ZGSWJGMC", r.ZGSWJGMC), f("YZBM", r.YZBM), f("DZ", r.DZ), f("DH", r.DH), f("DZXX", r.DZXX);
    f("CWFZR", r.CWFZR), f("FRDB", r.FRDB), f("DJZCLX", r.DJZCLX), f("DJZCLXMC", r.DJZCLXMC), f("HY", r.HY);
    f("HYMC", r.HYMC), f("SBYF", r.SBYF), f("GSGBZE", r.GSGBZE), f("SFSS", r.SFSS), f("GXSJ", r.GXSJ);
    f("GXBZ", r.GXBZ);
}

// The columns the write-backs store, in statement order.
const std::vector<std::string>& CmGSColumns() {
    // These are the record's 36 fields plus SWDJRQ, which exists in the bag and the table but not
    // in the record. The names are pasted into the SQL text, so the list has to stay a fixed one
    // and must not take names from input.
    static const std::vector<std::string> columns = {
        "NSRSBH", "NSRBM",   "NSRMC",    "FDDBRMC", "DHHM",  "YZBM",   "ZCDZ",   "YYDZ",   "SSHY",      "DJZCLX_DM",
        "NSRZT",  "KKYH",    "YHZH",     "NSRLX",   "XYDJ",  "SSSWJG_DM", "SSDLJG", "JKBZ", "ZDH",       "SQR",
        "SMR",    "KSSCJYRQ", "KSHLND",  "KJZG",    "ZJFMC", "ZJGSWDJH", "FZR",  "JBZH",   "FLZSH",     "ICCARD",
        "QYLXDM", "QYLXMC",  "SSHYMC",   "SSSWJG_MC", "SWDJRQ", "GXSJ", "GXBZ"};
    return columns;
}

const std::vector<std::string>& CmDSColumns() {
    // Names from this list go into the SQL text itself, unlike the values, which are bound. The
    // order here decides the order of the bound values through CmOrdered.
    static const std::vector<std::string> columns = {
        "KJYWRMC", "KJYWRBM", "NSRSBH", "ZGSWJG", "ZGSWJGMC", "YZBM", "DZ",     "DH",   "DZXX", "CWFZR",
        "FRDB",    "DJZCLX",  "DJZCLXMC", "HY",   "HYMC",     "SBYF", "GSGBZE", "SFSS", "GXSJ", "GXBZ"};
    return columns;
}

// Puts the suffix after each name and a comma between names: for the columns A and B, the suffix
// "=?" gives "A=?, B=?" for an UPDATE, and an empty suffix gives "A, B" for an INSERT.
std::string CmJoin(const std::vector<std::string>& columns, const char* suffix) {
    std::string out;
    for (const auto& c : columns) {
        if (!out.empty()) out += ", ";
        out += c + suffix;
    }
    return out;
}

// Update when the company has a row, else insert; one statement.
bool CmUpsertRow(const char* table, const std::string& qyid, const std::vector<std::string>& columns,
                 const std::vector<std::string>& values, bool exists, std::string& error) {
    // The values must match columns in number and order, since the placeholders are positional;
    // CmOrdered produces them that way. The table name is concatenated, so it has to be a literal
    // of this file.
    std::vector<sqldb::Value> params;
    std::string sql;
    // The company id is bound last in the UPDATE, where it belongs to the WHERE clause, and first
    // in the INSERT, where QYID leads the column list. Changing either statement means moving the
    // id's place in params too.
    if (exists) {
        sql = std::string("UPDATE ") + table + " SET " + CmJoin(columns, "=?") + " WHERE QYID=?";
        for (const auto& v : values) params.emplace_back(v);
        params.emplace_back(qyid);
    } else {
        sql = std::string("INSERT INTO ") + table + "(QYID, " + CmJoin(columns, "") + ") VALUES(?";
        params.emplace_back(qyid);
        for (const auto& v : values) {
            sql += ",?";
            params.emplace_back(v);
        }
        sql += ")";
    }
    TSimAdoQuery query;
    return ExecSimAdoQuery(kCmCon, sql, query, error, false, params);
}

// False means "no row" and "the query failed" alike; a caller that must tell the two apart has to
// run its own query. The SQL must have exactly one placeholder, for key.
bool CmRowExists(const char* sql, const std::string& key) {
    TSimAdoQuery query;
    std::string error;
    return ExecSimAdoQuery(kCmCon, sql, query, error, true, {key}) && !query.Eof();
}

std::string CmGet(const portal::TDataVO* vo, const char* key, const std::string& def) {
    return vo->getStringParameter(key, def);
}

}  // namespace

// ----- shared pieces of the company area -------------------------------

std::string CompanyToday(const char* format) {
    // Uses local time. The formatted text has to fit in 31 characters plus the terminator, because
    // strftime leaves the buffer undefined when it does not; the formats used in this file give 10
    // and 8.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

// A failed start does not throw. The object is then simply not open, with the reason in Error(),
// so the user has to ask IsOpen() before running statements that rely on a rollback.
TPortalTransaction::TPortalTransaction() {
    std::string error;
    open_ = basalt::DBBeginTrans(kCmCon, error);
    if (!open_) error_ = error;
}

// Any early return or exception between construction and Commit therefore undoes the statements;
// only a Commit that was tried or an explicit Rollback ends the transaction sooner.
TPortalTransaction::~TPortalTransaction() {
    if (open_) Rollback();
}

bool TPortalTransaction::Commit() {
    if (!open_) return false;
    std::string error;
    // Cleared before the attempt, so that neither the destructor nor a later Rollback ends the
    // same transaction a second time. When the commit fails, the rollback is done right here,
    // after the commit's reason was saved, since the rollback call reuses the same error text.
    open_ = false;
    if (basalt::DBCommitTrans(kCmCon, error)) return true;
    error_ = error;
    basalt::DBRollbackTrans(kCmCon, error);
    return false;
}

// May be called again without effect. RegisterUnit depends on this: its undo step also runs after
// a failed Commit, which has already rolled back.
void TPortalTransaction::Rollback() {
    if (!open_) return;
    std::string error;
    basalt::DBRollbackTrans(kCmCon, error);
    open_ = false;
}

// The new bag belongs to the process-wide store, not to the caller or to the company bag it is put
// into.
portal::TDataVO* NewCompanyBagObject() { return CmKeep(std::make_unique<portal::TDataVO>()); }

void KeepCompanyBagObject(std::unique_ptr<portal::TObject> object) { CmKeep(std::move(object)); }

// ----- unit routines ------------------------------------------------------

int GetFrameInnerVer() {
    // A version of zero or below counts as 1, which keeps the leading digit of GetDefaultSWJGDM
    // usable. The basalt:: prefix is essential, because without it the function would call itself.
    const int version = basalt::GetFrameInnerVer();
    return version > 0 ? version : 1;
}

// A seam for tests: stands in for the installed message centre the program uses.
void SetCompanyMessageCenter(TMessageCenterInit init) { g_cmMessageCenter = std::move(init); }
// Replaces the whole set at once. Each hook may be left empty, and the callers in this file test a
// hook before using it.
void SetCompanyDeviceHooks(TCompanyDeviceHooks hooks) { CmDeviceHooks() = std::move(hooks); }
const TCompanyDeviceHooks& CompanyDeviceHooks() { return CmDeviceHooks(); }

// Brings a region code to one that fits the configured area, and falls back to that area
// otherwise. With area "4401", the text "4403" is kept because both begin with "44", while "3301"
// and an empty text become "4401".
std::string NormalizeXZQHDM(const std::string& text) {
    std::string code = text;
    const std::string area = basalt::GetOrvixStaticParam("Areacode", "");
    // An odd length or ten and more characters mark a tax-office code rather than a region code.
    // The region then follows the leading 1 or 2: "14403000000" gives "4403". With another leading
    // character the area itself is taken. The condition also guarantees that text[0] exists.
    if ((!text.empty() && CmOddCode(text)) || text.size() >= 10) {
        code = (text[0] == '1' || text[0] == '2') ? text.substr(1, 4) : area;
    }
    // Normally two digits, the province, have to agree with the area. Area "4403" is the exception
    // and demands all four, so there "4401" is replaced by "4403" although both begin with "44".
    const std::string province = area.substr(0, area == "4403" ? 4 : 2);
    if (code.compare(0, province.size(), province) != 0 || code.empty()) code = area;
    basalt::WriteDebugLog("input sXZQHDM:" + text + ", Resutl:" + code);
    return code;
}

std::string GetDefaultSWJGDM() {
    // Puts the frame version before the area and fills up with zeros to 11 characters: version 1
    // and area "4403" give "14403" and then "14403000000". A longer text is not cut.
    std::string code = std::to_string(GetFrameInnerVer()) + basalt::GetOrvixStaticParam("AreaCode", "");
    if (code.size() < 11) code.append(11 - code.size(), '0');
    return code;
}

// Looks in the national-tax row first and in the local-tax row only when the first gave nothing,
// be it for a missing row, an empty column or a failed query. An empty result means that the tax
// rows offer no usable code.
std::string GetSWJGDMFromGDS(const std::string& companyID) {
    try {
        std::string code, error;
        TSimAdoQuery query;
        if (ExecSimAdoQuery(kCmCon, "select SSSWJG_DM from Orvix_QYGSXX where qyid=?", query, error, true,
                            {companyID}) &&
            !query.Eof())
            code = query.FieldByName("SSSWJG_DM")->AsString();
        if (code.empty()) {
            TSimAdoQuery local;
            if (ExecSimAdoQuery(kCmCon, "select ZGSWJG from Orvix_QYDSXX where qyid=?", local, error, true,
                                {companyID}) &&
                !local.Eof())
                code = local.FieldByName("ZGSWJG")->AsString();
        }
        // The check comes after both lookups, so a national-tax code of even length is dropped
        // without the local-tax row being asked. "1440300000" with its 10 digits ends here as
        // empty.
        if (!code.empty() && !CmOddCode(code)) {
            basalt::WriteDebugLog("从国地税中获取的税务机关代码经校验不正确,将忽略... [" + code + "]");
            return {};
        }
        return code;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("GetSWJGDMFromGDS 出现异常：") + e.what());
        return {};
    }
}

namespace {

// The code GetCompanyTaxOfficeCode derives from a base row's SSSWJG.
std::string CmTaxOfficeFromRow(const std::string& qyid, const std::string& rowCode) {
    // The tax rows outrank the base row's own code. GetSWJGDMFromGDS has already dropped codes of
    // even length, so the check below can only hit rowCode: "4403" there is replaced by the
    // default code. An empty code is left empty and gets no default.
    std::string code = GetSWJGDMFromGDS(qyid);
    if (code.empty()) code = rowCode;
    if (!code.empty() && !CmOddCode(code)) {
        basalt::WriteDebugLog("从扩展信息表中获取的税务机关代码经校验不正确,将忽略... [" + code + "]");
        code = GetDefaultSWJGDM();
    }
    return code;
}

}  // namespace

// The base row has to exist: without it the result is empty even if a tax row holds a code. A
// failed query and an exception also give empty.
std::string GetCompanyTaxOfficeCode(const std::string& qyid) {
    try {
        TSimAdoQuery query;
        std::string error;
        if (!ExecSimAdoQuery(kCmCon, "select SSSWJG from Orvix_QYKZXX where QYID=?", query, error, true, {qyid}) ||
            query.Eof())
            return {};
        std::string code = CmTaxOfficeFromRow(qyid, query.FieldByName("SSSWJG")->AsString());
        return code == kCmNoTaxOffice ? std::string() : code;
    } catch (const std::exception&) {
        return {};
    }
}

// An unknown tax number stops here, so the base row is not searched with an empty id.
std::string GetTaxOfficeByNsrsbh(const std::string& nsrsbh) {
    const std::string qyid = GetQyidByNsrsbh(nsrsbh, false);
    return qyid.empty() ? std::string() : GetCompanyTaxOfficeCode(qyid);
}

// Writes the portal row first and the account service second, so false can mean that the row has
// already changed. RegisterUnit calls this inside its open transaction and rolls the row back in
// that case. Empty hydm leaves both industry columns as they are, and an empty region leaves the
// region.
bool UpdateCompanyBaseInfo(const std::string& qyid, const std::string& swjgdm, const std::string& qymc,
                           const std::string& xzqhdm, const std::string& hymc, const std::string& hydm) {
    try {
        const std::string region = NormalizeXZQHDM(xzqhdm);
        std::string sql = "UPDATE Orvix_QYKZXX SET QYMC=?";
        std::vector<sqldb::Value> params{qymc};
        if (!region.empty()) {
            sql += ", XZQHDM=?";
            params.emplace_back(region);
        }
        if (!hydm.empty()) {
            sql += ", HYDM=?, HYMC=?";
            params.emplace_back(hydm);
            params.emplace_back(hymc);
        }
        sql += ", SSSWJG=? where QYID=?";
        params.emplace_back(swjgdm);
        params.emplace_back(qyid);
        TSimAdoQuery query;
        std::string error;
        if (!ExecSimAdoQuery(kCmCon, sql, query, error, false, params)) return false;
        // The account component replaces every field it is given, so the
        // company is read first and only name and region are changed.
        auto account = GetOrvixAccountImp();
        // The same text carries the request in and the company's fields out, which is why the new
        // values are set on it after the call and then sent back whole.
        std::string request = portal::SetFuncParamsValue("", "qyid", qyid);
        if (account->GetCompany(request) != 0) return false;
        request = portal::SetFuncParamsValue(request, "qyid", qyid);
        request = portal::SetFuncParamsValue(request, "qymc", qymc);
        if (!region.empty()) request = portal::SetFuncParamsValue(request, "ssdxzqhdm", region);
        const bool changed = account->ChangeCompany(request) == 0;
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        // The current company's bag follows only after the account service accepted the region,
        // and only if the changed company is the current one.
        if (changed && !region.empty() && !qyid.empty() && company->getStringParameter("QYID", "") == qyid)
            company->setStringParameter("XZQHDM", region);
        return changed;
    } catch (const std::exception&) {
        return false;
    }
}

bool SetCompanyBsyOfficePhone(const std::string& qyid, const std::string& phone) {
    TSimAdoQuery query;
    std::string error;
    return ExecSimAdoQuery(kCmCon, "UPDATE Orvix_QYKZXX SET BSYBGDH=? where QYID=?", query, error, false,
                           {phone, qyid});
}

std::string GetQysbhByQyid(const std::string& qyid) {
    TSimAdoQuery query;
    std::string error;
    if (!ExecSimAdoQuery(kCmCon, "select QYSBH from Orvix_QYKZXX where QYID=?", query, error, true, {qyid}) ||
        query.Eof())
        return {};
    return query.FieldByName("QYSBH")->AsString();
}

// Takes the region out of the tax-office code first: "14403000000" gives "4403", the four digits
// after the leading one. The bag's region code and then the configured area come next. The empty
// test before substr matters, as substr(1, 4) throws on an empty text.
std::string GetCompanyAreaCode() {
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    const std::string zone = company->getStringParameter("ZONECODE", "");
    if (!zone.empty()) return zone.substr(1, 4);
    const std::string region = company->getStringParameter("XZQHDM", "");
    if (!region.empty()) return region;
    return basalt::GetOrvixStaticParam("AreaCode", "");
}

// ----- reading a company ----------------------------------------------------

bool TCompanyMgr::GetCompanyInfo(const std::string& qyid, portal::TCompanyMainInfo& info, TCompanyJCEx* ex) {
    // The base row is read only after the account service has answered, and both must succeed.
    // After false, info may be filled in part.
    return ReadCompanyFromAccount(qyid, info.base, ex) && GetCompanyTaxOffice(qyid, info.ext);
}

bool TCompanyMgr::GetCompanyMainInfo(const std::string& qyid, portal::TCompanyMainInfo& info) {
    // Read into a record aside, so that the caller's info keeps its former content when either
    // source fails.
    portal::TCompanyMainInfo read{};
    if (!GetCompanyInfo(qyid, read, nullptr)) return false;
    info = read;
    return true;
}

// The record is emptied first, so a failed read leaves no values of an earlier company in it. Pass
// ex whenever the record is to be written back: texts too long for the record survive only there.
bool TCompanyMgr::ReadCompanyFromAccount(const std::string& qyid, portal::TCompanyBaseInfo& rec, TCompanyJCEx* ex) {
    rec = portal::TCompanyBaseInfo{};
    if (qyid.empty()) return false;
    std::string p = portal::SetFuncParamsValue("", "qyid", qyid);
    if (GetOrvixAccountImp()->GetCompany(p) != 0) return false;
    auto v = [&](const char* key) { return portal::GetFuncParamsValue(p, key); };
    // The service's own id wins; the requested one stands in when the reply has none, so QYID is
    // filled after a successful read.
    rec.QYID.Set(v("qyid").empty() ? qyid : v("qyid"));
    rec.QYSBH.Set(v("nsrsbh"));
    std::string djxh = v("djxh");
    // The registration number has a second source, which is asked only when the account service
    // returns none.
    rec.QYDJXH.Set(djxh.empty() ? GetCompanyZSID(this, qyid) : djxh);
    if (ex) ex->BSYBGDH = GetCompanyBsyOfficePhone(this, qyid);
    const std::string qymc = v("qymc");
    // A name of 80 GBK bytes or more leaves the record's field empty instead of being cut: 39
    // Chinese characters (78 bytes) go in, 40 do not. The full name is handed out through ex, and
    // SetGlobalSession and WriteCompanyToAccount prefer that one. The two addresses work the same
    // way with a limit of 200.
    if (CmBytes(qymc) < 80) rec.QYMC.Set(qymc);
    if (ex) ex->QYMC = qymc;
    rec.FDDBRMC.Set(v("fddbrmc"));
    const std::string zcdz = v("zcdz"), yydz = v("yydz");
    if (CmBytes(zcdz) < 200) rec.ZCDZ.Set(zcdz);
    if (CmBytes(yydz) < 200) rec.YYDZ.Set(yydz);
    if (ex) {
        ex->ZCDZ = zcdz;
        ex->YYDZ = yydz;
    }
    rec.YZBM.Set(v("postCode"));
    rec.EMAIL.Set(v("email"));
    rec.QYDHHM.Set(v("lxdh"));
    rec.QYCZHM.Set(v("czhm"));
    std::string hydm, hymc;
    GetCompanyIndustry(this, qyid, hydm, hymc);
    rec.HYDM.Set(hydm);
    rec.HYMC.Set(hymc);
    rec.SWDJZH.Set(v("swdjzh"));
    rec.CWFZR.Set(v("cwfzr"));
    rec.CWFZRLXHM.Set(v("cwfzrlxhm"));
    rec.CWFZRBGDH.Set(v("cwfzrbgdh"));
    rec.BSY.Set(v("bsy"));
    rec.BSYLXHM.Set(v("bsylxhm"));
    rec.BSYBGDH.Set(v("bsybgdh"));
    // The region is normalised on reading, so users of the record see a code that fits the
    // configured area and not necessarily the text the service stores.
    rec.XZQHDM.Set(NormalizeXZQHDM(v("ssdxzqhdm")));
    rec.JYDXZQHDM.Set(v("jydxzqhdm"));
    return true;
}

// Sends the whole record, empty fields included, and the account component replaces what it is
// given. The record should therefore come from ReadCompanyFromAccount with only the wanted fields
// altered, as CallBackToWriteQYJCXX does it.
bool TCompanyMgr::WriteCompanyToAccount(const std::string& qyid, const portal::TCompanyBaseInfo& rec,
                                        const TCompanyJCEx* ex) {
    // An empty text in ex means "not given", not "clear it": the record's value is sent then. To
    // clear a name or address, both have to be empty.
    auto pick = [](const std::string& exText, const std::string& recText) {
        return exText.empty() ? recText : exText;
    };
    std::string p;
    auto put = [&](const char* key, const std::string& value) { p = portal::SetFuncParamsValue(p, key, value); };
    put("qyid", qyid);
    put("nsrsbh", rec.QYSBH.Get());
    put("djxh", rec.QYDJXH.Get());
    put("qymc", pick(ex ? ex->QYMC : std::string(), rec.QYMC.Get()));
    put("fddbrmc", rec.FDDBRMC.Get());
    put("zcdz", pick(ex ? ex->ZCDZ : std::string(), rec.ZCDZ.Get()));
    put("yydz", pick(ex ? ex->YYDZ : std::string(), rec.YYDZ.Get()));
    put("postCode", rec.YZBM.Get());
    put("email", rec.EMAIL.Get());
    put("lxdh", rec.QYDHHM.Get());
    put("czhm", rec.QYCZHM.Get());
    put("hymc", rec.HYMC.Get());
    put("hydldm", rec.HYDM.Get());
    put("swdjzh", rec.SWDJZH.Get());
    put("cwfzr", rec.CWFZR.Get());
    put("cwfzrlxhm", rec.CWFZRLXHM.Get());
    put("cwfzrbgdh", rec.CWFZRBGDH.Get());
    put("bsy", rec.BSY.Get());
    put("bsylxhm", rec.BSYLXHM.Get());
    put("bsybgdh", rec.BSYBGDH.Get());
    put("ssdxzqhdm", rec.XZQHDM.Get());
    put("jydxzqhdm", rec.JYDXZQHDM.Get());
    return GetOrvixAccountImp()->ChangeCompany(p) == 0;
}

// False says that the base row is missing or could not be read. True with an empty SSSWJG says
// that the row exists but names no office, which includes the code of eleven zeros.
bool TCompanyMgr::GetCompanyTaxOffice(const std::string& qyid, portal::TCompanyTaxOfficeExt& ext) {
    ext = portal::TCompanyTaxOfficeExt{};
    try {
        TSimAdoQuery query;
        std::string error;
        if (!ExecSimAdoQuery(kCmCon, "select * from Orvix_QYKZXX where QYID=?", query, error, true, {qyid}) ||
            query.Eof())
            return false;
        const std::string code = CmTaxOfficeFromRow(qyid, query.FieldByName("SSSWJG")->AsString());
        if (!code.empty() && code != kCmNoTaxOffice) ext.SSSWJG.Set(code);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TCompanyMgr::SaveCompanyTaxOffice(const std::string& qyid, const portal::TCompanyTaxOfficeExt& ext) {
    TSimAdoQuery query;
    std::string error;
    ExecSimAdoQuery(kCmCon, "UPDATE Orvix_QYKZXX SET SSSWJG=? where QYID=?", query, error, false,
                    {ext.SSSWJG.Get(), qyid});
    return true;
}

bool TCompanyMgr::CompanyExists(const std::string& qyid) {
    return CmRowExists("Select 1 from Orvix_QYKZXX where QYID=?", qyid);
}

bool TCompanyMgr::GSInfoExists(const std::string& qyid) {
    return CmRowExists("select 1 from Orvix_QYGSXX where QYID=?", qyid);
}

bool TCompanyMgr::DSInfoExists(const std::string& qyid) {
    return CmRowExists("select 1 from Orvix_QYDSXX where QYID=?", qyid);
}

namespace {

// Keeps the first ten characters, the year-month-day part, and drops a time that follows. An empty
// column reads as today.
std::string CmDateColumn(const std::string& value) {
    return value.empty() ? CompanyToday("%Y-%m-%d") : value.substr(0, 10);
}

}  // namespace

// A company without a national-tax row gives true with an empty record; only a failed query or an
// exception gives false. Use GSInfoExists to learn whether there is a row.
bool TCompanyMgr::GetCompanyGSInfo(const std::string& qyid, TCompanyGSInfo& rec, TCompanyGSEx* ex) {
    rec = TCompanyGSInfo{};
    try {
        TSimAdoQuery query;
        std::string error;
        if (!ExecSimAdoQuery(kCmCon, "select * from Orvix_QYGSXX where QYID=?", query, error, true, {qyid}))
            return false;
        if (query.Eof()) return true;
        CmForEachGS(rec, [&](const char* column, auto& field) {
            const std::string value = query.FieldByName(column)->AsString();
            const std::string name(column);
            if (name == "KKYH") {
                // A bank text below 40 GBK bytes goes into its field. A longer one, from 20
                // Chinese characters on, is packed under the key KKYH into LongTexts, from where
                // SetGlobalCompanyGSInfo takes it back. The packed text may have at most 254
                // bytes; beyond that the record carries no bank text.
                if (CmBytes(value) < 40) {
                    field.Set(value);
                } else {
                    const std::string kept = portal::SetFuncParamsValue("", "KKYH", value);
                    if (kept.size() <= 254) rec.LongTexts.Set(kept);
                }
            } else if (name == "GXSJ") {
                field.Set(CmDateColumn(value));
            } else {
                if (name == "NSRMC" && ex && CmBytes(value) > 80) ex->NSRMC = value;
                field.Set(value);
            }
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// As with the national-tax record, a missing row is a success with an empty record, and callers
// that need to know have DSInfoExists.
bool TCompanyMgr::GetCompanyDSInfo(const std::string& qyid, TCompanyDSInfo& rec, TCompanyDSEx* ex) {
    rec = TCompanyDSInfo{};
    try {
        TSimAdoQuery query;
        std::string error;
        if (!ExecSimAdoQuery(kCmCon, "select * from Orvix_QYDSXX where QYID=?", query, error, true, {qyid}))
            return false;
        if (query.Eof()) return true;
        CmForEachDS(rec, [&](const char* column, auto& field) {
            const std::string value = query.FieldByName(column)->AsString();
            const std::string name(column);
            if (name == "KJYWRMC" || name == "DZ") {
                // From 80 GBK bytes on, the name and address go to ex alone and the field stays
                // empty. Without an ex the long text is not returned, so callers that show these
                // values pass one.
                if (CmBytes(value) < 80) {
                    field.Set(value);
                } else if (ex) {
                    (name == "DZ" ? ex->DZ : ex->KJYWRMC) = value;
                }
            } else if (name == "GSGBZE") {
                // The amount is brought to two decimals, so "1234.5" reads as "1234.50" and an
                // empty column as "0.00".
                field.Set(value.empty() ? "0.00" : winsys::Currency::ParseOr(value).ToString(2));
            } else if (name == "GXSJ") {
                field.Set(CmDateColumn(value));
            } else {
                field.Set(value);
            }
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Values of the write-backs by column; defaults of the date, flags and amount.
using CmValues = std::vector<std::pair<std::string, std::string>>;

// A column that is not among the values gives an empty text, the same as one that is there and
// empty. A column named in the statement without a value would thus be overwritten with nothing.
std::string CmValueOf(const CmValues& values, const std::string& column) {
    for (const auto& [c, v] : values)
        if (c == column) return v;
    return {};
}

// Lines the values up with the statement's columns by name, because the two orders differ: SSHYMC
// is the 10th field of the national-tax record but the 33rd stored column. Binding the record's
// order directly would shift values into foreign columns.
std::vector<std::string> CmOrdered(const CmValues& values, const std::vector<std::string>& columns) {
    std::vector<std::string> out;
    for (const auto& c : columns) out.push_back(CmValueOf(values, c));
    return out;
}

// Only fills values that are present and empty; it adds no column. It must run before CmOrdered,
// which copies the values.
void CmGSDefaults(CmValues& values) {
    for (auto& [c, v] : values) {
        if (c == "GXSJ" && v.empty()) v = CompanyToday("%Y-%m-%d");
        if ((c == "GXBZ" || c == "DJZCLX_DM" || c == "JKBZ") && v.empty()) v = "0";
    }
}

void CmDSDefaults(CmValues& values) {
    for (auto& [c, v] : values) {
        if (c == "GXSJ" && v.empty()) v = CompanyToday("%Y-%m-%d");
        if (c == "GXBZ" && v.empty()) v = "0";
        // Unlike the other defaults this one also rewrites a filled value: it is trimmed and
        // stored with two decimals, and an empty or unreadable amount becomes "0.00".
        if (c == "GSGBZE") {
            auto amount = winsys::Currency::Parse(winsys::Trim(v));
            v = (amount ? *amount : winsys::Currency()).ToString(2);
        }
    }
}

}  // namespace

// Stores every field of the record, so an empty field empties its column. Both the company id and
// the taxpayer number are required before anything is written.
bool TCompanyMgr::SaveCompanyGSInfo(const std::string& qyid, const TCompanyGSInfo& rec, std::string& error) {
    if (qyid.empty() || rec.NSRSBH.Get().empty()) {
        error = "传入的企业ID或纳税人识别号为空";
        return false;
    }
    CmValues values;
    CmForEachGS(rec, [&](const char* column, const auto& field) { values.emplace_back(column, field.Get()); });
    CmGSDefaults(values);
    std::vector<std::string> columns = CmGSColumns();
    // Without this, CmOrdered would supply an empty text for SWDJRQ and an update would wipe the
    // date that CallBackToWriteQYGSXX has stored.
    std::erase(columns, std::string("SWDJRQ"));  // the record has no registration date
    error.clear();
    return CmUpsertRow("Orvix_QYGSXX", qyid, columns, CmOrdered(values, columns), GSInfoExists(qyid), error);
}

// The number that must not be empty here is KJYWRBM; an empty NSRSBH is accepted and stored as
// such.
bool TCompanyMgr::SaveCompanyDSInfo(const std::string& qyid, const TCompanyDSInfo& rec, std::string& error) {
    if (qyid.empty() || rec.KJYWRBM.Get().empty()) {
        error = "传入的企业ID或扣缴义务人编码为空";
        return false;
    }
    CmValues values;
    CmForEachDS(rec, [&](const char* column, const auto& field) { values.emplace_back(column, field.Get()); });
    CmDSDefaults(values);
    error.clear();
    return CmUpsertRow("Orvix_QYDSXX", qyid, CmDSColumns(), CmOrdered(values, CmDSColumns()), DSInfoExists(qyid),
                       error);
}

// ----- the company bag ------------------------------------------------------

bool TCompanyMgr::SetGlobalSession(const portal::TCompanyMainInfo& info, const TCompanyJCEx* ex,
                                   portal::TDataVO* target) {
    // With no target the current company's bag is written field by field. A caller that may still
    // fail later should pass a bag of its own, as ChangeGlobalCompanyInfo does.
    portal::TDataVO* vo = CmTarget(target);
    const auto& b = info.base;
    const std::string qyid = b.QYID.Get();
    auto pick = [&](const std::string& exText, const std::string& recText) {
        return exText.empty() ? recText : exText;
    };
    vo->setStringParameter("QYID", qyid);
    vo->setStringParameter("QYSBH", b.QYSBH.Get());
    vo->setStringParameter("QYDJXH", b.QYDJXH.Get());
    vo->setStringParameter("QYMC", pick(ex ? ex->QYMC : "", b.QYMC.Get()));
    vo->setStringParameter("FDDBRMC", b.FDDBRMC.Get());
    vo->setStringParameter("FDDBRMCReg", ex ? ex->BSYBGDH : std::string());
    vo->setStringParameter("CWFZR", b.CWFZR.Get());
    vo->setStringParameter("ZCDZ", pick(ex ? ex->ZCDZ : "", b.ZCDZ.Get()));
    vo->setStringParameter("YYDZ", pick(ex ? ex->YYDZ : "", b.YYDZ.Get()));
    vo->setStringParameter("YZBM", b.YZBM.Get());
    vo->setStringParameter("EMAIL", b.EMAIL.Get());
    vo->setStringParameter("QYDHHM", b.QYDHHM.Get());
    vo->setStringParameter("QYCZHM", b.QYCZHM.Get());
    vo->setStringParameter("HYDM", b.HYDM.Get());
    vo->setStringParameter("HYMC", b.HYMC.Get());
    vo->setStringParameter("SWDJZH", b.SWDJZH.Get());
    vo->setStringParameter("CWFZRLXHM", b.CWFZRLXHM.Get());
    vo->setStringParameter("CWFZRBGDH", b.CWFZRBGDH.Get());
    vo->setStringParameter("BSY", b.BSY.Get());
    vo->setStringParameter("BSYLXHM", b.BSYLXHM.Get());
    vo->setStringParameter("BSYBGDH", b.BSYBGDH.Get());
    vo->setStringParameter("XZQHDM", NormalizeXZQHDM(b.XZQHDM.Get()));
    vo->setStringParameter("BZ", GetCompanyBZ(this, qyid));
    vo->setStringParameter("SHXYDM", GetCompanySHXYDM(this, qyid));
    // The office already read with the record saves a query; only an empty one is looked up again
    // by company id.
    std::string zone = info.ext.SSSWJG.Get();
    if (zone.empty()) zone = GetCompanyTaxOfficeCode(qyid);
    vo->setStringParameter("ZONECODE", zone);
    vo->setStringParameter("LOCALSWJGDM", GetCompanySSSWJG(this, qyid));
    vo->setStringParameter("GDS_SWGGDM", GetSWJGDMFromGDS(qyid));
    // Remembered for the next login only when the current bag was written. With a bag aside the
    // switch is not certain yet, so ChangeGlobalCompanyInfo does this itself at its end.
    if (!target) basalt::SetCommonUserConfigParam("Login", "Nsrsbh", b.QYSBH.Get());
    return true;
}

bool TCompanyMgr::SetGlobalCompanyGSInfo(const TCompanyGSInfo& rec, const TCompanyGSEx* ex,
                                         portal::TDataVO* target) {
    try {
        portal::TDataVO* vo = CmTarget(target);
        // A fresh object replaces the old entry instead of refilling it, so that a module still
        // holding the previous company's object does not see its values change.
        portal::TDataVO* gs = NewCompanyBagObject();
        CmForEachGS(rec, [&](const char* column, const auto& field) { gs->setStringParameter(column, field.Get()); });
        if (ex && !ex->NSRMC.empty()) gs->setStringParameter("NSRMC", ex->NSRMC);
        // The counterpart of GetCompanyGSInfo: an empty bank field may mean that the text was too
        // long for it and is waiting in LongTexts. If it is not there either, the entry is set to
        // what the lookup yields for a missing key.
        if (rec.KKYH.Get().empty())
            gs->setStringParameter("KKYH", portal::GetFuncParamsValue(rec.LongTexts.Get(), "KKYH"));
        // The record has no registration date, so it is fetched separately, by the taxpayer number
        // and not by the company id.
        gs->setStringParameter("SWDJRQ", GetCompanySWDJRQ(this, rec.NSRSBH.Get()));
        vo->delParameter("QYGSXX");
        vo->setObjectParameter("QYGSXX", gs);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TCompanyMgr::SetGlobalCompanyDSInfo(const TCompanyDSInfo& rec, const TCompanyDSEx* ex,
                                         portal::TDataVO* target) {
    try {
        portal::TDataVO* vo = CmTarget(target);
        portal::TDataVO* ds = NewCompanyBagObject();
        CmForEachDS(rec, [&](const char* column, const auto& field) { ds->setStringParameter(column, field.Get()); });
        // The long texts from ex overwrite the fields just copied, which GetCompanyDSInfo left
        // empty for them; hence they have to come after the copy loop.
        if (ex && !ex->KJYWRMC.empty()) ds->setStringParameter("KJYWRMC", ex->KJYWRMC);
        if (ex && !ex->DZ.empty()) ds->setStringParameter("DZ", ex->DZ);
        vo->delParameter("QYDSXX");
        vo->setObjectParameter("QYDSXX", ds);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Puts an empty object in place of the entry rather than just removing it, so that readers still
// find a QYGSXX object after a company without national-tax data became current.
void TCompanyMgr::ClearGlobalCompanyGSInfo(portal::TDataVO* target) {
    portal::TDataVO* vo = CmTarget(target);
    vo->delParameter("QYGSXX");
    vo->setObjectParameter("QYGSXX", NewCompanyBagObject());
}

void TCompanyMgr::ClearGlobalCompanyDSInfo(portal::TDataVO* target) {
    portal::TDataVO* vo = CmTarget(target);
    vo->delParameter("QYDSXX");
    vo->setObjectParameter("QYDSXX", NewCompanyBagObject());
}

bool TCompanyMgr::ChangeGlobalCompanyInfo(const std::string& qyid) {
    using Clock = std::chrono::steady_clock;
    // Each call resets the start time, so a log line gives the duration of the one step before it
    // and not the total.
    auto trace = [](const char* label, Clock::time_point& since) {
        const auto now = Clock::now();
        basalt::WriteDebugLog(std::string(label) + " consume：" +
                              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count()) +
                              "ms");
        since = now;
    };
    try {
        auto since = Clock::now();
        portal::TCompanyMainInfo info{};
        TCompanyJCEx ex;
        if (!GetCompanyInfo(qyid, info, &ex)) return false;
        trace("    GetCompanyInfo", since);

        // Everything is gathered in a bag aside; the current company's bag is
        // changed only once every step has succeeded.
        portal::TDataVO aside;
        SetGlobalSession(info, &ex, &aside);
        trace("    SetGlobalSession", since);

        TCompanyDSInfo ds{};
        TCompanyDSEx dsEx;
        // A failed read of the local-tax data does not stop the switch; the company then gets an
        // empty object, which also keeps the previous company's data from remaining in the bag.
        if (GetCompanyDSInfo(qyid, ds, &dsEx))
            SetGlobalCompanyDSInfo(ds, &dsEx, &aside);
        else
            ClearGlobalCompanyDSInfo(&aside);
        trace("    SetGlobalCompanyDSInfo", since);

        TCompanyGSInfo gs{};
        TCompanyGSEx gsEx;
        // Failing to read the national-tax row is tolerated in the same way, but failing to build
        // its bag object ends the switch. The current bag is still untouched at that point.
        if (!GetCompanyGSInfo(qyid, gs, &gsEx)) {
            ClearGlobalCompanyGSInfo(&aside);
        } else if (!SetGlobalCompanyGSInfo(gs, &gsEx, &aside)) {
            basalt::Error("1", "70019503：设置国税信息出现异常");
            return false;
        }
        trace("    SetGlobalCompanyGSInfo", since);

        const std::string qysbh = aside.getStringParameter("QYSBH", "");
        TMessageCenterInit centre = g_cmMessageCenter;
        if (!centre) {
            if (auto installed = basalt::GetMessageCenter())
                centre = [installed](const std::string& params) { installed->SetUserData(params); };
        }
        if (centre) {
            trace("    GetMessageCenter", since);
            // The message centre gets the company and user, never a password.
            std::string params = portal::SetFuncParamsValue("", "taxpayerNo", qysbh);
            params = portal::SetFuncParamsValue(params, "user",
                                                basalt::GetUserInfoVO()->getStringParameter("CZY_DM", ""));
            // The same order of sources as GetCompanyAreaCode, but taken from the bag aside. That
            // function reads the current bag, which still holds the previous company here.
            std::string area = aside.getStringParameter("ZONECODE", "");
            area = !area.empty() ? area.substr(1, 4) : aside.getStringParameter("XZQHDM", "");
            if (area.empty()) area = basalt::GetOrvixStaticParam("AreaCode", "");
            params = portal::SetFuncParamsValue(params, "areaCode", area);
            centre(params);
            trace("    MessageCenterInitialize", since);
        }

        portal::TDataVO* current = basalt::GetCompanyInfoVO();
        // Only names present in the bag aside are overwritten. Entries that do not belong to the
        // company data, such as DLJGXX and GRDLXX with the agency and the personal login, stay in
        // the current bag.
        for (int i = 0; i < aside.getCount(); ++i) {
            const std::string name = aside.GetParamName(i);
            const portal::TDataVOEntry* entry = aside.FindParameter(name);
            if (entry->tag == portal::kDataVOObject) {
                // The pointer is shared, not the content. This works after the bag aside is gone
                // because the tax objects were made by NewCompanyBagObject and belong to the
                // process-wide store.
                current->setObjectParameter(name, entry->value->scalar.object);
            } else {
                current->setStringParameter(name, entry->value->text);
            }
        }
        basalt::SetCommonUserConfigParam("Login", "Nsrsbh", qysbh);

        // A taxpayer number that differs between the national-tax row and the base data is only
        // reported. The switch has already taken place and the result remains true.
        if (auto* gsVO = current->getObjectAs<portal::TDataVO>("QYGSXX")) {
            const std::string nsrsbh = gsVO->getStringParameter("NSRSBH", "");
            if (!nsrsbh.empty() && nsrsbh != qysbh)
                basalt::Error("1", "70019503：国税信息纳税人识别号[" + nsrsbh + "]与基本信息纳税人识别号[" + qysbh +
                                       "]不一致");
        }
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog("-----Err ChangeGlobalCompanyInfo qyid:" + qyid + ";Err:" + e.what());
        return false;
    }
}

// Both parts get the same main id; when it is empty, each picks the first entry of its own list in
// the account service. The outcome of either is not passed on.
bool TCompanyMgr::SetGlobalMainInfo() {
    const std::string mainID = basalt::GetUserInfoVO()->getStringParameter("MAINID", "");
    SetAgencyInfo(mainID);
    SetPersonalLoginInfo(mainID);
    return true;
}

namespace {

// The member pointer selects which list the account service is asked for, and key names the wanted
// member in it. A non-zero result of the call gives an empty id.
std::string CmFirstOfList(int (IOrvixAccountInterFace::*op)(std::string&, std::string&), const char* key) {
    std::string list, params;
    auto account = GetOrvixAccountImp();
    if (((*account).*op)(list, params) != 0) return {};
    std::string first = FirstJsonArrayMember(list, key);
    return first;
}

}  // namespace

bool TCompanyMgr::SetAgencyInfo(const std::string& mainID) {
    try {
        std::string id = mainID.empty() ? CmFirstOfList(&IOrvixAccountInterFace::GetAgentList, "qyid") : mainID;
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        // An agency object already in the bag is reloaded in place, so pointers to it remain valid
        // and show the new agency. Only the first call makes one, which the process-wide store
        // then owns.
        auto* agency = company->getObjectAs<TAgentImp>("DLJGXX");
        if (agency) {
            agency->Load(id);
        } else {
            agency = CmKeep(std::make_unique<TAgentImp>(id));
            company->setObjectParameter("DLJGXX", agency);
        }
        company->setStringParameter("DLQYSBH", agency->GetCode());
        basalt::GetMainFrameDataVO()->setStringParameter("DLQYSBH", agency->GetCode());
    } catch (const std::exception&) {
    }
    return true;
}

bool TCompanyMgr::SetPersonalLoginInfo(const std::string& mainID) {
    try {
        // An explicit main id is used as it is; the accounting list is asked only without one. The
        // object is reused across calls like the agency's.
        std::string id =
            mainID.empty() ? CmFirstOfList(&IOrvixAccountInterFace::GetAccountingList, "userID") : mainID;
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        if (auto* person = company->getObjectAs<TAccountIngImp>("GRDLXX")) {
            person->Load(id);
        } else {
            company->setObjectParameter("GRDLXX", CmKeep(std::make_unique<TAccountIngImp>(id)));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ----- write-backs ------------------------------------------------------------

bool TCompanyMgr::CallBackToWriteQYJCXX(const std::string& qyid, portal::TDataVO* vo, std::string& error) {
    if (!vo) {
        error = "传入的DataVO为nil";
        return false;
    }
    if (qyid.empty()) {
        error = "传入的企业ID为空";
        return false;
    }
    // The tax number changes only if the flag is "1" and a new number is given. With either
    // missing, the company's other data are still written and the number stays.
    const bool change = winsys::Trim(CmGet(vo, "QYSBH_CHANGE", "")) == "1" && !CmGet(vo, "QYSBH_NEW", "").empty();
    portal::TCompanyBaseInfo rec{};
    TCompanyJCEx ex;
    // The company is read in full first, since the account component replaces every field. Keys
    // that vo lacks then keep the value just read.
    if (!ReadCompanyFromAccount(qyid, rec, &ex)) return false;
    std::string oldNumber, newNumber;
    if (change) {
        // The old number has to be saved before the record is overwritten; the remark in BZ and
        // the notice to the device need both numbers.
        oldNumber = rec.QYSBH.Get();
        newNumber = CmGet(vo, "QYSBH_NEW", "");
        rec.QYSBH.Set(newNumber);
    }
    ex.QYMC = CmGet(vo, "QYMC", ex.QYMC.empty() ? rec.QYMC.Get() : ex.QYMC);
    if (CmBytes(ex.QYMC) < 80) rec.QYMC.Set(ex.QYMC);
    rec.FDDBRMC.Set(CmGet(vo, "FDDBRMC", rec.FDDBRMC.Get()));
    rec.CWFZR.Set(CmGet(vo, "CWFZR", rec.CWFZR.Get()));
    ex.ZCDZ = CmGet(vo, "ZCDZ", ex.ZCDZ);
    ex.YYDZ = CmGet(vo, "YYDZ", rec.YYDZ.Get());
    if (CmBytes(ex.ZCDZ) < 100) rec.ZCDZ.Set(ex.ZCDZ);
    if (CmBytes(ex.YYDZ) < 100) rec.YYDZ.Set(ex.YYDZ);
    rec.YZBM.Set(CmGet(vo, "YZBM", rec.YZBM.Get()));
    rec.EMAIL.Set(CmGet(vo, "EMAIL", rec.EMAIL.Get()));
    rec.QYDHHM.Set(CmGet(vo, "QYDHHM", rec.QYDHHM.Get()));
    rec.QYCZHM.Set(CmGet(vo, "QYCZHM", rec.QYCZHM.Get()));
    rec.HYMC.Set(CmGet(vo, "HYMC", rec.HYMC.Get()));
    rec.HYDM.Set(CmGet(vo, "HYDM", rec.HYDM.Get()));
    rec.QYDJXH.Set(CmGet(vo, "QYDJXH", rec.QYDJXH.Get()));
    // The account service is written before the transaction opens, so the rollback further down
    // covers the portal row only. If the service refuses, the row is not touched.
    if (!WriteCompanyToAccount(qyid, rec, &ex)) return false;

    try {
        TPortalTransaction transaction;
        std::string sql = "UPDATE Orvix_QYKZXX SET ";
        std::vector<sqldb::Value> params;
        if (change) {
            sql += "QYSBH=?, ";
            params.emplace_back(newNumber);
        }
        sql +=
            "QYMC=?, FDDBRMC=?, CWFZR=?, ZCDZ=?, YYDZ=?, YZBM=?, EMAIL=?, QYDHHM=?, QYCZHM=?, HYMC=?, HYDM=?, "
            "ZSID=?, SHXYDM=?, CZY_DM=?";
        // The values stand in the order of the SET list. The optional new number is bound before
        // them, the optional remark after them and the company id last, each where its piece of
        // SQL was appended; a new column needs its value at the matching place.
        for (const std::string& v :
             {rec.QYMC.Get(), rec.FDDBRMC.Get(), rec.CWFZR.Get(), rec.ZCDZ.Get(), rec.YYDZ.Get(), rec.YZBM.Get(),
              rec.EMAIL.Get(), rec.QYDHHM.Get(), rec.QYCZHM.Get(), rec.HYMC.Get(), rec.HYDM.Get(),
              rec.QYDJXH.Get(), CmGet(vo, "SHXYDM", GetCompanySHXYDM(this, qyid)),
              CmGet(vo, "CZY_DM", basalt::GetUserInfoVO()->getStringParameter("CZY_DM", ""))})
            params.emplace_back(v);
        if (change) {
            sql += ", BZ=?";
            // The remark is the day, "QYHZ:" and both numbers, so a change from A to B ends in
            // "QYHZ:A->B". BZ is set only on a number change and then replaces the earlier remark.
            params.emplace_back(CompanyToday("%Y%m%d") + "QYHZ:" + oldNumber + "->" + newNumber);
        }
        sql += " where QYID=?";
        params.emplace_back(qyid);
        TSimAdoQuery query;
        // If the transaction could not be opened, the statement is not run at all. On the early
        // return the destructor rolls back.
        if (!transaction.IsOpen() || !ExecSimAdoQuery(kCmCon, sql, query, error, false, params)) {
            if (!transaction.IsOpen()) error = transaction.Error();
            return false;
        }
        if (change) {
            NotifyTavrinTaxNumberChange(CmGet(vo, "QYSBH_CHANGE", ""), oldNumber, newNumber);
            portal::DLLSendMsg(kCmCompanyChangedMsg);
        }
        if (!transaction.Commit()) {
            error = transaction.Error();
            return false;
        }
    } catch (const std::exception& e) {
        error = "更新指定企业的基础信息发生异常";
        basalt::Error("1", std::string("70019504：+更新指定企业的基础信息发生异常：") + e.what() + error);
        return false;
    }
    // The current company is read anew through the normal switch instead of being patched, so the
    // bag shows what was stored. Another company's change leaves the bag alone.
    if (basalt::GetCompanyInfoVO()->getStringParameter("QYID", "") == qyid) ChangeGlobalCompanyInfo(qyid);
    portal::DLLSendMsg(kCmCompanyChangedMsg);
    return true;
}

bool NotifyTavrinTaxNumberChange(const std::string& changeText, const std::string& oldNumber,
                                 const std::string& newNumber) {
    // Without this device or without the hook there is nothing to tell, and that counts as
    // success. An exception from the hook is ignored as well, so the caller's change does not
    // depend on the device.
    if (!orvix::ISRunAtTavrin4() || !CmDeviceHooks().changeCompanyInfo) return true;
    std::string params = portal::SetFuncParamsValue("", "QYSBH_CHANGE", changeText);
    params = portal::SetFuncParamsValue(params, "QYSBH_OLD", oldNumber);
    params = portal::SetFuncParamsValue(params, "QYSBH_NEW", newNumber);
    if (params.size() >= 500) return true;  // the device's buffer; the change goes on regardless
    try {
        CmDeviceHooks().changeCompanyInfo(params);
    } catch (const std::exception&) {
    }
    return true;
}

// Takes the values from the bag object, where SaveCompanyGSInfo takes them from a record, and
// writes all 37 columns including SWDJRQ. A key missing in vo is stored as empty or as its default
// and does not keep the old value, so vo must be complete.
bool TCompanyMgr::CallBackToWriteQYGSXX(const std::string& qyid, portal::TDataVO* vo, std::string& error) {
    if (!vo) {
        error = "传入的DataVO为nil";
        return false;
    }
    if (qyid.empty() || CmGet(vo, "NSRSBH", "").empty()) {
        error = "传入的企业ID或纳税人识别号为空";
        return false;
    }
    try {
        CmValues values;
        for (const auto& column : CmGSColumns()) values.emplace_back(column, CmGet(vo, column.c_str(), ""));
        CmGSDefaults(values);
        error.clear();
        if (!CmUpsertRow("Orvix_QYGSXX", qyid, CmGSColumns(), CmOrdered(values, CmGSColumns()), GSInfoExists(qyid),
                         error))
            return false;
        // The row is read back for the current company, so its bag also shows the defaults that
        // CmGSDefaults put in. Should that read fail, an empty object is set instead of the
        // outdated one.
        if (basalt::GetCompanyInfoVO()->getStringParameter("QYID", "") == qyid) {
            TCompanyGSInfo rec{};
            if (GetCompanyGSInfo(qyid, rec, nullptr))
                SetGlobalCompanyGSInfo(rec, nullptr);
            else
                ClearGlobalCompanyGSInfo();
        }
        return true;
    } catch (const std::exception& e) {
        error = "更新指定企业的国税信息发生异常";
        basalt::Error("1", std::string("70019503：更新指定企业的国税信息发生异常：") + e.what() + error);
        return false;
    }
}

// Works like the national-tax write-back, with KJYWRBM as the required number. Here too a key
// missing in vo empties its column, and the amount is stored with two decimals.
bool TCompanyMgr::CallBackToWriteQYDSXX(const std::string& qyid, portal::TDataVO* vo, std::string& error) {
    if (!vo) {
        error = "传入的DataVO为nil";
        return false;
    }
    if (qyid.empty() || CmGet(vo, "KJYWRBM", "").empty()) {
        error = "传入的企业ID或扣缴义务人编码为空";
        return false;
    }
    try {
        CmValues values;
        for (const auto& column : CmDSColumns()) values.emplace_back(column, CmGet(vo, column.c_str(), ""));
        CmDSDefaults(values);
        error.clear();
        if (!CmUpsertRow("Orvix_QYDSXX", qyid, CmDSColumns(), CmOrdered(values, CmDSColumns()), DSInfoExists(qyid),
                         error))
            return false;
        if (basalt::GetCompanyInfoVO()->getStringParameter("QYID", "") == qyid) {
            TCompanyDSInfo rec{};
            // Passed along because names and addresses from 80 GBK bytes on come back through it
            // alone; without it they would be empty in the bag after saving.
            TCompanyDSEx ex;
            if (GetCompanyDSInfo(qyid, rec, &ex))
                SetGlobalCompanyDSInfo(rec, &ex);
            else
                ClearGlobalCompanyDSInfo();
        }
        return true;
    } catch (const std::exception& e) {
        error = "更新指定企业的地税信息发生异常";
        basalt::Error("1", std::string("70019502：更新指定企业的地税信息发生异常：") + e.what() + error);
        basalt::WriteDebugLog(std::string("更新指定企业的地税信息发生异常 Err:") + e.what());
        return false;
    }
}

// ----- a new company's row ------------------------------------------------

bool TCompanyMgr::SaveUnitInfo(const TUnitInfo& unit, bool syncDevice) {
    // Runs in a fixed order: the device binding, the check of who holds the id, the row itself and
    // then the device's copy. A failure in the first three stops the rest, while the last is only
    // logged.
    error_.clear();
    if (orvix::ISRunAtTavrin()) {
        std::string reason;
        // Without a hook the binding counts as refused; the comma expression sets the reason and
        // yields false. No row is written for a company that could not be bound.
        const bool bound = CmDeviceHooks().syncBinding
                               ? CmDeviceHooks().syncBinding(unit.QYSBH, 0, reason)
                               : (reason = "绑定关系上报未提供", false);
        if (!bound) {
            error_ = reason;
            basalt::WriteDebugLog("同步新增企业与Tavrin的绑定关系到服务端未成功,请检查...Err:" + reason);
            return false;
        }
    }
    TSimAdoQuery query;
    bool exists = false;
    if (ExecSimAdoQuery(kCmCon, "Select QYSBH FROM Orvix_QYKZXX WHERE QYID=?", query, error_, true, {unit.QYID}))
        exists = !query.Eof();
    // The row of another company under that number (one an office's other
    // computer wrote) is never replaced.
    if (exists) {
        // Both numbers are compared without surrounding blanks, so "A " and "A" are the same
        // company. A row whose number is blank has no holder and may be taken over.
        const std::string holder = winsys::Trim(query.FieldByName("QYSBH")->AsString());
        if (!holder.empty() && holder != winsys::Trim(unit.QYSBH)) {
            error_ = "企业编号[" + unit.QYID + "]已属于纳税人识别号为[" + holder + "]的企业，不能保存为[" + unit.QYSBH + "]。";
            return false;
        }
    }
    // Both statements take the same five values in the same order with QYID last, which lets one
    // parameter list serve either of them. Keep that order when adding a column.
    std::string sql = exists ? "UPDATE Orvix_QYKZXX SET QYSBH=?, QYMC=?, XZQHDM=?, SSSWJG=? WHERE QYID=?"
                             : "INSERT INTO Orvix_QYKZXX(QYSBH, QYMC, XZQHDM, SSSWJG, QYID) VALUES(?,?,?,?,?)";
    error_.clear();
    TSimAdoQuery command;
    if (!ExecSimAdoQuery(kCmCon, sql, command, error_, false,
                         {unit.QYSBH, unit.QYMC, unit.XZQHDM, unit.SSSWJG, unit.QYID}))
        return false;
    if (syncDevice && CmDeviceHooks().isCompanySyncEnabled && CmDeviceHooks().isCompanySyncEnabled()) {
        if (!CmDeviceHooks().addTaxpayer || !CmDeviceHooks().addTaxpayer(unit.QYSBH, unit.QYMC, unit.SSSWJG))
            basalt::WriteDebugLog("同步新增企业数据到Tavrin上未成功,请检查...");
    }
    return true;
}

// Registers in the account service first, which assigns the id, then writes the portal row under
// that id. Failures after that point go through undo, so neither place should keep half a company.
// The reason is found both in error_ and under ResultMsgStr in params.
bool TCompanyMgr::RegisterUnit(TRegisterKind kind, TUnitInfo& unit, std::string& params, bool syncDevice) {
    error_.clear();
    registered_ = false;
    auto fail = [&](const std::string& text) {
        error_ = text;
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", text);
        return false;
    };
    // The trimmed number is written back to the caller's unit, so the duplicate check, the account
    // service and the portal row all use the same text.
    unit.QYSBH = winsys::Trim(unit.QYSBH);
    if (unit.QYSBH.empty()) return fail("纳税人识别号不能为空");
    if (!GetQyidByNsrsbh(unit.QYSBH, kind == TRegisterKind::Agent).empty())
        return fail("纳税人识别号[" + unit.QYSBH + "]已存在，不能重复添加。");

    // Opened before the account service is asked, so that a portal database that cannot start a
    // transaction stops the registration while there is nothing to undo.
    TPortalTransaction transaction;
    if (!transaction.IsOpen()) return fail("单位基本信息写入数据库失败：" + transaction.Error());

    // A copy, so the caller's extra values are sent along while the service's reply stays out of
    // params, which receives only the new id or the failure text.
    std::string request = params;
    auto put = [&](const char* key, const std::string& value) {
        request = portal::SetFuncParamsValue(request, key, value);
    };
    put("nsrsbh", unit.QYSBH);
    put("qymc", unit.QYMC);
    put("ssdxzqhdm", unit.XZQHDM);
    put("zcdz", unit.ZCDZ);
    put("hydldm", unit.HYDM);
    put("hymc", unit.HYMC);
    auto account = GetOrvixAccountImp();
    int result;
    switch (kind) {
        case TRegisterKind::AccountCompany: result = account->AddAccountCompany(request); break;
        case TRegisterKind::AgentCompany: result = account->AddAgentCompany(request); break;
        case TRegisterKind::Agent: result = account->AddAgent(request); break;
        default:
            put("qyType", "10");
            result = account->AddCompany(request);
            break;
    }
    const std::string newID = portal::GetFuncParamsValue(request, "QyID");
    // Success without an id is treated as a failure as well, because neither the portal row nor
    // the later removal could name the company.
    if (result != 0 || newID.empty()) {
        std::string reason = portal::GetFuncParamsValue(request, "ResultMsgStr");
        return fail(reason.empty() ? "单位基本信息写入数据库失败，请检查所填单位信息数据是否正确！" : reason);
    }

    // From here on the account company exists: any failure removes it again.
    registered_ = true;
    auto undo = [&](const std::string& text) {
        // The portal row goes first, then the account company. After a failed Commit the rollback
        // has already happened and this call does nothing. If the removal fails, it is logged and
        // the caller still gets the original reason.
        transaction.Rollback();
        std::string del = portal::SetFuncParamsValue("", "qyid", newID);
        if (GetOrvixAccountImp()->DelCompany(del) != 0)
            basalt::WriteDebugLog("撤销新注册企业失败 qyid:" + newID + " " + portal::GetFuncParamsValue(del, "ResultMsgStr"));
        return fail(text);
    };
    unit.QYID = newID;
    const std::string prefix = "单位基本信息写入数据库失败，请检查所填单位信息数据是否正确！";
    // The device is left out here, since the row may yet be rolled back; it is told further down,
    // after the commit.
    if (!SaveUnitInfo(unit, false)) {
        std::string reason = error_;
        // Cleared on each failure after the id was assigned, so the caller's unit does not carry
        // the id of a company that is being removed.
        unit.QYID.clear();
        basalt::WriteDebugLog("InsertqyKzxxData Fail Nsrsbh:[" + unit.QYSBH + "],ErrMsg:[" + reason + "]");
        return undo(reason.empty() ? prefix : prefix + reason);
    }
    // SaveUnitInfo does not store the industry, so a given industry code needs this second update,
    // which also passes name and region to the account service. Without a code the step is
    // skipped.
    if (!unit.HYDM.empty() &&
        !UpdateCompanyBaseInfo(newID, unit.SSSWJG, unit.QYMC, unit.XZQHDM, unit.HYMC, unit.HYDM)) {
        unit.QYID.clear();
        return undo("更新企业行政区划代码,税务机关代码，企业名称失败，请检查。");
    }
    if (!transaction.Commit()) {
        unit.QYID.clear();
        return undo(prefix + transaction.Error());
    }
    // Handed out only after the commit, so an id added to params here belongs to a stored company.
    params = portal::SetFuncParamsValue(params, "QyID", newID);
    // The device comes last and cannot undo the registration: a missing hook or a refusal is
    // logged, and the result is still true.
    if (syncDevice && CmDeviceHooks().isCompanySyncEnabled && CmDeviceHooks().isCompanySyncEnabled()) {
        if (!CmDeviceHooks().addTaxpayer || !CmDeviceHooks().addTaxpayer(unit.QYSBH, unit.QYMC, unit.SSSWJG))
            basalt::WriteDebugLog("同步新增企业数据到Tavrin上未成功,请检查...");
    }
    return true;
}

}  // namespace keelhub
