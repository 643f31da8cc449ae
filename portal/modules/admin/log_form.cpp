// The log viewer (see log_form.h).
#include "portal/modules/admin/log_form.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QFileDialog>
#include <QHeaderView>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <future>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/admin/admin_common.h"

namespace keelhub {
namespace {

constexpr const char* kLogPrompt = "--请选择--";

QLabel* LogLabel(QWidget* parent, const char* text, int x, int y, int w) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

std::string DateText(const QDate& d) { return d.toString("yyyy-MM-dd").toStdString(); }

}  // namespace

Tfrm_Log::Tfrm_Log(QWidget* parent, QDate today) : TAdminPage(parent), today_(today) {
    setObjectName("frm_Log");
    setWindowTitle(QString::fromUtf8("系统日志"));
    resize(980, 600);
    tbtnFind = AddToolButton("查找...", 4, 72, true);
    tbtnDelete = AddToolButton("删除", 80);
    tbtnSelectAll = AddToolButton("全选", 156, 72, true);
    tbtnExpLog = AddToolButton("导出", 232);
    tbtnClose = AddToolButton("关闭(&X)", 308);
    tbtnFind->setObjectName("tbtnFind");
    tbtnDelete->setObjectName("tbtnDelete");
    tbtnSelectAll->setObjectName("tbtnSelectAll");
    tbtnExpLog->setObjectName("tbtnExpLog");
    tbtnClose->setObjectName("tbtnClose");

    pnlCondition = new QWidget(pnlClient);
    pnlCondition->setObjectName("pnlCondition");
    pnlCondition->setGeometry(0, 0, 980, 72);
    LogLabel(pnlCondition, "日期选项：", 6, 6, 70);
    cbxDate = new QComboBox(pnlCondition);
    cbxDate->setObjectName("cbxDate");
    cbxDate->setGeometry(76, 6, 90, 24);
    for (const char* t : {"今天", "昨天", "本月", "上月", "本年", "自定义"}) cbxDate->addItem(QString::fromUtf8(t));
    pnlDateCondition = new QWidget(pnlCondition);
    pnlDateCondition->setObjectName("pnlDateCondition");
    pnlDateCondition->setGeometry(172, 6, 300, 24);
    LogLabel(pnlDateCondition, "从：", 0, 0, 24);
    dpBegin = new QDateEdit(pnlDateCondition);
    dpBegin->setObjectName("dpBegin");
    dpBegin->setDisplayFormat("yyyy-MM-dd");
    dpBegin->setCalendarPopup(true);
    dpBegin->setGeometry(24, 0, 110, 24);
    LogLabel(pnlDateCondition, "到：", 144, 0, 24);
    dpEnd = new QDateEdit(pnlDateCondition);
    dpEnd->setObjectName("dpEnd");
    dpEnd->setDisplayFormat("yyyy-MM-dd");
    dpEnd->setCalendarPopup(true);
    dpEnd->setGeometry(168, 0, 110, 24);
    LogLabel(pnlCondition, "操作员：", 480, 6, 60);
    cbxOperator = new QLineEdit(pnlCondition);
    cbxOperator->setObjectName("cbxOperator");
    cbxOperator->setGeometry(540, 6, 120, 24);
    LogLabel(pnlCondition, "日志类别：", 6, 38, 70);
    cbxLogType = new QComboBox(pnlCondition);
    cbxLogType->setObjectName("cbxLogType");
    cbxLogType->setGeometry(76, 38, 90, 24);
    for (const char* t : {kLogPrompt, "系统日志", "操作日志"}) cbxLogType->addItem(QString::fromUtf8(t));
    LogLabel(pnlCondition, "系统类别：", 176, 38, 70);
    cbxSystemType = new QComboBox(pnlCondition);
    cbxSystemType->setObjectName("cbxSystemType");
    cbxSystemType->setGeometry(246, 38, 140, 24);
    cbxSystemType->addItem(QString::fromUtf8(kLogPrompt));
    if (const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo()) cbxSystemType->addItem(AdminQ(frame->appName));
    for (const std::string& code : basalt::GetEnabledSubAppCodeList())
        if (const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code)) cbxSystemType->addItem(AdminQ(info->appName));
    LogLabel(pnlCondition, "日志级别：", 396, 38, 70);
    cbxLogLevel = new QComboBox(pnlCondition);
    cbxLogLevel->setObjectName("cbxLogLevel");
    cbxLogLevel->setGeometry(466, 38, 90, 24);
    for (const char* t : {kLogPrompt, "致命", "错误", "警告", "一般", "调试"}) cbxLogLevel->addItem(QString::fromUtf8(t));
    sBtnFind = new QPushButton(QString::fromUtf8("查 找"), pnlCondition);
    sBtnFind->setObjectName("sBtnFind");
    // Beside the level box, so that both buttons stay in sight on a page
    // narrower than the panel.
    sBtnFind->setGeometry(570, 38, 64, 24);
    sBtnClear = new QPushButton(QString::fromUtf8("重 置"), pnlCondition);
    sBtnClear->setObjectName("sBtnClear");
    sBtnClear->setGeometry(640, 38, 64, 24);
    pnlCondition->hide();

