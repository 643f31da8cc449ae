// TDKDJManager: the withholding-system manager of the sub-application, and
// the small objects its factory operations make (revenue configuration,
// registration information, security and switch values).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/net_manager.h"
#include "subapp/services/helmforge/app_manager.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

// One configuration table (a row of PZB).
class TRevenueInfo : public svcbase::TBusinessObject, public virtual svc::IRevenueInfo {
    SVC_CLASS(TRevenueInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IRevenueInfo)
public:
    std::string GetInfoName() override { return name_; }
    std::string GetLXID() override { return lxid_; }
    double GetGXSJ() override { return gxsj_; }
    int GetSYLX() override { return sylx_; }
    std::string GetMD5BM() override { return md5bm_; }
    std::string GetXMLWJ() override { return xmlwj_; }
    double GetNewGXSJ() override { return newGxsj_; }
    void SetInfoName(const std::string& v) override { name_ = v; }
    void SetLXID(const std::string& v) override { lxid_ = v; }
    void SetGXSJ(double v) override { gxsj_ = v; }
    void SetSYLX(int v) override { sylx_ = v; }
    void SetMD5BM(const std::string& v) override { md5bm_ = v; }
    void SetXMLWJ(const std::string& v) override { xmlwj_ = v; }
    void SetNewGXSJ(double v) override { newGxsj_ = v; }
    void Clear() override;

private:
    std::string name_, lxid_, md5bm_, xmlwj_;
    double gxsj_ = 0, newGxsj_ = 0;
    int sylx_ = 0;
};

// The collection of configuration tables of one download.
class TRevenueInfos : public svcbase::TBusinessObject, public virtual svc::IRevenueInfos {
    SVC_CLASS(TRevenueInfos, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IRevenueInfos)
public:
    TRevenueInfos();
    ~TRevenueInfos() override;

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int GetRegMode() override { return regMode_; }
    std::string GetImportFile() override { return importFile_; }
    std::string GetSecondText() override { return secondText_; }
    int GetCount() override { return static_cast<int>(entries_.size()); }
    std::string GetFiles() override;
    svc::Ref<svc::IRevenueInfo> GetItem(int index) override;
    svc::Ref<svc::IRevenueInfo> FindByName(const std::string& name) override;
    svc::Ref<svc::IRevenueInfo> FindByLXID(const std::string& lxid) override;
    svc::ItemsNotifyEvent GetOnNotify() override { return notify_; }
    void SetRegMode(int mode) override { regMode_ = mode; }
    void SetImportFile(const std::string& path) override { importFile_ = path; }
    void SetSecondText(const std::string& text) override { secondText_ = text; }
    void SetFiles(const std::string& files) override;
    void SetItem(int index, svc::IRevenueInfo* item) override;
    int SetItemByName(const std::string& name, svc::IRevenueInfo* item) override;
    int SetItemByLXID(const std::string& lxid, svc::IRevenueInfo* item) override;
    void SetOnNotify(svc::ItemsNotifyEvent event) override { notify_ = std::move(event); }
    svc::Ref<svc::IRevenueInfo> Add(const std::string& name) override;
    void Clear() override;
    void Delete(int index) override;
    svc::Ref<svc::IRevenueInfo> Insert(int index, const std::string& name) override;
    int IndexOf(const std::string& name) override;
    int IndexOfLXID(const std::string& lxid) override;
    int SaveRuleFiles(const std::string& params) override;

private:
    void RebuildIndex();
    svc::Ref<svc::IErrorInfo> error_;
    std::vector<std::string> files_;
    std::vector<svc::Ref<svc::IRevenueInfo>> entries_;
    svc::ItemsNotifyEvent notify_;
    std::unordered_map<std::string, int> index_;   // upper-cased name → position
    bool indexStale_ = false;
    int regMode_ = 0;
    std::string importFile_, secondText_;
};

