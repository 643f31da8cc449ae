// IReportFillModeManager: the report fill modes of the withholding
// sub-application (modes, report categories, reports standing for income-item
// managers) read from the enciphered fill-mode file, and which reports are
// enabled per withholding agent.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/items.h"
#include "contracts/services/tax_service.h"

namespace svc {

class IRFModeReportItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{3F0C2B8E-6A14-4E59-9D27-B1C84E0A7F36}";
    virtual std::string GetReportName() = 0;
    virtual std::string GetCode() = 0;
    virtual bool GetEnable() = 0;
    virtual bool GetIsMust() = 0;
    // Resolves the manager from the code on first use; raises
    // std::runtime_error "未找到[<name>]相关的税项管理对象！" when there is none.
    virtual Ref<ITaxItemManager> GetTaxManager() = 0;
    virtual std::string GetNbFuncCode() = 0;
    virtual void SetNbFuncCode(const std::string& v) = 0;
    virtual void SetReportName(const std::string& v) = 0;
    virtual void SetCode(const std::string& v) = 0;
    // Outside an update, also keeps the agent's stored list of enabled reports.
    virtual void SetEnable(bool v) = 0;
    virtual void SetIsMust(bool v) = 0;
    virtual void SetTaxManager(ITaxItemManager* manager) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

class IRFModeReportItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{599C46BD-47D4-46C5-9B8B-43BDDDFDFE03}";
    virtual Ref<IRFModeReportItem> GetReport(int index) = 0;   // empty outside the list
    virtual int IndexOf(IRFModeReportItem* item) = 0;
    virtual int IndexOfCode(const std::string& code) = 0;      // exact
    virtual int IndexOfName(const std::string& name) = 0;      // exact
    virtual Ref<IRFModeReportItem> NewItem() = 0;              // appended
    virtual int Insert(int index, IRFModeReportItem* item) = 0;
    virtual int Remove(IRFModeReportItem* item) = 0;
    virtual void Assign(IRFModeReportItems* source, bool clearFirst) = 0;
};

class IRFModeCategoryItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{7B5E1D93-2C48-4F6A-8E01-94D3A6C2B17F}";
    virtual std::string GetCategoryName() = 0;
    virtual std::string GetCode() = 0;
    // True when at least one report is enabled.
    virtual bool GetEnable() = 0;
    virtual Ref<IRFModeReportItems> GetReportItems() = 0;
    virtual void SetCategoryName(const std::string& v) = 0;
    virtual void SetCode(const std::string& v) = 0;
    virtual Ref<IRFModeReportItems> NewReportItems() = 0;   // attached to nothing
};

class IRFModeCategoryItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{9A1FFA9D-C7D0-4A30-9F46-0895673196A7}";
    virtual Ref<IRFModeCategoryItem> GetCategory(int index) = 0;
    virtual int IndexOf(IRFModeCategoryItem* item) = 0;
    virtual int IndexOfName(const std::string& name) = 0;   // exact
    virtual int IndexOfCode(const std::string& code) = 0;   // ignoring letter case
    virtual Ref<IRFModeCategoryItem> NewItem() = 0;
    virtual int Insert(int index, IRFModeCategoryItem* item) = 0;
    virtual int Remove(IRFModeCategoryItem* item) = 0;
    virtual void Assign(IRFModeCategoryItems* source, bool clearFirst) = 0;
};

class IRepFillModeItem : public virtual IInterface {
public:
    static constexpr const char* kIID = "{E2A47C10-95B3-4D8E-A6F2-5C0B13D98E24}";
    virtual Ref<IRFModeCategoryItems> GetCategories() = 0;
    // The name of the first category whose code, or report whose function
    // code, equals the code ignoring letter case; "" when none.
    virtual std::string FindName(const std::string& code) = 0;
    virtual std::string GetCaption() = 0;
    virtual int GetMode() = 0;
    virtual std::string GetDescription() = 0;
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetMode(int v) = 0;
    // "\n" becomes CR LF and "\b" a blank (either letter case).
    virtual void SetDescription(const std::string& v) = 0;
};

class IRepFillModeItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{CAAADEC7-726E-4086-AE78-6742E257F49A}";
    virtual Ref<IRepFillModeItem> GetMode(int index) = 0;
    virtual Ref<IRepFillModeItem> GetItemByMode(int mode) = 0;   // empty when none
    virtual int SetItemByMode(int mode, IRepFillModeItem* item) = 0;   // -1 when none
    virtual void SetMode(int index, IRepFillModeItem* item) = 0;
    virtual int IndexOf(IRepFillModeItem* item) = 0;
    virtual int IndexOfMode(int mode) = 0;
    virtual int IndexOfCaption(const std::string& caption) = 0;   // ignoring letter case
    virtual Ref<IRepFillModeItem> NewItem() = 0;
};

class IReportFillModeManager : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{5F10B84F-FC93-4507-808B-EE152B65CB87}";
    virtual std::string GetCurrentKey() = 0;
    virtual int GetFillMode() = 0;
    // The categories of the mode in force; an empty list when none is.
    virtual Ref<IRFModeCategoryItems> GetCategory() = 0;
    virtual std::string FindCategory(const std::string& code) = 0;
    virtual Ref<IRepFillModeItems> GetModeItems() = 0;
    virtual void SetFillMode(int mode) = 0;
    virtual void SetCurrentKey(const std::string& key) = 0;
    virtual void Reload() = 0;
    virtual Ref<IRFModeCategoryItems> NewRFModeCategoryItems() = 0;
};

}  // namespace svc
