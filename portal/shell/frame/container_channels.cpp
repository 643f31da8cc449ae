// The container's work on the banner's channels and the left menu: running a
// function by a channel/menu path, switching to a channel view, refreshing
// the channel buttons after an installation, and the channel list as JSON.
#include <QCoreApplication>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_navbar.h"

namespace harrowport {

namespace {

constexpr int kChannelAgentFunctionMsg = 3035;
// The pause between a menu path's tree function and the agent's hand-over;
// a seam only tests need shortens it.
int g_channelTreeFuncWaitMs = 2000;

std::string ChannelParam(const std::string& params, const char* key) {
    return portal::GetFuncParamsValue(params, key);
}

// Column i of a "|"-separated text; empty when it has fewer columns.
std::string ChannelColumn(const std::string& text, size_t i) {
    const std::vector<std::string> cols = winsys::Split(text, '|', true);
    return i < cols.size() ? cols[i] : std::string();
}

void ChannelProcessMessages(int times) {
    const TContainerHost& host = ContainerHost();
    for (int i = 0; i < times && host.processMessages; ++i) host.processMessages();
}

// Selects and clicks an item with "ExternalParam" (the path's value for the
// item) and "NoCTRLBusy" = "1" in its parameters for the click only.
void ChannelClickItem(TContainerNavItem& item, const std::string& pathParams, const std::string& pathId) {
    if (!item.HasExecProps()) {
        item.Click();
        return;
    }
    const std::string saved = item.Params();
    std::string p = portal::SetFuncParamsValue(saved, "ExternalParam", ChannelParam(pathParams, pathId.c_str()));
    p = portal::SetFuncParamsValue(p, "NoCTRLBusy", "1");
    item.SetParams(p);
    try {
        item.Click();
    } catch (...) {
        item.SetParams(saved);
        throw;
    }
    item.SetParams(saved);
}

// The end of a menu path: its log line and the hand-over of an "AntId" to
// the desktop agent (message 3035), at once or after the pause on the GUI
// thread's timer (without an application object: at once).
void ChannelFinishMenuPath(const std::string& tree, const std::string& params) {
    try {
        cntr::Log("sTreeFuncCode:" + tree + ";RetunMsg:" + params);
        if (ChannelParam(params, "CanContinue") != "0" && !ChannelParam(params, "AntId").empty()) {
            const TContainerHost& host = ContainerHost();
            if (host.sendAgentFunction) {
                host.sendAgentFunction(params);
            } else if (winsys::HWND main = basalt::GetMainFrameHandle()) {
                winsys::SendCopyData(main, 0, kChannelAgentFunctionMsg, params + std::string(1, '\0'));
            }
        }
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("RunDiffAppFuncByMenuPath 出现异常:") + e.what());
    }
}

void ChannelAfterTreeFunc(int pauseMs, const std::string& tree, const std::string& params) {
    QCoreApplication* app = QCoreApplication::instance();
    if (pauseMs <= 0 || !app) {
        ChannelFinishMenuPath(tree, params);
        return;
    }
    QTimer::singleShot(pauseMs, app, [tree, params] { ChannelFinishMenuPath(tree, params); });
}

}  // namespace

void SetTreeFuncWaitMs(int ms) { g_channelTreeFuncWaitMs = ms; }

