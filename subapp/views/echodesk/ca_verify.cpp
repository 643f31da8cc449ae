// The CA check before sending.
#include "subapp/views/echodesk/ca_verify.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <exception>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/rosterdeck/frm_no_driver.h"
#include "subapp/views/rosterdeck/frm_private_key_input.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace echodesk {

namespace {

constexpr const char* kDriverDownload = "https://ca.corvane.example/download/assistant";
constexpr const char* kHotline = "4、如仍无法解决，请拨打个人所得税服务热线 12366 咨询。";

QWidget* Panel(QWidget* parent, const char* name, const std::vector<QString>& lines, bool withLink) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromUtf8(name));
    panel->setGeometry(0, 0, 460, 170);
    int y = 14;
    for (const QString& line : lines) {
        auto* l = new QLabel(line, panel);
        l->setGeometry(20, y, 430, 22);
        if (withLink && line.startsWith(QStringLiteral("3、")) == false && line.contains(QStringLiteral("驱动"))) {
            l->setText(line + QStringLiteral("<a href=\"%1\">点击下载</a>；").arg(QString::fromUtf8(kDriverDownload)));
            l->setTextFormat(Qt::RichText);
            QObject::connect(l, &QLabel::linkActivated, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
        }
        y += 28;
    }
    panel->hide();
    return panel;
}

bool AskPassword(std::string& password) {
    auto agent = globalvars::GetKjywrInfo();
    return rosterdeck::AskCAPassword(password, agent ? agent->GetDZBSZH() : std::string(), true, false, "");
}

}  // namespace

Tfrm_CANumberErr::Tfrm_CANumberErr(int panel) : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frm_CANumberErr"));
    setWindowTitle(QStringLiteral("提示"));
    SetSysTitle(QStringLiteral("提示"));
    SetClientSize(460, 170);
    RealignBody();
    const QString hotline = QString::fromUtf8(kHotline);
    pnlDlgClient1 = Panel(pnlDlgClient, "pnlDlgClient",
                          {QStringLiteral("CA证书初始化失败，请尝试以下解决方法："),
                           QStringLiteral("1、确认CA证书是否与电脑连接，若已连接请尝试更换一个USB接口；"),
                           QStringLiteral("2、确认电脑上是否只连接了一个CA证书，若有多个请拔除多余的证书；"),
                           QStringLiteral("3、请下载安装最新版本的证书驱动，"), hotline},
                          true);
    pnlDlgClient2 = Panel(pnlDlgClient, "pnlDlgClient2",
                          {QStringLiteral("您输入的CA证书密码不正确，请尝试以下解决方法："),
                           QStringLiteral("1、确认密码是否正确，如大小写；"),
                           QStringLiteral("2、确认插入的CA证书是否为当前企业的证书；"),
                           QStringLiteral("3、如仍无法解决，请拨打个人所得税服务热线 12366 咨询。")},
                          false);
    pnlDlgClient3 = Panel(pnlDlgClient, "pnlDlgClient3",
                          {QStringLiteral("CA证书初始化失败，请尝试以下解决方法："),
                           QStringLiteral("1、请下载安装最新版本的证书驱动，"),
                           QStringLiteral("2、如仍无法解决，请拨打个人所得税服务热线 12366 咨询。")},
                          true);
    (panel == 0 ? pnlDlgClient1 : panel == 1 ? pnlDlgClient2 : pnlDlgClient3)->show();
    btnSaveSBMS = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSaveSBMS->setObjectName(QStringLiteral("btnSaveSBMS"));
    btnSaveSBMS->SetCaption(QStringLiteral("确定"));
    btnSaveSBMS->setGeometry(360, 11, 80, 30);
    btnSaveSBMS->OnClick = [this](QObject*) { done(QDialog::Accepted); };
}

bool ShowCANumberErr(int panel) {
    Tfrm_CANumberErr dlg(panel);
    dlg.exec();
    return true;
}

