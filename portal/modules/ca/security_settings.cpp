// The security settings form and its password dialog (see
// security_settings.h).
#include "portal/modules/ca/security_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include "contracts/portal/task_library.h"
#include "contracts/portal/view_module_exports.h"
#include "contracts/values/object.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/kit/custom_progress.h"
#include "portal/modules/ca/crypt_types.h"

namespace keelhub {
namespace {

constexpr char kFormKey[] = "frm_certConfig";
constexpr uint32_t kErrorColor = 255;
// Message box styles: Yes/No/Cancel with a question mark; the answers.
constexpr int kYesNoCancelQuestion = 0x23;
constexpr int kIdYes = 6, kIdNo = 7, kIdCancel = 2;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
bool SameText(const std::string& a, const std::string& b) { return winsys::AsciiUpper(a) == winsys::AsciiUpper(b); }

void Message(const std::string& text) { basalt::InfoMsgBox(text, 0); }

// The registration of the open form in the main-frame data: the bag keeps a
// plain object, which follows the form and goes with it.
class TCertConfigRef : public portal::TObject {
public:
    explicit TCertConfigRef(Tfrm_certConfig* form) : form_(form) {}
    Tfrm_certConfig* Form() const { return form_.data(); }

private:
    QPointer<Tfrm_certConfig> form_;
};

TCertConfigRef* g_ref = nullptr;

void Unregister(Tfrm_certConfig* form) {
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    if (!g_ref || (g_ref->Form() && g_ref->Form() != form)) return;
    if (vo) vo->delParameter(kFormKey);
    delete g_ref;
    g_ref = nullptr;
}

void Register(Tfrm_certConfig* form) {
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    if (!vo) return;
    if (g_ref) {
        vo->delParameter(kFormKey);
        delete g_ref;
    }
    g_ref = new TCertConfigRef(form);
    vo->setObjectParameter(kFormKey, g_ref);
}

// A full path of a file named relative to the program folder.
std::string FullPath(const std::string& name) {
    if (name.empty()) return {};
    std::string native = winsys::ToNativePath(name);
    if (native.front() == '/') return native;
    return winsys::JoinPath(winsys::ToNativePath(basalt::GetAppPath()), native);
}

int16_t Percent(size_t done, size_t count) {
    return count ? static_cast<int16_t>(std::nearbyint(100.0 * double(done) / double(count))) : 100;
}

QLabel* MakeLabel(const char* text, QWidget* parent, int x, int y, int w = 90) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent, int x, int y, int w, bool password) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setGeometry(x, y, w, 24);
    if (password) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    }
    return e;
}

}  // namespace

// ---------------------------------------------------------------------------
// The password dialog.

