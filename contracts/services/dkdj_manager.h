// IDKDJManager: the withholding-system manager (registration of the
// withholding company, its revenue configuration and rule files, company
// entry, database upgrade) and the small objects it hands out.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/app_manager.h"
#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"
#include "contracts/services/kjywr_info.h"

namespace svc {

class IProgressView;
class IDeclareInfo;

// The registration's chooser: given the records the tax server answered
// with, it puts the one the user picked into `chosen` (left empty: none).
using ChooseCompanyEvent =
    std::function<void(const std::vector<Ref<IKjywrInfo>>& candidates, Ref<IKjywrInfo>& chosen)>;

// Settles the electronic tax account (DZBSZH) of a downloaded record; nullptr
// is allowed and means no handler.
using EditWSBSHandler = int (*)(IKjywrInfo* agent);

// Handlers the company-login views put into a security info.
using CACheckEvent = std::function<bool(bool allowRetry)>;
using IdentityCheckEvent = std::function<bool(IKjywrInfo* company)>;

// The occasion of a company registration: while logging in, or while the
// sub-application runs (then the current agent is put back afterwards).
enum class TRunType : int { rtLogIn = 0, rtRun = 1 };

// One configuration table (rule file) of a withholding agent, a row of PZB.
class IRevenueInfo : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{8930F07E-D4B9-488F-BAED-CEAF477AF78B}";
    virtual std::string GetInfoName() = 0;
    virtual std::string GetLXID() = 0;
    virtual double GetGXSJ() = 0;      // date-time of the stored version
    virtual int GetSYLX() = 0;
    virtual std::string GetMD5BM() = 0;
    virtual std::string GetXMLWJ() = 0;  // the file's bytes
    virtual double GetNewGXSJ() = 0;   // date-time of the version just received
    virtual void SetInfoName(const std::string& v) = 0;
    virtual void SetLXID(const std::string& v) = 0;
    virtual void SetGXSJ(double v) = 0;
    virtual void SetSYLX(int v) = 0;
    virtual void SetMD5BM(const std::string& v) = 0;
    virtual void SetXMLWJ(const std::string& v) = 0;
    virtual void SetNewGXSJ(double v) = 0;
    // Empty texts and content, both times the minimum date-time, SYLX 1.
    virtual void Clear() = 0;
};

// A named collection of configuration tables with the import file, the list
// of extracted files and the registration mode of one download. Names are
// compared without regard to letter case.
class IRevenueInfos : public virtual IInterface {
public:
    static constexpr const char* kIID = "{9113AC06-B4BB-479F-A02F-3655400F77AC}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual int GetRegMode() = 0;   // 0 tax server, 1 import file
    virtual std::string GetImportFile() = 0;
    virtual std::string GetSecondText() = 0;
    virtual int GetCount() = 0;
    // Full paths, one per line, lines separated by CR LF.
    virtual std::string GetFiles() = 0;
    virtual Ref<IRevenueInfo> GetItem(int index) = 0;
    virtual Ref<IRevenueInfo> FindByName(const std::string& name) = 0;
    virtual Ref<IRevenueInfo> FindByLXID(const std::string& lxid) = 0;
    virtual ItemsNotifyEvent GetOnNotify() = 0;
    virtual void SetRegMode(int mode) = 0;
    virtual void SetImportFile(const std::string& path) = 0;
    virtual void SetSecondText(const std::string& text) = 0;
    virtual void SetFiles(const std::string& files) = 0;
    virtual void SetItem(int index, IRevenueInfo* item) = 0;
    virtual int SetItemByName(const std::string& name, IRevenueInfo* item) = 0;   // -1: absent
    virtual int SetItemByLXID(const std::string& lxid, IRevenueInfo* item) = 0;   // -1: absent
    virtual void SetOnNotify(ItemsNotifyEvent event) = 0;
    // The table of that name, appended when there is none.
    virtual Ref<IRevenueInfo> Add(const std::string& name) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual Ref<IRevenueInfo> Insert(int index, const std::string& name) = 0;
    virtual int IndexOf(const std::string& name) = 0;
    virtual int IndexOfLXID(const std::string& lxid) = 0;
    // Stores the received tables in PZB; 0 or -1 (error in GetLastError).
    virtual int SaveRuleFiles(const std::string& params) = 0;
};

