// ISBInfo: the declaration period service (income month SDYF, withholding
// month KJYF, current month DQYF, income year SDNF, flag CBBZ), published as
// properties of those names, and the one reader and writer of the
// declaration tables SBZB and SBCB.
#pragma once
#include <string>

#include "contracts/services/base_global_var.h"
#include "contracts/services/declare_info.h"

namespace svc {

// Integer results: 0 success, -1 failure with the text in GetErrorInfo().
// In the list filters an empty text or a negative number means "any".
class ISBInfo : public virtual IBaseGlobalVar {
public:
    static constexpr const char* kIID = "{B88D78E5-4778-4F46-A6F5-DC1F1CDA4FAC}";

    // The current record's month when one is set, else the stored SDYF.
    virtual std::string GetSDYF() = 0;
    virtual std::string GetKJYF() = 0;
    virtual std::string GetDQYF() = 0;
    virtual int GetCBBZ() = 0;
    virtual std::string GetSDNF() = 0;
    // The record of (SDYF, "SB0603") in the full list; empty when none.
    virtual Ref<IDeclareInfo> GetCurDeclareInfo() = 0;
    // The latest non-void record per month and category of the current
    // company, cached; raises "加载申报反馈信息失败！" when it cannot load.
    virtual Ref<IDeclareInfos> GetDeclareInfos() = 0;
    virtual Ref<IDeclareInfos> GetToGenerateDeclareInfos() = 0;
    virtual Ref<IDeclareInfos> GetToSendDeclareInfos() = 0;
    virtual Ref<IDeclareInfos> GetNotSentDeclareInfos() = 0;
    virtual Ref<IDeclareInfos> GetSentDeclareInfos() = 0;
    virtual void SetCBBZ(int v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetKJYF(const std::string& v) = 0;
    virtual void SetDQYF(const std::string& v) = 0;
    virtual void SetSDNF(const std::string& v) = 0;
    virtual void SetCurDeclareInfo(IDeclareInfo* info) = 0;   // nullptr clears

    // Records of the current company; an empty list argument gets a new list.
    virtual int LoadDeclareInfos(Ref<IDeclareInfos>& list, bool latestOnly, const std::string& sdyf,
                                 const std::string& bblb, int sbbz, int sblx, int sbcs,
                                 IInterface* reserved = nullptr) = 0;
    // Reloads one record by its WYSBH; 0 also when no row matched.
    virtual int LoadDeclareInfos(IDeclareInfo* info) = 0;
    // The newest non-void record of that correction count; empty when none.
    virtual void GetDeclareInfoByXZCS(const std::string& sdyf, const std::string& bblb, int xzcs,
                                      Ref<IDeclareInfo>& info) = 0;
    virtual int SaveDeclareInfo(IDeclareInfo* info, bool saveDetails, IInterface* reserved = nullptr) = 0;
    virtual int DelDeclareInfo(IDeclareInfo* info, bool delDetails, IInterface* reserved = nullptr) = 0;
    virtual Ref<IDeclareInfos> NewDeclareInfos() = 0;
    // 0 created, 2 already present, -1 failure.
    virtual int NewDeclareInfo(const std::string& sdyf, const std::string& kjyf, const std::string& bblb) = 0;
    // True when the month is declared (SBBZ 2); an empty month is GetSDYF().
    virtual bool SBLock(const std::string& bblb, const std::string& sdyf) = 0;
    // True when the current company has a declared record.
    virtual bool ExistYSB() = 0;
    // Marks the month's detail rows of the income items (comma text) changed.
    virtual int UpdateSBStatus(const std::string& codes, const std::string& bblb, const std::string& sdyf) = 0;
    // Months with declarations, formatted, one per line (CR LF).
    virtual void GetSdyfList(const std::string& format, bool distinctOnly, std::string& list) = 0;
    // The readable declaration and feedback history of the month.
    virtual std::string GetSBFKLogInfo(const std::string& sdyf, const std::string& bblb) = 0;
    virtual void RefreshDeclareInfos() = 0;
    // True when some month of the range holds a detail row of the codes.
    virtual bool CheckHasSBData(const std::string& firstMonth, const std::string& lastMonth, const std::string& bblb,
                                const std::string& codes) = 0;
    // The three records of the month ("SB0603", "SB0636", "SB0611"), all or none.
    virtual int CreateBIMSDeclareInfo(const std::string& sdyf, int sblx, IInterface* reserved = nullptr) = 0;
    // Latest "SB0603" records of the month; kjywrid -1: every company.
    virtual int LoadAllDeclareInfosBySDYF(Ref<IDeclareInfos>& list, const std::string& sdyf, int kjywrid) = 0;
    // A declared department record of a valid department exists.
    virtual bool ExistFBMSBDeclareInfos() = 0;
    // Records of every company.
    virtual int LoadAllDeclareInfos(Ref<IDeclareInfos>& list, bool latestOnly, bool paidOnly,
                                    const std::string& firstMonth, const std::string& lastMonth,
                                    const std::string& bblb, int sbbz, int sblx, int sbcs,
                                    IInterface* reserved = nullptr) = 0;
};

}  // namespace svc
