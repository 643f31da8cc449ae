// TSYJKBXManager: the commercial health insurance schedules. Builds the
// month's totals of the income rows (SYJKBXLSB), loads the policies grouped
// per taxpayer with carry-over, checks and saves schedules (one company's
// rows; "AllCompany=1" given to InitEx, VerifyDirtyData or VerifyDeclareData
// widens the reading and loading that follow, until one of them is called
// without it), finds policies whose income rows are gone, and imports,
// exports and prints them (syjkbx_io.cpp).
#pragma once
#include <string>

#include "contracts/services/deduction_managers.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/tallyforge/syjkbx_items.h"

namespace tallyforge {

class TSYJKBXManager : public svcbase::TBusinessObject, public virtual svc::ISYJKBXManager {
    SVC_CLASS(TSYJKBXManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISYJKBXManager)
public:
    TSYJKBXManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::IColumnInfos> GetColumnInfos() override { return columns_; }
    svc::Ref<svc::ISYJKBXItem> NewItem() override;
    svc::Ref<svc::ISYJKBXItems> NewItems() override { return new TSYJKBXItems(); }
    svc::Ref<svc::ISYJKBXQueryCondition> NewQueryCondition() override { return new TSYJKBXQueryCondition(); }
    int Init() override;
    int QueryObjects(svc::ISYJKBXQueryCondition* condition, svc::ISYJKBXItems* items, svc::IProgressView*) override;
    int SaveObjects(svc::ISYJKBXItems* items, std::string& params, svc::IProgressView* progress) override;
    int ImportObjects(const std::string& bblb, const std::string& fileName, svc::IProgressView* progress,
                      svc::Ref<svc::ISYJKBXItems>& items) override;
    int ExportObjectsToFile(const std::string& fileName, svc::ISYJKBXItems* items, svc::IProgressView* progress) override;
    int CheckAddObject(svc::ISYJKBXItem* item, std::string& message, std::string& fieldName) override;
    int PrintObjects(svc::ISYJKBXItems* items, svc::IProgressView* progress) override;
    int VerifyDirtyData(const std::string& bblb, bool del, const std::string& params) override;
    void GetNsrInfosByBBLB(const std::string& bblb, svc::Ref<svc::INsrItems>& out) override;
    int LoadObjects(svc::ISYJKBXQueryCondition* condition, svc::Ref<svc::ISYJKBXSummaryItems>& summaries,
                    svc::Ref<svc::ISYJKBXSummaryItems>& withoutIncome, svc::IProgressView* progress) override;
    svc::Ref<svc::ISYJKBXSummaryItems> NewSummaryItems() override { return new TSYJKBXSummaryItems(); }
    svc::Ref<svc::ISYJKBXSummaryItem> NewSummaryItem(svc::INsrItem* nsr, const std::string& bblb) override;
    int SaveObject(svc::ISYJKBXSummaryItem* summary, const std::string& params, svc::IProgressView*) override;
    bool VerifyObject(svc::ISYJKBXSummaryItem* summary, std::string& fieldName, bool checkOthers) override;
    int InitEx(const std::string& sdyf, const std::string& params) override;
    int SaveObject_SummaryItems(svc::ISYJKBXSummaryItems* summaries, const std::string& params,
                                svc::IProgressView* progress) override;
    int CheckSYSBHUsed(svc::ISYJKBXItem* item, std::string& message, std::string& fieldName, bool checkOthers) override;
    int ImportObjectsEx(const std::string&, const std::string& fileName, svc::IProgressView* progress,
                        svc::Ref<svc::ISYJKBXSummaryItems>& summaries) override;
    int LoadObjectsEx(svc::ISYJKBXQueryCondition* condition, svc::Ref<svc::ISYJKBXSummaryItems>& summaries,
                      svc::Ref<svc::ISYJKBXSummaryItems>& withoutIncome, svc::IProgressView* progress,
                      bool carryOver) override;
    int VerifyDeclareData(const std::string& sdyf, const std::string& bblb, const std::string& params,
                          svc::IProgressView* progress) override;
    bool CheckSYJKBXExist(const std::string& bblb) override;
    bool CheckSYJKBXByGZXJ(const std::string& sdxm, const std::string& table) override;

    // The deduction limit of a report kind from the comprehensive-parameter
    // dictionary (200.00 and 2,400.00 unless it says otherwise).
    winsys::Currency LimitOf(const std::string& bblb);

private:
    int DoLoadObjects(svc::ISYJKBXQueryCondition* condition, svc::Ref<svc::ISYJKBXSummaryItems>& summaries,
                      svc::Ref<svc::ISYJKBXSummaryItems>& withoutIncome, svc::IProgressView* progress,
                      bool carryOver, bool allCompany);
    // The name of another person holding the code in the month; "" when none.
    std::string CheckFoundSYSBH(svc::INsrItem* nsr, const std::string& code, const std::string& month);
    svc::Ref<svc::ISYJKBXItems> LoadRecentRecord(svc::INsrItem* nsr, int kjywrid);
    // Stores a carried-over schedule under the income month when it passes
    // the schedule check; true when it was stored.
    bool CarryOverItems(svc::ISYJKBXSummaryItem* summary, const std::string& month);
    int DoInitEx(const std::string& sdyf, bool allCompany);
    // progress, when given, is moved to each record's row as it is written.
    int WriteRecords(svc::ISYJKBXItems* items, const std::string& type, svc::IProgressView* progress = nullptr);
    void NotifyChanged(const std::string& month);
    int DoInitColumnInfos();
    int Fail(const char* method, const std::exception& e);

    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::IColumnInfos> columns_;
    svc::Ref<svc::ISYJKBXItems> allRows_, monthRows_;
    svc::Ref<svc::INsrItems> nsr0603_, nsr0611_;
    bool allCompany_ = false;
};

}  // namespace tallyforge