Tfrm_updatePwd::Tfrm_updatePwd(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_updatePwd"));
    SetClientSize(307, 193);
    SetSysTitle(QStringLiteral("修改加密密码"));
    RealignBody();
    MakeLabel("原始密码：", pnl_client, 20, 24, 100);
    cb_oldpwd = MakeEdit("cb_oldpwd", pnl_client, 120, 20, 160, true);
    MakeLabel("新的密码：", pnl_client, 20, 58, 100);
    cb_pwd = MakeEdit("cb_pwd", pnl_client, 120, 54, 160, true);
    MakeLabel("新的密码确认：", pnl_client, 20, 92, 100);
    cb_pwd1 = MakeEdit("cb_pwd1", pnl_client, 120, 88, 160, true);
    btn_ok = new QPushButton(QStringLiteral(" 确定"), pnl_client);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(120, 130, 75, 28);
    btn_ok->setDefault(true);
    sbtnCancel = new QPushButton(QStringLiteral("取消"), pnl_client);
    sbtnCancel->setObjectName(QStringLiteral("sbtnCancel"));
    sbtnCancel->setGeometry(205, 130, 75, 28);
    connect(btn_ok, &QPushButton::clicked, this, [this] { sBtnCloseClick(); });
    connect(sbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    cb_oldpwd->setFocus();
}

bool Tfrm_updatePwd::sBtnCloseClick() {
    auto refuse = [](const char* text, QLineEdit* e) {
        Message(text);
        e->setFocus();
        return false;
    };
    if (!KnownOldPwd.empty() && S(cb_oldpwd->text()) != KnownOldPwd)
        return refuse("原密码不正确，请核对重新输入。", cb_oldpwd);
    if (cb_pwd->text().isEmpty()) return refuse("新密码不能为空，请重新输入。", cb_pwd);
    if (cb_pwd->text() != cb_pwd1->text()) return refuse("您两次输入的新密码不相同，请核对重新输入。", cb_pwd1);
    EnteredOldPwd = S(cb_oldpwd->text());
    NewPwd = S(cb_pwd->text());
    accept();
    return true;
}

bool ShowUpdatePwdDialog(std::string& oldPwd, std::string& newPwd, const std::string& title) {
    std::unique_ptr<Tfrm_updatePwd> dlg(kit::Tfrm_CustomDlgNew::Create<Tfrm_updatePwd>(nullptr));
    dlg->SetSysTitle(Q(title));
    dlg->KnownOldPwd = oldPwd;
    if (dlg->ShowModal() != QDialog::Accepted) return false;
    oldPwd = dlg->EnteredOldPwd;
    newPwd = dlg->NewPwd;
    return true;
}

// ---------------------------------------------------------------------------
// The form.

Tfrm_certConfig::Tfrm_certConfig(QWidget* owner, const std::string& params) : kit::Tfrm_CustomEx(owner) {
    setObjectName(QStringLiteral("frm_certConfig"));
    setWindowTitle(QStringLiteral("安全设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    InputSystem = portal::GetParamListValue(params, "InputSubAppCode");
    InputCryptType = portal::GetParamListValue(params, "InputCrptyType");
    basalt::WriteDebugLog("Tfrm_certConfig.Create Param:" + params);

    int x = 8;
    auto tool = [&](const char* name, const char* caption, int width = 96) {
        auto* b = new QPushButton(QString::fromUtf8(caption), pnlToolBar);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(x, 4, width, 26);
        b->setAutoDefault(false);
        b->hide();
        x += width + 6;
        return b;
    };
    tb_generateCert = tool("tb_generateCert", "生成证书");
    tb_uploadCert = tool("tb_uploadCert", "上传本地证书");
    tb_getcert = tool("tb_getcert", "获取服务器证书", 110);
    tb_updatePwd = tool("tb_updatePwd", "修改密码", 80);
    tb_updateCaPwd = tool("tb_updateCaPwd", "修改密码", 80);
    tb_save = tool("tb_save", "保存", 72);
    tb_qxzs = tool("tb_qxzs", "撤销证书", 80);
    tb_save->show();
    tb_save->setEnabled(false);

    QWidget* c = pnlClient;
    auto* Label12 = MakeLabel("选择安全设置方式：", c, 16, 14, 140);
    QFont bold = Label12->font();
    bold.setBold(true);
    Label12->setFont(bold);
    rb_common = new QRadioButton(QStringLiteral("子系统统一安全设置"), c);
    rb_common->setObjectName(QStringLiteral("rb_common"));
    rb_common->setGeometry(160, 12, 160, 24);
    rb_common->setChecked(true);
    rb_single = new QRadioButton(QStringLiteral("子系统单独安全设置"), c);
    rb_single->setObjectName(QStringLiteral("rb_single"));
    rb_single->setGeometry(330, 12, 160, 24);
    MakeLabel("请选择待设置的子系统：", c, 16, 46, 150);
    cb_system = new QComboBox(c);
    cb_system->setObjectName(QStringLiteral("cb_system"));
    cb_system->setGeometry(170, 42, 300, 24);
    MakeLabel("加解密方式：", c, 16, 78, 150);
    cb_cryptType = new QComboBox(c);
    cb_cryptType->setObjectName(QStringLiteral("cb_cryptType"));
    cb_cryptType->setGeometry(170, 74, 300, 24);
    MakeLabel("说明：", c, 16, 108, 150);
    lab_cryptInfo = MakeLabel("不加密", c, 170, 108, 520);
    lab_cryptInfo->setObjectName(QStringLiteral("lab_cryptInfo"));

    auto certGroup = [&](const char* name, const char* caption, int top) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), c);
        g->setObjectName(QString::fromUtf8(name));
        g->setGeometry(16, top, 560, 132);
        g->hide();
        return g;
    };
    auto browse = [](const char* name, QWidget* parent, int y) {
        auto* b = new QPushButton(QStringLiteral("浏览"), parent);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(470, y, 60, 24);
        b->setAutoDefault(false);
        return b;
    };
    gb_cryptCert = certGroup("gb_cryptCert", "加密证书文件", 136);
    Label1 = MakeLabel("证书文件：", gb_cryptCert, 16, 28);
    cb_CCert = MakeEdit("cb_CCert", gb_cryptCert, 100, 24, 360, false);
    ModalSpeedButton1 = browse("ModalSpeedButton1", gb_cryptCert, 24);
    Label3 = MakeLabel("私钥文件：", gb_cryptCert, 16, 52);
    cb_Ckey = MakeEdit("cb_Ckey", gb_cryptCert, 100, 48, 360, false);
    ModalSpeedButton2 = browse("ModalSpeedButton2", gb_cryptCert, 48);
    Label5 = MakeLabel("私钥密码：", gb_cryptCert, 16, 76);
    CB_Cpwd = MakeEdit("CB_Cpwd", gb_cryptCert, 100, 72, 200, true);
    lblPIN = MakeLabel("(PIN码)", gb_cryptCert, 310, 76);
    lblPIN->setStyleSheet(QStringLiteral("color: grey"));
    Label6 = MakeLabel("密码确认：", gb_cryptCert, 16, 100);
    CB_Cpwd1 = MakeEdit("CB_Cpwd1", gb_cryptCert, 100, 96, 200, true);

    gb_signCert = certGroup("gb_signCert", "签名证书文件", 276);
    MakeLabel("证书文件：", gb_signCert, 16, 28);
    cb_Scert = MakeEdit("cb_Scert", gb_signCert, 100, 24, 360, false);
    ModalSpeedButton3 = browse("ModalSpeedButton3", gb_signCert, 24);
    MakeLabel("私钥文件：", gb_signCert, 16, 52);
    cb_Skey = MakeEdit("cb_Skey", gb_signCert, 100, 48, 360, false);
    ModalSpeedButton4 = browse("ModalSpeedButton4", gb_signCert, 48);
    MakeLabel("私钥密码：", gb_signCert, 16, 76);
    cb_Spwd = MakeEdit("cb_Spwd", gb_signCert, 100, 72, 200, true);
    MakeLabel("密码确认：", gb_signCert, 16, 100);
    cb_Spwd1 = MakeEdit("cb_Spwd1", gb_signCert, 100, 96, 200, true);

    Pnl_password = new QWidget(c);
    Pnl_password->setObjectName(QStringLiteral("Pnl_password"));
    Pnl_password->setGeometry(16, 136, 560, 90);
    Pnl_password->hide();
    Label15 = MakeLabel("用户名：", Pnl_password, 16, 8);
    cb_user = MakeEdit("cb_user", Pnl_password, 100, 6, 200, false);
    Label15->hide();
    cb_user->hide();
    Label13 = MakeLabel("加密密码：", Pnl_password, 16, 34);
    cb_pwd = MakeEdit("cb_pwd", Pnl_password, 100, 30, 200, true);
    Label14 = MakeLabel("密码确认：", Pnl_password, 16, 58);
    cb_pwd1 = MakeEdit("cb_pwd1", Pnl_password, 100, 54, 200, true);
    lblFindPwd = new QLabel(QStringLiteral("<a href=\"#\">密码找回</a>"), Pnl_password);
    lblFindPwd->setObjectName(QStringLiteral("lblFindPwd"));
    lblFindPwd->hide();

    pnl_custom = new QWidget(c);
    pnl_custom->setObjectName(QStringLiteral("pnl_custom"));
    pnl_custom->setGeometry(16, 136, 560, 280);
    // Over the own fields it stands in for.
    pnl_custom->setAutoFillBackground(true);
    pnl_custom->hide();

    connect(rb_common, &QRadioButton::clicked, this, [this] { ChoiceClicked(rb_common); });
    connect(rb_single, &QRadioButton::clicked, this, [this] { ChoiceClicked(rb_single); });
    connect(cb_system, QOverload<int>::of(&QComboBox::activated), this, [this](int) { SystemChanged(); });
    connect(cb_cryptType, QOverload<int>::of(&QComboBox::activated), this, [this](int) { ShowCryptType(); });
    connect(tb_save, &QPushButton::clicked, this, [this] { tb_saveClick(); });
    connect(tb_getcert, &QPushButton::clicked, this, [this] { tb_getcertClick(); });
    connect(tb_uploadCert, &QPushButton::clicked, this, [this] { tb_uploadCertClick(); });
    connect(tb_updatePwd, &QPushButton::clicked, this, [this] { tb_updatePwdClick(); });
    connect(tb_generateCert, &QPushButton::clicked, this, [this] { tb_generateCertClick(); });
    connect(tb_updateCaPwd, &QPushButton::clicked, this, [this] { tb_updateCaPwdClick(); });
    connect(tb_qxzs, &QPushButton::clicked, this, [this] { tb_qxzsClick(); });
    connect(lblFindPwd, &QLabel::linkActivated, this, [this] { lblFindPwdClick(); });
    connect(ModalSpeedButton1, &QPushButton::clicked, this, [this] { ChooseFile(cb_CCert, "加密证书选择"); });
    connect(ModalSpeedButton2, &QPushButton::clicked, this, [this] { ChooseFile(cb_Ckey, "加密私钥文件选择"); });
    connect(ModalSpeedButton3, &QPushButton::clicked, this, [this] { ChooseFile(cb_Scert, "签名证书选择"); });
    connect(ModalSpeedButton4, &QPushButton::clicked, this, [this] { ChooseFile(cb_Skey, "签名私钥选择"); });
    // Return saves, as the form's default action.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::returnPressed, this, [this] {
            if (tb_save->isVisible() && tb_save->isEnabled()) tb_saveClick();
        });

    Register(this);
    std::string upload = basalt::GetSysConfigParam("SysCofig", "uploadCryptInfo", "");
    size_t a = upload.find_first_not_of(" \t"), b = upload.find_last_not_of(" \t");
    upload = a == std::string::npos ? std::string() : upload.substr(a, b - a + 1);
    std::string u = winsys::AsciiUpper(upload);
    UploadCryptInfo = u == "1" || u == "-1" || u == "TRUE";
}