int TAppContainer::RunDiffAppFuncByMenuPath(const std::string& appCode, const std::string& funcCode,
                                            std::string& params, const std::string& menuPath) {
    (void)appCode;
    (void)funcCode;
    int result = -1;
    if (menuPath.empty()) return result;
    const TContainerHost& host = ContainerHost();
    const std::vector<std::string> cols = winsys::Split(menuPath, '|', true);
    bool walked = false;
    std::string failure;
    try {
        if (!host.channelItems || !host.leftMenuItems) {
            cntr::ErrorLog("RunDiffAppFuncByMenuPath: 主窗口未提供频道栏和左侧菜单");
        } else {
            std::shared_ptr<TContainerNavItem> channel;
            for (const auto& item : host.channelItems())
                if (item && winsys::SameText(item->ID(), cols[0])) channel = item;  // the last match wins
            if (!channel) {
                cntr::Log("未找到ChannelID [" + cols[0] + "] 对应的频道按钮,该按钮的点击事件将忽略！");
            } else {
                ChannelClickItem(*channel, params, cols[0]);
            }
            walked = true;
            std::shared_ptr<TContainerNavItem> parent;
            for (size_t i = 1; i < cols.size(); ++i) {
                TContainerNavItems level;
                if (!parent) {
                    level = host.leftMenuItems();
                } else {
                    for (int k = 0; k < parent->ChildCount(); ++k) level.push_back(parent->Child(k));
                }
                std::shared_ptr<TContainerNavItem> found;
                for (const auto& item : level) {
                    const std::string second = item ? ChannelColumn(item->ID(), 1) : std::string();
                    if (!second.empty() && winsys::SameText(second, cols[i])) {
                        found = item;
                        break;
                    }
                }
                if (!found) {
                    cntr::Log("RunDiffAppFuncByMenuPath tmpPathId:" + cols[i] + " 未找到..");
                    walked = false;
                    break;
                }
                ChannelClickItem(*found, params, cols[i]);
                ChannelProcessMessages(5);
                parent = found;
            }
            if (walked && channel) result = 0;
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The tree function and the agent hand-over run even after a failure in
    // the walk.
    try {
        const std::string tree = ChannelParam(params, "treefunccode");
        if (!tree.empty()) {
            ExecuteDiffAppsFunc("", tree, false, false, params);
            result = 0;
        }
        // The agent gets the path's function once the tree function's view
        // had its pause to come up; the window keeps working meanwhile.
        ChannelAfterTreeFunc(tree.empty() ? 0 : g_channelTreeFuncWaitMs, tree, params);
    } catch (const std::exception& e) {
        if (failure.empty()) failure = e.what();
    }
    if (!failure.empty()) cntr::ErrorLog("RunDiffAppFuncByMenuPath 出现异常:" + failure);
    return result;
}

int TAppContainer::SwitchChannelView(const std::string& appCode, std::string& params) {
    const TContainerHost& host = ContainerHost();
    try {
        bool switched = false;
        const std::string switchMode = ChannelParam(params, "switchmode");
        const std::string child = ChannelParam(params, "childViewID");
        const std::string caption = ChannelParam(params, "MenuCaption");
        const std::string logo = ChannelParam(params, "TopLogoImg");
        if (host.clearDelayMenuMsgs) host.clearDelayMenuMsgs();
        if (!child.empty()) {
            if (!SwitchChildView(appCode, child, params, switched)) return -1;
            const std::string viewFunc = ChannelParam(params, "ViewFunccode");
            if (!viewFunc.empty() && GetFuncConfig(viewFunc)) {
                std::string viewParams = ChannelParam(params, "ViewParams");
                ExecuteDiffAppsFunc("", viewFunc, false, false, viewParams);
            }
        } else if (switchMode != "1") {
            if (winsys::AsciiUpper(ChannelParam(params, "isshowview")) != "1")
                switched = ExecuteDiffAppsFunc(appCode, ChannelParam(params, "funccode"), false, false, params) == 0;
            else
                switched = ExecuteDiffAppsFunc(appCode, "", false, true, params) == 0;
        } else {
            const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
            EnterBusinessSystem(appCode, switched, !(mp && winsys::SameText(mp->appCode, appCode)));
        }
        if (!switched) return -1;
        if (!caption.empty()) {
            if (host.setMenuBarTitle) host.setMenuBarTitle(caption, -1);
        } else {
            const std::string ch = host.channelParams ? host.channelParams(appCode, child) : std::string();
            std::string title = ChannelParam(ch, "MenuBarTitle");
            if (title.empty()) title = ChannelParam(ch, "MenuTitle");
            if (host.setMenuBarTitle) host.setMenuBarTitle(title, cntr::MenuTitleMargin(ChannelParam(ch, "MenuBarTitleLeftMargin")));
        }
        if (!logo.empty()) {
            const std::string file = winsys::ToNativePath(basalt::GetSubAppPath(appCode) + logo);
            if (winsys::FileExists(file) && host.setMenuBarPicture) host.setMenuBarPicture(file);
        }
        const std::string key = child.empty() ? appCode : appCode + "-" + child;
        if (!child.empty() && host.selectChannel) host.selectChannel(appCode, child);
        if (host.setFormTabCaption && host.menuBarTitle) host.setFormTabCaption(key, host.menuBarTitle());
        return 0;
    } catch (const std::exception& e) {
        params = std::string("SwitchChannelView  Err: ") + e.what();
        cntr::ErrorLog(params);
        return -1;
    }
}

bool TAppContainer::FastRefreshAppNavBar() {
    const TContainerHost& host = ContainerHost();
    auto model = ReadNavigatorViewModel();
    if (!model) return false;
    if (!host.channelItems) {
        cntr::ErrorLog("TAppContainer.FastRefreshAppNavBar err :主窗口未提供频道栏");
        return false;
    }
    cntr::Log("begin TAppContainer.FastRefreshAppNavBar ");
    if (host.lockChannels) host.lockChannels(true);
    bool ok = true;
    try {
        auto panel = model->GetChannelPanel();
        const int32_t count = panel ? panel->GetCount() : 0;
        for (const auto& button : host.channelItems()) {
            if (!button) continue;
            for (int32_t i = 0; i < count; ++i) {
                auto item = panel->GetItem(i);
                if (!item || !winsys::SameText(item->GetID(), button->ID())) continue;
                if (host.checkChannelVisible) item->SetVisible(host.checkChannelVisible(item.get()));
                button->SetVisible(item->GetVisible());
                break;
            }
        }
        if (host.refillChannels) host.refillChannels();
        cntr::Log("end TAppContainer.FastRefreshAppNavBar");
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("TAppContainer.FastRefreshAppNavBar err :") + e.what());
        ok = false;
    }
    if (host.lockChannels) host.lockChannels(false);
    return ok;
}

bool TAppContainer::BuildChannelJson(portal::INavigatorViewModel* navigator, std::string& json) {
    if (!navigator) return false;
    nlohmann::json list = nlohmann::json::array();
    auto panel = navigator->GetChannelPanel();
    const int32_t count = panel ? panel->GetCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto item = panel->GetItem(i);
        if (!item || !item->GetVisible()) continue;
        auto ep = item->GetExecProp();
        const std::string p = ep ? ep->GetParams() : std::string();
        list.push_back({{"channelId", item->GetID()},
                        {"displayName", item->GetDisplayName()},
                        {"childViewID", ChannelParam(p, "childViewID")},
                        {"AppCode", ep ? ep->GetAppCode() : std::string()},
                        {"execmode", std::to_string(ep ? (ep->GetExecMode() & 0x7F) : 0)},
                        {"FuncCode", ChannelParam(p, "FuncCode")}});
    }
    json = list.dump();
    return true;
}

bool TAppContainer::GetChannelJson(std::string& json) {
    json.clear();
    auto model = ReadNavigatorViewModel();
    return model && BuildChannelJson(model.get(), json);
}

}  // namespace harrowport
