// The main window's system menu (see menus_system_menu.h).
#include "portal/shell/menus/menus_system_menu.h"

#include <QMenu>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/text.h"
#include "portal/shell/nav/nav_menu_model.h"

namespace harrowport {

namespace {

// Walks the tree depth first, adding the children of parent to menu and calling itself for each
// node that has children. Those become submenus and get no click handler; only the leaves run
// OnClick.
void SysMenuAdd(const TMainAppViewMenuLayout& layout, QMenu* menu, TAppMenuNode* parent) {
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        TAppMenuNode* node = parent->GetChild(i);
        const std::string id = node ? node->GetID() : std::string();
        // Tested before descending, so an id that is not allowed takes its whole subtree with it,
        // even if ids below it are in the list.
        if (!node || !layout.IsAllowed(id)) continue;
        const QString caption = QString::fromStdString(node->GetDisplayName());
        if (node->GetChildCount() > 0) {
            QMenu* sub = menu->addMenu(caption);
            sub->menuAction()->setToolTip(QString::fromStdString(id));
            SysMenuAdd(layout, sub, node);
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setToolTip(QString::fromStdString(id));
        // Copied so that the action does not depend on the layout object after Build() returns; a
        // new OnClick takes effect at the next Build().
        auto click = layout.OnClick;
        QObject::connect(action, &QAction::triggered, menu, [click, id] {
            if (click) click(id);
        });
    }
}

}  // namespace

bool TMainAppViewMenuLayout::IsAllowed(const std::string& id) const {
    if (AllowedIDs.empty()) return true;
    // The added commas make only whole ids match: with "100,200" the id "10" is sought as ",10,"
    // and not found. Spaces in the list are not stripped here.
    return winsys::FindText("," + AllowedIDs + ",", "," + id + ",") != std::string::npos;
}

void TMainAppViewMenuLayout::Build() {
    if (!Menu) return;
    Menu->clear();
    if (Root) SysMenuAdd(*this, Menu, Root);
    Menu->addSeparator();
    const std::string edition = basalt::GetAppVerTypeCode();
    // Stays empty when there is no micro portal; the setting is then looked up under an empty
    // code, with "1" as its default.
    std::string micro;
    if (const basalt::MicroPortalInfo* m = basalt::GetMicroPortalInfo()) micro = m->appCode;
    // With no id list and the setting at its default, edition "100" shows all three entries, "50"
    // shows the first and the last, and any other edition the last two. In edition "50" the
    // setting is not read at all.
    const struct {
        const char* caption;
        const char* hint;
        bool shown;
    } fixed[] = {
        {"切换企业", "AppChangeCompany", edition == "100" || edition == "50"},
        {"切换用户", "AppLogout",
         edition != "50" && basalt::GetSubAppIndividuationParam(micro, "ShowSwitchUser", "1") == "1"},
        {"退出", "AppExit", true},
    };
    for (const auto& f : fixed) {
        // The hint doubles as the id, so a list of allowed ids that is not empty must name
        // "AppExit" for the exit entry to appear.
        if (!f.shown || !IsAllowed(f.hint)) continue;
        QAction* action = Menu->addAction(QString::fromUtf8(f.caption));
        action->setToolTip(f.hint);
        auto click = OnClick;
        const std::string hint = f.hint;
        QObject::connect(action, &QAction::triggered, Menu, [click, hint] {
            if (click) click(hint);
        });
    }
}

}  // namespace harrowport