Tfrm_certConfig::~Tfrm_certConfig() { Unregister(this); }

void Tfrm_certConfig::closeEvent(QCloseEvent* e) {
    Unregister(this);
    kit::Tfrm_CustomEx::closeEvent(e);
}

std::string Tfrm_certConfig::SystemName(const std::string& code) const {
    for (const auto& [c, n] : SystemList)
        if (c == code) return n;
    return code;
}

void Tfrm_certConfig::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomEx::showEvent(e);
    if (shown_) return;
    shown_ = true;
    SavedCryptType.clear();
    TaxNumber = GetCertTaxNumber();
    SavedCommon = Common = IsCryptCommon();
    LoadSystemList();
    cb_system->clear();
    cb_system->addItem(QStringLiteral("--请选择--"), QString());
    for (const auto& [code, name] : SystemList) cb_system->addItem(Q(name), Q(code));
    (Common ? rb_common : rb_single)->setChecked(true);
    ApplyCommonChoice();
    if (SavedCommon) SetCryptType(true, "", SavedCryptType);
    rb_common->setFocus();
    QTimer::singleShot(0, this, [this] { SelectInputSystem(); });
}

void Tfrm_certConfig::LoadSystemList() {
    SystemList.clear();
    for (const auto& code : basalt::GetEnabledSubAppCodeList()) {
        if (GetSystemCryptConfigFile(code).empty()) continue;
        basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code);
        SystemList.emplace_back(code, info && !info->appName.empty() ? info->appName : code);
    }
}

void Tfrm_certConfig::ApplyCommonChoice() {
    Common = rb_common->isChecked();
    cb_system->setCurrentIndex(0);
    cb_system->setEnabled(!Common);
    ShowSystem();
}

void Tfrm_certConfig::Refresh() {
    SavedCryptType.clear();
    SavedCommon = Common = IsCryptCommon();
    (Common ? rb_common : rb_single)->setChecked(true);
    if (Common) cb_system->setCurrentIndex(0);
    cb_system->setEnabled(!Common);
    ShowSystem();
}

void Tfrm_certConfig::SelectInputSystem() {
    if (IsCryptCommon() || cb_system->count() < 2) return;
    for (int i = 1; i < cb_system->count(); ++i) {
        std::string code = S(cb_system->itemData(i).toString());
        if (!InputSystem.empty() && !SameText(InputSystem, code)) continue;
        std::string def = SameText(code, InputSystem) ? InputCryptType : std::string();
        if (GetCryptTypeDef(false, code, def).empty()) continue;
        cb_system->setCurrentIndex(i);
        SystemChanged();
        return;
    }
}

void Tfrm_certConfig::ShowSystem() {
    CurrentSystem = S(cb_system->currentData().toString());
    LoadCryptTypeList();
    std::string def = SameText(CurrentSystem, InputSystem) ? InputCryptType : std::string();
    SavedCryptType = GetCryptTypeDef(Common, CurrentSystem, def);
    SelectedCryptType = SavedCryptType;
    cb_cryptType->clear();
    for (const auto& [type, desc] : CryptTypeList) cb_cryptType->addItem(Q(desc.empty() ? type : desc), Q(type));
    cb_cryptType->setCurrentIndex(cb_cryptType->findData(Q(SavedCryptType)));
    ShowCryptType();
}

void Tfrm_certConfig::FilterCryptList(std::vector<std::pair<std::string, std::string>>& list,
                                      const std::string& system) {
    const std::string cfg = GetSystemCryptConfigFile(system);
    for (size_t i = list.size(); i-- > 0;) {
        std::string info;
        try {
            if (!QueryCryptInfo(cfg, list[i].first, TaxNumber, info)) info.clear();
        } catch (...) {
            info.clear();
        }
        if (SameText(portal::GetParamListValue(info, "display"), "false") ||
            !IsEditionListed(portal::GetParamListValue(info, "AppVerType")))
            list.erase(list.begin() + long(i));
    }
}

void Tfrm_certConfig::LoadCryptTypeList() {
    CryptTypeList.clear();
    if (!Common && CurrentSystem.empty()) return;
    auto read = [this](const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
        std::vector<std::string> lines;
        std::string params;
        if (!GetCryptManageDll().GetCryptList(file, lines, params)) {
            Message(portal::GetParamListValue(params, "ResultMsgStr"));
            return false;
        }
        for (const auto& l : lines) {
            size_t eq = l.find('=');
            out.emplace_back(l.substr(0, eq), eq == std::string::npos ? std::string() : l.substr(eq + 1));
        }
        return true;
    };
    if (!Common) {
        std::string file = GetSystemCryptConfigFile(CurrentSystem);
        if (!file.empty() && read(file, CryptTypeList)) FilterCryptList(CryptTypeList, CurrentSystem);
        return;
    }
    bool first = true;
    for (const auto& [code, name] : SystemList) {
        std::string file = GetSystemCryptConfigFile(code);
        if (file.empty()) {
            if (basalt::GetSysConfigParam("SysCofig", "continuecert", "") == "1") continue;
            CryptTypeList.clear();
            return;
        }
        std::vector<std::pair<std::string, std::string>> tmp;
        if (!read(file, tmp)) return;
        FilterCryptList(tmp, code);
        if (first) {
            CryptTypeList = tmp;
            first = false;
            continue;
        }
        // Only the types every system offers, with the same description.
        for (size_t i = CryptTypeList.size(); i-- > 0;) {
            bool found = false;
            for (const auto& t : tmp)
                found = found || (SameText(t.first, CryptTypeList[i].first) && SameText(t.second, CryptTypeList[i].second));
            if (!found) CryptTypeList.erase(CryptTypeList.begin() + long(i));
        }
    }
}

