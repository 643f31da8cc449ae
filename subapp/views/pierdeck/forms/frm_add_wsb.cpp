// The add-report-month dialog.
#include "subapp/views/pierdeck/forms/frm_add_wsb.h"

#include <QKeyEvent>
#include <algorithm>
#include <memory>

#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/custom_hint.h"
#include "subapp/views/pierdeck/add_report_month.h"

namespace pierdeck {
namespace {

// Runs the modal dialog that adds one report month. The constructor lays out the controls, fills
// the year and month lists and trims the height to the panels in use; confirming first checks that
// the month is not already declared and then adds it through AddReportMonth. The month to add is
// fixed at construction, so the lists do not change it. Refusals and failures are told through the
// UI service and leave the dialog open, and ShowAddReportMonth reads the report kind only after an
// accepted close.
void TellAddMonth(const std::string& text) {
    if (auto ui = globalvars::GetUIService()) ui->ShowMessage(text);
}

QStringList ToList(const std::vector<std::string>& items) {
    QStringList out;
    for (const auto& s : items) out << QString::fromStdString(s);
    return out;
}

}  // namespace

// Builds the controls at the full height first; the last part of the body shortens the dialog once
// the configuration is known.
Tfrm_AddWSB::Tfrm_AddWSB(const std::string& month, QWidget* owner) : Tfrm_DKDJCustomDlg(owner), month_(month) {
    setObjectName(QStringLiteral("frm_AddWSB"));
    setWindowTitle(QStringLiteral("新增申报数据"));
    SetSysTitle(QStringLiteral("新增申报数据"));
    // Tool tips show in the views' custom hint while the dialog lives.
    viewfw::TCustomHint::SetAppHintClass(true);
    SetClientSize(420, 206);
    RealignBody();
    QWidget* body = pnlDlgClient;

    lblQuestion = new QLabel(QStringLiteral("未找到当前月份的扣缴所得税信息，是否新增？"), body);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setGeometry(30, 24, 360, 24);

    // The year and month lists only enter the failure message: their panel
    // stays hidden (a sliver of it would show as two empty boxes).
    pnlYearMonth = new kit::TPlovaPanel(body);
    pnlYearMonth->setObjectName(QStringLiteral("pnlYearMonth"));
    pnlYearMonth->setGeometry(30, 54, 360, 1);
    pnlYearMonth->hide();
    cbbYear = new viewfw::TITSComboBox(pnlYearMonth);
    cbbYear->setObjectName(QStringLiteral("cbbYear"));
    cbbYear->setGeometry(0, 0, 100, 24);
    cbbMonth = new viewfw::TITSComboBox(pnlYearMonth);
    cbbMonth->setObjectName(QStringLiteral("cbbMonth"));
    cbbMonth->setGeometry(110, 0, 80, 24);

    pnlSBLX = new kit::TPlovaPanel(body);
    pnlSBLX->setObjectName(QStringLiteral("pnlSBLX"));
    pnlSBLX->setGeometry(30, 62, 360, 36);
    lblSBLX = new QLabel(QStringLiteral("申报类型："), pnlSBLX);
    lblSBLX->setObjectName(QStringLiteral("lblSBLX"));
    lblSBLX->setGeometry(0, 6, 72, 24);
    rbZCSB = new viewfw::TITSRadioButton(pnlSBLX);
    rbZCSB->setObjectName(QStringLiteral("rbZCSB"));
    rbZCSB->setText(QStringLiteral("正常申报"));
    rbZCSB->setToolTip(QStringLiteral("对历史未申报月份进行申报，申报结果会产生应征。"));
    rbZCSB->setGeometry(76, 6, 100, 24);
    rbBLSB = new viewfw::TITSRadioButton(pnlSBLX);
    rbBLSB->setObjectName(QStringLiteral("rbBLSB"));
    rbBLSB->setText(QStringLiteral("补录申报"));
    rbBLSB->setToolTip(QStringLiteral("对历史已汇总申报月份进行明细补录，申报结果不会产生应征。"));
    rbBLSB->setGeometry(186, 6, 100, 24);
    // Normal declaration is the default, which BtnConfirmClick turns into type 0.
    rbZCSB->SetChecked(true);

    pnlBBLB = new kit::TPlovaPanel(body);
    pnlBBLB->setObjectName(QStringLiteral("pnlBBLB"));
    pnlBBLB->setGeometry(30, 104, 360, 36);
    cbbBBLB = new viewfw::TITSComboBox(pnlBBLB);
    cbbBBLB->setObjectName(QStringLiteral("cbbBBLB"));
    cbbBBLB->setGeometry(76, 6, 200, 24);
    // Hidden, but still the source of ReportKind: its first entry is selected below and gives the
    // code used when confirming.
    cbbBBLB->hide();
    // Entries are added in table order, because ReportKind uses the selected index to look up the
    // code in the same table.
    for (const auto& k : kAddMonthReportKinds) cbbBBLB->addItem(QString::fromUtf8(k.caption));
    cbbBBLB->SetItemIndex(0);

    BtnConfirm = new viewfw::TITSSpeedButton(pnl_bottom);
    BtnConfirm->setObjectName(QStringLiteral("BtnConfirm"));
    BtnConfirm->SetCaption(QStringLiteral("确定"));
    BtnConfirm->setGeometry(220, 11, 80, 30);
    BtnConfirm->OnClick = [this](QObject*) { BtnConfirmClick(); };
    btnCancel = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setGeometry(310, 11, 80, 30);
    btnCancel->OnClick = [this](QObject*) { reject(); };

    // Years back from the month before the withholding month.
    try {
        auto gv = globalvars::GetGlobalVars();
        const std::string kjyf = gv->GetSBInfo()->GetKJYF();
        cbbYear->addItems(ToList(AddMonthYears(kjyf, gv->GetSysConfig()->GetBLYearCount())));
        cbbYear->setMaxVisibleItems(std::max(1, cbbYear->count()));
        cbbYear->SetItemIndex(0);
        cbbMonth->addItems(ToList(AddMonthMonths(kjyf, cbbYear->Text().toStdString())));
        cbbMonth->SetItemIndex(0);
        // Connected only after the first fill, so filling the year list here does not run
        // cbbYearChange and load the months twice.
        connect(cbbYear, &QComboBox::currentIndexChanged, this, [this] { cbbYearChange(); });
        // The declaration type is asked only with the tax bureau's system.
        int lose = pnlBBLB->height();
        // The report kind panel's 36 pixels always go, the type panel's 36 only when it is hidden:
        // the height is 206 - 36 = 170 with the type question and 206 - 72 = 134 without it.
        if (gv->GetSysConfig()->GetConnectedBIMS()) {
            pnlSBLX->show();
        } else {
            pnlSBLX->hide();
            lose += pnlSBLX->height();
        }
        pnlBBLB->hide();
        SetClientSize(420, 206 - lose);
        RealignBody();
    } catch (const std::exception& e) {
        // A failure while reading the configuration is only logged, and construction still
        // completes.
        svcbase::LogMessage(std::string("[Tfrm_AddWSB.FormCreate]") + e.what());
    }
}

// Pairs with the switch made in the constructor.
Tfrm_AddWSB::~Tfrm_AddWSB() { viewfw::TCustomHint::SetAppHintClass(false); }

// An index outside the three kinds, such as -1 for no selection, falls back to the first kind, so
// the result is always a code from the table.
std::string Tfrm_AddWSB::ReportKind() const {
    const int i = cbbBBLB->ItemIndex();
    return i >= 0 && i < 3 ? kAddMonthReportKinds[i].code : kAddMonthReportKinds[0].code;
}

void Tfrm_AddWSB::cbbYearChange() {
    try {
        const std::string kjyf = globalvars::GetSBInfo()->GetKJYF();
        // The old months are cleared before the new year's are added, because addItems appends;
        // the first month of the new list is then selected.
        cbbMonth->clear();
        cbbMonth->addItems(ToList(AddMonthMonths(kjyf, cbbYear->Text().toStdString())));
        cbbMonth->SetItemIndex(0);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_AddWSB.cbbYearChange]") + e.what());
    }
}

