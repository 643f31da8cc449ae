// The verification result list of an income list's failed rows.
#include "subapp/views/sheafview/incomemodes/tax_item_error_list.h"

#include <QKeyEvent>
#include <QTimer>
#include <exception>
#include <fstream>

#include "contracts/services/sb_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"

namespace sheafview::incomemodes {

namespace {

// Shared by the window title, the system title and the save dialog; ShowTaxItemErrors also puts it
// behind the item name and an underscore.
constexpr const char* kTitle = "纳税基础信息校验结果";

struct TErrorColumn {
    const char* prop;
    const char* caption;
    uint8_t alignment;
    int width;
};
// Columns appear in this order, after the hidden lead column that InitColumns adds. Alignment 1 is
// given to the two amounts and 0 to the texts. Each prop must be a name the grid's value object
// can resolve, because SaveErrorList reads the cells through it.
constexpr TErrorColumn kErrorColumns[] = {
    {"GH", "工号", 0, 70},      {"XM", "姓名", 0, 60},           {"SDXM", "所得项目", 0, 100},
    {"SRE", "收入额", 1, 65},   {"SJYNSE", "应补（退）税额", 1, 85}, {"ERRORMSG", "错误信息", 0, 500},
};

}  // namespace

// Builds the controls only. The columns and rows come from ShowRows, which has to run before the
// dialog is shown.
TFrmErrorTaxItemList::TFrmErrorTaxItemList(const std::string& itemName, svc::ITaxItemManager* manager,
                                           svc::ITaxItems* failedRows)
    : viewfw::Tfrm_DKDJCustomDlg(nullptr), itemName_(itemName), manager_(manager), rows_(failedRows) {
    setObjectName(QStringLiteral("FrmErrorTaxItemList"));
    setWindowTitle(QString::fromUtf8(kTitle));
    SetSysTitle(QString::fromUtf8(kTitle));
    SetClientSize(754, 395);
    RealignBody();
    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = new viewfw::TITSSpeedButton(pnl_bottom);
        b->setObjectName(QString::fromUtf8(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, 11, 80, 30);
        return b;
    };
    btnClear = button("btnClear", "清除", 480);
    sBtnSave = button("sBtnSave", "保存", 570);
    // Takes the same place as the close button (x 570), so only one of the two can be visible.
    sBtnSave->hide();
    ITSSpeedButton1 = button("ITSSpeedButton1", "关闭", 570);
    ITSSpeedButton1->SetButtonKind(viewfw::mbkCancel);
    btnClear->OnClick = [this](QObject*) { ClearErrorItems(); };
    sBtnSave->OnClick = [this](QObject*) { SaveErrorList(); };
    ITSSpeedButton1->OnClick = [this](QObject*) { done(QDialog::Rejected); };
    grid_ = std::make_unique<viewfw::TVSTGridViewer>(pnlDlgClient);
    grid_->Options.SetSortable(false);
    grid_->SetValueObject(new viewfw::TTaxItemBaseErrorValueObject());
    // The conditional binds weaker than ||, so either mode gives style 3 and only the absence of
    // both gives 2.
    grid_->ApplyStyle(viewfw::IsTavrin2Mode() || viewfw::IsTaxManagementMode() ? 3 : 2);
}

// Members are destroyed in reverse order, so grid_, which holds plain row pointers, goes before
// rows_, and both go before the base class part. Keep grid_ declared after rows_.
TFrmErrorTaxItemList::~TFrmErrorTaxItemList() = default;

void TFrmErrorTaxItemList::InitColumns() {
    try {
        // ShowRows comes through here again after a partial deletion; without the clearing, the
        // seven columns would become fourteen.
        grid_->Columns.Clear();
        // The lead column has neither caption nor property name, which is how SaveErrorList knows
        // to leave it out.
        viewfw::TVSTColumn* lead = grid_->Columns.Add();
        lead->Visible = false;
        lead->Fixed = true;
        for (const TErrorColumn& c : kErrorColumns) {
            viewfw::TVSTColumn* column = grid_->Columns.Add();
            column->PropName = c.prop;
            column->Caption = c.caption;
            column->Alignment = c.alignment;
            column->Width = c.width;
            // The conversion to std::string makes this a comparison of text; two const char* would
            // compare addresses.
            if (std::string(c.prop) == "GH") {
                column->Footer->SummaryType = 4;
                column->Footer->DisplayFormat = "记录数：0";
            }
        }
        grid_->BuildGrid();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmErrorTaxItemList.InitColumns]") + e.what());
    }
}

void TFrmErrorTaxItemList::ShowRows() {
    InitColumns();
    grid_->DataList.clear();
    // DataList takes plain pointers, so the rows must stay in rows_ as long as the grid shows
    // them. A null list gives an empty grid, and a null row is skipped.
    for (int i = 0; rows_ && i < rows_->GetCount(); ++i)
        if (svc::Ref<svc::ITaxItem> row = rows_->GetTaxItem(i)) grid_->DataList.push_back(row.get());
    grid_->ShowData();
}

