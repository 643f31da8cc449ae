// The personal-user page: login password and its change, the remembered
// login, the verified-number lock, the post file synchronisation, and the
// completion of a first registration. A failed password change fails the
// save; passwords travel only as the account store's digest.
#include "portal/modules/guide/guide_tax_person_brisavel.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/guide/guide_comp_info.h"
#include "portal/modules/guide/guide_lists.h"
#include "portal/modules/login/login_state.h"

namespace keelhub {
namespace {

std::string BrisavelS(const QString& s) { return s.toStdString(); }

std::string BrisavelUser(const char* key) {
    const portal::TDataVO* user = basalt::GetUserInfoVO();
    return user ? user->getStringParameter(key, "") : std::string();
}

QLineEdit* BrisavelPwdEdit(QWidget* parent, int x, int y) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(x, y, 200, 26);
    e->setMaxLength(30);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// The page's two sections: the login above the separator, the person below.
constexpr int kLoginRowY = 28;
constexpr int kPasswordRowY = 58;
constexpr int kConfirmRowY = 90;
constexpr int kBoxesY = 123;
constexpr int kPanelGap = 11;      // the boxes under the open change panel
constexpr int kSeparatorGap = 13;  // the separator under the boxes
// The person rows keep their order; the code and role rows went up to the
// login section, so the rows from the post on close that gap.
constexpr int kPersonTop = 186;
constexpr int kPersonRowsFrom = 10;
constexpr int kFreedRowsFrom = 146;
constexpr int kFreedHeight = 68;

QLabel* BrisavelSection(QWidget* parent, const char* name, const char* caption, int y) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    l->setGeometry(20, y, 200, 20);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TTaxPersonBrisavel::TTaxPersonBrisavel(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params,
                                       TGuideInfo* guideInfo, std::shared_ptr<IOrvixAccountInterFace> account)
    : TTaxPerson(owner, regInfo, params, guideInfo, std::move(account)) {
    setObjectName("TaxPersonBrisavel");
    lblCzyDmCaption->setText(QString::fromUtf8("用户名： "));
    lblLoginSection = BrisavelSection(this, "lblLoginSection", "登录信息", 4);
    lblLoginPwd = new QLabel(QString::fromUtf8("登录密码： "), this);
    lblLoginPwd->setGeometry(20, kPasswordRowY, 90, 24);
    edtLoginPwd = BrisavelPwdEdit(this, 115, kPasswordRowY);
    edtLoginPwd->setObjectName("edtLoginPwd");
    lblConfirmPwd = new QLabel(QString::fromUtf8("确认密码： "), this);
    lblConfirmPwd->setGeometry(20, kConfirmRowY, 90, 24);
    edtConfirmPwd = BrisavelPwdEdit(this, 115, kConfirmRowY);
    edtConfirmPwd->setObjectName("edtConfirmPwd");
    chkRemember = new QCheckBox(QString::fromUtf8("记住密码"), this);
    chkRemember->setObjectName("chkRemember");
    chkRemember->setGeometry(115, kBoxesY, 100, 24);
    chkAutoLogin = new QCheckBox(QString::fromUtf8("自动登录"), this);
    chkAutoLogin->setObjectName("chkAutoLogin");
    chkAutoLogin->setGeometry(225, kBoxesY, 100, 24);
    lblVerified = new QLabel(QString::fromUtf8("已验证"), this);
    lblVerified->setGeometry(355, 44, 50, 24);
    lblVerified->hide();
    lblUnlock = new QLabel(QString::fromUtf8("修改"), this);
    lblUnlock->setObjectName("lblUnlock");
    lblUnlock->setGeometry(410, 44, 40, 24);
    lblUnlock->hide();
    lblUnlock->installEventFilter(this);
    lblChangePwd = new QLabel(QString::fromUtf8("修改密码"), this);
    lblChangePwd->setObjectName("lblChangePwd");
    lblChangePwd->setGeometry(115, kPasswordRowY, 70, 24);
    lblChangePwd->hide();
    lblChangePwd->installEventFilter(this);
    pnlChangePwd = new QWidget(this);
    pnlChangePwd->setObjectName("pnlChangePwd");
    pnlChangePwd->setGeometry(0, kConfirmRowY, 486, 96);
    pnlChangePwd->hide();
    auto* old = new QLabel(QString::fromUtf8("请输入旧密码： "), pnlChangePwd);
    old->setGeometry(10, 2, 110, 24);
    edtOldPwd = BrisavelPwdEdit(pnlChangePwd, 125, 2);
    edtOldPwd->setObjectName("edtOldPwd");
    // The captions of the new-password rows, whose edits move in here.
    lblNewPwd = new QLabel(QString::fromUtf8("请输入新密码： "), pnlChangePwd);
    lblNewPwd->setObjectName("lblNewPwd");
    lblNewPwd->setGeometry(10, 34, 110, 24);
    lblNewConfirmPwd = new QLabel(QString::fromUtf8("请输入确认密码： "), pnlChangePwd);
    lblNewConfirmPwd->setObjectName("lblNewConfirmPwd");
    lblNewConfirmPwd->setGeometry(10, 66, 115, 24);
    lblLoginNote = new QLabel(QString::fromUtf8("您可以按此用户名及密码登录本系统"), this);
    lblLoginNote->setObjectName("lblLoginNote");
    lblLoginNote->setGeometry(325, kPasswordRowY, 150, 56);
    lblLoginNote->setWordWrap(true);
    lblLoginNote->setStyleSheet(QStringLiteral("color: #808080;"));
    LayOutSections();
    connect(chkRemember, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) chkAutoLogin->setChecked(false);
    });
    connect(chkAutoLogin, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkRemember->setChecked(true);
    });
}

