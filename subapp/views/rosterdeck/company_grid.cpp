// The company list dialogs' common part.
#include "subapp/views/rosterdeck/company_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/company_list.h"

namespace rosterdeck {

namespace {

const QColor kZebra(0xF2, 0xF2, 0xF2);
const QColor kEnterColor(0x1B, 0x6F, 0xD8);

}  // namespace

// ---- the remark editor ----

TPropertyEditLink::TPropertyEditLink(TSave save) : viewfw::TPropertyEditLink(nullptr), save_(std::move(save)) {}

bool TPropertyEditLink::PrepareEdit(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column) {
    auto* row = node ? static_cast<const TCompanyRow*>(node->Data) : nullptr;
    if (!row || !row->company || !viewfw::TPropertyEditLink::PrepareEdit(tree, node, column)) return false;
    node_ = node;
    viewfw::TITSEdit* edit = EditBox();
    edit->setObjectName(QStringLiteral("edtRemark"));
    edit->setReadOnly(false);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->SetTabOnEnter(false);
    edit->setMaxLength(100);
    edit->setText(parts::Q(row->company->GetBZ()));
    return true;
}

bool TPropertyEditLink::BeginEdit() {
    if (viewfw::TITSEdit* edit = EditBox()) {
        QRect r = edit->geometry();
        edit->setGeometry(r.left(), r.top() + 4, 65, r.height() - 8);
    }
    return viewfw::TPropertyEditLink::BeginEdit();
}

bool TPropertyEditLink::EndEdit() {
    viewfw::TITSEdit* edit = EditBox();
    auto* row = node_ ? static_cast<const TCompanyRow*>(node_->Data) : nullptr;
    if (edit && row && row->company) {
        std::string text = parts::S(edit->text());
        if (text != row->company->GetBZ() && save_ && !save_(row->company.get(), text)) {
            // Not kept: the clerk may change the text or leave with Escape.
            edit->setFocus();
            return false;
        }
    }
    return viewfw::TPropertyEditLink::EndEdit();
}

// ---- the dialog ----

TCompanyGridDlg::TCompanyGridDlg(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    pnl_bottom->hide();
    SetClientSize(1031, 520);
    RealignBody();
    designedWidth_ = width();
    QWidget* body = pnl_client;
    auto* search = new QWidget(body);
    search->setObjectName(QStringLiteral("pnlSearch"));
    search->setGeometry(0, 0, 1031, 50);
    parts::Label(search, "lblNSRSBH", QStringLiteral("纳税人识别号："), QRect(16, 14, 100, 22));
    edtNSRSBH = parts::Edit(search, "edtNSRSBH", QRect(116, 11, 200, 28), 20);
    edtNSRSBH->setAttribute(Qt::WA_InputMethodEnabled, false);
    parts::Label(search, "lblNSRMC", QStringLiteral("纳税人名称："), QRect(336, 14, 90, 22));
    edtNSRMC = parts::Edit(search, "edtNSRMC", QRect(426, 11, 260, 28), 200);
    btnSearch = parts::Button(search, "btnSearch", QStringLiteral("查 询"), QRect(706, 11, 80, 28));

    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("pnlHeaderBar"));
    header->setGeometry(0, 50, 1031, 44);
    chbAll = new viewfw::TITSCheckBox(header);
    chbAll->setObjectName(QStringLiteral("chbAll"));
    chbAll->setText(QStringLiteral("全选"));
    chbAll->setGeometry(16, 10, 80, 24);
    chbAll->RightJustify = false;
    pnl_KjywrInfo = new QWidget(header);
    pnl_KjywrInfo->setObjectName(QStringLiteral("pnl_KjywrInfo"));
    pnl_KjywrInfo->setGeometry(110, 0, 420, 44);
    parts::Label(pnl_KjywrInfo, "lblQYZSCaption", QStringLiteral("个税企业总数"), QRect(0, 2, 120, 18));
    lbl_QYZS = parts::Label(pnl_KjywrInfo, "lbl_QYZS", QStringLiteral("0"), QRect(0, 22, 120, 20), true);
    parts::Label(pnl_KjywrInfo, "lblYSBCaption", QStringLiteral("已申报数"), QRect(140, 2, 120, 18));
    lbl_YSB = parts::Label(pnl_KjywrInfo, "lbl_YSB", QStringLiteral("0"), QRect(140, 22, 120, 20), true);
    parts::Label(pnl_KjywrInfo, "lblWSBCaption", QStringLiteral("未申报数"), QRect(280, 2, 120, 18));
    lbl_WSB = parts::Label(pnl_KjywrInfo, "lbl_WSB", QStringLiteral("0"), QRect(280, 22, 120, 20), true);
    lblTip = parts::Label(header, "lblTip", QString(), QRect(540, 12, 260, 20));
    lblTip->hide();
    btnDelete = parts::Button(header, "btnDelete", QStringLiteral("删除"), QRect(831, 8, 80, 28), false);
    btnAdd = parts::Button(header, "btnAdd", QStringLiteral("添加"), QRect(921, 8, 80, 28));

