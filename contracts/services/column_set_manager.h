// IColumnSetManager: the user's column settings of a grid (order,
// visibility, sums, export, fixed columns, one sort column), kept per column
// set name, withholding agent and software mode in the user configuration.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"

namespace svc {

enum TColSortDirection : int { sdNull = 0, sdAsc = 1, sdDesc = 2 };

class IColumnSetItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{85E34D54-60CD-4D42-9275-98028D7B03B2}";
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetFieldName(const std::string& v) = 0;
    virtual void SetIsSum(int v) = 0;   // 1 sum shown, 0 hidden, -1 no sum
    virtual void SetIsVisible(bool v) = 0;
    virtual void SetXH(int v) = 0;
    virtual void SetIsExport(bool v) = 0;
    virtual void SetIsFix(bool v) = 0;
    virtual std::string GetCaption() = 0;
    virtual std::string GetFieldName() = 0;
    virtual int GetIsSum() = 0;
    virtual bool GetIsVisible() = 0;
    virtual int GetXH() = 0;
    virtual bool GetIsExport() = 0;
    virtual bool GetIsFix() = 0;
    virtual TColSortDirection GetSortDirection() = 0;
    virtual void SetSortDirection(TColSortDirection v) = 0;
    virtual void SetbMust(bool v) = 0;
    virtual bool GetbMust() = 0;
};

class IColumnSetItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{C39153C9-23B8-43C5-9FE4-BB465BB68746}";
    virtual Ref<IColumnSetItem> GetSetItem(int index) = 0;   // empty outside the list
    virtual void SetSetItem(int index, IColumnSetItem* item) = 0;
    // The first item whose FieldName equals the name exactly, else empty.
    virtual Ref<IColumnSetItem> FindByFieldName(const std::string& fieldName) = 0;
    virtual void ClearSortDirection() = 0;
};

class IColumnSetManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{D3DC1C9B-13A0-484F-BD08-D6810F23BD2C}";
    virtual Ref<IColumnSetItem> NewColumnSetItem() = 0;
    virtual Ref<IColumnSetItems> NewColumnSetItems() = 0;
    virtual Ref<IColumnSetItems> LoadColumnSet(const std::string& name, IColumnInfos* columns) = 0;
    virtual int SaveColumnSetItems(const std::string& name, IColumnSetItems* items) = 0;
    // Reorders the given list by the stored positions and sets visibility
    // and the sum flag (as the column's tag) from the stored choices.
    virtual void ResetColumnSet(const std::string& name, IColumnInfos* columns) = 0;
    virtual Ref<IColumnSetItems> MergeDefaultItems(IColumnInfos* columns) = 0;
    virtual Ref<IColumnSetItems> GetColumnSetItems() = 0;
    virtual void GetSortColumn(TColSortDirection& direction, std::string& fieldName) = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
};

}  // namespace svc