// What the registration wizard collects for one registration.
class IDKDJRegInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0B034A75-814B-404A-A573-C72EE026C9F1}";
    virtual int GetRegMode() = 0;
    virtual std::string GetSecondText() = 0;
    virtual std::string GetImportFile() = 0;
    virtual Ref<IRevenueInfos> GetRegRevenueInfos() = 0;
    virtual std::string GetFirstText() = 0;
    // Modes 0 and 1 are passed on to the collection; others are only stored.
    virtual void SetRegMode(int mode) = 0;
    virtual void SetSecondText(const std::string& text) = 0;
    virtual void SetImportFile(const std::string& path) = 0;
    virtual void SetFirstText(const std::string& text) = 0;
    // Mode 0, the collection cleared, first text empty; the rest is kept.
    virtual void Clear() = 0;
    virtual bool GetFlag() = 0;
    virtual std::string GetAgentCode() = 0;
    virtual std::string GetAgentName() = 0;
    virtual std::string GetFurtherText() = 0;
    virtual ChooseCompanyEvent GetOnChooseCompany() = 0;
    virtual void SetFlag(bool v) = 0;
    virtual void SetAgentCode(const std::string& v) = 0;
    virtual void SetAgentName(const std::string& v) = 0;
    virtual void SetFurtherText(const std::string& v) = 0;
    virtual void SetOnChooseCompany(ChooseCompanyEvent event) = 0;
    virtual std::string GetSBMM() = 0;
    virtual void SetSBMM(const std::string& v) = 0;
};

// Values the company-login views fill before handing the object on.
class ISecurityInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{5D2C7E1A-8B43-4F0E-9A61-3C7B2E9D4F15}";
    virtual std::string GetFirstText() = 0;
    virtual std::string GetSecondText() = 0;
    virtual std::string GetCAPassword() = 0;   // empty: ask the user
    virtual CACheckEvent GetOnCACheck() = 0;
    virtual IdentityCheckEvent GetOnIdentityCheck() = 0;
    virtual void SetCAPassword(const std::string& v) = 0;
    virtual void SetOnCACheck(CACheckEvent event) = 0;
    virtual void SetOnIdentityCheck(IdentityCheckEvent event) = 0;
    virtual void SetFirstText(const std::string& v) = 0;
    virtual void SetSecondText(const std::string& v) = 0;
};

// Texts of a company switch by a ticket from outside.
class ISwitchInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{7A4E9C30-2D6B-4E85-B1F7-9E0C5A3D8B62}";
    virtual std::string GetFirstText() = 0;
    virtual std::string GetSecondText() = 0;
    virtual std::string GetNsrsbh() = 0;
    virtual std::string GetTicket() = 0;
    virtual void SetFirstText(const std::string& v) = 0;
    virtual void SetSecondText(const std::string& v) = 0;
    virtual void SetNsrsbh(const std::string& v) = 0;
    virtual void SetTicket(const std::string& v) = 0;
};

// The withholding-system manager. Integer results are 0 for success and -1
// for failure unless noted; the user-facing text is in GetLastError. A null
// progress view means a default one that shows nothing.
class IDKDJManager : public virtual IAppManager {
public:
    static constexpr const char* kIID = "{0D711BC9-FEB6-4550-BCF1-40AB1FDAAFE9}";
    using IAppManager::FreeDLLProc;
    using IAppManager::InitSubApp;
    using IAppManager::ShowFrmView;

    // 0, 3 (the start text was refused by the global services) or -1.
    virtual int InitSubApp(std::string& startText, IProgressView* progress) = 0;
    virtual int ShowFrmView(int ignored, IProgressView* progress) = 0;

