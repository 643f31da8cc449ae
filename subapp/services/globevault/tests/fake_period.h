// Test stand-in of the declaration period service, as far as the global
// services read it: the income month SDYF and the withholding month KJYF,
// each made from a value the suite sets before registering the stand-in.
#pragma once
#include <string>

#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/base_global_var.h"

namespace gvtest {

// Answers the period service with two months that carry data and neutral results for the rest:
// empty text or references, false, or -1 from the load, save and delete calls. A suite sets the
// static months first, and each object copies them when it is constructed. Error, notification and
// update calls go on to the base class, and the property list exposes the same two fields that the
// getters read.
class FakeSBInfo final : public globevault::TBaseGlobalVar, public virtual svc::ISBInfo {
    SVC_CLASS(FakeSBInfo, globevault::TBaseGlobalVar)
    SVC_INTERFACES(svc::ISBInfo)
public:
    // The forwarding calls name the base class explicitly; without the qualifier each would
    // resolve to the override itself and recurse without end.
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return TBaseGlobalVar::GetErrorInfo(); }
    int Init() override { return 0; }
    void RegisterNotify(const std::string& n, svc::ChangeNotify cb) override { TBaseGlobalVar::RegisterNotify(n, cb); }
    void UnregisterNotify(const std::string& n) override { TBaseGlobalVar::UnregisterNotify(n); }
    void BeginUpdate() override { TBaseGlobalVar::BeginUpdate(); }
    void EndUpdate() override { TBaseGlobalVar::EndUpdate(); }
    void CancelUpdate() override { TBaseGlobalVar::CancelUpdate(); }

    std::string GetSDYF() override { return SDYF; }
    std::string GetKJYF() override { return KJYF; }
    std::string GetDQYF() override { return {}; }
    int GetCBBZ() override { return 0; }
    std::string GetSDNF() override { return {}; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetKJYF(const std::string& v) override { KJYF = v; }
    void SetDQYF(const std::string&) override {}
    void SetSDNF(const std::string&) override {}
    void SetCBBZ(int) override {}
    // The declaration records are not part of this stand-in.
    svc::Ref<svc::IDeclareInfo> GetCurDeclareInfo() override { return {}; }
    svc::Ref<svc::IDeclareInfos> GetDeclareInfos() override { return {}; }
    svc::Ref<svc::IDeclareInfos> GetToGenerateDeclareInfos() override { return {}; }
    svc::Ref<svc::IDeclareInfos> GetToSendDeclareInfos() override { return {}; }
    svc::Ref<svc::IDeclareInfos> GetNotSentDeclareInfos() override { return {}; }
    svc::Ref<svc::IDeclareInfos> GetSentDeclareInfos() override { return {}; }
    void SetCurDeclareInfo(svc::IDeclareInfo*) override {}
    // Fails without touching the list passed in, so a caller's reference keeps what it held before
    // the call.
    int LoadDeclareInfos(svc::Ref<svc::IDeclareInfos>&, bool, const std::string&, const std::string&, int, int, int,
                         svc::IInterface*) override { return -1; }
    int LoadDeclareInfos(svc::IDeclareInfo*) override { return -1; }
    // With no return value, the emptied reference is the only sign that nothing was found; leaving
    // it alone would let a stale record pass for a hit.
    void GetDeclareInfoByXZCS(const std::string&, const std::string&, int, svc::Ref<svc::IDeclareInfo>& i) override {
        i.reset();
    }
    int SaveDeclareInfo(svc::IDeclareInfo*, bool, svc::IInterface*) override { return -1; }
    int DelDeclareInfo(svc::IDeclareInfo*, bool, svc::IInterface*) override { return -1; }
    svc::Ref<svc::IDeclareInfos> NewDeclareInfos() override { return {}; }
    int NewDeclareInfo(const std::string&, const std::string&, const std::string&) override { return -1; }
    bool SBLock(const std::string&, const std::string&) override { return false; }
    bool ExistYSB() override { return false; }
    int UpdateSBStatus(const std::string&, const std::string&, const std::string&) override { return -1; }
    void GetSdyfList(const std::string&, bool, std::string& l) override { l.clear(); }
    std::string GetSBFKLogInfo(const std::string&, const std::string&) override { return {}; }
    void RefreshDeclareInfos() override {}
    bool CheckHasSBData(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    int CreateBIMSDeclareInfo(const std::string&, int, svc::IInterface*) override { return -1; }
    int LoadAllDeclareInfosBySDYF(svc::Ref<svc::IDeclareInfos>&, const std::string&, int) override { return -1; }
    bool ExistFBMSBDeclareInfos() override { return false; }
    int LoadAllDeclareInfos(svc::Ref<svc::IDeclareInfos>&, bool, bool, const std::string&, const std::string&,
                            const std::string&, int, int, int, svc::IInterface*) override { return -1; }

    // Shared by the whole process and kept until set again, so a suite that relies on a month must
    // set it before the object is made. With month "202401" a new object starts with SDYF
    // "202401"; setting month to "202402" afterwards affects later objects only.
    static inline std::string month;             // SDYF of the next stand-in
    static inline std::string withholdingMonth;  // KJYF of the next stand-in
    std::string SDYF = month;
    std::string KJYF = withholdingMonth;
};

// Marked inline because the definition sits in a header that several test sources may include. The
// list is built once, on the first call, and extends the base class's list instead of replacing
// it.
inline const svcbase::PropList& FakeSBInfo::StaticProps() {
    static const svcbase::PropList l = svcbase::DeriveProps<FakeSBInfo>(
        TBaseGlobalVar::StaticProps(), [](svcbase::PropBuilder<FakeSBInfo>& b) {
            b.String("SDYF", &FakeSBInfo::SDYF).String("KJYF", &FakeSBInfo::KJYF);
        });
    return l;
}

}  // namespace gvtest
