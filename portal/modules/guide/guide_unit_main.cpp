// The guide window: page building per edition and guide type, Next, Back,
// Cancel and Finish, and the window's own look.
#include "portal/modules/guide/guide_unit_main.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <atomic>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/png_object.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/guide/guide_agent_info.h"
#include "portal/modules/guide/guide_comp_info.h"
#include "portal/modules/guide/guide_tax_person.h"
#include "portal/modules/guide/guide_tax_person_brisavel.h"
#include "portal/modules/login/login_form.h"
#include "portal/kit/kit_art.h"
#include "portal/kit/window_drag.h"

namespace keelhub {
namespace {

void UnitMainSetUserValue(const char* key, const std::string& value) {
    if (portal::TDataVO* user = basalt::GetUserInfoVO()) user->setStringParameter(key, value);
}

bool UnitMainConfirm(const std::string& text) { return basalt::InfoMsgBox(text, 4 | 0x20) == 6; }

// The device library keeps one removal notice a process.
std::atomic<bool> g_unitMainTavrinNoticeRegistered{false};

}  // namespace

void Tfrm_UnitMain::WatchTavrinRemoval() {
    // Any generation of the device (the fourth and the fifth).
    if (!basalt::IsRunAtTavrin() && !orvix::ISRunAtTavrin()) return;
    if (g_unitMainTavrinNoticeRegistered.exchange(true)) return;
    RegisterTavrinRemovalNotice(reinterpret_cast<void*>(basalt::GetAppHandle()), "Tfrm_UnitMain.WatchTavrinRemoval");
}

Tfrm_UnitMain::Tfrm_UnitMain(QWidget* owner, std::shared_ptr<IOrvixAccountInterFace> account)
    : QDialog(owner), account_(std::move(account)) {
    setObjectName("frm_UnitMain");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    basalt::CloseSplash();
    setWindowTitle(QString::fromStdString(basalt::GetSysConfigParam("SysCofig", "FrameDisplay", "Mirova") + " － 向导"));
    WatchTavrinRemoval();
    resize(663, 495);
    auto* top = new QWidget(this);
    top->setObjectName("pnlTop");
    top->setGeometry(0, 0, 663, 93);
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, QColor(0x1E, 0x6F, 0xC8));
    top->setPalette(pal);
    lblCaption = new QLabel(top);
    lblCaption->setObjectName("lblCaption");
    lblCaption->setGeometry(30, 20, 560, 50);
    QFont captionFont(QStringLiteral("Noto Sans CJK SC"));
    captionFont.setPixelSize(35);
    lblCaption->setFont(captionFont);
    lblCaption->setStyleSheet("color: white");
    top->installEventFilter(this);
    // The dialog's own close button, always at the top right; the guide's
    // close button of the own-data guide lies over it when shown.
    sbtn_Close = new kit::TPNGImageButtonEx(this);
    sbtn_Close->setObjectName("sbtn_Close");
    sbtn_Close->SetAutoSize(false);
    sbtn_Close->setGeometry(663 - 26 - 5, 5, 26, 26);
    sbtn_Close->setToolTip(QString::fromUtf8("关闭"));
    {
        lumaskin::TPNGObject picture;
        picture.AssignImage(kit::DrawGlyph(kit::Glyph::Close, kit::GlyphState::Normal, 26, 26));
        sbtn_Close->SetPngImg(&picture);
        picture.AssignImage(kit::DrawGlyph(kit::Glyph::Close, kit::GlyphState::Hover, 26, 26));
        sbtn_Close->SetPngOver(&picture);
        picture.AssignImage(kit::DrawGlyph(kit::Glyph::Close, kit::GlyphState::Down, 26, 26));
        sbtn_Close->SetPngDown(&picture);
    }
    sbtn_Close->OnClick = [this](QObject*) { CancelGuide(); };
    btnClose = new QPushButton(QString::fromUtf8("×"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setGeometry(663 - 26 - 5, 5, 26, 26);
    btnClose->hide();
    pnlClient = new QWidget(this);
    pnlClient->setObjectName("pnlClient");
    pnlClient->setGeometry(0, 93, 663, 495 - 93 - 50);
    auto* bottom = new QWidget(this);
    bottom->setGeometry(0, 495 - 50, 663, 50);
    btnCancel = new QPushButton(QString::fromUtf8("取消"), bottom);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(20, 10, 90, 30);
    btnPrior = new QPushButton(QString::fromUtf8("<上一步"), bottom);
    btnPrior->setObjectName("btnPrior");
    btnPrior->setGeometry(440, 10, 90, 30);
    btnPrior->hide();
    btnNext = new QPushButton(QString::fromUtf8("下一步>"), bottom);
    btnNext->setObjectName("btnNext");
    btnNext->setGeometry(550, 10, 90, 30);
    // Return goes forward; only a click or Escape cancels.
    btnNext->setDefault(true);
    btnCancel->setAutoDefault(false);
    btnPrior->setAutoDefault(false);
    connect(btnNext, &QPushButton::clicked, this, [this] { NextPage(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { PriorPage(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CancelGuide(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CancelGuide(); });
}

Tfrm_UnitMain::~Tfrm_UnitMain() {
    for (auto& info : infos_) {
        delete info->Page;
        info->Page = nullptr;
    }
}

void Tfrm_UnitMain::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    btnClose->move(width() - btnClose->width() - 5, 5);
    sbtn_Close->move(width() - sbtn_Close->width() - 5, 5);
}

bool Tfrm_UnitMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched->objectName() == QLatin1String("pnlTop") && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            kit::StartWindowDrag(this, me->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

TBaseGuideFrame* Tfrm_UnitMain::Page(int index) const {
    return index >= 0 && index < PageCount() ? infos_[index]->Page : nullptr;
}

TBaseGuideFrame* Tfrm_UnitMain::CurrentPage() const { return Page(current_); }

std::string Tfrm_UnitMain::PageCaption(int index) const {
    return index >= 0 && index < PageCount() ? infos_[index]->Caption : std::string();
}

TBaseGuideFrame* Tfrm_UnitMain::CreatePage(TGuideInfo& info) {
    TBaseGuideFrame* page = nullptr;
    switch (info.Kind) {
        case GuidePageKind::Company: page = new Tframe_CompInfo(pnlClient, &record_, params_, &info, account_); break;
        case GuidePageKind::TaxClerk:
        case GuidePageKind::Contact: page = new TTaxPerson(pnlClient, &record_, params_, &info, account_); break;
        case GuidePageKind::PersonalUser:
            page = new TTaxPersonBrisavel(pnlClient, &record_, params_, &info, account_);
            break;
        case GuidePageKind::Agency: page = new TAgentInfo(pnlClient, &record_, params_, &info, account_); break;
    }
    page->Prepare();
    page->setGeometry(pnlClient->rect());
    page->hide();
    page->GuideWnd = this;
    return page;
}

int Tfrm_UnitMain::BuildPages(const TConrtolParams& params) {
    params_ = params;
    btnClose->hide();
    for (auto& info : infos_) delete info->Page;
    infos_.clear();
    const std::vector<GuidePageKind> kinds = BuildGuidePageKinds(params_);
    if (params_.GuideType == 3) {
        btnClose->show();
        btnClose->raise();
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto info = std::make_unique<TGuideInfo>();
        info->Kind = kinds[i];
        info->Caption = GuidePageCaption(kinds[i]);
        info->Index = static_cast<int>(i);
        infos_.push_back(std::move(info));
        CreatePage(*infos_.back());
    }
    if (PageCount() >= 2 && params_.GuideType == 0 && params_.RegGuideMode == 1 &&
        infos_[0]->Kind == GuidePageKind::Company && infos_[1]->Kind == GuidePageKind::PersonalUser) {
        static_cast<TTaxPersonBrisavel*>(infos_[1]->Page)->CompanyPage = static_cast<Tframe_CompInfo*>(infos_[0]->Page);
    }
    if (params_.Edition == "50" && params_.GuideType == 0 && params_.AutoRegPerson) {
        std::string userID;
        if (doAddTaxPerson(GetDlcsRegMobile(), "", userID, true, "")) {
            record_.Reg.TaxPerson.userID = userID;
            autoPersonAdded_ = true;
        }
    }
    current_ = 0;
    if (PageCount() == 0) return 0;
    ShowCurrent();
    btnNext->setText(QString::fromUtf8(PageCount() == 1 ? "确定" : "下一步>"));
    btnPrior->hide();
    return PageCount();
}

void Tfrm_UnitMain::ShowCurrent() {
    for (int i = 0; i < PageCount(); ++i)
        if (infos_[i]->Page) infos_[i]->Page->setVisible(i == current_);
    lblCaption->setText(QString::fromStdString(PageCaption(current_)));
    if (TBaseGuideFrame* page = CurrentPage()) {
        page->raise();
        // The page's first field takes the focus, so typing fills it and a
        // stray Space or Return does not press 取消 and end the program.
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            if (!page->isAncestorOf(w)) continue;
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page) &&
                !qobject_cast<QAbstractButton*>(w)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

void Tfrm_UnitMain::UpdateNextCaption() {
    const bool last = current_ == PageCount() - 1;
    if (!last) {
        btnNext->setText(QString::fromUtf8("下一步>"));
        return;
    }
    const bool done = params_.Edition == "10" || infos_[current_]->Kind != GuidePageKind::Company ||
                      (params_.GuideType == 0 && params_.AutoRegPerson);
    btnNext->setText(QString::fromUtf8(done ? "完成" : "下一步>"));
}

void Tfrm_UnitMain::NextPage() {
    btnNext->setEnabled(false);
    struct Reenable {
        QPushButton* b;
        ~Reenable() { b->setEnabled(true); }
    } reenable{btnNext};
    if (current_ >= PageCount()) {
        accept();
        return;
    }
    TBaseGuideFrame* page = CurrentPage();
    std::string message;
    if (!page->CheckData(message)) {
        basalt::InfoMsgBox(message, 0);
        return;
    }
    if (!page->SaveData(message)) {
        if (!message.empty()) basalt::InfoMsgBox(message, 0);
        std::string ignored;
        page->UndoData(ignored);
        raise();
        activateWindow();
        return;
    }
    ++page->SaveCount;
    if (page->StayOnPage) {
        backAllowed_ = false;
        btnPrior->hide();
        return;
    }
    if (current_ < PageCount() - 1 && !page->FinishAfterPage) {
        ++current_;
        ShowCurrent();
        btnPrior->setVisible(current_ > 0 && backAllowed_);
        UpdateNextCaption();
        return;
    }
    if (params_.ForceVerifyYZM) {
        UnitMainSetUserValue("PhoneComplete", "1");
        const std::string userID = record_.Reg.TaxPerson.userID;
        if (!userID.empty()) {
            if (portal::TDataVO* company = basalt::GetCompanyInfoVO())
                if (auto* personal = company->getObjectAs<TBaseAgencyMgr>("GRDLXX")) personal->Load(userID);
        }
    }
    FinishGuide();
}

void Tfrm_UnitMain::PriorPage() {
    if (current_ <= 0) return;
    btnPrior->setEnabled(false);
    --current_;
    TBaseGuideFrame* page = CurrentPage();
    std::string message;
    if (page->UndoData(message)) --page->SaveCount;
    ShowCurrent();
    btnNext->setText(QString::fromUtf8("下一步>"));
    btnPrior->setVisible(current_ > 0);
    btnPrior->setEnabled(true);
}

bool Tfrm_UnitMain::FinishGuide() {
    if (params_.GuideType == 0) {
        std::string mainID;
        if (params_.Edition == "100") {
            mainID = record_.Reg.Agency.QYID;
        } else if (params_.Edition == "10") {
            if (params_.AutoRegPerson) {
                std::string userID;
                if (doAddTaxPerson(GetDlcsRegMobile(), record_.Reg.Company.QYID, userID, true, ""))
                    record_.Reg.TaxPerson.userID = userID;
            }
            mainID = record_.Reg.Company.QYID;
        } else {
            mainID = record_.Reg.TaxPerson.userID;
        }
        if (!SetAccountMainID(mainID)) {
            basalt::InfoMsgBox("向导注册出现异常：账号数据更新失败。", 0);
            return false;
        }
    }
    closing_ = true;
    accept();
    return true;
}

void Tfrm_UnitMain::CancelGuide() {
    bool allSaved = PageCount() > 0;
    for (const auto& info : infos_)
        if (!info->Page || (info->Page->SaveCount <= 0 && !info->Page->StayOnPage)) allSaved = false;
    if (allSaved) {
        FinishGuide();
        return;
    }
    if (params_.GuideType == 3) {
        closing_ = true;
        reject();
        return;
    }
    std::string question = "软件设置还未完成，是否确定要退出系统？";
    if (params_.GuideType != 0 && portal::GetFuncParamsValue(params_.Params, "GuideSync") != "1") {
        question = "是否确定取消？";
        if (params_.ForceVerifyYZM) {
            const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
            std::string tips = basalt::GetSubAppIndividuationParam(mp ? mp->appCode : std::string(),
                                                                   "ManuleHelpPhoneCancelTips", "");
            if (tips.empty())
                tips = "人工服务前需要对您的相关信息进行设置，若点击“确定”按钮，您将无法进行人工服务。\r\n您确定要离开此界面吗？";
            question = winsys::ReplaceAll(tips, "#13#10", "\r\n");
        }
    }
    if (!UnitMainConfirm(question)) return;
    for (int i = 0; i < current_ && i < PageCount(); ++i) {
        std::string ignored;
        infos_[i]->Page->UndoData(ignored);
    }
    if (params_.ForceVerifyYZM) UnitMainSetUserValue("PhoneComplete", "0");
    if (params_.Edition == "50" && params_.GuideType == 0 && params_.AutoRegPerson && autoPersonAdded_ &&
        !record_.Reg.TaxPerson.userID.empty())
        DeleteAccountUser(record_.Reg.TaxPerson.userID, true);
    closing_ = true;
    reject();
}

void Tfrm_UnitMain::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        CancelGuide();
        return;
    }
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) return;
    QDialog::keyPressEvent(e);
}

void Tfrm_UnitMain::closeEvent(QCloseEvent* e) {
    if (closing_) {
        QDialog::closeEvent(e);
        return;
    }
    // Closing the window is Cancel, with its question.
    e->ignore();
    CancelGuide();
}

}  // namespace keelhub