// Returns false with the dialog still open when the month is already declared or cannot be added;
// only success calls accept.
bool Tfrm_AddWSB::BtnConfirmClick() {
    svcbase::MethodTrace trace("Tfrm_AddWSB.BtnConfirmClick");
    const std::string month = month_, kind = ReportKind();
    if (provider_.MonthDeclared(month, kind)) {
        // Cuts the month by position, so "202403" is shown as 2024 and 03.
        TellAddMonth("存在新增" + month.substr(0, 4) + "年" + month.substr(4, 2) + "月的数据，无需再次新增！");
        return false;
    }
    // 3 stands for the supplementary declaration and 0 for the normal one. isVisible is false for
    // a hidden panel and also while the dialog itself is not shown, and the type is 0 in both
    // cases.
    const int type = pnlSBLX->isVisible() && rbBLSB->Checked() ? 3 : 0;
    std::string reason;
    auto ui = globalvars::GetUIService();
    // The progress view is optional: without a UI service a null pointer is passed. When the call
    // fails, reason supplies the end of the message.
    if (!AddReportMonth(month, kind, type, ui ? ui->GetProgressView().get() : nullptr, reason)) {
        TellAddMonth(cbbYear->Text().toStdString() + "年" + cbbMonth->Text().toStdString() + "月记录增加失败，原因：" + reason);
        return false;
    }
    accept();
    return true;
}

void Tfrm_AddWSB::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    // A widget in a hidden panel cannot usefully take the focus, so the confirm button gets it
    // when the type is not asked.
    if (pnlSBLX->isVisible()) rbZCSB->setFocus();
    else BtnConfirm->setFocus();
}

void Tfrm_AddWSB::keyPressEvent(QKeyEvent* e) {
    // Both Enter keys confirm, and returning here keeps the base dialog from handling the same key
    // again.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnConfirmClick();
        return;
    }
    Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Leaves reportKind untouched unless the month was added. The dialog must live until ReportKind
// has read its combo box, and is deleted on return.
bool ShowAddReportMonth(const std::string& month, std::string& reportKind) {
    std::unique_ptr<Tfrm_AddWSB> dlg(new Tfrm_AddWSB(month));
    const bool added = dlg->ShowModal() == QDialog::Accepted;
    if (added) reportKind = dlg->ReportKind();
    return added;
}

}  // namespace pierdeck