    auto* info = new QWidget(pnlClient);
    info->setObjectName("pnlInfo");
    info->setGeometry(0, 74, 980, 28);
    LogLabel(info, "系统日志信息", 6, 2, 90);
    LogLabel(info, "日期从：", 110, 2, 56);
    lblDtBegin = LogLabel(info, "", 166, 2, 90);
    LogLabel(info, "到：", 260, 2, 30);
    lblDtEnd = LogLabel(info, "", 290, 2, 90);
    LogLabel(info, "操作员：", 390, 2, 56);
    lblOperator = LogLabel(info, "", 446, 2, 200);
    lblDtBegin->setObjectName("lblDtBegin");
    lblDtEnd->setObjectName("lblDtEnd");
    lblOperator->setObjectName("lblOperator");

    vstLog = new vcl::TVirtualStringTree(pnlClient);
    vstLog->setObjectName("vstLog");
    vstLog->setGeometry(0, 104, 980, 440);
    vstLog->setRootIsDecorated(false);
    vstLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstLog->setHeaderLabels({QString::fromUtf8("选择"), QString::fromUtf8("发生日期/时间"), QString::fromUtf8("操作员"),
                             QString::fromUtf8("日志类别"), QString::fromUtf8("日志级别"),
                             QString::fromUtf8("系统类别"), QString::fromUtf8("日志内容")});
    const int widths[] = {40, 150, 80, 70, 60, 120, 600};
    for (int i = 0; i < 7; ++i) vstLog->setColumnWidth(i, widths[i]);
    vstLog->HeaderOptions |= vcl::hoOwnerDraw;
    // The module's grids share one look and header sorting (the ticks follow
    // the selection through the window's own handlers below); the header
    // keeps its own colour with a raised edge at bottom and right.
    kit::GetDoohckeyMgr()->AttachTree(vstLog, false, true);
    vstLog->OnAdvancedHeaderDraw = [look = vstLog->OnAdvancedHeaderDraw](vcl::TVirtualStringTree* t, QPainter& p,
                                                                      const QRect& r, int column) {
        if (look) look(t, p, r, column);
        p.fillRect(r, QColor(228, 242, 255));
        p.fillRect(r.right(), r.top(), 1, r.height(), vcl::ToQColor(vcl::clBtnShadow));
        p.fillRect(r.left(), r.bottom(), r.width(), 1, vcl::ToQColor(vcl::clBtnShadow));
    };
    vstLog->setContextMenuPolicy(Qt::CustomContextMenu);
    pmuLogMgr = new QMenu(this);
    pmuLogMgr->addAction(QString::fromUtf8("选择(&S)"), this, [this] {
        if (QTreeWidgetItem* item = vstLog->currentItem()) item->setSelected(true);
    });
    pmuLogMgr->addAction(QString::fromUtf8("取消选择(&C)"), this, [this] {
        if (QTreeWidgetItem* item = vstLog->currentItem()) item->setSelected(false);
        vstLog->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    });
    pmuLogMgr->addAction(QString::fromUtf8("全选(&A)"), this, [this] { SelectAll(true); });
    pmuLogMgr->addAction(QString::fromUtf8("全不选(&U)"), this, [this] { SelectAll(false); });
    pmuLogMgr->addAction(QString::fromUtf8("导出(&E)"), this, [this] { tbtnExpLogClick(); });
    pmuLogMgr->addAction(QString::fromUtf8("删除(&D)"), this, [this] { tbtnDeleteClick(); });

