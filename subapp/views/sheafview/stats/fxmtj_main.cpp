// The statistics by income item and tax rate: month checks, the manager's
// rows, print and export, and the Show export.
#include "subapp/views/sheafview/stats/fxmtj_main.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "contracts/services/error_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/stats/income_providers.h"

namespace sheafview::stats {

using query::Q;
using query::QueryUI;
using query::S;

namespace {

// Lets the user pick a range of income months and shows, prints or exports the totals the
// statistics manager computes for it. The month boxes are filled by a one-shot timer started at
// the first FormShow. DoQuery checks and normalizes the two months and, when the manager succeeds,
// keeps its result in items_, fills the tree from it and enables printing and export. DoPrint and
// DoExport work on items_, not on the month boxes or the tree, so a query has to succeed first.
// This pointer follows the view made last and turns null when that view is destroyed.
QPointer<TfrmFXMTJMain> g_fxmtjMain;

// Gives an empty text both for a missing manager and for one without error information.
std::string ManagerError(svc::ITaxRateStatManager* manager) {
    auto e = manager ? manager->GetLastError() : svc::Ref<svc::IErrorInfo>();
    return e ? e->GetErrorMsg() : std::string();
}

}  // namespace

TfrmFXMTJMain* FXMTJMainView() { return g_fxmtjMain.data(); }

TfrmFXMTJMain::TfrmFXMTJMain(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frmFXMTJMain"));
    setWindowTitle(QStringLiteral("分项目分税率统计"));
    // The widget is not visible yet, so Qt holds the resize event back until the show; resizeEvent
    // would otherwise reach LayoutGrid before vstInfoList exists.
    resize(1000, 600);
    QWidget* client = pnlClient;
    auto* label = new QLabel(QStringLiteral("所得月份："), client);
    label->setGeometry(10, 10, 80, 28);
    auto month = [client](const char* name, int x) {
        auto* c = new QComboBox(client);
        c->setObjectName(QString::fromLatin1(name));
        // Has to come before setValidator, which has no effect on a combo box without a line edit.
        // The validator only limits the typing; CheckIncomeMonth decides in DoQuery whether the
        // text is a month.
        c->setEditable(true);
        c->setGeometry(x, 10, 110, 28);
        // Digits only; months with "-" come from the list.
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}|[0-9]{4}-[0-9]{1,2}")), c));
        return c;
    };
    cbx_sdyfQ = month("cbx_sdyfQ", 92);
    auto* to = new QLabel(QStringLiteral("至"), client);
    to->setGeometry(206, 10, 20, 28);
    cbx_sdyfZ = month("cbx_sdyfZ", 228);
    auto button = [client](const char* name, const char* caption, int x) {
        auto* b = new viewfw::TITSSpeedButton(client);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, 10, 90, 28);
        return b;
    };
    btn4 = button("btn4", "查询", 350);
    btnDel = button("btnDel", "重置", 448);
    btnDel->SetButtonKind(viewfw::mbkCancel);
    btnPrintReplace = button("btnPrintReplace", "打印预览", 546);
    btnExportReplace = button("btnExportReplace", "导出 ", 644);
    btnPrintReplace->setEnabled(false);
    btnExportReplace->setEnabled(false);
    btn4->OnClick = [this](QObject*) {
        query::RecordQueryUse("0401010010", "查询统计-分项目分税率统计_查询");
        DoQuery();
    };
    btnDel->OnClick = [this](QObject*) { Reset(); };
    btnPrintReplace->OnClick = [this](QObject*) { DoPrint(); };
    btnExportReplace->OnClick = [this](QObject*) { DoExport(); };
    lblWXTS = new QLabel(QStringLiteral("温馨提示：该查询统计表仅能查询【已申报】数据。"), client);
    lblWXTS->setObjectName(QStringLiteral("lblWXTS"));
    lblWXTS->setGeometry(10, 46, 600, 24);
    vstInfoList = new QTreeWidget(client);
    vstInfoList->setObjectName(QStringLiteral("vstInfoList"));
    vstInfoList->setRootIsDecorated(false);
    vstInfoList->setAlternatingRowColors(true);
    vstInfoList->setHeaderLabels({QStringLiteral("税目"), QStringLiteral("纳税人数(人次)"), QStringLiteral("收入额"),
                                  QStringLiteral("扣除及减除项目合计"), QStringLiteral("应纳税所得额"),
                                  QStringLiteral("税款")});
    const int widths[] = {280, 110, 110, 130, 110, 110};
    for (int i = 0; i < 6; ++i) vstInfoList->setColumnWidth(i, widths[i]);
    LayoutGrid();
    tmLoading = new QTimer(this);
    tmLoading->setSingleShot(true);
    tmLoading->setInterval(200);
    connect(tmLoading, &QTimer::timeout, this, [this] {
        // An exception must not pass out of a slot into Qt's event loop, so a failed month load is
        // logged and goes no further.
        try {
            FillMonths();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TfrmFXMTJMain.tmLoadingTimer]") + e.what());
        }
    });
}

