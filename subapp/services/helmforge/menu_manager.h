// TMenuManager: sorts the sub-application's menus into shown and hidden
// lists by edition, the current agent's configuration and the region, and
// hands both lists to the portal.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/menu_manager.h"
#include "subapp/services/svcbase/business_object.h"

namespace helmforge {

class TMenuManager : public svcbase::TBusinessObject, public virtual svc::IMenuManager {
    SVC_CLASS(TMenuManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IMenuManager)
public:
    TMenuManager();

    int Init() override;
    int HideMenu(const std::string& funcCode) override;
    int ShowMenu(const std::string& funcCode) override;
    std::vector<std::string> GetHideMenus() override { return hidden_; }
    std::vector<std::string> GetAllMenus() override { return all_; }
    std::vector<std::string> GetShowMenus() override { return shown_; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int SetMenusState(const std::string& editionCode) override;
    std::string StripFuncCodePrefix(const std::string& text) override;
    std::string MakeFuncCode(const std::string& menuCode) override;
    int RefreshModeMenuByModeCode() override;
    bool IsMenuUse(const std::string& params) override;
    std::string GetMenuFuncCode(int slot) override;

    // The list as comma text (items with a blank, comma or quote quoted).
    static std::string CommaText(const std::vector<std::string>& list);

private:
    std::string Code();
    void InitMenus_DLB(const std::vector<std::string>& menus);
    void InitMenus_DQY(const std::vector<std::string>& menus);
    bool CheckMenuDiff_DQY(const std::string& funcCode);
    void Hide(const std::string& code);
    void Show(const std::string& code);
    void SendLists();
    int Fail(const std::string& method, const std::exception& e);

    std::vector<std::string> all_, hidden_, shown_;
    int payType_ = 0;
    std::string regionCode_;
    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace helmforge
