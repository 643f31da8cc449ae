// The withholding agent record: loading from the company and department
// join, existence questions, the save of both rows in one transaction and
// the write-back to the portal. Every value goes to SQL as a bound
// parameter.
#include "subapp/services/globevault/kjywr_info.h"

#include <stdexcept>

#include "contracts/services/global_vars.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/user_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/globevault/stored_stamp.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

namespace {

// Holds one withholding agent in memory and moves it between the local database, the portal and
// the by-name property system. Loading goes through UpdateBy, which selects a row and lets
// UpdateKjywrInfoByQuery copy it into the fields. Saving goes through SaveKjywrInfo, which runs
// SaveKJYWRZB and then SaveKJYWRFB on one connection and hands the codes found by the first to the
// second. The load and save methods turn exceptions into -1 or false and leave the details in
// errorInfo_ and the log. Some answers come from the hub's current record, which need not be this
// object.
constexpr const char* kJoin = "SELECT * FROM KJYWRXXBMFB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRBM = t2.KJYWRBM";

// Registration types of administrative institutions, and the codes that
// JJLXInList looks for: whole codes, separated by "、", "," or blanks.
constexpr const char* kAdminJJLX[] = {"510", "520", "521", "522", "523", "530", "540", "550", "560"};
constexpr const char* kJJLXList = "421、422、423、522、172, 412、410、411、413, 171、523";

// The values handed to the portal's write-backs, as one parameter text.
std::string PortalText(const std::vector<std::pair<std::string, std::string>>& data) {
    auto funcs = globalvars::GetBaseFuncs();
    std::string text;
    // Each round passes in the text built so far and keeps the returned one, so the pairs are
    // added in the order of the list.
    for (auto& [key, value] : data) text = funcs->SetParamValue(text, key, value);
    return text;
}

// Used when the base data or the tax number change fails; the tax office write-back has its own
// code below, so a caller can tell which part went wrong.
constexpr int kWriteBackFailed = 2000018;
constexpr int kLocalWriteBackFailed = 2000019;

// A missing info object or an exception counts as "not in this mode", so GetGSGBZE and GetSFSS
// then answer from the stored fields instead of failing.
bool TaxManagementMode() {
    try {
        auto info = globalvars::GetSubAppInfo();
        return info && info->GetSFNSGLRJ();
    } catch (const std::exception&) {
        return false;
    }
}

// Builds the property entry for a date held as a double: the type name says TDateTime while the
// kind is Float. DJRQ, GXSJ and RegisteTime are registered this way.
template <class C>
svcbase::PropInfo DateTimeProp(const char* name, double (C::*get)(), void (C::*set)(double)) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "TDateTime";
    p.kind = svcbase::TypeKind::Float;
    // The getters are not const members, hence the const_cast. The static_cast is unchecked, so
    // the entry may be used only on objects of type C or derived from it.
    p.get = [get](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue((const_cast<C&>(static_cast<const C&>(o)).*get)());
    };
    // The value must already hold a double; nothing here converts text or integers.
    p.set = [set](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
        (static_cast<C&>(o).*set)(std::get<double>(v));
    };
    return p;
}


// "?, ?, …" for n values.
std::string Marks(size_t n) {
    // Three values give "?, ?, ?". Zero values give an empty text, which would leave "IN ()" in a
    // statement, so SaveKJYWRFB builds its list only when there are other codes.
    std::string s;
    for (size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s;
}

// Gives the flag as the 64-bit integer in which this unit binds its numbers to SQL.
int64_t Flag(bool b) { return b ? 1 : 0; }

}  // namespace