// What the registration wizard collects.
class TDKDJRegInfo : public svcbase::TBusinessObject, public virtual svc::IDKDJRegInfo {
    SVC_CLASS(TDKDJRegInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDKDJRegInfo)
public:
    TDKDJRegInfo();
    int GetRegMode() override { return regMode_; }
    std::string GetSecondText() override { return infos_->GetSecondText(); }
    std::string GetImportFile() override { return infos_->GetImportFile(); }
    svc::Ref<svc::IRevenueInfos> GetRegRevenueInfos() override { return infos_; }
    std::string GetFirstText() override { return firstText_; }
    void SetRegMode(int mode) override;
    void SetSecondText(const std::string& text) override { infos_->SetSecondText(text); }
    void SetImportFile(const std::string& path) override { infos_->SetImportFile(path); }
    void SetFirstText(const std::string& text) override { firstText_ = text; }
    void Clear() override;
    bool GetFlag() override { return flag_; }
    std::string GetAgentCode() override { return agentCode_; }
    std::string GetAgentName() override { return agentName_; }
    std::string GetFurtherText() override { return furtherText_; }
    svc::ChooseCompanyEvent GetOnChooseCompany() override { return onChoose_; }
    void SetFlag(bool v) override { flag_ = v; }
    void SetAgentCode(const std::string& v) override { agentCode_ = v; }
    void SetAgentName(const std::string& v) override { agentName_ = v; }
    void SetFurtherText(const std::string& v) override { furtherText_ = v; }
    void SetOnChooseCompany(svc::ChooseCompanyEvent event) override { onChoose_ = std::move(event); }
    std::string GetSBMM() override { return sbmm_; }
    void SetSBMM(const std::string& v) override { sbmm_ = v; }

private:
    int regMode_ = 0;
    svc::Ref<svc::IRevenueInfos> infos_;
    std::string firstText_;
    bool flag_ = false;
    std::string agentCode_, agentName_, furtherText_;
    svc::ChooseCompanyEvent onChoose_;
    std::string sbmm_;
};

class TSecurityInfo : public svcbase::TBusinessObject, public virtual svc::ISecurityInfo {
    SVC_CLASS(TSecurityInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISecurityInfo)
public:
    std::string GetFirstText() override { return first_; }
    std::string GetSecondText() override { return second_; }
    std::string GetCAPassword() override { return caPassword_; }
    svc::CACheckEvent GetOnCACheck() override { return onCACheck_; }
    svc::IdentityCheckEvent GetOnIdentityCheck() override { return onIdentityCheck_; }
    void SetCAPassword(const std::string& v) override { caPassword_ = v; }
    void SetOnCACheck(svc::CACheckEvent e) override { onCACheck_ = std::move(e); }
    void SetOnIdentityCheck(svc::IdentityCheckEvent e) override { onIdentityCheck_ = std::move(e); }
    void SetFirstText(const std::string& v) override { first_ = v; }
    void SetSecondText(const std::string& v) override { second_ = v; }

private:
    std::string first_, second_, caPassword_;
    svc::CACheckEvent onCACheck_;
    svc::IdentityCheckEvent onIdentityCheck_;
};

class TSwitchInfo : public svcbase::TBusinessObject, public virtual svc::ISwitchInfo {
    SVC_CLASS(TSwitchInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISwitchInfo)
public:
    std::string GetFirstText() override { return first_; }
    std::string GetSecondText() override { return second_; }
    std::string GetNsrsbh() override { return nsrsbh_; }
    std::string GetTicket() override { return ticket_; }
    void SetFirstText(const std::string& v) override { first_ = v; }
    void SetSecondText(const std::string& v) override { second_ = v; }
    void SetNsrsbh(const std::string& v) override { nsrsbh_ = v; }
    void SetTicket(const std::string& v) override { ticket_ = v; }

private:
    std::string first_, second_, nsrsbh_, ticket_;
};

