// The privilege classes every module of the process knows: the node of a
// role's permission tree and the login session that the user data holds
// under "TPSession". The module library implements both.
#pragma once
#include <string>
#include <vector>

#include "contracts/values/object.h"

namespace portal {

class TDataVO;

// A node of a permission tree (role, company, application, function).
class TAbstractPermit : public TObject {
public:
    enum : int { kStateKept = 0, kStateAdded = 1, kStateRemoved = 2 };

    int PermitID = 0;   // PRMS_DM of the stored row; 0 when not stored
    int ParentID = 0;   // PARENT_DM of the stored row
    int State = kStateKept;
    std::string PermitType;  // "10" company, "20" application, "30" function
    bool Complete = false;   // granted as a whole; children are not stored

    virtual void Clear() = 0;
    virtual void GetCode(std::string& code) const = 0;
    virtual void GetName(std::string& name) const = 0;
    virtual int Count() const = 0;
    // nullptr outside 0 .. Count() - 1.
    virtual TAbstractPermit* GetItem(int index) const = 0;
    virtual TAbstractPermit* FindOrAddChild(const std::string& code, bool selected) = 0;
};

// The logged-in operator's session.
class TPSession : public TObject {
public:
    virtual bool GetFlag() = 0;
    virtual void SetFlag(bool value) = 0;
    // Last login as "yyyy-mm-dd hh:nn", "——" when never.
    virtual void GetLastLoginText(std::string& text) = 0;
    virtual void StampLastLogin() = 0;
    virtual bool ReadFlag() = 0;
    virtual TDataVO* GetUserInfoVO() = 0;
    virtual void GetCompanyID(std::string& text) = 0;
    virtual TDataVO* GetCompanyInfoVO() = 0;
    virtual bool GetPermittedProducts(const std::string& text, std::vector<std::string>& list) = 0;
    virtual bool GetPermittedCompanies(std::vector<std::string>& list) = 0;
    virtual int GetPermittedCompanyCount() = 0;
    virtual TAbstractPermit* GetPermissions() = 0;
    virtual void ReloadPermissions() = 0;
    virtual bool AddCompany(const std::string& companyID) = 0;
    virtual bool RemoveCompany(const std::string& companyID) = 0;
};

}  // namespace portal
