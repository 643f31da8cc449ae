// The sending's tip, correction hint and automatic-feedback wait.
#include "subapp/views/echodesk/declare_tips.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QThread>
#include <algorithm>

#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/echodesk_services.h"

namespace echodesk {

namespace {

// Builds three modal dialogs shown around a sending, and the free functions that run them. The two
// reminders keep their "do not show again" choice in the user configuration under this section,
// and ShowDeclareTip and GZSBHintWanted read it back. ShowGZSBHintDialog does not look at the
// stored choice itself, so GZSBHintWanted has to be asked beforehand. The third dialog is a timed
// wait: a timer drives tmr1Timer, which widens the bar and closes the dialog once the percentage
// passes 99.
constexpr const char* kSection = "SysConfig";

viewfw::TITSSpeedButton* BottomButton(QWidget* parent, const char* name, const char* caption, int x) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->setGeometry(x, 11, 90, 30);
    return b;
}

viewfw::TITSCheckBox* NotAgain(QWidget* parent, const char* name) {
    auto* c = new viewfw::TITSCheckBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setText(QStringLiteral("不再提醒"));
    c->setGeometry(16, 15, 100, 22);
    return c;
}

// The reminder the clerk confirms: drawn, since its words are the picture.
QPixmap TipPicture() {
    // The size must match the label's 483 by 124 geometry in Tfrm_declareTip, or the picture is
    // cropped or leaves a gap. The text rectangle below keeps margins of 20 and 10 pixels: 483 -
    // 40 = 443 and 124 - 20 = 104.
    QPixmap pm(483, 124);
    pm.fill(QColor(0xFE, 0xFB, 0xF6));
    QPainter p(&pm);
    p.setPen(QColor(0x33, 0x33, 0x33));
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(QRect(20, 10, 443, 104), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("请确认本月申报数据准确无误：申报发送后，税务机关将按申报数据进行征收。"
                              "如数据有误，请先修改后再进行申报。"));
    return pm;
}

}  // namespace

Tfrm_declareTip::Tfrm_declareTip() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frm_declareTip"));
    setWindowTitle(QStringLiteral("重要提醒"));
    SetSysTitle(QStringLiteral("重要提醒"));
    SetClientSize(485, 227);
    RealignBody();
    auto* picture = new QLabel(pnlDlgClient);
    picture->setObjectName(QStringLiteral("imgTip"));
    picture->setPixmap(TipPicture());
    picture->setGeometry(1, 1, 483, 124);
    chkBztx = NotAgain(pnl_bottom, "chkBztx");
    btnOK = BottomButton(pnl_bottom, "btnOK", "继续申报", 280);
    btnClose = BottomButton(pnl_bottom, "btnClose", "取消申报", 380);
    btnClose->SetButtonKind(viewfw::mbkCancel);
    // The opt-out is written only when the clerk goes on; ticking the box and then cancelling
    // leaves the reminder switched on. Accepted is the result ShowDeclareTip turns into true.
    btnOK->OnClick = [this](QObject*) {
        if (chkBztx->isChecked()) SetUserValue(kSection, "SHDeclareTip", "0");
        done(QDialog::Accepted);
    };
    btnClose->OnClick = [this](QObject*) { done(QDialog::Rejected); };
}

Tfrm_GZSBHint::Tfrm_GZSBHint() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frm_GZSBHint"));
    setWindowTitle(QStringLiteral("重要提醒"));
    SetSysTitle(QStringLiteral("重要提醒"));
    SetClientSize(490, 189);
    RealignBody();
    auto* panel = new QLabel(pnlDlgClient);
    panel->setObjectName(QStringLiteral("pnlHint"));
    panel->setGeometry(15, 15, 460, 80);
    panel->setStyleSheet(QStringLiteral("QLabel#pnlHint{border:1px solid #F5D9A9;background:#FEFBF6;"
                                        "font-family:'微软雅黑';font-size:13px;padding-left:40px;}"));
    // The warning sign in the panel's left margin, before the two lines.
    imgWarn = new QLabel(panel);
    imgWarn->setObjectName(QStringLiteral("imgWarn"));
    imgWarn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    // (80 - 24) / 2 = 28 centres the icon in the 80-pixel panel. It ends at x = 34, so the style
    // sheet's 40-pixel left padding keeps the text clear of it.
    imgWarn->setGeometry(10, (80 - 24) / 2, 24, 24);
    panel->setWordWrap(true);
    panel->setText(QStringLiteral("您上次扣缴申报的应扣缴税额大于本次更正申报的应扣缴税额，若申\n"
                                  "报完成后存在应退税款，请至大厅办理退抵税业务。"));
    chkNotShow = NotAgain(pnl_bottom, "chkNotShow");
    btnSave = BottomButton(pnl_bottom, "btnSave", "确定", 385);
    btnSave->OnClick = [this](QObject*) { done(QDialog::Accepted); };
    // Saving on finished rather than in the button's handler stores the box whatever result the
    // dialog ends with. An unticked box writes "False", replacing an earlier "True".
    connect(this, &QDialog::finished, this, [this](int) {
        SetUserValue(kSection, "HideGZSBHint", chkNotShow->isChecked() ? "True" : "False");
    });
}

