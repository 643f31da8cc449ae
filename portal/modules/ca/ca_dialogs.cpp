// The CA notice and CA driver help dialogs, and the Qt side of the CA
// check's user interface.
#include "portal/modules/ca/ca_dialogs.h"

#include <QMessageBox>
#include <QShowEvent>
#include <QTextEdit>
#include <memory>

#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/ca/ca_check.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/modules/ca/soft_ca_device.h"
#include "portal/modules/forms/input_dialog.h"

namespace keelhub {

// Puts the CA notice and the driver help on screen as modal dialogs and hands them to the CA check
// as callbacks, together with the PIN prompts and the status window. The notice reports through
// its Answer field, the driver help through the way its dialog was closed. A driver button settles
// a download address, then either points the user to an installer already on disk or opens the
// address. The opener for addresses is state shared by the whole process and can be replaced.
// InstallCaDialogs has to run before the CA check can reach these dialogs.
const char* const kUKDriverURL =
    "https://download.corvane.com/uploads/xj/CA 驱动安装程序（支持海泰、明华、明华文鼎创、握奇）.exe";
const char* const kKPPDriverURL =
    "https://download.corvane.com/uploads/xj/CA开票盘驱动安装程序（支持百旺（黑盘）、航信（白盘））.exe";

namespace {

// The opener sits in a function-local static, so it is built on first use and the returned
// reference lets SetCaUrlOpener swap it. The default takes a ShellExecute result above 0 as
// success and logs the error text otherwise.
std::function<bool(const std::string&)>& UrlOpener() {
    static std::function<bool(const std::string&)> opener = [](const std::string& url) {
        std::string error;
        bool ok = winsys::ShellExecute("open", url, "", "", &error) > 0;
        if (!ok) basalt::WriteDebugLog("启动程序[FilePath:" + url + ",Param:]失败," + error);
        return ok;
    };
    return opener;
}

// Red goes into the lowest byte and blue into the third: Rgb(0, 128, 255) gives 0xFF8000. The
// parts are not masked, so a value outside 0 to 255 would spill into its neighbours.
vcl::TColor Rgb(int r, int g, int b) { return static_cast<vcl::TColor>(r | (g << 8) | (b << 16)); }

}  // namespace

Tfrm_CANotice::Tfrm_CANotice(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_CANotice"));
    SetClientSize(426, 328);
    SetSysTitle(QStringLiteral("CA启用提醒"));
    RealignBody();
    const QFont big = kit::MakeFont("宋体", 20, true);
    auto makeButton = [&](const char* name, const char* caption, int left, int answer) {
        auto* b = new lumaskin::TModalSpeedButton(pnl_client);
        b->setObjectName(QString::fromUtf8(name));
        b->setText(QString::fromUtf8(caption));
        b->setGeometry(left, 48, 145, 45);
        b->setFont(big);
        b->SetColors(Rgb(0, 128, 255), Rgb(0, 100, 210), Rgb(40, 150, 255), vcl::clWhite);
        // The handler outlives the constructor, so it holds answer by value. Answer is set before
        // done() ends the modal loop, because ShowCANotice reads the field and not the dialog
        // result. Closing from the title bar runs no handler and leaves the initial 2, which is
        // kCaNoticeCancel.
        connect(b, &QPushButton::clicked, this, [this, answer] {
            Answer = answer;
            done(answer);
        });
        return b;
    };
    btn1 = makeButton("btn1", "CA申报", 48, kCaNoticeUseCA);
    btn2 = makeButton("btn2", "普通申报", 232, kCaNoticeOrdinary);
    rchNotice = new QTextEdit(pnl_client);
    rchNotice->setObjectName(QStringLiteral("rchNotice"));
    rchNotice->setGeometry(40, 120, 345, 153);
    rchNotice->setFont(kit::MakeFont("宋体", 12, true));
    rchNotice->setPlainText(QString::fromUtf8(
        "注意事项：\n1、按照国家税务总局要求提高涉税数据的传输安全性，自2017\n年7月1日起，所有涉税业务需要使用CA验签。\n"
        "2、为确保您的数据安全，请使用CA申报；如果您没有CA设备，\n请您联系主管税务机关申领后再进行网上申报。\n"
        "3、如果遇到CA验证系统网络异常等原因建议您使用普通申报。\n4、如需帮助，请点击申报软件右上角的“在线客服”进行在线\n咨询。"));
    // The lines are broken where they are meant to break, and a disabled box
    // cannot be scrolled: no wrapping, no scroll bars, a narrow margin, so
    // that all eight lines show whole.
    rchNotice->setLineWrapMode(QTextEdit::NoWrap);
    rchNotice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rchNotice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rchNotice->document()->setDocumentMargin(2);
    rchNotice->setEnabled(false);
}

Tfrm_CADriverHelp::Tfrm_CADriverHelp(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_CADriverHelp"));
    SetClientSize(545, 200);
    SetSysTitle(QStringLiteral("CA校验提示"));
    RealignBody();
    lbl1 = new QLabel(QStringLiteral("打开设备失败！原因可能为："), pnl_client);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setFont(kit::MakeFont("微软雅黑", 16, true, true));
    lbl1->setGeometry(24, 8, 513, 22);
    Label1 = new QLabel(pnl_client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(kit::MakeFont("微软雅黑", 16, true));
    Label1->setGeometry(24, 32, 513, 84);
    Label1->setWordWrap(true);
    Label1->setText(QString::fromUtf8(
        "1、未插CA设备。请您确认是否插入CA设备；\n2、未安装CA驱动。请您确认是否已经安装CA驱动， 如未安装，请点击\n"
        "     下方和您CA设备对应的驱动类型完成安装。"));
    auto makeButton = [&](const char* name, const char* caption, int left) {
        auto* b = new lumaskin::TModalSpeedButton(pnl_bottom);
        b->setObjectName(QString::fromUtf8(name));
        b->setText(QString::fromUtf8(caption));
        b->setGeometry(left, 8, 67, 30);
        b->setFont(kit::MakeFont("微软雅黑", 15, true));
        b->SetColors(Rgb(66, 139, 202), Rgb(50, 110, 170), Rgb(90, 160, 220), vcl::clWhite);
        return b;
    };
    btnUKDriver = makeButton("btnUKDriver", "U盾类", 108);
    btnKPPDriver = makeButton("btnKPPDriver", "开票盘类", 368);
    connect(btnUKDriver, &QPushButton::clicked, this, [this] { btnUKDriverClick(); });
    connect(btnKPPDriver, &QPushButton::clicked, this, [this] { btnKPPDriverClick(); });
}

// The base handler runs first; then focus is requested for the bottom panel rather than for one of
// the driver buttons on it.
void Tfrm_CADriverHelp::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    pnl_bottom->setFocus();
}

// The sub-application's setting under key comes before the built-in address. accept() follows
// whatever DoRunCADriver returned, so a true result of ShowCADriverHelpFrm says that a driver
// button was used, not that a driver got installed.
void Tfrm_CADriverHelp::RunDriver(const char* key, const char* builtIn, const char* fileName) {
    std::string address = basalt::GetSubAppIndividuationParam(BaseAppCode(), key, builtIn);
    // A setting that comes back empty also falls back to the built-in address, so DoRunCADriver is
    // not handed an empty one.
    if (address.empty()) address = builtIn;
    DoRunCADriver(fileName, address);
    accept();
}

void Tfrm_CADriverHelp::btnUKDriverClick() { RunDriver("UKDriverURL", kUKDriverURL, "Corbettle_xj.exe"); }
void Tfrm_CADriverHelp::btnKPPDriverClick() { RunDriver("KPPDriverURL", kKPPDriverURL, "Drumlee_xj.exe"); }

// Gives the place where the installer would be, without checking that the file is there;
// DoRunCADriver does that. The result is empty when the ini file is missing or names no download
// folder, and the log tells the two cases apart.
std::string Tfrm_CADriverHelp::GetPreDowloadSoftPath(const std::string& fileName) {
    basalt::WriteDebugLog("begin Tfrm_CADriverHelp.GetPreDowloadSoftPath ");
    std::string result;
    std::string ini = winsys::SystemDrive() + "\\Corvane\\Common\\installpath.ini";
    if (!winsys::FileExists(ini)) {
        basalt::WriteDebugLog("未找到文件[" + ini + "]");
    } else {
        std::string dir = winsys::IniFile(winsys::ToNativePath(ini)).ReadString("07770100010000", "DownloadDir", "");
        if (dir.empty()) {
            basalt::WriteDebugLog("ReadIniValueStr 失败 Sec:[07770100010000],Ident:[DownloadDir], Path:[" + ini + "]");
        } else {
            // A folder D:\Down and a file a.exe give D:\Down\a.exe, and a folder already ending in
            // either slash is kept as it is. dir is not empty here, which back() needs.
            if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
            result = dir + fileName;
        }
    }
    basalt::WriteDebugLog("end Tfrm_CADriverHelp.GetPreDowloadSoftPath");
    return result;
}

// Returns true when the user was told about a file on disk, or else what the opener returned.
// LastAction starts with "path:" in the first case and "open:" in the second, and is set before
// the message box or the opener runs.
bool Tfrm_CADriverHelp::DoRunCADriver(const std::string& fileName, const std::string& address) {
    basalt::WriteDebugLog("begin Tfrm_CADriverHelp.DoRunCADriver ");
    bool ok = false;
    std::string path = GetPreDowloadSoftPath(fileName);
    basalt::WriteDebugLog(" Tfrm_CADriverHelp.DoRunCADriver RunExepath:[" + path + "]");
    if (!path.empty() && winsys::FileExists(path)) {
        // A downloaded installer is a Windows program: it is shown, not run.
        LastAction = "path:" + winsys::ToNativePath(path);
        QMessageBox::information(this, QStringLiteral("CA校验提示"),
                                 QString::fromUtf8("CA驱动安装程序已下载到：\n%1\n请按设备说明完成驱动安装。")
                                     .arg(QString::fromStdString(winsys::ToNativePath(path))));
        ok = true;
    } else {
        LastAction = "open:" + address;
        ok = UrlOpener()(address);
    }
    basalt::WriteDebugLog("end Tfrm_CADriverHelp.DoRunCADriver");
    return ok;
}

// The replacement must be callable: DoRunCADriver invokes it without testing for an empty
// function.
void SetCaUrlOpener(std::function<bool(const std::string& url)> opener) { UrlOpener() = std::move(opener); }

int ShowCANotice() {
    std::unique_ptr<Tfrm_CANotice> dlg(new Tfrm_CANotice());
    dlg->exec();
    // Answer has to be read here, while the unique_ptr still owns the dialog.
    return dlg->Answer;
}

// A standard exception from building or running the dialog is logged and turned into false, the
// same result as dismissing it, so it does not reach the CA check.
bool ShowCADriverHelpFrm() {
    basalt::WriteDebugLog("begin ShowCADriverHelpFrm ");
    bool ok = false;
    try {
        std::unique_ptr<Tfrm_CADriverHelp> dlg(new Tfrm_CADriverHelp());
        ok = dlg->exec() == QDialog::Accepted;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("ShowCADriverHelpFrm err :") + e.what());
    }
    basalt::WriteDebugLog("end ShowCADriverHelpFrm");
    return ok;
}

namespace {
// The closing 4 is the minimum length that the prompt text promises; change the two together.
bool AskNewPin(std::string& pin) {
    return ShowInputDlg("修改CA密码", "请输入新的CA证书密码（至少4位）", pin, true, false, 4);
}
}  // namespace

void InstallCaDialogs() {
    TCaUserInterface ui;
    ui.showNotice = [] { return ShowCANotice(); };
    ui.showDriverHelp = [] { return ShowCADriverHelpFrm(); };
    ui.promptPin = [](const std::string& title, const std::string& prompt, std::string& pin) {
        return ShowInputDlg(title, prompt, pin, true, false, 4);
    };
    // The server question can take a while: the portal's status window says so.
    ui.splashStatus = [](const std::string& text) { basalt::SplashStatus(text); };
    ui.closeSplash = [] { basalt::CloseSplash(); };
    // ui is moved from here, so callbacks have to be set above this line. The change-PIN prompt
    // belongs to the device code and not to TCaUserInterface, hence its own registration.
    SetCaUserInterface(std::move(ui));
    ca::SetChangePinPrompt(&AskNewPin);
}

}  // namespace keelhub
