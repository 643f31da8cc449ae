// The start-up notice and tip dialogs.
#include "subapp/views/pierdeck/forms/startup_notice_forms.h"

#include <QDesktopServices>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/pierdeck/startup_notices.h"

namespace pierdeck {
namespace {

// The label takes exactly the given rectangle and does not grow with its text, so a longer caption
// is cut off unless w is raised too. The parent widget owns it.
QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y, int w = 560, int h = 22) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// The "#" target leads nowhere: it only makes Qt draw a link and emit linkActivated, which the
// caller has to connect. adjustSize runs before the move so that geometry().right() is the real
// end of the caption, which Tfrm_JSTip uses to place the text behind it.
QLabel* AddLink(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption), parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setCursor(Qt::PointingHandCursor);
    l->adjustSize();
    l->move(x, y);
    return l;
}

// OnClick keeps a bare pointer to dlg, so bar has to belong to that same dialog. A click ends the
// modal loop through accept.
viewfw::TITSSpeedButton* AddButton(QWidget* bar, const QString& caption, int x, QDialog* dlg) {
    auto* b = new viewfw::TITSSpeedButton(bar);
    b->setObjectName(QStringLiteral("btnSave"));
    b->SetCaption(caption);
    b->setGeometry(x, 11, 80, 30);
    b->OnClick = [dlg](QObject*) { dlg->accept(); };
    return b;
}

// Reads a key of the "Tips" section, trimmed. A standard exception from the service or the read
// gives def, so a dialog being built still gets a text to show.
std::string Setting(const std::string& key, const std::string& def) {
    try {
        return winsys::Trim(globalvars::GetSubAppInfo()->ReadSysConfigFile("Tips", key, def));
    } catch (const std::exception&) {
        return def;
    }
}

// The announcement's picture: our own drawing of the notice number.
QPixmap AnnouncementPicture(int n) {
    // The size equals the 480 x 260 of imgNotice in Tfrm_OnlineTips, which shows the pixmap
    // unscaled; change both together.
    QPixmap pm(480, 260);
    pm.fill(QColor(0xF4, 0xF8, 0xFD));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x42, 0x85, 0xF4), 2));
    // The frame stays 6 from every edge: 6 + 468 = 474 of 480 across, 6 + 248 = 254 of 260 down.
    p.drawRoundedRect(QRectF(6, 6, 468, 248), 8, 8);
    p.setFont(kit::MakeFont("微软雅黑", 16, false, true));
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRect(0, 40, 480, 40), Qt::AlignCenter, QStringLiteral("江苏公告"));
    p.setFont(kit::MakeFont("微软雅黑", 11));
    p.drawText(QRect(30, 100, 420, 120), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("请按主管税务机关的安排办理扣缴申报（第%1批）。").arg(n));
    return pm;
}

}  // namespace

std::string TipAddress(const std::string& key, const std::string& def) {
    const std::string url = Setting(key, def);
    if (!winsys::StartsText("http://", url) && !winsys::StartsText("https://", url)) return {};
    return url;
}

void OpenTipAddress(const std::string& key, const std::string& def) {
    const std::string url = TipAddress(key, def);
    if (url.empty()) {
        // The user sees no message in this case; the log names the key to correct in the
        // configuration.
        svcbase::LogMessage("[OpenTipAddress]" + key + "不是网页地址，未打开。");
        return;
    }
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

// ---- TfrmNotice ----

TfrmNotice::TfrmNotice(const QPixmap& picture, QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frmNotice"));
    setWindowTitle(QStringLiteral("通知公告"));
    SetSysTitle(QStringLiteral("通知公告"));
    pnl_bottom->hide();
    // The dialog takes the picture's size under its title bar.
    SetClientSize(picture.width(), pnl_Titile->height() + picture.height());
    // Runs between setting the size and placing things by it: the centring below reads
    // pnl_Titile->width(), which has to be the final width by then.
    RealignBody();
    imgMain = new QLabel(pnl_client);
    imgMain->setObjectName(QStringLiteral("imgMain"));
    imgMain->setPixmap(picture);
    imgMain->setGeometry(0, 0, picture.width(), picture.height());
    // The title's icon and text in the middle of the title bar, 5 apart.
    const int textWidth = lblSysTitle->fontMetrics().horizontalAdvance(lblSysTitle->text());
    const int iconWidth = btn_SysTitile->width();
    // With a bar 400 wide, an icon of 20 and a text of 64, left is (400 - 20 - 5 - 64) / 2 = 155,
    // so the text starts at 180.
    const int left = (pnl_Titile->width() - iconWidth - 5 - textWidth) / 2;
    // A picture narrower than icon and text makes left negative; the icon then starts at 0 and the
    // text runs off on the right instead.
    btn_SysTitile->move(std::max(0, left), btn_SysTitile->y());
    lblSysTitle->move(btn_SysTitile->x() + iconWidth + 5, lblSysTitle->y());
}

// Goes from the cheapest check to the dearest: no Notice.xml ends it silently, then the notice
// must be due, and only then is the picture loaded. Standard exceptions are logged and go no
// further, so a broken notice does not stop the caller's start.
void ShowStartupNotice() {
    svcbase::MethodTrace trace("ShowStartupNotice");
    try {
        // Nothing is put between the two parts, so GetPath has to end with a separator. The folder
        // keeps its backslashes for the log and is converted at each file access.
        const std::string folder = globalvars::GetSubAppInfo()->GetPath() + "Startup\\Notice\\";
        const std::string file = winsys::ToNativePath(folder + "Notice.xml");
        if (!winsys::FileExists(file)) return;
        auto pm = globalvars::GetPlatformManager();
        // The values are matched by position, so their order must follow the fields of
        // TNoticeContext.
        TNoticeContext context{pm->GetCurrentXZQHDM(), pm->GetStateFlag(), pm->GetRunMode(), svcbase::Now()};
        if (!StartupNoticeDue(file, context)) return;
        QPixmap picture(QString::fromStdString(winsys::ToNativePath(folder + "Notice.png")));
        // isNull covers a missing file as well as one Qt cannot decode. The dialog takes its size
        // from the picture, so it must not be built without one.
        if (picture.isNull()) {
            svcbase::LogMessage("[ShowStartupNotice]通知图片不存在：" + folder + "Notice.png");
            return;
        }
        std::unique_ptr<TfrmNotice> dlg(new TfrmNotice(picture));
        dlg->ShowModal();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowStartupNotice]") + e.what());
    }
}