bool TTaxPersonBrisavel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblUnlock) SetPhoneEditable(true);
        if (watched == lblChangePwd) TogglePasswordChange();
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        if (auto* label = qobject_cast<QLabel*>(watched)) {
            QFont f = label->font();
            f.setUnderline(event->type() == QEvent::Enter);
            label->setFont(f);
        }
    }
    return TTaxPerson::eventFilter(watched, event);
}

void TTaxPersonBrisavel::InitFrame() {
    TTaxPerson::InitFrame();
    lblPost->show();
    cmbPost->show();
    lblPostStar->show();
    lblRoleCaption->hide();
    lblRole->hide();
    lblPhoneTip->hide();
    lblCzyDmCaption->setStyleSheet("color: black");
    bool remember = false, automatic = false;
    OfferedRememberFlags(remember, automatic);
    chkRemember->setVisible(remember || automatic);
    chkAutoLogin->setVisible(automatic);
    if (remember || automatic) {
        chkRemember->setChecked(GetLoginUserConfigParam("LoginInfo", "Remember", "0") == "1");
        chkAutoLogin->setChecked(GetLoginUserConfigParam("LoginInfo", "AutoLogin", "0") == "1");
    }
}

void TTaxPersonBrisavel::LoadData() {
    TTaxPerson::LoadData();
    // After the page is shown, as the guide shows it.
    QTimer::singleShot(0, this, [this] { ShowPersonInfo(); });
}

void TTaxPersonBrisavel::ShowPersonInfo() {
    TTaxPersonInfo& person = RegInfo->Reg.TaxPerson;
    if (Params.GuideType == 3 || RegInfo->UsersSynced) {
        TTaxPersonInfo stored;
        if (GetTaxPersonInfo("", BrisavelS(lblCzyDm->text()), stored)) {
            person = stored;
            edtMobile->setText(QString::fromStdString(stored.mobile));
            edtName->setText(QString::fromStdString(stored.xm));
            SelectPost(stored.PostIDList);
            if (stored.userID.empty()) RegInfo->UsersSynced = false;
            lblVerified->setVisible(stored.sfyz == "1");
            SetPhoneEditable(stored.sfyz != "1");
        }
    }
    if (Params.GuideType == 3) {
        lblChangePwd->show();
        chkRemember->move(chkRemember->x(), 123);
        chkAutoLogin->move(chkRemember->x() + 110, 123);
        lblLoginPwd->hide();
        lblConfirmPwd->hide();
        lblLoginNote->hide();
        edtLoginPwd->setParent(pnlChangePwd);
        edtLoginPwd->setGeometry(125, 34, 200, 26);
        edtConfirmPwd->setParent(pnlChangePwd);
        edtConfirmPwd->setGeometry(125, 66, 200, 26);
        edtLoginPwd->show();
        edtConfirmPwd->show();
        pnlChangePwd->hide();
    }
}

void TTaxPersonBrisavel::SetPhoneEditable(bool editable) {
    if (editable) {
        edtMobile->setEnabled(true);
        if (codeButtonWasVisible_) {
            btnGetYZM->show();
            lblYZM->show();
            edtYZM->show();
            lblYZMStar->show();
        }
        lblUnlock->hide();
        lblVerified->hide();
    } else {
        edtMobile->setEnabled(false);
        codeButtonWasVisible_ = !btnGetYZM->isHidden();
        btnGetYZM->hide();
        lblYZM->hide();
        edtYZM->hide();
        lblYZMStar->hide();
        lblUnlock->show();
    }
}

