#include "portal/modules/paramcenter/param_center_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "portal/kit/hosted_pages.h"
#include "portal/kit/kit_message_presenter.h"

namespace keelhub {

namespace {

constexpr int kChannelItemSize = 81;
constexpr int kChannelMargin = 20;
constexpr int kSubMenuItemSize = 114;
// The message a hosted function sends the centre's window to close it in
// single mode.
constexpr uint32_t kCloseCentreMsg = 2048;

// Runs the function through the shell; a page it answers (its window
// handle under UI_HANDLE or FormHandle) is taken into the host area.
bool ShellExecuteFuncCfg(QWidget* host, const std::string& funcCode, std::string& params,
                         std::function<bool()>& leaveCheck) {
    leaveCheck = nullptr;
    std::vector<char> buffer(kParamCenterBufferSize, '\0');
    if (params.size() >= buffer.size()) {
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "参数串过长");
        return false;
    }
    std::copy(params.begin(), params.end(), buffer.begin());
    const bool ok = basalt::ExecuteFunc(host, funcCode, buffer.data(), buffer.size());
    params.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    if (!ok) {
        if (portal::GetFuncParamsValue(params, "ExecuteMsg").empty())
            params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + funcCode + "]执行失败");
        return false;
    }
    std::string handle = portal::GetFuncParamsValue(params, portal::kViewFormHandleKey);
    if (winsys::Trim(handle).empty()) handle = portal::GetFuncParamsValue(params, portal::kHostedFormHandleKey);
    if (QWidget* page = kit::WidgetOfHandle(static_cast<winsys::HWND>(std::strtoull(winsys::Trim(handle).c_str(), nullptr, 10)))) {
        page->setParent(host);
        page->setWindowFlags(Qt::Widget);
        host->layout()->addWidget(page);
        page->show();
    }
    return true;
}

}  // namespace

TCenterHost DefaultCenterHost() {
    TCenterHost h;
    h.executeFuncCfg = ShellExecuteFuncCfg;
    // Page visits go to the environment updater, which this installation
    // does not ship: the visit is only written to the debug log.
    h.track = [](bool enter, const std::string& funcCode) {
        basalt::WriteDebugLog(std::string(enter ? "TrackPageEnter " : "TrackPageLeave ") + funcCode);
    };
    h.showMessage = [](const std::string& text) { kit::ShowMessageBox(text, 0); };
    return h;
}

