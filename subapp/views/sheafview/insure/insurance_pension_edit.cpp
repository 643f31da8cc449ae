// The pension insurance deduction editor.
#include "subapp/views/sheafview/insure/insurance_pension_edit.h"

#include <algorithm>
#include <exception>

#include "contracts/services/ui_service.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/insure/insurance_pension_list.h"
#include "subapp/views/sheafview/insure/insurance_support.h"

namespace sheafview::insure {

namespace {

svc::ISYYLBXItem* PensionItemOf(viewfw::TVSTNode* node) {
    return node ? dynamic_cast<svc::ISYYLBXItem*>(static_cast<svc::IBusinessObject*>(node->Data)) : nullptr;
}

// The row number a verification message names ("【行2】..."), 0 without one.
int PensionMessageRow(const std::string& message) {
    const std::string mark = "【行";
    const size_t at = message.find(mark);
    if (at == std::string::npos) return 0;
    int n = 0;
    for (size_t i = at + mark.size(); i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i)
        n = n * 10 + (message[i] - '0');
    return n;
}

}  // namespace

Tfrm_SYYLBXEdit::Tfrm_SYYLBXEdit(Tfrm_SYYLBXMain* list) : viewfw::Tfrm_DKDJCustomDlg(nullptr), list_(list) {
    setObjectName(QStringLiteral("frm_SYYLBXEdit"));
    setWindowTitle(QStringLiteral("税延养老保险填写"));
    SetSysTitle(QStringLiteral("税延养老保险填写"));
    SetClientSize(1000, 330);
    RealignBody();
    manager_ = list ? svc::Ref<svc::ISYYLBXManager>(list->Manager()) : svcbase::GetSYYLBXManager();
    locked_ = list && list->Locked();

    auto* header = new QWidget(pnlDlgClient);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setGeometry(0, 0, 1000, 44);
    int x = 10;
    lblGH = NewHeaderValue(header, x, "工号：", "lblGH", 80);
    lblXM = NewHeaderValue(header, x, "姓名：", "lblXM", 90);
    lblZZLX = NewHeaderValue(header, x, "证照类型：", "lblZZLX", 120);
    lblZZHM = NewHeaderValue(header, x, "证照号码：", "lblZZHM", 170);
    lblTotalBF = NewHeaderValue(header, x, "总税延养老保险费：", "lblTotalBF", 90);

    auto* pnlSYYLBX = new QWidget(pnlDlgClient);
    pnlSYYLBX->setObjectName(QStringLiteral("pnlSYYLBX"));
    pnlSYYLBX->setGeometry(0, 44, 1000, 270);
    btn_Add = NewButton(pnlSYYLBX, "btn_Add", "添加", 70);
    btn_Add->move(10, 4);
    btn_Add->OnClick = [this](QObject*) { btn_AddClick(); };
    btn_Del = NewButton(pnlSYYLBX, "btn_Del", "删除", 70);
    btn_Del->move(88, 4);
    btn_Del->OnClick = [this](QObject*) { btn_DelClick(); };
    vstData = new viewfw::TVSTStringTree(pnlSYYLBX);
    vstData->setObjectName(QStringLiteral("vstData"));
    vstData->setGeometry(10, 38, 980, 226);
    vstData->Editable = true;
    vstData->SetDefaultNodeHeight(30);
    vstData->SetHeaderHeight(36);
    vstData->PaintOptions = viewfw::poHorzGridLines | viewfw::poVertGridLines;
    vstData->OnGetText = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* n, int c, QString& t) {
        vstDataGetText(n, c, t);
    };
    vstData->OnInitNode = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* parent, viewfw::TVSTNode* n) {
        svc::Ref<svc::ISYYLBXItems> items = copy_ ? copy_->GetSYYLBXItems() : svc::Ref<svc::ISYYLBXItems>();
        if (!parent && items && int(n->Index) < items->GetCount())
            n->Data = static_cast<svc::IBusinessObject*>(items->GetSYYLBXItem(int(n->Index)).get());
    };
    vstData->OnCreateEditor = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* n, int c,
                                     std::unique_ptr<viewfw::IVTEditLink>& link) { vstDataCreateEditor(n, c, link); };
    vstData->OnClick = [this](viewfw::TVSTStringTree*) { vstDataClick(); };

    btnPrev = NewButton(pnl_bottom, "btnPrev", "上一条", 80);
    btnNext = NewButton(pnl_bottom, "btnNext", "下一条", 80);
    btnSave = NewButton(pnl_bottom, "btnSave", "保存", 80);
    btnClose = NewButton(pnl_bottom, "btnClose", "关闭", 80);
    btnClose->SetButtonKind(viewfw::mbkCancel);
    PlaceBottomButtons(1000, {btnPrev, btnNext, btnSave, btnClose});
    btnPrev->OnClick = [this](QObject*) { btnPrevClick(); };
    btnNext->OnClick = [this](QObject*) { btnNextClick(); };
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnClose->OnClick = [this](QObject*) { btnCloseClick(); };

    TakeRow(list ? dynamic_cast<svc::ISYYLBXSummaryItem*>(list->FocusedRow()) : nullptr);
    hints_.ExchangeDlgControls("SYYLBX", this);
}

