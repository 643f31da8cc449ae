// The parameter setting centre: the settings pages of every application in
// one window. Channel mode shows the channels as a row of buttons, the
// chosen channel's menus on the left and a menu's sub-menus as a second
// row; choosing a menu places its function's page in the host area. Single
// mode hosts one given function without channels.
#pragma once
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/paramcenter/channel_config.h"
#include "portal/modules/paramcenter/param_center.h"

namespace keelhub {

// How the centre places a function's page and records page visits. The
// defaults run the function through the shell and take the page it answers;
// tests give their own.
struct TCenterHost {
    // Places the function in host; params is the buffer's text before and
    // after. False with the reason under "ExecuteMsg" in params.
    std::function<bool(QWidget* host, const std::string& funcCode, std::string& params,
                       std::function<bool()>& leaveCheck)>
        executeFuncCfg;
    std::function<void(bool enter, const std::string& funcCode)> track;
    std::function<void(const std::string& text)> showMessage;
};
TCenterHost DefaultCenterHost();

class Tfrm_ParamCenter : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    Tfrm_ParamCenter(const std::string& params, QWidget* owner = nullptr, TCenterHost host = DefaultCenterHost(),
                     TCenterEnv env = DefaultCenterEnv());
    ~Tfrm_ParamCenter() override;

    std::string Params() const { return params_; }
    bool SingleMode() const { return opening_.singleMode; }
    const std::string& HiddenMenus() const { return opening_.hidden; }
    const std::string& LastFuncCode() const { return lastFuncCode_; }
    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    int VisibleChannelCount() const;
    TConfigChannel* CurrentChannel() const { return current_; }

    // Choices as the user makes them; false when refused.
    bool ChooseChannel(int index, bool fromBar = true);
    bool ChooseMenu(int index);
    bool ChooseSubMenu(int index);
    bool CanLeave() { return guard_.CanLeave(); }
    void btnMoreClick();

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

    QWidget* pnlChannel;
    QWidget* TopMenuList;
    QToolButton* btnMore;
    QMenu* PopMenuList;
    QWidget* pnlMenu;
    QListWidget* menubarLeft;
    QWidget* pnlSubMenu;
    QWidget* mnbrSubMenu;
    QToolButton* btnTips;
    QScrollArea* scrlbxDLLContainer;
    QWidget* pnlContainer;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildChannelRow();
    void LayoutChannelRow();
    void InitSingleForm();
    void CloseHosted();
    void ClosePages();
    bool Place(const TChannelMenu& menu);
    void SetSelected(QWidget* bar, int index);

    std::string params_;
    TCenterOpening opening_;
    TCenterHost host_;
    TCenterEnv env_;
    TLeaveGuard guard_;
    std::function<bool()> leaveCheck_;
    std::string lastFuncCode_;
    std::vector<TConfigChannel*> channels_;
    std::vector<QToolButton*> channelButtons_;
    std::vector<QToolButton*> subButtons_;
    TConfigChannel* current_ = nullptr;
    TChannelMenu* currentMenu_ = nullptr;
    bool canResize_ = true;
    bool offeringKey_ = false;
};

// Opens the centre modally with the caller's parameters and answers the
// centre's parameter string.
std::string ShowParamCenter(const std::string& params, QWidget* owner = nullptr);

}  // namespace keelhub