void TTaxPersonBrisavel::TogglePasswordChange() {
    const bool open = pnlChangePwd->isHidden();
    pnlChangePwd->setVisible(open);
    const int boxesY = open ? pnlChangePwd->geometry().bottom() + 1 + kPanelGap : closedBoxesY_;
    if (open) closedBoxesY_ = chkRemember->y();
    const int shift = boxesY - chkRemember->y();
    chkRemember->move(chkRemember->x(), boxesY);
    chkAutoLogin->move(chkAutoLogin->x(), boxesY);
    bvlSeparator->move(bvlSeparator->x(), bvlSeparator->y() + shift);
    for (QWidget* w : BelowSeparator()) w->move(w->x(), w->y() + shift);
}

std::vector<QWidget*> TTaxPersonBrisavel::BelowSeparator() const {
    return {lblPersonSection, lblName,  edtName,   lblMobile,     edtMobile,      lblMobileStar, btnGetYZM,
            lblVerified,      lblUnlock, lblYZM,   edtYZM,        lblYZMStar,     lblPhoneTip,   lblGatewayTip,
            lblRoleCaption,   lblRole,   lblPost,  cmbPost,       lblPostStar,    pnlApp,        pnlJSSJXX,
            lblHint1,         lblHint2,  lblServiceTip};
}

void TTaxPersonBrisavel::LayOutSections() {
    lblCzyDmCaption->move(lblCzyDmCaption->x(), kLoginRowY);
    lblCzyDm->move(lblCzyDm->x(), kLoginRowY);
    const int separatorY = kBoxesY + chkRemember->height() + kSeparatorGap;
    bvlSeparator = new QFrame(this);
    bvlSeparator->setObjectName("bvlSeparator");
    bvlSeparator->setFrameShape(QFrame::HLine);
    bvlSeparator->setFrameShadow(QFrame::Sunken);
    bvlSeparator->setGeometry(20, separatorY, 446, 2);
    lblPersonSection = BrisavelSection(this, "lblPersonSection", "个人信息", separatorY + 6);
    for (QWidget* w : BelowSeparator()) {
        if (w == lblPersonSection) continue;
        int y = w->y() - kPersonRowsFrom + kPersonTop;
        if (w->y() >= kFreedRowsFrom) y -= kFreedHeight;
        w->move(w->x(), y);
    }
}

bool TTaxPersonBrisavel::CheckData(std::string& message) {
    if (PasswordChangeShown()) {
        std::string digest;
        Account().GetMD5Str(BrisavelS(edtOldPwd->text()), digest);
        if (digest != BrisavelUser("PWD")) {
            message = "您输入的用户原密码不正确，请重新输入！";
            edtOldPwd->setFocus();
            return false;
        }
    }
    if (PasswordChangeShown() || Params.GuideType == 0) {
        const QString pwd = edtLoginPwd->text().trimmed();
        edtLoginPwd->setText(pwd);
        if (pwd.isEmpty()) {
            message = "请输入登录密码！";
            edtLoginPwd->setFocus();
            return false;
        }
        if (pwd != edtConfirmPwd->text().trimmed()) {
            message = "您两次输入的密码不一致，请重新输入！";
            edtConfirmPwd->setFocus();
            return false;
        }
    }
    return TTaxPerson::CheckData(message);
}

bool TTaxPersonBrisavel::UpdatePersonPosts() {
    const std::string type = Params.Edition == "10" ? "1" : Params.Edition == "50" ? "0" : "2";
    if (type != "0") return true;
    const TTaxPersonInfo& person = RegInfo->Reg.TaxPerson;
    if (person.PostIDList.empty()) return false;
    std::string params = portal::SetFuncParamsValue("", "qyid", RegInfo->Reg.Company.QYID);
    params = portal::SetFuncParamsValue(params, "personType", type);
    params = portal::SetFuncParamsValue(params, "userID", person.userID);
    params = portal::SetFuncParamsValue(params, "PostIDList", person.PostIDList);
    params = portal::SetFuncParamsValue(params, "xm", person.xm);
    params = portal::SetFuncParamsValue(params, "mobile", person.mobile);
    return Account().ChangeUserInfo(params) == 0;
}

bool TTaxPersonBrisavel::ChangeLoginPassword(std::string& message) {
    // The account store keeps the digest; it is sent as such and never logged.
    std::string digest;
    Account().GetMD5Str(BrisavelS(edtLoginPwd->text()), digest);
    std::string params = portal::SetFuncParamsValue("", "account", BrisavelS(lblCzyDm->text()));
    params = portal::SetFuncParamsValue(params, "OldPassword", BrisavelUser("PWD"));
    params = portal::SetFuncParamsValue(params, "NewPassword", digest);
    if (Account().ChangeAccountPassword(params) != 0) {
        message = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (message.empty()) message = "修改登录密码失败！";
        return false;
    }
    if (portal::TDataVO* user = basalt::GetUserInfoVO()) user->setStringParameter("PWD", digest);
    if (PasswordChangeShown()) GuideInfoBox("修改密码成功！");
    return true;
}

