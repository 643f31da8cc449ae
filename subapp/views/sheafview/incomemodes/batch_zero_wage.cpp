// The batch zero-wage dialog and its entry ShowBatchZeroWage.
#include "subapp/views/sheafview/incomemodes/batch_zero_wage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <exception>

#include "contracts/services/nsr_declare.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"

namespace sheafview::incomemodes {

namespace {

// Loads of more than this many taxpayers show a progress window: 100 load without one, 101 with
// one.
constexpr int kProgressAbove = 100;

// The dialog's rows through the taxpayer (GH, XM) and the dialog (GXFS, YY).
class TZeroWageValueObject : public viewfw::TPropValueBase {
public:
    // Keeps a plain pointer to the dialog and reads its rows on demand, so it must not be used
    // once the dialog is gone.
    explicit TZeroWageValueObject(const TFrmPLGXZero* owner) : owner_(owner) {}
    // The grid knows its rows only as business objects, so the matching TRow is searched first. A
    // row that is no longer loaded, or a property that is not one of the four, gives an empty
    // value.
    viewfw::TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& prop) override {
        const TFrmPLGXZero::TRow* r = owner_->RowOf(row);
        if (!r) return {};
        if (prop == "GXFS") return r->gxfs;
        if (prop == "YY") return r->yy;
        if (prop == "GH") return r->nsr->GetGH();
        if (prop == "XM") return r->nsr->GetXM();
        return {};
    }
    // The grid only displays these rows, so writing a value back does nothing.
    void SetPropValue(svc::IBusinessObject*, const std::string&, const viewfw::TPropVariant&) override {}

private:
    const TFrmPLGXZero* owner_;
};

// The current income month, or an empty string when there is no declaration info.
std::string CurrentSdyf() {
    auto sb = globalvars::GetGlobalVars()->GetSBInfo();
    return sb ? sb->GetSDYF() : std::string();
}

}  // namespace

// Builds the controls and the empty grid; the rows come later through Execute. The manager is kept
// for generating the zero wages.
TFrmPLGXZero::TFrmPLGXZero(svc::ITaxItemManager* manager)
    : viewfw::Tfrm_DKDJCustomDlg(nullptr), manager_(manager) {
    setObjectName(QStringLiteral("FrmPLGXZero"));
    setWindowTitle(QStringLiteral("批量更新零工资"));
    SetSysTitle(QStringLiteral("批量更新零工资"));
    SetClientSize(620, 420);
    RealignBody();
    auto* hint = new QLabel(pnlDlgClient);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);
    hint->setText(QStringLiteral("温馨提示：\n【无收入】：是指工资及其他收入都没有填写的人员。\n"
                                 "【无工资】：是指填写过工资以外的其他所得，如劳务报酬等。"));
    hint->setGeometry(10, 4, 600, 60);
    pnl_Data = new kit::TPlovaPanel(pnlDlgClient);
    pnl_Data->setObjectName(QStringLiteral("pnl_Data"));
    pnl_Data->setGeometry(10, 68, 600, 300);
    chkNoSalary = new viewfw::TITSCheckBox(pnl_bottom);
    chkNoSalary->setObjectName(QStringLiteral("chkNoSalary"));
    chkNoSalary->setText(QStringLiteral("无收入则处理为【非正常】"));
    // Must agree with the true that Execute passes to LoadData, otherwise the first proposals
    // would contradict the box. It is set before the click handler is connected, so nothing loads
    // here.
    chkNoSalary->setChecked(true);
    chkNoSalary->setGeometry(14, 14, 240, 24);
    // The clicked signal follows the user's click and is not sent by setChecked, so setting the
    // box in code does not reload the rows.
    connect(chkNoSalary, &QCheckBox::clicked, this, [this] { chkNoSalaryClick(); });
    btnQuery = new viewfw::TITSSpeedButton(pnl_bottom);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->SetCaption(QStringLiteral("更新"));
    btnQuery->setGeometry(420, 11, 80, 30);
    btnQuery->OnClick = [this](QObject*) { UpdateSelected(); };
    btnCancel = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("关闭"));
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->setGeometry(510, 11, 80, 30);
    btnCancel->OnClick = [this](QObject*) { done(QDialog::Rejected); };
    grid_ = std::make_unique<viewfw::TVSTGridViewer>(pnl_Data);
    grid_->Options.SetShowFooter(false);
    grid_->Options.SetSortable(false);
    // The ticks decide who is updated: UpdateSelected and chkNoSalaryClick both start from
    // GetCheckedData.
    grid_->Options.SetShowCheckBox(true);
    grid_->Options.SetShowSelectAll(true);
    grid_->SetValueObject(new TZeroWageValueObject(this));
    InitColumns();
}