// The list is built once, on the first call, on top of the properties of the base class. The names
// are the keys for access by name, so renaming one changes what such callers find.
const svcbase::PropList& TKjywrInfo::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TKjywrInfo>(
        TBaseGlobalVar::StaticProps(), [](svcbase::PropBuilder<TKjywrInfo>& b) {
            using C = TKjywrInfo;
            // Entries made with Custom go through getter and setter, so reading GSGBZE, SFSS or
            // IsAdminInstitute by name applies the same portal rules as a direct call. DLFWDQSJ at
            // the end is tied straight to its field.
            b.Custom(svcbase::IntProp<C, int>("KJYWRID", &C::GetKJYWRID, &C::SetKJYWRID))
                .Custom(svcbase::TextProp<C>("KJYWRBM", &C::GetKJYWRBM, &C::SetKJYWRBM))
                .Custom(svcbase::TextProp<C>("KJYWRMC", &C::GetKJYWRMC, &C::SetKJYWRMC))
                .Custom(svcbase::TextProp<C>("DZBSZH", &C::GetDZBSZH, &C::SetDZBSZH))
                .Custom(svcbase::TextProp<C>("SWDJZH", &C::GetSWDJZH, &C::SetSWDJZH))
                .Custom(svcbase::TextProp<C>("ZGSWJG", &C::GetZGSWJG, &C::SetZGSWJG))
                .Custom(svcbase::TextProp<C>("ZGSWJGMC", &C::GetZGSWJGMC, &C::SetZGSWJGMC))
                .Custom(svcbase::TextProp<C>("DJXH", &C::GetDJXH, &C::SetDJXH))
                .Custom(svcbase::BoolProp<C>("SFTDHY", &C::GetSFTDHY, &C::SetSFTDHY))
                .Custom(svcbase::TextProp<C>("LXDZ", &C::GetLXDZ, &C::SetLXDZ))
                .Custom(svcbase::TextProp<C>("LXDH", &C::GetLXDH, &C::SetLXDH))
                .Custom(svcbase::TextProp<C>("YZBM", &C::GetYZBM, &C::SetYZBM))
                .Custom(svcbase::TextProp<C>("DZXX", &C::GetDZXX, &C::SetDZXX))
                .Custom(svcbase::TextProp<C>("CWFZR", &C::GetCWFZR, &C::SetCWFZR))
                .Custom(svcbase::TextProp<C>("FRDB", &C::GetFRDB, &C::SetFRDB))
                .Custom(svcbase::TextProp<C>("HYDM", &C::GetHYDM, &C::SetHYDM))
                .Custom(svcbase::TextProp<C>("HYMC", &C::GetHYMC, &C::SetHYMC))
                .Custom(svcbase::TextProp<C>("JJLX", &C::GetJJLX, &C::SetJJLX))
                .Custom(svcbase::TextProp<C>("JJLXMC", &C::GetJJLXMC, &C::SetJJLXMC))
                .Custom(svcbase::MoneyProp<C>("GSGBZE", &C::GetGSGBZE, &C::SetGSGBZE))
                .Custom(svcbase::TextProp<C>("BSRXM", &C::GetBSRXM, &C::SetBSRXM))
                .Custom(svcbase::TextProp<C>("XSJGDM", &C::GetXSJGDM, &C::SetXSJGDM))
                .Custom(svcbase::TextProp<C>("DWLSGX_DM", &C::GetDWLSGX_DM, &C::SetDWLSGX_DM))
                .Custom(svcbase::TextProp<C>("ZGSWSKFJ_DM", &C::GetZGSWSKFJ_DM, &C::SetZGSWSKFJ_DM))
                .Custom(svcbase::TextProp<C>("SSGLY_DM", &C::GetSSGLY_DM, &C::SetSSGLY_DM))
                .Custom(svcbase::TextProp<C>("XJHZBZ", &C::GetXJHZBZ, &C::SetXJHZBZ))
                .Custom(svcbase::BoolProp<C>("SFSS", &C::GetSFSS, &C::SetSFSS))
                .Custom(svcbase::TextProp<C>("XZQH", &C::GetXZQH, &C::SetXZQH))
                .Custom(svcbase::IntProp<C, int>("NJBABZ", &C::GetNJBABZ, &C::SetNJBABZ))
                .Custom(svcbase::IntProp<C, int>("GXBZ", &C::GetGXBZ, &C::SetGXBZ))
                .Custom(svcbase::BoolProp<C>("IsTemp", &C::GetIsTemp, &C::SetIsTemp))
                .Custom(svcbase::BoolProp<C>("SFZC", &C::GetSFZC, &C::SetSFZC))
                .Custom(svcbase::TextProp<C>("LXR", &C::GetLXR, &C::SetLXR))
                .Custom(svcbase::TextProp<C>("QQHM", &C::GetQQHM, &C::SetQQHM))
                .Custom(svcbase::TextProp<C>("BZ", &C::GetBZ, &C::SetBZ))
                .Custom(svcbase::IntProp<C, int>("NJLQBABZ", &C::GetNJLQBABZ, &C::SetNJLQBABZ))
                .Custom(svcbase::BoolProp<C>("SFZDGS", &C::GetSFZDGS, &C::SetSFZDGS))
                .Custom(svcbase::IntProp<C, int>("SBMS", &C::GetSBMS, &C::SetSBMS))
                .Custom(svcbase::BoolProp<C>("NeedDownLoad", &C::GetNeedDownLoad, &C::SetNeedDownLoad))
                .Custom(svcbase::BoolProp<C>("YXBZ", &C::GetYXBZ, &C::SetYXBZ))
                .Custom(svcbase::IntProp<C, int>("DJXHGHBZ", &C::GetDJXHGHBZ, &C::SetDJXHGHBZ))
                .Custom(svcbase::IntProp<C, int>("FBMSBBABZ", &C::GetFBMSBBABZ, &C::SetFBMSBBABZ))
                .Custom(svcbase::TextProp<C>("BMBH", &C::GetBMBH, &C::SetBMBH))
                .Custom(svcbase::TextProp<C>("BMMC", &C::GetBMMC, &C::SetBMMC))
                .Custom(svcbase::BoolProp<C>("FBMSBSFQY", &C::GetFBMSBSFQY, &C::SetFBMSBSFQY))
                .Custom(svcbase::TextProp<C>("KJYWRBM_OLD", &C::GetKJYWRBM_OLD, &C::SetKJYWRBM_OLD))
                .Custom(svcbase::TextProp<C>("SWGLM", &C::GetSWGLM, &C::SetSWGLM))
                .Custom(svcbase::BoolProp<C>("IsAdminInstitute", &C::GetIsAdminInstitute, &C::SetIsAdminInstitute))
                .Custom(svcbase::IntProp<C, int>("SFTFDW", &C::GetSFTFDW, &C::SetSFTFDW))
                .Custom(svcbase::TextProp<C>("ZGSWSKFJ_MC", &C::GetZGSWSKFJ_MC, &C::SetZGSWSKFJ_MC))
                .Custom(svcbase::TextProp<C>("KZZTDJLX_MC", &C::GetKZZTDJLX_MC, &C::SetKZZTDJLX_MC))
                .Custom(svcbase::TextProp<C>("KZZTDJLX_DM", &C::GetKZZTDJLX_DM, &C::SetKZZTDJLX_DM))
                .Custom(DateTimeProp<C>("DJRQ", &C::GetDJRQ, &C::SetDJRQ))
                .Custom(svcbase::TextProp<C>("YHM", &C::GetYHM, &C::SetYHM))
                .Custom(svcbase::IntProp<C, int>("ZCLY", &C::GetZCLY, &C::SetZCLY))
                .Custom(svcbase::TextProp<C>("JDXZDM", &C::GetJDXZDM, &C::SetJDXZDM))
                .Custom(DateTimeProp<C>("GXSJ", &C::GetGXSJ, &C::SetGXSJ))
                .Custom(DateTimeProp<C>("RegisteTime", &C::GetRegisteTime, &C::SetRegisteTime))
                .Custom(svcbase::TextProp<C>("BTFDWList", &C::GetBTFDWList, &C::SetBTFDWList))
                .Custom(svcbase::TextProp<C>("NSRZTMC", &C::GetNSRZTMC, &C::SetNSRZTMC))
                .String("DLFWDQSJ", &C::dlfwdqsj_);
        });
    return list;
}

