// TTaxGPQQXQSRManager: the manager of stock-option income (code "0109"). On
// top of the generic manager it loads and rewrites each row's detail rows,
// turns a second insert of a taxpayer into an update, admits employees only,
// fetches the year's earlier exercises into a new row, shows the kind of a
// detail row by its name, prints with its own template, and reads and
// writes the three import templates.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_item_stock_annuity.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

class TTaxGPQQXQSRManager : public TTaxItemManager, public virtual svc::ITaxGPQQXQSRManager {
    SVC_CLASS(TTaxGPQQXQSRManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxGPQQXQSRManager)
public:
    TTaxGPQQXQSRManager();

    std::string GetItemCaption() override { return GetCaption(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }

    std::string GetCaption() override { return "个人股票期权行权收入"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "GPQQXQSRMXB"; }
    std::string GetSDXMName() override;

    // Items and detail rows: "—" where an "EX:" column does not apply to the
    // row's kind; the kind column shows the kind's name.
    std::string GetTextByColumn(svc::ITaxItem* item, int column) override;
    std::string GetRowTextByColumn(svc::IBusinessObject* object, int column);
    bool DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column, const std::string& text) override;
    // The kind's name entered in the kind column of a detail row stores its code.
    bool SetRowValueByColumn(svc::IBusinessObject* row, svc::IColumnInfo* column, const std::string& text);

    int DoAfterLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems) override;
    int DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                           const std::string& params, svc::ITaxItem* item, TSaveCommand& del,
                           TSaveCommand& update) override;
    int DoAfterSaveObject(int result, TSaveCommand* current, svc::IProgressView* progress,
                          const std::string& params, svc::ITaxItem* item) override;
    // Deletes the row's stored detail rows and, unless the save deletes the
    // row, writes its current ones (values bound, amounts with four places).
    int DoSaveMXObjects(svc::ITaxItem* item, const std::string& saveType);

    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;

    // The three import templates (stock_option_import.cpp).
    int DoImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress,
                        bool clearFirst) override;
    int DoExprotObjects(svc::IExportInfo* info, svc::IColumnInfos* columns, svc::IProgressView* progress) override;
    int DoExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress) override {
        return DoExprotObjects(info, nullptr, progress);
    }

private:
    // The item of that taxpayer in the loaded list; empty when none.
    svc::Ref<svc::ITaxItem> QueryListItemOf(const std::string& nsrid);
    bool itemSavepoint_ = false;
};

}  // namespace tallyforge