// Members are destroyed in reverse order of declaration, so grid_ goes first, while the rows whose
// taxpayers it points to still exist.
TFrmPLGXZero::~TFrmPLGXZero() = default;

// Sets up five columns, of which the first has no property and no caption. The other property
// names must match those answered by TZeroWageValueObject::GetPropValue, or the column stays
// empty.
void TFrmPLGXZero::InitColumns() {
    struct TCol {
        const char *prop, *caption;
        int width;
        bool fixed;
    };
    static constexpr TCol kCols[] = {{"", "", 25, true},
                                     {"GXFS", "更新方式", 100, true},
                                     {"GH", "工号", 60, false},
                                     {"XM", "姓名", 80, false},
                                     {"YY", "原因", 260, false}};
    grid_->Columns.Clear();
    for (const TCol& c : kCols) {
        viewfw::TVSTColumn* column = grid_->Columns.Add();
        column->PropName = c.prop;
        column->Caption = c.caption;
        column->Width = c.width;
        column->Fixed = c.fixed;
        column->Alignment = 2;
        column->SortType = 3;
    }
    grid_->BuildGrid();
}

// Finds a row by the identity of its taxpayer object, not by its ID number. The pointer returned
// leads into rows_ and is invalid after the next LoadData, which clears that vector. Null means
// the object is not among the loaded rows.
const TFrmPLGXZero::TRow* TFrmPLGXZero::RowOf(svc::IBusinessObject* row) const {
    for (const TRow& r : rows_)
        if (static_cast<svc::IBusinessObject*>(r.nsr.get()) == row) return &r;
    return nullptr;
}

bool TFrmPLGXZero::Execute(svc::INsrItems* taxpayers) {
    try {
        // The list is kept because a click on the box loads the rows again from it.
        taxpayers_ = taxpayers;
        LoadData(true);
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmPLGXZero.Execute]") + e.what());
        return false;
    }
}

// Builds the rows anew from taxpayers_ and proposes an update for each, depending on whether the
// month has any income. A failure is logged and not passed on, and the code after the try block
// still closes the progress window and ends the grid update.
void TFrmPLGXZero::LoadData(bool noIncomeAbnormal) {
    svc::Ref<svc::IProgressView> progress;
    grid_->BeginUpdate();
    try {
        rows_.clear();
        grid_->DataList.clear();
        // Without a taxpayer list the loop does not run and the grid ends up empty.
        const int n = taxpayers_ ? taxpayers_->GetCount() : 0;
        if (n > kProgressAbove) {
            progress = UI()->NewProgressView();
            progress->Show("正在加载数据请稍后...", n, "进度");
        }
        auto batch = svc::QueryIntf<svc::ITaxNsrBatch>(nsraccess::TaxNsrManager());
        const std::string sdyf = CurrentSdyf();
        rows_.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (progress) progress->SetPosition(i + 1);
            // The inner try keeps one bad taxpayer from ending the load: it is logged and left
            // out, and the loop goes on with the next.
            try {
                TRow row;
                row.nsr = taxpayers_->GetNsrItem(i);
                if (!row.nsr) continue;
                // Without the batch interface nothing can be looked up, and the taxpayer counts as
                // having no income.
                const bool anyIncome = batch && batch->CheckExistMxData(row.nsr.get(), sdyf);
                row.kind = anyIncome ? 1 : 2;
                row.yy = anyIncome ? "无工资正常雇员" : "无收入正常雇员";
                // Only a taxpayer without income can be proposed as abnormal, and only with the
                // box ticked. Kind 2 with the box unticked gets the zero wage, and kind 1 gets it
                // in both cases.
                row.gxfs = noIncomeAbnormal && row.kind == 2 ? kAbnormalMode : kZeroWageMode;
                rows_.push_back(std::move(row));
            } catch (const std::exception& e) {
                svcbase::LogMessage(std::string("[TFrmPLGXZero.NewNodeData]") + e.what());
            }
        }
        // DataList takes plain pointers while rows_ holds the references that keep the taxpayers
        // alive, which is why the two are cleared and filled together.
        for (TRow& r : rows_) grid_->DataList.push_back(r.nsr.get());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmPLGXZero.LoadData]") + e.what());
    }
    if (progress) progress->Close();
    grid_->EndUpdate();
    grid_->ShowData();
}