Tfrm_ParamCenter::Tfrm_ParamCenter(const std::string& params, QWidget* owner, TCenterHost host, TCenterEnv env)
    : kit::Tfrm_CustomDlgNew(owner), params_(params), host_(std::move(host)), env_(std::move(env)) {
    setObjectName(QStringLiteral("frm_ParamCenter"));
    setWindowTitle(QStringLiteral("系统设置"));
    opening_ = OpenCenter(params_, env_);
    SetSysTitle(QString::fromStdString(opening_.title));
    SetClientSize(820, 560);
    RealignBody();
    // The centre may be maximised (single mode takes it back when its
    // function may not be resized).
    sbtn_Max->show();

    auto* body = new QVBoxLayout(pnl_client);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    pnlChannel = new QWidget(pnl_client);
    pnlChannel->setObjectName(QStringLiteral("pnlChannel"));
    pnlChannel->setFixedHeight(90);
    pnlChannel->setStyleSheet(QStringLiteral("#pnlChannel{background:#2b6cb0;}"));
    auto* row = new QHBoxLayout(pnlChannel);
    row->setContentsMargins(0, 0, 0, 0);
    TopMenuList = new QWidget(pnlChannel);
    TopMenuList->setObjectName(QStringLiteral("TopMenuList"));
    new QHBoxLayout(TopMenuList);
    TopMenuList->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(TopMenuList);
    row->addStretch(1);
    btnMore = new QToolButton(pnlChannel);
    btnMore->setObjectName(QStringLiteral("btnMore"));
    btnMore->setText(QStringLiteral("更多"));
    btnMore->setVisible(false);
    row->addWidget(btnMore);
    PopMenuList = new QMenu(this);
    connect(btnMore, &QToolButton::clicked, this, [this] { btnMoreClick(); });
    // The row's width is known only once the layout has placed it; the row
    // is also the window's handle: a press drags it, a double click
    // maximises or restores it, as on the title bar.
    pnlChannel->installEventFilter(this);
    TopMenuList->installEventFilter(this);
    body->addWidget(pnlChannel);

    auto* lower = new QHBoxLayout();
    lower->setSpacing(0);
    pnlMenu = new QWidget(pnl_client);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setFixedWidth(180);
    auto* menuCol = new QVBoxLayout(pnlMenu);
    menuCol->setContentsMargins(0, 0, 0, 0);
    menubarLeft = new QListWidget(pnlMenu);
    menubarLeft->setObjectName(QStringLiteral("menubarLeft"));
    menubarLeft->setStyleSheet(QStringLiteral(
        "QListWidget{border:0;background:transparent;}QListWidget::item{height:32px;color:black;}"
        "QListWidget::item:hover{background:rgb(217,235,251);}"));
    menuCol->addWidget(menubarLeft);
    connect(menubarLeft, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int index = menubarLeft->row(item);
        const int previous = currentMenu_ && current_ ? current_->Menus.IndexOf(currentMenu_->Key) : -1;
        if (!ChooseMenu(index) && previous >= 0) menubarLeft->setCurrentRow(previous);
    });
    lower->addWidget(pnlMenu);

    auto* right = new QVBoxLayout();
    right->setSpacing(0);
    pnlSubMenu = new QWidget(pnl_client);
    pnlSubMenu->setObjectName(QStringLiteral("pnlSubMenu"));
    pnlSubMenu->setFixedHeight(44);
    pnlSubMenu->setVisible(false);
    auto* subRow = new QHBoxLayout(pnlSubMenu);
    subRow->setContentsMargins(4, 4, 4, 4);
    mnbrSubMenu = new QWidget(pnlSubMenu);
    mnbrSubMenu->setObjectName(QStringLiteral("mnbrSubMenu"));
    new QHBoxLayout(mnbrSubMenu);
    mnbrSubMenu->layout()->setContentsMargins(0, 0, 0, 0);
    subRow->addWidget(mnbrSubMenu);
    subRow->addStretch(1);
    btnTips = new QToolButton(pnlSubMenu);
    btnTips->setObjectName(QStringLiteral("btnTips"));
    btnTips->setArrowType(Qt::UpArrow);
    btnTips->setAutoRaise(true);
    btnTips->setFixedSize(12, 8);
    right->addWidget(pnlSubMenu);
    scrlbxDLLContainer = new QScrollArea(pnl_client);
    scrlbxDLLContainer->setObjectName(QStringLiteral("scrlbxDLLContainer"));
    scrlbxDLLContainer->setWidgetResizable(true);
    scrlbxDLLContainer->setFrameShape(QFrame::NoFrame);
    pnlContainer = new QWidget();
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    new QVBoxLayout(pnlContainer);
    pnlContainer->layout()->setContentsMargins(0, 0, 0, 0);
    scrlbxDLLContainer->setWidget(pnlContainer);
    right->addWidget(scrlbxDLLContainer, 1);
    lower->addLayout(right, 1);
    body->addLayout(lower, 1);

    if (opening_.singleMode) {
        InitSingleForm();
    } else {
        if (opening_.tracking) host_.track(true, kParamCenterFuncCode);
        BuildChannelRow();
    }
}

Tfrm_ParamCenter::~Tfrm_ParamCenter() {
    if (opening_.tracking) {
        if (opening_.singleMode) {
            host_.track(false, opening_.funcCode);
        } else {
            if (!lastFuncCode_.empty()) host_.track(false, lastFuncCode_);
            host_.track(false, kParamCenterFuncCode);
        }
    }
    FreeChannelList();
}