Tfrm_SYYLBXEdit::~Tfrm_SYYLBXEdit() { vstData->CancelEditNode(); }

void Tfrm_SYYLBXEdit::TakeRow(svc::ISYYLBXSummaryItem* row) {
    row_ = svc::Ref<svc::ISYYLBXSummaryItem>(row);
    if (!row_ || !manager_) return;
    copy_ = manager_->NewSummaryItem();
    copy_->Assign(row_.get());
    if (copy_->GetSYYLBXItems()->GetCount() == 0) {
        svc::Ref<svc::ISYYLBXItem> item = manager_->NewItem("SB0603");
        item->SetNsrItem(copy_->GetNSRInfo().get());
        copy_->GetSYYLBXItems()->Add(item.get());
    }
}

void Tfrm_SYYLBXEdit::EndCellEdit() {
    if (vstData->IsEditing()) vstData->EndEditNode();
}

void Tfrm_SYYLBXEdit::RefreshView() {
    viewfw::TVSTGridViewer* grid = list_ ? list_->Grid() : nullptr;
    btnPrev->setEnabled(ListHasRow(grid, false));
    btnNext->setEnabled(ListHasRow(grid, true));
    DataToView();
    snapshot_ = GetSnapshot();
}

void Tfrm_SYYLBXEdit::InitGridColumns() {
    const bool single = copy_ && copy_->GetBBLB() == "SB0603";
    const bool ro = locked_;
    infos_.clear();
    AddColumnInfoEx(infos_, "序号", 60, 0, true, 25, false, -1, "", kEditText, true);
    AddColumnInfoEx(infos_, "税延养老账号编号", single ? 200 : 150, 0, true, 25, false, -1, "SYYLZHBH", kEditText, ro);
    AddColumnInfoEx(infos_, "申报扣除月份", single ? 135 : 130, 0, single, 25, false, -1, "SBKCYF_Q", kEditText, ro);
    AddColumnInfoEx(infos_, "申报扣除月份起", 130, 0, !single, 25, false, -1, "SBKCYF_Q", kEditText, ro);
    AddColumnInfoEx(infos_, "申报扣除月份止", 130, 0, !single, 25, false, -1, "SBKCYF_Z", kEditText, ro);
    AddColumnInfoEx(infos_, "报税校验码", single ? 200 : 150, 0, true, 25, false, -1, "BSJYM", kEditCheckCode, ro);
    AddColumnInfoEx(infos_, "年度保费", single ? 110 : 100, 1, true, 25, false, -1, "NDBF", kEditAmount, ro);
    AddColumnInfoEx(infos_, "月度保费", single ? 110 : 100, 1, true, 25, false, -1, "YDBF", kEditAmount, ro);
    AddColumnInfoEx(infos_, "本期扣除金额", single ? 110 : 100, 1, true, 25, false, -1, "BQKCJE", kEditAmount, ro);
    BuildTreeColumns(vstData, infos_, int(infos_.size()) - 1, 1);
}

std::vector<std::string> Tfrm_SYYLBXEdit::ShownCaptions() const {
    std::vector<std::string> out;
    for (int i = 0; i < vstData->Model()->ColumnCount(); ++i)
        if (vstData->Model()->Column(i).Visible) out.push_back(vstData->Model()->Column(i).Text.toStdString());
    return out;
}

