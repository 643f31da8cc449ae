// The company list dialogs' common part.
#include "subapp/views/rosterdeck/company_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/company_list.h"

namespace rosterdeck {

namespace {

constexpr int kRowRole = Qt::UserRole + 1;   // the row's position in the shown list

// Rows sort by serial number as numbers, by number and name without letter
// case; other columns keep their order.
class TCompanyItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (c == col::kSerial) return text(c).toLongLong() < other.text(c).toLongLong();
        if (c == col::kNumber || c == col::kName) return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
        return false;
    }
};

}  // namespace

// ---- the remark editor ----

TPropertyEditLink::TPropertyEditLink(QObject* parent, std::function<bool(int, const std::string&)> save)
    : QStyledItemDelegate(parent), save_(std::move(save)) {}

QWidget* TPropertyEditLink::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* edit = new viewfw::TITSEdit(parent);
    edit->setObjectName(QStringLiteral("edtRemark"));
    edit->SetSideLines(0);
    edit->SetTabOnEnter(false);
    edit->setMaxLength(100);
    return edit;
}

void TPropertyEditLink::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void TPropertyEditLink::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    QString text = static_cast<QLineEdit*>(editor)->text();
    if (text == index.data(Qt::DisplayRole).toString()) return;
    int row = index.sibling(index.row(), 0).data(kRowRole).toInt();
    // The cell shows the new remark only once the company kept it.
    if (save_ && save_(row, text.toStdString())) model->setData(index, text, Qt::DisplayRole);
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

    VSTMain = new QTreeWidget(body);
    VSTMain->setObjectName(QStringLiteral("VSTMain"));
    VSTMain->setGeometry(16, 98, 999, body->height() - 110);
    VSTMain->setRootIsDecorated(false);
    VSTMain->setUniformRowHeights(true);
    VSTMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VSTMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    VSTMain->setAlternatingRowColors(true);
    VSTMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VSTMain->setMouseTracking(true);
    VSTMain->setHeaderLabels({QString(), QStringLiteral("序号"), QStringLiteral("纳税人识别号"), QStringLiteral("纳税人名称"),
                              QStringLiteral("部门"), QStringLiteral("分部门申报"), QStringLiteral("个税当月申报状态"),
                              QStringLiteral("备注"), QStringLiteral("操作")});
    const int widths[col::kCount] = {28, 70, 130, 285, 150, 100, 128, 75, 78};
    for (int i = 0; i < col::kCount; ++i) VSTMain->setColumnWidth(i, widths[i]);
    VSTMain->header()->setMinimumHeight(35);
    VSTMain->header()->setStretchLastSection(false);
    VSTMain->header()->setSectionResizeMode(col::kName, QHeaderView::Stretch);
    VSTMain->setStyleSheet(QStringLiteral("QTreeView::item { height: 30px; }"));
    VSTMain->header()->setSectionsClickable(true);
    VSTMain->setSortingEnabled(true);
    VSTMain->sortByColumn(col::kNumber, Qt::AscendingOrder);
    QPalette pal = VSTMain->palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xF2, 0xF2, 0xF2));
    VSTMain->setPalette(pal);
    VSTMain->setItemDelegateForColumn(
        col::kRemark, new TPropertyEditLink(VSTMain, [this](int row, const std::string& text) { return EndEdit(row, text); }));
    VSTMain->installEventFilter(this);
    VSTMain->setColumnHidden(col::kDeclareState, true);

    btnSearch->OnClick = [this](QObject*) { btnSearchClick(); };
    connect(chbAll, &QCheckBox::clicked, this, [this] { chbAllClick(); });
    connect(VSTMain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        VSTMainClick(item, column);
    });
    connect(VSTMain, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(VSTMain, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == col::kCheck) ItemChecked(item);
    });
    connect(VSTMain, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item, int column) {
        VSTMain->viewport()->setCursor(column == col::kEnter ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The whole remark shows in a bubble over its cell.
        if (column == col::kRemark && item) VSTMain->setToolTip(item->text(col::kRemark));
        else VSTMain->setToolTip(QString());
    });
    // After the view's own sorting, which reconnects whenever sorting is
    // switched back on.
    connect(VSTMain->header(), &QHeaderView::sortIndicatorChanged, this, [this] { AfterSort(); },
            Qt::QueuedConnection);
    parts::WatchEditsForReturn(search, this);
}

svc::Ref<svc::IKjywrInfo> TCompanyGridDlg::CompanyAt(QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    int row = item->data(col::kCheck, kRowRole).toInt();
    return row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(row)] : nullptr;
}

