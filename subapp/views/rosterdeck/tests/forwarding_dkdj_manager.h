// Test double of the withholding-system manager: every call goes to the
// real one, except entering a company, whose answer the test gives.
// Header-only, for tests.
#pragma once
#include <atomic>
#include <optional>

#include "contracts/services/dkdj_manager.h"

namespace rostertest {

// Wraps a real manager and hands its calls on unchanged, apart from the interface and lifetime
// calls, which it answers itself, and EnterCompany, which a test can script. Set enterAnswer to
// decide the outcome, then read entered to see how often a company was entered. Both can be
// changed between calls. All other state stays in the wrapped manager, so whatever is set through
// this object is set there. Create it with new and hold it through a counted reference, because
// the last Release deletes it.
class ForwardingDKDJManager final : public svc::IDKDJManager {
public:
    // Takes over one reference to the real manager. It must not be null, since the forwarding
    // methods use it without a check.
    explicit ForwardingDKDJManager(svc::Ref<svc::IDKDJManager> real) : real_(std::move(real)) {}

    // Answers for the manager interface and its three bases with this object, so a caller that
    // asks for another of these interfaces still reaches the scripted EnterCompany. Passing the
    // question on to the real manager would hand out that one instead.
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (svc::SameGuid(iid, svc::IDKDJManager::kIID) || svc::SameGuid(iid, svc::IAppManager::kIID) ||
            svc::SameGuid(iid, svc::IBusinessObject::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
            *out = static_cast<svc::IDKDJManager*>(this);
            // The pointer handed out counts as a reference that the caller has to release. For an
            // unknown interface the pointer is set to null and nothing is counted.
            AddRef();
            return svc::S_OK_;
        }
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++count_; }
    // The new count is copied to a local before the deletion, because members may not be read once
    // the object is gone. As the decrement is atomic, just one caller can see zero.
    int32_t Release() override {
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }

    // The answer of EnterCompany; none: the real manager's.
    std::optional<bool> enterAnswer;
    // Counts calls whether the answer came from the test or from the real manager. It is not reset
    // by itself, so a test compares differences or sets it back to 0.
    int entered = 0;
    bool EnterCompany(svc::IKjywrInfo* agent, int mode, svc::IProgressView* progress,
                      svc::ChooseCompanyEvent chooser) override {
        ++entered;
        // Tests whether an answer is present, not whether it is true: enterAnswer = false makes
        // the call return false, while an empty one goes to the real manager. With an answer set,
        // agent, progress and chooser are left untouched.
        if (enterAnswer) return *enterAnswer;
        // The chooser was received by value, so it can be moved on without a copy.
        return real_->EnterCompany(agent, mode, progress, std::move(chooser));
    }