void Tfrm_certConfig::ShowCryptType() {
    for (QPushButton* b : {tb_generateCert, tb_uploadCert, tb_getcert, tb_updatePwd, tb_updateCaPwd, tb_qxzs}) b->hide();
    SelectedCryptType = cb_cryptType->currentIndex() >= 0 ? S(cb_cryptType->currentData().toString()) : std::string();
    tb_save->setEnabled(!SelectedCryptType.empty());
    TCryptInfo info;
    TCryptInfoEx ex;
    if (!SelectedCryptType.empty()) {
        std::string text;
        if (QueryCryptInfo(GetSystemCryptConfigFile(CurrentSystem), SelectedCryptType, TaxNumber, text)) {
            ParseCryptInfo(text, Info);
            ParseCryptInfoEx(text, InfoEx);
            info = Info;
            ex = InfoEx;
        } else {
            Message("获取加解密信息出现异常，系统出现故障。");
        }
        std::string mode;
        if (info.MODE == "1") {
            tb_uploadCert->setVisible(ex.UploadAllowed);
            tb_uploadCert->setEnabled(ex.UploadAllowed && (info.CAMODE != "1" || !info.EncCertFile.empty()));
            tb_getcert->setVisible(ex.DownloadAllowed);
            tb_getcert->setEnabled(ex.DownloadAllowed);
            if (info.CAMODE == "1") {
                tb_generateCert->setVisible(!ex.GenerateCaption.empty());
                tb_generateCert->setText(Q(ex.GenerateCaption));
                tb_updateCaPwd->setVisible(ex.CaPwdChangeAllowed && !info.EncKeyPwd.empty());
                tb_qxzs->setVisible(ex.RevokeAllowed && !info.EncKeyPwd.empty());
            }
            mode = std::string(info.CAMODE == "1" ? "文件" : "USB棒") + (info.CAISMULTI == "1" ? "、双证书" : "、单证书");
        } else if (info.MODE == "2" || info.MODE == "3") {
            tb_updatePwd->setVisible(ex.ShowChangePasswordBtn != "0");
            const bool user = info.MODE == "3";
            mode = user ? "用户名密码" : "密码";
            Label15->setVisible(user);
            cb_user->setVisible(user);
            if (user) {
                Label15->move(16, 8);
                cb_user->move(100, 6);
                Label13->move(16, 34);
                cb_pwd->move(100, 30);
                Label14->move(16, 58);
                cb_pwd1->move(100, 54);
            } else {
                Label13->move(16, Label15->y());
                cb_pwd->move(100, cb_user->y());
                Label14->move(16, Label13->y() + 24);
                cb_pwd1->move(100, Label14->y() - 3);
            }
        } else {
            tb_updatePwd->setVisible(ex.ShowChangePasswordBtn == "1");
            mode = "普通";
        }
        lab_cryptInfo->setText(ex.Description.empty() ? cb_cryptType->currentText() + Q("是" + mode + "加解密方式。")
                                                      : Q(ex.Description));
    } else {
        lab_cryptInfo->setText(CryptTypeList.empty() ? QStringLiteral("无可用加解密方式。")
                                                     : QStringLiteral("请选择所需要的加解密方式。"));
    }
    const bool selected = !SelectedCryptType.empty();
    const bool cert = selected && info.MODE == "1" && ex.CertSettingsShown;
    gb_cryptCert->setVisible(cert);
    gb_cryptCert->setTitle(QStringLiteral("加密证书文件"));
    if (cert && info.CAMODE == "0") {
        gb_cryptCert->setTitle(QStringLiteral("加密证书设置"));
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, cb_CCert, ModalSpeedButton1, Label3, cb_Ckey, ModalSpeedButton2})
            w->hide();
        Label5->move(16, 28);
        lblPIN->move(310, 28);
        lblPIN->show();
        CB_Cpwd->move(100, 24);
        Label6->move(16, 52);
        CB_Cpwd1->move(100, 48);
    } else if (cert && info.CAMODE == "1") {
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, cb_CCert, ModalSpeedButton1, Label3, cb_Ckey, ModalSpeedButton2})
            w->show();
        Label5->move(16, 76);
        CB_Cpwd->move(100, 72);
        lblPIN->move(310, 76);
        lblPIN->hide();
        Label6->move(16, 100);
        CB_Cpwd1->move(100, 96);
    }
    gb_signCert->setVisible(selected && info.MODE == "1" && info.CAMODE == "1" && info.CAISMULTI == "1" &&
                            ex.CertSettingsShown);
    Pnl_password->setVisible(selected && (info.MODE == "2" || info.MODE == "3"));
    if (!gb_cryptCert->isHidden()) {
        cb_CCert->setText(Q(FullPath(info.EncCertFile)));
        cb_Ckey->setText(Q(FullPath(info.EncKeyFile)));
        CB_Cpwd->setText(Q(info.EncKeyPwd));
        CB_Cpwd1->setText(Q(info.EncKeyPwd));
    }
    if (!gb_signCert->isHidden()) {
        cb_Scert->setText(Q(FullPath(info.SignCertFile)));
        cb_Skey->setText(Q(FullPath(info.SignKeyFile)));
        cb_Spwd->setText(Q(info.SignKeyPwd));
        cb_Spwd1->setText(Q(info.SignKeyPwd));
    }
    if (!Pnl_password->isHidden()) {
        cb_pwd->setText(Q(info.Password));
        cb_pwd1->setText(Q(info.Password));
        if (!ex.ForgetPwdFuncCode.empty()) {
            lblFindPwd->setText("<a href=\"#\">" + Q(ex.ForgetPwdCaption).toHtmlEscaped() + "</a>");
            lblFindPwd->setGeometry(cb_pwd1->x() + cb_pwd1->width() + 20, Label14->y(), 120, 20);
            lblFindPwd->show();
        } else {
            lblFindPwd->hide();
        }
        if (!cb_user->isHidden()) cb_user->setText(Q(info.UserName));
    }
    // A type with a configuration panel of its own saves through it.
    if (!SelectedCryptType.empty() && ShowCustomConfig(ex.CustomConfigFuncCode, Common, CurrentSystem, SelectedCryptType)) {
        pnl_custom->show();
        pnl_custom->raise();
        tb_save->hide();
    } else {
        tb_save->show();
        pnl_custom->hide();
        ClearCustomConfig();
    }
    // The buttons the type offers stand side by side from the left.
    int x = 8;
    for (QPushButton* b : {tb_generateCert, tb_uploadCert, tb_getcert, tb_updatePwd, tb_updateCaPwd, tb_save, tb_qxzs}) {
        if (b->isHidden()) continue;
        b->move(x, b->y());
        x += b->width() + 6;
    }
}