// A record made as temporary stops being so once a row is loaded, because UpdateKjywrInfoByQuery
// sets the flag to false.
TKjywrInfo::TKjywrInfo(bool isTemp) : isTemp_(isTemp) {}

// Puts the same text, such as "[TKjywrInfo.Init]reason", into the log and into errorInfo_. It does
// not rethrow; the caller must still return its own failure value.
void TKjywrInfo::Fail(const std::string& method, const std::exception& e) {
    std::string text = "[" + method + "]" + e.what();
    svcbase::LogMessage(text);
    errorInfo_->SetError(svc::err::kUnexpected, text);
}

void TKjywrInfo::Clear() {
    // The base class clears first, so the defaults set below are what remains afterwards. NJBABZ
    // and NJLQBABZ start at 1, the same value that a blank column gives on loading.
    TBaseGlobalVar::Clear();
    SetNJBABZ(1);
    SetNJLQBABZ(1);
    SetNeedDownLoad(true);
    SetSFZC(false);
    SetYXBZ(true);
}

// In the tax-management software the portal keeps the company's capital and
// listed flag; a capital the portal does not give is the stored one.
winsys::Currency TKjywrInfo::GetGSGBZE() {
    // SaveKJYWRZB and LocalTaxData also read the capital through this getter, so in this mode the
    // portal's amount is what gets stored and sent, even when gsgbze_ differs.
    if (TaxManagementMode()) {
        const std::string vo = globalvars::GetPlatformManager()->GetCurrentCompanyVO();
        std::string text = winsys::Trim(globalvars::GetBaseFuncs()->GetParamValue(vo, "GSGBZE"));
        if (auto v = winsys::Currency::Parse(text)) return *v;
    }
    return gsgbze_;
}

bool TKjywrInfo::GetSFSS() {
    // The portal's answer wins over sfss_ in this mode, and SaveKJYWRZB writes that answer to the
    // row.
    if (TaxManagementMode()) return globalvars::GetPlatformManager()->IsListedCompany();
    return sfss_;
}

// Answers for the hub's current record, not for this object. Three tests run in turn and the first
// hit decides: SFTFDW of 1 or 2, a portal region code that begins with "36", then a JJLX equal to
// one of the listed codes.
bool TKjywrInfo::GetIsAdminInstitute() {
    auto cur = globalvars::GetKjywrInfo();
    if (cur && (cur->GetSFTFDW() == 1 || cur->GetSFTFDW() == 2)) return true;
    try {
        auto pm = globalvars::GetPlatformManager();
        // A search for "36" at position 0 only is a prefix test: "3601" passes, "1360" does not.
        if (pm && pm->GetRegionCode().rfind("36", 0) == 0) return true;
    } catch (const std::exception& e) {
        // A portal that cannot answer is only logged, so the test by registration type still runs.
        svcbase::LogMessage(std::string("[TKjywrInfo.GetIsAdminInstitute]") + e.what());
    }
    // This check comes after the region test because that test needs no current record.
    if (!cur) return false;
    std::string jjlx = cur->GetJJLX();
    for (const char* code : kAdminJJLX)
        if (jjlx == code) return true;
    return false;
}

bool TKjywrInfo::JJLXInList() {
    svcbase::MethodTrace t("TKjywrInfo.JJLXInList");
    auto cur = globalvars::GetKjywrInfo();
    // A whole code must match: 42 is not in the list merely because 421 is.
    return cur && svcbase::CodeInList(cur->GetJJLX(), kJJLXList);
}

