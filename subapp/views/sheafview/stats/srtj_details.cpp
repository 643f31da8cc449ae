// The details of one taxpayer's declared income rows.
#include "subapp/views/sheafview/stats/srtj_details.h"

#include <QKeyEvent>
#include <exception>

#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/stats/srtj_main.h"

namespace sheafview::stats {

using query::Q;

TfrmSRTJDetails::TfrmSRTJDetails() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmSRTJDetails"));
    setWindowTitle(QStringLiteral("纳税人明细数据"));
    SetSysTitle(QStringLiteral("纳税人收入明细"));
    SetClientSize(1060, 560);
    RealignBody();
    QWidget* client = pnlDlgClient;
    auto label = [client](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), client);
        l->setGeometry(x, y, w, 28);
        return l;
    };
    label("所得月份：", 12, 8, 70);
    EdtSdyfQ = new QLineEdit(client);
    EdtSdyfQ->setObjectName(QStringLiteral("EdtSdyfQ"));
    EdtSdyfQ->setReadOnly(true);
    EdtSdyfQ->setGeometry(84, 8, 100, 28);
    label("－", 188, 8, 16);
    EdtSdyfZ = new QLineEdit(client);
    EdtSdyfZ->setObjectName(QStringLiteral("EdtSdyfZ"));
    EdtSdyfZ->setReadOnly(true);
    EdtSdyfZ->setGeometry(206, 8, 100, 28);
    label("申报表：", 320, 8, 60);
    cbxBBLB = new viewfw::TITSComboBox(client);
    cbxBBLB->setObjectName(QStringLiteral("cbxBBLB"));
    cbxBBLB->SetStyle(viewfw::csDropDownList);
    cbxBBLB->setGeometry(382, 8, 180, 28);
    cbxBBLB->addItem(QStringLiteral("－请选择－"));
    cbxBBLB->addItem(QStringLiteral("扣缴所得税报告表"));
    bool xsg = true;
    try {
        xsg = globalvars::GetSysConfig()->GetShowXSG();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJDetails.FormCreate]") + e.what());
    }
    if (xsg) cbxBBLB->addItem(QStringLiteral("限售股转让所得报告表"));
    cbxBBLB->setCurrentIndex(1);
    btn1 = new viewfw::TITSSpeedButton(client);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->SetCaption(QStringLiteral("查询"));
    btn1->setGeometry(580, 8, 80, 28);
    btn1->OnClick = [this](QObject*) { LoadData(); };
    btnDel = new viewfw::TITSSpeedButton(client);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->SetCaption(QStringLiteral("重置"));
    btnDel->SetButtonKind(viewfw::mbkCancel);
    btnDel->setGeometry(668, 8, 80, 28);
    btnDel->OnClick = [this](QObject*) { cbxBBLB->setCurrentIndex(1); };
    label("姓名：", 12, 44, 44);
    lblXm = label("", 58, 44, 120);
    lblXm->setObjectName(QStringLiteral("lblXm"));
    label("工号：", 190, 44, 44);
    lblGh = label("", 236, 44, 100);
    lblGh->setObjectName(QStringLiteral("lblGh"));
    label("证照号码：", 350, 44, 70);
    lblZzhm = label("", 422, 44, 220);
    lblZzhm->setObjectName(QStringLiteral("lblZzhm"));
    auto* pnlMain = new QWidget(client);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setGeometry(8, 80, client->width() - 16, client->height() - 132);
    btnAdd = new viewfw::TITSSpeedButton(client);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->SetCaption(QStringLiteral("导出"));
    btnAdd->setGeometry(client->width() - 200, client->height() - 44, 90, 32);
    btnAdd->OnClick = [this](QObject*) {
        if (exportEvent_) exportEvent_(start_, end_);
    };
    btnModify = new viewfw::TITSSpeedButton(client);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnModify->SetCaption(QStringLiteral("关闭"));
    btnModify->SetButtonKind(viewfw::mbkCancel);
    btnModify->setGeometry(client->width() - 100, client->height() - 44, 90, 32);
    btnModify->OnClick = [this](QObject*) { reject(); };
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, [this] { LoadData(); });

    items_ = svcbase::GetTaxService()->GetTaxKJSBManager()->CreateTaxItems();
    grid_ = std::make_unique<viewfw::TVSTGridViewer>(pnlMain);
    grid_->SetValueObject(new viewfw::TBusinessValueObject());
    grid_->ApplyStyle(viewfw::IsTaxManagementMode() ? 3 : 2);
    grid_->Events.SetOnGetText([this](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text, int column,
                                      int) { text = CellText(row, column); });
    grid_->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
    grid_->vstMain()->OnCompareNodes = [](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode*, int,
                                          int& r) { r = 0; };
}

TfrmSRTJDetails::~TfrmSRTJDetails() {
    grid_.reset();
    shown_.clear();
}

void TfrmSRTJDetails::Prepare(const std::string& start, const std::string& end, svc::ITaxItem* row,
                              const std::vector<TDetailColumn>& columns) {
    start_ = start;
    end_ = end;
    summary_ = row;
    EdtSdyfQ->setText(Q(query::MonthIn(start, "yyyy-mm")));
    EdtSdyfZ->setText(Q(query::MonthIn(end, "yyyy-mm")));
    if (row) {
        lblXm->setText(Q(row->GetXM()));
        lblGh->setText(Q(row->GetGH()));
        lblZzhm->setText(Q(row->GetZZHM()));
    }
    BuildGrid(columns);
}

