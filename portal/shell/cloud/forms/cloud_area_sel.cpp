#include "portal/shell/cloud/forms/cloud_area_sel.h"

#include <QCloseEvent>
#include <QDate>

#include "platform/orvixlib/orvix_config.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"

namespace harrowport::cloud {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int px = 14,
                  bool boldRed = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(px);
    f.setBold(boldRed);
    l->setFont(f);
    if (boldRed) l->setStyleSheet(QStringLiteral("color:red;"));
    l->move(x, y);
    l->adjustSize();
    return l;
}

}  // namespace

Tf_CloudDataAreaSel::Tf_CloudDataAreaSel(QWidget* owner) : harrowport::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("f_CloudDataAreaSel"));
    setWindowTitle(QStringLiteral("云备份"));
    SetSysTitle(QString());
    SetClientSize(568, 308);
    RealignBody();
    sbtn_Close->hide();
    lbl_caption = MakeLabel(pnl_Titile, "lbl_caption", QStringLiteral("首次备份数据"), 40, 4, 22);
    lbl_caption->setStyleSheet(QStringLiteral("color:white;"));
    lblQYMC = MakeLabel(pnl_Titile, "lblQYMC", QString(), lbl_caption->geometry().right() + 12, 10, 16);
    lblQYMC->setStyleSheet(QStringLiteral("color:white;"));
    LumaskinLabel1 = MakeLabel(pnl_client, "LumaskinLabel1", QStringLiteral("请选择首次备份的数据范围："), 30, 24, 15);
    rdBakup12 = new QRadioButton(QStringLiteral("备份近12个月的数据（"), pnl_client);
    rdBakup12->setObjectName(QStringLiteral("rdBakup12"));
    rdBakup12->move(40, 66);
    rdBakup12->adjustSize();
    int x = rdBakup12->geometry().right() + 2;
    Label1 = MakeLabel(pnl_client, "Label1", QStringLiteral("耗时较短，但数据备份不全，如需备份12个月之前的数据，"), x, 70, 13, true);
    Label2 = MakeLabel(pnl_client, "Label2", QStringLiteral("需进入软件后手工备份"), x, 92, 13, true);
    Label3 = MakeLabel(pnl_client, "Label3", QStringLiteral(")"), Label2->geometry().right() + 2, 92, 13);
    rdBackupAll = new QRadioButton(QStringLiteral("备份全部数据（"), pnl_client);
    rdBackupAll->setObjectName(QStringLiteral("rdBackupAll"));
    rdBackupAll->move(40, 136);
    rdBackupAll->adjustSize();
    x = rdBackupAll->geometry().right() + 2;
    Label4 = MakeLabel(pnl_client, "Label4", QStringLiteral("备份耗时较长，请您耐心等待，备份所需时间与数据大小有关"), x, 140, 13, true);
    Label5 = MakeLabel(pnl_client, "Label5", QStringLiteral(")"), Label4->geometry().right() + 2, 140, 13);
    rdBakup12->setAutoExclusive(true);
    rdBackupAll->setAutoExclusive(true);
    btnEnter = new QPushButton(QStringLiteral("确定"), pnl_bottom);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnEnter->setGeometry(468, 10, 80, 30);
    btnEnter->setDefault(true);
    btnEnter->setAutoDefault(true);
    connect(btnEnter, &QPushButton::clicked, this, [this] { btnEnterClick(); });
}

void Tf_CloudDataAreaSel::btnEnterClick() {
    if (!rdBakup12->isChecked() && !rdBackupAll->isChecked()) {
        InfoBox("请选择首次备份的数据范围！");
        return;
    }
    closing_ = true;
    done(QDialog::Accepted);
}

void Tf_CloudDataAreaSel::reject() {
    if (closing_) Tfrm_CustomDlgNew::reject();
}

void Tf_CloudDataAreaSel::closeEvent(QCloseEvent* e) {
    if (!closing_) {
        e->ignore();
        return;
    }
    Tfrm_CustomDlgNew::closeEvent(e);
}

void Tf_CloudDataAreaSel::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    lblQYMC->setText(QString::fromStdString(CurrentCompanyName()));
    lblQYMC->adjustSize();
    rdBakup12->setFocus();
    winsys::PostMessage(Handle(), kCloudFrontMsg, 1, 1);
}

winsys::LRESULT Tf_CloudDataAreaSel::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloudFrontMsg) {
        BringToFront(this);
        return 0;
    }
    return Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

int AskFirstBackupRange(bool askingAllowed, const AreaSelEnv& env) {
    const std::string nsrsbh = CurrentTaxNumber();
    const std::string useDefault = orvix::GetSysConfigParam("SysCofig", "UseDefaultCloudBackupCfg", "0");
    if (useDefault == "1") {
        CloudLogLine("[" + nsrsbh +
                     (askingAllowed ? "]首次备份时当前配置为不需要用户选择备份范围，使用默认值；"
                                    : "]非首次备份时当前配置为不需要用户选择备份范围，使用默认值；"));
        return 13;
    }
    if (!askingAllowed) return 13;
    if (CurrentDjxh().empty()) {
        CloudLogLine("[" + nsrsbh + "]首次备份时当前企业为新建企业，不需要选择备份数据。");
        return 13;
    }
    Tf_CloudDataAreaSel dlg(kit::ApplicationWindow());
    const bool ok = dlg.ShowModal() == QDialog::Accepted;
    if (!ok) return 13;
    if (dlg.rdBackupAll->isChecked()) {
        CloudLogLine("[" + nsrsbh + "]首次备份，选择备份全部数据。");
        const int year = env.currentYear ? env.currentYear() : QDate::currentDate().year();
        return year > 2007 ? (year - 2007) * 12 : 12;
    }
    CloudLogLine("[" + nsrsbh + "]首次备份，选择备份近12个月数据。");
    return 13;
}

}  // namespace harrowport::cloud
