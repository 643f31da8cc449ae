// Test stand-in of the declaration period service, as far as the global
// services read it: the income month SDYF and the withholding month KJYF,
// each made from a value the suite sets before registering the stand-in.
#pragma once
#include <string>

#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/base_global_var.h"

namespace gvtest {

class FakeSBInfo final : public globevault::TBaseGlobalVar, public virtual svc::ISBInfo {
    SVC_CLASS(FakeSBInfo, globevault::TBaseGlobalVar)
    SVC_INTERFACES(svc::ISBInfo)
public:
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return TBaseGlobalVar::GetErrorInfo(); }
    int Init() override { return 0; }
    void RegisterNotify(const std::string& n, svc::ChangeNotify cb) override { TBaseGlobalVar::RegisterNotify(n, cb); }
    void UnregisterNotify(const std::string& n) override { TBaseGlobalVar::UnregisterNotify(n); }
    void BeginUpdate() override { TBaseGlobalVar::BeginUpdate(); }
    void EndUpdate() override { TBaseGlobalVar::EndUpdate(); }
    void CancelUpdate() override { TBaseGlobalVar::CancelUpdate(); }

    static inline std::string month;             // SDYF of the next stand-in
    static inline std::string withholdingMonth;  // KJYF of the next stand-in
    std::string SDYF = month;
    std::string KJYF = withholdingMonth;
};

inline const svcbase::PropList& FakeSBInfo::StaticProps() {
    static const svcbase::PropList l = svcbase::DeriveProps<FakeSBInfo>(
        TBaseGlobalVar::StaticProps(), [](svcbase::PropBuilder<FakeSBInfo>& b) {
            b.String("SDYF", &FakeSBInfo::SDYF).String("KJYF", &FakeSBInfo::KJYF);
        });
    return l;
}

}  // namespace gvtest
