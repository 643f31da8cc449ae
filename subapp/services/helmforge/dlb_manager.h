// TDLBManager: the agency edition's manager: the declaration records of the
// income month for all agents, the agents' missing registration information,
// and switching the global state to another withholding agent.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/dlb_manager.h"
#include "subapp/services/svcbase/business_object.h"

namespace helmforge {

class TDLBManager : public svcbase::TBusinessObject, public virtual svc::IDLBManager {
    SVC_CLASS(TDLBManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDLBManager)
public:
    TDLBManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    std::string GetSDYF() override { return sdyf_; }
    svc::Ref<svc::IDeclareInfos> GetDeclareInfos() override { return declareInfos_; }
    bool GetWriteBack() override { return writeBack_; }
    int GetTag() override { return tag_; }
    void SetSDYF(const std::string& month) override;
    void SetWriteBack(bool v) override { writeBack_ = v; }
    void SetTag(int v) override { tag_ = v; }
    bool GetSwitching() override { return switching_; }
    int ReSetDKDJGlobalVar(int kjywrid, bool notifyPlatform, svc::IProgressView* progress) override;
    int InitDeclareInfos() override;
    int InitKjywrInfos() override;
    int GetKJYWRIDListOfBDNsr(std::vector<int>& list, const std::string& month) override;
    void Init() override;

private:
    void UpdateKjywrinfosByNet();
    int EnsureDeclareInfo(const std::string& sdyf, const std::string& kjyf, const std::string& bblb);
    int Fail(const std::string& method, const std::exception& e);

    svc::Ref<svc::IErrorInfo> error_;
    std::string sdyf_;
    svc::Ref<svc::IDeclareInfos> declareInfos_;
    bool writeBack_ = false, switching_ = false, refreshed_ = false;
    int tag_ = 0;
};

// "YYYYMM" of the month after the given one.
std::string NextMonth(const std::string& month);

}  // namespace helmforge