bool TfrmSRTJDetails::Execute(const std::string& start, const std::string& end, svc::ITaxItem* row,
                              const std::vector<TDetailColumn>& columns) {
    Prepare(start, end, row, columns);
    return ShowModal() == QDialog::Accepted;
}

void TfrmSRTJDetails::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    if (started_) return;
    started_ = true;
    cbxBBLB->setFocus(Qt::OtherFocusReason);
    Timer1->start();
}

void TfrmSRTJDetails::keyPressEvent(QKeyEvent* e) {
    // Return queries, the dialog's default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        LoadData();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void TfrmSRTJDetails::BuildGrid(const std::vector<TDetailColumn>& columns) {
    grid_->Columns.Clear();
    for (const TDetailColumn& c : columns) {
        viewfw::TVSTColumn* col = grid_->Columns.Add();
        col->Caption = c.Caption;
        col->PropName = c.Prop;
        col->Width = c.Width;
        col->Visible = true;
        const bool text = c.Prop == "SDYF" || c.Prop == "BBLB" || c.Prop == "SDXM";
        col->SortType = text ? 1 : 0;
        col->Alignment = text ? 0 : 1;
        if (c.Footer == 4) {
            col->Footer->SummaryType = 4;
            col->Footer->DisplayFormat = "记录数：0";
        } else if (c.Footer == 1) {
            col->DataType = 2;
            col->Footer->SummaryType = 1;
            col->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
            col->Footer->Alignment = 1;
        }
    }
    columnSet_ = query::BindColumnSet(grid_.get(), kColumnSet);
    grid_->BuildGrid();
}

bool TfrmSRTJDetails::LoadData() {
    svcbase::MethodTrace trace("TfrmSRTJDetails.LoadData");
    try {
        svc::Ref<svc::ITaxQueryCondition> condition = provider_.NewQueryCondition();
        condition->SetSDYF_Q(start_);
        condition->SetSDYF_Z(end_);
        condition->SetNSRID(summary_ ? summary_->GetNSRID() : std::string());
        condition->SetPreciseQuery(true);
        auto dict = svcbase::GetSDXMCodeDict();
        const QString report = cbxBBLB->currentText();
        if (report == QStringLiteral("扣缴所得税报告表")) {
            // Every income item of the withholding report but the restricted
            // shares and the special-industry wages.
            condition->SetSDXM(svcbase::GetTaxService()->GetTaxKJSBManager()->GetSDXMList());
        } else if (report == QStringLiteral("限售股转让所得报告表")) {
            condition->SetSDXM(dict->GetCode0904());
        }
        grid_->DataList.clear();
        shown_.clear();
        svc::Ref<svc::IProgressView> progress = query::QueryUI()->GetProgressView();
        if (provider_.LoadData(items_, condition.get(), nullptr, progress.get()) != 0) {
            grid_->ShowData();
            viewfw::ShowErrorInfo("查询明细", provider_.LastError(), "关闭");
            return false;
        }
        bool ascending = true;
        std::string field;
        if (query::SavedSort(columnSet_.get(), ascending, field)) items_->SortBy(field, "", ascending, true);
        for (int i = 0; i < items_->GetCount(); ++i) {
            svc::Ref<svc::ITaxItem> row = items_->GetTaxItem(i);
            if (!row) continue;
            shown_.push_back(row);
            grid_->DataList.push_back(row.get());
        }
        grid_->ShowData();
        return true;
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSRTJDetails.LoadData]") + e.what());
        return false;
    }
}

void TfrmSRTJDetails::VSTSortEvent(viewfw::TVSTColumn* column, bool ascending) {
    try {
        if (query::SaveHeaderSort(columnSet_.get(), column, ascending, kColumnSet)) LoadData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJDetails.VSTSortEvent]排序异常") + e.what());
    }
}

std::string TfrmSRTJDetails::CellText(svc::IBusinessObject* row, int column) {
    auto* item = dynamic_cast<svc::ITaxItem*>(row);
    viewfw::TVSTColumn* col = grid_->Columns.GetColumn(column);
    if (!item || !col) return {};
    const std::string& p = col->PropName;
    auto dict = svcbase::GetSDXMCodeDict();
    if (p == "SDYF") return query::MonthIn(item->GetSDYF(), "yyyy年MM月");
    if (p == "BBLB") {
        const std::string b = item->GetBBLB();
        return b == "SB0603" ? "扣缴所得税报告表" : b == "SB0636" ? "限售股转让所得报告表"
                                                   : b == "SB0611" ? "特定行业工资薪金报告表" : "";
    }
    if (p == "SDXM") {
        // Special-industry wages show as normal wages in the grid.
        const std::string code = item->GetSDXM() == dict->GetCode0106() ? dict->GetCode0101() : item->GetSDXM();
        return dict->GetNameByCode(code).value_or("");
    }
    if (p == "FYKCBZ") return item->GetFYKCBZ() > winsys::Currency{} ? item->GetFYKCBZ().ToString(2) : "不减除";
    if (p == "SL") return item->GetSL().ToPlainString() + "%";
    if (!item->HasProp(p)) return {};
    return winsys::Currency::ParseOr(item->GetPropTextByName(p)).ToString(2);
}

}  // namespace sheafview::stats
