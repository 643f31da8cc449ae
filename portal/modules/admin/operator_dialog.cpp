// The operator add and edit dialog: checks, the record it fills, the
// stores it writes through TOperatorMgr and the subscriptions it keeps.
#include "portal/modules/admin/operator_dialog.h"

#include <QEvent>
#include <QRegularExpressionValidator>
#include <nlohmann/json.hpp>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/login/session.h"

namespace keelhub {
namespace {

std::string DlgS(const QString& s) { return s.toStdString(); }
std::string DlgTrimmed(const QLineEdit* e) { return winsys::Trim(DlgS(e->text())); }

std::string DlgCompany(const char* key) {
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    return company ? company->getStringParameter(key, "") : std::string();
}
std::string DlgSubAppParam(const char* key, const char* def) {
    std::string app;
    basalt::GetCurSubAppCode(app);
    return basalt::GetSubAppIndividuationParam(app, key, def);
}

QLineEdit* DlgEdit(QWidget* parent, int x, int y, int w, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(x, y, w, 24);
    e->setMaxLength(maxLength);
    return e;
}
QLabel* DlgLabel(QWidget* parent, const std::string& text, int x, int y, int w = 100) {
    auto* l = new QLabel(AdminQ(text), parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

bool DlgAllDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

Tfrm_OperatorAddNew::Tfrm_OperatorAddNew(bool addMode, const TOperatorInfo& record, QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner),
      addMode_(addMode),
      initial_(record),
      working_(record),
      word_(RoleWord()),
      roles_(word_, false),
      privileges_(std::make_unique<TPrivilegeMgr>()) {
    setObjectName("frm_OperatorAddNew");
    SetSysTitle(QString::fromUtf8("新增用户"));
    SetClientSize(440, 436);
    QWidget* body = pnl_client;
    lbl_caption = DlgLabel(body, "新增用户", 20, 6, 300);
    DlgLabel(body, "用户代码：", 30, 40);
    edt_uesr = DlgEdit(body, 130, 40, 260, 20);
    edt_uesr->setObjectName("edt_uesr");
    // Only what an account code may hold can be typed (no byte above 127).
    edt_uesr->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9 #$.]*"), edt_uesr));
    DlgLabel(body, "姓      名：", 30, 72);
    edt_xm = DlgEdit(body, 130, 72, 260, 32);
    edt_xm->setObjectName("edt_xm");
    pnl_pwd = new QWidget(body);
    pnl_pwd->setGeometry(0, 104, 440, 64);
    DlgLabel(pnl_pwd, "密      码：", 30, 0);
    edt_pwd = DlgEdit(pnl_pwd, 130, 0, 260, 20);
    edt_pwd->setObjectName("edt_pwd");
    edt_pwd->setEchoMode(QLineEdit::Password);
    DlgLabel(pnl_pwd, "确认密码：", 30, 32);
    edt_pwd2 = DlgEdit(pnl_pwd, 130, 32, 260, 20);
    edt_pwd2->setObjectName("edt_pwd2");
    edt_pwd2->setEchoMode(QLineEdit::Password);
    lbl10 = DlgLabel(body, RoleWordMerged(word_) ? "岗      位：" : "角      色：", 30, 172);
    cbb_js = new QComboBox(body);
    cbb_js->setObjectName("cbb_js");
    cbb_js->setGeometry(130, 172, 260, 24);
    lbl4 = DlgLabel(body, "所属岗位： ", 30, 204);
    cbb_gw = new QComboBox(body);
    cbb_gw->setObjectName("cbb_gw");
    cbb_gw->setGeometry(130, 204, 260, 24);
    cbb_gw->addItem(QString::fromUtf8("请选择岗位"));
    // The required fields beside their boxes.
    lbl2 = DlgLabel(body, "*", 396, 204, 12);
    lbl2->setStyleSheet("color: red;");
    chk_ktzt = new QCheckBox(QString::fromUtf8("使用移动电子税务局(手机App)"), body);
    chk_ktzt->setGeometry(30, 236, 380, 22);
    lbl12 = DlgLabel(body, "App初始密码： ", 30, 262);
    edt_ztmm = DlgEdit(body, 130, 262, 120, 6);
    edt_ztmm->setObjectName("edt_ztmm");
    lbl13 = DlgLabel(body, "*", 256, 262, 12);
    lbl13->setStyleSheet("color: red;");
    chk_jstx = new QCheckBox(QString::fromUtf8("接收税务机关发送的业务提醒"), body);
    chk_jstx->setGeometry(30, 290, 380, 22);
    pnl_tx = new QWidget(body);
    // Each hint may take two lines.
    pnl_tx->setGeometry(20, 314, 400, 92);
    lbl_txTitle = DlgLabel(pnl_tx, "温馨提示", 0, 0, 400);
    lbl_txTitle->setGeometry(0, 0, 400, 18);
    lbl_passhint1 = DlgLabel(pnl_tx, "", 0, 20, 400);
    lbl_passhint2 = DlgLabel(pnl_tx, "", 0, 56, 400);
    for (QLabel* l : {lbl_passhint1, lbl_passhint2}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->resize(400, 36);
    }
    btnConfirm = new QPushButton(QString::fromUtf8("确定"), pnl_bottom);
    btnConfirm->setObjectName("btnConfirm");
    btnConfirm->setGeometry(250, 8, 80, 28);
    btnConfirm->setDefault(true);
    btn_cancle = new QPushButton(QString::fromUtf8("取消"), pnl_bottom);
    btn_cancle->setObjectName("btn_cancle");
    btn_cancle->setGeometry(340, 8, 80, 28);
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btn_cancle, &QPushButton::clicked, this, [this] { reject(); });
    connect(chk_ktzt, &QCheckBox::toggled, this, [this] { chk_ktztClick(); });
    PrepareControls();
    for (QComboBox* box : {cbb_js, cbb_gw}) {
        box->installEventFilter(this);
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, box] {
            if (!box->hasFocus()) cbb_gwExit(box);
        });
        cbb_gwExit(box);
    }
    edt_uesr->setFocus();
}

void Tfrm_OperatorAddNew::cbb_gwExit(QComboBox* box) {
    QPalette p = box->palette();
    const QColor text = box->currentIndex() <= 0 ? QColor(Qt::gray) : palette().color(QPalette::WindowText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    box->setPalette(p);
}

void Tfrm_OperatorAddNew::cbb_gwDropDown(QComboBox* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    p.setColor(QPalette::ButtonText, palette().color(QPalette::WindowText));
    box->setPalette(p);
}

bool Tfrm_OperatorAddNew::eventFilter(QObject* watched, QEvent* event) {
    for (QComboBox* box : {cbb_js, cbb_gw}) {
        if (watched != box) continue;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) cbb_gwDropDown(box);
        else if (event->type() == QEvent::FocusOut) cbb_gwExit(box);
    }
    return kit::Tfrm_CustomDlgNew::eventFilter(watched, event);
}

Tfrm_OperatorAddNew::~Tfrm_OperatorAddNew() = default;

bool Tfrm_OperatorAddNew::LoadChoices() {
    // The roles and posts are read on a worker while the window goes on: a
    // server that does not answer holds them up to its time-out (once: the
    // posts are not asked for after the roles failed) and is named.
    std::string companyID;
    if (basalt::GetAppVerTypeCode() == "10") companyID = DlgCompany("QYID");
    auto account = GetOrvixAccountImp();
    bool rolesRead = false, postsRead = false;
    std::string list;
    winsys::RunWaiting(FillWords("正在读取%s信息，请稍候……", {word_}), [&](const std::atomic<bool>&) {
        rolesRead = roles_.Load();
        if (!rolesRead) return;
        std::string params;
        try {
            postsRead = account->GetPostList(companyID, list, params) == 0;
        } catch (const std::exception&) {
            // A failing post query leaves the prompt alone.
        }
    });
    if (!rolesRead) {
        const std::string why = roles_.LastError();
        basalt::InfoMsgBox(FillWords("取%s信息出错！", {word_}) + (why.empty() ? std::string() : "\r\n" + why),
                           kAdminErrorStyle);
        return false;
    }
    if (postsRead) LoadPosts(list);
    return true;
}

void Tfrm_OperatorAddNew::LoadPosts(const std::string& list) {
    try {
        const nlohmann::json posts = nlohmann::json::parse(list, nullptr, false);
        if (!posts.is_array()) return;
        for (const auto& p : posts) {
            if (!p.is_object()) continue;
            Post post{p.value("PostID", std::string()), p.value("PostName", std::string())};
            posts_.push_back(post);
            cbb_gw->addItem(AdminQ(post.name));
        }
    } catch (const std::exception&) {
        // A failing post query leaves the prompt alone.
    }
}

void Tfrm_OperatorAddNew::PrepareControls() {
    const std::string edition = basalt::GetAppVerTypeCode();
    choicesRead_ = LoadChoices();
    for (const std::string& name : roles_.Names()) cbb_js->addItem(AdminQ(name));
    cbb_js->setCurrentIndex(0);
    appPasswordAllowed_ = DlgSubAppParam("DisplayAppInitPWD", "1") == "1";
    if (DlgSubAppParam("VerifyPhone", "1") == "1" && working_.base.account.Get() != AdminUser("CZY_DM"))
        appPasswordAllowed_ = false;
    const bool ktzt = DlgSubAppParam("DisplayKTZT", "1") == "1" && edition == "10";
    const bool jstx = DlgSubAppParam("DisplayJSSJXX", "1") == "1" && edition == "10";
    chk_ktzt->setVisible(ktzt);
    chk_jstx->setVisible(jstx);
    pnl_tx->setVisible(ktzt || jstx);
    const std::string hintA = orvix::GetIndividuationValue(
        "Hint_KTZT", "若您勾选了\"使用移动电子税务局(手机App)\"，将可免费使用税局手机营业厅，建议勾选。");
    const std::string hintB = orvix::GetIndividuationValue(
        "Hint_JSSJXX", "若您勾选了\"接收税务机关发送的业务提醒\"，将可及时免费获取最新的税局通知，建议勾选。");
    lbl_passhint1->setText(AdminQ(ktzt ? hintA : (jstx ? hintB : std::string())));
    lbl_passhint2->setText(AdminQ(ktzt && jstx ? hintB : std::string()));
    pnl_pwd->setVisible(addMode_);
    const bool postShown = edition != "50" && !RoleWordMerged(word_);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl4, lbl2, cbb_gw}) w->setVisible(postShown);
    chk_ktztClick();
    if (addMode_) return;
    SetSysTitle(QString::fromUtf8("修改用户信息"));
    lbl_caption->setText(QString::fromUtf8("修改用户信息"));
    edt_uesr->setValidator(nullptr);
    edt_uesr->setText(AdminQ(working_.base.account.Get()));
    edt_uesr->setEnabled(false);
    const std::string person = working_.person.name.Get();
    edt_xm->setText(AdminQ(person.empty() ? working_.base.accountName.Get() : person));
    cbb_gw->setCurrentIndex(0);
    for (size_t i = 0; i < posts_.size(); ++i)
        if (posts_[i].id == working_.person.postID.Get()) cbb_gw->setCurrentIndex(static_cast<int>(i) + 1);
    if (working_.role.JS_DM.Get() == "0") {
        cbb_js->clear();
        cbb_js->addItem(QString::fromUtf8("超级管理员"));
        cbb_js->setCurrentIndex(0);
        cbb_js->setEnabled(false);
    } else {
        const int at = cbb_js->findText(AdminQ(roles_.NameOfCode(working_.role.JS_DM.Get())));
        cbb_js->setCurrentIndex(at < 0 ? 0 : at);
    }
    LoadSubscriptions(working_.base.userID.Get(), AdminUser("MAINID"));
    edt_xm->setFocus();
}

