// TColumnSetManager: turns a grid's column list into a column set, stores
// the user's choices per column set name, withholding agent and software
// mode in the user configuration, and writes them back into a column list.
#pragma once
#include <string>

#include "contracts/services/column_set_manager.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace helmforge {

class TColumnSetItem : public svcbase::TBusinessObject, public virtual svc::IColumnSetItem {
    SVC_CLASS(TColumnSetItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IColumnSetItem)
public:
    void SetCaption(const std::string& v) override { Caption = v; }
    void SetFieldName(const std::string& v) override { FieldName = v; }
    void SetIsSum(int v) override { IsSum = v; }
    void SetIsVisible(bool v) override { IsVisible = v; }
    void SetXH(int v) override { XH = v; }
    void SetIsExport(bool v) override { IsExport = v; }
    void SetIsFix(bool v) override { IsFix = v; }
    std::string GetCaption() override { return Caption; }
    std::string GetFieldName() override { return FieldName; }
    int GetIsSum() override { return IsSum; }
    bool GetIsVisible() override { return IsVisible; }
    int GetXH() override { return XH; }
    bool GetIsExport() override { return IsExport; }
    bool GetIsFix() override { return IsFix; }
    svc::TColSortDirection GetSortDirection() override { return static_cast<svc::TColSortDirection>(SortDirection); }
    void SetSortDirection(svc::TColSortDirection v) override { SortDirection = v; }
    void SetbMust(bool v) override { bMust = v; }
    bool GetbMust() override { return bMust; }

    std::string FieldName, Caption;
    int XH = 0;
    bool IsVisible = false;
    int IsSum = 0;
    bool IsExport = false, IsFix = false;
    int SortDirection = svc::sdNull;
    bool bMust = false;
};

class TColumnSetItems : public svcbase::TItems, public virtual svc::IColumnSetItems {
public:
    static std::string_view StaticClassName() { return "TColumnSetItems"; }
    svc::Ref<svc::IColumnSetItem> GetSetItem(int index) override;
    void SetSetItem(int index, svc::IColumnSetItem* item) override;
    svc::Ref<svc::IColumnSetItem> FindByFieldName(const std::string& fieldName) override;
    void ClearSortDirection() override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TColumnSetManager : public svcbase::TBusinessObject, public virtual svc::IColumnSetManager {
    SVC_CLASS(TColumnSetManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IColumnSetManager)
public:
    TColumnSetManager();

    svc::Ref<svc::IColumnSetItem> NewColumnSetItem() override;
    svc::Ref<svc::IColumnSetItems> NewColumnSetItems() override;
    svc::Ref<svc::IColumnSetItems> LoadColumnSet(const std::string& name, svc::IColumnInfos* columns) override;
    int SaveColumnSetItems(const std::string& name, svc::IColumnSetItems* items) override;
    void ResetColumnSet(const std::string& name, svc::IColumnInfos* columns) override;
    svc::Ref<svc::IColumnSetItems> MergeDefaultItems(svc::IColumnInfos* columns) override;
    svc::Ref<svc::IColumnSetItems> GetColumnSetItems() override { return items_; }
    void GetSortColumn(svc::TColSortDirection& direction, std::string& fieldName) override;
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }

    // The stored text of a column set: items joined by "|", each
    // FieldName,XH,IsVisible,IsSum,IsExport,IsFix,SortDirection.
    static std::string ConvertItemsToStr(svc::IColumnSetItems* items);
    void ConvertStrToItems(const std::string& text);

private:
    void GetUserConfigColumnPZ();
    static std::string StorageSection();

    svc::Ref<svc::IColumnSetItems> items_;
    std::string name_;
    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace helmforge