// The built-in tax-account handler of QueryRevenueInfos: a record gets its
// own code followed by the current agent's account suffix after "-".
int DefaultEditWSBS(svc::IKjywrInfo* agent);

class TDKDJManager : public TAppManager, public virtual svc::IDKDJManager {
    SVC_CLASS(TDKDJManager, TAppManager)
    SVC_INTERFACES(svc::IDKDJManager)
public:
    TDKDJManager();
    ~TDKDJManager() override;

    using TAppManager::FreeDLLProc;
    using TAppManager::InitSubApp;
    using TAppManager::ShowFrmView;

    // Life cycle (this file's .cpp).
    int InitSubApp(std::string& startText, svc::IProgressView* progress) override;
    int ShowFrmView(int ignored, svc::IProgressView* progress) override;
    svc::Ref<svc::IDKDJRegInfo> NewDKDJRegInfo() override;
    svc::Ref<svc::IRevenueInfos> NewRevenueInfos() override;
    svc::Ref<svc::ISecurityInfo> NewSecurityInfo() override;
    svc::Ref<svc::ISwitchInfo> NewSwitchInfo() override;
    void SetShowFrmEditWSBS(svc::EditWSBSHandler handler) override { showFrmEditWSBS_ = handler; }

    // Revenue configuration and registration.
    int LoadRevenueInfos(svc::IRevenueInfos* infos, bool clearFirst, const std::string& params) override;
    int DKDJRegistered(const std::string& nsrsbh) override;
    int RegisterDKDJ(svc::IDKDJRegInfo* regInfo, svc::IProgressView* progress) override;
    int QueryRevenueInfos(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress) override;
    int GetRevenueInfos(svc::IRevenueInfos* infos, svc::EditWSBSHandler handler, const std::string& params,
                        svc::IProgressView* progress) override;
    int GetRevenueInfosEx(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress,
                          svc::ChooseCompanyEvent chooser) override;

    // Base-information start and the Brisavel adapter.
    int InitBrisavelAdpter(int& kjywrId) override;
    int InitDKDJBaseInfo(std::string& startText, svc::IProgressView* progress) override;

    // Database upgrade and parameters.
    bool ExecuteDBUpgrade() override;
    void ReSetDatabaseParams() override;

    // Page size, sub-applications, platform mode.
    void SetPageSize(int size) override;
    int GetPageSize() override;
    bool IsMultSubApp() override;
    int GetPlatformMode() override;

    // Agent information, identity, company registration and entry
    // (dkdj_manager_pending.cpp until their own files land).
    int IdentityVerifyCurrent(int option, svc::IProgressView* progress) override;
    int RegisterDKDJWithCallback(svc::IDKDJRegInfo* regInfo, svc::IProgressView* progress,
                                 svc::ChooseCompanyEvent chooser) override;
    int DownLoadKjywrInfo(svc::IKjywrInfo* agent, int ignored, svc::IProgressView* progress) override;
    int IdentityVerify(svc::IKjywrInfo* agent, int ignored, svc::IProgressView* progress) override;
    int DownLoadKjywrInfoEx(svc::IKjywrInfo* agent, int ignored, svc::IProgressView* progress,
                            svc::ChooseCompanyEvent chooser) override;
    bool RegisteCompany(svc::IDKDJRegInfo* regInfo, svc::IProgressView* progress, svc::TRunType occasion) override;
    bool EnterCompany(svc::IKjywrInfo* agent, int mode, svc::IProgressView* progress,
                      svc::ChooseCompanyEvent chooser) override;
    void RefreshFrameCompanyInfo() override;
    int ChangeCompany(const std::string& agentCode) override;
    bool IsExistCompanyInOrvixportal(svc::IKjywrInfo* agent, std::string& portalCompanyId) override;
    bool AddCompanyToOrvixportal(svc::IKjywrInfo* agent) override;