void Tfrm_OperatorAddNew::chk_ktztClick() {
    const bool shown = !chk_ktzt->isHidden() && chk_ktzt->isChecked() && appPasswordAllowed_ && addMode_;
    lbl12->setVisible(shown);
    lbl13->setVisible(shown);
    edt_ztmm->setVisible(shown);
}

void Tfrm_OperatorAddNew::LoadSubscriptions(const std::string& userID, const std::string& mainID) {
    initialKtzt_ = initialJstx_ = false;
    if (basalt::GetAppVerTypeCode() != "10" || (chk_ktzt->isHidden() && chk_jstx->isHidden())) return;
    // A server that did not answer for the roles is not waited for again.
    if (!choicesRead_) return;
    std::string params = portal::SetFuncParamsValue("", "userID", userID), list;
    params = portal::SetFuncParamsValue(params, "qyid", mainID);
    try {
        auto account = GetOrvixAccountImp();
        int answer = -1;
        winsys::RunWaiting("正在读取用户信息，请稍候……",
                           [&](const std::atomic<bool>&) { answer = account->GetAccountAppList(list, params); });
        if (answer != 0) return;
        const nlohmann::json apps = nlohmann::json::parse(list, nullptr, false);
        if (!apps.is_array()) return;
        for (const auto& a : apps) {
            if (!a.is_object() || a.value("status", std::string()) != "1") continue;
            const std::string id = a.value("appid", std::string());
            if (id == "00002" && !chk_ktzt->isHidden()) chk_ktzt->setChecked(initialKtzt_ = true);
            if (id == "00003" && !chk_jstx->isHidden()) chk_jstx->setChecked(initialJstx_ = true);
        }
    } catch (const std::exception&) {
    }
}

