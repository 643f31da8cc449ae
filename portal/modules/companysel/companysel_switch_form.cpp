// The company switch dialog and the logic of LoadAdvSwitchCompanyForm.
#include "portal/modules/companysel/companysel_switch_form.h"

#include <QTimer>
#include <atomic>
#include <exception>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_othinfo_mgr.h"

namespace keelhub {
namespace {

std::atomic<TAdvSwitchFormHook> g_advSwitchHook{nullptr};

QString AdvQ(const std::string& s) { return QString::fromStdString(s); }

// Column 0 sorts by row number, the others by text ignoring case.
class TAdvSwitchItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column <= 0) return data(0, Qt::UserRole).toInt() < other.data(0, Qt::UserRole).toInt();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

void SetAdvSwitchFormHook(TAdvSwitchFormHook hook) { g_advSwitchHook = hook; }

TfrmAdvSwitchCompay::TfrmAdvSwitchCompay(QWidget* owner, TBaseAgencyMgr* agent)
    : kit::Tfrm_CustomDlgNew(owner), agent_(agent) {
    setObjectName(QStringLiteral("frmAdvSwitchCompay"));
    SetSysTitle(QStringLiteral("单位选择"));
    SetClientSize(480, 380);
    RealignBody();
    columnMgr_ = std::make_unique<TCompanyOthinfoMgr>();
    codeCaption_ = orvix::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号");
    nameCaption_ = orvix::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称");

    lblSbh = new QLabel(QStringLiteral("纳税人识别号："), pnl_client);
    lblSbh->setGeometry(10, 12, 90, 24);
    edtSbh = new lumaskin::TLumaskinEdit(pnl_client);
    edtSbh->setObjectName(QStringLiteral("edtSbh"));
    edtSbh->setGeometry(100, 12, 120, 24);
    lblName = new QLabel(QStringLiteral("单位名称："), pnl_client);
    lblName->setGeometry(228, 12, 70, 24);
    edtName = new lumaskin::TLumaskinEdit(pnl_client);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setGeometry(298, 12, 110, 24);
    btnQuery = new lumaskin::TModalSpeedButton(pnl_client);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setText(QStringLiteral("查询"));
    btnQuery->setGeometry(414, 12, 56, 24);
    btnSwitch = new lumaskin::TModalSpeedButton(pnl_bottom);
    btnSwitch->setObjectName(QStringLiteral("btnSwitch"));
    btnSwitch->setText(QStringLiteral("选择切换"));
    btnSwitch->setGeometry(pnl_bottom->width() - 96, 11, 80, 30);

    vstCompList = new vcl::TVirtualStringTree(pnl_client);
    vstCompList->setObjectName(QStringLiteral("vstCompList"));
    vstCompList->setGeometry(8, 44, pnl_client->width() - 16, pnl_client->height() - 52);
    vstCompList->HeaderOptions |= vcl::hoOwnerDraw;
    vstCompList->SelectionOptions |= vcl::toFullRowSelect;
    vstCompList->OnBeforeItemErase = [](vcl::TVirtualStringTree*, int index, QColor& c) {
        if (index % 2 == 1) c = vcl::ToQColor(0xF5F5F5);
    };
    kit::GetDoohckeyMgr()->AttachTree(vstCompList, false, true);
    vstCompList->AutoSort = true;
    // Column 0 (the row number) sorts too: the same column toggles the
    // direction, another one takes the sort colour.
    vstCompList->OnHeaderClick = [look = vstCompList->OnHeaderClick](vcl::TVirtualStringTree* t, int column,
                                                                     Qt::MouseButton button) {
        if (column != 0 || button != Qt::LeftButton) {
            if (look) look(t, column, button);
            return;
        }
        if (t->SortColumn == 0) {
            t->SortDirection = t->SortDirection == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        } else {
            if (t->SortColumn >= 0) t->ColumnColors.erase(t->SortColumn);
            t->SortColumn = 0;
            t->ColumnColors[0] = 0xF7F7F7;
        }
    };
    // The form's own header colour over the common look, with a raised edge
    // at its bottom and right.
    vstCompList->OnAdvancedHeaderDraw = [look = vstCompList->OnAdvancedHeaderDraw](
                                            vcl::TVirtualStringTree* t, QPainter& p, const QRect& r, int column) {
        if (look) look(t, p, r, column);
        p.fillRect(r, vcl::ToQColor(0xFFF2E4));
        p.fillRect(r.right(), r.top(), 1, r.height(), vcl::ToQColor(vcl::clBtnShadow));
        p.fillRect(r.left(), r.bottom(), r.width(), 1, vcl::ToQColor(vcl::clBtnShadow));
    };

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnSwitch, &QPushButton::clicked, this, [this] { btnSwitchClick(); });
    connect(vstCompList, &QTreeWidget::itemDoubleClicked, this, [this] { btnSwitchClick(); });
}