uintptr_t Tfrm_certConfig::CustomPanelHandle() {
    const QVariant v = pnl_custom->property(portal::kWidgetHandleProperty);
    if (v.isValid() && v.toULongLong() != 0) return static_cast<uintptr_t>(v.toULongLong());
    const winsys::HWND h = winsys::CreateWindowHandle(
        "TPanel", "pnl_custom", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) { return winsys::LRESULT{0}; });
    pnl_custom->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
    connect(pnl_custom, &QObject::destroyed, [h] { winsys::DestroyWindowHandle(h); });
    return h;
}

bool Tfrm_certConfig::ShowCustomConfig(const std::string& funcCode, bool common, const std::string& system,
                                       const std::string& cryptType) {
    try {
        std::string exportName, moduleFile;
        if (!GetFuncConfigEntry(funcCode, exportName, moduleFile)) return false;
        // The function files are the user's to edit: only a module the
        // installation brings may fill the form.
        if (!winsys::IsPathInside(winsys::ToNativePath(basalt::GetAppPath()), moduleFile)) {
            basalt::WriteDebugLog("ShowCustomConfig[" + funcCode + "]: 模块不在安装目录内，未加载：" + moduleFile);
            return false;
        }
        std::string params = portal::SetParamListValue("", "CommonCrypt", common ? "-1" : "0");
        params = portal::SetParamListValue(params, "CAType", cryptType);
        params = portal::SetParamListValue(params, "Appcode", system);
        const std::string gbk = winsys::Utf8ToGbk(params);
        if (gbk.size() >= portal::tasklib::kCustomFuncParamBytes) {
            basalt::WriteDebugLog("ShowCustomConfig[" + funcCode + "]: 参数过长，未调用。");
            return false;
        }
        std::string error;
        // The module stays loaded: its controls live on the panel.
        winsys::ModuleHandle module = winsys::LoadModule(moduleFile, &error);
        if (!module) {
            basalt::WriteDebugLog("ShowCustomConfig[" + funcCode + "]: 加载[" + moduleFile + "]失败：" + error);
            return false;
        }
        auto fn = winsys::GetExportAs<portal::tasklib::CustomConfigFn>(module, exportName.c_str());
        if (!fn) {
            basalt::WriteDebugLog("ShowCustomConfig[" + funcCode + "]: [" + winsys::ExtractFileName(moduleFile) +
                                  "]未实现[" + exportName + "]");
            return false;
        }
        std::vector<char> buffer(portal::tasklib::kCustomFuncParamBytes, '\0');
        std::copy(gbk.begin(), gbk.end(), buffer.begin());
        char* p = buffer.data();
        // The type is shown again after every save: the routine fills an
        // empty panel each time rather than stacking a second set.
        ClearCustomConfig();
        fn(basalt::GetMainFrameHandle(), CustomPanelHandle(), &p);
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog("ShowCustomConfig[" + funcCode + "]: " + e.what());
        return false;
    }
}