int TKjywrInfo::Init() {
    svcbase::MethodTrace t("TKjywrInfo.Init");
    try {
        // Inside the portal the record is the portal's current company;
        // standing alone it stays empty until it is loaded.
        if (globalvars::GetGlobalVars()->GetStartType() == "0") {
            // The start type "0" is also what the hub reports when none was set. With another
            // start type this method changes nothing and still returns 0.
            auto pm = globalvars::GetPlatformManager();
            const std::string id = winsys::Trim(pm->GetCurrentCompanyId());
            char* end = nullptr;
            long n = id.empty() ? 0 : std::strtol(id.c_str(), &end, 10);
            // The whole text must be a number: "12" gives 12, while "12a" stops strtol before the
            // end and gives 0. A blank id gives 0 as well.
            kjywrid_ = (!id.empty() && end && *end == '\0') ? static_cast<int>(n) : 0;
            kjywrbm_ = pm->GetCurrentCompanyCode();
            kjywrmc_ = pm->GetCurrentCompanyName();
            swdjzh_ = kjywrbm_;  // the portal's company code is its taxpayer number
            sfss_ = pm->IsListedCompany();
            xzqh_ = pm->GetCurrentXZQHDM();
            // Marks a record filled from the portal and not from the local row; loading a row
            // replaces the mark with the BZ column.
            bz_ = "UnLocalInit";
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TKjywrInfo.Init", e);
        return -1;
    }
}

// Copies the row on which the query stands and does not move it, so the caller must have checked
// Eof first, as UpdateBy does. The query stays the caller's. Fields are assigned one after
// another, so a return of -1 can leave the earlier ones already replaced.
int TKjywrInfo::UpdateKjywrInfoByQuery(dormath::IDBQuery* query) {
    svcbase::MethodTrace t("TKjywrInfo.UpdateKjywrInfoByQuery");
    try {
        if (!query) throw std::invalid_argument("查询对象为空");
        auto f = query->GetFields();
        auto text = [&](const char* n) { return f->FieldByName(n)->AsString(); };
        // A blank column counts as 0 and is not handed to AsInteger.
        auto integer = [&](const char* n) {
            return winsys::Trim(text(n)).empty() ? 0 : static_cast<int>(f->FieldByName(n)->AsInteger());
        };
        // Tells a blank column from a stored zero: blank gives 1, "0" gives 0.
        auto flagOrOne = [&](const char* n) { return winsys::Trim(text(n)).empty() ? 1 : integer(n); };
        sfzc_ = true;
        kjywrid_ = integer("KJYWRID");
        kjywrbm_ = text("KJYWRBM");
        kjywrmc_ = text("KJYWRMC");
        dzbszh_ = text("DZBSZH");
        // Some columns are named differently from the properties: NSRSBH fills SWDJZH, DZ and DH
        // fill LXDZ and LXDH, HY fills HYDM and DJZCLX fills JJLX. SaveKJYWRZB uses the same pairs
        // in the other direction, so change both together.
        swdjzh_ = text("NSRSBH");
        zgswjg_ = text("ZGSWJG");
        zgswjgmc_ = text("ZGSWJGMC");
        djxh_ = text("DJXH");
        xjhzbz_ = text("XJHZBZ");
        // A blank XJHZBZ becomes "Y" when the company has a DJXH; without one it stays blank.
        if (xjhzbz_.empty() && !djxh_.empty()) xjhzbz_ = "Y";
        lxdz_ = text("DZ");
        lxdh_ = text("DH");
        yzbm_ = text("YZBM");
        dzxx_ = text("DZXX");
        cwfzr_ = text("CWFZR");
        frdb_ = text("FRDB");
        hydm_ = text("HY");
        hymc_ = text("HYMC");
        jjlx_ = text("DJZCLX");
        jjlxmc_ = text("JJLXMC");
        gsgbze_ = f->FieldByName("GSGBZE")->AsCurrency();
        bsrxm_ = text("BSRXM");
        std::string tdhy = text("SFTDHY");
        // A stored value decides by itself, and only "1" means true. When the column is blank the
        // industry code decides: HY "5521" gives true, "5522" gives false.
        if (!tdhy.empty()) sftdhy_ = tdhy == "1";
        else SetSFTDHY(hydm_ == "065421" || hydm_ == "075521" || hydm_ == "5521");
        xsjgdm_ = text("XSJGDM");
        dwlsgxDm_ = text("DWLSGX_DM");
        zgswskfjDm_ = text("ZGSWSKFJ_DM");
        ssglyDm_ = text("SSGLY_DM");
        njbabz_ = flagOrOne("NJBABZ");
        njlqbabz_ = flagOrOne("NJLQBABZ");
        gxbz_ = integer("GXBZ");
        lxr_ = text("DLB_LXR");
        qqhm_ = text("DLB_QQ");
        bz_ = text("BZ");
        sfzdgs_ = integer("SFZDGS") == 1;
        sbms_ = integer("SBMS");
        yxbz_ = integer("YXBZ") == 1;
        djxhghbz_ = integer("DJXHGHBZ");
        fbmsbbabz_ = integer("FBMSBBABZ");
        fbmsbsfqy_ = integer("FBMSBSFQY") == 1;
        bmbh_ = text("BMBH");
        bmmc_ = text("BMMC");
        kjywrbmOld_ = text("KJYWRBM_OLD");
        swglm_ = text("SWGLM");
        sftfdw_ = integer("SFTFDW");
        zgswskfjMc_ = text("ZGSWSKFJ_MC");
        kzztdjlxDm_ = text("KZZTDJLX_DM");
        kzztdjlxMc_ = text("KZZTDJLX_MC");
        // DJRQ and GXSJ are written with StoredStamp and read back with ReadStoredStamp, so the
        // two functions must agree on the format.
        djrq_ = ReadStoredStamp(text("DJRQ"));
        jdxzdm_ = text("JDXZDM");
        yhm_ = text("YHM");
        zcly_ = integer("ZCLY");
        gxsj_ = ReadStoredStamp(text("GXSJ"));
        if (TaxManagementMode()) sfss_ = globalvars::GetPlatformManager()->IsListedCompany();
        std::string registe = text("REGISTETIME");
        // A blank registration time becomes 0 and is not parsed.
        registeTime_ = winsys::Trim(registe).empty() ? 0 : svcbase::StrToDateTimeEx(registe);
        isTemp_ = false;
        return 0;
    } catch (const std::exception& e) {
        Fail("TKjywrInfo.UpdateKjywrInfoByQuery", e);
        return -1;
    }
}

// The shared load behind the three public variants. The condition becomes part of the SQL text, so
// it must be a fixed text with exactly one "?", and the searched value goes in as the parameter.
// Returns 0 when a row was loaded, notFound when there was none, and -1 for every failure.
int TKjywrInfo::UpdateBy(const char* method, const char* condition, const dormath::Param& value, int notFound) {
    svcbase::MethodTrace t(method);
    try {
        // The join starts from the department table, so a company with several departments yields
        // several rows. There is no ORDER BY, and only the first row delivered is loaded.
        std::string sql = std::string(kJoin) + " WHERE " + condition;
        svcbase::DebugLog("SQL:" + sql);
        // A code without a company name is not a registered company.
        sql += " AND t2.KJYWRMC <> ?";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        // The parameters follow the order of the marks: the searched value, then the empty name. A
        // department row without a company row has a NULL name, for which "<>" is not true in SQL,
        // so it is left out too.
        if (!q->OpenSQL(sql, {value, std::string()})) {
            svcbase::LogMessage("[" + std::string(method) + "]" + q->GetLastError());
            errorInfo_->SetError(svc::err::kCompanyQuery, svc::err::kCompanyQueryText);
            return -1;
        }
        if (q->Eof()) {
            // The error is set even when notFound is not -1, so a caller that handles the missing
            // company itself still finds this entry in errorInfo_.
            errorInfo_->SetError(svc::err::kNotRegistered, svc::err::kNotRegisteredText);
            return notFound;
        }
        return UpdateKjywrInfoByQuery(q.get()) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        Fail(method, e);
        return -1;
    }
}

int TKjywrInfo::UpdateByKJYWRID() {
    // Searches by the id already held in kjywrid_, so that must be set first. The result 3 means
    // that no such company was found, which a caller can tell from the -1 of a failure.
    int r = UpdateBy("TKjywrInfo.UpdateByKJYWRID", "t1.KJYWRID = ?", int64_t{kjywrid_}, 3);
    if (r != 0) return r;
    try {
        // The number remembered in the user configuration is that of the hub's current record,
        // read after the load. Without a current record nothing is written and the load still
        // counts as done.
        if (auto cur = globalvars::GetKjywrInfo())
            globalvars::GetUserConfig()->WriteUserValue("SysConfig", "CurrentNSRSBH", cur->GetSWDJZH());
        return 0;
    } catch (const std::exception& e) {
        Fail("TKjywrInfo.UpdateByKJYWRID", e);
        return -1;
    }
}

int TKjywrInfo::UpdateByKJYWRBM(const std::string& kjywrbm) {
    // A missing company and a failed query both return -1 here; the code in errorInfo_ tells them
    // apart, kNotRegistered against kCompanyQuery.
    return UpdateBy("TKjywrInfo.UpdateByKJYWRBM", "t1.KJYWRBM = ?", kjywrbm, -1);
}

int TKjywrInfo::UpdateBySWDJZH(const std::string& swdjzh) {
    return UpdateBy("TKjywrInfo.UpdateBySWDJZH", "t2.NSRSBH = ?", swdjzh, -1);
}

// Asks whether the statement yields at least one row. A failed query also gives false, so false
// alone does not prove that the row is absent. The setError argument governs exceptions only: a
// statement that cannot be opened sets the error in either case.
bool TKjywrInfo::Exists(const char* method, const char* sql, dormath::Params params, bool setError) {
    svcbase::MethodTrace t(method);
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, std::move(params))) {
            svcbase::LogMessage("[" + std::string(method) + "]" + q->GetLastError());
            errorInfo_->SetError(svc::err::kCompanyQuery, svc::err::kCompanyQueryText);
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        if (setError) Fail(method, e);
        else svcbase::LogMessage("[" + std::string(method) + "]" + e.what());
        return false;
    }
}