    std::string GetName() override { return real_->GetName(); }
    // Reports the real manager's count and not count_, so it says nothing about who still holds
    // this object.
    int GetRefCount() override { return real_->GetRefCount(); }
    int GetPropKind(int index) override { return real_->GetPropKind(index); }
    int GetPropKindByName(const std::string& name) override { return real_->GetPropKindByName(name); }
    int GetPropCount() override { return real_->GetPropCount(); }
    std::string GetPropName(int index) override { return real_->GetPropName(index); }
    std::string GetPropText(int index) override { return real_->GetPropText(index); }
    std::string GetPropTextByName(const std::string& name) override { return real_->GetPropTextByName(name); }
    void SetName(const std::string& name) override { real_->SetName(name); }
    void SetPropText(int index, const std::string& text) override { real_->SetPropText(index, text); }
    void SetPropTextByName(const std::string& name, const std::string& text) override { real_->SetPropTextByName(name, text); }
    // Gives out the real manager's own object. Calls made through it go past this class and are
    // neither counted nor scripted.
    svcbase::TBusinessObject* GetObject() override { return real_->GetObject(); }
    void AssignFrom(svc::IBusinessObject* source) override { real_->AssignFrom(source); }
    void ClearProps() override { real_->ClearProps(); }
    bool HasProp(const std::string& name) override { return real_->HasProp(name); }
    int IndexOfProp(const std::string& name) override { return real_->IndexOfProp(name); }
    // The error is the real manager's. After a scripted false it does not describe that refusal,
    // because the real manager was not asked.
    svc::Ref<svc::IErrorInfo> GetLastError() override { return real_->GetLastError(); }
    int InitSubApp() override { return real_->InitSubApp(); }
    int ShowFrmView() override { return real_->ShowFrmView(); }
    int FreeDLLProc() override { return real_->FreeDLLProc(); }
    bool GetFlag() override { return real_->GetFlag(); }
    void SetFlag(bool value) override { real_->SetFlag(value); }
    // A separate overload from the one without parameters; both are overridden, so a call through
    // this class finds either. startText goes on by reference, so changes made to it reach the
    // caller.
    int InitSubApp(std::string& startText, svc::IProgressView* progress) override { return real_->InitSubApp(startText, progress); }
    int ShowFrmView(int ignored, svc::IProgressView* progress) override { return real_->ShowFrmView(ignored, progress); }
    int SetSDYF(const std::string& sdyf, const std::string& reportCode, svc::IProgressView* progress, const std::string& ignored) override { return real_->SetSDYF(sdyf, reportCode, progress, ignored); }
    int DelDeclareDatas(svc::IDeclareInfo* declare, int ignored, svc::IProgressView* progress) override { return real_->DelDeclareDatas(declare, ignored, progress); }
    int DKDJRegistered(const std::string& nsrsbh) override { return real_->DKDJRegistered(nsrsbh); }
    svc::Ref<svc::IDKDJRegInfo> NewDKDJRegInfo() override { return real_->NewDKDJRegInfo(); }
    int RegisterDKDJ(svc::IDKDJRegInfo* regInfo, svc::IProgressView* progress) override { return real_->RegisterDKDJ(regInfo, progress); }
    svc::Ref<svc::IRevenueInfos> NewRevenueInfos() override { return real_->NewRevenueInfos(); }
    int LoadRevenueInfos(svc::IRevenueInfos* infos, bool clearFirst, const std::string& params) override { return real_->LoadRevenueInfos(infos, clearFirst, params); }
    int QueryRevenueInfos(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress) override { return real_->QueryRevenueInfos(infos, params, progress); }
    int InitBrisavelAdpter(int& kjywrId) override { return real_->InitBrisavelAdpter(kjywrId); }
    int InitDKDJBaseInfo(std::string& startText, svc::IProgressView* progress) override { return real_->InitDKDJBaseInfo(startText, progress); }
    int InitDKDJBusinessInfo(int value, svc::IProgressView* progress) override { return real_->InitDKDJBusinessInfo(value, progress); }
    int IdentityVerifyCurrent(int option, svc::IProgressView* progress) override { return real_->IdentityVerifyCurrent(option, progress); }
    // If the real manager enters a company in the course of its own work, it calls its own
    // EnterCompany. Such an entry does not come back here, so it does not raise entered and does
    // not use enterAnswer.
    int RegisterDKDJWithCallback(svc::IDKDJRegInfo* regInfo, svc::IProgressView* progress, svc::ChooseCompanyEvent chooser) override { return real_->RegisterDKDJWithCallback(regInfo, progress, std::move(chooser)); }
    void ReSetDatabaseParams() override { real_->ReSetDatabaseParams(); }
    int DownLoadKjywrInfo(svc::IKjywrInfo* agent, int ignored, svc::IProgressView* progress) override { return real_->DownLoadKjywrInfo(agent, ignored, progress); }
    int IdentityVerify(svc::IKjywrInfo* agent, int ignored, svc::IProgressView* progress) override { return real_->IdentityVerify(agent, ignored, progress); }
    int GetRevenueInfos(svc::IRevenueInfos* infos, svc::EditWSBSHandler handler, const std::string& params, svc::IProgressView* progress) override { return real_->GetRevenueInfos(infos, handler, params, progress); }
    // The handler is given to the real manager, which may outlive this object, so clearing it is
    // up to whoever set it.
    void SetShowFrmEditWSBS(svc::EditWSBSHandler handler) override { real_->SetShowFrmEditWSBS(handler); }
    bool ExecuteDBUpgrade() override { return real_->ExecuteDBUpgrade(); }
    int DownLoadKjywrInfoEx(svc::IKjywrInfo* agent, int ignored, svc::IProgressView* progress, svc::ChooseCompanyEvent chooser) override { return real_->DownLoadKjywrInfoEx(agent, ignored, progress, std::move(chooser)); }
    bool RegisteCompany(svc::IDKDJRegInfo* regInfo, svc::IProgressView* progress, svc::TRunType occasion) override { return real_->RegisteCompany(regInfo, progress, occasion); }
    svc::Ref<svc::ISecurityInfo> NewSecurityInfo() override { return real_->NewSecurityInfo(); }
    svc::Ref<svc::ISwitchInfo> NewSwitchInfo() override { return real_->NewSwitchInfo(); }
    void RefreshFrameCompanyInfo() override { real_->RefreshFrameCompanyInfo(); }
    int GetRevenueInfosEx(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress, svc::ChooseCompanyEvent chooser) override { return real_->GetRevenueInfosEx(infos, params, progress, std::move(chooser)); }
    int ChangeCompany(const std::string& agentCode) override { return real_->ChangeCompany(agentCode); }
    int ChangeSDYF(const std::string& sdyf, const std::string& reportCode) override { return real_->ChangeSDYF(sdyf, reportCode); }
    // Like the other setters, this changes the real manager, and the value is still there after
    // this object is gone.
    void SetPageSize(int size) override { real_->SetPageSize(size); }
    int GetPageSize() override { return real_->GetPageSize(); }
    bool IsMultSubApp() override { return real_->IsMultSubApp(); }
    int GetPlatformMode() override { return real_->GetPlatformMode(); }
    // The portal id is an output passed by reference, so the caller receives just what the real
    // manager wrote there.
    bool IsExistCompanyInOrvixportal(svc::IKjywrInfo* agent, std::string& portalCompanyId) override { return real_->IsExistCompanyInOrvixportal(agent, portalCompanyId); }
    bool AddCompanyToOrvixportal(svc::IKjywrInfo* agent) override { return real_->AddCompanyToOrvixportal(agent); }
    void BuildToDoListJson() override { real_->BuildToDoListJson(); }
    void GetZQXX(int kind, const std::string& sdyf, std::string& deadline) override { real_->GetZQXX(kind, sdyf, deadline); }
    bool CanShowTavrinShade(bool value) override { return real_->CanShowTavrinShade(value); }
    void SetTavrinFuncParams(std::string& params) override { real_->SetTavrinFuncParams(params); }
    void ExecuteGSFuWuZhongXin(bool start) override { real_->ExecuteGSFuWuZhongXin(start); }

private:
    // Holding a counted reference keeps the real manager alive for at least as long as this
    // object.
    svc::Ref<svc::IDKDJManager> real_;
    // Starts at 0, so a new object belongs to nobody until the first reference is taken. Wrapping
    // and dropping it once is enough to delete it.
    std::atomic<int32_t> count_{0};
};

}  // namespace rostertest