// ---- Tfrm_OnlineTips ----

Tfrm_OnlineTips::Tfrm_OnlineTips(int picture, QWidget* owner) : Tfrm_CustomDlgEx(owner), picture_(picture) {
    setObjectName(QStringLiteral("frm_OnlineTips"));
    setWindowTitle(QStringLiteral("江苏公告"));
    resize(500, 330);
    imgNotice = new QLabel(this);
    imgNotice->setObjectName(QStringLiteral("imgNotice"));
    imgNotice->setGeometry(10, 6, 480, 260);
    imgNotice->setPixmap(AnnouncementPicture(picture));
    Shape1->setGeometry(0, 272, 500, 1);
    sBtnClose->hide();
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->resize(80, 28);
    // The width was set to 500 above, so the button lands at (500 - 80) / 2 = 210.
    btnOk->move((width() - btnOk->width()) / 2, 288);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// OnlineTipPicture picks the notice number from the tax office and the current time, 0 meaning
// none. The result tells whether a notice was shown, not how it was closed.
int ShowOnlineTips(QWidget* owner, const std::string& taxOfficeCode) {
    const int picture = OnlineTipPicture(taxOfficeCode, svcbase::Now());
    if (picture == 0) return 0;
    std::unique_ptr<Tfrm_OnlineTips> dlg(new Tfrm_OnlineTips(picture, owner));
    dlg->exec();
    return 1;
}

// ---- Tfrm_SHCAOverdue ----

Tfrm_SHCAOverdue::Tfrm_SHCAOverdue(const std::string& expiryDate, QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_SHCAOverdue"));
    setWindowTitle(QStringLiteral("过期提醒"));
    SetSysTitle(QStringLiteral("过期提醒"));
    SetClientSize(620, 330);
    RealignBody();
    QWidget* b = pnl_client;
    AddLabel(b, QStringLiteral("您的CA证书已于"), 24, 14, 110);
    // The sentence is split over three labels so that the date alone can be red. Their positions
    // are fixed: the date takes 134 to 264 and the next part starts at 266, so a longer date text
    // needs both changed.
    lblDate = AddLabel(b, QString::fromStdString(CAOverdueDateText(expiryDate)), 134, 14, 130);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate->setStyleSheet(QStringLiteral("color: #E53935;"));
    AddLabel(b, QStringLiteral("过期，请您及时更新CA证书。更新CA证书前"), 266, 14, 330);
    AddLabel(b, QStringLiteral("必须先完成获取反馈操作。"), 24, 38);
    AddLabel(b, QStringLiteral("纳税人可以按照以下方式进行过期证书的更新升级："), 24, 66);
    AddLabel(b, QStringLiteral("方式一：下载安装"), 24, 92, 120);
    Label6 = AddLink(b, "Label6", QStringLiteral("协卡助手"), 144, 92);
    AddLabel(b, QStringLiteral("，在线更新证书。"), 220, 92, 300);
    AddLabel(b, QStringLiteral("方式二：登录"), 24, 118, 100);
    Label9 = AddLink(b, "Label9", QStringLiteral("证书自助服务门户"), 124, 118);
    AddLabel(b, QStringLiteral("，办理证书更新。"), 260, 118, 300);
    AddLabel(b, QStringLiteral("方式三：前往"), 24, 144, 100);
    Label13 = AddLink(b, "Label13", QStringLiteral("CA服务窗口地址"), 124, 144);
    AddLabel(b, QStringLiteral("，现场办理。"), 250, 144, 300);
    AddLabel(b, QStringLiteral("注意事项：请务必在更新证书前获取反馈，否则无法正常获取相关信息，建议尽量不要"), 24, 176);
    AddLabel(b, QStringLiteral("在申报期内更新。"), 24, 200);
    AddLabel(b, QString::fromStdString("咨询电话：" + Setting("CAHotline", "12366")), 24, 232);
    btnSave = AddButton(pnl_bottom, QStringLiteral("知道了"), 520, this);
    // The address is read at the click, not when the dialog is built. With this as context, the
    // connection ends with the dialog.
    connect(Label6, &QLabel::linkActivated, this, [] { OpenTipAddress("CAHelperURL", "https://www.sheca.com/"); });
    connect(Label9, &QLabel::linkActivated, this, [] { OpenTipAddress("CASelfServiceURL", "https://www.sheca.com/"); });
    connect(Label13, &QLabel::linkActivated, this, [] { OpenTipAddress("CAServiceWindowsURL", "https://www.sheca.com/"); });
}

void Tfrm_SHCAOverdue::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    // The reminder comes to the front of the desktop.
    if (isMinimized()) showNormal();
    // raise only changes the stacking order; activateWindow asks for the keyboard as well, which
    // the desktop may refuse.
    raise();
    activateWindow();
    // btnSave is set at the end of the constructor, so the dialog must not be shown from inside
    // it.
    btnSave->setFocus();
}