    VSTMain = parts::Tree(body, "VSTMain",
                          {{QString(), 28},
                           {QStringLiteral("序号"), 70, 2},
                           {QStringLiteral("纳税人识别号"), 130},
                           {QStringLiteral("纳税人名称"), 285},
                           {QStringLiteral("部门"), 150},
                           {QStringLiteral("分部门申报"), 100},
                           {QStringLiteral("个税当月申报状态"), 128},
                           {QStringLiteral("备注"), 75},
                           {QStringLiteral("操作"), 78, 2}},
                          30, 35);
    VSTMain->setGeometry(16, 98, 999, body->height() - 110);
    VSTMain->MultiSelect = true;
    VSTMain->FullRowSelect = true;
    VSTMain->CheckSupport = true;
    VSTMain->Editable = true;
    VSTMain->Colors.FocusedSelectionColor = VSTMain->Colors.UnfocusedSelectionColor = 0xCC8A2F;
    VSTMain->Model()->Column(col::kDeclareState).Visible = false;
    VSTMain->Model()->ColumnsChanged();
    scroll_ = new parts::TTreeScroll(VSTMain);

    VSTMain->OnInitNode = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode* node) {
        if (node->Index < rows_.size()) node->Data = &rows_[node->Index];
        node->CheckBox = true;
    };
    VSTMain->OnGetText = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& text) {
        const TCompanyRow* row = RowOf(node);
        if (!row) return;
        svc::IKjywrInfo* c = row->company.get();
        switch (column) {
            case col::kSerial: text = SerialText(node); break;
            case col::kNumber: text = parts::Q(c->GetKJYWRBM()); break;
            case col::kName: text = parts::Q(c->GetKJYWRMC()); break;
            case col::kDepartment: text = parts::Q(DepartmentText(c)); break;
            case col::kDepartmentState: text = parts::Q(DepartmentStateText(c)); break;
            case col::kDeclareState: text = DeclareText(c); break;
            case col::kRemark: text = parts::Q(c->GetBZ()); break;
            // The enter button of the row.
            case col::kEnter: text = QStringLiteral("进入"); break;
            default: break;
        }
    };
    VSTMain->OnPaintText = [](viewfw::TVSTStringTree*, viewfw::TVSTTextStyle& style, viewfw::TVSTNode* node,
                              int column) {
        if (column != col::kEnter || node->Selected) return;
        style.Font.setUnderline(true);
        style.Color = kEnterColor;
    };
    VSTMain->OnBeforeCellPaint = [this](viewfw::TVSTStringTree* tree, QPainter& p, viewfw::TVSTNode* node, int,
                                        const QRect& cell) {
        p.fillRect(cell, tree->VisibleIndexOf(node) % 2 ? kZebra : QColor(Qt::white));
    };
    VSTMain->OnHeaderDraw = [](viewfw::TVSTStringTree*, QPainter& p, int, const QRect& r) {
        viewfw::PaintRaisedHeader(p, r, kZebra, QColor(0xD0, 0xD0, 0xD0));
    };
    VSTMain->OnCompareNodes = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* a, viewfw::TVSTNode* b, int column,
                                     int& result) {
        const TCompanyRow* ra = RowOf(a);
        const TCompanyRow* rb = RowOf(b);
        result = 0;
        if (!ra || !rb) return;
        if (column == col::kSerial) result = CompareSerials(a, b);
        else if (column == col::kNumber)
            result = CompareAnsiText(ra->company->GetKJYWRBM(), rb->company->GetKJYWRBM());
        else if (column == col::kName)
            result = CompareAnsiText(ra->company->GetKJYWRMC(), rb->company->GetKJYWRMC());
    };
    VSTMain->OnHeaderClick = [this](viewfw::TVSTStringTree*, int column, Qt::MouseButton button) {
        if (button == Qt::LeftButton) VSTMainHeaderClick(column);
    };
    VSTMain->OnChange = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode*) { SelectionChanged(); };
    VSTMain->OnChecked = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* node) { NodeChecked(node); };
    VSTMain->OnCreateEditor = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode*, int column,
                                     std::unique_ptr<viewfw::IVTEditLink>& link) {
        if (column != col::kRemark) return;
        link = std::make_unique<TPropertyEditLink>(
            [this](svc::IKjywrInfo* company, const std::string& text) { return EndEdit(company, text); });
    };
    VSTMain->OnGetCursor = [](viewfw::TVSTStringTree*, int column, Qt::CursorShape& cursor) {
        if (column == col::kEnter) cursor = Qt::PointingHandCursor;
    };
    // The whole remark shows in a bubble over its cell.
    VSTMain->OnGetHint = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& hint) {
        const TCompanyRow* row = RowOf(node);
        if (column == col::kRemark && row) hint = parts::Q(row->company->GetBZ());
    };
    VSTMain->OnClick = [this](viewfw::TVSTStringTree* tree) {
        viewfw::TVSTNode* node = pressedNode_;
        int column = pressedColumn_;
        pressedNode_ = nullptr;
        pressedColumn_ = -1;
        if (node && tree->IsNodeOfTree(node)) VSTMainClick(node, column);
    };
    VSTMain->OnKeyAction = [this](viewfw::TVSTStringTree* tree, int key, Qt::KeyboardModifiers, bool& doDefault) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        doDefault = false;
        if (viewfw::TVSTNode* node = tree->FocusedNode()) EnterKey(node);
    };
    VSTMain->installEventFilter(this);
    VSTMain->Sort(col::kNumber, Qt::AscendingOrder);
    FitNameColumn();

    btnSearch->OnClick = [this](QObject*) { btnSearchClick(); };
    connect(chbAll, &QCheckBox::clicked, this, [this] { chbAllClick(); });
    parts::WatchEditsForReturn(search, this);
}