void Tfrm_ParamCenter::InitSingleForm() {
    pnlChannel->hide();
    pnlMenu->hide();
    pnlSubMenu->hide();
    pnl_bottom->hide();
    if (opening_.tracking) host_.track(true, opening_.funcCode);
    std::string buffer = portal::SetFuncParamsValue(params_, "ConfigCenterHandle", std::to_string(Handle()));
    leaveCheck_ = nullptr;
    try {
        host_.executeFuncCfg(pnlContainer, MenuFuncCode(opening_.funcCode), buffer, leaveCheck_);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("Err InitSingleForm : err") + e.what() + ";param:" + buffer);
        throw;
    }
    params_ = buffer;
    const TSingleSize size = SingleModeSize(buffer, params_);
    if (!size.caption.empty()) SetSysTitle(QString::fromStdString(size.caption));
    SetClientSize(size.width, size.height + pnl_Titile->height());
    canResize_ = size.canResize;
    if (!canResize_) {
        sbtn_Max->hide();
        setFixedSize(this->size());
    }
    lastFuncCode_ = opening_.funcCode;
}

void Tfrm_ParamCenter::BuildChannelRow() {
    try {
        for (QToolButton* b : channelButtons_) delete b;
        channelButtons_.clear();
        channels_.clear();
        PopMenuList->clear();
        FreeChannelList();
        TConfigChannelList* list = GetChannelList(opening_.curSubApp, opening_.hidden);
        for (int i = 0; i < list->Count(); ++i) {
            TConfigChannel* ch = list->Items(i);
            if (SkipChannel(ch->ID, env_)) continue;
            const int index = static_cast<int>(channels_.size());
            channels_.push_back(ch);
            auto* b = new QToolButton(TopMenuList);
            b->setObjectName(QString::fromStdString("channel_" + ch->ID));
            b->setText(QString::fromStdString(ch->DisplayName));
            b->setIcon(QIcon(QString::fromStdString(ch->NormalIcon)));
            b->setIconSize(QSize(40, 40));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setFixedSize(kChannelItemSize, kChannelItemSize);
            b->setCheckable(true);
            b->setAutoRaise(true);
            b->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:10pt;border:0;}"
                                            "QToolButton:checked,QToolButton:hover{background:rgba(255,255,255,60);}"));
            static_cast<QHBoxLayout*>(TopMenuList->layout())->addSpacing(kChannelMargin);
            TopMenuList->layout()->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, index] { ChooseChannel(index, true); });
            channelButtons_.push_back(b);
            QAction* a = PopMenuList->addAction(QIcon(QString::fromStdString(ch->NormalIcon)),
                                                QString::fromStdString(ch->DisplayName));
            connect(a, &QAction::triggered, this, [this, index] { ChooseChannel(index, false); });
        }
        LayoutChannelRow();
        if (!channels_.empty()) ChooseChannel(0, false);
    } catch (const std::exception& e) {
        host_.showMessage(std::string("InitChannelMenu 出错,出错信息 ") + e.what());
    }
}

int Tfrm_ParamCenter::VisibleChannelCount() const {
    return FittingChannels(kChannelItemSize, kChannelMargin, pnlChannel->width(), static_cast<int>(channels_.size()));
}

void Tfrm_ParamCenter::LayoutChannelRow() {
    const int n = VisibleChannelCount();
    for (size_t i = 0; i < channelButtons_.size(); ++i) channelButtons_[i]->setVisible(static_cast<int>(i) < n);
    const auto actions = PopMenuList->actions();
    for (int i = 0; i < actions.size(); ++i) actions[i]->setVisible(i >= n);
    btnMore->setVisible(n < static_cast<int>(channels_.size()));
}