    // Income month, declaration data, to-do list, companion tools: not
    // provided by this build; they fail with 1000001 (dkdj_manager_later.cpp).
    int SetSDYF(const std::string& sdyf, const std::string& reportCode, svc::IProgressView* progress,
                const std::string& ignored) override;
    int DelDeclareDatas(svc::IDeclareInfo* declare, int ignored, svc::IProgressView* progress) override;
    int InitDKDJBusinessInfo(int value, svc::IProgressView* progress) override;
    int ChangeSDYF(const std::string& sdyf, const std::string& reportCode) override;
    void BuildToDoListJson() override;
    void GetZQXX(int kind, const std::string& sdyf, std::string& deadline) override;
    bool CanShowTavrinShade(bool value) override;
    void SetTavrinFuncParams(std::string& params) override;
    void ExecuteGSFuWuZhongXin(bool start) override;

    // Internal steps, public for the tests of their edges.
    int Init_DateFmt();
    int Init_SBInfo();
    // The debug block of the current company an ordinary start writes.
    void WriteCompanyDebugBlock();
    bool GetKjywrFileTime(std::string& text);
    int DoGetRevenueInfos_Media(svc::IRevenueInfos* infos, svc::IProgressView* progress);
    int DoGetRevenueInfos_Net(svc::IProgressView* progress);
    int DoPersistRevenueInfos(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress);
    bool DoExecuteDBUpgrade(const std::string& scriptFile, const std::string& version);
    void GetDKDJVersion(std::string& version);
    bool GetInited() const { return inited_; }

protected:
    int DoInitSubApp() override;
    int DoShowFrmView() override;
    int DoFreeDLLProc() override;

    // The common frame of every operation: entry and exit log lines under
    // "TDKDJManager.<name>"; an exception of the standard family is logged as
    // "[TDKDJManager.<name>]<message>", enters the error list as 1000001,
    // and `failure` is answered.
    template <class R, class Fn>
    R Frame(const char* name, R failure, Fn&& work);
    // The error list, for the steps.
    svc::IErrorInfo& Err();

    svc::ChooseCompanyEvent onChooseCompany_;
    svc::EditWSBSHandler showFrmEditWSBS_ = nullptr;
    bool inited_ = false;
    svc::Ref<svc::IDKDJRegInfo> registeSource_;
    std::string mediaFolder_;   // unpack folder of the last import file

    // Puts a chooser in place for one call and the previous one back
    // afterwards, also when the call raises.
    struct ChooserScope {
        svc::ChooseCompanyEvent& slot;
        svc::ChooseCompanyEvent saved;
        ChooserScope(svc::ChooseCompanyEvent& s, svc::ChooseCompanyEvent event) : slot(s), saved(std::move(s)) {
            slot = std::move(event);
        }
        ~ChooserScope() { slot = std::move(saved); }
    };

    // Storage stages of a download: the agent's information file and the
    // rule files.
    int DoKjywrFile(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress);
    int DoRuleFiles(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress);