void Tfrm_certConfig::ClearCustomConfig() {
    for (QWidget* w : pnl_custom->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
}

void Tfrm_certConfig::SystemChanged() {
    if (CanLeave()) {
        ShowSystem();
        return;
    }
    cb_system->setCurrentIndex(cb_system->findData(Q(CurrentSystem)));
}

void Tfrm_certConfig::ChoiceClicked(QRadioButton* clicked) {
    if (CanLeave()) {
        ApplyCommonChoice();
        if (rb_single->isChecked()) SelectInputSystem();
        return;
    }
    QTimer::singleShot(0, this, [this, clicked] {
        QRadioButton* other = clicked == rb_common ? rb_single : rb_common;
        QSignalBlocker block(other);
        other->setChecked(true);
    });
}

bool Tfrm_certConfig::CanLeave() {
    if (!tb_save->isVisible() || !IsModified()) return true;
    switch (basalt::InfoMsgBox("安全设置信息已经发生改变，您要保存么？", kYesNoCancelQuestion)) {
    case kIdYes: return SaveSettings();
    case kIdNo: return true;
    case kIdCancel: return false;
    default: return true;
    }
}

bool Tfrm_certConfig::IsModified() const {
    if (SelectedCryptType != SavedCryptType && cb_cryptType->count() > 1) return true;
    if (SelectedCryptType.empty()) return false;
    auto samePath = [](const QLineEdit* e, const std::string& f) { return SameText(S(e->text()), FullPath(f)); };
    auto sameText = [](const QLineEdit* e, const std::string& v) { return SameText(S(e->text()), v); };
    if (Info.MODE == "1" && Info.CAMODE == "1") {
        if (!samePath(cb_CCert, Info.EncCertFile) || !samePath(cb_Ckey, Info.EncKeyFile) ||
            !sameText(CB_Cpwd, Info.EncKeyPwd) || !sameText(CB_Cpwd1, Info.EncKeyPwd))
            return true;
        if (Info.CAISMULTI == "1" &&
            (!samePath(cb_Scert, Info.SignCertFile) || !samePath(cb_Skey, Info.SignKeyFile) ||
             !sameText(cb_Spwd, Info.SignKeyPwd) || !sameText(cb_Spwd1, Info.SignKeyPwd)))
            return true;
        return false;
    }
    if (Info.MODE == "2" || Info.MODE == "3")
        return S(cb_pwd->text()) != Info.Password || S(cb_pwd1->text()) != Info.Password;
    return false;
}

bool Tfrm_certConfig::CheckCertFiles(TCryptInfo& info) {
    auto refuse = [](const char* text, QLineEdit* e) {
        Message(text);
        e->setFocus();
        return false;
    };
    auto exists = [](QLineEdit* e) { return winsys::FileExists(S(e->text())); };
    if (info.CAMODE == "1") {
        if (cb_CCert->text().isEmpty()) return refuse("请设置加密证书文件。", cb_CCert);
        if (!exists(cb_CCert)) return refuse("找不到您所设置的加密证书文件。", cb_CCert);
        if (cb_Ckey->text().isEmpty()) return refuse("请设置加密私钥文件。", cb_Ckey);
        if (!exists(cb_Ckey)) return refuse("找不到您所设置的加密私钥文件。", cb_Ckey);
    }
    if (CB_Cpwd->text().isEmpty()) return refuse("加密私钥密码不能为空。", CB_Cpwd);
    info.RootCertFile.clear();
    info.EncCertFile = S(cb_CCert->text());
    info.EncKeyFile = S(cb_Ckey->text());
    info.EncKeyPwd = S(CB_Cpwd->text());
    if (CB_Cpwd1->text() != CB_Cpwd->text()) return refuse("加密私钥密码两次输入不一致，请重新输入。", CB_Cpwd1);
    if (info.CAISMULTI == "1" && info.CAMODE == "1") {
        if (cb_Scert->text().isEmpty()) return refuse("请设置签名证书文件。", cb_Scert);
        if (!exists(cb_Scert)) return refuse("找不到您所设置的签名证书文件。", cb_Scert);
        if (cb_Skey->text().isEmpty()) return refuse("请设置签名私钥文件。", cb_Skey);
        if (!exists(cb_Skey)) return refuse("找不到您所设置的签名私钥文件。", cb_Skey);
        if (cb_Spwd->text().isEmpty()) return refuse("签名私钥密码不能为空。", cb_Spwd);
        if (cb_Spwd1->text() != cb_Spwd->text()) return refuse("签名私钥密码两次输入不一致，请重新输入。", cb_Spwd1);
        info.SignCertFile = S(cb_Scert->text());
        info.SignKeyFile = S(cb_Skey->text());
        info.SignKeyPwd = S(cb_Spwd->text());
    }
    std::string params = BuildCaFileParams(info, "");
    if (GetCryptManageDll().ValidateCert(CryptConfigFile(), SelectedCryptType, TaxNumber, params)) return true;
    Message("证书无效，或者密码不正确:" + portal::GetParamListValue(params, "ResultMsgStr"));
    CB_Cpwd->setFocus();
    return false;
}

bool Tfrm_certConfig::CheckPassword(TCryptInfo& info) {
    auto refuse = [](const char* text, QLineEdit* e) {
        Message(text);
        e->setFocus();
        return false;
    };
    if (!cb_user->isHidden()) {
        cb_user->setText(cb_user->text().trimmed());
        if (cb_user->text().isEmpty()) return refuse("用户名不能为空!", cb_user);
    }
    if (cb_pwd->text().isEmpty()) return refuse("加密密码不能为空。", cb_pwd);
    if (cb_pwd1->text() != cb_pwd->text()) return refuse("加密密码两次输入不一致，请重新输入。", cb_pwd1);
    info.Password = S(cb_pwd->text());
    info.UserName = S(cb_user->text());
    return true;
}

bool Tfrm_certConfig::SaveSettings() {
    TCryptInfo copy = Info;
    if (!Common && cb_system->currentIndex() <= 0) {
        Message("请选择子系统。");
        cb_system->setFocus();
        return false;
    }
    if (!SelectedCryptType.empty()) {
        if (basalt::GetAppVerTypeCode() == "10" && basalt::IsRunAtTavrin()) {
            std::error_code ec;
            std::filesystem::remove(winsys::ToNativePath(basalt::GetAppPath() + "CA/" + SelectedCryptType + "/userCA_" +
                                                         SelectedCryptType + ".ini"),
                                    ec);
        }
        if (copy.MODE == "1") {
            if (InfoEx.CertSettingsShown) {
                if (!CheckCertFiles(copy)) return false;
                std::string params = BuildCaFileParams(copy, "");
                if (!CallSetCaFile(CryptConfigFile(), SelectedCryptType, params, TaxNumber)) {
                    Message(portal::GetParamListValue(params, "ResultMsgStr"));
                    return false;
                }
            }
        } else if (copy.MODE == "2" || copy.MODE == "3") {
            if (!CheckPassword(copy)) return false;
            std::string params = BuildCryptPasswordParams(copy, "");
            if (!GetCryptManageDll().SetCryptParams(CryptConfigFile(), SelectedCryptType, TaxNumber, params)) {
                Message(portal::GetParamListValue(params, "ResultMsgStr"));
                return false;
            }
        }
    }
    Info = copy;
    SetCryptType(Common, CurrentSystem, SelectedCryptType);
    SavedCommon = Common;
    SavedCryptType = SelectedCryptType;
    Message("安全设置保存成功。");
    tb_uploadCert->setEnabled(InfoEx.UploadAllowed);
    if (UploadCryptInfo)
        tb_savecryptinfoClick();
    else if (Info.MODE == "1" && tb_uploadCert->isEnabled())
        tb_uploadCertClick();
    ShowSystem();
    return true;
}

void Tfrm_certConfig::SetToolbarEnabled(bool on) { pnlToolBar->setEnabled(on); }

void Tfrm_certConfig::RunProgress(const char* caption, std::function<bool(kit::TDispResultList&, int16_t&)> step) {
    SetToolbarEnabled(false);
    try {
        kit::TMyProgress progress(caption, true, true, false, false, 0);
        kit::TProgressItem item;
        item.Caption = caption;
        item.Proc = [&](kit::TMyProgress*, void*, kit::TDispResultList& results, int16_t& pos, std::string&) {
            return step(results, pos);
        };
        progress.Steps.Add(item);
        progress.Execute();
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("Tfrm_certConfig.RunProgress err :") + e.what());
    }
    SetToolbarEnabled(true);
}

void Tfrm_certConfig::tb_saveClick() {
    SetToolbarEnabled(false);
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("Tfrm_certConfig.tb_saveClick err :") + e.what());
    }
    SetToolbarEnabled(true);
}

void Tfrm_certConfig::tb_getcertClick() {
    RunProgress("获取服务器证书", [this](kit::TDispResultList& r, int16_t& p) { return DoGetServerCert(r, p); });
}
void Tfrm_certConfig::tb_uploadCertClick() {
    RunProgress("上传本地证书", [this](kit::TDispResultList& r, int16_t& p) { return DoUploadCert(r, p); });
}
void Tfrm_certConfig::tb_savecryptinfoClick() {
    RunProgress("上传加解密信息", [this](kit::TDispResultList& r, int16_t& p) { return DoUploadCryptInfo(r, p); });
}

