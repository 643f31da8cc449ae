// The company service the module library offers (export
// "NewCompanyMgrService"): registers companies, agencies and tax-clerk users
// with the account service, mirrors them into the portal database and reads
// and writes a company's base and tax data. ICompanyUserInterface is reached
// through QueryInterface; the agency or accounting user of the company bag
// through TBaseAgencyMgr.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/interface.h"
#include "contracts/values/company_records.h"
#include "contracts/values/object.h"

namespace portal {

// The main entity a user works for in the multi-company and agency editions:
// an agency (kept in the company bag under "DLJGXX") or an accounting user
// (under "GRDLXX"), loaded and saved through the account service, with the
// entity's company list.
class TBaseAgencyMgr : public TObject {
public:
    virtual std::string GetID() const = 0;
    virtual std::string GetCode() const = 0;
    virtual void SetCode(const std::string& v) = 0;
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual std::string GetTaxOffice() const = 0;
    virtual void SetTaxOffice(const std::string& v) = 0;
    virtual std::string GetRegion() const = 0;
    virtual void SetRegion(const std::string& v) = 0;
    virtual std::string GetLegalPerson() const = 0;
    virtual void SetLegalPerson(const std::string& v) = 0;
    virtual std::string GetPhone() const = 0;
    virtual void SetPhone(const std::string& v) = 0;
    virtual std::string GetPostCode() const = 0;
    virtual void SetPostCode(const std::string& v) = 0;
    virtual std::string GetAddress() const = 0;
    virtual void SetAddress(const std::string& v) = 0;
    virtual std::string GetReserved() const = 0;
    virtual void SetReserved(const std::string& v) = 0;
    virtual int GetCompanyCount() = 0;
    // The company count read anew; false with the reason (a server that did
    // not answer named there) when it could not be read.
    virtual bool ReadCompanyCount(int& count, std::string& error) {
        count = GetCompanyCount();
        error.clear();
        return true;
    }
    virtual std::string GetParam(const std::string& key) const = 0;
    virtual void SetParam(const std::string& key, const std::string& value) = 0;
    virtual bool Save() = 0;
    virtual bool DeleteAgencyCompany(const std::string& qyid) = 0;
    virtual bool QueryCompanies(const std::string& taxFilter, const std::string& nameFilter,
                                std::vector<TCompanyMainInfo>& out) = 0;
    virtual bool Load(const std::string& id) = 0;
    virtual bool Reload() = 0;
    // Lines "qyid=..;nsrsbh=..;qymc=..".
    virtual bool GetCompanyList(std::vector<std::string>& lines) = 0;
};

// Results: 0 success, negative failure; on failure "ResultMsgStr" of the
// caller's parameter string holds the account service's message.
class ICompanyInterface : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{41EC0904-01B3-4091-BB13-B60C984B0E51}";
    virtual int GetMobileVerifyCode(const std::string& mobile, std::string& code, int& interval,
                                    std::string& answer) = 0;
    virtual int SetSoftType(uint8_t type) = 0;
    virtual int RegisterBsyUser(const std::string& mobile, const std::string& yzm, const std::string& name,
                                const std::string& account, const std::string& unused, std::string& params,
                                std::string& userID) = 0;
    virtual int ModifyBsyUser(const std::string& userID, const std::string& mobile, const std::string& yzm,
                              const std::string& name, const std::string& account, const std::string& address,
                              std::string& params) = 0;
    virtual int GetTaxPersonInfo(std::string& userID, std::string& mobile, std::string& name, std::string& address,
                                 std::string& unused) = 0;
    virtual int AddAgency(const std::string& nsrsbh, const std::string& name, const std::string& address,
                          const std::string& mobile, const std::string& yzm, const std::string& adminName,
                          std::string& params, std::string& agencyID) = 0;
    virtual int ModifyAgentCompany(const std::string& qyid, const std::string& nsrsbh, const std::string& name,
                                   const std::string& legalPerson, const std::string& phone,
                                   const std::string& postCode, const std::string& address, std::string& params) = 0;
    // Refuses (-7) a tax number already registered; never replaces it.
    virtual int AddAgentCompany(const std::string& agentID, const std::string& bsyID, const std::string& nsrsbh,
                                const std::string& nsrmc, std::string& qyid, std::string& params) = 0;
    virtual int DelAgentCompany(const std::string& qyid, const std::string& userID, const std::string& agentID) = 0;
    virtual int ReservedA(int value) = 0;
    // The agency ("DLJGXX") or, with personal, accounting-user ("GRDLXX")
    // object of the company bag; null when none.
    virtual TBaseAgencyMgr* GetAgencyInfo(bool personal) = 0;
    virtual int GetCompanyGsInfo(const std::string& nsrsbh, TCompanyGSInfo& rec) = 0;
    virtual int GetCompanyDsInfo(const std::string& nsrsbh, TCompanyDSInfo& rec) = 0;
    virtual int UpdateCompanyGsInfo(const std::string& nsrsbh, const TCompanyGSInfo& rec) = 0;
    virtual int UpdateCompanyDsInfo(const std::string& nsrsbh, const TCompanyDSInfo& rec) = 0;
    virtual int GetCompanyInfo(const std::string& nsrsbh, TCompanyMainInfo& rec) = 0;
    virtual int UpdateCompanyInfo(const std::string& nsrsbh, const TCompanyMainInfo& rec) = 0;
    virtual int DeleteCompanyInfo(const std::string& nsrsbh) = 0;
    virtual int ReservedB(int value) = 0;
    virtual int GetCompanyIdByNsrsbh(const std::string& nsrsbh, std::string& qyid) = 0;
    virtual int SetAgencyType(uint8_t type) = 0;

protected:
    ~ICompanyInterface() = default;
};

class ICompanyUserInterface : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{EBCF1570-A510-4B1B-8DDE-3FDD5E0613C2}";
    virtual int RegisterTaxPersonUser(const std::string& mobile, const std::string& yzm, const std::string& name,
                                      const std::string& account, const std::string& unused,
                                      const std::string& qyid, std::string& params, std::string& userID) = 0;
    virtual int ModifyUser(const std::string& userID, const std::string& mobile, const std::string& yzm,
                           const std::string& name, const std::string& account, const std::string& address,
                           std::string& params) = 0;
    virtual int GetTaxPersonInfo(std::string& userID, std::string& mobile, std::string& name, std::string& address,
                                 std::string& unused) = 0;
    // Refuses (-7) a tax number already registered.
    virtual int AddCompany(const std::string& nsrsbh, const std::string& nsrmc, std::string& qyid,
                           std::string& params) = 0;
    // The contact address of the person under userID and nothing else of
    // him: his company, name, mobile and account stay as they are.
    virtual int ModifyUserAddress(const std::string& userID, const std::string& address, std::string& params) = 0;

protected:
    ~ICompanyUserInterface() = default;
};

// The export's signature, bound by name: a new service object with one
// reference for the caller (who releases it).
using NewCompanyMgrServiceFn = ICompanyInterface* (*)();

}  // namespace portal
