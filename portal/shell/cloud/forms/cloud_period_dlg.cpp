/*
 * Lets the user pick a year, tick its tax periods and run a backup or restore on them. The rows
 * live in a list behind rows_, at first the caller's and, after a year has been fetched through
 * OnYear, the dialog's own. LoadPeriodRows fills the tree from that list, ItemChanged writes ticks
 * back by row position, and sBtnCloseClick hands the list to OnRun. SetRows, the mode and the
 * handlers must be in place before the window is shown, because the first showEvent fills the tree
 * without fetching.
 */
#include "portal/shell/cloud/forms/cloud_period_dlg.h"

#include <QDate>
#include <QHeaderView>
#include <QScreen>

#include "platform/vcl/qt_color.h"
#include "portal/kit/doohckey.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"
#include "portal/shell/cloud/forms/cloud_rich_text.h"

namespace harrowport::cloud {

Tfrm_CloudDataRestore::Tfrm_CloudDataRestore(QWidget* owner) : harrowport::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_CloudDataRestore"));
    setWindowTitle(QStringLiteral("云备份"));
    SetSysTitle(QStringLiteral("数据备份"));
    SetClientSize(663, 420);
    RealignBody();
    pnl_client->SetColor(0x00FFFFFF);
    cmbYearSel = new QComboBox(pnl_client);
    cmbYearSel->setObjectName(QStringLiteral("cmbYearSel"));
    cmbYearSel->setGeometry(16, 6, 89, 22);
    RichEdit1 = new QTextEdit(pnl_client);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(112, -1, 542, 52);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setEnabled(false);
    RichEdit1->setStyleSheet(QStringLiteral("QTextEdit{background:white;color:black;}"));
    VSTXhqd = new vcl::TVirtualStringTree(pnl_client);
    VSTXhqd->setObjectName(QStringLiteral("VSTXhqd"));
    VSTXhqd->setColumnCount(4);
    VSTXhqd->setHeaderLabels({QStringLiteral("税款所属期"), QStringLiteral("关系"), QStringLiteral("时间"),
                              QStringLiteral("是否恢复")});
    // Selected and focused rows keep the window's text colour; the relation
    // column's own colour is the row's.
    VSTXhqd->OnPaintText = [](vcl::TVirtualStringTree* tree, QTreeWidgetItem* item, int, QColor& colour) {
        if (item && (item->isSelected() || tree->currentItem() == item)) colour = vcl::ToQColor(vcl::clWindowText);
    };
    // The shell's list look, without its sorting: row n stays entry n.
    kit::GetDoohckeyMgr()->AttachTree(VSTXhqd, false, false);
    VSTXhqd->HeaderHeight = 32;
    VSTXhqd->DefaultNodeHeight = 30;
    VSTXhqd->PaintOptions |= vcl::toShowHorzGridLines;
    VSTXhqd->ApplyOptions();
    VSTXhqd->setRootIsDecorated(false);
    VSTXhqd->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VSTXhqd->setSelectionBehavior(QAbstractItemView::SelectRows);
    VSTXhqd->setUniformRowHeights(true);
    // Appended to the style sheet the tree already has, since setStyleSheet replaces the old one
    // whole.
    VSTXhqd->setStyleSheet(VSTXhqd->styleSheet() +
                           QStringLiteral("QTreeView::item{border-right:1px solid #E0E0E0;"
                                          "border-bottom:1px solid #E0E0E0;}"
                                          "QTreeView::item:selected{background:transparent;}"));
    VSTXhqd->header()->setDefaultAlignment(Qt::AlignCenter);
    VSTXhqd->setColumnWidth(0, 100);
    VSTXhqd->setColumnWidth(1, 160);
    VSTXhqd->setColumnWidth(2, 178);
    VSTXhqd->header()->setStretchLastSection(true);
    VSTXhqd->setGeometry(16, 52, 663 - 2 * 16, 257);
    sBtnClose = new QPushButton(pnl_bottom);
    sBtnClose->setObjectName(QStringLiteral("sBtnClose"));
    sBtnClose->setGeometry(496, 13, 70, 30);
    sBtnClose->setStyleSheet(QStringLiteral("QPushButton{background:#428BCA;color:white;border:none;}"));
    sBtnClose->setDefault(true);
    sBtnCancle = new QPushButton(QStringLiteral("关闭"), pnl_bottom);
    sBtnCancle->setObjectName(QStringLiteral("sBtnCancle"));
    sBtnCancle->setGeometry(576, 13, 70, 30);
    sBtnCancle->setStyleSheet(QStringLiteral("QPushButton{background:#878787;color:white;border:none;}"));
    // Without this the button would become the default one on taking the focus, and Enter would
    // close the dialog.
    sBtnCancle->setAutoDefault(false);
    connect(sBtnClose, &QPushButton::clicked, this, [this] { sBtnCloseClick(); });
    connect(sBtnCancle, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // activated fires on the user's choice alone, so setting the index in showEvent starts no
    // fetch.
    connect(cmbYearSel, &QComboBox::activated, this, [this](int) { cmbYearSelChange(); });
    connect(VSTXhqd, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int c) { ItemChanged(i, c); });
    // Needs the tree and both buttons to exist, as it writes the captions of the header and the
    // run button.
    SetPeriodDialogMode(true);
}