bool Tfrm_certConfig::DoGetServerCert(kit::TDispResultList& results, int16_t& percent) {
    if (SelectedCryptType.empty()) {
        results.AddMsg("请先选择加解密方式。");
        return true;
    }
    percent = 0;
    auto one = [&](const std::string& code, const std::string& name) {
        std::string params;
        if (DownloadRevenueCertRun(code, SelectedCryptType, params))
            results.AddMsg("子系统[" + name + "]服务器证书获取成功。");
        else
            results.AddMsgEx("子系统[" + name + "]服务器证书获取失败:" + portal::GetParamListValue(params, "ResultMsgStr"),
                             kErrorColor);
    };
    if (Common) {
        for (size_t i = 0; i < SystemList.size(); ++i) {
            percent = Percent(i, SystemList.size());
            one(SystemList[i].first, SystemList[i].second);
            percent = Percent(i + 1, SystemList.size());
        }
        if (results.Count() == 0) results.AddMsg("没有使用证书的子系统，无需获取服务器证书！");
    } else {
        one(CurrentSystem, SystemName(CurrentSystem));
    }
    percent = 100;
    return true;
}

bool Tfrm_certConfig::DoUploadCert(kit::TDispResultList& results, int16_t& percent) {
    if (Info.MODE != "1") {
        results.AddMsg("非CA模式不需要上传本地证书。");
        return true;
    }
    // The local certificates as the crypt library exports them; they hold
    // no secret, but they go when the upload ends.
    TCertTempFile encOut(CertTempFolder() + "EncCertFile.dat"), signOut(CertTempFolder() + "SignCertFile.dat");
    std::string params = portal::SetParamListValue("", "EncCertFile", encOut.Path());
    if (Info.CAISMULTI == "1") params = portal::SetParamListValue(params, "SignCertFile", signOut.Path());
    if (!CallGetCertFile(CryptConfigFile(), SelectedCryptType, params, TaxNumber)) {
        results.AddMsgEx("上传本地证书失败：" + portal::GetParamListValue(params, "ResultMsgStr"), kErrorColor);
        return true;
    }
    std::string encFile = portal::GetParamListValue(params, "EncCertFile");
    std::string signFile = Info.CAISMULTI == "1" ? portal::GetParamListValue(params, "SignCertFile") : std::string();
    percent = 0;
    params.clear();
    TCertTempFile request(CertInfoRequestFile(TaxNumber));
    auto upload = [&](const std::string& code, const TCryptInfo& info, const TCryptInfoEx& ex, std::string& p) {
        if (!info.LibPath.empty() && !ex.UploadFunc.empty()) {
            p = portal::SetParamListValue(p, "EncCertFile", encFile);
            if (info.CAISMULTI == "1" || Common) p = portal::SetParamListValue(p, "SignCertFile", signFile);
            return ExecuteCustomFunc(SelectedCryptType, info.LibPath, ex.UploadFunc, p);
        }
        return RunRequestTask(request, BuildCertInfoXml(SelectedCryptType, info.CAISMULTI == "1", encFile, signFile),
                              code, "uploadCert", TaxNumber, p);
    };
    if (Common) {
        for (size_t i = 0; i < SystemList.size(); ++i) {
            const auto& [code, name] = SystemList[i];
            percent = Percent(i, SystemList.size());
            std::string cfg = GetSystemCryptConfigFile(code);
            if (!cfg.empty()) {
                if (!QueryCryptInfo(cfg, SelectedCryptType, GetCertTaxNumber(), params)) {
                    results.AddMsg("上传本地证书失败：获取加解密信息出现异常，系统出现故障。");
                    continue;
                }
                TCryptInfo info;
                TCryptInfoEx ex;
                ParseCryptInfo(params, info);
                ParseCryptInfoEx(params, ex);
                bool custom = !info.LibPath.empty() && !ex.UploadFunc.empty();
                if (upload(code, info, ex, params))
                    results.AddMsg("子系统[" + name + "]上传本地证书成功。");
                else
                    results.AddMsgEx((custom ? "上传本地证书失败：" : "子系统[" + name + "]上传本地证书失败：") +
                                         portal::GetParamListValue(params, "ResultMsgStr"),
                                     kErrorColor);
            }
            percent = Percent(i + 1, SystemList.size());
        }
    } else if (upload(CurrentSystem, Info, InfoEx, params)) {
        results.AddMsg("上传本地证书成功。");
    } else {
        results.AddMsgEx("上传本地证书失败：" + portal::GetParamListValue(params, "ResultMsgStr"), kErrorColor);
    }
    percent = 100;
    return true;
}

bool Tfrm_certConfig::DoUploadCryptInfo(kit::TDispResultList& results, int16_t& percent) {
    TCryptInfo copy = Info;
    TCertTempFile encOut(CertTempFolder() + "EncCertFile.dat"), signOut(CertTempFolder() + "SignCertFile.dat");
    if (copy.MODE == "1") {
        std::string params = portal::SetParamListValue("", "EncCertFile", encOut.Path());
        if (copy.CAISMULTI == "1") params = portal::SetParamListValue(params, "SignCertFile", signOut.Path());
        if (!CallGetCertFile(CryptConfigFile(), SelectedCryptType, params, TaxNumber)) {
            results.AddMsgEx("上传加解密信息失败：" + portal::GetParamListValue(params, "ResultMsgStr"), kErrorColor);
            return true;
        }
        copy.EncCertFile = portal::GetParamListValue(params, "EncCertFile");
        if (copy.CAISMULTI == "1") copy.SignCertFile = portal::GetParamListValue(params, "SignCertFile");
    }
    std::string params;
    percent = 0;
    // The request holds the passwords: private, and gone when the run ends.
    TCertTempFile request(SecurityInfoRequestFile(TaxNumber));
    auto upload = [&](const std::string& code) {
        return RunRequestTask(request, BuildSecurityInfoXml(SelectedCryptType, copy, false, TaxNumber), code,
                              "updateCryptInfo", TaxNumber, params);
    };
    if (Common) {
        for (size_t i = 0; i < SystemList.size(); ++i) {
            const auto& [code, name] = SystemList[i];
            percent = Percent(i, SystemList.size());
            if (!GetSystemCryptConfigFile(code).empty()) {
                if (upload(code))
                    results.AddMsg("子系统[" + name + "]上传加解密信息成功。");
                else
                    results.AddMsgEx("子系统[" + name + "]上传加解密信息失败：" +
                                         portal::GetParamListValue(params, "ResultMsgStr"),
                                     kErrorColor);
            }
            percent = Percent(i + 1, SystemList.size());
        }
    } else if (upload(CurrentSystem)) {
        results.AddMsg("加解密信息上传成功。");
    } else {
        results.AddMsgEx("上传加解密信息失败：" + portal::GetParamListValue(params, "ResultMsgStr"), kErrorColor);
    }
    percent = 100;
    return true;
}

