// A taxpayer manager for the manager services' tests: every operation
// answers failure or nothing, so a test overrides only what it watches.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/svcbase/business_object.h"

namespace mgrtest {

class NullTaxNsrManager : public svcbase::TBusinessObject, public virtual svc::ITaxNsrManager {
public:
    svc::Ref<svc::IErrorInfo> GetLastError() override { return nullptr; }
    std::string GetTextByCaption(svc::INsrItem*, const std::string&) override { return {}; }
    std::string GetTextByColumn(svc::INsrItem*, int) override { return {}; }
    std::string GetTextByPropName(svc::INsrItem*, const std::string&) override { return {}; }
    int FindNsrItem(const std::string&, const std::string&, svc::Ref<svc::INsrItem>& item) override {
        item = nullptr;
        return -1;
    }
    svc::Ref<svc::IColumnInfos> GetColumnInfos() override { return nullptr; }
    svc::Ref<svc::INsrItems> GetPageNsrItems() override { return nullptr; }
    svc::Ref<svc::INsrItems> GetAllNsrItems() override { return nullptr; }
    svc::Ref<svc::INsrItems> GetNsrItems() override { return nullptr; }
    svc::Ref<svc::INsrPageInfo> GetPageInfo() override { return nullptr; }
    svc::Ref<svc::INsrQueryCondition> GetQueryCondition() override { return nullptr; }
    svc::Ref<svc::INsrItems> GetExtraNsrItems() override { return nullptr; }
    int GetCurSdyfDecNsrCount() override { return 0; }
    int GetCurSdyfNewIncNsrCount() override { return 0; }
    int GetCurSdyfNsrCount() override { return 0; }
    int GetCurSdyfWjrCount() override { return 0; }
    int GetCurSdyfFGYCount() override { return 0; }
    void SetValueByCaption(svc::INsrItem*, const std::string&, const std::string&) override {}
    void SetValueByColumn(svc::INsrItem*, int, const std::string&) override {}
    void SetValueByPropName(svc::INsrItem*, const std::string&, const std::string&) override {}
    std::string GetName() override { return {}; }
    std::string GetTableName() override { return "NSRJCXXZB"; }
    svc::Ref<svc::IColumnInfo> NewColumnInfo() override { return nullptr; }
    svc::Ref<svc::IColumnInfo> AddColumnInfo() override { return nullptr; }
    svc::Ref<svc::INsrItems> NewNsrItems() override { return nullptr; }
    svc::Ref<svc::IExportInfo> NewExportInfo() override { return nullptr; }
    svc::Ref<svc::IImportInfo> NewImportInfo() override { return nullptr; }
    svc::Ref<svc::INsrItem> NewNsrItem() override { return nullptr; }
    svc::Ref<svc::INsrQueryCondition> NewQueryCondition() override { return nullptr; }
    int ChangeSDYF(const std::string&) override { return -1; }
    int UpdateNsrsbh(const std::string&, const std::string&, const std::string&) override { return -1; }
    int UpdateNsrGXBZ() override { return -1; }
    int CheckChangeZZLXZZHM(svc::INsrItem*, const std::string&, const std::string&) override { return -1; }
    int ChangeZZLXZZHM(svc::INsrItem*, const std::string&, const std::string&) override { return -1; }
    int Init(int, svc::IProgressView*) override { return -1; }
    void Final() override {}
    void Clear() override {}
    void ReadImportRule(int, std::string& rule, bool& hasTitleRow) override {
        rule.clear();
        hasTitleRow = false;
    }
    int VerifyObject(svc::INsrItem*, std::string&, const std::string&) override { return -1; }
    int LoadObjects(svc::INsrItems*, bool, svc::INsrQueryCondition*, svc::IProgressView*) override { return -1; }
    int FilterObjects(svc::INsrItems*, svc::INsrQueryCondition*, svc::IProgressView*) override { return -1; }
    int QueryOppositeObjects(svc::INsrItems*, svc::INsrItems*, svc::IProgressView*) override { return -1; }
    int QueryObjects(const std::vector<std::string>&, svc::INsrItems*, svc::IProgressView*) override { return -1; }
    int QuerySFZ15Objects(svc::INsrItems*, bool, svc::IProgressView*) override { return -1; }
    int SaveObjects(svc::INsrItems*, const std::string&, svc::IProgressView*, bool) override { return -1; }
    int ExprotObjects(svc::IExportInfo*, svc::IProgressView*) override { return -1; }
    int ImportObjects(svc::Ref<svc::INsrItems>&, svc::IImportInfo*, bool, svc::IProgressView*) override { return -1; }
    int PrintObjects(svc::INsrItems*, std::string&, svc::IProgressView*) override { return -1; }
    int ChangeBLSDYF(const std::string&) override { return -1; }
    int GetNonNormalNsrCount(svc::INsrItems*) override { return 0; }
    std::string NewUniqueID() override { return {}; }
    int GetNSRZDYItems(svc::Ref<svc::INSRDYSXBItems>&) override { return -1; }
    int GetYCRYItems(svc::Ref<svc::INsrItems>&) override { return -1; }
    std::string GetRYLBList() override { return {}; }
    int GetCounter1() override { return 0; }
    int GetCounter2() override { return 0; }
    int QueryAllNsr(svc::Ref<svc::INsrItems>&, int, bool) override { return -1; }
    void GetNsrItemByNsrid(const std::string&, svc::Ref<svc::INsrItem>& item) override { item = nullptr; }
    int GetCurSdyfDBSCount() override { return 0; }
    int GetCurSdyfDFKCount() override { return 0; }
    int GetCurSdyfYBSCount() override { return 0; }
    int GetCurSdyfRZBTGCount() override { return 0; }
};

}  // namespace mgrtest
