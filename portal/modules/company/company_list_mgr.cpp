// The company list managers: loading an operator's companies from the
// account service by edition and role, filtering them, the extra columns of
// the sub-applications, and the list the server sent at login.
#include "portal/modules/company/company_list_mgr.h"

#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/company/company_othinfo_mgr.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/infra/company_list_json.h"
#include "portal/modules/security/privilege_interface_mgr.h"

namespace keelhub {

namespace {

std::string ClUpper(const std::string& text) { return winsys::AsciiUpper(text); }

// Substring search after upper-casing both sides, so "ab12" is found in "91AB1234". An empty
// filter is found in any field.
bool ClContains(const std::string& field, const std::string& filter) {
    return ClUpper(field).find(ClUpper(filter)) != std::string::npos;
}

// A text longer than maxBytes (GBK) keeps its first keepBytes.
std::string ClCut(const std::string& text, size_t maxBytes, size_t keepBytes) {
    // The limit and the kept length are separate: with 199 and 99, a text of 199 bytes stays whole
    // while one of 200 bytes is reduced to at most 99.
    return winsys::GbkLength(text) > maxBytes ? winsys::CutToGbkBytes(text, keepBytes) : text;
}

// The first count characters (code points) of a UTF-8 text.
std::string ClFirstChars(const std::string& text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; i < text.size() && n < count; ++n) {
        // Steps over a lead byte and then its continuation bytes (those of the form 10xxxxxx), so
        // a character is never split. For "A税B" and a count of 2, i goes from 0 to 1 to 4, and
        // four bytes are returned.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

}  // namespace

// Lets the derived login list build its base part without asking the account service for a main id
// or for companies.
TCompanyListMgr::TCompanyListMgr(NoLoadTag) {}

TCompanyListMgr::TCompanyListMgr(const std::string& operatorCode, const std::string& roleCode,
                                 const std::string& mainID, bool loadNow, bool withDetails, bool wholeListRequest)
    : operatorCode_(operatorCode), roleCode_(roleCode), mainID_(mainID), withDetails_(withDetails) {
    companyMgr_ = std::make_unique<TCompanyMgr>();
    // A request for the whole list is honoured only if the user configuration does not set
    // AgencyType to "1"; otherwise loading goes by the main id.
    wholeList_ = wholeListRequest && GetUserConfigParam("SysCofig", "AgencyType", "") != "1";
    const std::string edition = basalt::GetAppVerTypeCode();
    // An id handed in by the caller is used as it is. An empty one is looked up: the first
    // agency's qyid for edition "100" or when the whole list was not requested, or the first
    // accounting entry's userID for edition "50". Other editions asking for the whole list skip
    // the look-up, and result stays 0.
    if (mainID_.empty()) {
        std::string list, params;
        auto account = GetOrvixAccountImp();
        int result = 0;
        if (edition == "100" || !wholeListRequest) {
            result = account->GetAgentList(list, params);
            if (result == 0) mainID_ = FirstJsonArrayMember(list, "qyid");
        } else if (edition == "50") {
            result = account->GetAccountingList(list, params);
            if (result == 0) mainID_ = FirstJsonArrayMember(list, "userID");
        }
        if (result != 0) {
            // Construction goes on after a failed look-up. The flag and the text are kept so that
            // a later load by main id can report this cause.
            mainIDUnknown_ = true;
            lastError_ = portal::GetFuncParamsValue(params, "ResultMsgStr");
        }
    }
    // The value 6 serves twice: as the default for a missing setting and as the fallback for a
    // text that is not a number.
    queryLength_ = winsys::StrToIntDef(basalt::GetSysConfigParam("SysCofig", "QueryLengthToSwithCompany", "6"), 6);
    // While the constructor runs, this reaches the class's own LoadCompanies even if a derived
    // class has an override. The members it reads are set above, so it has to come last.
    if (loadNow) LoadCompanies();
}

TCompanyListMgr::~TCompanyListMgr() = default;

// The list keeps ownership. The pointer ends with its record, so do not hold it across Clear,
// LoadCompanies or RemoveCompany. An index outside 0 to GetCount()-1 gives null.
portal::TCompanyAllInfo* TCompanyListMgr::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return records_[static_cast<size_t>(index)].get();
}

void TCompanyListMgr::Clear() { records_.clear(); }

// Asks the account service and not the loaded records, so the number can differ from GetCount().
// With byID it counts for the given id, otherwise all companies of type "10" and id is ignored.
int TCompanyListMgr::GetCompanyCount(bool byID, const std::string& id) {
    try {
        std::string params;
        if (byID) {
            params = portal::SetFuncParamsValue(params, "ID", id);
            params = portal::SetFuncParamsValue(params, "OpType", "1");
        } else {
            params = portal::SetFuncParamsValue(params, "qyType", "10");
            params = portal::SetFuncParamsValue(params, "OpType", "0");
        }
        if (GetOrvixAccountImp()->GetCompanyNum(params) != 0) return 0;
        int64_t count = 0;
        // A missing or non-numeric qyNum gives 0, as do a refused call and an exception, so 0 does
        // not prove that there are no companies.
        return winsys::TryStrToInt64(portal::GetFuncParamsValue(params, "qyNum"), count) ? static_cast<int>(count)
                                                                                         : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool TCompanyListMgr::LoadFromAccount(std::vector<std::unique_ptr<portal::TCompanyAllInfo>>& records,
                                      const std::string& excludedID, const std::vector<std::string>* allowedIDs) {
    const std::string edition = basalt::GetAppVerTypeCode();
    auto account = GetOrvixAccountImp();
    std::string json, params;
    int result;
    // Edition "100" goes by the main id even when the whole list was asked for. On the whole-list
    // path edition "50" sends no qyType, while the others restrict the answer to type "10".
    if (edition != "100" && wholeList_) {
        if (edition != "50") params = portal::SetFuncParamsValue("", "qyType", "10");
        result = account->GetCompanyList(json, params);
    } else {
        // The unknown main id matters only on this path, since the whole-list request does not use
        // it. The error kept from the constructor is preferred over the general text.
        if (mainIDUnknown_) {
            if (lastError_.empty()) lastError_ = "账户数据无法读取";
            return false;
        }
        result = account->GetAgentCompanyList(mainID_, json, params);
    }
    if (result != 0) {
        lastError_ = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (lastError_.empty()) lastError_ = "账户数据无法读取";
        return false;
    }
    for (const TJsonRow& row : JsonArrayRows(json)) {
        auto v = [&](const char* key) { return JsonRowValue(row, key); };
        const std::string qyid = v("qyid");
        if (!excludedID.empty() && qyid == excludedID) continue;
        // Companies without a tax number are left out, so no loaded record has an empty one from
        // the service.
        if (v("nsrsbh").empty()) continue;
        // A null pointer means no restriction, whereas an empty list lets nothing through: a role
        // without granted companies ends with an empty but successful load.
        if (allowedIDs) {
            bool allowed = false;
            for (const auto& id : *allowedIDs)
                if (winsys::SameText(id, qyid)) allowed = true;
            if (!allowed) continue;
        }
        auto rec = std::make_unique<portal::TCompanyAllInfo>();
        auto& b = rec->main.base;
        b.QYID.Set(qyid);
        b.QYSBH.Set(v("nsrsbh"));
        const std::string qymc = v("qymc");
        // Names under 80 GBK bytes are kept whole; longer ones are cut by characters. Forty
        // Chinese characters take 80 bytes and become 39 characters, or 78 bytes. An 80-letter
        // ASCII name is also cut to 39 characters.
        b.QYMC.Set(winsys::GbkLength(qymc) < 80 ? qymc : ClFirstChars(qymc, 39));
        b.XZQHDM.Set(v("ssdxzqhdm"));
        // Without details just the id, tax number, name and area code are filled, and the fields
        // below stay as the record was created.
        if (withDetails_) {
            b.QYDJXH.Set(v("djxh"));
            b.SWDJZH.Set(v("swdjzh"));
            b.FDDBRMC.Set(v("fddbrmc"));
            b.CWFZR.Set(v("cwfzr"));
            b.CWFZRLXHM.Set(v("cwfzrlxhm"));
            b.CWFZRBGDH.Set(v("cwfzrbgdh"));
            b.BSY.Set(v("bsy"));
            b.BSYLXHM.Set(v("bsylxhm"));
            b.BSYBGDH.Set(v("bsybgdh"));
            b.JYDXZQHDM.Set(v("jydxzqhdm"));
            b.YYDZ.Set(ClCut(v("yydz"), 199, 99));
            b.ZCDZ.Set(ClCut(v("zcdz"), 199, 99));
            b.YZBM.Set(v("postCode"));
            b.EMAIL.Set(v("email"));
            b.QYDHHM.Set(v("lxdh"));
            b.QYCZHM.Set(v("czhm"));
            b.HYDM.Set(v("hydldm"));
            b.HYMC.Set(v("hymc"));
        }
        records.push_back(std::move(rec));
        // Edition "10" holds a single company. The stop comes after a record was added, so rows
        // skipped by the tests above do not use up that one place.
        if (edition == "10") break;
    }
    return true;
}

bool TCompanyListMgr::LoadCompanies() {
    Clear();
    // The look-up error from the constructor must survive here, because LoadFromAccount reports it
    // again for an unknown main id. Any other text is left from an earlier load and is dropped.
    if (!mainIDUnknown_) lastError_.clear();
    const std::string edition = basalt::GetAppVerTypeCode();
    // Built-in roles and edition "10" get the companies unfiltered; every other role is limited to
    // the ids granted to it in the portal tables.
    if (IsBuiltInRole(roleCode_, true) || edition == "10") {
        loaded_ = LoadFromAccount(records_, "", nullptr);
    } else {
        std::vector<std::string> allowed;
        // The role query runs first, and if it fails the account service is not asked. A query
        // error must not be taken for an unrestricted role.
        loaded_ = LoadRoleCompanyIds(allowed, lastError_) && LoadFromAccount(records_, "", &allowed);
    }
    if (!loaded_) Clear();
    return loaded_;
}

bool TCompanyListMgr::ProcessOtherInfo(TCompanyOthinfoMgr* mgr) {
    if (!mgr) return false;
    basalt::WriteDebugLog("Length(CompanyOthinfo.BusinessArr)=" + std::to_string(mgr->BusinessArr().size()));
    if (mgr->BusinessArr().empty()) return false;
    TLoginOtherInfoList work;
    work.reserve(records_.size());
    // Entries are requested in the order of records_, because the results are later matched to the
    // records by position alone.
    for (const auto& rec : records_) mgr->AddLoginOtherInfo(rec->main.base.QYSBH.Get(), work);
    basalt::WriteDebugLog("doBusiness");
    mgr->FillLoginOtherInfos(work);
    basalt::WriteDebugLog("doBusiness end " + std::to_string(records_.size()));
    // Bounded by both sizes, so records without a matching work entry keep their OtherInfo. Each
    // record takes five values.
    for (size_t i = 0; i < records_.size() && i < work.size(); ++i)
        for (int c = 0; c < 5; ++c) records_[i]->OtherInfo[c].Set(work[i].values[c]);
    return false;
}

// Both filters have to match, and an empty one always does. The tax number and the name are each
// searched for a part of the text, not compared whole.
bool TCompanyListMgr::MatchCompany(const portal::TCompanyAllInfo& rec, const std::string& taxFilter,
                                   const std::string& nameFilter) {
    const bool taxOk = taxFilter.empty() || ClContains(rec.main.base.QYSBH.Get(), taxFilter);
    const bool nameOk = nameFilter.empty() || ClContains(rec.main.base.QYMC.Get(), nameFilter);
    return taxOk && nameOk;
}

bool TCompanyListMgr::QueryCompanies(std::vector<portal::TCompanyAllInfo*>* out, const std::string& taxFilter,
                                     const std::string& excludedID, const std::string& nameFilter) const {
    if (!out) return false;
    out->clear();
    // Trimmed first, so a filter of blanks alone becomes empty and restricts nothing.
    const std::string tax = winsys::Trim(taxFilter), name = winsys::Trim(nameFilter);
    for (const auto& rec : records_) {
        if (!excludedID.empty() && winsys::SameText(excludedID, rec->main.base.QYID.Get())) continue;
        // Hands out pointers to records the list still owns; they are valid only until those
        // records are removed or reloaded.
        if (MatchCompany(*rec, tax, name)) out->push_back(rec.get());
    }
    return true;
}

bool TCompanyListMgr::GetCompanyBaseList(std::vector<portal::TCompanyBaseInfo>& out, const std::string& taxFilter,
                                         const std::string& excludedID, const std::string& nameFilter) const {
    out.clear();
    std::vector<portal::TCompanyAllInfo*> found;
    // The result can be ignored: QueryCompanies fails only for a null output, and the address of a
    // local vector is never null.
    QueryCompanies(&found, taxFilter, excludedID, nameFilter);
    // Copies the base records, so the output, unlike that of QueryCompanies, stays usable after
    // the list is cleared or reloaded.
    for (const auto* rec : found) out.push_back(rec->main.base);
    return true;
}

bool TCompanyListMgr::FilterCompanies(std::vector<portal::TCompanyMainInfo>& out, const std::string& taxFilter,
                                      const std::string& excludedID, const std::string& nameFilter) const {
    out.clear();
    std::vector<portal::TCompanyAllInfo*> found;
    QueryCompanies(&found, taxFilter, excludedID, nameFilter);
    for (const auto* rec : found) out.push_back(rec->main);
    return true;
}

// Drops the first record with that id from memory alone; the account service and the portal tables
// are not touched. An unknown id changes nothing.
void TCompanyListMgr::RemoveCompany(const std::string& qyid) {
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        if (winsys::SameText((*it)->main.base.QYID.Get(), qyid)) {
            records_.erase(it);
            // Erasing invalidates the iterator, so the loop must end here and not advance it.
            return;
        }
    }
}

bool TCompanyListMgr::LoadRoleCompanyIds(std::vector<std::string>& ids, std::string& error) const {
    ids.clear();
    // Follows the role (JS_DM) to its permissions and through the map rows of type "10", where
    // KZDM holds a company id. A company granted by two permissions appears twice, which does no
    // harm because the ids are only tested for membership.
    const std::string sql =
        "SELECT t2.* FROM Orvix_ROLEPRMS t1, Orvix_QYKZXX t2, Orvix_PRMSMAP t3 WHERE t3.PRMS_DM=t1.PRMS_DM AND "
        "t2.QYID=t3.KZDM AND t1.JS_DM=? AND t3.PRMS_TYPE=?";
    TSimAdoQuery query;
    if (!ExecSimAdoQuery("MainAppCon", sql, query, error, true, {roleCode_, std::string("10")})) return false;
    for (; !query.Eof(); query.Next()) ids.push_back(query.FieldByName("QYID")->AsString());
    return true;
}

// ----- the login company list -------------------------------------------

TCompanySvrListMgr::TCompanySvrListMgr() : TCompanyListMgr(NoLoadTag{}) {
    // The server's JSON has to be read before the records can be built from it. If it cannot be
    // converted, the object still exists but holds no records.
    if (LoadServerCompanyJson()) LoadCompanies();
}

bool TCompanySvrListMgr::LoadServerCompanyJson() {
    std::string json = basalt::GetMainFrameDataVO()->getStringParameter("onLineLoinQyList", "");
    // The text from the main-frame bag has priority; the file under Data is read only when the bag
    // has none.
    if (json.empty()) {
        const std::string file = winsys::ToNativePath(basalt::GetAppPath() + "Data/loginQylist.json");
        if (winsys::FileExists(file)) winsys::ReadFileBytes(file, json);
    }
    if (!portal::JsonToCompanyAllInfoList(json, serverList_)) {
        basalt::WriteDebugLog("服务端企业列表格式转化失败 QyJson: " + json);
        return false;
    }
    return true;
}

bool TCompanySvrListMgr::LoadCompanies() {
    Clear();
    if (serverList_.empty()) return false;
    records_.reserve(serverList_.size());
    // The records are copies, so RemoveCompany leaves serverList_ intact and another LoadCompanies
    // brings the removed company back.
    for (const auto& rec : serverList_) records_.push_back(std::make_unique<portal::TCompanyAllInfo>(rec));
    return true;
}

// Both parameters are ignored: the count is that of the records held, without a service call.
int TCompanySvrListMgr::GetCompanyCount(bool, const std::string&) { return GetCount(); }

bool TCompanySvrListMgr::ProcessOtherInfo(TCompanyOthinfoMgr*) { return true; }

// ----- relations of the agency edition -------------------------------------

void AssignUserCompanies(TCompanyListMgr* list, const std::string& qyid) {
    // These relations are kept for edition "100" only, and they need a logged-in user id;
    // otherwise the function returns without calling the service.
    if (basalt::GetAppVerTypeCode() != "100") return;
    const std::string userID = basalt::GetUserInfoVO()->getStringParameter("USERID", "");
    if (userID.empty()) return;
    auto account = GetOrvixAccountImp();
    auto relation = [&](const std::string& id) {
        std::string p = portal::SetFuncParamsValue("", "userid", userID);
        return portal::SetFuncParamsValue(p, "qyid", id);
    };
    if (!qyid.empty()) {
        // Two separate parameter strings are built because each call takes its string by reference
        // and may write its answer into it.
        std::string del = relation(qyid), add = relation(qyid);
        // The old relation is removed before the new one is added; the reverse order would delete
        // what was just added. The result is not checked, so the add runs whatever the delete
        // returned.
        account->DelUserGX(del);
        account->AddUserGX(add);
        return;
    }
    // With no single company given, relations are added for each record in the list without
    // deleting any first. A null list means there is nothing to do.
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i) {
        std::string add = relation(list->GetItem(i)->main.base.QYID.Get());
        account->AddUserGX(add);
    }
}

}  // namespace keelhub