bool Tfrm_certConfig::DoChangePassword(TCryptInfoNew& record, kit::TDispResultList& results, int16_t& percent) {
    std::string message;
    if (ChangeCryptPassword(CurrentSystem, SelectedCryptType, record, TaxNumber, message)) {
        Info.Password = record.Info.Password;
        results.AddMsg(message);
    } else {
        results.AddMsgEx(message, kErrorColor);
    }
    percent = 100;
    return true;
}

void Tfrm_certConfig::tb_updatePwdClick() {
    SetToolbarEnabled(false);
    TCryptInfoNew record{Info, InfoEx};
    std::string word = Info.DESC.empty() ? "加密密码" : Info.DESC;
    std::string oldPwd = record.Info.Password, newPwd;
    if (ShowUpdatePwdDialog(oldPwd, newPwd, "修改" + word)) {
        // Without a stored password the dialog takes any old one: the server
        // checks what the user typed, so that is what goes up.
        record.Info.Password = oldPwd;
        record.Info.Extra3 = newPwd;
        std::string caption = "提交修改" + word + "请求";
        RunProgress(caption.c_str(),
                    [&](kit::TDispResultList& r, int16_t& p) { return DoChangePassword(record, r, p); });
    }
    SetToolbarEnabled(true);
}

void Tfrm_certConfig::tb_generateCertClick() {
    SetToolbarEnabled(false);
    if (SelectedCryptType.empty()) {
        Message("请先选择加解密方式。");
        SetToolbarEnabled(true);
        return;
    }
    std::string params;
    if (GetCryptManageDll().CreateCAFile(CryptConfigFile(), SelectedCryptType, TaxNumber, params)) {
        TCryptInfo made;
        ParseCryptInfo(params, made);
        cb_CCert->setText(Q(made.EncCertFile));
        cb_Ckey->setText(Q(made.EncKeyFile));
        CB_Cpwd->setText(Q(made.EncKeyPwd));
        CB_Cpwd1->setText(Q(made.EncKeyPwd));
        std::string msg = S(tb_generateCert->text()) + "成功，请牢记以下密码（最好写在纸上）：\n加密密码：" + made.EncKeyPwd;
        if (Info.CAISMULTI == "1") {
            cb_Scert->setText(Q(made.SignCertFile));
            cb_Skey->setText(Q(made.SignKeyFile));
            cb_Spwd->setText(Q(made.SignKeyPwd));
            cb_Spwd1->setText(Q(made.SignKeyPwd));
            msg += "\n签名密码：" + made.SignKeyPwd;
        }
        Message(msg);
    } else {
        Message(portal::GetParamListValue(params, "ResultMsgStr"));
    }
    SetToolbarEnabled(true);
}

void Tfrm_certConfig::tb_updateCaPwdClick() {
    std::string oldPwd = Info.EncKeyPwd, newPwd;
    if (!ShowUpdatePwdDialog(oldPwd, newPwd, "修改CA证书密码")) return;
    std::string params = portal::SetParamListValue(BuildCaFileParams(Info, ""), "NewEncKeyPwd", newPwd);
    if (GetCryptManageDll().ChangeCAPassword(CryptConfigFile(), SelectedCryptType, TaxNumber, params)) {
        try {
            ShowCryptType();
        } catch (...) {
        }
        Message("CA证书密码修改成功。");
    } else {
        Message("CA证书密码修改失败：" + portal::GetParamListValue(params, "ResultMsgStr"));
    }
}

void Tfrm_certConfig::tb_qxzsClick() {
    try {
        // The certificate INI lives in the portal user's own CA folder.
        std::string ini = winsys::ToNativePath(basalt::GetSubAppUserPath(BaseAppCode()) + "CA/" + SavedCryptType +
                                               "/UserCa_" + SavedCryptType + ".ini");
        if (!TaxNumber.empty() && winsys::FileExists(ini)) winsys::IniFile(ini).EraseSection(TaxNumber);
    } catch (...) {
    }
    CB_Cpwd->clear();
    CB_Cpwd1->clear();
    tb_qxzs->hide();
}

void Tfrm_certConfig::lblFindPwdClick() {
    basalt::WriteDebugLog("begin Tfrm_certConfig.lblFindPwdClick ");
    try {
        std::vector<char> buffer(portal::tasklib::kCryptParamBytes, '\0');
        int r = basalt::ExecuteFuncEx("", InfoEx.ForgetPwdFuncCode, buffer.data(), buffer.size());
        if (r != 0)
            basalt::WriteLog("ExecuteFuncEx Err funncode:" + InfoEx.ForgetPwdFuncCode + ",iRet:" + std::to_string(r) +
                             ",ErrMsg:" + winsys::GbkToUtf8(buffer.data()));
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("Tfrm_certConfig.lblFindPwdClick err :") + e.what());
    }
    basalt::WriteDebugLog("end Tfrm_certConfig.lblFindPwdClick");
}

void Tfrm_certConfig::ChooseFile(QLineEdit* edit, const char* title) {
    QString file = QFileDialog::getOpenFileName(this, QString::fromUtf8(title), edit->text(), QStringLiteral("*.*"));
    if (!file.isEmpty()) edit->setText(file);
}

// ---------------------------------------------------------------------------

Tfrm_certConfig* OpenCertConfigForm() {
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    auto* ref = vo ? vo->getObjectAs<TCertConfigRef>(kFormKey) : nullptr;
    return ref ? ref->Form() : nullptr;
}

Tfrm_certConfig* ShowSecurityConfig(uintptr_t host, char* params, size_t size) {
    if (!QApplication::instance()) return nullptr;
    Tfrm_certConfig* form = nullptr;
    vcl::RunOnMainThread(
        [&] {
            std::string text = params ? winsys::GbkToUtf8(params) : std::string();
            form = new Tfrm_certConfig(nullptr, text);
            form->CompleteConstruction();
            // The container finds the page it is handed by this handle.
            form->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(form->Handle()));
            if (!params || !basalt::ModuleFormShowProc(host, static_cast<uintptr_t>(form->Handle()), params, size)) {
                form->resize(760, 520);
                form->show();
            }
        },
        true);
    return form;
}

Tfrm_certConfig* ShowSecurityConfigIn(QWidget* parent, const std::string& params) {
    if (!QApplication::instance()) return nullptr;
    Tfrm_certConfig* form = nullptr;
    vcl::RunOnMainThread(
        [&] {
            form = new Tfrm_certConfig(parent, params);
            form->CompleteConstruction();
            if (parent) form->setGeometry(parent->rect());
            form->show();
        },
        true);
    return form;
}

void RefreshSecurityConfig() {
    if (Tfrm_certConfig* form = OpenCertConfigForm()) form->Refresh();
}

}  // namespace keelhub