bool CheckCARule() {
    auto agent = globalvars::GetKjywrInfo();
    const int64_t id = agent ? agent->GetKJYWRID() : 0;
    try {
        auto conn = globalvars::GetGlobalVars()->GetDKDJConnection();
        dormath::Ref<dormath::IDBQuery> q;
        if (conn) q = conn->NewQuery();
        if (!q) throw std::runtime_error("数据库连接不可用");
        bool ok = q->OpenSQL("SELECT COUNT(*) FROM PZB_NEW");
        const bool newRows = ok && !q->Eof() && q->GetFields()->GetField(0)->AsInteger() > 0;
        if (newRows)
            ok = q->OpenSQL("SELECT GZXX FROM PZB_NEW WHERE LxID = ? AND Kjywrid = ?", {std::string("shcaGz"), id});
        else
            ok = q->OpenSQL("SELECT * FROM pzb WHERE LxID = ? AND Kjywrid = ? AND Gxsj IN "
                            "(SELECT MAX(Gxsj) FROM pzb WHERE LxID = ? AND Kjywrid = ?)",
                            {std::string("1030"), id, std::string("1030"), id});
        if (!ok) throw std::runtime_error(q->GetLastError());
        if (!q->Eof()) return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage("查询企业[" + std::to_string(id) + "]的[1030]类型信息出错，请检查！" + e.what());
        return false;
    }
    auto info = globalvars::GetSubAppInfo();
    return info && winsys::FileExists(winsys::IncludeTrailingSlash(info->GetPath()) + "AppComs/Difference/31/SHPub.cer");
}

bool DoCaVerify() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.DoCaVerify");
    auto ui = UI();
    auto progress = ui->NewProgressView();
    auto closeProgress = [&] {
        if (progress) progress->Close();
    };
    try {
        if (!CheckCARule()) {
            ui->ShowMessage("请在申报设置信息获取中获取最新规则文件。");
            return false;
        }
        auto config = globalvars::GetSysConfig();
        auto shca = rosterdeck::SHCAManager();
        auto agent = globalvars::GetKjywrInfo();
        if (!shca || !agent) {
            ui->ShowMessage("CA管理接口不可用，无法进行CA校验。");
            return false;
        }
        const bool useCA = config && config->GetUseCA();
        if (useCA && progress) progress->Show("正在进行CA校验，请稍后...", 100, "进度");
        const std::string rememberKey = "SHCARember" + std::to_string(agent->GetKJYWRID());
        std::string password = UserValue("SysConfig", rememberKey, "0") == "1" ? shca->GetCAPassword() : std::string();
        if (password.empty()) {
            closeProgress();
            if (!AskPassword(password)) {
                ui->ShowMessage("因取消输入密码，申报失败。");
                return false;
            }
            if (progress) progress->Show("正在进行CA校验，请稍后...", 100, "进度");
        }
        for (;;) {
            if (shca->VeryPassWord(password) == 0) {
                closeProgress();
                shca->SavePassWord();
                // Once the company's identity was verified with a certificate,
                // only the certificate numbers are compared.
                if (shca->GetIdentityVerified()) {
                    if (shca->GetCANumber() != shca->GetVerifiedCANumber()) {
                        ui->ShowMessage("请插入当前企业对应的CA。");
                        return false;
                    }
                    return true;
                }
                if (progress) progress->Show("正在进行身份验证，请稍后...", 100, "进度");
                auto manager = svcbase::GetDKDJManager();
                if (!manager || manager->IdentityVerifyCurrent(0, progress.get()) != 0) {
                    closeProgress();
                    if (manager) viewfw::ShowErrorInfo("验证失败", manager->GetLastError().get(), "关闭");
                    return false;
                }
                closeProgress();
                return true;
            }
            closeProgress();
            const uint32_t code = static_cast<uint32_t>(shca->GetLastCode());
            if (code == caerr::kInitFailed1 || code == caerr::kInitFailed2 || code == caerr::kInitFailed3) {
                ShowCANumberErr(0);
                return false;
            }
            if (code == caerr::kNoDriver) {
                rosterdeck::ShowNoDriverHint();
                return false;
            }
            if (code == caerr::kLocked) {
                ui->ShowMessage("密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。");
                return false;
            }
            if (code != caerr::kWrongPassword1 && code != caerr::kWrongPassword2) {
                ShowCANumberErr(2);
                return false;
            }
            ShowCANumberErr(1);
            password.clear();
            if (!AskPassword(password)) {
                ui->ShowMessage("因取消输入密码，申报失败。");
                return false;
            }
            if (progress) progress->Show("正在进行CA验证，请稍后...", 100, "进度");
        }
    } catch (const std::exception& e) {
        closeProgress();
        trace.Fail(e.what());
        return false;
    }
}

}  // namespace echodesk