// The index counts the rows as the tree shows them. An index without a node changes nothing.
void TFrmPLGXZero::SetRowChecked(int index, bool checked) {
    viewfw::TVSTStringTree* tree = grid_->vstMain();
    if (viewfw::TVSTNode* node = tree->VisibleRow(index))
        tree->SetCheckState(node, checked ? Qt::Checked : Qt::Unchecked);
}

// Only sets ticks and never removes one, so it is meant to run on freshly loaded rows. A null list
// leaves the grid as it is.
void TFrmPLGXZero::SetNodeChecked(svc::INsrItems* remembered) {
    try {
        if (!remembered) return;
        viewfw::TVSTStringTree* tree = grid_->vstMain();
        for (viewfw::TVSTNode* node = tree->GetFirst(); node; node = tree->GetNextSibling(node)) {
            const TRow* r = RowOf(viewfw::RowOf(node));
            // An index of 0 or more means the taxpayer was found in the remembered list.
            if (r && remembered->IndexOfZZLXZZHM(r->nsr->GetZZLX(), r->nsr->GetZZHM()) >= 0)
                tree->SetCheckState(node, Qt::Checked);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmPLGXZero.SetNodeChecked]") + e.what());
    }
}

// Reloads the rows because the box changes the proposed update, and carries the user's ticks
// across the reload.
void TFrmPLGXZero::chkNoSalaryClick() {
    auto manager = nsraccess::TaxNsrManager();
    if (!manager) return;
    remembered_ = manager->NewNsrItems();
    // The ticked taxpayers have to be collected before LoadData, which discards the rows and
    // rebuilds the grid.
    for (svc::IBusinessObject* row : grid_->GetCheckedData())
        if (const TRow* r = RowOf(row)) remembered_->Add(r->nsr.get());
    LoadData(chkNoSalary->isChecked());
    SetNodeChecked(remembered_.get());
    remembered_ = nullptr;
}