bool TKjywrInfo::ExistKjywrByKJYWRBM(const std::string& kjywrbm) {
    return Exists("TKjywrInfo.ExistKjywrByKJYWRBM", "SELECT 1 FROM KJYWRXXB WHERE KJYWRBM = ?", {kjywrbm}, false);
}

bool TKjywrInfo::ExistKjywrByKJYWRID(int kjywrid) {
    // The id is looked up in the department table, while the questions by KJYWRBM alone and by tax
    // number go to the company table.
    return Exists("TKjywrInfo.ExistKjywrByKJYWRID", "SELECT 1 FROM KJYWRXXBMFB WHERE KJYWRID = ?",
                  {int64_t{kjywrid}}, false);
}

bool TKjywrInfo::ExistKjywrBySWDJZH(const std::string& swdjzh) {
    return Exists("TKjywrInfo.ExistKjywrBySWDJZH", "SELECT 1 FROM KJYWRXXB WHERE NSRSBH = ?", {swdjzh}, false);
}

bool TKjywrInfo::ExistKjywrByKJYWRBMAndBMBH(const std::string& kjywrbm, const std::string& bmbh,
                                           bool byDepartment) {
    const char* method = "TKjywrInfo.ExistKjywrByKJYWRBMAndBMBH";
    // With byDepartment the row must match the department number and have FBMSBSFQY 1. Otherwise
    // bmbh is ignored and a row of the code with FBMSBSFQY 0 is enough.
    if (byDepartment)
        return Exists(method, "SELECT 1 FROM KJYWRXXBMFB WHERE KJYWRBM = ? AND BMBH = ? AND FBMSBSFQY = ?",
                      {kjywrbm, bmbh, int64_t{1}}, true);
    return Exists(method, "SELECT 1 FROM KJYWRXXBMFB WHERE KJYWRBM = ? AND FBMSBSFQY = ?", {kjywrbm, int64_t{0}},
                  true);
}

// Rebuilds the number on the current code and keeps the suffix from the first dash on. With the
// code "B2", "A1-03" becomes "B2-03" and "A1" becomes "B2"; an empty number stays empty.
std::string TKjywrInfo::StoredDZBSZH() const {
    if (dzbszh_.empty()) return {};
    size_t dash = dzbszh_.find('-');
    return dash == std::string::npos ? kjywrbm_ : kjywrbm_ + dzbszh_.substr(dash);
}