TfrmAdvSwitchCompay::~TfrmAdvSwitchCompay() {
    rows_.clear();
    kit::GetDoohckeyMgr()->DetachTree(vstCompList);
}

void TfrmAdvSwitchCompay::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormShow();
    if (TAdvSwitchFormHook hook = g_advSwitchHook.load())
        QTimer::singleShot(0, this, [this, hook] { hook(this); });
}

void TfrmAdvSwitchCompay::FormShow() {
    std::vector<TCompanyListColumn> cols = columnMgr_->ApplyColumns(true);
    if (cols.empty())
        cols = {{"序号", 39}, {codeCaption_, 150}, {nameCaption_, 258}};
    QStringList labels;
    for (const auto& c : cols) labels << AdvQ(c.caption);
    vstCompList->setColumnCount(labels.size());
    vstCompList->setHeaderLabels(labels);
    for (int i = 0; i < int(cols.size()); ++i) vstCompList->setColumnWidth(i, cols[size_t(i)].width);
    Query("", "");
}

void TfrmAdvSwitchCompay::Query(const std::string& taxFilter, const std::string& nameFilter) {
    std::vector<portal::TCompanyMainInfo> found;
    if (!agent_ || !agent_->QueryCompanies(taxFilter, nameFilter, found)) return;
    rows_.clear();
    TLoginOtherInfoList others;
    const bool withOthers = !columnMgr_->BusinessArr().empty();
    for (const auto& c : found) {
        const std::string qyid = c.base.QYID.Get();
        if (!IgnoreQyid.empty() && winsys::SameText(IgnoreQyid, qyid)) continue;
        TAdvSwitchRow row;
        row.number = int(rows_.size()) + 1;
        row.QYID = qyid;
        row.QYSBH = c.base.QYSBH.Get();
        row.QYMC = c.base.QYMC.Get();
        rows_.push_back(row);
        if (withOthers) columnMgr_->AddLoginOtherInfo(row.QYSBH, others);
    }
    if (withOthers) {
        columnMgr_->FillLoginOtherInfos(others);
        for (size_t i = 0; i < others.size() && i < rows_.size(); ++i)
            for (int k = 0; k < 5; ++k) rows_[i].extra[k] = others[i].values[k];
    }
    Fill();
}

void TfrmAdvSwitchCompay::Fill() {
    vstCompList->clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& r : rows_) {
        QStringList texts;
        texts << QString::number(r.number) << AdvQ(r.QYSBH) << AdvQ(r.QYMC);
        for (int k = 0; k < 5 && texts.size() < vstCompList->columnCount(); ++k) texts << AdvQ(r.extra[k]);
        auto* item = new TAdvSwitchItem(texts);
        item->setData(0, Qt::UserRole, r.number);
        items.append(item);
    }
    vstCompList->addTopLevelItems(items);
}

void TfrmAdvSwitchCompay::btnQueryClick() {
    Query(winsys::Trim(edtSbh->text().toStdString()), winsys::Trim(edtName->text().toStdString()));
}

void TfrmAdvSwitchCompay::btnSwitchClick() {
    if (rows_.empty() || vstCompList->topLevelItemCount() == 0) return;
    QList<QTreeWidgetItem*> chosen = vstCompList->selectedItems();
    if (chosen.isEmpty()) {
        basalt::InfoMsgBox("选择后再进行切换。", 0x40);
        return;
    }
    const int number = chosen.front()->data(0, Qt::UserRole).toInt();
    for (const auto& r : rows_)
        if (r.number == number) selected_ = r;
    if (selected_) accept();
}

bool LoadAdvSwitchCompanyFormRun(std::string& params) {
    bool ok = false;
    try {
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        TBaseAgencyMgr* agent = nullptr;
        if (!GetAgentNsrsbh().empty()) agent = company->getObjectAs<TBaseAgencyMgr>("DLJGXX");
        if (!agent) agent = company->getObjectAs<TBaseAgencyMgr>("GRDLXX");
        auto* form = kit::Tfrm_CustomDlgNew::Create<TfrmAdvSwitchCompay>(nullptr, agent);
        form->IgnoreQyid = portal::GetFuncParamsValue(params, "ignoreQyid");
        if (form->ShowModal() == QDialog::Accepted && form->Selected()) {
            std::string answer = portal::SetFuncParamsValue(params, "QYID", form->Selected()->QYID);
            params = portal::SetFuncParamsValue(answer, "QYSBH", form->Selected()->QYSBH);
            ok = true;
        }
        kit::Tfrm_CustomDlgNew::Destroy(form);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[LoadAdvSwitchCompanyForm]") + e.what());
        ok = false;
    }
    return ok;
}

}  // namespace keelhub
