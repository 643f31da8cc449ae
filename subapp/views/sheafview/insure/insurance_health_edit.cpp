// The health insurance policy editor.
#include "subapp/views/sheafview/insure/insurance_health_edit.h"

#include <QDate>
#include <QKeyEvent>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/insure/insurance_health_list.h"
#include "subapp/views/sheafview/insure/insurance_support.h"

namespace sheafview::insure {

namespace {

// Edits the policies of one taxpayer of the health insurance list in up to five panels. TakeRow
// makes a working copy of the list's row, DataToView paints the panels from that copy, and
// ViewToData rebuilds the copy's policies from the panels. SaveData reads the panels back,
// verifies and saves the copy, and only then assigns it to the row. A text snapshot of the visible
// panels, taken by RefreshView and after a save, tells whether there are unsaved changes; closing
// and stepping to another row both ask FormCloseQuery first.
const QDate kHealthDayZero(1899, 12, 30);

QString HealthYuan(winsys::Currency v) { return QString::fromStdString(v.ToString(2)); }

// Text that does not parse as an amount counts as zero, so reading the panels back cannot fail on
// it.
winsys::Currency HealthMoneyOf(const viewfw::TITSEdit* e) {
    auto v = winsys::Currency::Parse(winsys::Trim(e->text().toStdString()));
    return v ? *v : winsys::Currency();
}

viewfw::TITSEdit* HealthEdit(QWidget* parent, const QString& name, int x, int width, bool amount) {
    auto* e = new viewfw::TITSEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, 8, width, 28);
    if (amount) {
        e->SetInputStyle(viewfw::ISNumber);
        e->SetDecimalLength(2);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Eleven characters hold at most 99999999.99: eight digits, the point and two decimals.
        e->setMaxLength(11);
        e->setText(QStringLiteral("0.00"));
    } else {
        e->setMaxLength(50);
    }
    // Enter is wanted for saving, see keyPressEvent, and not for moving to the next field.
    e->SetTabOnEnter(false);
    return e;
}

QLabel* HealthLabel(QWidget* parent, const QString& name, const char* text, int x, int width) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setGeometry(x, 8, width, 28);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

Tfrm_SYJKBXEditNew::Tfrm_SYJKBXEditNew(Tfrm_SYJKBXMain* list) : viewfw::Tfrm_DKDJCustomDlg(nullptr), list_(list) {
    setObjectName(QStringLiteral("frm_SYJKBXEditNew"));
    setWindowTitle(QStringLiteral("商业健康保险填写"));
    SetSysTitle(QStringLiteral("商业健康保险填写"));
    SetClientSize(1010, 232);
    RealignBody();
    // Without a list the manager comes from the service and the dialog is not locked; there is
    // then no row to take either, so copy_ stays empty.
    manager_ = list ? svc::Ref<svc::ISYJKBXManager>(list->Manager()) : svcbase::GetSYJKBXManager();
    locked_ = list && list->Locked();

    auto* pnlHeader = new QWidget(pnlDlgClient);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setGeometry(0, 0, 1010, 44);
    int x = 10;
    lblGH = NewHeaderValue(pnlHeader, x, "工号：", "lblGH", 80);
    lblXM = NewHeaderValue(pnlHeader, x, "姓名：", "lblXM", 90);
    lblZZLX = NewHeaderValue(pnlHeader, x, "证照类型：", "lblZZLX", 120);
    lblZZHM = NewHeaderValue(pnlHeader, x, "证照号码：", "lblZZHM", 170);
    lblTotalBF = NewHeaderValue(pnlHeader, x, "总商业健康保险费：", "lblTotalBF", 90);
    PNGImageButton1 = NewButton(pnlHeader, "PNGImageButton1", "添加保单", 90);
    PNGImageButton1->move(900, 8);
    PNGImageButton1->OnClick = [this](QObject*) { imgAdd1Click(); };

    for (int i = 0; i < kMaxPolicies; ++i) {
        TPolicyPanel& p = Panels[size_t(i)];
        const QString n = QString::number(i + 1);
        p.panel = new QWidget(pnlDlgClient);
        p.panel->setObjectName(QStringLiteral("pnlSYJKBX") + n);
        // The header takes the first 44 pixels and each panel the next 44, so panel 3 (i = 2)
        // starts at 44 + 88 = 132. The place is fixed; DataToView only shows, hides and fills
        // panels.
        p.panel->setGeometry(0, 44 + 44 * i, 1010, 44);
        p.lblSYSBM = HealthLabel(p.panel, QStringLiteral("lblSYSBM") + n, "税优识别码", 0, 80);
        p.edtSYSBM = HealthEdit(p.panel, QStringLiteral("edtSYSBM") + n, 84, 170, false);
        HealthLabel(p.panel, QStringLiteral("lblNDBF") + n, "年度保费", 258, 64);
        p.edtNDBF = HealthEdit(p.panel, QStringLiteral("edtNDBF") + n, 326, 90, true);
        HealthLabel(p.panel, QStringLiteral("lblYDBF") + n, "月度保费", 420, 64);
        p.edtYDBF = HealthEdit(p.panel, QStringLiteral("edtYDBF") + n, 488, 90, true);
        HealthLabel(p.panel, QStringLiteral("lblBQKCJE") + n, "本期扣除金额", 582, 88);
        p.edtBQKCJE = HealthEdit(p.panel, QStringLiteral("edtBQKCJE") + n, 674, 90, true);
        HealthLabel(p.panel, QStringLiteral("lblBDSXRQ") + n, "保单生效日期", 768, 88);
        p.dtpEdt_BDSXRQ = new viewfw::TgsLumaskinDateEdit(p.panel);
        p.dtpEdt_BDSXRQ->setObjectName(QStringLiteral("dtpEdt_BDSXRQ") + n);
        p.dtpEdt_BDSXRQ->SetDateFmt(QStringLiteral("yyyy-mm-dd"));
        p.dtpEdt_BDSXRQ->setGeometry(860, 8, 110, 28);
        if (i > 0) {
            // The first name is a filler for i = 0. Panel 1 gets no delete button, so one policy
            // line always remains, and its btnDec stays null, which SetReadOnlyView has to test.
            const char* names[] = {"", "btnAddDec2", "btnDec3", "btnDec4", "btnDec5"};
            p.btnDec = NewButton(p.panel, names[i], "删除", 34);
            p.btnDec->move(972, 8);
            // i is captured by value because the loop variable is gone when the button is clicked;
            // the handler takes the panel's number counted from 1.
            p.btnDec->OnClick = [this, i](QObject*) { imgDec2Click(i + 1); };
        }
        p.panel->hide();
    }

    PnlInfo = new QWidget(pnlDlgClient);
    PnlInfo->setObjectName(QStringLiteral("PnlInfo"));
    PnlInfo->setStyleSheet(QStringLiteral("background: #FFF4E5;"));
    lblWarn = new QLabel(PnlInfo);
    lblWarn->setObjectName(QStringLiteral("lblWarn"));
    lblWarn->setStyleSheet(QStringLiteral("color: #C00000;"));
    lblWarn->setGeometry(10, 0, 990, 28);
    PnlInfo->hide();

    btnPrev = NewButton(pnl_bottom, "btnPrev", "上一条", 80);
    btnNext = NewButton(pnl_bottom, "btnNext", "下一条", 80);
    btnSave = NewButton(pnl_bottom, "btnSave", "保存", 80);
    btnClose = NewButton(pnl_bottom, "btnClose", "关闭", 80);
    btnClose->SetButtonKind(viewfw::mbkCancel);
    PlaceBottomButtons(1010, {btnPrev, btnNext, btnSave, btnClose});
    btnPrev->OnClick = [this](QObject*) { btnPrevClick(); };
    btnNext->OnClick = [this](QObject*) { btnNextClick(); };
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnClose->OnClick = [this](QObject*) { btnCloseClick(); };

    TakeRow(list ? dynamic_cast<svc::ISYJKBXSummaryItem*>(list->FocusedRow()) : nullptr);
    hints_.ExchangeDlgControls("SYJKBX", this);
}

Tfrm_SYJKBXEditNew::~Tfrm_SYJKBXEditNew() = default;

// Keeps the row as the target of a later save and puts a separate copy beside it, so that edits
// given up never reach the list. A taxpayer without policies gets one blank policy in the copy,
// which gives the user a first panel to fill in.
void Tfrm_SYJKBXEditNew::TakeRow(svc::ISYJKBXSummaryItem* row) {
    row_ = svc::Ref<svc::ISYJKBXSummaryItem>(row);
    if (!row_ || !manager_) return;
    copy_ = manager_->NewSummaryItem(row_->GetNsrItem().get(), row_->GetBBLB());
    copy_->Assign(row_.get());
    if (copy_->GetItems()->GetCount() == 0) copy_->GetItems()->Add(manager_->NewItem().get());
}

int Tfrm_SYJKBXEditNew::VisiblePolicies() const {
    // isHidden tells what was explicitly hidden, whether or not the dialog is on screen yet.
    // isVisible would be false for every panel until the dialog is shown, and RefreshView already
    // takes its snapshot before that.
    int n = 0;
    for (const TPolicyPanel& p : Panels)
        if (!p.panel->isHidden()) ++n;
    return n;
}

// Repaints from the copy without renewing the snapshot. Adding and deleting a policy use this one,
// so that the changed number of panels still counts as unsaved.
void Tfrm_SYJKBXEditNew::RefreshPolicies() {
    if (locked_) SetReadOnlyView();
    viewfw::TVSTGridViewer* grid = list_ ? list_->Grid() : nullptr;
    btnPrev->setEnabled(ListHasRow(grid, false));
    btnNext->setEnabled(ListHasRow(grid, true));
    DataToView();
}

void Tfrm_SYJKBXEditNew::RefreshView() {
    RefreshPolicies();
    PnlInfo->hide();
    // Taken after the panels are filled, since the snapshot consists of the texts as they are
    // displayed.
    snapshot_ = GetSnapshot();
}

void Tfrm_SYJKBXEditNew::DataToView() {
    if (!copy_) return;
    svc::Ref<svc::INsrItem> person = copy_->GetNsrItem();
    lblGH->setText(person ? QString::fromStdString(person->GetGH()) : QString());
    lblXM->setText(person ? QString::fromStdString(person->GetXM()) : QString());
    lblZZHM->setText(person ? QString::fromStdString(person->GetZZHM()) : QString());
    lblZZLX->setText(person ? QString::fromStdString(DocumentTypeName(person->GetZZLX())) : QString());
    lblTotalBF->setText(HealthYuan(copy_->GetBXHJ()));
    // All panels are emptied and hidden first; otherwise a panel left over from a longer list
    // would be read back as a policy by ViewToData.
    for (TPolicyPanel& p : Panels) {
        p.edtSYSBM->clear();
        for (viewfw::TITSEdit* e : {p.edtNDBF, p.edtYDBF, p.edtBQKCJE}) e->setText(QStringLiteral("0.00"));
        p.dtpEdt_BDSXRQ->SetText(QString());
        p.panel->hide();
    }
    svc::Ref<svc::ISYJKBXItems> items = copy_->GetItems();
    const int n = std::min(items->GetCount(), int(kMaxPolicies));
    for (int i = 0; i < n; ++i) ShowPolicy(i, items->GetSYJKBXItem(i).get());
    const int shown = std::max(n, 1);
    // The warning strip lies directly under the last panel: with two policies at 44 + 88 = 132.
    PnlInfo->setGeometry(0, 44 + 44 * shown, 1010, 28);
    // One policy gives 44 + 188 = 232, the height set in the constructor; five give 408.
    resize(width(), 44 * n + 188);
    RealignBody();
}

void Tfrm_SYJKBXEditNew::ShowPolicy(int index, svc::ISYJKBXItem* policy) {
    TPolicyPanel& p = Panels[size_t(index)];
    p.panel->show();
    if (!policy) return;
    p.edtSYSBM->setText(QString::fromStdString(policy->GetSYSBM()));
    p.edtNDBF->setText(HealthYuan(policy->GetNDBF()));
    p.edtYDBF->setText(HealthYuan(policy->GetYDBF()));
    p.edtBQKCJE->setText(HealthYuan(policy->GetBQKCJE()));
    // Dates are kept as days since 30 December 1899, with 0 for no date: 45292 is 1 January 2024.
    // A fraction of a day is cut off.
    const double day = policy->GetBDSXRQ();
    if (day != 0)
        p.dtpEdt_BDSXRQ->SetDate(kHealthDayZero.addDays(qint64(day)));
    else
        p.dtpEdt_BDSXRQ->SetText(QString());
}

// Rebuilds the copy's policies from the visible panels, in panel order. The policies are new
// objects, so a field that is neither shown in a panel nor set below is not carried over; a new
// policy field has to be added here as well as in ShowPolicy.
void Tfrm_SYJKBXEditNew::ViewToData() {
    if (!copy_) return;
    svc::Ref<svc::ISYJKBXItems> items = copy_->GetItems();
    items->Clear();
    const std::string month = CurrentMonth();
    // Without the base functions the first and last day of the month are simply not set.
    auto funcs = viewfw::BaseFuncsOrNull();
    for (TPolicyPanel& p : Panels) {
        if (p.panel->isHidden()) continue;
        svc::Ref<svc::ISYJKBXItem> policy = manager_->NewItem();
        policy->SetNDBF(HealthMoneyOf(p.edtNDBF));
        policy->SetYDBF(HealthMoneyOf(p.edtYDBF));
        policy->SetBQKCJE(HealthMoneyOf(p.edtBQKCJE));
        policy->SetSYSBM(winsys::Trim(p.edtSYSBM->text().toStdString()));
        // An empty box is tested before the date is asked for; it becomes an invalid date, which
        // the next line stores as 0.
        const QDate date = p.dtpEdt_BDSXRQ->Text().trimmed().isEmpty() ? QDate() : p.dtpEdt_BDSXRQ->Date();
        policy->SetBDSXRQ(date.isValid() ? double(kHealthDayZero.daysTo(date)) : 0);
        policy->SetSDYF(month);
        policy->SetNsrItem(copy_->GetNsrItem().get());
        policy->SetBBLB(copy_->GetBBLB());
        if (funcs) {
            policy->SetQSRQ(funcs->FirstDayOfMonth(month));
            policy->SetZZRQ(funcs->LastDayOfMonth(month));
        }
        items->Add(policy.get());
    }
    // The totals are worked out last, when the list of policies is complete.
    copy_->CalcSYJKBXF();
}

// Joins the texts of the visible panels, a semicolon closing each panel. The comparison is by text
// and not by value, so 100 typed over 100.00 counts as a change, and so does an added panel that
// is still blank.
std::string Tfrm_SYJKBXEditNew::GetSnapshot() const {
    // The effective dates count too: a changed date alone would otherwise
    // be dropped without the unsaved-data question.
    std::string s;
    for (const TPolicyPanel& p : Panels) {
        if (p.panel->isHidden()) continue;
        if (!p.edtSYSBM->text().isEmpty()) s += p.edtSYSBM->text().toStdString();
        for (const viewfw::TITSEdit* e : {p.edtNDBF, p.edtYDBF, p.edtBQKCJE}) s += "|" + e->text().toStdString();
        s += "|" + p.dtpEdt_BDSXRQ->Text().toStdString() + ";";
    }
    return s;
}

// Finds the edit whose object name contains the field name; the names carry a prefix and the panel
// number, so NDBF matches edtNDBF1. The search runs panel by panel from the first, and null means
// that no edit belongs to the field.
viewfw::TITSEdit* Tfrm_SYJKBXEditNew::FindEditByField(const std::string& field) {
    if (field.empty()) return nullptr;
    const QString key = QString::fromStdString(field);
    for (const TPolicyPanel& p : Panels)
        for (viewfw::TITSEdit* e : {p.edtSYSBM, p.edtNDBF, p.edtYDBF, p.edtBQKCJE})
            if (e->objectName().contains(key)) return e;
    return nullptr;
}

// Checks the copy and not the panels, so ViewToData must have run before. On failure the manager's
// message appears in the warning strip and the focus goes to the edit of the reported field, if
// there is one.
bool Tfrm_SYJKBXEditNew::VerifyData() {
    std::string field;
    if (manager_->VerifyObject(copy_.get(), field, true)) {
        PnlInfo->hide();
        return true;
    }
    lblWarn->setText(QString::fromStdString(manager_->GetLastError()->GetErrorMsg()));
    PnlInfo->show();
    PnlInfo->raise();
    if (viewfw::TITSEdit* e = FindEditByField(field)) e->setFocus();
    return false;
}

// True only when the manager has stored the copy; FormCloseQuery passes the result on, so a failed
// check or save keeps the dialog on the present row.
bool Tfrm_SYJKBXEditNew::SaveData() {
    // A declared month is only shown.
    if (locked_ || !copy_) return false;
    ViewToData();
    if (!VerifyData()) return false;
    if (manager_->SaveObject(copy_.get(), "", nullptr) == 0) {
        Tell("保存成功。");
        // The list's row takes the new data only now, after the save has succeeded; then its total
        // is recalculated and the grid redrawn to show it.
        row_->Assign(copy_.get());
        row_->CalcSYJKBXF();
        if (list_ && list_->Grid()) list_->Grid()->vstMain()->update();
        return true;
    }
    // The manager's error is shown in full if it has a text, otherwise a plain failure message has
    // to do.
    svc::Ref<svc::IErrorInfo> error = manager_->GetLastError();
    if (error && !error->GetErrorMsg().empty())
        viewfw::ShowErrorInfo("保存结果", error.get(), "关闭");
    else
        Tell("保存失败");
    return false;
}

void Tfrm_SYJKBXEditNew::btnSaveClick() {
    // The saved state becomes the new basis for comparison, so closing afterwards asks nothing.
    // After a failed save the old snapshot stays and the question still comes.
    if (SaveData()) snapshot_ = GetSnapshot();
}

bool Tfrm_SYJKBXEditNew::FormCloseQuery() {
    if (locked_ || !IsChanged()) return true;
    // Answer 1 saves and goes on only if that succeeded, answer 2 goes on without saving, and any
    // other answer stays in the dialog.
    const int answer = AskUnsaved();
    if (answer == 1) return SaveData();
    return answer == 2;
}

// Leaves the present row by the same question as closing. If the list has no further row in that
// direction, the present copy is shown again.
void Tfrm_SYJKBXEditNew::Step(bool next) {
    if (!FormCloseQuery()) return;
    if (svc::IBusinessObject* row = StepListRow(list_ ? list_->Grid() : nullptr, next)) {
        TakeRow(dynamic_cast<svc::ISYJKBXSummaryItem*>(row));
        if (next) list_->setEnabled(true);
    }
    RefreshView();
}

void Tfrm_SYJKBXEditNew::btnPrevClick() { Step(false); }
void Tfrm_SYJKBXEditNew::btnNextClick() { Step(true); }

void Tfrm_SYJKBXEditNew::imgAdd1Click() {
    if (locked_) return;
    if (VisiblePolicies() >= kMaxPolicies) {
        Tell("添加失败，最多允许添加5条保单明细。");
        return;
    }
    // Repainting takes everything from the copy, so the typed texts must be read into it first or
    // they would be lost.
    ViewToData();
    copy_->GetItems()->Add(manager_->NewItem().get());
    RefreshPolicies();
}

void Tfrm_SYJKBXEditNew::imgDec2Click(int panel) {
    if (locked_ || panel < 2 || panel > kMaxPolicies) return;
    // What was typed since the last read-back stays in the other panels.
    ViewToData();
    svc::Ref<svc::ISYJKBXItems> items = copy_->GetItems();
    // ViewToData has just stored the visible panels in order, and these run from panel 1 without
    // gaps, so panel 3 is item 2. After the deletion the later policies move up one panel.
    if (panel - 1 < items->GetCount()) items->Delete(panel - 1);
    copy_->CalcSYJKBXF();
    RefreshPolicies();
}

// Nothing here is ever switched back: locked_ is set once in the constructor and holds for every
// row the dialog steps to.
void Tfrm_SYJKBXEditNew::SetReadOnlyView() {
    for (TPolicyPanel& p : Panels) {
        for (viewfw::TITSEdit* e : {p.edtSYSBM, p.edtNDBF, p.edtYDBF, p.edtBQKCJE}) e->setReadOnly(true);
        p.dtpEdt_BDSXRQ->SetReadOnly(true);
        if (p.btnDec) p.btnDec->setEnabled(false);
    }
    PNGImageButton1->setEnabled(false);
    btnSave->setEnabled(false);
}

void Tfrm_SYJKBXEditNew::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    PnlInfo->hide();
    if (locked_)
        btnClose->setFocus();
    else
        Panels[0].edtSYSBM->setFocus();
}

// The close button arrives here too, through btnCloseClick, so the unsaved-data question is asked
// in one place.
void Tfrm_SYJKBXEditNew::reject() {
    if (!FormCloseQuery()) return;
    viewfw::Tfrm_DKDJCustomDlg::reject();
}

void Tfrm_SYJKBXEditNew::keyPressEvent(QKeyEvent* e) {
    // Enter saves only while the save button is enabled; in a locked month the key goes to the
    // base dialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && btnSave->isEnabled()) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// The row edited is the list's focused one, which the constructor looks up. RefreshView must run
// before the dialog is shown, as it fills the panels and takes the first snapshot.
bool ShowSYJKBXEdit(Tfrm_SYJKBXMain* list, svc::ISYJKBXSummaryItem*) {
    auto* dialog = new Tfrm_SYJKBXEditNew(list);
    dialog->RefreshView();
    dialog->ShowModal();
    delete dialog;
    return true;
}

}  // namespace sheafview::insure
