// The main window's system menu (pm_system): the base application's menu
// entries the configuration allows, then the fixed entries for switching the
// company, switching the user and leaving the program.
#pragma once
#include <functional>
#include <string>

class QMenu;

namespace harrowport {

class TAppMenuNode;

class TMainAppViewMenuLayout {
public:
    // The menu to fill (not owned), the root of the menu tree whose entries
    // come first (not owned; may be null), the ids that may appear ("a,b";
    // empty: every id) and what a click runs with the entry's hint: a
    // function code, or "AppChangeCompany", "AppLogout", "AppExit".
    QMenu* Menu = nullptr;
    TAppMenuNode* Root = nullptr;
    std::string AllowedIDs;
    std::function<void(const std::string& hint)> OnClick;

    bool IsAllowed(const std::string& id) const;
    // Empties the menu and fills it again. The fixed entries follow the tree:
    // "切换企业" in the editions "100" and "50", "切换用户" outside edition
    // "50" unless the micro portal's [individuation] ShowSwitchUser is "0",
    // and "退出"; each only when its command is allowed.
    void Build();
};

}  // namespace harrowport