    virtual int SetSDYF(const std::string& sdyf, const std::string& reportCode, IProgressView* progress,
                        const std::string& ignored) = 0;
    virtual int DelDeclareDatas(IDeclareInfo* declare, int ignored, IProgressView* progress) = 0;
    // 0 registered, 3 not registered, -1 failure.
    virtual int DKDJRegistered(const std::string& nsrsbh) = 0;
    virtual Ref<IDKDJRegInfo> NewDKDJRegInfo() = 0;
    virtual int RegisterDKDJ(IDKDJRegInfo* regInfo, IProgressView* progress) = 0;
    virtual Ref<IRevenueInfos> NewRevenueInfos() = 0;
    // params may name the agent under "KJYWRID"; empty: the current agent.
    virtual int LoadRevenueInfos(IRevenueInfos* infos, bool clearFirst, const std::string& params) = 0;
    virtual int QueryRevenueInfos(IRevenueInfos* infos, const std::string& params, IProgressView* progress) = 0;
    virtual int InitBrisavelAdpter(int& kjywrId) = 0;
    virtual int InitDKDJBaseInfo(std::string& startText, IProgressView* progress) = 0;
    virtual int InitDKDJBusinessInfo(int value, IProgressView* progress) = 0;
    virtual int IdentityVerifyCurrent(int option, IProgressView* progress) = 0;
    virtual int RegisterDKDJWithCallback(IDKDJRegInfo* regInfo, IProgressView* progress,
                                         ChooseCompanyEvent chooser) = 0;
    virtual void ReSetDatabaseParams() = 0;
    virtual int DownLoadKjywrInfo(IKjywrInfo* agent, int ignored, IProgressView* progress) = 0;
    virtual int IdentityVerify(IKjywrInfo* agent, int ignored, IProgressView* progress) = 0;
    virtual int GetRevenueInfos(IRevenueInfos* infos, EditWSBSHandler handler, const std::string& params,
                                IProgressView* progress) = 0;
    virtual void SetShowFrmEditWSBS(EditWSBSHandler handler) = 0;
    virtual bool ExecuteDBUpgrade() = 0;
    virtual int DownLoadKjywrInfoEx(IKjywrInfo* agent, int ignored, IProgressView* progress,
                                    ChooseCompanyEvent chooser) = 0;
    virtual bool RegisteCompany(IDKDJRegInfo* regInfo, IProgressView* progress, TRunType occasion) = 0;
    virtual bool EnterCompany(IKjywrInfo* agent, int mode, IProgressView* progress, ChooseCompanyEvent chooser) = 0;
    virtual Ref<ISecurityInfo> NewSecurityInfo() = 0;
    virtual Ref<ISwitchInfo> NewSwitchInfo() = 0;
    virtual void RefreshFrameCompanyInfo() = 0;
    virtual int GetRevenueInfosEx(IRevenueInfos* infos, const std::string& params, IProgressView* progress,
                                  ChooseCompanyEvent chooser) = 0;
    virtual int ChangeCompany(const std::string& agentCode) = 0;
    virtual int ChangeSDYF(const std::string& sdyf, const std::string& reportCode) = 0;
    virtual void SetPageSize(int size) = 0;
    virtual int GetPageSize() = 0;
    virtual bool IsMultSubApp() = 0;
    virtual int GetPlatformMode() = 0;
    virtual bool IsExistCompanyInOrvixportal(IKjywrInfo* agent, std::string& portalCompanyId) = 0;
    virtual bool AddCompanyToOrvixportal(IKjywrInfo* agent) = 0;
    virtual void BuildToDoListJson() = 0;
    virtual void GetZQXX(int kind, const std::string& sdyf, std::string& deadline) = 0;
    virtual bool CanShowTavrinShade(bool value) = 0;
    virtual void SetTavrinFuncParams(std::string& params) = 0;
    virtual void ExecuteGSFuWuZhongXin(bool start) = 0;
};

}  // namespace svc