    // ---- Steps of the agent-information, rule-file, identity and company
    // ---- registration files (dkdj_*.cpp of that work) go below this line.
    // Rule files (dkdj_rules.cpp).
    int DoGetRuleFiles(svc::IRevenueInfos* infos, std::vector<std::string>& files, svc::IProgressView* progress,
                       const std::string& params);
    int DoGetRuleFiles_Media(svc::IRevenueInfos* infos, std::vector<std::string>& files, svc::IProgressView* progress,
                             const std::string& params);
    int DoGetRuleFiles_Net(svc::IRevenueInfos* infos, std::vector<std::string>& files, svc::IProgressView* progress,
                           const std::string& params);
    int DoCheckRuleFiles(svc::IRevenueInfos* infos, const std::vector<std::string>& files,
                         svc::IProgressView* progress, const std::string& params);
    int DoSaveRuleFiles(svc::IRevenueInfos* infos, const std::vector<std::string>& files, svc::IProgressView* progress,
                        const std::string& params);
    int DoBuildRequest_CXGXLBXX(const std::string& requestPath, svc::IProgressView* progress,
                                const std::string& params);
    int DoGetRevenueInfos_Net_CXGXLBXX(std::vector<std::string>& answerFiles, svc::IRevenueInfos* infos,
                                       svc::IProgressView* progress, const std::string& params);
    // Agent information (dkdj_agent_download.cpp).
    int DoBuildRequest_HQQYJBXX(const std::string& requestPath, svc::IProgressView* progress,
                                const std::string& params);
    int DoGetRevenueInfos_Net_HQQYJBXX(std::vector<std::string>& answerFiles, svc::IRevenueInfos* infos,
                                       svc::IProgressView* progress, const std::string& params);
    // The answer whose files the two downloads above hand on by path: held
    // until the operation that reads them ends (the files go with it).
    svc::Ref<svc::INetFileItems> heldAnswer_;
    struct AnswerRelease {
        svc::Ref<svc::INetFileItems>& held;
        ~AnswerRelease() { held = {}; }
    };
    int DoGetKjywrFile(svc::IRevenueInfos* infos, std::vector<std::string>& files, svc::IProgressView* progress,
                       const std::string& params);
    int DoGetKjywrFile_Media(svc::IRevenueInfos* infos, std::vector<std::string>& files,
                             svc::IProgressView* progress, const std::string& params);
    int DoGetKjywrFile_Net(svc::IRevenueInfos* infos, std::vector<std::string>& files, svc::IProgressView* progress,
                           const std::string& params);
    int DoSaveKjywrInfos(svc::IRevenueInfos* infos, const std::vector<std::string>& files,
                         svc::IProgressView* progress, const std::string& params);
    int GetKjywrInfoByFiles(const std::vector<std::string>& files, svc::IKjywrInfo* agent);
    std::string phraseBTFDWDJXHLIST(const std::string& path);
    // Identity and password checks (dkdj_identity.cpp).
    bool DoSBMMCheckWhileReg(svc::IKjywrInfo* agent, const std::string& password, svc::IProgressView* progress);
    // Company registration, entry and portal company (dkdj_company_entry.cpp).
    bool DoRegisteCompany(svc::IDKDJRegInfo* source, svc::TRunType occasion, svc::IProgressView* progress);
    bool DoRegisterDKDJ(svc::IDKDJRegInfo* source, svc::IProgressView* progress, svc::TRunType occasion);
    void DoRefreshFrameCompanyInfo(svc::IKjywrInfo* agent);
    bool DoReisteOrvixportal(std::string& companyId, std::string& account, const std::string& code, int mode);
    int ThreeLicenseToOne(svc::IKjywrInfo* agent);
    // The portal's company after a save: added when missing, switched to.
    void KeepPortalCompanyInStep(svc::IKjywrInfo* record, svc::IKjywrInfo* current);
    // ---- End of those steps.

    // ---- A month's declaration data and the to-do file (dkdj_monthdel.cpp, dkdj_todo.cpp).
public:
    int DoDelDeclareDatas(svc::IDeclareInfo* declare, svc::IProgressView* view);
    int DoDelBIMSDeclareDatas(svc::IDeclareInfo* declare, svc::IProgressView* view);
    // The to-do panel's JSON of the withholding month; empty when the
    // declaration records cannot be read.
    void DoGetToDoListJson(std::string& json);
};

// Sets the error list to 1000001 "<what>未提供。" and answers failure: for
// operations that this build does not carry yet.
void NotProvided(svc::IErrorInfo& error, const std::string& operation);

template <class R, class Fn>
R TDKDJManager::Frame(const char* name, R failure, Fn&& work) {
    svcbase::MethodTrace trace(std::string("TDKDJManager.") + name);
    try {
        return work();
    } catch (const std::exception& e) {
        std::string text = "[" + trace.Name() + "]" + e.what();
        svcbase::LogMessage(text);
        Err().SetError(svc::err::kUnexpected, text);
        return failure;
    }
}

}  // namespace helmforge
