// The two halves of the withholding income tax report: residents
// (TTaxKJSBManager_China) and persons from abroad (TTaxKJSBManager_Foreign),
// each an aggregated manager restricted to its person group.
#pragma once
#include <functional>
#include <string>

#include "subapp/services/tallyforge/kjsb_aggregated.h"

namespace tallyforge {

// What differs between the two halves.
struct TKjsbGroup {
    bool foreign;
    const char* caption;
    const char* table;
    const char* configName;
    const char* printTemplate;
    const char* wageCode;
};

class TTaxKJSBGroupManager : public TTaxAggregatedManager {
    SVC_CLASS(TTaxKJSBGroupManager, TTaxAggregatedManager)
public:
    explicit TTaxKJSBGroupManager(const TKjsbGroup& group) : group_(group) {}

    std::string GetSDXMName() override { return group_.caption; }
    std::string GetTableName() override { return group_.table; }
    std::string GetColumnConfigName() override { return group_.configName; }
    std::string GetImportRuleKey() override { return group_.configName; }

    // Loads only the group's persons (the condition's from-abroad filter).
    int DoLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                      svc::IProgressView* progress, svc::ITaxQueryCondition* condition, bool attachNsr) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    int LoadNsrByOption(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                        svc::IProgressView* progress, int option, const std::string& month) override;
    int GenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target, svc::IProgressView* progress,
                              const std::string& params) override;
    void DoPrepareTotalParams(TKjsbTotalFilter& filter) override;

protected:
    TKjsbGroup group_;
};

class TTaxKJSBManager_China : public TTaxKJSBGroupManager, public virtual svc::ITaxKJSBManager_China {
    SVC_CLASS(TTaxKJSBManager_China, TTaxKJSBGroupManager)
    SVC_INTERFACES(svc::ITaxKJSBManager_China)
public:
    TTaxKJSBManager_China();
    svc::Ref<svc::ITaxItemManagers> GetManagers() override { return TTaxAggregatedManager::GetManagers(); }
};

class TTaxKJSBManager_Foreign : public TTaxKJSBGroupManager, public virtual svc::ITaxKJSBManager_Foreign {
    SVC_CLASS(TTaxKJSBManager_Foreign, TTaxKJSBGroupManager)
    SVC_INTERFACES(svc::ITaxKJSBManager_Foreign)
public:
    TTaxKJSBManager_Foreign();
    svc::Ref<svc::ITaxItemManagers> GetManagers() override { return TTaxAggregatedManager::GetManagers(); }

    // The years-of-residence column (ZHJZNS) shows and takes the names of
    // the residence-years dictionary and stores its codes.
    std::string DoGetTextByColumn(const std::string& stored, svc::IColumnInfo* column) override;
    bool DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column, const std::string& text) override;
};

}  // namespace tallyforge

namespace tallyforge {

// A report half with its item managers added in the report's order (each
// code's manager from managerOf, codes without one left out) and its code
// list set to all their codes.
svc::Ref<svc::ITaxItemManager> MakeKjsbGroupManager(
    bool foreign, const std::function<svc::Ref<svc::ITaxItemManager>(const char*)>& managerOf);

}  // namespace tallyforge