const TCompanyRow* TCompanyGridDlg::RowOf(viewfw::TVSTNode* node) const {
    return node ? static_cast<const TCompanyRow*>(node->Data) : nullptr;
}

svc::Ref<svc::IKjywrInfo> TCompanyGridDlg::CompanyAt(viewfw::TVSTNode* node) const {
    const TCompanyRow* row = RowOf(node);
    return row ? row->company : nullptr;
}

Companies TCompanyGridDlg::TickedCompanies() {
    Companies out;
    for (viewfw::TVSTNode* n = VSTMain->GetFirst(); n; n = VSTMain->GetNext(n))
        if (n->CheckState == Qt::Checked)
            if (auto c = CompanyAt(n)) out.push_back(c);
    return out;
}

QString TCompanyGridDlg::SerialText(viewfw::TVSTNode* node) const {
    const TCompanyRow* row = RowOf(node);
    return row ? QString::number(row->serial) : QString();
}

int TCompanyGridDlg::CompareSerials(viewfw::TVSTNode* a, viewfw::TVSTNode* b) const {
    const TCompanyRow* ra = RowOf(a);
    const TCompanyRow* rb = RowOf(b);
    if (!ra || !rb) return 0;
    return ra->serial < rb->serial ? -1 : ra->serial > rb->serial ? 1 : 0;
}

void TCompanyGridDlg::SetColumnVisible(int column, bool on) {
    VSTMain->Model()->Column(column).Visible = on;
    VSTMain->Model()->ColumnsChanged();
    FitNameColumn();
}

void TCompanyGridDlg::FitNameColumn() {
    // The name takes the room the other columns leave, beside the range bar.
    auto* model = VSTMain->Model();
    int others = 0;
    for (int c = 0; c < model->ColumnCount(); ++c)
        if (c != col::kName && model->Column(c).Visible) others += model->Column(c).Width;
    int width = std::max(285, VSTMain->width() - others - 20);
    if (model->Column(col::kName).Width == width) return;
    model->Column(col::kName).Width = width;
    model->ColumnsChanged();
}

void TCompanyGridDlg::ShowDepartmentColumns(bool on) {
    VSTMain->Model()->Column(col::kDepartment).Visible = on;
    VSTMain->Model()->Column(col::kDepartmentState).Visible = on;
    VSTMain->Model()->ColumnsChanged();
    resize(designedWidth_ + (on ? 250 : 0), height());
    VSTMain->resize(width() - 32, VSTMain->height());
    FitNameColumn();
}