bool TTaxPersonBrisavel::SaveData(std::string& message) {
    const bool changePwd = PasswordChangeShown() || Params.GuideType == 0;
    bool ok = false;
    if (Params.GuideType != 0) {
        ok = TTaxPerson::SaveData(message);
    } else if (Params.Edition != "10") {
        ok = TTaxPerson::SaveData(message);
        if (ok) {
            if (!CompanyPage) {
                message = "未找到企业信息页，无法完成企业登记。";
                ok = false;
            } else {
                ok = CompanyPage->SaveCompany(message, false);
                companySavedHere_ = ok;
                if (ok && UpdatePersonPosts())
                    std::filesystem::remove(winsys::ToNativePath(basalt::GetAppPath() + "Data/FirstReg.dat"));
            }
        }
    } else {
        ok = TTaxPerson::SaveData(message);
        if (ok) {
            FinishAfterPage = true;
            std::filesystem::remove(winsys::ToNativePath(basalt::GetAppPath() + "Data/FirstReg.dat"));
        }
    }
    if (!ok) return false;
    if (changePwd && !ChangeLoginPassword(message)) return false;
    // The password is kept (enciphered) only when "记住密码" is ticked; an
    // unticked box clears one kept before.
    const bool withPwd = Params.GuideType == 0 || PasswordChangeShown();
    SaveRememberedLogin(chkRemember->isChecked(), chkAutoLogin->isChecked(), withPwd, BrisavelS(lblCzyDm->text()),
                        withPwd && chkRemember->isChecked() ? BrisavelS(edtLoginPwd->text()) : std::string(), false);
    return true;
}

bool TTaxPersonBrisavel::UndoData(std::string& message) {
    // This page's save registered the company page's company: revert it too.
    if (companySavedHere_ && CompanyPage) {
        std::string ignored;
        CompanyPage->UndoData(ignored);
        companySavedHere_ = false;
    }
    return TTaxPerson::UndoData(message);
}

bool TTaxPersonBrisavel::SyncPostsFromFile() {
    const std::string file = basalt::GetSubAppPath(GetMainAppCode()) + "AppComs/Dmzd/sygw.txt";
    if (!std::filesystem::exists(winsys::ToNativePath(file))) return false;
    const std::vector<TGuidePostLine> lines = LoadPostFile(file);
    bool result = false;
    std::string list, params;
    std::set<std::string> serviceIDs;
    if (Account().GetPostList("", list, params) == 0 && !list.empty() && list.front() == '[') {
        auto array = nlohmann::json::parse(list, nullptr, false);
        if (array.is_array()) {
            for (const auto& item : array) {
                if (!item.is_object()) continue;
                auto text = [&](const char* key) {
                    auto it = item.find(key);
                    if (it == item.end()) return std::string();
                    return it->is_string() ? it->get<std::string>() : it->dump();
                };
                const std::string id = text("PostID");
                serviceIDs.insert(id);
                const TGuidePostLine* found = nullptr;
                for (const auto& line : lines)
                    if (line.id == id) found = &line;
                if (found && winsys::SameText(found->name, text("PostName"))) {
                    result = true;
                } else if (found) {
                    std::string p = "PostID=" + id + ";PostName=" + found->name;
                    if (Account().ChangePost(p) != 0)
                        basalt::WriteLog("sCode=" + id + " 更新失败！" + portal::GetFuncParamsValue(p, "ResultMsgStr"));
                    else
                        result = true;
                } else if (text("IsCustomed") != "0") {
                    std::string p = "PostID=" + id;
                    if (Account().DelPost(p) != 0)
                        basalt::WriteLog("sCode=" + id + " 删除失败！" + portal::GetFuncParamsValue(p, "ResultMsgStr"));
                }
            }
        }
    }
    for (const auto& line : lines) {
        if (line.id.empty() || line.name.empty() || serviceIDs.count(line.id)) continue;
        std::string p = portal::SetFuncParamsValue("", "PostID", line.id);
        p = portal::SetFuncParamsValue(p, "PostName", line.name);
        if (Account().AddPost(p) != 0)
            basalt::WriteLog("sCode=" + line.id + " 新增失败！" + portal::GetFuncParamsValue(p, "ResultMsgStr"));
        else
            result = true;
    }
    return result;
}

}  // namespace keelhub