void TFrmErrorTaxItemList::ClearErrorItems() {
    svcbase::MethodTrace trace("TFrmErrorTaxItemList.ClearErrorItems");
    try {
        // Any answer but yes leaves before a row or the database is touched.
        if (UI()->ShowQuestion("确定清除校验结果数据吗", svc::kQuestionYesNo) != svc::kAnswerYes) return;
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        // Empties the result mark of each row first, so that a "1" left by an earlier save cannot
        // be taken below for a deletion made now.
        for (int i = 0; rows_ && i < rows_->GetCount(); ++i)
            if (svc::Ref<svc::ITaxItem> row = rows_->GetTaxItem(i)) row->SetTagParam(svc::kTaxTagSaveResult, "");
        // Without a manager the result is -1, which ends at the check below with all rows kept.
        const int result = manager_ ? manager_->SaveObjects(rows_.get(), "SAVETYPE=DELETE;", progress.get()) : -1;
        if (progress && progress->IsShowing()) progress->Close();
        // Fetched after SaveObjects and shown even for result 0, since single rows may have failed
        // in a run that succeeded as a whole.
        svc::Ref<svc::IErrorInfo> errors = manager_ ? manager_->GetLastError() : svc::Ref<svc::IErrorInfo>();
        viewfw::ShowErrorInfo("删除结果", errors.get(), "关闭");
        if (result != 0) return;
        // The manager reports the rows it could not delete in its list and
        // still answers 0: those rows stay here, the deleted ones go (the
        // grid lets go of them first).
        grid_->DataList.clear();
        grid_->ShowData();
        // Runs from the end because Delete(i) moves the later rows down. With marks "1", "", "1"
        // it deletes 2, keeps 1, deletes 0, and cleared_ grows by 2. cleared_ is not reset between
        // runs, so it sums up repeated deletions.
        for (int i = rows_ ? rows_->GetCount() - 1 : -1; i >= 0; --i) {
            svc::Ref<svc::ITaxItem> row = rows_->GetTaxItem(i);
            if (row && row->GetTagParam(svc::kTaxTagSaveResult) == "1") {
                rows_->Delete(i);
                ++cleared_;
            }
        }
        if (!rows_ || rows_->GetCount() == 0) {
            done(QDialog::Accepted);
            return;
        }
        // Rebuilds the grid from the rows that are left, as its data was emptied before the
        // deletion.
        ShowRows();
        UI()->ShowMessage("有[" + std::to_string(rows_->GetCount()) + "]条数据未能清除，仍列在校验结果中。");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmErrorTaxItemList::SaveErrorList() {
    svcbase::MethodTrace trace("TFrmErrorTaxItemList.SaveErrorList");
    try {
        auto sb = globalvars::GetGlobalVars()->GetSBInfo();
        // Suggested file name: income month, underscore, window title, such as
        // "202402_正常工资薪金_纳税基础信息校验结果". Without declaration info it starts with the underscore.
        std::string path = (sb ? sb->GetSDYF() : std::string()) + "_" + S(windowTitle());
        if (!UI()->SaveFileDialog(kTitle, "文本文件（*.txt）|*.txt", ".txt", path)) return;
        if (grid_->DataList.empty()) return;
        std::string text;
        bool first = true;
        for (int c = 0; c < grid_->Columns.Count(); ++c) {
            const viewfw::TVSTColumn* column = grid_->Columns[c];
            // The heading skips columns by empty caption, the rows below by empty property name.
            // The two agree as long as a column has both or neither; otherwise the values would
            // shift against their headings.
            if (column->Caption.empty()) continue;
            text += (first ? "" : "\t") + column->Caption;
            first = false;
        }
        text += "\r\n";
        for (svc::IBusinessObject* row : grid_->DataList) {
            first = true;
            for (int c = 0; c < grid_->Columns.Count(); ++c) {
                const viewfw::TVSTColumn* column = grid_->Columns[c];
                if (column->PropName.empty()) continue;
                text += (first ? "" : "\t") +
                        viewfw::PropVariantText(grid_->ValueObject()->GetPropValue(row, column->PropName));
                first = false;
            }
            text += "\r\n";
        }
        // Binary mode keeps the "\r\n" written above as it is; text mode on Windows would turn it
        // into "\r\r\n".
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a write error that shows up only then is still caught by
        // the test below.
        out.close();
        if (!out) {
            UI()->ShowMessage("保存失败！");
            return;
        }
        UI()->ShowMessage("保存完成！");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmErrorTaxItemList::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // The zero timer sets the focus once control is back in the event loop, after the show
    // handling. With this as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { ITSSpeedButton1->setFocus(Qt::OtherFocusReason); });
}

void TFrmErrorTaxItemList::keyPressEvent(QKeyEvent* e) {
    // Return closes, the dialog's default action.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Serves the main Return key and the keypad's Enter. It returns without the base class,
        // which would otherwise handle the same key again.
        done(QDialog::Rejected);
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

bool ShowTaxItemErrors(const std::string& itemName, svc::ITaxItemManager* manager, svc::ITaxItems* failedRows,
                       int* cleared) {
    // Set before the early return, so the caller reads 0 when no dialog was shown.
    if (cleared) *cleared = 0;
    if (!failedRows || failedRows->GetCount() == 0) return false;
    svcbase::MethodTrace trace("ShowTaxItemErrors");
    auto dialog = std::make_unique<TFrmErrorTaxItemList>(itemName, manager, failedRows);
    // Replaces the constructor's plain title; SaveErrorList takes its suggested file name from
    // here.
    dialog->setWindowTitle(Q(itemName + "_" + kTitle));
    dialog->ShowRows();
    // The modal result is not used: after a partial deletion the user may still leave with the
    // close button, so only Cleared() tells whether rows went.
    dialog->ShowModal();
    if (cleared) *cleared = dialog->Cleared();
    return true;
}

}  // namespace sheafview::incomemodes
