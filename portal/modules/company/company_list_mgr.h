// The company lists an operator works with: TCompanyListMgr loads them from
// the account service (narrowed by edition and role, filtered by tax number
// and name); TCompanySvrListMgr fills the same records from the company list
// the server sent at login.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/company_records.h"

namespace keelhub {

class TCompanyMgr;
class TCompanyOthinfoMgr;

class TCompanyListMgr {
public:
    // mainID empty: the first agency's id (agency edition, or no whole-list
    // request), else in edition "50" the first accounting user's id.
    TCompanyListMgr(const std::string& operatorCode, const std::string& roleCode, const std::string& mainID,
                    bool loadNow, bool withDetails, bool wholeListRequest);
    virtual ~TCompanyListMgr();
    TCompanyListMgr(const TCompanyListMgr&) = delete;
    TCompanyListMgr& operator=(const TCompanyListMgr&) = delete;

    // The account service's company count ("qyNum"); 0 on any failure.
    virtual int GetCompanyCount(bool byID, const std::string& id);
    // False with LastError when the account service or the role's grants
    // could not be read (the records then are no count of anything).
    virtual bool LoadCompanies();
    bool Loaded() const { return loaded_; }
    const std::string& LastError() const { return lastError_; }
    // Fills the records' five extra-column texts from the column manager.
    virtual bool ProcessOtherInfo(TCompanyOthinfoMgr* mgr);

    // Appends the account service's companies to records (see the edition
    // rules); allowedIDs null means every company.
    bool LoadFromAccount(std::vector<std::unique_ptr<portal::TCompanyAllInfo>>& records,
                         const std::string& excludedID, const std::vector<std::string>* allowedIDs);
    void Clear();
    int GetCount() const { return static_cast<int>(records_.size()); }
    // The record at index (owned by the list until the next load); null
    // outside 0..count-1.
    portal::TCompanyAllInfo* GetItem(int index) const;
    const std::string& MainID() const { return mainID_; }
    int QueryLength() const { return queryLength_; }

    static bool MatchCompany(const portal::TCompanyAllInfo& rec, const std::string& taxFilter,
                             const std::string& nameFilter);
    bool QueryCompanies(std::vector<portal::TCompanyAllInfo*>* out, const std::string& taxFilter,
                        const std::string& excludedID, const std::string& nameFilter) const;
    bool GetCompanyBaseList(std::vector<portal::TCompanyBaseInfo>& out, const std::string& taxFilter,
                            const std::string& excludedID, const std::string& nameFilter) const;
    bool FilterCompanies(std::vector<portal::TCompanyMainInfo>& out, const std::string& taxFilter,
                         const std::string& excludedID, const std::string& nameFilter) const;
    void RemoveCompany(const std::string& qyid);
    // Company ids granted to the role (Orvix_ROLEPRMS); false with the
    // reason in error when they could not be read.
    bool LoadRoleCompanyIds(std::vector<std::string>& ids, std::string& error) const;

protected:
    struct NoLoadTag {};
    // For the server list: no company manager, role or edition settings.
    explicit TCompanyListMgr(NoLoadTag);

    std::string operatorCode_;
    std::string roleCode_;
    std::string mainID_;
    bool withDetails_ = false;
    bool wholeList_ = false;
    int queryLength_ = 6;
    std::vector<std::unique_ptr<portal::TCompanyAllInfo>> records_;
    std::unique_ptr<TCompanyMgr> companyMgr_;
    bool loaded_ = false;
    std::string lastError_;
    // The main entity's id could not be looked up: a list read now would
    // be another entity's (or none).
    bool mainIDUnknown_ = false;
};

class TCompanySvrListMgr : public TCompanyListMgr {
public:
    // Loads the login company list (main-frame "onLineLoinQyList", else
    // Data/loginQylist.json).
    TCompanySvrListMgr();

    int GetCompanyCount(bool byID, const std::string& id) override;
    bool LoadCompanies() override;
    bool ProcessOtherInfo(TCompanyOthinfoMgr* mgr) override;
    bool LoadServerCompanyJson();

private:
    portal::TCompanyAllInfoList serverList_;
};

// Agency edition only: relates the current user to the company (to every
// listed company when qyid is empty) in the account service.
void AssignUserCompanies(TCompanyListMgr* list, const std::string& qyid);
inline void LinkCurUserToCompany(TCompanyListMgr* list, const std::string& qyid) {
    AssignUserCompanies(list, qyid);
}

}  // namespace keelhub
