// IDKDJCompanyManager: the withholding companies of the sub-application's
// database and every flow that gets the clerk into one (registration from the
// tax service, login, update, save, deregistration), plus the view
// interfaces the login and registration views implement and hand in.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/items.h"
#include "contracts/services/kjywr_info.h"

namespace svc {

class IProgressView;  // contracts/services/ui_service.h

// One registration request: what the registration views fill and what the
// company download sends. Registration types: 0 by code, 1 by start ticket,
// 2 by online-tax account (user name in StartParam, password), 3 by code and
// declaration password. Declaration mode (SBMS): 0 local, 1 network.
class IDKDJRegisteInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{3B7E51A4-6C2D-4F08-9A1E-5D4C8B2F7A63}";
    virtual std::string GetKJYWRBM() = 0;
    virtual std::string GetKJYWRMC() = 0;
    virtual std::string GetPassword() = 0;
    virtual int GetSBMS() = 0;
    virtual int GetRegisteType() = 0;
    virtual std::string GetStartParam() = 0;
    virtual void SetKJYWRBM(const std::string& v) = 0;
    virtual void SetKJYWRMC(const std::string& v) = 0;
    virtual void SetPassword(const std::string& v) = 0;
    virtual void SetSBMS(int v) = 0;
    virtual void SetRegisteType(int v) = 0;
    virtual void SetStartParam(const std::string& v) = 0;
    // Texts empty, declaration mode 1, registration type 0.
    virtual void Clear() = 0;
    // True when the request is complete for its type; otherwise the reason.
    virtual bool Verify(std::string& message) = 0;
};

// The views the manager hands work to. They are implemented by the view
// module and set through the manager's setters; none is looked up by GUID.

// Picks one company out of a downloaded list; an empty result means cancel.
class IDKDJCompanyPicker : public virtual IInterface {
public:
    virtual void PickCompany(IItems* companies, Ref<IKjywrInfo>& company) = 0;
};

// Picks one of several department companies of the same code.
class IDKDJBranchSelector : public virtual IInterface {
public:
    virtual void SelectBranch(IItems* companies, Ref<IKjywrInfo>& company) = 0;
};

// The multi-company manager: picks the company to log in to.
class IDKDJMutilSelector : public virtual IInterface {
public:
    virtual void SelectCompany(IItems* companies, Ref<IKjywrInfo>& company) = 0;
    // Shown in the setter's log line.
    virtual std::string GetCaption() = 0;
};

// Operator login; false stops the login.
class IDKDJLoginView : public virtual IInterface {
public:
    virtual bool ShowLogin() = 0;
};

// The registration guide; 0 means a company was registered into company.
class IDKDJRegisteView : public virtual IInterface {
public:
    virtual int RunGuide(IDKDJRegisteInfo* info, Ref<IKjywrInfo>& company) = 0;
};

// Collects the operator when another program started the sub-application;
// true when the filer's data were asked for and saved.
class IDKDJOperatorCollector : public virtual IInterface {
public:
    virtual bool CollectOperator(int& operatorId) = 0;
};

// The department settings of a company that declares by departments; true
// when they were saved.
class IDKDJBranchSetter : public virtual IInterface {
public:
    virtual bool BranchSet(IKjywrInfo* company) = 0;
};

// Called after a successful login with a text the callee may fill (not read).
using DKDJOnLogined = std::function<void(std::string& text)>;

class IDKDJCompanyManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{D68E0B5B-4805-4120-9E24-DFAF1E6903EA}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual Ref<IDKDJMutilSelector> GetMutilSelector() = 0;
    virtual Ref<IDKDJCompanyPicker> GetCompanyPicker() = 0;
    virtual Ref<IDKDJBranchSetter> GetBranchSetter() = 0;
    virtual Ref<IDKDJRegisteView> GetRegisteView() = 0;
    virtual Ref<IDKDJLoginView> GetLoginView() = 0;
    virtual Ref<IDKDJBranchSelector> GetBranchSelector() = 0;
    virtual Ref<IDKDJOperatorCollector> GetOperatorCollector() = 0;
    // Every company of the database (IKjywrInfo entries), loaded on first
    // demand; the same list every time. Empty reference on failure.
    virtual void GetAllCompanies(Ref<IItems>& list) = 0;
    // A new list of the companies whose YXBZ is true.
    virtual void GetValidCompanies(Ref<IItems>& list) = 0;
    virtual DKDJOnLogined GetOnLogined() = 0;
    virtual void SetMutilSelector(IDKDJMutilSelector* view) = 0;
    virtual void SetCompanyPicker(IDKDJCompanyPicker* view) = 0;
    virtual void SetBranchSetter(IDKDJBranchSetter* view) = 0;
    virtual void SetRegisteView(IDKDJRegisteView* view) = 0;
    virtual void SetLoginView(IDKDJLoginView* view) = 0;
    virtual void SetBranchSelector(IDKDJBranchSelector* view) = 0;
    virtual void SetOperatorCollector(IDKDJOperatorCollector* view) = 0;
    virtual void SetOnLogined(DKDJOnLogined proc) = 0;
    // Finds or registers the company the start names and logs in to it.
    virtual bool SystemLogin(IProgressView* view) = 0;
    // The registered (or revived) company, empty after a failure.
    virtual void RegisteCompany(IDKDJRegisteInfo* info, IProgressView* view, Ref<IKjywrInfo>& company) = 0;
    // company must be an instance of GetValidCompanies.
    virtual bool Login(IKjywrInfo* company, IProgressView* view) = 0;
    virtual bool UnRegisteCompany(IKjywrInfo* company) = 0;
    // -1 failure, 0 success, 1 the tax authority answered another taxpayer number.
    virtual int UpdateCompanyInfo(IKjywrInfo* company, const std::string& params, IProgressView* view) = 0;
    virtual void RefreshCustomedFrameInfo(IKjywrInfo* company) = 0;
    virtual Ref<IDKDJRegisteInfo> NewRegisteInfo() = 0;
    // params: "NAME=value;NAME=value" of record properties; 0 saved, -1 not.
    virtual int SaveCompany(IKjywrInfo* company, const std::string& params) = 0;
};

}  // namespace svc
