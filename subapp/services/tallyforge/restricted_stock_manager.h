// TTaxXSGManager: the manager of restricted-share transfer income (code 0904,
// table XSGZRSDB, report SB0636) with its own load query (every value bound),
// its import (every row read and reported), its print template, and its
// query condition TTaxXSGQueryCondition with the securities account.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_fgzxj_managers.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_query_condition.h"

namespace tallyforge {

class TTaxXSGQueryCondition : public TTaxQueryCondition, public virtual svc::ITaxXSGQueryCondition {
    SVC_CLASS(TTaxXSGQueryCondition, TTaxQueryCondition)
    SVC_INTERFACES(svc::ITaxXSGQueryCondition)
public:
    TTaxXSGQueryCondition() = default;

    std::string GetZJZHH() override { return ZJZHH; }
    void SetZJZHH(const std::string& v) override { ZJZHH = v; }
    void DoClear(bool clearSDXM) override;

    std::string ZJZHH;
};

class TTaxXSGManager : public TTaxItemManager, public virtual svc::ITaxXSGManager {
    SVC_CLASS(TTaxXSGManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxXSGManager)
public:
    TTaxXSGManager();

    std::string GetItemCaption() override { return GetCaption(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }

    std::string GetCaption() override { return "限售股转让所得"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "XSGZRSDB"; }
    std::string GetSDXMName() override;
    std::string GetBBLB() override { return "SB0636"; }
    // The base name of this income kind's import template files.
    std::string GetTemplateName() { return "限售股转让所得"; }

    svc::Ref<svc::ITaxQueryCondition> CreateQueryCondition() override;
    int DoGetLoadSQL(std::string& sql, dormath::Params& params, const std::string& paramText, bool totalsOnly,
                     svc::ITaxQueryCondition* condition) override;
    int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) override;
    int DoImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress,
                        bool clearFirst) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
};

}  // namespace tallyforge