bool Tfrm_OperatorAddNew::SaveSubscriptions(const std::string& userID, const std::string& mainID) {
    if (basalt::GetAppVerTypeCode() != "10") return true;
    std::string list = "00001";
    const bool ktzt = !chk_ktzt->isHidden() && chk_ktzt->isChecked();
    if (ktzt) list += "|00002";
    if (!chk_jstx->isHidden() && chk_jstx->isChecked()) list += "|00003";
    std::string params = portal::SetFuncParamsValue("", "userID", userID);
    params = portal::SetFuncParamsValue(params, "qyid", mainID);
    params = portal::SetFuncParamsValue(params, "appIdList", list);
    auto account = GetOrvixAccountImp();
    std::string failure;
    if (account->BatchAccountAppUpdate(params) != 0) {
        failure = portal::GetFuncParamsValue(params, "ResultMsgStr");
    } else if (ktzt && !edt_ztmm->isHidden()) {
        std::string digest;
        account->GetMD5Str(DlgS(edt_ztmm->text()), digest);
        std::string z = portal::SetFuncParamsValue("", "userID", userID);
        z = portal::SetFuncParamsValue(z, "qyid", mainID);
        z = portal::SetFuncParamsValue(z, "ZTPassword", digest);
        if (account->SetZTPassword(z) != 0) failure = portal::GetFuncParamsValue(z, "ResultMsgStr");
    }
    if (failure.empty()) return true;
    // The operator itself was saved; the user learns that the services were not.
    basalt::InfoMsgBox("用户信息已保存，但移动服务的订阅未能保存：" + failure);
    return false;
}

