// TReportFillModeManager: the report fill modes read from the enciphered
// fill-mode file into modes, report categories and reports; drops reports
// that do not apply to the current agent and keeps, per agent, which
// reports are enabled.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/report_fill_mode_manager.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace helmforge {

class TRFModeReportItem : public svcbase::TBusinessObject, public virtual svc::IRFModeReportItem {
    SVC_CLASS(TRFModeReportItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IRFModeReportItem)
public:
    std::string GetReportName() override { return Name; }
    std::string GetCode() override { return Code; }
    bool GetEnable() override { return Enable; }
    bool GetIsMust() override { return IsMust; }
    svc::Ref<svc::ITaxItemManager> GetTaxManager() override;
    std::string GetNbFuncCode() override { return NbFuncCode; }
    void SetNbFuncCode(const std::string& v) override { NbFuncCode = v; }
    void SetReportName(const std::string& v) override { Name = v; }
    void SetCode(const std::string& v) override { Code = v; }
    void SetEnable(bool v) override;
    void SetIsMust(bool v) override { IsMust = v; }
    void SetTaxManager(svc::ITaxItemManager* manager) override { manager_ = svc::Ref<svc::ITaxItemManager>(manager); }
    void BeginUpdate() override { updating_ = true; }
    void EndUpdate() override { updating_ = false; }
    void AssignFrom(svc::IBusinessObject* source) override;

    std::string Name, Code, NbFuncCode;
    bool Enable = false, IsMust = false;

private:
    bool GetEnableProp() { return Enable; }
    svc::Ref<svc::ITaxItemManager> manager_;
    bool updating_ = false;
};

class TRFModeReportItems : public svcbase::TItems, public virtual svc::IRFModeReportItems {
public:
    static std::string_view StaticClassName() { return "TRFModeReportItems"; }
    svc::Ref<svc::IRFModeReportItem> GetReport(int index) override;
    int IndexOf(svc::IRFModeReportItem* item) override;
    int IndexOfCode(const std::string& code) override;
    int IndexOfName(const std::string& name) override;
    svc::Ref<svc::IRFModeReportItem> NewItem() override;
    int Insert(int index, svc::IRFModeReportItem* item) override;
    int Remove(svc::IRFModeReportItem* item) override;
    void Assign(svc::IRFModeReportItems* source, bool clearFirst) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TRFModeCategoryItem : public svcbase::TBusinessObject, public virtual svc::IRFModeCategoryItem {
    SVC_CLASS(TRFModeCategoryItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IRFModeCategoryItem)
public:
    TRFModeCategoryItem();
    ~TRFModeCategoryItem() override;
    std::string GetCategoryName() override { return Name; }
    std::string GetCode() override { return Code; }
    bool GetEnable() override;
    svc::Ref<svc::IRFModeReportItems> GetReportItems() override { return reports_; }
    void SetCategoryName(const std::string& v) override { Name = v; }
    void SetCode(const std::string& v) override { Code = v; }
    svc::Ref<svc::IRFModeReportItems> NewReportItems() override;
    void AssignFrom(svc::IBusinessObject* source) override;

    std::string Name, Code;

private:
    bool EnableProp() const { return const_cast<TRFModeCategoryItem*>(this)->GetEnable(); }
    svc::Ref<svc::IRFModeReportItems> reports_;
};

class TRFModeCategoryItems : public svcbase::TItems, public virtual svc::IRFModeCategoryItems {
public:
    static std::string_view StaticClassName() { return "TRFModeCategoryItems"; }
    svc::Ref<svc::IRFModeCategoryItem> GetCategory(int index) override;
    int IndexOf(svc::IRFModeCategoryItem* item) override;
    int IndexOfName(const std::string& name) override;
    int IndexOfCode(const std::string& code) override;
    svc::Ref<svc::IRFModeCategoryItem> NewItem() override;
    int Insert(int index, svc::IRFModeCategoryItem* item) override;
    int Remove(svc::IRFModeCategoryItem* item) override;
    void Assign(svc::IRFModeCategoryItems* source, bool clearFirst) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TRepFillModeItem : public svcbase::TBusinessObject, public virtual svc::IRepFillModeItem {
    SVC_CLASS(TRepFillModeItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IRepFillModeItem)
public:
    TRepFillModeItem();
    ~TRepFillModeItem() override;
    svc::Ref<svc::IRFModeCategoryItems> GetCategories() override { return categories_; }
    std::string FindName(const std::string& code) override;
    std::string GetCaption() override { return caption_; }
    int GetMode() override { return mode_; }
    std::string GetDescription() override { return description_; }
    void SetCaption(const std::string& v) override { caption_ = v; }
    void SetMode(int v) override { mode_ = v; }
    void SetDescription(const std::string& v) override;

private:
    std::string caption_, description_;
    int mode_ = -1;
    svc::Ref<svc::IRFModeCategoryItems> categories_;
};

class TRepFillModeItems : public svcbase::TItems, public virtual svc::IRepFillModeItems {
public:
    static std::string_view StaticClassName() { return "TRepFillModeItems"; }
    svc::Ref<svc::IRepFillModeItem> GetMode(int index) override;
    svc::Ref<svc::IRepFillModeItem> GetItemByMode(int mode) override;
    int SetItemByMode(int mode, svc::IRepFillModeItem* item) override;
    void SetMode(int index, svc::IRepFillModeItem* item) override;
    int IndexOf(svc::IRepFillModeItem* item) override;
    int IndexOfMode(int mode) override;
    int IndexOfCaption(const std::string& caption) override;
    svc::Ref<svc::IRepFillModeItem> NewItem() override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TReportFillModeManager : public svcbase::TBusinessObject, public virtual svc::IReportFillModeManager {
    SVC_CLASS(TReportFillModeManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IReportFillModeManager)
public:
    TReportFillModeManager();
    ~TReportFillModeManager() override;

    std::string GetCurrentKey() override { return uniqueId_; }
    int GetFillMode() override { return mode_; }
    svc::Ref<svc::IRFModeCategoryItems> GetCategory() override;
    std::string FindCategory(const std::string& code) override;
    svc::Ref<svc::IRepFillModeItems> GetModeItems() override { return modes_; }
    void SetFillMode(int mode) override;
    void SetCurrentKey(const std::string& key) override { uniqueId_ = key; }
    void Reload() override;
    svc::Ref<svc::IRFModeCategoryItems> NewRFModeCategoryItems() override;

    bool LoadItemFromXML();

private:
    void ComputeSection();
    void LoadModeFromINI();
    void LoadItemFromDKDJData(svc::IRFModeReportItem* report);
    void CheckFillMode();
    bool DropReport(svc::ITaxItemManager* manager);
    std::string ReadValue(const std::string& key, const std::string& def);
    void WriteValue(const std::string& key, const std::string& value);

    std::string uniqueId_;
    int mode_ = -1;
    bool storedList_ = false;
    std::string section_;
    std::vector<std::string> enabled_;
    svc::Ref<svc::IRepFillModeItems> modes_;
    svc::Ref<svc::IRepFillModeItem> inForce_;
};

// The current agent's configuration section: "RepFillMode_" and its KJYWRID;
// raises when there is no current agent.
std::string RepFillModeSection();

}  // namespace helmforge