    connect(vstLog, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmuLogMgr->popup(vstLog->viewport()->mapToGlobal(p)); });
    // A row's tick and its selection go together.
    connect(vstLog, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QSignalBlocker block(vstLog);
        for (int i = 0; i < vstLog->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = vstLog->topLevelItem(i);
            item->setCheckState(0, item->isSelected() ? Qt::Checked : Qt::Unchecked);
        }
        UpdateActions();
    });
    connect(vstLog, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) item->setSelected(item->checkState(0) == Qt::Checked);
    });
    connect(vstLog, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString message = item->text(6);
        vstLog->setToolTip(winsys::Utf8ToGbk(message.toStdString()).size() > 60 ? message : QString());
    });
    connect(tbtnFind, &QPushButton::toggled, this, [this](bool on) {
        pnlCondition->setVisible(on);
        PlaceGrid();
    });
    connect(tbtnDelete, &QPushButton::clicked, this, [this] { tbtnDeleteClick(); });
    connect(tbtnSelectAll, &QPushButton::toggled, this, [this](bool on) { SelectAll(on); });
    connect(tbtnExpLog, &QPushButton::clicked, this, [this] { tbtnExpLogClick(); });
    connect(tbtnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cbxDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { cbxDateChange(); });
    connect(cbxLogType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { cbxDateChange(); });
    connect(sBtnFind, &QPushButton::clicked, this, [this] { sBtnFindClick(); });
    connect(cbxOperator, &QLineEdit::returnPressed, this, [this] { sBtnFindClick(); });
    connect(sBtnClear, &QPushButton::clicked, this, [this] { sBtnClearClick(); });
    for (QDateEdit* picker : {dpBegin, dpEnd})
        connect(picker, &QDateEdit::editingFinished, this, [this, picker] {
            if (dpBegin->date() > dpEnd->date()) {
                basalt::InforMsgA(110011, "", "", 0);
                picker->setFocus();
            }
        });

    operatorCode_ = AdminUser("CZY_DM");
    cbxDate->setCurrentIndex(0);
    cbxDateChange();
    Load(DayRange(today_.year(), today_.month(), today_.day(), today_.year(), today_.month(), today_.day()));
    lblDtBegin->setText(AdminQ(DateText(today_)));
    lblDtEnd->setText(AdminQ(DateText(today_)));
    lblOperator->setText(AdminQ(operatorCode_));
    UpdateActions();
}

Tfrm_Log::~Tfrm_Log() { kit::GetDoohckeyMgr()->DetachTree(vstLog); }

void Tfrm_Log::resizeEvent(QResizeEvent* e) {
    TAdminPage::resizeEvent(e);
    PlaceGrid();
}

void Tfrm_Log::PlaceGrid() {
    // The grid takes the rest of the page, whatever size its tab gives it;
    // the hidden search panel leaves no empty band above the information line.
    const int w = pnlClient->width();
    pnlCondition->resize(w, pnlCondition->height());
    const int top = pnlCondition->isHidden() ? 0 : pnlCondition->height() + 2;
    int gridTop = top;
    if (auto* info = pnlClient->findChild<QWidget*>("pnlInfo", Qt::FindDirectChildrenOnly)) {
        info->setGeometry(0, top, w, info->height());
        gridTop = top + info->height() + 2;
    }
    vstLog->setGeometry(0, gridTop, w, std::max(0, pnlClient->height() - gridTop));
}