bool Tfrm_OperatorAddNew::Changed() const {
    if (DlgTrimmed(edt_xm) != initial_.base.accountName.Get()) return true;
    const int post = cbb_gw->currentIndex();
    const std::string postID = post >= 1 && post <= static_cast<int>(posts_.size()) ? posts_[post - 1].id : "";
    if (postID != initial_.person.postID.Get()) return true;
    const std::string role = initial_.role.JS_DM.Get() == "0" ? "0" : roles_.CodeOfName(DlgS(cbb_js->currentText()));
    if (role != initial_.role.JS_DM.Get()) return true;
    if (chk_ktzt->isChecked() != initialKtzt_ || chk_jstx->isChecked() != initialJstx_) return true;
    return !edt_ztmm->text().isEmpty();
}

bool Tfrm_OperatorAddNew::Refuse(QWidget* focus, int msgNo, const std::string& text) {
    if (msgNo) basalt::InforMsgA(msgNo, "", text, 0);
    else basalt::InfoMsgBox(text);
    if (focus) focus->setFocus();
    return false;
}

void Tfrm_OperatorAddNew::btnConfirmClick() {
    const std::string code = DlgTrimmed(edt_uesr), name = DlgTrimmed(edt_xm);
    if (code.empty()) return (void)Refuse(edt_uesr, 104017);
    if (name.empty()) return (void)Refuse(edt_xm, 104018);
    if (addMode_ && edt_pwd->text() != edt_pwd2->text()) {
        edt_pwd->clear();
        edt_pwd2->clear();
        return (void)Refuse(edt_pwd, 104019);
    }
    const bool superAdmin = working_.role.JS_DM.Get() == "0" && !addMode_;
    if (!superAdmin && cbb_js->currentIndex() < 1) return (void)Refuse(cbb_js, 0, "请先选择" + word_ + "。");
    if (!cbb_gw->isHidden() && cbb_gw->currentIndex() < 1) return (void)Refuse(cbb_gw, 0, "请先选择岗位。");
    if (!edt_ztmm->isHidden()) {
        const std::string z = DlgS(edt_ztmm->text());
        if (z.empty()) return (void)Refuse(edt_ztmm, 0, "请输入APP初始密码！");
        // The message asks for six digits, so six digits it is.
        if (z.size() != 6 || !DlgAllDigits(z)) return (void)Refuse(edt_ztmm, 0, "APP初始密码必须为6位数字！");
    }
    working_.base.accountName.Set(name);
    working_.person.name.Set(name);
    if (addMode_) {
        std::string digest;
        GetOrvixAccountImp()->GetMD5Str(DlgS(edt_pwd->text()), digest);
        working_.base.password.Set(digest);
    }
    working_.base.account.Set(code);
    working_.role.JS_DM.Set(superAdmin ? "0" : roles_.CodeOfName(DlgS(cbb_js->currentText())));
    working_.role.JS_MC.Set(DlgS(cbb_js->currentText()));
    const int post = cbb_gw->isHidden() ? 0 : cbb_gw->currentIndex();
    const bool hasPost = post >= 1 && post <= static_cast<int>(posts_.size());
    working_.person.postID.Set(hasPost ? posts_[post - 1].id : "");
    working_.person.postName.Set(hasPost ? posts_[post - 1].name : "");
    std::string message;
    TOperatorMgr& operators = privileges_->Operators();
    if (addMode_) {
        if (operators.IsAccountEnabled(code)) {
            edt_uesr->clear();
            return (void)Refuse(edt_uesr, 104022);
        }
        if (!operators.AddOperator(working_, message)) {
            const std::string why = portal::GetFuncParamsValue(message, "ResultMsgStr");
            return (void)Refuse(edt_uesr, 104016, why.empty() ? "70018509" : "70018509\x01" + why);
        }
        SaveSubscriptions(working_.person.userID.Get(), AdminUser("MainID"));
        basalt::InforMsgA(104024, "", "", 0);
        // The log names the operator by its code: a person's name stays out
        // of every log.
        basalt::Info("1", "新增" + code + "用户。");
        accept();
        return;
    }
    if (!Changed()) {
        accept();
        return;
    }
    if (!operators.SaveOperator(working_, initial_.base.password.Get(), false, message)) {
        const std::string text = "[70018518]修改用户信息操作失败：" + portal::GetFuncParamsValue(message, "ResultMsgStr");
        basalt::InfoMsgBox(text, kAdminErrorStyle);
        basalt::Error("1", text);
        return;
    }
    SaveSubscriptions(working_.person.userID.Get(), AdminUser("MainID"));
    if (code == AdminUser("CZY_DM") && !privileges_->InitGlobalUserInfo(code)) {
        basalt::InfoMsgBox("系统错误：[70018502]\r\n修改用户信息操作失败：数据库操作出错。", kAdminErrorStyle);
        return;
    }
    basalt::InforMsgA(104026, "", "", 0);
    accept();
}

namespace {

bool ShowOperatorDialog(bool addMode, TOperatorInfo& record) {
    auto* dialog = kit::Tfrm_CustomDlgNew::Create<Tfrm_OperatorAddNew>(addMode, record, nullptr);
    const bool ok = dialog->ShowModal() == QDialog::Accepted;
    if (ok) record = dialog->Working();
    else if (addMode) ClearRecord(record);
    kit::Tfrm_CustomDlgNew::Destroy(dialog);
    return ok;
}

}  // namespace

bool ShowOperatorAddDialog(TOperatorInfo& record) { return ShowOperatorDialog(true, record); }
bool ShowOperatorEditDialog(TOperatorInfo& record) { return ShowOperatorDialog(false, record); }

}  // namespace keelhub