void TCompanyGridDlg::FillGrid() {
    syncing_ = true;
    VSTMain->BeginUpdate();
    VSTMain->Clear();
    rows_.clear();
    rows_.reserve(shown_.size());
    for (size_t i = 0; i < shown_.size(); ++i) rows_.push_back({shown_[i], static_cast<int>(i) + 1});
    VSTMain->SetRootNodeCount(static_cast<uint32_t>(rows_.size()));
    if (VSTMain->SortColumn() >= 0) VSTMain->Sort(VSTMain->SortColumn(), VSTMain->SortDirection());
    // The first row is chosen and the grid has the focus.
    if (viewfw::TVSTNode* first = VSTMain->GetFirst()) {
        VSTMain->SetFocusedNode(first);
        VSTMain->SetSelected(first, true);
    }
    VSTMain->EndUpdate();
    syncing_ = false;
    SelectionChanged();
    scroll_->Recalc();
    if (VSTMain->RootNodeCount() > 0) VSTMain->setFocus();
}

void TCompanyGridDlg::SelectionChanged() {
    if (syncing_) return;
    syncing_ = true;
    for (viewfw::TVSTNode* n = VSTMain->GetFirst(); n; n = VSTMain->GetNext(n))
        VSTMain->SetCheckState(n, n->Selected ? Qt::Checked : Qt::Unchecked);
    syncing_ = false;
    UpdateAllBox();
}

void TCompanyGridDlg::NodeChecked(viewfw::TVSTNode* node) {
    if (syncing_ || !node) return;
    syncing_ = true;
    VSTMain->SetSelected(node, node->CheckState == Qt::Checked);
    syncing_ = false;
    UpdateAllBox();
}

void TCompanyGridDlg::UpdateAllBox() {
    bool all = VSTMain->RootNodeCount() > 0;
    for (viewfw::TVSTNode* n = VSTMain->GetFirst(); n && all; n = VSTMain->GetNext(n))
        all = n->CheckState == Qt::Checked;
    QSignalBlocker block(chbAll);
    chbAll->setChecked(all);
}

void TCompanyGridDlg::chbAllClick() {
    syncing_ = true;
    bool on = chbAll->isChecked();
    VSTMain->BeginUpdate();
    for (viewfw::TVSTNode* n = VSTMain->GetFirst(); n; n = VSTMain->GetNext(n)) {
        VSTMain->SetCheckState(n, on ? Qt::Checked : Qt::Unchecked);
        VSTMain->SetSelected(n, on);
    }
    VSTMain->EndUpdate();
    syncing_ = false;
}

void TCompanyGridDlg::btnSearchClick() { Refresh(); }

void TCompanyGridDlg::VSTMainHeaderClick(int column) {
    if (column < 0 || column >= VSTMain->Model()->ColumnCount()) return;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == VSTMain->SortColumn())
        order = VSTMain->SortDirection() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    VSTMain->Sort(column, order);
}

void TCompanyGridDlg::VSTMainClick(viewfw::TVSTNode* node, int column) {
    if (!node) return;
    if (column == col::kRemark) {
        VSTMain->SetFocusedNode(node);
        VSTMain->EditNode(node, col::kRemark);
        return;
    }
    if (column == col::kEnter) {
        VSTMain->SetFocusedNode(node);
        EnterClicked(node);
    }
}

bool TCompanyGridDlg::EndEdit(svc::IKjywrInfo* company, const std::string& text) {
    std::string old = company->GetBZ();
    if (SaveRemark(company, text)) return true;
    // The company keeps the remark that is stored; the clerk is told.
    company->SetBZ(old);
    auto current = globalvars::GetKjywrInfo();
    auto error = current ? current->GetErrorInfo() : nullptr;
    std::string why = error ? error->GetErrorMsg() : std::string();
    parts::ShowMessage("备注保存失败。" + why);
    return false;
}

bool TCompanyGridDlg::eventFilter(QObject* o, QEvent* e) {
    if (o == VSTMain) {
        // The cell a click lands on, before the tree moves the focus; the
        // tree's own mouse handling is not the title bar's.
        if (e->type() == QEvent::MouseButtonPress &&
            !parts::CellAt(VSTMain, static_cast<QMouseEvent*>(e)->position().toPoint(), pressedNode_, pressedColumn_)) {
            pressedNode_ = nullptr;
            pressedColumn_ = -1;
        }
        return false;
    }
    if (parts::IsReturnKey(e) && qobject_cast<QLineEdit*>(o) && o->parent() != VSTMain) {
        btnSearchClick();
        return true;
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}
}  // namespace rosterdeck
