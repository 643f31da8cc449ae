// TOrvixportalReact: keeps the portal's company list, current company,
// company data and frame caption in step with the withholding companies,
// through the platform manager.
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/kjywr_info.h"

namespace helmforge {

class TOrvixportalReact {
public:
    TOrvixportalReact();

    svc::Ref<svc::IErrorInfo> GetLastError() { return error_; }
    // Registers the company in the portal when it is missing there, and
    // brings a number stored in another letter case to the company's.
    bool BaseInfoPerfection(svc::IKjywrInfo* company);
    // -1 failure, 0 not in the portal, 1 present, 2 present in another
    // letter case (portalCode: the portal's spelling).
    int CompanyExistStatusInOrvixportal(svc::IKjywrInfo* company, std::string& portalCode);
    bool UpdateCompanyInfo(svc::IKjywrInfo* company);
    void RefreshFrameCompanyInfo(svc::IKjywrInfo* company);
    void DeleteOrvixportalCompany(svc::IKjywrInfo* company);
    void ChangeKJYWRBM(svc::IKjywrInfo* oldCompany, svc::IKjywrInfo* newCompany);

    // The notice shown before the taxpayer-number change tool starts.
    static const char* ChangeNotice();

private:
    bool ProcessCaseSensitive(svc::IKjywrInfo* company, const std::string& portalCode);
    bool RegisteOrvixportal(svc::IKjywrInfo* company);
    bool DoRegisteMutilVersion(svc::IKjywrInfo* company, std::string& params);
    bool DoRegisteSingleVersion(svc::IKjywrInfo* company, std::string& params);
    bool CheckBSYExist(std::string& user);
    bool DoRegisteOrvixportal(svc::IKjywrInfo* company, const std::string& user, std::string& params,
                              std::string& result);
    bool RewritetoOrvixportal(svc::IKjywrInfo* company);
    bool RewriteJCXX(svc::IKjywrInfo* company);
    bool RewriteDSXX(svc::IKjywrInfo* company);
    bool Fail(const char* method, const std::exception& e);

    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace helmforge
