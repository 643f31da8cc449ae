// TTaxKJSBManager: the manager of the withholding income tax report rows
// (table KJSDSBGB, rows TTaxItemKJSB): the virtual taxpayers in its query
// condition and identity fill, the report's print template and its two
// Excel exports (kjsb_export.cpp).
#pragma once
#include <string>
#include <vector>

#include "contracts/services/kjsb_managers.h"
#include "contracts/services/tax_item.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

class TTaxKJSBManager : public TTaxItemManager, public virtual svc::ITaxKJSBManager {
    SVC_CLASS(TTaxKJSBManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxKJSBManager)
public:
    TTaxKJSBManager() = default;

    std::string GetItemCaption() override { return GetSDXMName(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }

    std::string GetTableName() override { return "KJSDSBGB"; }
    std::string GetSDXMName() override { return "扣缴所得税报告表"; }
    std::string GetCaption() override { return GetSDXMName(); }
    std::string GetManagerName() override { return GetSDXMName(); }
    bool AcceptAnyItemCode() override { return true; }

    // Every row is a TTaxItemKJSB, whatever its code.
    int DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) override;
    // Rows of the specific-industry wage code show the wage item of their
    // person group.
    std::string GetTextByColumn(svc::ITaxItem* item, int column) override;
    // The person, code, month, period and flag criteria, the virtual
    // taxpayers as alternatives; every value bound.
    int DoGetConditionSQL(svc::ITaxQueryCondition* condition, std::string& clauses, dormath::Params& params,
                          bool& joinNsr) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    // The three virtual taxpayers get their identity from the identity-type
    // dictionary; everyone else from the taxpayer record.
    int DoUpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) override;

    // --- exports (kjsb_export.cpp) ---
    int ExportKJBGBToExcel(const std::string& fileName, const std::string& sdyf, svc::IProgressView* progress) override;
    int ExportKJBGBToExcel_JJYS(const std::string& fileName, const std::string& sdyf,
                                svc::IProgressView* progress) override;
    // The full export of the given rows; 0 or -1.
    int ExportToExcel(svc::ITaxItems* rows, const std::string& fileName, const std::string& sdyf,
                      svc::IProgressView* progress);
    int DoExportKJBGBToExcel_JJYS(svc::ITaxItems* rows, const std::string& fileName, svc::IProgressView* progress,
                                  const std::string& sdyf);
    // The income-item text of the exports: the name of the code's group
    // ("0100" for "0103") in the fill-mode data, else the code itself.
    void GetSDXMValue(svc::ITaxItem* row, const std::string& fieldName, std::string& text);
};

}  // namespace tallyforge