// Writes both rows or neither. Without an open transaction it begins and commits its own; inside a
// caller's transaction it uses a savepoint, and the final commit stays with the caller. Returns 0
// when everything was written, otherwise -1.
int TKjywrInfo::SaveKjywrInfo() {
    svcbase::MethodTrace t("TKjywrInfo.SaveKjywrInfo");
    svc::Ref<svc::IDBMechanism> con;
    // These record what was really started, because undo may reverse only that. If creating the
    // savepoint fails, both stay false and the caller's transaction is left alone.
    bool own = false, savepoint = false;
    // Undoes every statement of this save, also inside a caller's
    // transaction (through a savepoint), so the old rows stay whole.
    auto undo = [&] {
        // Runs on failure paths, also from inside a catch block, so its own exceptions are logged
        // and go no further; the error already reported stays the one the caller sees.
        try {
            // The transaction may already have ended when the failure is noticed, for instance
            // during the commit, so this asks before rolling back.
            if (own && con && con->InTransaction()) con->Rollback();
            if (savepoint) {
                auto cmd = con->NewCommand();
                // ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE after it
                // removes it, so that no open savepoint remains in the caller's transaction.
                cmd->ExecSQL("ROLLBACK TO KJYWR_SAVE");
                cmd->ExecSQL("RELEASE KJYWR_SAVE");
            }
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TKjywrInfo.SaveKjywrInfo]") + e.what());
        }
    };
    try {
        con = globalvars::GetDKDJConnection();
        // Must be asked before BeginTrans, since afterwards the connection reports a transaction
        // in both cases.
        own = !con->InTransaction();
        if (own) con->BeginTrans();
        else if (!(savepoint = con->NewCommand()->ExecSQL("SAVEPOINT KJYWR_SAVE")))
            throw std::runtime_error(con->GetLastError());
        std::vector<std::string> otherCodes;
        // The order matters: the first call collects the old codes that the second one moves. If
        // the first fails, the second does not run.
        if (SaveKJYWRZB(*con, otherCodes) && SaveKJYWRFB(*con, otherCodes)) {
            if (own) con->Commit();
            else if (!con->NewCommand()->ExecSQL("RELEASE KJYWR_SAVE")) throw std::runtime_error(con->GetLastError());
            return 0;
        }
        // No error is set here because the two helpers have already reported theirs.
        undo();
        return -1;
    } catch (const std::exception& e) {
        // The failure is recorded first and the statements are undone afterwards.
        Fail("TKjywrInfo.SaveKjywrInfo", e);
        undo();
        return -1;
    }
}

// Replaces the company row by deleting and inserting, and fills otherCodes on the way. It must run
// inside the transaction of SaveKjywrInfo, as a failure between the two statements would otherwise
// leave the company without its row.
bool TKjywrInfo::SaveKJYWRZB(svc::IDBMechanism& con, std::vector<std::string>& otherCodes) {
    svcbase::MethodTrace t("TKjywrInfo.SaveKJYWRZB");
    auto failed = [&](const std::string& sql) {
        svcbase::LogMessage("TKjywrInfo.SaveKJYWRZB SQL EXECUTE ERROR: " + sql);
        errorInfo_->SetError(svc::err::kKjywrSave, svc::err::kKjywrSaveText);
        return false;
    };
    try {
        // Other codes of the same registered company (same DJXH): the rows
        // of a tax number that changed.
        const char* others = "SELECT KJYWRBM FROM KJYWRXXB WHERE (DJXH = ? AND DJXH <> ?) AND KJYWRBM <> ?";
        auto q = con.NewQuery();
        // This must come before the delete below, which removes these rows. An empty DJXH matches
        // nothing because of "DJXH <> ?", so companies without one are not taken for the same
        // company.
        if (!q->OpenSQL(others, {djxh_, std::string(), kjywrbm_})) return failed(others);
        for (; !q->Eof(); q->Next()) otherCodes.push_back(q->GetFields()->FieldByName("KJYWRBM")->AsString());
        // The reading query is closed before the same table is changed.
        q->Close();

        auto cmd = con.NewCommand();
        const char* del = "DELETE FROM KJYWRXXB WHERE (DJXH = ? AND DJXH <> ?) OR KJYWRBM IN (?, ?)";
        // Removes the rows with the same DJXH together with those of the current and the former
        // code. For DJXH "D1", code "B" and former code "A", a row goes if it has D1 or if its
        // code is A or B.
        if (!cmd->ExecSQL(del, {djxh_, std::string(), kjywrbm_, kjywrbmOld_})) return failed(del);

        // Name and value stand together in one pair, so the column list and the parameters cannot
        // get out of step when a column is added or removed.
        std::vector<std::pair<const char*, dormath::Param>> cols = {
            {"KJYWRBM", kjywrbm_},
            {"KJYWRMC", kjywrmc_},
            {"DZBSZH", StoredDZBSZH()},
            {"NSRSBH", swdjzh_},
            {"ZGSWJG", zgswjg_},
            {"YZBM", yzbm_},
            {"DZ", lxdz_},
            {"DH", lxdh_},
            {"DZXX", dzxx_},
            {"CWFZR", cwfzr_},
            {"FRDB", frdb_},
            {"DJZCLX", jjlx_},
            {"JJLXMC", jjlxmc_},
            {"HY", hydm_},
            {"HYMC", hymc_},
            {"ASPZCM", std::string()},
            {"GSGBZE", GetGSGBZE().ToString(2)},
            {"GXSJ", StoredStamp(svcbase::Now())},
            {"GXBZ", int64_t{1}},
            {"ZGSWJGMC", zgswjgmc_},
            {"XJHZBZ", xjhzbz_},
            {"DJXH", djxh_},
            {"DWLSGX_DM", dwlsgxDm_},
            {"ZGSWSKFJ_DM", zgswskfjDm_},
            {"SSGLY_DM", ssglyDm_},
            {"BSRXM", bsrxm_},
            {"SFTDHY", std::string(sftdhy_ ? "1" : "0")},
            {"XSJGDM", xsjgdm_},
            {"NJBABZ", int64_t{njbabz_}},
            {"NJLQBABZ", int64_t{njlqbabz_}},
            {"SWGLM", swglm_},
            {"KJYWRID", int64_t{kjywrid_}},
            {"DLB_LXR", lxr_},
            {"DLB_QQ", qqhm_},
            {"DLB_BZ", bz_},
            {"SFZDGS", Flag(sfzdgs_)},
            {"SBMS", int64_t{sbms_}},
            {"YXBZ", Flag(yxbz_)},
            {"DJXHGHBZ", int64_t{djxhghbz_}},
            {"FBMSBBABZ", int64_t{fbmsbbabz_}},
            {"SFTFDW", int64_t{sftfdw_}},
            {"ZGSWSKFJ_MC", zgswskfjMc_},
            {"KZZTDJLX_DM", kzztdjlxDm_},
            {"KZZTDJLX_MC", kzztdjlxMc_},
            {"DJRQ", StoredStamp(djrq_)},
            {"ZCLY", int64_t{zcly_}},
            {"YHM", yhm_},
            {"JDXZDM", jdxzdm_},
            {"SFSSGS", Flag(GetSFSS())},
            {"REGISTETIME", StoredStamp(registeTime_)},
        };
        // Left out when there is no former code, so the column then takes the default of the
        // table.
        if (!kjywrbmOld_.empty()) cols.push_back({"KJYWRBM_OLD", kjywrbmOld_});
        std::string names;
        dormath::Params values;
        for (auto& [name, value] : cols) {
            if (!names.empty()) names += ",";
            names += name;
            values.push_back(value);
        }
        // Only column names from the fixed list above enter the SQL text; the values are bound.
        // Marks takes its count from the same vector, so the marks and the parameters agree in
        // number.
        std::string ins = "INSERT INTO KJYWRXXB(" + names + ") VALUES(" + Marks(values.size()) + ")";
        if (!cmd->ExecSQL(ins, std::move(values))) return failed(ins);
        return true;
    } catch (const std::exception& e) {
        Fail("TKjywrInfo.SaveKJYWRZB", e);
        return false;
    }
}