Companies TCompanyGridDlg::TickedCompanies() const {
    Companies out;
    for (int i = 0; i < VSTMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = VSTMain->topLevelItem(i);
        if (item->checkState(col::kCheck) == Qt::Checked)
            if (auto c = CompanyAt(item)) out.push_back(c);
    }
    return out;
}

void TCompanyGridDlg::ShowDepartmentColumns(bool on) {
    VSTMain->setColumnHidden(col::kDepartment, !on);
    VSTMain->setColumnHidden(col::kDepartmentState, !on);
    resize(designedWidth_ + (on ? 250 : 0), height());
    VSTMain->resize(width() - 32, VSTMain->height());
}

void TCompanyGridDlg::FillGrid() {
    syncing_ = true;
    VSTMain->setSortingEnabled(false);
    VSTMain->clear();
    QFont enter = VSTMain->font();
    enter.setUnderline(true);
    for (size_t i = 0; i < shown_.size(); ++i) {
        svc::IKjywrInfo* c = shown_[i].get();
        auto* item = new TCompanyItem(VSTMain);
        item->setData(col::kCheck, kRowRole, static_cast<int>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setCheckState(col::kCheck, Qt::Unchecked);
        item->setText(col::kSerial, SerialText(static_cast<int>(i)));
        item->setTextAlignment(col::kSerial, Qt::AlignCenter);
        item->setText(col::kNumber, parts::Q(c->GetKJYWRBM()));
        item->setText(col::kName, parts::Q(c->GetKJYWRMC()));
        item->setText(col::kDepartment, parts::Q(DepartmentText(c)));
        item->setText(col::kDepartmentState, parts::Q(DepartmentStateText(c)));
        item->setText(col::kDeclareState, DeclareText(c));
        item->setText(col::kRemark, parts::Q(c->GetBZ()));
        // The enter button of the row.
        item->setText(col::kEnter, QStringLiteral("进入"));
        item->setTextAlignment(col::kEnter, Qt::AlignCenter);
        item->setForeground(col::kEnter, QColor(0x1B, 0x6F, 0xD8));
        item->setFont(col::kEnter, enter);
    }
    VSTMain->setSortingEnabled(true);
    syncing_ = false;
    if (QTreeWidgetItem* first = VSTMain->topLevelItem(0)) {
        VSTMain->setCurrentItem(first);
        VSTMain->setFocus();
    }
    UpdateAllBox();
}

void TCompanyGridDlg::SelectionChanged() {
    if (syncing_) return;
    syncing_ = true;
    for (int i = 0; i < VSTMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = VSTMain->topLevelItem(i);
        item->setCheckState(col::kCheck, item->isSelected() ? Qt::Checked : Qt::Unchecked);
    }
    syncing_ = false;
    UpdateAllBox();
}

void TCompanyGridDlg::ItemChecked(QTreeWidgetItem* item) {
    if (syncing_) return;
    syncing_ = true;
    item->setSelected(item->checkState(col::kCheck) == Qt::Checked);
    syncing_ = false;
    UpdateAllBox();
}

void TCompanyGridDlg::UpdateAllBox() {
    int n = VSTMain->topLevelItemCount();
    bool all = n > 0;
    for (int i = 0; i < n && all; ++i) all = VSTMain->topLevelItem(i)->checkState(col::kCheck) == Qt::Checked;
    QSignalBlocker block(chbAll);
    chbAll->setChecked(all);
}

void TCompanyGridDlg::chbAllClick() {
    syncing_ = true;
    bool on = chbAll->isChecked();
    for (int i = 0; i < VSTMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = VSTMain->topLevelItem(i);
        item->setCheckState(col::kCheck, on ? Qt::Checked : Qt::Unchecked);
        item->setSelected(on);
    }
    syncing_ = false;
}

void TCompanyGridDlg::btnSearchClick() { Refresh(); }

void TCompanyGridDlg::VSTMainClick(QTreeWidgetItem* item, int column) {
    if (!item) return;
    if (column == col::kRemark) {
        VSTMain->setCurrentItem(item);
        VSTMain->editItem(item, col::kRemark);
        return;
    }
    if (column == col::kEnter) {
        VSTMain->setCurrentItem(item);
        EnterClicked(item);
    }
}

bool TCompanyGridDlg::EndEdit(int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return false;
    svc::IKjywrInfo* company = shown_[static_cast<size_t>(row)].get();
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
    if (parts::IsReturnKey(e)) {
        if (o == VSTMain) {
            if (QTreeWidgetItem* item = VSTMain->currentItem()) EnterKey(item);
            return true;
        }
        if (qobject_cast<QLineEdit*>(o)) {
            btnSearchClick();
            return true;
        }
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}
}  // namespace rosterdeck