Tfrm_AutoFeedback::Tfrm_AutoFeedback(const std::string& code) : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frm_AutoFeedback"));
    setWindowTitle(QStringLiteral("自动获取反馈"));
    SetSysTitle(QStringLiteral("提示"));
    SetClientSize(527, 202);
    RealignBody();
    sbtn_Close->hide();
    auto* l1 = new QLabel(QStringLiteral("局端服务器处理结果如下："), pnlDlgClient);
    l1->setGeometry(20, 15, 480, 22);
    auto* l2 = new QLabel(QString::fromStdString("[" + code + "]") +
                              QStringLiteral("你发送的申报表税局已接收成功，正在为你获取申报结果。"),
                          pnlDlgClient);
    l2->setObjectName(QStringLiteral("lblAnswer"));
    l2->setGeometry(20, 40, 480, 22);
    auto* bar = new QWidget(pnlDlgClient);
    bar->setStyleSheet(QStringLiteral("background:white;"));
    bar->setGeometry(20, 75, 487, 40);
    imgProcessOuter = new QLabel(bar);
    imgProcessOuter->setObjectName(QStringLiteral("imgProcessOuter"));
    imgProcessOuter->setGeometry(10, 10, 367, 19);
    imgProcessOuter->setStyleSheet(QStringLiteral("background:#E6E6E6;border-radius:9px;"));
    imgProcessInner = new QLabel(bar);
    imgProcessInner->setObjectName(QStringLiteral("imgProcessInner"));
    // The inner bar starts at the outer one's position with no width; tmr1Timer changes only its
    // width, so the two must keep the same origin and height.
    imgProcessInner->setGeometry(10, 10, 0, 19);
    imgProcessInner->setStyleSheet(QStringLiteral("background:#367AB4;border-radius:9px;"));
    lbl3 = new QLabel(QStringLiteral("请稍后（0%）"), bar);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->setStyleSheet(QStringLiteral("color:#1B6FD8;"));
    lbl3->setGeometry(385, 10, 100, 19);
    auto config = globalvars::GetSysConfig();
    // total_ is the divisor in tmr1Timer, so it has to be set, and not zero, before the timer
    // starts. A missing configuration passes 0 to AutoFeedbackSeconds.
    total_ = AutoFeedbackSeconds(config ? config->GetAutoFeedbackTime() : 0);
    tmr1 = new QTimer(this);
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
    tmr1->start();
}

void Tfrm_AutoFeedback::tmr1Timer() {
    // Multiplying before dividing keeps the fraction: with total_ 10 and ticks_ 3, 3 * 367 / 10
    // gives 110 pixels. The 64-bit product cannot overflow, and the min below stops the bar at the
    // outer width.
    const int width = int(int64_t(ticks_) * imgProcessOuter->width() / total_);
    imgProcessInner->resize(std::min(width, imgProcessOuter->width()), imgProcessInner->height());
    const int percent = AutoFeedbackPercent(ticks_, total_);
    lbl3->setText(QStringLiteral("请稍后（") + QString::number(percent) + QStringLiteral("%）"));
    // The timer is stopped first so that no further tick reaches a dialog that is closing. done()
    // returns here, so the increment below still runs.
    if (percent > 99) {
        tmr1->stop();
        done(QDialog::Accepted);
    }
    // Counting after drawing makes the first tick show an empty bar; the full width is reached on
    // tick total_ + 1.
    ++ticks_;
}

bool ShowDeclareTip() {
    // The default is empty, not "0", so a missing configuration or a value never written shows the
    // tip.
    if (UserValue(kSection, "SHDeclareTip", "") == "0") return true;
    Tfrm_declareTip dlg;
    if (dlg.exec() != QDialog::Accepted) return false;
    QThread::msleep(100);
    return true;
}

void ShowGZSBHintDialog() {
    Tfrm_GZSBHint dlg;
    dlg.exec();
}

// A value never written reads as empty, so the hint is wanted by default.
bool GZSBHintWanted() { return !winsys::SameText(UserValue(kSection, "HideGZSBHint", ""), "True"); }

// The dialog's result is dropped: the caller cannot tell a completed wait from one that was broken
// off.
void ShowAutoFeedback(const std::string& code) {
    Tfrm_AutoFeedback dlg(code);
    dlg.exec();
}

}  // namespace echodesk
