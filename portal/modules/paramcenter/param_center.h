// The parameter setting centre's rules that need no window: what the
// caller's parameters open, which menus stay hidden, how many channels fit
// the channel row, which channels a portal hides, the size a hosted page
// asks for, and the guard that asks a hosted page before it is left.
#pragma once
#include <functional>
#include <string>

namespace keelhub {

inline constexpr const char* kParamCenterFuncCode = "01010-01-09";
inline constexpr const char* kParamCenterTitle = "参数设置中心";
// The buffer a hosted function gets the centre's parameters in.
inline constexpr size_t kParamCenterBufferSize = 102400;

// What the opening rules read outside the parameters; the defaults read the
// shell's configuration and records, tests give their own.
struct TCenterEnv {
    std::function<std::string()> editionCode;
    std::function<std::string(const std::string& key)> mainFrameValue;
    std::function<int()> regMode;
    std::function<std::string()> authMode;       // [LoginInfo] AuthMode of the user configuration
    std::function<bool()> trackingOn;            // [SysCofig] NeedInstallerOrvixEnvUpdate
    std::function<bool()> hideSingleMenu;        // micro portal's [ParamCenter] HideLeftMenuWhenOnlyOneMenu
    std::function<bool()> microPortalExists;
    std::function<std::string()> frameCode;
    std::function<bool()> hideThirdParty;        // [SysCofig] NeedHideThridPartInNSGL
};
TCenterEnv DefaultCenterEnv();

struct TCenterOpening {
    bool singleMode = false;
    std::string funcCode;    // ConfigFuncCode
    std::string curSubApp;
    std::string hidden;      // NoVisibleMenus with the rules' additions
    std::string title;
    bool tracking = false;
    bool hideSingleMenu = false;
    int width = 820, height = 560;
};
TCenterOpening OpenCenter(const std::string& params, const TCenterEnv& env);

// Channels that the running portal leaves out of the row.
bool SkipChannel(const std::string& id, const TCenterEnv& env);

// How many items of size + margin fit a bar of the given width (5 pixels
// kept free), at most count.
int FittingChannels(int itemSize, int margin, int barWidth, int count);

// The window of single mode: the hosted function's answer wins over the
// caller's parameters.
struct TSingleSize {
    int width = 820, height = 560;
    std::string caption;
    bool canResize = true;
};
TSingleSize SingleModeSize(const std::string& answer, const std::string& params);

// Asks the hosted page once whether it may be left: after a "no" the page
// stays and is asked again on the next try; after a "yes" it is not asked
// until the next page is placed.
class TLeaveGuard {
public:
    void SetCheck(std::function<bool()> check) { check_ = std::move(check); }
    bool CanLeave();
    void Placed() {
        answered_ = false;
        allowed_ = true;
    }

private:
    std::function<bool()> check_;
    bool answered_ = true, allowed_ = true;
};

}  // namespace keelhub
