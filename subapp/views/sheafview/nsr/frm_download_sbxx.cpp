// The declared information download dialog.
#include "subapp/views/sheafview/nsr/frm_download_sbxx.h"

#include <QByteArray>
#include <QKeyEvent>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "contracts/services/base_funcs.h"
#include "contracts/services/ca_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"

namespace sheafview {

namespace fs = std::filesystem;

TfrmDownLoadSbxx_GD::TfrmDownLoadSbxx_GD(QWidget* owner) : viewfw::Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frmDownLoadSbxx_GD"));
    setWindowTitle(QStringLiteral("frmDownLoadSbxx_GD"));
    SetSysTitle(QStringLiteral("下载申报信息"));
    SetClientSize(560, 250);
    RealignBody();
    QWidget* body = pnlDlgClient;
    imgTop = new QLabel(
        QStringLiteral("本月尚未采集人员信息。\n可从税务机关下载上月已申报的人员信息和工资薪金信息，\n"
                       "按模板要求修改并确认无误后，再导入到系统中。"),
        body);
    imgTop->setObjectName(QStringLiteral("imgTop"));
    imgTop->setAlignment(Qt::AlignCenter);
    imgTop->setGeometry(20, 20, 520, 90);
    btnDownLoad = new viewfw::TITSSpeedButton(body);
    btnDownLoad->setObjectName(QStringLiteral("btnDownLoad"));
    btnDownLoad->SetCaption(QStringLiteral("下载申报信息"));
    btnDownLoad->setGeometry(150, 140, 120, 34);
    btnDownLoad->OnClick = [this](QObject*) { btnDownLoadClick(); };
    PNGImageButtonEx1 = new viewfw::TITSSpeedButton(body);
    PNGImageButtonEx1->setObjectName(QStringLiteral("PNGImageButtonEx1"));
    PNGImageButtonEx1->SetCaption(QStringLiteral("暂不下载"));
    PNGImageButtonEx1->SetButtonKind(viewfw::mbkCancel);
    PNGImageButtonEx1->setGeometry(290, 140, 120, 34);
    PNGImageButtonEx1->OnClick = [this](QObject*) { done(2); };
    btnClose = new viewfw::TITSSpeedButton(pnl_bottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("关闭"));
    btnClose->SetButtonKind(viewfw::mbkCancel);
    btnClose->setGeometry(460, 11, 80, 30);
    btnClose->OnClick = [this](QObject*) { done(2); };
    download_.Tell = [this](const std::string& text) { Tell(text); };
}

void TfrmDownLoadSbxx_GD::Tell(const std::string& text) {
    if (text.empty()) return;
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

void TfrmDownLoadSbxx_GD::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    btnDownLoad->setFocus();
}

void TfrmDownLoadSbxx_GD::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnDownLoadClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

int TfrmDownLoadSbxx_GD::ShowSBMM() {
    svcbase::MethodTrace trace("TfrmDownLoadSbxx_GD.ShowSBMM");
    svc::Ref<svc::IProgressView> progress;
    std::string probe, enciphered;
    // The probe files only show that the certificate can encipher; they go
    // when the check is done.
    auto cleanup = [&] {
        if (progress) progress->Close();
        std::error_code ec;
        if (!probe.empty()) fs::remove(probe, ec);
        if (!enciphered.empty()) fs::remove(enciphered, ec);
    };
    try {
        auto agent = globalvars::GetKjywrInfo();
        auto funcs = globalvars::GetBaseFuncs();
        const std::string temp = globalvars::GetSubAppInfo()->GetTempPath();
        fs::create_directories(temp);
        const std::string code = agent ? agent->GetKJYWRBM() : std::string();
        probe = (fs::path(temp) / (code + "_" + funcs->CreateUniqueID() + "_SBXX.xml")).string();
        enciphered = probe.substr(0, probe.size() - std::string("_SBXX.xml").size()) + "_SBXX_Encrpt.dat";
        {
            const QByteArray text = QByteArray::fromStdString(agent ? agent->GetDJXH() : std::string()).toBase64();
            std::ofstream out(probe, std::ios::binary);
            out.write(text.constData(), text.size());
        }
        auto ca = globalvars::GetCAManager();
        if (!ca) throw std::runtime_error("创建CA管理接口失败！");
        if (auto before = ca->GetOnBeforeEncrypt()) before(nullptr);
        if (auto ui = globalvars::GetUIService()) progress = ui->GetProgressView();
        if (progress) progress->Show("正在校验申报密码，请稍后", 100, "进度");
        std::string message;
        if (!ca->Encrypt(probe, enciphered, message)) {
            trace.Fail(message);
            cleanup();
            progress = nullptr;
            Tell(message);
            return -1;
        }
        cleanup();
        progress = nullptr;
        if (auto after = ca->GetOnAfterEncrypt()) after(nullptr);
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        cleanup();
        return -1;
    }
}

void TfrmDownLoadSbxx_GD::btnDownLoadClick() {
    if (ShowSBMM() == -1) return;
    auto ui = viewfw::UIServiceOrNull();
    std::string folder;
    if (!ui || !ui->SelectFolderDialog("请选择申报信息下载后的存放目录", folder)) return;
    btnDownLoad->setEnabled(false);
    const int result = download_.DownLoadSbxx(folder);
    btnDownLoad->setEnabled(true);
    if (result == 0) Tell("人员信息和工资薪金信息下载完成，请按模版要求修改，确认无误后再导入到系统中。");
}

int ShowDownLoadSbxx() {
    try {
        std::unique_ptr<TfrmDownLoadSbxx_GD> dlg(new TfrmDownLoadSbxx_GD());
        return dlg->ShowModal();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowDownLoadSbxx]") + e.what());
        return 2;
    }
}

}  // namespace sheafview