// Splits the ticked rows by the update they show, asks once for the whole number and passes both
// lists to ApplyZeroWage. It serves the button as well as the Enter key.
void TFrmPLGXZero::UpdateSelected() {
    svcbase::MethodTrace trace("TFrmPLGXZero.UpdateSelected");
    try {
        auto nsrManager = nsraccess::TaxNsrManager();
        if (!nsrManager) return;
        svc::Ref<svc::INsrItems> zeroWage = nsrManager->NewNsrItems(), abnormal = nsrManager->NewNsrItems();
        for (svc::IBusinessObject* row : grid_->GetCheckedData()) {
            const TRow* r = RowOf(row);
            if (!r) continue;
            (r->gxfs == kAbnormalMode ? abnormal : zeroWage)->Add(r->nsr.get());
        }
        // The question names both groups together: 3 zero wages and 2 abnormal markings ask about
        // 5 people.
        const int count = zeroWage->GetCount() + abnormal->GetCount();
        if (count == 0) {
            UI()->ShowMessage("请选择待更新人员");
            return;
        }
        // Any answer other than OK returns with the dialog still open and the ticks unchanged.
        if (UI()->ShowQuestion("确定对已选" + std::to_string(count) + "人进行工资更新？", svc::kQuestionOKCancel) !=
            svc::kAnswerOK)
            return;
        ApplyZeroWage(zeroWage.get(), abnormal.get());
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// The abnormal marking and the zero wages stand or fall together: when the
// generation fails, the taxpayers just marked abnormal get their former
// state back, so a failed update leaves nobody half handled.
void TFrmPLGXZero::ApplyZeroWage(svc::INsrItems* zeroWage, svc::INsrItems* abnormal) {
    svcbase::MethodTrace trace("TFrmPLGXZero.ApplyZeroWage");
    // May be null. The marking below then counts as failed, while zero wages alone can still be
    // generated, since they go through manager_.
    auto batch = svc::QueryIntf<svc::ITaxNsrBatch>(nsraccess::TaxNsrManager());
    // Groups the taxpayers by their present state, because PLXGSX writes one value for a whole
    // list. Two people in state 0 and one in state 2 make two groups, so restoring them takes two
    // calls.
    std::map<int, svc::Ref<svc::INsrItems>> formerStates;
    bool marked = false;
    if (chkNoSalary->isChecked() && abnormal->GetCount() > 0) {
        // The states must be read before the marking below overwrites them.
        for (int i = 0; i < abnormal->GetCount(); ++i) {
            svc::Ref<svc::INsrItem> nsr = abnormal->GetNsrItem(i);
            auto& group = formerStates[nsr->GetNSRZT()];
            if (!group) group = nsraccess::TaxNsrManager()->NewNsrItems();
            group->Add(nsr.get());
        }
        // Runs before the zero wages are generated, so a failure here can return at once with no
        // wage written.
        if (!batch || batch->PLXGSX(abnormal, "NSRZT", "1", 0, nullptr) != 0) {
            auto nsrManager = nsraccess::TaxNsrManager();
            viewfw::ShowErrorInfo("非正常人员更新", nsrManager ? nsrManager->GetLastError().get() : nullptr, "关闭");
            return;
        }
        marked = true;
    } else {
        // With the box unticked nobody is marked, so anyone still in the abnormal list gets a zero
        // wage and is not dropped.
        for (int i = 0; i < abnormal->GetCount(); ++i) zeroWage->Add(abnormal->GetNsrItem(i).get());
    }
    // Empty when the selection held only people to be marked abnormal; generating is then skipped.
    if (zeroWage->GetCount() > 0) {
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        const int result = manager_->GenerateZeroSRObjects(zeroWage, manager_->GetTaxItems().get(), progress.get(), "");
        // Closed before a possible error is shown, so the progress window does not stay up behind
        // the message.
        if (progress && progress->IsShowing()) progress->Close();
        if (result != 0) {
            // marked is true only after a successful call through batch, so batch cannot be null
            // in this loop.
            if (marked)
                for (auto& [state, group] : formerStates)
                    batch->PLXGSX(group.get(), "NSRZT", std::to_string(state), 0, nullptr);
            viewfw::ShowErrorInfo("零工资生成", manager_->GetLastError().get(), "关闭");
            return;
        }
    }
    // Reached only when no step failed. After a mixed selection both messages appear, one after
    // the other.
    if (marked) UI()->ShowMessage("更新无收入人员为非正常人员成功。");
    if (zeroWage->GetCount() > 0)
        UI()->ShowMessage("系统已根据纳税人基本信息生成了[" + CurrentSdyf() + "]月份的工资薪金数据，请检查！");
}

void TFrmPLGXZero::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // The focus is set once the show event has been handled and control is back in the event loop.
    // Passing this as context drops the call if the dialog is destroyed before that.
    QTimer::singleShot(0, this, [this] { grid_->vstMain()->setFocus(Qt::OtherFocusReason); });
}

// Enter starts the update from the keyboard and is not passed on, so the base dialog does not act
// on it as well. Other keys go to the base class.
void TFrmPLGXZero::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        UpdateSelected();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// The result tells whether loading went through, not whether the user updated anything: closing
// the dialog with 关闭 still gives true.
bool ShowBatchZeroWage(svc::ITaxItemManager* manager, svc::INsrItems* taxpayers) {
    svcbase::MethodTrace trace("ShowBatchZeroWage");
    auto dialog = std::make_unique<TFrmPLGXZero>(manager);
    const bool ok = dialog->Execute(taxpayers);
    if (ok) dialog->ShowModal();
    return ok;
}

}  // namespace sheafview::incomemodes