void Tfrm_ParamCenter::resizeEvent(QResizeEvent* e) {
    kit::Tfrm_CustomDlgNew::resizeEvent(e);
    if (!opening_.singleMode) LayoutChannelRow();
}

bool Tfrm_ParamCenter::eventFilter(QObject* o, QEvent* e) {
    if (o == pnlChannel && e->type() == QEvent::Resize && !opening_.singleMode) LayoutChannelRow();
    if ((o == pnlChannel || o == TopMenuList) && !opening_.singleMode) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            sbtn_MaxClick();
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            pnl_TitileMouseDown(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        }
    }
    return kit::Tfrm_CustomDlgNew::eventFilter(o, e);
}

void Tfrm_ParamCenter::btnMoreClick() { PopMenuList->popup(btnMore->mapToGlobal(QPoint(0, btnMore->height()))); }

void Tfrm_ParamCenter::SetSelected(QWidget* bar, int index) {
    if (bar == TopMenuList)
        for (size_t i = 0; i < channelButtons_.size(); ++i) channelButtons_[i]->setChecked(static_cast<int>(i) == index);
    if (bar == mnbrSubMenu)
        for (size_t i = 0; i < subButtons_.size(); ++i) subButtons_[i]->setChecked(static_cast<int>(i) == index);
}

bool Tfrm_ParamCenter::ChooseChannel(int index, bool fromBar) {
    if (index < 0 || index >= static_cast<int>(channels_.size())) return false;
    if (fromBar && !CanLeave()) {
        SetSelected(TopMenuList, current_ ? static_cast<int>(std::find(channels_.begin(), channels_.end(), current_) -
                                                             channels_.begin())
                                          : -1);
        return false;
    }
    SetSelected(TopMenuList, index);
    current_ = channels_[static_cast<size_t>(index)];
    currentMenu_ = nullptr;
    pnlMenu->setVisible(true);
    menubarLeft->clear();
    for (int i = 0; i < current_->Menus.Count(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString("     " + current_->Menus.Items(i)->DisplayName));
        item->setSizeHint(QSize(0, 32));
        menubarLeft->addItem(item);
    }
    if (current_->Menus.Count() == 1 && (current_->ID == "00-0005" || opening_.hideSingleMenu)) pnlMenu->hide();
    if (current_->Menus.Count() > 0) {
        menubarLeft->setCurrentRow(0);
        ChooseMenu(0);
    }
    return true;
}

void Tfrm_ParamCenter::ClosePages() {
    if (!lastFuncCode_.empty() && opening_.tracking) host_.track(false, lastFuncCode_);
    const auto pages = pnlContainer->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* page : pages) {
        page->close();
        page->hide();
        page->deleteLater();
    }
}

void Tfrm_ParamCenter::CloseHosted() {
    ClosePages();
    pnlSubMenu->hide();
    for (QToolButton* b : subButtons_) delete b;
    subButtons_.clear();
}

bool Tfrm_ParamCenter::Place(const TChannelMenu& menu) {
    lastFuncCode_ = menu.FuncCode;
    std::string buffer = portal::SetFuncParamsValue(params_, "ConfigCenterHandle", std::to_string(Handle()));
    leaveCheck_ = nullptr;
    const bool ok = host_.executeFuncCfg(pnlContainer, MenuFuncCode(menu.FuncCode), buffer, leaveCheck_);
    guard_.SetCheck(leaveCheck_);
    if (ok) guard_.Placed();
    if (ok && opening_.tracking) host_.track(true, lastFuncCode_);
    if (!ok) host_.showMessage(portal::GetFuncParamsValue(buffer, "ExecuteMsg"));
    return ok;
}