void TfrmFXMTJMain::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // The base class handles each show, but the focus and the month load belong to the first one
    // only, so a later show does not refill the boxes over the user's choice.
    if (shownOnce_) return;
    shownOnce_ = true;
    cbx_sdyfQ->setFocus(Qt::OtherFocusReason);
    tmLoading->start();
}

void TfrmFXMTJMain::FormClose() {
    viewfw::Tfrm_DKDJCustomForm::FormClose();
    viewfw::PostMainViewMessage(2);
}

void TfrmFXMTJMain::FillMonths() {
    const std::vector<std::string> months = query::DeclaredMonths();
    query::FillMonthBox(cbx_sdyfQ, months, "yyyy-mm");
    query::FillMonthBox(cbx_sdyfZ, months, "yyyy-mm");
}

// Two empty boxes are allowed and reach the manager as two empty texts; one empty box is refused,
// and so is an unreadable month or a reversed range. A refusal or failure returns before items_
// and the tree are touched, so the earlier result stays on show.
bool TfrmFXMTJMain::DoQuery() {
    auto ui = QueryUI();
    auto fail = [&ui](const std::string& message, QWidget* focus) {
        ui->ShowMessage(message);
        focus->setFocus(Qt::OtherFocusReason);
        return false;
    };
    const std::string from = winsys::Trim(S(cbx_sdyfQ->currentText()));
    const std::string to = winsys::Trim(S(cbx_sdyfZ->currentText()));
    if (from.empty() && !to.empty()) return fail("起始所得月份不能为空，请输入！", cbx_sdyfQ);
    if (to.empty() && !from.empty()) return fail("截止所得月份不能为空，请输入！", cbx_sdyfZ);
    std::string msg;
    if (!CheckIncomeMonth(from, msg)) return fail(msg, cbx_sdyfQ);
    if (!CheckIncomeMonth(to, msg)) return fail(msg, cbx_sdyfZ);
    // NormalizeIncomeMonth leaves its output alone for empty input, so both start out empty.
    // Otherwise they take the form yyyymm: 2024-1 and 202401 both give 202401. With that fixed
    // width the text comparison below follows time: 202312 sorts before 202401.
    std::string a, b;
    NormalizeIncomeMonth(from, false, a);
    NormalizeIncomeMonth(to, false, b);
    if (a > b) return fail("起始所得月份不能大于截止所得月份，请重新输入！", cbx_sdyfQ);
    auto manager = svcbase::GetTaxRateStatManager();
    if (!manager) {
        ui->ShowMessage("分项目分税率统计服务不可用。");
        return false;
    }
    svc::Ref<svc::ITaxRateStatItems> found;
    svc::Ref<svc::IProgressView> progress = ui->GetProgressView();
    if (manager->QueryObjects(found, a, progress.get(), 0, b) != 0) {
        // The progress view may be null. It is closed on both outcomes, and here ahead of the
        // message.
        if (progress) progress->Close();
        const std::string why = ManagerError(manager.get());
        if (!why.empty()) ui->ShowMessage(why);
        return false;
    }
    if (progress) progress->Close();
    // The grid's rows are cleared before the old list goes.
    vstInfoList->clear();
    items_ = found;
    btnPrintReplace->setEnabled(true);
    btnExportReplace->setEnabled(true);
    ShowRows();
    return true;
}