// Returns true once the dialog is closed, in whatever way that happened.
bool ShowCAOverdue(const std::string& expiryDate) {
    std::unique_ptr<Tfrm_SHCAOverdue> dlg(new Tfrm_SHCAOverdue(expiryDate));
    dlg->ShowModal();
    return true;
}

// ---- TFrmFBMBACancelHint ----

TFrmFBMBACancelHint::TFrmFBMBACancelHint(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("FrmFBMBACancelHint"));
    setWindowTitle(QStringLiteral("重要提醒"));
    SetSysTitle(QStringLiteral("重要提醒"));
    SetClientSize(460, 200);
    RealignBody();
    QWidget* b = pnl_client;
    AddLabel(b, QStringLiteral("尊敬的纳税人："), 24, 16, 400);
    AddLabel(b, QStringLiteral("您单位的“分部门申报功能”备案已失效，每个税款属期每"), 24, 44, 420);
    AddLabel(b, QStringLiteral("张申报表仅允许进行一次申报，请合理安排个税扣缴申报。"), 24, 68, 420);
    auto* again = AddLabel(b, QStringLiteral("若需要重新使用"), 24, 92, 110);
    // QRect::right() is left + width - 1, hence the + 1: the first label covers 24 to 133, this
    // one starts at 134 and the last at 244, ending within the 460 of the dialog.
    auto* marked = AddLabel(b, QStringLiteral("“分部门申报”"), again->geometry().right() + 1, 92, 110);
    marked->setStyleSheet(QStringLiteral("color: #E53935;"));
    AddLabel(b, QStringLiteral("，请至税局大厅重新备案。"), marked->geometry().right() + 1, 92, 200);
    btnSave = AddButton(pnl_bottom, QStringLiteral("确定"), 360, this);
}

void ShowFBMBACancelHint() {
    std::unique_ptr<TFrmFBMBACancelHint> dlg(new TFrmFBMBACancelHint());
    dlg->ShowModal();
}

// ---- Tfrm_JSTip ----

Tfrm_JSTip::Tfrm_JSTip(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_JSTip"));
    setWindowTitle(QStringLiteral("提示"));
    SetSysTitle(QStringLiteral("提示"));
    // Leaves btnSave as the dialog's visible way out.
    sbtn_Close->hide();
    SetClientSize(600, 230);
    RealignBody();
    QWidget* b = pnl_client;
    AddLabel(b, QStringLiteral("温馨提醒："), 24, 14);
    AddLabel(b, QStringLiteral("1、目前只有“飞天、大明、海泰、意源、中孚”等CA证书可使用。“中钞”牌CA已停止维"), 24, 40);
    auto* more = AddLabel(b, QStringLiteral("护，若您持有中钞CA，请您前往CA网点更换。CA详情请访问"), 24, 64, 420);
    // The line above is narrowed to 420 so that the link can follow it at 444. The text after the
    // link is placed by the link's measured width, so its caption can change freely.
    Label4 = AddLink(b, "Label4", QStringLiteral("CA官网"), more->geometry().right() + 1, 64);
    AddLabel(b, QStringLiteral("查阅。"), Label4->geometry().right() + 2, 64, 60);
    AddLabel(b, QString::fromStdString("如需帮助，请拨打咨询电话：" + Setting("JSCAHotline", "12366")), 24, 88);
    AddLabel(b, QStringLiteral("2、您也可以选择【网厅加密】方式。【网厅加密】方式下，请使用网厅密码进行纳税申报。"), 24, 112);
    btnSave = AddButton(pnl_bottom, QStringLiteral("确定"), 500, this);
    connect(Label4, &QLabel::linkActivated, this, [] { OpenTipAddress("JSCAInfoURL", "https://www.jsca.com.cn/"); });
}

// The result is false however the dialog was closed, so callers cannot take it as the user's
// answer.
bool ShowJSTip() {
    std::unique_ptr<Tfrm_JSTip> dlg(new Tfrm_JSTip());
    dlg->ShowModal();
    return false;
}

}  // namespace pierdeck