bool Tfrm_ParamCenter::ChooseMenu(int index) {
    if (!current_ || index < 0 || index >= current_->Menus.Count()) return false;
    if (!CanLeave()) return false;
    CloseHosted();
    currentMenu_ = current_->Menus.Items(index);
    menubarLeft->setCurrentRow(index);
    if (currentMenu_->SubMenus.Count() > 0) {
        pnlSubMenu->show();
        for (int i = 0; i < currentMenu_->SubMenus.Count(); ++i) {
            auto* b = new QToolButton(mnbrSubMenu);
            b->setText(QString::fromStdString(currentMenu_->SubMenus.Items(i)->DisplayName));
            b->setFixedWidth(kSubMenuItemSize);
            b->setCheckable(true);
            b->setStyleSheet(QStringLiteral("QToolButton{background:white;border:1px solid #c0c0c0;}"
                                            "QToolButton:hover{background:rgb(143,185,220);}"
                                            "QToolButton:checked{background:rgb(143,185,220);}"));
            mnbrSubMenu->layout()->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, i] { ChooseSubMenu(i); });
            subButtons_.push_back(b);
        }
        return ChooseSubMenu(0);
    }
    return Place(*currentMenu_);
}

bool Tfrm_ParamCenter::ChooseSubMenu(int index) {
    if (!currentMenu_ || index < 0 || index >= currentMenu_->SubMenus.Count()) return false;
    if (!CanLeave()) {
        if (index < static_cast<int>(subButtons_.size())) subButtons_[static_cast<size_t>(index)]->setChecked(false);
        return false;
    }
    SetSelected(mnbrSubMenu, index);
    if (index < static_cast<int>(subButtons_.size())) {
        const QWidget* b = subButtons_[static_cast<size_t>(index)];
        btnTips->move(b->x() + (b->width() - btnTips->width()) / 2, pnlSubMenu->height() - btnTips->height());
    }
    ClosePages();
    TChannelMenu* sub = currentMenu_->SubMenus.Items(index);
    lastFuncCode_ = sub->FuncCode;
    if (opening_.tracking) host_.track(true, lastFuncCode_);
    std::string buffer = portal::SetFuncParamsValue(params_, "ConfigCenterHandle", std::to_string(Handle()));
    leaveCheck_ = nullptr;
    host_.executeFuncCfg(pnlContainer, MenuFuncCode(sub->FuncCode), buffer, leaveCheck_);
    guard_.SetCheck(leaveCheck_);
    guard_.Placed();
    return true;
}

void Tfrm_ParamCenter::keyPressEvent(QKeyEvent* e) {
    // The page's own unanswered keys climb back here while the centre offers
    // a key to it: the outer call decides what the centre does with them.
    if (offeringKey_) {
        e->ignore();
        return;
    }
    // A key typed outside the hosted page (the menus, the channel row) is
    // offered to the page once, so its keys work wherever the focus is; a key
    // typed inside the page has already passed through it on its way here.
    const auto pages = pnlContainer->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QWidget* page = pages.isEmpty() ? nullptr : pages.last();
    QWidget* focus = focusWidget();
    const bool fromPage = page && focus && (focus == page || page->isAncestorOf(focus));
    if (page && !fromPage && e->key() != Qt::Key_Escape) {
        offeringKey_ = true;
        try {
            QApplication::sendEvent(page, e);
        } catch (const std::exception& ex) {
            basalt::WriteDebugLog(std::string("Err FormShortCut : err") + ex.what());
        }
        offeringKey_ = false;
        if (e->isAccepted()) return;
    }
    kit::Tfrm_CustomDlgNew::keyPressEvent(e);
}

winsys::LRESULT Tfrm_ParamCenter::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloseCentreMsg && opening_.singleMode) {
        close();
        return 0;
    }
    return kit::Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

std::string ShowParamCenter(const std::string& params, QWidget* owner) {
    basalt::WriteDebugLog("ShowFrmParamConfigCenter := " + params);
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_ParamCenter>(params, owner);
    form->ShowModal();
    const std::string out = form->Params();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return out;
}

}  // namespace keelhub
