// TOnlineHelpMgr: the online help catalogue in memory; opens pages in the
// classroom program (started with an argument list, never through a shell)
// or hands entries to the portal's online help display.
#pragma once
#include <string>

#include "contracts/services/online_help_mgr.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace helmforge {

class THelpItem : public svcbase::TBusinessObject, public virtual svc::IHelpItem {
    SVC_CLASS(THelpItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IHelpItem)
public:
    std::string GetDisplay() override { return Display; }
    std::string GetKey() override { return Key; }
    std::string GetValue() override { return Value; }
    std::string GetRemark() override { return Remark; }
    void SetRemark(const std::string& v) override { Remark = v; }
    void SetKey(const std::string& v) override { Key = v; }
    void SetValue(const std::string& v) override;
    void SetDisplay(const std::string& v) override { Display = v; }

    std::string Display, Key, Value, Remark;

private:
    std::string ValueProp() const { return Value; }
    void SetValueProp(const std::string& v) { SetValue(v); }
};

class TOLHelpList : public svcbase::TItems, public virtual svc::IOLHelpList {
public:
    static std::string_view StaticClassName() { return "TOLHelpList"; }
    svc::Ref<svc::IHelpItem> GetHelpItem(int index) override;
    void SetHelpItem(int index, svc::IHelpItem* item) override { SetItem(index, item); }
    svc::Ref<svc::IHelpItem> NewItem() override;
    svc::Ref<svc::IHelpItem> FindByKey(const std::string& key) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TOnlineHelpMgr : public svcbase::TBusinessObject, public virtual svc::IOnlineHelpMgr {
    SVC_CLASS(TOnlineHelpMgr, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IOnlineHelpMgr)
public:
    TOnlineHelpMgr();

    void ShowYWZY(const std::string& key) override;
    void ShowCJWT(const std::string& key) override;
    void ShowOnlineHelps(const std::string& funcCode, std::string& message) override;
    void CloseOnlineHelps(std::string& message) override;
    void OpenCenterStudy(const std::string& key) override;
    bool OpenCenterStudyByParams(const std::string& params) override;
    void OpenCenterStudyContent(const std::string& key) override;

    svc::Ref<svc::IOLHelpList> YWZYList() { return ywzy_; }
    svc::Ref<svc::IOLHelpList> CJWTList() { return cjwt_; }
    svc::Ref<svc::IOLHelpList> HelpList() { return help_; }
    svc::Ref<svc::IOLHelpList> KeyValueList() { return keyValue_; }

private:
    void LoadFile();
    void ShowPage(const char* method, svc::IOLHelpList* list, const std::string& key);
    void OpenByKey(const std::string& key, const char* pageKind);
    int OpenTutorvale(const std::string& pageKind, const std::string& url);
    // Starts the classroom program on the parameter string; false (after
    // the message) when the program is not installed.
    bool StartTutorvale(const std::string& params);

    svc::Ref<svc::IOLHelpList> ywzy_, cjwt_, help_, keyValue_;
};

}  // namespace helmforge
