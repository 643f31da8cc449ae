// The main entity a user works for in the multi-company and agency editions:
// an agency (TAgentImp, kept in the company bag under "DLJGXX") or an
// accounting user (TAccountIngImp, under "GRDLXX"), loaded and saved through
// the account service, with the entity's company list.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/company_intf.h"
#include "contracts/values/company_records.h"

namespace keelhub {

using portal::TBaseAgencyMgr;

class TCompanyListMgr;

class TBaseAgencyMgrImpl : public TBaseAgencyMgr {
public:
    ~TBaseAgencyMgrImpl() override;

    std::string GetID() const override { return id_; }
    std::string GetCode() const override { return code_; }
    void SetCode(const std::string& v) override { code_ = v; }
    std::string GetName() const override { return name_; }
    void SetName(const std::string& v) override { name_ = v; }
    std::string GetTaxOffice() const override { return taxOffice_; }
    void SetTaxOffice(const std::string& v) override { taxOffice_ = v; }
    std::string GetRegion() const override { return region_; }
    void SetRegion(const std::string& v) override { region_ = v; }
    std::string GetLegalPerson() const override { return legalPerson_; }
    void SetLegalPerson(const std::string& v) override { legalPerson_ = v; }
    std::string GetPhone() const override { return phone_; }
    void SetPhone(const std::string& v) override { phone_ = v; }
    std::string GetPostCode() const override { return postCode_; }
    void SetPostCode(const std::string& v) override { postCode_ = v; }
    std::string GetAddress() const override { return address_; }
    void SetAddress(const std::string& v) override { address_ = v; }
    std::string GetReserved() const override { return reserved_; }
    void SetReserved(const std::string& v) override { reserved_ = v; }
    int GetCompanyCount() override;
    bool ReadCompanyCount(int& count, std::string& error) override;
    std::string GetParam(const std::string& key) const override;
    void SetParam(const std::string& key, const std::string& value) override;
    bool Save() override { return true; }
    bool DeleteAgencyCompany(const std::string& qyid) override;
    bool QueryCompanies(const std::string& taxFilter, const std::string& nameFilter,
                        std::vector<portal::TCompanyMainInfo>& out) override;
    bool Reload() override;
    bool GetCompanyList(std::vector<std::string>& lines) override;

    // The last account-service message of Load or Save.
    const std::string& ErrorText() const { return error_; }
    // Whether the last Load got the entity from the account service.
    bool Loaded() const { return loaded_; }

protected:
    explicit TBaseAgencyMgrImpl(bool readAgencyType) : readAgencyType_(readAgencyType) {}
    TCompanyListMgr& Companies();
    // Shared ending of Load: publishes the name as the agency information
    // and marks the edition's entity present, when this is the edition's
    // main entity.
    void FinishLoad();
    virtual bool IsAccounting() const = 0;

    std::string id_, code_, name_, taxOffice_, region_, legalPerson_, phone_, postCode_, address_, reserved_;
    std::string error_;
    std::string params_;
    bool readAgencyType_;
    bool loaded_ = false;
    std::unique_ptr<TCompanyListMgr> companies_;
};

class TAgentImp : public TBaseAgencyMgrImpl {
public:
    explicit TAgentImp(const std::string& id);
    bool Load(const std::string& id) override;
    // Sends the tax office under "ssgsswjgdm", the key Load reads.
    bool Save() override;

protected:
    bool IsAccounting() const override { return false; }
};

class TAccountIngImp : public TBaseAgencyMgrImpl {
public:
    explicit TAccountIngImp(const std::string& id);
    bool Load(const std::string& id) override;
    bool Save() override;

protected:
    bool IsAccounting() const override { return true; }
};

// Publishes the name of a main entity as the agency information when the
// edition works for that kind (the accounting user in the multi-company
// edition, the agency in the others): the status line names the one the
// clerk works for, not whichever was loaded last. True when published.
bool PublishMainEntityName(bool accounting, const std::string& name);

// The ID of the first agency the account service lists (empty when it lists
// none); false with the service's message when it could not be asked.
bool FirstAgencyID(std::string& id, std::string& error);
// Takes the entity data read into one object over into another of the same
// entity (its ID and company list stay).
void CopyAgencyFields(const TBaseAgencyMgr& from, TBaseAgencyMgr& to);

}  // namespace keelhub