// Brings the department table in line with the company row just written: first the rows of other
// codes, then the row of this id. It relies on otherCodes from SaveKJYWRZB and on the transaction
// of SaveKjywrInfo.
bool TKjywrInfo::SaveKJYWRFB(svc::IDBMechanism& con, const std::vector<std::string>& otherCodes) {
    svcbase::MethodTrace t("TKjywrInfo.SaveKJYWRFB");
    auto failed = [&](const std::string& sql) {
        svcbase::LogMessage("TKjywrInfo.SaveKJYWRFB SQL EXECUTE ERROR: " + sql);
        errorInfo_->SetError(svc::err::kKjywrSave, svc::err::kKjywrSaveText);
        return false;
    };
    try {
        auto cmd = con.NewCommand();
        if (!otherCodes.empty()) {
            // The department rows of the old codes move to the new code.
            std::string in = "(" + Marks(otherCodes.size()) + ")";
            dormath::Params codes(otherCodes.begin(), otherCodes.end());
            // Suppose the new code is B and the other code is A. If id 7 has rows under both, its
            // A row is deleted here; id 8, with a row under A only, is kept and moved to B by the
            // update. Without this delete the update would leave id 7 with two rows under B.
            std::string del =
                "DELETE FROM KJYWRXXBMFB WHERE KJYWRID IN (SELECT KJYWRID FROM KJYWRXXBMFB GROUP BY KJYWRID "
                "HAVING COUNT(KJYWRID) > 1) AND KJYWRBM IN " + in;
            // The codes are passed as a copy because the update below needs them again.
            if (!cmd->ExecSQL(del, codes)) return failed(del);
            std::string upd = "UPDATE KJYWRXXBMFB SET KJYWRBM = ? WHERE KJYWRBM IN " + in;
            // The new code comes first since its mark stands in SET, ahead of those in the IN
            // list.
            dormath::Params updValues{kjywrbm_};
            updValues.insert(updValues.end(), codes.begin(), codes.end());
            if (!cmd->ExecSQL(upd, std::move(updValues))) return failed(upd);
        }
        const char* del = "DELETE FROM KJYWRXXBMFB WHERE KJYWRID = ?";
        // Clears this id under whatever code it was stored, so that the insert below leaves one
        // row for it.
        if (!cmd->ExecSQL(del, {int64_t{kjywrid_}})) return failed(del);
        const char* ins =
            "INSERT OR REPLACE INTO KJYWRXXBMFB(KJYWRBM, KJYWRID, FBMSBSFQY, BMBH, BMMC, SBMS, BZ, YXBZ) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
        if (!cmd->ExecSQL(ins, {kjywrbm_, int64_t{kjywrid_}, Flag(fbmsbsfqy_), bmbh_, bmmc_, int64_t{sbms_}, bz_,
                                Flag(yxbz_)}))
            return failed(ins);
        auto hub = globalvars::GetGlobalVars();
        // A record saved with YXBZ false is a deregistration; its row stays in the table with the
        // flag at 0, and the event goes to the hub's log.
        if (!yxbz_) hub->WriteDKDJLog(svcbase::Format("用户注销企业：税号[%s]，企业ID[%d]", kjywrbm_, kjywrid_));
        if (auto cur = globalvars::GetKjywrInfo()) {
            // From here on only the log text is chosen. For the current company a line is written
            // only when its code differs from the saved one; for another company YXBZ selects the
            // wording.
            if (cur->GetKJYWRID() == kjywrid_) {
                if (cur->GetKJYWRBM() != kjywrbm_)
                    svcbase::LogMessage(
                        svcbase::Format("企业税号由【%s】更换为【%s】", cur->GetKJYWRBM(), kjywrbm_));
            } else if (yxbz_) {
                svcbase::LogMessage(svcbase::Format("新增企业：企业ID【%d】，税号【%s】。", kjywrid_, kjywrbm_));
            } else {
                svcbase::LogMessage(svcbase::Format("注销企业：企业ID【%d】，税号【%s】。", kjywrid_, kjywrbm_));
            }
        }
        return true;
    } catch (const std::exception& e) {
        Fail("TKjywrInfo.SaveKJYWRFB", e);
        return false;
    }
}

// An unchanged value returns 0 without touching the database. A new one is set on the record and
// saved with all other fields, so unsaved changes to those are written as well.
int TKjywrInfo::UpdateXSJGDM(const std::string& value) {
    svcbase::MethodTrace t("TKjywrInfo.UpdateXSJGDM");
    if (xsjgdm_ == value) return 0;
    xsjgdm_ = value;
    return SaveKjywrInfo() == 0 ? 0 : -1;
}

