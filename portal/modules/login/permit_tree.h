// The permission tree of a role: the role, the companies it may work for,
// the applications per company and the functions per application, with the
// marks (kept, added, removed) that saving an edited tree depends on.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/privilege_intf.h"

namespace basalt {
struct SubAppInfo;
}

namespace keelhub {

class TAppFuncPermit : public portal::TAbstractPermit {
public:
    explicit TAppFuncPermit(int state);
    std::string FuncCode;  // DYDM
    std::string FuncName;  // DYMC

    void Clear() override {}
    void GetCode(std::string& code) const override { code = FuncCode; }
    void GetName(std::string& name) const override { name = FuncName; }
    int Count() const override { return 0; }
    TAbstractPermit* GetItem(int) const override { return nullptr; }
    TAbstractPermit* FindOrAddChild(const std::string&, bool) override { return nullptr; }
};

class TAppPermit : public portal::TAbstractPermit {
public:
    explicit TAppPermit(int state);
    ~TAppPermit() override;
    std::string AppCode;      // DYDM
    std::string ProductCode;
    std::string AppName;

    TAppFuncPermit* AddFunc(int state);
    // Lines "PRMS_DM|PARENT_DM|code=name"; a malformed number throws.
    bool LoadFuncsFromList(const std::vector<std::string>& lines);
    // The application's functions; unless allFunctions, only those whose
    // role list contains the role code.
    bool LoadFuncsFromAppInfo(const basalt::SubAppInfo& info, const std::string& roleCode, bool allFunctions);
    // The stored function rows below this node (by its PermitID); the list
    // is left as it was when the query fails.
    void ReadFuncRows(std::vector<std::string>& lines) const;

    void Clear() override;
    void GetCode(std::string& code) const override { code = AppCode; }
    void GetName(std::string& name) const override { name = AppName; }
    int Count() const override { return static_cast<int>(funcs_.size()); }
    TAbstractPermit* GetItem(int index) const override;
    TAbstractPermit* FindOrAddChild(const std::string& code, bool selected) override;

private:
    std::vector<std::unique_ptr<TAppFuncPermit>> funcs_;
};

class TCompPermit : public portal::TAbstractPermit {
public:
    explicit TCompPermit(int state);
    ~TCompPermit() override;
    std::string QYID;
    std::string QYSBH;
    std::string QYMC;

    TAppPermit* AddApp(int state);

    void Clear() override;
    void GetCode(std::string& code) const override { code = QYID; }
    void GetName(std::string& name) const override { name = QYMC; }
    int Count() const override { return static_cast<int>(apps_.size()); }
    TAbstractPermit* GetItem(int index) const override;
    TAbstractPermit* FindOrAddChild(const std::string& code, bool selected) override;

private:
    std::vector<std::unique_ptr<TAppPermit>> apps_;
};

class TRolePermissions : public portal::TAbstractPermit {
public:
    TRolePermissions();
    ~TRolePermissions() override;
    std::string RoleCode;  // at most 255 characters

    TCompPermit* AddCompany(int state);
    TCompPermit* FindCompany(const std::string& companyID) const;
    // The tree's role is the logged-in operator's (user data "CZY_LB").
    bool IsCurrentUserRole() const;
    // 0 no application or function of that code, 2 the first one found is
    // marked for removal, 1 otherwise.
    int GetFuncState(const std::string& code) const;

    void Clear() override;
    void GetCode(std::string& code) const override { code = RoleCode; }
    void GetName(std::string& name) const override { name = RoleCode; }
    int Count() const override { return static_cast<int>(companies_.size()); }
    TAbstractPermit* GetItem(int index) const override;
    TAbstractPermit* FindOrAddChild(const std::string& code, bool selected) override;

private:
    std::vector<std::unique_ptr<TCompPermit>> companies_;
};

}  // namespace keelhub