void Tfrm_SYYLBXEdit::DataToView() {
    if (!copy_) return;
    svc::Ref<svc::INsrItem> person = copy_->GetNSRInfo();
    lblGH->setText(person ? QString::fromStdString(person->GetGH()) : QString());
    lblXM->setText(person ? QString::fromStdString(person->GetXM()) : QString());
    lblZZHM->setText(person ? QString::fromStdString(person->GetZZHM()) : QString());
    lblZZLX->setText(person ? QString::fromStdString(DocumentTypeName(person->GetZZLX())) : QString());
    lblTotalBF->setText(QString::fromStdString(copy_->GetBXHJ().ToString(2)));
    vstData->CancelEditNode();
    InitGridColumns();
    vstData->Clear();
    vstData->SetRootNodeCount(uint32_t(copy_->GetSYYLBXItems()->GetCount()));
    vstData->ReinitNodes();
    vstData->update();
}

void Tfrm_SYYLBXEdit::vstDataGetText(viewfw::TVSTNode* node, int column, QString& text) {
    text.clear();
    svc::ISYYLBXItem* item = PensionItemOf(node);
    if (!node || (!item && column != 0)) return;
    switch (column) {
        case 0: text = QString::number(node->Index + 1); break;
        case 1: text = QString::fromStdString(item->GetSYYLZHBH()); break;
        case 2:
        case 3: text = QString::fromStdString(item->GetSBKCYF_Q()); break;
        case 4: text = QString::fromStdString(item->GetSBKCYF_Z()); break;
        case 5: text = QString::fromStdString(item->GetBSJYM()); break;
        case 6: text = QString::fromStdString(item->GetNDBF().ToString(2)); break;
        case 7: text = QString::fromStdString(item->GetYDBF().ToString(2)); break;
        case 8: text = QString::fromStdString(item->GetBQKCJE().ToString(2)); break;
        default: break;
    }
}

void Tfrm_SYYLBXEdit::vstDataCreateEditor(viewfw::TVSTNode* node, int column,
                                          std::unique_ptr<viewfw::IVTEditLink>& link) {
    svcbase::MethodTrace trace("Tfrm_SYYLBXEdit.vstDataCreateEditor");
    try {
        if (column < 0 || column >= int(infos_.size()) || infos_[size_t(column)].ReadOnly || !PensionItemOf(node))
            return;
        link = std::make_unique<TPropertyEditLink_DWInfo>(0, nullptr, copy_.get(), infos_);
    } catch (const std::exception& e) {
        trace.Fail(std::string("[Tfrm_SYYLBXEdit.vstDataCreateEditor]") + e.what());
    }
}

void Tfrm_SYYLBXEdit::vstDataClick() {
    viewfw::TVSTNode* node = vstData->FocusedNode();
    const int column = vstData->FocusedColumn();
    if (node && column >= 0) vstData->EditNode(node, column);
}

void Tfrm_SYYLBXEdit::btn_AddClick() {
    EndCellEdit();
    if (locked_) return;
    svc::Ref<svc::ISYYLBXItems> items = copy_->GetSYYLBXItems();
    if (items->GetCount() >= kMaxItems) {
        Tell("添加失败，最多允许添加五条扣除明细。");
        return;
    }
    svc::Ref<svc::ISYYLBXItem> item = manager_->NewItem(copy_->GetBBLB());
    item->SetNsrItem(copy_->GetNSRInfo().get());
    items->Add(item.get());
    vstData->SetRootNodeCount(uint32_t(items->GetCount()));
    vstData->ReinitNodes();
    if (!btn_Del->isEnabled() && items->GetCount() > 0) btn_Del->setEnabled(true);
}

void Tfrm_SYYLBXEdit::btn_DelClick() {
    EndCellEdit();
    if (locked_) return;
    std::vector<viewfw::TVSTNode*> selected = vstData->GetSelectedNodes();
    if (selected.empty()) {
        Tell("请先选择待删除数据！");
        return;
    }
    if (!Ask("确认删除这" + std::to_string(selected.size()) + "条数据？")) return;
    svc::Ref<svc::ISYYLBXItems> items = copy_->GetSYYLBXItems();
    std::vector<int> indexes;
    for (viewfw::TVSTNode* n : selected)
        if (int(n->Index) < items->GetCount()) indexes.push_back(int(n->Index));
    std::sort(indexes.rbegin(), indexes.rend());
    for (int i : indexes) items->Delete(i);
    vstData->ClearSelection();
    vstData->Clear();
    vstData->SetRootNodeCount(uint32_t(items->GetCount()));
    vstData->ReinitNodes();
    if (items->GetCount() == 0) btn_Del->setEnabled(false);
}

