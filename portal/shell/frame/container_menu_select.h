// Carrying out a navigation entry's execution properties: switch to a
// sub-application or one of its child views, run a function by code, log
// into an external application, or open a web page, under the busy latch.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace harrowport {

class TAppMenuNode;
class TContainerNavItem;

// The execution properties of a banner channel, left-menu item, pop-up list
// item or menu node (or a bare set handed over by the navigation dispatch).
struct TContainerExecProps {
    uint8_t AppType = 0;   // 0 hosted sub-application, 1 external application login, 2 web page
    std::string AppCode;
    uint8_t ExecMode = 0;  // type 0: 0 switch of view, 1 function of "funccode"
    std::string Params;    // "name=value;" items
    // The clicked menu or channel item's name and title (its hint when it
    // has no title), for the report of how long the switch took; empty when
    // no such item sent the properties.
    std::string EntryName, EntryTitle;
    // The menu or channel item that carried the properties (null for a bare
    // set): whether it stays selected, its title picture, its parameters.
    std::shared_ptr<TContainerNavItem> Item;
    // The menu node behind a left-menu item, which takes in the
    // sub-application's menu ("include_appmenu"); null for other senders.
    TAppMenuNode* Node = nullptr;
};

// Who carries the properties.
enum class TMenuSender { None, LeftMenuItem, PopupListItem, ChannelItem, MenuNode };

// SubAppMenuSelect: answers whether the entry that was clicked becomes the
// selected one. A second selection while one runs is refused (false, "系统正忙，
// 请稍候重试..."), unless its "NoCTRLBusy" is "1"; with the navigation
// disabled nothing runs. "CanSelect" of the parameters, when set, decides.
// The main window (and, for a menu or channel item, the channel bar) takes
// no input while it runs; a left-menu item that is refused leaves the item
// selected before (the container's LastSelectedMenuItem) selected.
bool SubAppMenuSelect(TContainerExecProps& props, TMenuSender sender = TMenuSender::None);
// SubAppMenuClick: the click of an entry runs its selection; whether it
// stays selected is the menu's own business there.
void SubAppMenuClick(TContainerExecProps& props, TMenuSender sender = TMenuSender::None);
// BringChannelViewBack: a click on the channel already chosen. Choosing it
// again would switch views and close the open tabs; instead the view the
// channel opened (its sub-application's main view, or its child view) comes
// to the front in its tab, and every other tab stays open. A channel that
// runs a function runs it again: a form function's open tab comes to the
// front, a closed one opens anew. False when the channel shows no open view
// of the portal's own sub-applications.
bool BringChannelViewBack(const TContainerExecProps& props);
// The main window's navigation switch (message 3074): while off, selections
// do nothing. Reading the switch is a seam only tests need.
void SetContainerNavigationEnabled(bool enabled);
bool ContainerNavigationEnabled();

// DoAppMenuEvent: the click of a system menu entry by its hint. "AppExit",
// "AppLogout" and "AppChangeCompany" are the main window's commands (its
// messages 1305, 1312 and 1313, posted); any other hint is a function code
// of the base application, run through the container.
void DoAppMenuEvent(const std::string& hint);

// The login into an external application through the module library's
// "Login3rdPartSysEx"; false with a coded log line ("[70017037]...") while
// the module library does not offer it, when the login fails, or when the
// web system it answers with cannot be opened.
bool Login3rdPartSys(const std::string& appCode, const std::string& params);
// Asks the external application's login whether the clerk may go on into
// the application: canContinue takes the login's "continue" = "1"; left as
// it is when the module library does not offer the login. Always false:
// the verdict is the flag.
bool Check3rdPartLogin(const std::string& appCode, bool& canContinue);
// A web system of an outside application in the portal's browser: web mode
// 10 in a tab of many, 20 in a browser window of its own, 30 in the WebKit
// browser, any other in the main window's page area. False (logged) without
// an address or when the page could not be opened.
bool OpenWebMode(const std::string& url, const std::string& caption, int webMode, const std::string& params);

}  // namespace harrowport