void TfrmFXMTJMain::ShowRows() {
    vstInfoList->clear();
    auto funcs = query::QueryFuncs();
    // The index -1 matches no row, so without a result nothing is coloured.
    const int marked = items_ ? items_->GetMarkedIndex(0) : -1;
    for (int i = 0; items_ && i < items_->GetCount(); ++i) {
        svc::Ref<svc::ITaxRateStatItem> r = items_->GetItem(i);
        auto* row = new QTreeWidgetItem(vstInfoList);
        row->setText(0, Q(r->GetName()));
        row->setText(1, Q(std::to_string(r->GetPersonTimes())));
        row->setText(2, Q(funcs->FormatMoney(r->GetIncome())));
        row->setText(3, Q(funcs->FormatMoney(r->GetDeductions())));
        row->setText(4, Q(funcs->FormatMoney(r->GetTaxableIncome())));
        row->setText(5, Q(funcs->FormatMoney(r->GetTax())));
        for (int c = 1; c < 6; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (i == marked)
            for (int c = 0; c < 6; ++c) row->setForeground(c, QBrush(Qt::blue));
    }
}

void TfrmFXMTJMain::DoPrint() {
    auto manager = svcbase::GetTaxRateStatManager();
    if (!manager || !items_) return;
    svc::Ref<svc::IProgressView> progress = QueryUI()->GetProgressView();
    if (manager->PrintObjects(items_.get(), progress.get()) != 0) QueryUI()->ShowMessage(ManagerError(manager.get()));
}

void TfrmFXMTJMain::DoExport() {
    auto ui = QueryUI();
    auto funcs = query::QueryFuncs();
    auto manager = svcbase::GetTaxRateStatManager();
    if (!manager || !items_) return;
    std::string file = "汇总表.xlsx";
    if (!ui->SaveFileDialog("导出", "Excel files (*.xlsx)|*.xlsx", "xlsx", file)) return;
    // Only a name without an extension is completed: 汇总表 becomes 汇总表.xlsx, while 汇总表.xls keeps its
    // ending. This comes before the two file checks so that they look at the path that will be
    // written.
    if (std::filesystem::path(file).extension().empty()) file += ".xlsx";
    if (funcs->IsFileInUse(file)) {
        ui->ShowMessage("文件正在被使用，请先关闭该文件，再进行本操作。");
        return;
    }
    if (!funcs->CheckExportFile(file)) return;
    svc::Ref<svc::IProgressView> progress = ui->GetProgressView();
    if (manager->ExportObjects(items_.get(), file, progress.get()) != 0) {
        const std::string why = ManagerError(manager.get());
        if (!why.empty()) ui->ShowMessage(why);
        return;
    }
    ui->ShowMessage("导出汇总表成功。");
}

void TfrmFXMTJMain::Reset() {
    cbx_sdyfQ->setCurrentIndex(0);
    cbx_sdyfZ->setCurrentIndex(0);
    vstInfoList->clear();
}

// The grid takes the page below the tip, so that on a narrow page its own
// scroll bars bring every column into reach.
void TfrmFXMTJMain::LayoutGrid() {
    QWidget* client = pnlClient;
    // A visible pnlRight1 takes the right side, so the grid ends before it. The margins are 10 at
    // the sides and bottom, below a top of 76: a client of 1000 by 600 without the panel gives a
    // grid of 980 by 514. The lower bounds keep the size positive on a tiny page.
    const int right = pnlRight1->isHidden() ? client->width() : pnlRight1->x();
    vstInfoList->setGeometry(10, 76, std::max(100, right - 20), std::max(60, client->height() - 86));
}

void TfrmFXMTJMain::resizeEvent(QResizeEvent* e) {
    // The base class handles the new size first; the grid is then measured against pnlClient and
    // pnlRight1.
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    LayoutGrid();
}

void TfrmFXMTJMain::keyPressEvent(QKeyEvent* e) {
    // Return queries.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The key is used up here and does not reach the base class.
        DoQuery();
        return;
    }
    viewfw::Tfrm_DKDJCustomForm::keyPressEvent(e);
}

// ---- the Show export ----------------------------------------------------------------------------

void ShowFXMFSLTJView(winsys::HWND appHandle, int32_t, char** params) {
    // Recorded before the view is made, so an opening counts even when the routine fails
    // afterwards.
    query::RecordQueryUse("0401010009", "查询统计-分项目分税率统计");
    RunShowRoutine("ShowHZBProc", appHandle, params, [](const TShowContext&) {
        auto* view = new TfrmFXMTJMain(nullptr);
        g_fxmtjMain = view;
        return view;
    });
}

}  // namespace sheafview::stats