bool Tfrm_SYYLBXEdit::VerifyData() {
    std::string field;
    const int result = manager_->VerifyObject(copy_.get(), field, "");
    if (result == -1) {
        FocusErrorCell(manager_->GetLastError()->GetErrorMsg(), field);
        viewfw::ShowErrorInfo("提示", manager_->GetLastError().get(), "关闭");
        return false;
    }
    if (result == 1) viewfw::ShowErrorInfo("提示", manager_->GetLastError().get(), "关闭");
    return true;
}

void Tfrm_SYYLBXEdit::FocusErrorCell(const std::string& message, const std::string& field) {
    if (message.empty() || field.empty()) return;
    int column = 1;
    if (field == "SBKCYF_Q")
        column = copy_ && copy_->GetBBLB() == "SB0603" ? 2 : 3;
    else if (field == "SBKCYF_Z")
        column = 4;
    else if (field == "BSJYM")
        column = 5;
    else if (field == "NDBF")
        column = 6;
    else if (field == "YDBF")
        column = 7;
    else if (field == "BQKCJE")
        column = 8;
    const int row = PensionMessageRow(message);
    for (viewfw::TVSTNode* n = vstData->GetFirst(); n; n = vstData->GetNextSibling(n))
        if (int(n->Index) + 1 == row) {
            vstData->SetFocusedNode(n);
            vstData->SetFocusedColumn(column);
            vstData->EditNode(n, column);
            return;
        }
}

bool Tfrm_SYYLBXEdit::SaveData() {
    EndCellEdit();
    if (locked_ || !copy_) return false;
    if (!VerifyData()) return false;
    if (manager_->SaveObject(copy_.get(), "", nullptr) == 0) {
        Tell("保存成功。");
        row_->Assign(copy_.get());
        return true;
    }
    svc::Ref<svc::IErrorInfo> error = manager_->GetLastError();
    if (error && !error->GetErrorMsg().empty())
        viewfw::ShowErrorInfo("保存结果", error.get(), "关闭");
    else
        Tell("保存失败");
    return false;
}

std::string Tfrm_SYYLBXEdit::GetSnapshot() {
    std::string s;
    for (viewfw::TVSTNode* n = vstData->GetFirst(); n; n = vstData->GetNextSibling(n)) {
        for (int c = 0; c < vstData->Model()->ColumnCount(); ++c) {
            QString t;
            vstDataGetText(n, c, t);
            s += t.toStdString() + ",";
        }
        s += "|";
    }
    return s;
}

void Tfrm_SYYLBXEdit::btnSaveClick() {
    if (SaveData()) snapshot_ = GetSnapshot();
}

bool Tfrm_SYYLBXEdit::FormCloseQuery() {
    EndCellEdit();
    if (locked_ || !IsChanged()) return true;
    const int answer = AskUnsaved();
    if (answer == 1) return SaveData();
    return answer == 2;
}

void Tfrm_SYYLBXEdit::Step(bool next) {
    if (!FormCloseQuery()) return;
    if (svc::IBusinessObject* row = StepListRow(list_ ? list_->Grid() : nullptr, next)) {
        TakeRow(dynamic_cast<svc::ISYYLBXSummaryItem*>(row));
        if (next) list_->setEnabled(true);
    }
    RefreshView();
}

void Tfrm_SYYLBXEdit::btnPrevClick() { Step(false); }
void Tfrm_SYYLBXEdit::btnNextClick() { Step(true); }

void Tfrm_SYYLBXEdit::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    btn_Add->setEnabled(!locked_);
    btn_Del->setEnabled(!locked_);
    btnSave->setEnabled(!locked_);
    if (locked_) {
        btnClose->setFocus();
        return;
    }
    if (viewfw::TVSTNode* first = vstData->GetFirst()) {
        vstData->SetFocusedNode(first);
        vstData->SetFocusedColumn(1);
        vstData->EditNode(first, 1);
    }
}

void Tfrm_SYYLBXEdit::reject() {
    if (!FormCloseQuery()) return;
    viewfw::Tfrm_DKDJCustomDlg::reject();
}

bool ShowSYYLBXEdit(Tfrm_SYYLBXMain* list, svc::ISYYLBXSummaryItem*) {
    auto* dialog = new Tfrm_SYYLBXEdit(list);
    dialog->RefreshView();
    dialog->ShowModal();
    delete dialog;
    return true;
}

}  // namespace sheafview::insure
