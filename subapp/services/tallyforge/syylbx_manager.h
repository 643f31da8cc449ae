// TSYYLBXManager: the tax-deferred pension insurance appendix. Builds the
// month's totals of the income rows (SYYLBXLSB), loads them joined with the
// saved policies as summaries, computes the deduction limit, verifies and
// saves summaries (one company's rows only), and imports, exports and prints
// the records (syylbx_io.cpp).
#pragma once
#include <string>

#include "contracts/services/deduction_managers.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/tallyforge/syylbx_items.h"

namespace tallyforge {

class InsureNsrFinder;

class TSYYLBXManager : public svcbase::TBusinessObject, public virtual svc::ISYYLBXManager {
    SVC_CLASS(TSYYLBXManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISYYLBXManager)
public:
    TSYYLBXManager();

    winsys::Currency GetSyylbxSx(const std::string& report, bool ignorePremiums, winsys::Currency income,
                                 winsys::Currency monthlyPremiums, winsys::Currency annualPremiums) override;
    svc::Ref<svc::IColumnInfos> GetColumnInfos() override { return columns_; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::ISYYLBXItem> NewItem(const std::string& bblb) override;
    svc::Ref<svc::ISYYLBXItems> NewItems() override { return new TSYYLBXItems(); }
    svc::Ref<svc::ISYYLBXSummaryItem> NewSummaryItem() override { return new TSYYLBXSummaryItem(); }
    svc::Ref<svc::ISYYLBXSummaryItems> NewSummaryItems() override { return new TSYYLBXSummaryItems(); }
    svc::Ref<svc::ISYYLBXQueryCondition> NewQueryCondition() override { return new TSYYLBXQueryCondition(); }
    int Init(const std::string& sdyf, int kjywrid) override;
    int SaveObject(svc::ISYYLBXSummaryItem* summary, const std::string& saveType, svc::IProgressView*) override;
    int SaveObjects(svc::ISYYLBXSummaryItems* summaries, const std::string& saveType,
                    svc::IProgressView* progress) override;
    int LoadObjects(svc::Ref<svc::ISYYLBXQueryCondition>& condition, svc::Ref<svc::ISYYLBXSummaryItems>& summaries,
                    svc::Ref<svc::ISYYLBXSummaryItems>& detailOnly, svc::IProgressView* progress,
                    bool loadRecent) override;
    int VerifyObject(svc::ISYYLBXSummaryItem* summary, std::string& fieldName, const std::string& mode) override;
    int VerifySyylbxSx(svc::ISYYLBXSummaryItems* summaries, svc::IInterface*) override;
    int VerifyDeclareData(const std::string& sdyf, const std::string& bblb, int kjywrid,
                          svc::IProgressView* progress) override;
    int ExportObjects(const std::string& fileName, svc::ISYYLBXItems* items, svc::IProgressView* progress) override;
    int ImportObjects(const std::string&, const std::string& fileName, svc::Ref<svc::ISYYLBXSummaryItems>& summaries,
                      svc::IProgressView* progress) override;
    int PrintObjects(svc::ISYYLBXItems* items, svc::IProgressView*) override;
    bool CheckSYYLBXExist(const std::string& bblb) override;
    bool CheckSYYLBXByGZXJ(const std::string& sdxm, const std::string& table) override;

    // The policies of the latest month within the twelve months before the
    // income month, as records of the income month (empty when none).
    svc::Ref<svc::ISYYLBXItems> LoadRecentRecord(svc::INsrItem* nsr, int kjywrid, const std::string& bblb);
    // Stores a copy of a carried-over schedule for the income month when it
    // passes the schedule check.
    void CarryOverItems(svc::ISYYLBXSummaryItem* summary);

private:
    int DoInitColumnInfos();
    int Fail(const char* method, const std::exception& e);
    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::IColumnInfos> columns_;
};

}  // namespace tallyforge
