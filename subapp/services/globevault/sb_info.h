// TSBInfo: the declaration period service. It keeps the periods every income
// and declaration operation works on and is the one reader and writer of the
// declaration tables SBZB and SBCB (every value bound, never spliced).
#pragma once
#include <string>

#include "contracts/services/sb_info.h"
#include "platform/dormath/dormath.h"
#include "platform/winsys/money.h"
#include "subapp/services/globevault/base_global_var.h"

namespace globevault {

// The stored form of an amount: two decimals, rounded half up. Every amount
// the service writes goes through here.
std::string StoredAmount(winsys::Currency amount);

class TSBInfo : public TBaseGlobalVar, public virtual svc::ISBInfo {
    SVC_CLASS(TSBInfo, TBaseGlobalVar)
    SVC_INTERFACES(svc::ISBInfo)

public:
    TSBInfo();
    ~TSBInfo() override;

    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return TBaseGlobalVar::GetErrorInfo(); }
    int Init() override;
    void RegisterNotify(const std::string& n, svc::ChangeNotify cb) override { TBaseGlobalVar::RegisterNotify(n, cb); }
    void UnregisterNotify(const std::string& n) override { TBaseGlobalVar::UnregisterNotify(n); }
    void BeginUpdate() override { TBaseGlobalVar::BeginUpdate(); }
    void EndUpdate() override { TBaseGlobalVar::EndUpdate(); }
    void CancelUpdate() override { TBaseGlobalVar::CancelUpdate(); }

    std::string GetSDYF() override;
    std::string GetKJYF() override { return kjyf_; }
    std::string GetDQYF() override { return dqyf_; }
    int GetCBBZ() override { return cbbz_; }
    std::string GetSDNF() override { return sdnf_; }
    svc::Ref<svc::IDeclareInfo> GetCurDeclareInfo() override;
    svc::Ref<svc::IDeclareInfos> GetDeclareInfos() override;
    svc::Ref<svc::IDeclareInfos> GetToGenerateDeclareInfos() override;
    svc::Ref<svc::IDeclareInfos> GetToSendDeclareInfos() override;
    svc::Ref<svc::IDeclareInfos> GetNotSentDeclareInfos() override;
    svc::Ref<svc::IDeclareInfos> GetSentDeclareInfos() override;
    void SetCBBZ(int v) override;
    void SetSDYF(const std::string& v) override;
    void SetKJYF(const std::string& v) override;
    void SetDQYF(const std::string& v) override;
    void SetSDNF(const std::string& v) override;
    void SetCurDeclareInfo(svc::IDeclareInfo* info) override { cur_ = svc::Ref<svc::IDeclareInfo>(info); }

    int LoadDeclareInfos(svc::Ref<svc::IDeclareInfos>& list, bool latestOnly, const std::string& sdyf,
                         const std::string& bblb, int sbbz, int sblx, int sbcs, svc::IInterface* reserved) override;
    int LoadDeclareInfos(svc::IDeclareInfo* info) override;
    void GetDeclareInfoByXZCS(const std::string& sdyf, const std::string& bblb, int xzcs,
                              svc::Ref<svc::IDeclareInfo>& info) override;
    int SaveDeclareInfo(svc::IDeclareInfo* info, bool saveDetails, svc::IInterface* reserved) override;
    int DelDeclareInfo(svc::IDeclareInfo* info, bool delDetails, svc::IInterface* reserved) override;
    svc::Ref<svc::IDeclareInfos> NewDeclareInfos() override;
    int NewDeclareInfo(const std::string& sdyf, const std::string& kjyf, const std::string& bblb) override;
    bool SBLock(const std::string& bblb, const std::string& sdyf) override;
    bool ExistYSB() override;
    int UpdateSBStatus(const std::string& codes, const std::string& bblb, const std::string& sdyf) override;
    void GetSdyfList(const std::string& format, bool distinctOnly, std::string& list) override;
    std::string GetSBFKLogInfo(const std::string& sdyf, const std::string& bblb) override;
    void RefreshDeclareInfos() override;
    bool CheckHasSBData(const std::string& firstMonth, const std::string& lastMonth, const std::string& bblb,
                        const std::string& codes) override;
    int CreateBIMSDeclareInfo(const std::string& sdyf, int sblx, svc::IInterface* reserved) override;
    int LoadAllDeclareInfosBySDYF(svc::Ref<svc::IDeclareInfos>& list, const std::string& sdyf, int kjywrid) override;
    bool ExistFBMSBDeclareInfos() override;
    int LoadAllDeclareInfos(svc::Ref<svc::IDeclareInfos>& list, bool latestOnly, bool paidOnly,
                            const std::string& firstMonth, const std::string& lastMonth, const std::string& bblb,
                            int sbbz, int sblx, int sbcs, svc::IInterface* reserved) override;

    // Init with "today" given: the periods depend on the date alone.
    int InitAt(double today);

private:
    // The "detail rows" statements of a save; false with the error set.
    bool UpdateSBCB(svc::IDeclareInfo* info);
    // Fills a list from the statement; sets errors as the list loads do.
    int FillList(svc::Ref<svc::IDeclareInfos>& list, const std::string& sql, const dormath::Params& params,
                 bool withDifference, bool sqlInError, const char* method);
    void ReadDeclareInfo(dormath::IDBFields& f, svc::IDeclareInfo* info);
    void ApplyDifference(svc::IDeclareInfo* info);
    void NotifySaved(svc::IDeclareInfo* info);
    svc::Ref<svc::IDeclareInfos> Filtered(svc::Ref<svc::IDeclareInfos>& target, int kind);
    void SetError(int code, const std::string& text);
    void Failed(const char* method, const std::exception& e);

    std::string sdyf_, kjyf_, dqyf_, sdnf_;
    int cbbz_ = 0;
    svc::Ref<svc::IDeclareInfo> cur_;
    svc::Ref<svc::IDeclareInfos> all_;
    svc::Ref<svc::IDeclareInfos> toGenerate_, toSend_, notSent_, sent_;
};

}  // namespace globevault