void Tfrm_Log::cbxDateChange() {
    pnlDateCondition->setEnabled(false);
    const QDate first(today_.year(), today_.month(), 1);
    QDate begin = today_, end = today_;
    switch (cbxDate->currentIndex()) {
        case 1:
            begin = end = today_.addDays(-1);
            break;
        case 2:
            begin = first;
            end = first.addMonths(1).addDays(-1);
            break;
        case 3:
            begin = first.addMonths(-1);
            end = first.addDays(-1);
            break;
        case 4:
            begin = QDate(today_.year(), 1, 1);
            end = QDate(today_.year(), 12, 31);
            break;
        case 5:
            begin = first;
            pnlDateCondition->setEnabled(true);
            break;
        default:
            break;
    }
    dpBegin->setDate(begin);
    dpEnd->setDate(end);
}

TLogCondition Tfrm_Log::Condition() const {
    const QDate b = dpBegin->date(), e = dpEnd->date();
    TLogCondition c = DayRange(b.year(), b.month(), b.day(), e.year(), e.month(), e.day());
    c.operatorCode = winsys::Trim(cbxOperator->text().toStdString());
    if (cbxLogType->currentIndex() > 0) c.logType = cbxLogType->currentIndex() == 1 ? "0" : "1";
    if (cbxLogLevel->currentIndex() > 0) c.level = LogLevelCode(cbxLogLevel->currentText().toStdString());
    if (cbxSystemType->currentIndex() > 0) c.subsystem = cbxSystemType->currentText().toStdString();
    return c;
}

bool Tfrm_Log::Load(const TLogCondition& condition) {
    // The rows are read on a worker while the window goes on: a server that
    // does not answer holds the reading up to its time-out, not the window.
    setEnabled(false);
    QPointer<Tfrm_Log> self(this);
    auto read = std::async(std::launch::async, [condition] {
        std::pair<bool, std::pair<TLoginfoList, std::string>> out;
        out.first = LoadLogs(condition, out.second.first, out.second.second);
        return out;
    });
    while (read.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto [ok, result] = read.get();
    if (!self) return false;
    setEnabled(true);
    auto& [list, error] = result;
    if (!ok) {
        basalt::InfoMsgBox("系统错误：[70021501]\r\n取日志信息出错！" + (error.empty() ? std::string() : "\r\n" + error),
                           kAdminErrorStyle);
        return true;
    }
    entries_ = std::move(list);
    const QSignalBlocker block(vstLog);
    vstLog->clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TLoginfo& e = entries_[i];
        auto* item = new QTreeWidgetItem(
            vstLog, {" ", AdminQ(e.time), AdminQ(e.czy), AdminQ(e.type), AdminQ(e.level), AdminQ(e.subsystem), AdminQ(e.message)});
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    if (vstLog->SortColumn >= 0) vstLog->sortItems(vstLog->SortColumn, vstLog->SortDirection);
    UpdateActions();
    return true;
}

void Tfrm_Log::sBtnFindClick() {
    if (dpBegin->date() > dpEnd->date()) {
        basalt::InforMsgA(110011, "", "", 0);
        dpBegin->setFocus();
        return;
    }
    basalt::SplashStatus("系统正在进行查询日志操作，请稍候...");
    const bool stays = Load(Condition());
    basalt::CloseSplash();
    if (!stays) return;
    lblDtBegin->setText(AdminQ(DateText(dpBegin->date())));
    lblDtEnd->setText(AdminQ(DateText(dpEnd->date())));
    lblOperator->setText(cbxOperator->text().trimmed());
}

void Tfrm_Log::sBtnClearClick() {
    cbxDate->setCurrentIndex(0);
    cbxOperator->clear();
    cbxLogType->setCurrentIndex(0);
    cbxLogLevel->setCurrentIndex(0);
    cbxSystemType->setCurrentIndex(0);
    cbxDateChange();
}

void Tfrm_Log::SelectAll(bool select) {
    for (int i = 0; i < vstLog->topLevelItemCount(); ++i) vstLog->topLevelItem(i)->setSelected(select);
    if (tbtnSelectAll->isChecked() != select) {
        const QSignalBlocker block(tbtnSelectAll);
        tbtnSelectAll->setChecked(select);
    }
}

std::vector<int> Tfrm_Log::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < vstLog->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstLog->topLevelItem(i);
        if (item->isSelected()) rows.push_back(item->data(0, Qt::UserRole).toInt());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Tfrm_Log::UpdateActions() {
    const bool any = !vstLog->selectedItems().isEmpty();
    tbtnDelete->setEnabled(any);
    tbtnExpLog->setEnabled(any);
}

bool Tfrm_Log::tbtnDeleteClick() {
    if (entries_.empty()) return basalt::InforMsgA(110002, "", "", 0), false;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return basalt::InforMsgA(110003, "", "", 0), false;
    if (basalt::InfoMsgBox("确定删除当前选择的" + std::to_string(rows.size()) + "条日志信息吗？", kAdminYesNo) !=
        kAdminIdYes)
        return false;
    std::vector<std::string> ids;
    for (int r : rows) ids.push_back(entries_[static_cast<size_t>(r)].id);
    basalt::SplashStatus("系统正在进行删除日志操作，请稍等...");
    std::string error;
    const bool ok = DeleteLogs(ids, error);
    basalt::CloseSplash();
    if (!ok) {
        // All the chosen entries stay, in the table and in the list.
        basalt::InfoMsgBox("系统错误：[70021502]\r\n删除日志信息出错！", kAdminErrorStyle);
        return false;
    }
    TLoginfoList kept;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!std::binary_search(rows.begin(), rows.end(), static_cast<int>(i))) kept.push_back(entries_[i]);
    entries_ = std::move(kept);
    const QSignalBlocker block(vstLog);
    for (int i = vstLog->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = vstLog->topLevelItem(i);
        if (item->isSelected()) delete item;
    }
    // The rows left point at their entries' new places.
    for (int i = 0; i < vstLog->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstLog->topLevelItem(i);
        const int old = item->data(0, Qt::UserRole).toInt();
        const int before = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), old) - rows.begin());
        item->setData(0, Qt::UserRole, old - before);
    }
    SelectAll(false);
    basalt::InforMsgA(110005, "", "", 0);
    return true;
}

