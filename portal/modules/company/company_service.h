// The company service: registers companies, agencies and tax-clerk users
// with the account service, mirrors them into the portal database and reads
// and writes a company's base and tax data. NewCompanyMgrService hands out
// ICompanyInterface; ICompanyUserInterface is reached through QueryInterface.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/interface.h"
#include "contracts/values/data_vo.h"
#include "portal/common/company_records.h"
#include "portal/modules/company/company_tax_records.h"

namespace keelhub {

class TBaseAgencyMgr;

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
    virtual int GetCompanyInfo(const std::string& nsrsbh, portal::TCompanyMainInfo& rec) = 0;
    virtual int UpdateCompanyInfo(const std::string& nsrsbh, const portal::TCompanyMainInfo& rec) = 0;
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

protected:
    ~ICompanyUserInterface() = default;
};

// A new service object with one reference for the caller (who releases it).
ICompanyInterface* NewCompanyMgrService();

// Export signature, bound by name.
using NewCompanyMgrServiceFn = ICompanyInterface* (*)();

}  // namespace keelhub
