// IMenuManager: which menus of the withholding sub-application the portal
// shows (by edition, the agent's configuration and the region), single
// menus hidden or shown on request, and the function codes views use.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"

namespace svc {

class IMenuManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{A2FFA8D3-1399-48B4-BE4B-E17E584261FB}";
    virtual int Init() = 0;
    virtual int HideMenu(const std::string& funcCode) = 0;
    virtual int ShowMenu(const std::string& funcCode) = 0;
    virtual std::vector<std::string> GetHideMenus() = 0;
    virtual std::vector<std::string> GetAllMenus() = 0;
    virtual std::vector<std::string> GetShowMenus() = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // "00" single-company edition, "99" agency edition; 0 or -1.
    virtual int SetMenusState(const std::string& editionCode) = 0;
    // The text without any occurrence of the sub-application's code.
    virtual std::string StripFuncCodePrefix(const std::string& text) = 0;
    // The sub-application's code followed by the menu code.
    virtual std::string MakeFuncCode(const std::string& menuCode) = 0;
    virtual int RefreshModeMenuByModeCode() = 0;
    // False (after telling the user) for a menu that declaration-only mode
    // refuses while the tax-management home page is open.
    virtual bool IsMenuUse(const std::string& params) = 0;
    // The function code of a menu code reader by its slot (13 to 80, 51 and
    // 62 excepted); "" for slot 77 and for any other number.
    virtual std::string GetMenuFuncCode(int slot) = 0;
};

}  // namespace svc