bool Tfrm_Log::ExportTo(const std::string& path, bool xml) {
    TLoginfoList chosen;
    for (int r : SelectedRows()) chosen.push_back(entries_[static_cast<size_t>(r)]);
    std::string error;
    if (!WriteExportFile(path, xml ? LogXmlExport(chosen) : LogTextExport(chosen), error)) {
        basalt::InfoMsgBox("系统错误：[70021503]\r\n导出日志信息到目标磁盘时出错！", kAdminErrorStyle);
        return false;
    }
    basalt::InforMsgA(110008, "", "", 0);
    return true;
}

void Tfrm_Log::tbtnExpLogClick() {
    if (entries_.empty()) return (void)basalt::InforMsgA(110002, "", "", 0);
    if (SelectedRows().empty()) return (void)basalt::InforMsgA(110003, "", "", 0);
    const std::string dir = winsys::ToNativePath(basalt::GetAppPath() + "Log/");
    winsys::ForceDirectories(dir);
    const std::string name =
        "Log_" + operatorCode_ + "_" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toStdString();
    bool xml = false;
    std::string path;
    if (saveAsk_) {
        path = saveAsk_(dir, name, xml);
    } else {
        QString filter;
        path = QFileDialog::getSaveFileName(this, QString::fromUtf8("导出日志信息"), AdminQ(dir + name),
                                            QString::fromUtf8("文本文件(*.txt);;XML文件(*.xml)"), &filter,
                                            QFileDialog::DontConfirmOverwrite)
                   .toStdString();
        xml = filter.contains("xml");
    }
    if (path.empty()) return;
    const std::string ext = xml ? ".xml" : ".txt";
    if (path.size() < ext.size() || path.compare(path.size() - ext.size(), ext.size(), ext) != 0) path += ext;
    if (winsys::FileExists(path)) {
        if (basalt::InforMsgA(110013, "", "", 0x21) == 2) return;
    }
    ExportTo(path, xml);
}

Tfrm_Log* CreateLogForm(QWidget* parent) {
    auto* form = new Tfrm_Log(parent);
    form->CompleteConstruction();
    return form;
}

}  // namespace keelhub