// Detached here because the tree is a child widget, deleted later by the base destructor; in this
// body it still exists.
Tfrm_CloudDataRestore::~Tfrm_CloudDataRestore() { kit::GetDoohckeyMgr()->DetachTree(VSTXhqd); }

// Changes captions only. Rows already in the tree keep their column 3 text, so the mode has to be
// set before LoadPeriodRows.
void Tfrm_CloudDataRestore::SetPeriodDialogMode(bool backup) {
    backup_ = backup;
    QTreeWidgetItem* h = VSTXhqd->headerItem();
    h->setText(1, backup ? QStringLiteral("与云端数据关系") : QStringLiteral("与本地数据关系"));
    h->setText(2, QStringLiteral("备份时间"));
    h->setText(3, backup ? QStringLiteral("是否备份") : QStringLiteral("是否恢复"));
    SetSysTitle(backup ? QStringLiteral("数据备份") : QStringLiteral("数据恢复"));
    sBtnClose->setText(backup ? QStringLiteral("立即备份") : QStringLiteral("立即恢复"));
}

void Tfrm_CloudDataRestore::LoadPeriodRows() {
    // The item is in the tree from its creation, so each setText below emits itemChanged.
    // Unguarded, setting column 3's text would run ItemChanged while the box is still unticked and
    // clear r.checked before setCheckState reads it.
    filling_ = true;
    VSTXhqd->clear();
    for (TRestoreInfo& r : *rows_) {
        // Overwrites whatever tick the entry came with. Periods that one side lacks start ticked;
        // periods that are the same or differ start unticked, so moving a differing one takes the
        // user's own tick.
        r.checked = r.relation == kRelNoLocalData || r.relation == kRelNoCloudData;
        auto* item = new QTreeWidgetItem(VSTXhqd);
        item->setText(0, QString::fromStdString(r.period));
        item->setText(1, QString::fromUtf8(RelationText(r.relation)));
        item->setText(2, QString::fromStdString(r.backupTime));
        item->setText(3, backup_ ? QStringLiteral("本地数据备份到云端") : QStringLiteral("云端数据恢复到本地"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(3, r.checked ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < 3; ++c) item->setTextAlignment(c, Qt::AlignCenter);
        const bool red = r.relation == kRelDiffersFromLocal || r.relation == kRelDiffersFromCloud;
        item->setForeground(1, red ? QColor(Qt::red) : QColor(Qt::black));
    }
    filling_ = false;
}

void Tfrm_CloudDataRestore::ItemChanged(QTreeWidgetItem* item, int column) {
    if (filling_ || column != 3) return;
    const int i = VSTXhqd->indexOfTopLevelItem(item);
    // The tree position is the index into the list, which holds as long as the tree is neither
    // sorted nor filtered.
    if (i >= 0 && i < static_cast<int>(rows_->size())) (*rows_)[i].checked = item->checkState(3) == Qt::Checked;
}

// A failure wins over an empty list, and both win over the counts. In the markup \cf picks a
// colour by number and \fs18 is a size in half points, so 9 points.
std::string Tfrm_CloudDataRestore::PeriodHeaderText(bool empty, bool failed) const {
    const std::string name = CurrentCompanyName();
    if (failed) return "\\cf1\\fs18[" + name + "]获取云端备份信息失败。";
    if (empty)
        return "\\cf1\\fs18[" + name + (backup_ ? "]当前年无数据可以备份。" : "]当前年云端未备份数据。");
    const std::string n = std::to_string(rows_->size());
    if (!backup_) return "\\cf1\\fs18[" + name + "]在云端共备份了\\cf2\\fs18 " + n + "个税款所属期的\\cf1\\fs18 业务数据:";
    int p = 0, q = 0;
    for (const TRestoreInfo& r : *rows_)
        (r.relation == kRelSameAsCloud || r.relation == kRelDiffersFromCloud ? p : q)++;
    std::string t = "\\cf1\\fs18[" + name + "]在本软件中共有\\cf2\\fs18 " + n + "个税款所属期\\cf1\\fs18 的业务数据:";
    if (p > 0) t += "其中\\cf2\\fs18 " + std::to_string(p) + "个税款所属期\\cf1\\fs18 的数据在云端已有备份。";
    if (q > 0) t += "还有\\cf2\\fs18 " + std::to_string(q) + "个税款所属期\\cf1\\fs18 的数据在云端没有备份。";
    return t;
}

void Tfrm_CloudDataRestore::ShowPeriodHeader(bool empty, bool failed) {
    LoadRichText(RichEdit1, HeaderFrame(PeriodHeaderText(empty, failed)));
}

void Tfrm_CloudDataRestore::cmbYearSelChange() {
    const int index = cmbYearSel->currentIndex();
    if (index < 0 || !OnYear) return;
    const int year = cmbYearSel->itemData(index).toInt();
    // Picking the loaded year again fetches nothing. After a failed fetch currentYear_ is -1, so
    // choosing the same year tries again.
    if (year == currentYear_) return;
    VSTXhqd->clear();
    // Keeps a second year from being picked while OnYear is at work; each way out below enables
    // the box again, the exception path included.
    cmbYearSel->setEnabled(false);
    try {
        TRestoreInfoList fetched;
        if (OnYear(backup_, year, fetched)) {
            // From here on rows_ points to the dialog's own list, so later ticks no longer reach
            // the list given to SetRows.
            own_ = std::move(fetched);
            rows_ = &own_;
            currentYear_ = year;
            if (rows_->empty()) {
                ShowPeriodHeader(true, false);
            } else {
                ShowPeriodHeader(false, false);
                LoadPeriodRows();
            }
        } else {
            own_.clear();
            rows_ = &own_;
            ShowPeriodHeader(true, true);
            currentYear_ = -1;
        }
    } catch (...) {
        cmbYearSel->setEnabled(true);
        throw;
    }
    cmbYearSel->setEnabled(true);
}

void Tfrm_CloudDataRestore::sBtnCloseClick() {
    if (VSTXhqd->topLevelItemCount() == 0) {
        InfoBox(backup_ ? "请选择需要备份的数据。" : "请选择需要恢复的数据。");
        return;
    }
    if (!OnRun) return;
    // The whole dialog is locked so that neither the ticks nor the year can be changed by the user
    // while OnRun uses the list.
    setEnabled(false);
    bool ok = false;
    try {
        // The full list goes over, unticked rows included; the checked flags tell which periods
        // the user chose.
        ok = OnRun(backup_, currentYear_, *rows_);
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    if (ok) {
        // The run has changed the relations, so the year is read again. With 2024 selected and
        // loaded, cmbYearSelChange would return at its same-year test; -1 gets it past that.
        currentYear_ = -1;
        cmbYearSelChange();
    } else {
        // Brings the dialog back if it was hidden during the run. The rows are not reloaded, so
        // the ticks stay for another try.
        show();
    }
}

void Tfrm_CloudDataRestore::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    winsys::PostMessage(Handle(), kCloudFrontMsg, 1, 1);
    if (cmbYearSel->count() > 0) return;  // shown again after a run
    // Centred on the screen, not on the window that owns it.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    const int thisYear = ThisYear ? ThisYear() : QDate::currentDate().year();
    // Eleven entries, newest first: 2024 gives 2024 down to 2014. The number is kept as item data,
    // where cmbYearSelChange reads it, not from the caption.
    for (int y = thisYear; y >= thisYear - 10; --y) cmbYearSel->addItem(QString::number(y) + QStringLiteral("年 "), y);
    cmbYearSel->setCurrentIndex(0);
    // The rows given by SetRows are taken as this year's, so the first filling makes no call to
    // OnYear.
    currentYear_ = thisYear;
    LoadPeriodRows();
    ShowPeriodHeader(rows_->empty(), false);
    cmbYearSel->setFocus();
}

winsys::LRESULT Tfrm_CloudDataRestore::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloudFrontMsg) {
        BringToFront(this);
        return 0;
    }
    return Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

void ShowCloudPeriodDialog(bool backup, TRestoreInfoList& rows, PeriodYearHandler yearHandler,
                           PeriodRunHandler runHandler) {
    // The dialog keeps a pointer to rows, not a copy, so ticks on the first year's periods show in
    // the caller's list.
    Tfrm_CloudDataRestore dlg(MainFormWindow());
    dlg.SetRows(&rows);
    dlg.SetPeriodDialogMode(backup);
    dlg.OnYear = std::move(yearHandler);
    dlg.OnRun = std::move(runHandler);
    dlg.ShowModal();
}

}  // namespace harrowport::cloud