// Pairs the fields with the names that the portal uses for a company's base data, ready for
// PortalText.
TKjywrInfo::PortalData TKjywrInfo::BaseData() {
    PortalData d = {{"QYMC", kjywrmc_}, {"FDDBRMC", frdb_}, {"CWFZR", cwfzr_}, {"ZCDZ", lxdz_},
                    {"YZBM", yzbm_},    {"EMAIL", dzxx_},   {"QYDHHM", lxdh_},  {"HYDM", hydm_},
                    {"HYMC", hymc_}};
    // The key is sent only when a DJXH is held, so no blank value goes over for it.
    if (!djxh_.empty()) d.push_back({"QYDJXH", djxh_});
    return d;
}

TKjywrInfo::PortalData TKjywrInfo::LocalTaxData() {
    // The listed-company flag of the current withholding agent goes over as
    // it is held: true gives "1".
    auto cur = globalvars::GetKjywrInfo();
    // Without a current record this object answers for itself.
    bool listed = cur ? cur->GetSFSS() : GetSFSS();
    // The period is read by property name through the general object interface; if the service
    // does not offer that interface, SBYF goes over empty.
    auto sb = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSBInfo());
    return PortalData{{"QYID", std::to_string(kjywrid_)},
            {"KJYWRMC", kjywrmc_},
            {"KJYWRBM", kjywrbm_},
            {"NSRSBH", swdjzh_},
            {"ZGSWJG", zgswjg_},
            {"ZGSWJGMC", zgswjgmc_},
            {"YZBM", yzbm_},
            {"DZ", lxdz_},
            {"DH", lxdh_},
            {"DZXX", dzxx_},
            {"CWFZR", cwfzr_},
            {"FRDB", frdb_},
            {"DJZCLX", jjlx_},
            {"DJZCLXMC", jjlxmc_},
            {"HY", hydm_},
            {"HYMC", hymc_},
            {"SBYF", sb ? sb->GetPropTextByName("KJYF") : std::string()},
            {"GSGBZE", GetGSGBZE().ToPlainString()},
            {"GXSJ", StoredStamp(svcbase::Now())},
            {"GXBZ", "0"},
            {"SFSS", listed ? "1" : "0"}};
}

// Writes the base data in any case, and changes the company's tax number only if the parameter
// text carries QYSBH_CHANGE with the value "1". The number change is not tried when the first
// write fails.
int TKjywrInfo::DoCallBackToWriteQYJCXX(const std::string& params) {
    svcbase::MethodTrace t("TKjywrInfo.DoCallBackToWriteQYJCXX");
    try {
        auto pm = globalvars::GetPlatformManager();
        std::string change = globalvars::GetBaseFuncs()->GetParamValue(params, "QYSBH_CHANGE");
        if (!pm->WriteCompanyBaseData(pm->GetCurrentCompanyKey(), PortalText(BaseData()))) {
            errorInfo_->SetError(kWriteBackFailed, "回写企业信息失败！");
            return -1;
        }
        if (change == "1") {
            // The portal changes its company's number and then closes the program.
            const std::string oldNumber = pm->GetCurrentCompanyCode();
            const std::string newNumber = swdjzh_;
            auto hub = globalvars::GetGlobalVars();
            auto ui = hub->GetUIService();
            ui->ShowWaitView("");
            ui->ShowMessage(svcbase::Format(svc::kTaxNumberChangeNotice, oldNumber, newNumber));
            // Goes in with an option and comes back with the result: on failure the reason is read
            // from it under ResultMsgStr.
            std::string answer = "ignoreNgHzErr=1 ";
            if (pm->StartChangeNsrsbhTool(oldNumber, newNumber, answer) != 0) {
                svcbase::LogMessage("[TKjywrInfo.DoCallBackToWriteQYJCXX]纳税人识别号变更失败：" +
                                    globalvars::GetBaseFuncs()->GetParamValue(answer, "ResultMsgStr"));
                errorInfo_->SetError(kWriteBackFailed, "回写企业信息失败！");
                // The wait view opened above must be hidden on this return as well as after
                // success.
                ui->HideWaitView();
                return -1;
            }
            ui->HideWaitView();
            // Logged only once the portal has accepted the change.
            hub->WriteDKDJLog(svcbase::Format("企业税号由[%s]修改为[%s]", oldNumber, newNumber));
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TKjywrInfo.DoCallBackToWriteQYJCXX", e);
        return -1;
    }
}

// Sends the local tax data of the portal's current company. Unlike the base data step it takes no
// parameters and changes no number.
int TKjywrInfo::DoCallBackToWriteQYDSXX() {
    svcbase::MethodTrace t("TKjywrInfo.DoCallBackToWriteQYDSXX");
    try {
        auto pm = globalvars::GetPlatformManager();
        if (!pm->WriteCompanyTaxOfficeData(pm->GetCurrentCompanyKey(), PortalText(LocalTaxData()))) {
            errorInfo_->SetError(kLocalWriteBackFailed, "回写地税信息失败！");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TKjywrInfo.DoCallBackToWriteQYDSXX", e);
        return -1;
    }
}

// Runs the two write-backs in order and stops at the first failure. Nothing is taken back: if the
// second step fails, the base data, and a number change if one was asked for, remain in the
// portal.
int TKjywrInfo::CallBackToWriteKjywInfo(const std::string& params) {
    svcbase::MethodTrace t("TKjywrInfo.CallBackToWriteKjywInfo");
    if (DoCallBackToWriteQYJCXX(params) != 0) return -1;
    if (DoCallBackToWriteQYDSXX() != 0) return -1;
    return 0;
}

}  // namespace globevault
