// The standard-mode income entry view and its export's work.
#include "subapp/views/sheafview/incomemodes/income_bzsb.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QScreen>
#include <QToolButton>
#include <exception>
#include <iterator>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_cztf_manager.h"
#include "contracts/services/tax_wage_managers.h"
#include "contracts/values/func_params.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/incomemodes/cztf_se_dialog.h"
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::incomemodes {

namespace {

// Both roles are stored in column 0 of a node. The kind has to be read before the code, because
// report codes and category codes are looked up in different collections.
constexpr int kNodeRole = Qt::UserRole + 1;   // the code of a node's report item or category
constexpr int kKindRole = Qt::UserRole + 2;   // 1 category, 2 report item
constexpr size_t kMenuCodeLength = 15;        // "101-02-01-01-00"
const std::string kLine51(51, '=');
// The overview's column widths at a 1152-pixel screen.
constexpr int kShowInfoWidths[7] = {260, 90, 90, 130, 110, 130, 170};

// The QPointer turns null by itself when the form is destroyed, so StandardModeView() returns null
// instead of a dangling pointer. If a second view is constructed, its constructor points this at
// the newer one.
QPointer<TFrmIncomeBZSB> g_view;

// Fetched again on each call rather than kept in the form. The result may be null, so callers test
// it before use.
svc::Ref<svc::ISBInfo> SBInfo() { return globalvars::GetGlobalVars()->GetSBInfo(); }
svc::Ref<svc::ISysConfig> SysConfig() { return globalvars::GetGlobalVars()->GetSysConfig(); }

// Returns an empty reference for a null item, and also when GetTaxManager throws; the exception is
// logged and ends here. Loops over all reports can therefore skip a failing form and go on with
// the others, and callers need only a null test.
svc::Ref<svc::ITaxItemManager> ManagerOf(svc::IRFModeReportItem* item) {
    try {
        return item ? item->GetTaxManager() : svc::Ref<svc::ITaxItemManager>();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeBZSB.ManagerOf]") + e.what());
        return {};
    }
}

// A report without a manager counts as zero people, so callers treat it as a form that is not
// filled in.
int PeopleOf(svc::IRFModeReportItem* item) {
    auto m = ManagerOf(item);
    return m ? m->GetCurTotalRS() : 0;
}

// A report stands for its manager's income items (its own code is the
// manager's interface).
bool IsNormalWage(svc::IRFModeReportItem* item) {
    // The manager's whole item list must equal the one code. A list that holds this code together
    // with others does not match, and a report without a manager is never taken for normal wages.
    auto m = ManagerOf(item);
    return m && m->GetSDXMList() == svcbase::GetSDXMCodeDict()->GetCode0101();
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->adjustSize();
    return l;
}

// The height of 30 is relied on elsewhere: LayoutFiscalButtons puts the buttons at y = 6 in a
// panel 42 high, which leaves 6 pixels above and below.
viewfw::TITSSpeedButton* MakeButton(QWidget* parent, const char* name, const char* caption, int w) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->resize(w, 30);
    return b;
}

// The report of that code (its manager's interface) in the fill mode now in force.
svc::Ref<svc::IRFModeReportItem> ReportOfCode(const std::string& code) {
    // Widgets and delayed actions keep a report's code and come here for the object, so they work
    // on the report as the manager holds it at that moment. The first category that knows the code
    // wins; an empty reference means that no category has it, and callers then do nothing.
    auto modes = svcbase::GetReportFillModeManager();
    auto categories = modes ? modes->GetCategory() : svc::Ref<svc::IRFModeCategoryItems>();
    for (int c = 0; categories && c < categories->GetCount(); ++c) {
        auto reports = categories->GetCategory(c)->GetReportItems();
        const int i = reports ? reports->IndexOfCode(code) : -1;
        if (i >= 0) return reports->GetReport(i);
    }
    return {};
}

}  // namespace

TFrmIncomeBZSB* StandardModeView() { return g_view.data(); }

// Child widgets are created and their handlers connected first, since FormInit at the end writes
// to the labels and both trees. The overview's rows are not built here: FormInit only starts a
// timer, which fires once the event loop runs.
TFrmIncomeBZSB::TFrmIncomeBZSB(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("FrmIncomeBZSB"));
    setWindowTitle(QStringLiteral("扣缴所得税报告表填写"));
    resize(1100, 650);
    lblSDYF = MakeLabel(this, "lblSDYF", QString());
    lblBBInfo = MakeLabel(this, "lblBBInfo", QStringLiteral("申报类型"));
    lblSBLX = MakeLabel(this, "lblSBLX", QString());
    Label1 = MakeLabel(this, "Label1", QStringLiteral("请选择所得项目进行填写"));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("根据所得项目，"));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("选择合适的所得表单填写，无所得的表单无需填写。"));
    btnSDXM = MakeButton(this, "btnSDXM", "管理表单", 100);
    lblSRZE_Info = MakeLabel(this, "lblSRZE_Info", QStringLiteral("收入总额:"));
    lblSRZE = MakeLabel(this, "lblSRZE", QString());
    lblYuan1 = MakeLabel(this, "lblYuan1", QStringLiteral("元"));
    lblYNSE_Info = MakeLabel(this, "lblYNSE_Info", QStringLiteral("应纳税额:"));
    lblYNSE = MakeLabel(this, "lblYNSE", QString());
    lblYuan2 = MakeLabel(this, "lblYuan2", QStringLiteral("元"));
    lblYBTSE_Info = MakeLabel(this, "lblYBTSE_Info", QStringLiteral("应补（退）税额:"));
    lblYBTSE = MakeLabel(this, "lblYBTSE", QString());
    lblYuan3 = MakeLabel(this, "lblYuan3", QStringLiteral("元"));
    plovapnlSBBFS = new kit::TPlovaPanel(this);
    plovapnlSBBFS->setObjectName(QStringLiteral("plovapnlSBBFS"));
    btnCZTFNetDown = MakeButton(plovapnlSBBFS, "btnCZTFNetDown", "财政统发下载", 110);
    btnCZTFYJSE = MakeButton(plovapnlSBBFS, "btnCZTFYJSE", "财政统发已缴税额", 130);
    btnSBBBS = MakeButton(this, "btnSBBBS", "申报表报送", 110);
    VSTShowInfo = new QTreeWidget(this);
    VSTShowInfo->setObjectName(QStringLiteral("VSTShowInfo"));
    VSTShowInfo->setColumnCount(7);
    VSTShowInfo->setHeaderLabels({QStringLiteral("表单名称"), QStringLiteral("填写状态"), QStringLiteral("纳税人数"),
                                  QStringLiteral("收入总额(本月)"), QStringLiteral("应纳税额"),
                                  QStringLiteral("应补（退）税额"), QStringLiteral("操作")});
    VSTShowInfo->setRootIsDecorated(true);
    VSTShowInfo->setFont(QFont(QStringLiteral("微软雅黑"), 9));
    {
        // Widths scaled to screens of 1152 pixels and more.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen the width counts as 0 and the base widths are used unscaled. On
        // a screen 1920 pixels wide, 260 becomes 260 * 1920 / 1152 = 433 and 90 becomes 150. A
        // later resizeEvent replaces these widths with ones fitted to the table.
        const int sw = screen ? screen->geometry().width() : 0;
        for (int c = 0; c < 7; ++c)
            VSTShowInfo->setColumnWidth(c, sw >= 1152 ? kShowInfoWidths[c] * sw / 1152 : kShowInfoWidths[c]);
    }
    plovapnlSDXM = new QWidget(this);
    plovapnlSDXM->setObjectName(QStringLiteral("plovapnlSDXM"));
    plovapnlSDXM->setAutoFillBackground(true);
    plovapnlSDXM->hide();
    VSTSDXM = new QTreeWidget(plovapnlSDXM);
    VSTSDXM->setObjectName(QStringLiteral("VSTSDXM"));
    VSTSDXM->setHeaderHidden(true);
    VSTSDXM->setFont(QFont(QStringLiteral("微软雅黑"), 9));
    // A single shot with a short delay: FormInit and FormShow both start it, and starting a
    // running timer restarts it, so two requests close together lead to one rebuild.
    tmrShowInfo = new QTimer(this);
    tmrShowInfo->setInterval(20);
    tmrShowInfo->setSingleShot(true);
    connect(tmrShowInfo, &QTimer::timeout, this, [this] { RefreshShowInfo(); });
    // The panel overlaps the overview table, so it is raised to the top of its siblings each time
    // the button toggles it.
    btnSDXM->OnClick = [this](QObject*) {
        plovapnlSDXM->setVisible(!plovapnlSDXM->isVisible());
        plovapnlSDXM->raise();
    };
    btnSBBBS->OnClick = [this](QObject*) { btnSBBBSClick(); };
    btnCZTFYJSE->OnClick = [this](QObject*) { btnCZTFYJSEClick(); };
    btnCZTFNetDown->OnClick = [this](QObject*) { btnCZTFNetDownClick(); };
    connect(VSTSDXM, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) { ManagementItemChanged(n); });
    // A form's name, underlined as a link, opens its income list as "填写"
    // does, after the click (the list's return rebuilds the overview).
    connect(VSTShowInfo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row, int column) {
        if (!row || column != 0 || row->data(0, kKindRole).toInt() != 2) return;
        const std::string code = row->data(0, kNodeRole).toString().toStdString();
        QTimer::singleShot(0, this, [this, code] {
            if (auto now = ReportOfCode(code)) DoFillAction(now.get());
        });
    });
    connect(VSTSDXM, &QTreeWidget::itemPressed, this, [this] { ManagementTreeClicked(); });
    // Installed on the application, not on this form, because a click on any other widget has to
    // close the management tree. eventFilter thus sees the events of every object in the main
    // thread and must stay cheap.
    qApp->installEventFilter(this);
    FormInit();
    g_view = this;
}

TFrmIncomeBZSB::~TFrmIncomeBZSB() {
    // Removed first, so that no application event reaches the filter while the form is being taken
    // apart.
    qApp->removeEventFilter(this);
    // The main view recounts once the overview is gone.
    viewfw::PostMainViewMessage(2);
}

svc::Ref<svc::IRFModeCategoryItems> TFrmIncomeBZSB::Categories() {
    auto modes = svcbase::GetReportFillModeManager();
    return modes ? modes->GetCategory() : svc::Ref<svc::IRFModeCategoryItems>();
}

svc::Ref<svc::IRFModeReportItem> TFrmIncomeBZSB::ItemOf(QTreeWidgetItem* node) {
    // A category node yields an empty reference here, and CategoryOf does the same for a report
    // node. ManagementItemChanged relies on this to tell the two kinds apart.
    if (!node || node->data(0, kKindRole).toInt() != 2) return {};
    return ReportOfCode(node->data(0, kNodeRole).toString().toStdString());
}

svc::Ref<svc::IRFModeCategoryItem> TFrmIncomeBZSB::CategoryOf(QTreeWidgetItem* node) {
    if (!node || node->data(0, kKindRole).toInt() != 1) return {};
    auto modes = svcbase::GetReportFillModeManager();
    auto categories = modes ? modes->GetCategory() : svc::Ref<svc::IRFModeCategoryItems>();
    const int i = categories ? categories->IndexOfCode(node->data(0, kNodeRole).toString().toStdString()) : -1;
    return i >= 0 ? categories->GetCategory(i) : svc::Ref<svc::IRFModeCategoryItem>();
}

void TFrmIncomeBZSB::FormInit() {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.FormInit");
    try {
        // The month and the totals are read before anything that shows or depends on them. An
        // exception in one step skips the remaining ones, is recorded in the trace and does not
        // leave the constructor.
        ShowDeclareInfo();
        GetGatherInfo();
        ShowGatherInfo();
        VSTShowInfo->clear();
        BuildManagementTree();
        tmrShowInfo->start();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeBZSB::ShowDeclareInfo() {
    auto sb = SBInfo();
    // This copy of the income month is what the lock checks, the fiscal payroll rules and the
    // download query use. It is refreshed only here, so this has to run before them whenever the
    // month may have changed.
    sdyf_ = sb ? sb->GetSDYF() : std::string();
    lblSDYF->setText(Q(MonthText(sdyf_)));
    lblSDYF->adjustSize();
    svc::Ref<svc::IDeclareInfo> record = sb ? sb->GetCurDeclareInfo() : svc::Ref<svc::IDeclareInfo>();
    if (record) {
        // A type other than 0 or 1 leaves the label's present text as it is. Without a current
        // declaration record the month is shown as a normal declaration.
        if (record->GetSBLX() == 0) lblSBLX->setText(QStringLiteral("正常申报"));
        else if (record->GetSBLX() == 1) lblSBLX->setText(QStringLiteral("更正申报"));
    } else {
        lblSBLX->setText(QStringLiteral("正常申报"));
    }
    lblSBLX->adjustSize();
}

void TFrmIncomeBZSB::GetGatherInfo() {
    // The totals start from zero on each call, so repeated calls do not add up. Neither the
    // categories' nor the reports' enabled flag is looked at: hidden forms count too. People is a
    // plain sum of the forms' head counts, so someone entered in two forms counts twice.
    People = 0;
    Income = Tax = TaxToWithhold = winsys::Currency();
    auto categories = Categories();
    for (int c = 0; categories && c < categories->GetCount(); ++c) {
        auto reports = categories->GetCategory(c)->GetReportItems();
        for (int r = 0; reports && r < reports->GetCount(); ++r) {
            auto m = ManagerOf(reports->GetReport(r).get());
            if (!m) continue;
            People += m->GetCurTotalRS();
            Income = Income + m->GetCurTotalSRE();
            Tax = Tax + m->GetCurTotalYNSE();
            TaxToWithhold = TaxToWithhold + m->GetCurTotalSJYNSE();
        }
    }
}

void TFrmIncomeBZSB::ShowGatherInfo() {
    try {
        lblSRZE->setText(Q(Amount2(Income)));
        lblYNSE->setText(Q(Amount2(Tax)));
        lblYBTSE->setText(Q(Amount2(TaxToWithhold)));
        // The labels have just changed their text and perhaps their width, so the whole line is
        // placed again; otherwise a longer amount would run into the unit label after it.
        LayoutGather();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeBZSB.ShowGatherInfo]") + e.what());
    }
}

void TFrmIncomeBZSB::LayoutGather() {
    // Caption, amount and unit stand 3 pixels apart, and 22 more follow each group, which makes 25
    // between groups. If the first three labels are 60, 80 and 15 wide, they start at 20, 83 and
    // 166, and the next group starts at 206.
    int x = 20;
    const int y = 84;
    QLabel* line[][3] = {{lblSRZE_Info, lblSRZE, lblYuan1}, {lblYNSE_Info, lblYNSE, lblYuan2},
                         {lblYBTSE_Info, lblYBTSE, lblYuan3}};
    for (auto& group : line) {
        for (QLabel* l : group) {
            l->adjustSize();
            l->move(x, y);
            x += l->width() + 3;
        }
        x += 22;
    }
}

void TFrmIncomeBZSB::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    // The right-hand panel takes room only while it is visible. With a form 1100 by 650 and no
    // panel, the table gets 1100 - 40 = 1060 by 650 - 176 = 474 pixels; the std::max calls below
    // keep a small form from producing zero or negative sizes.
    const int right = width() - (pnlRight1 && pnlRight1->isVisible() ? pnlRight1->width() : 0);
    lblSDYF->move(20, 14);
    lblBBInfo->move(lblSDYF->x() + lblSDYF->width() + 20, 14);
    lblSBLX->move(lblBBInfo->x() + lblBBInfo->width() + 6, 14);
    Label1->move(20, 48);
    Label2->move(Label1->x() + Label1->width() + 20, 48);
    Label3->move(Label2->x() + Label2->width(), 48);
    btnSDXM->move(std::max(20, right - btnSDXM->width() - 20), 44);
    LayoutGather();
    VSTShowInfo->setGeometry(20, 116, std::max(200, right - 40), std::max(120, height() - 116 - 60));
    // The columns share the grid's width: "操作" with its "填写" shows at the
    // tab's width instead of past its right edge.
    {
        // The vertical bar's width is kept free whether it shows yet or not:
        // it comes when the forms are filled in, after this layout, and would
        // then cover the right of "操作" ("删除").
        const int bar = VSTShowInfo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, VSTShowInfo);
        const int room = VSTShowInfo->width() - 2 * VSTShowInfo->frameWidth() - bar;
        const auto widths = viewfw::FitColumnWidths(
            std::vector<int>(std::begin(kShowInfoWidths), std::end(kShowInfoWidths)), room);
        for (int c = 0; c < 7; ++c) VSTShowInfo->setColumnWidth(c, widths[size_t(c)]);
    }
    // The tree panel hangs under its button with their right edges in line: for a button at x =
    // 980 and 100 wide, the panel starts at 980 + 100 - 260 = 820.
    plovapnlSDXM->setGeometry(btnSDXM->x() + btnSDXM->width() - 260, btnSDXM->y() + btnSDXM->height(), 260, 320);
    VSTSDXM->setGeometry(0, 0, 260, 320);
    btnSBBBS->move(std::max(20, right - btnSBBBS->width() - 20), height() - 46);
    // Must come before the move below, which uses the fiscal panel's width to put it to the left
    // of the declaration button.
    LayoutFiscalButtons();
    plovapnlSBBFS->move(std::max(20, btnSBBBS->x() - plovapnlSBBFS->width() - 10), height() - 50);
}

// ---- overview ----

void TFrmIncomeBZSB::AddActionCell(QTreeWidgetItem* row, svc::IRFModeReportItem* item) {
    auto* cell = new QWidget(VSTShowInfo);
    auto* box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(7);
    box->addStretch();
    auto action = [&](const char* name, const char* text, void (TFrmIncomeBZSB::*run)(svc::IRFModeReportItem*)) {
        auto* b = new QToolButton(cell);
        b->setObjectName(QString::fromUtf8(name));
        b->setText(QString::fromUtf8(text));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        // The handler keeps a copy of the code, not the item pointer, because the cell outlives
        // this call and the report object may have been replaced by the time of the click. Giving
        // this form as the timer's context drops the pending action if the form is destroyed
        // first.
        const std::string code = item->GetCode();
        connect(b, &QToolButton::clicked, this, [this, code, run] {
            // Run after the click: an action may rebuild the overview. The
            // form is taken as the fill modes hold it then.
            QTimer::singleShot(0, this, [this, code, run] {
                if (auto now = ReportOfCode(code)) (this->*run)(now.get());
            });
        });
        box->addWidget(b);
    };
    action("imgAdd", "填写", &TFrmIncomeBZSB::DoFillAction);
    const bool filled = PeopleOf(item) != 0;
    // "清空" appears only for a form with people in it, and "删除" only for one that is not mandatory.
    // A mandatory form without data therefore offers just "填写".
    if (filled) action("imgClear", "清空", &TFrmIncomeBZSB::DoClearAction);
    if (!item->GetIsMust()) action("imgDelete", "删除", &TFrmIncomeBZSB::DoDeleteAction);
    box->addStretch();
    // The tree takes ownership of the cell and deletes it with its row, so clear() in
    // RefreshShowInfo also removes the buttons. That is why their actions must not run inside the
    // click itself.
    VSTShowInfo->setItemWidget(row, 6, cell);
}

void TFrmIncomeBZSB::RefreshShowInfo() {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.RefreshShowInfo");
    // The rows are built anew where the clerk had scrolled to.
    const int across = VSTShowInfo->horizontalScrollBar()->value();
    const int down = VSTShowInfo->verticalScrollBar()->value();
    // The positions are put back by the destructor, after the try block, so this also happens when
    // building the rows fails halfway. The values have to be read before clear(), which empties
    // the tree.
    struct Restore {
        QTreeWidget* tree;
        int across, down;
        ~Restore() {
            tree->horizontalScrollBar()->setValue(across);
            tree->verticalScrollBar()->setValue(down);
        }
    } restore{VSTShowInfo, across, down};
    try {
        VSTShowInfo->clear();
        auto categories = Categories();
        QFont underlined = VSTShowInfo->font();
        underlined.setUnderline(true);
        auto fillRow = [&](QTreeWidgetItem* row, svc::IRFModeReportItem* item, bool child) {
            row->setData(0, kKindRole, 2);
            row->setData(0, kNodeRole, Q(item->GetCode()));
            row->setText(0, Q(item->GetReportName()));
            row->setFont(0, underlined);
            row->setForeground(0, child ? QColor(0x36, 0x7A, 0xB4) : QColor(Qt::black));
            auto m = ManagerOf(item);
            // A missing manager gives zero people, so the filled branch below can use m without
            // another test.
            const int people = m ? m->GetCurTotalRS() : 0;
            if (people != 0) {
                row->setText(1, QStringLiteral("已填写"));
                row->setText(2, QString::number(people));
                row->setText(3, Q(Amount2(m->GetCurTotalSRE())));
                row->setText(4, Q(Amount2(m->GetCurTotalYNSE())));
                row->setText(5, Q(Amount2(m->GetCurTotalSJYNSE())));
            } else {
                row->setText(1, QStringLiteral("未填写"));
            }
            for (int c = 2; c <= 5; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            AddActionCell(row, item);
        };
        for (int c = 0; categories && c < categories->GetCount(); ++c) {
            auto category = categories->GetCategory(c);
            if (!category || !category->GetEnable()) continue;
            auto reports = category->GetReportItems();
            const int count = reports ? reports->GetCount() : 0;
            // A category with a single report gets no heading: the report itself becomes the
            // top-level row, in black. Whether it shows depends on the category's enabled flag
            // alone; the report's own flag is tested only for the child rows further down.
            if (count == 1) {
                fillRow(new QTreeWidgetItem(VSTShowInfo), reports->GetReport(0).get(), false);
                continue;
            }
            auto* row = new QTreeWidgetItem(VSTShowInfo);
            row->setData(0, kKindRole, 1);
            row->setData(0, kNodeRole, Q(category->GetCode()));
            row->setText(0, Q(category->GetCategoryName()));
            for (int col = 1; col < 6; ++col) row->setText(col, QStringLiteral("----"));
            for (int r = 0; r < count; ++r) {
                auto report = reports->GetReport(r);
                if (report && report->GetEnable()) fillRow(new QTreeWidgetItem(row), report.get(), true);
            }
            row->setExpanded(true);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- management tree ----

void TFrmIncomeBZSB::SetCheckedQuietly(QTreeWidgetItem* node, Qt::CheckState state) {
    // setCheckState makes the tree emit itemChanged, which would enter ManagementItemChanged as if
    // the clerk had clicked. The former flag is put back instead of plain false, because
    // BuildManagementTree reaches this through FitParentCheck while its own guard must stay on.
    const bool was = building_;
    building_ = true;
    node->setCheckState(0, state);
    building_ = was;
}

// Works from the reports' enabled flags, not from the children's check boxes, so SetEnable has to
// come first. With three reports, two enabled give a partial check, three a full one and none an
// empty one. A null parent, as for a report that stands at the top level, is ignored.
void TFrmIncomeBZSB::FitParentCheck(QTreeWidgetItem* parent) {
    if (!parent) return;
    int checked = 0, all = 0;
    bool anyEnabled = false;
    for (int i = 0; i < parent->childCount(); ++i) {
        auto item = ItemOf(parent->child(i));
        if (!item) continue;
        ++all;
        if (item->GetEnable()) {
            ++checked;
            anyEnabled = true;
        }
    }
    SetCheckedQuietly(parent, !anyEnabled ? Qt::Unchecked : checked == all ? Qt::Checked : Qt::PartiallyChecked);
}

void TFrmIncomeBZSB::BuildManagementTree() {
    // Setting texts, data and check states all emit itemChanged; the flag keeps
    // ManagementItemChanged from acting on them until the tree is complete.
    building_ = true;
    VSTSDXM->clear();
    auto categories = Categories();
    auto itemNode = [&](QTreeWidgetItem* node, svc::IRFModeReportItem* item) {
        node->setData(0, kKindRole, 2);
        node->setData(0, kNodeRole, Q(item->GetCode()));
        node->setText(0, Q(item->GetReportName()));
        // Building the tree can change the model: a normal-wage form found disabled is enabled
        // again here, before its check state is read.
        if (IsNormalWage(item) && !item->GetEnable()) item->SetEnable(true);
        // A mandatory report gets no check state, and without one Qt draws no check box, so the
        // clerk cannot switch it off in the tree.
        if (!item->GetIsMust()) {
            node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
            node->setCheckState(0, item->GetEnable() ? Qt::Checked : Qt::Unchecked);
        }
    };
    for (int c = 0; categories && c < categories->GetCount(); ++c) {
        auto category = categories->GetCategory(c);
        auto reports = category ? category->GetReportItems() : svc::Ref<svc::IRFModeReportItems>();
        if (!reports || reports->GetCount() == 0) continue;
        auto* root = new QTreeWidgetItem(VSTSDXM);
        if (reports->GetCount() == 1) {
            itemNode(root, reports->GetReport(0).get());
            continue;
        }
        root->setData(0, kKindRole, 1);
        root->setData(0, kNodeRole, Q(category->GetCode()));
        root->setText(0, Q(category->GetCategoryName()));
        root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
        for (int r = 0; r < reports->GetCount(); ++r) itemNode(new QTreeWidgetItem(root), reports->GetReport(r).get());
        // The box starts empty and stays so for a disabled category, even if some of its reports
        // are still marked enabled. Only an enabled category takes its state from its reports.
        root->setCheckState(0, Qt::Unchecked);
        if (category->GetEnable()) FitParentCheck(root);
        root->setExpanded(true);
    }
    building_ = false;
}

void TFrmIncomeBZSB::ManagementItemChanged(QTreeWidgetItem* node) {
    // Past this guard the change comes from the clerk. A report node changes itself and then its
    // parent; a category node passes its new state to its children and then has its own state
    // worked out again from them.
    if (building_ || !node) return;
    const bool checked = node->checkState(0) == Qt::Checked;
    if (auto item = ItemOf(node)) {
        QTreeWidgetItem* parent = node->parent();
        if (!checked && IsNormalWage(item.get())) {
            // The normal-wage form is always shown.
            SetCheckedQuietly(node, Qt::Checked);
            item->SetEnable(true);
        } else {
            SetReportItemEnable(item.get(), node, checked);
        }
        FitParentCheck(parent);
    } else if (CategoryOf(node)) {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            auto item = ItemOf(child);
            if (!item || item->GetIsMust()) continue;
            // Normal wages and mandatory reports keep their state when the category is unchecked.
            // A category of normal wages and two optional forms thus ends with one of three
            // enabled, and FitParentCheck turns the clerk's empty box into a partial one.
            if (!checked && IsNormalWage(item.get())) continue;
            item->SetEnable(checked);
            SetCheckedQuietly(child, checked ? Qt::Checked : Qt::Unchecked);
        }
        FitParentCheck(node);
    }
    // Only the overview is rebuilt, not the management tree, because the node whose change is
    // being handled belongs to the latter.
    RefreshShowInfo();
}

bool TFrmIncomeBZSB::ItemLocked(svc::IRFModeReportItem* item) {
    auto sb = SBInfo();
    if (!sb) return false;
    auto config = SysConfig();
    // When the configuration reports a BIMS connection, one report type decides the lock for all
    // forms. Otherwise each form is checked under its manager's own type, and a form without a
    // manager falls back to that common one. Without declaration info nothing counts as locked.
    if (config && config->GetConnectedBIMS()) return sb->SBLock(kReportSB0603, sdyf_);
    auto m = ManagerOf(item);
    return sb->SBLock(m ? m->GetBBLB() : std::string(kReportSB0603), sdyf_);
}

// Showing a form needs no question, nor does hiding one that is locked or has nobody in it. The
// decision may differ from what was clicked, so it is written both to the report and back to the
// node, where a refusal restores the check.
void TFrmIncomeBZSB::SetReportItemEnable(svc::IRFModeReportItem* item, QTreeWidgetItem* node, bool enable) {
    if (!item) return;
    bool keep = enable;
    if (!enable && !ItemLocked(item) && PeopleOf(item) != 0) {
        bool ask = true;
        if (IsNormalWage(item)) {
            auto wages = svc::QueryIntf<svc::ITaxZCGZXJManager>(ManagerOf(item));
            if (wages && wages->NSGL_GXHSSalaryIsEmpty(sdyf_) == -1) ask = false;
        }
        if (ask) {
            // The question is put once per showing of the form, and its answer serves every later
            // hide until FormShow resets hideAsked_. After a yes, further filled forms are hidden
            // without asking; after a no, they stay enabled without asking.
            if (!hideAsked_) {
                hideAnswer_ = UI()->ShowQuestion("当前所得项目本月已填写申报数据，确认隐藏表单？", svc::kQuestionYesNo) ==
                              svc::kAnswerYes;
                hideAsked_ = true;
            }
            keep = !hideAnswer_;
        }
    }
    item->SetEnable(keep);
    if (node) SetCheckedQuietly(node, keep ? Qt::Checked : Qt::Unchecked);
}

// ---- actions ----

void TFrmIncomeBZSB::DoFillAction(svc::IRFModeReportItem* item) {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.DoFillAction");
    try {
        if (!item) return;
        // The configured code may carry another sub-application's prefix: the
        // menu code (its last 15 characters) takes the running one's.
        std::string code = item->GetNbFuncCode();
        const std::string own = globalvars::GetSubAppInfo() ? globalvars::GetSubAppInfo()->GetCode() : std::string();
        auto menus = svcbase::GetMenuManager();
        // rfind(own, 0) == 0 tests whether the code begins with the running sub-application's
        // code; if so it is used unchanged. Otherwise only the tail is passed on: a code of 17
        // characters loses its first 2, and one of 15 or fewer is passed whole.
        if (menus && (own.empty() || code.rfind(own, 0) != 0))
            code = menus->MakeFuncCode(code.size() > kMenuCodeLength ? code.substr(code.size() - kMenuCodeLength) : code);
        // The string serves both ways: it carries this form's window handle into the call, and on
        // failure the message to show is read from it.
        std::string params = portal::SetFuncParamsValue("", "Handle", std::to_string(Handle()));
        if (!globalvars::GetPlatformManager()->OpenFunction(0, code, params))
            UI()->ShowMessage(portal::GetFuncParamsValue(params, "ExecuteMsg"));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeBZSB::DoClearAction(svc::IRFModeReportItem* item) {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.DoClearAction");
    try {
        if (!item) return;
        if (ItemLocked(item)) {
            UI()->ShowMessage("您本月[" + sdyf_ + "]数据已经申报，不能清空数据！");
            return;
        }
        if (UI()->ShowQuestion("该所得项目本月已填写申报数据，是否全部清空？", svc::kQuestionYesNo) != svc::kAnswerYes)
            return;
        auto m = ManagerOf(item);
        if (!m) return;
        // Clearing is done by saving an empty collection with a delete save type. Zero means
        // success; only then are the totals and rows read again, while on failure the screen stays
        // as it was and the manager's message is shown.
        auto empty = m->CreateTaxItems();
        if (m->SaveObjects(empty.get(), "SAVETYPE=DELFFYF;", nullptr) == 0) {
            GetGatherInfo();
            ShowGatherInfo();
            RefreshShowInfo();
        } else {
            UI()->ShowMessage(m->GetLastError() ? m->GetLastError()->GetErrorMsg() : std::string());
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeBZSB::DoDeleteAction(svc::IRFModeReportItem* item) {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.DoDeleteAction");
    try {
        if (!item) return;
        if (ItemLocked(item)) {
            UI()->ShowMessage("您本月[" + sdyf_ + "]数据已经申报，不能删除数据！");
            return;
        }
        // Checked here as well as in the tree, because the "删除" button depends only on the
        // mandatory flag and may also appear on the normal-wage row.
        if (IsNormalWage(item)) {
            UI()->ShowMessage("[正常工资薪金]项目不允许删除。");
            return;
        }
        const std::string question = PeopleOf(item) != 0
                                         ? "该所得项目本月已填写申报数据，\r\n删除表单将清空已填写数据并隐藏该所得项目，"
                                           "\r\n您可在【管理表单】功能中重新添加，是否继续？"
                                         : "确定删除该所得项目数据吗？";
        if (UI()->ShowQuestion(question, svc::kQuestionYesNo) != svc::kAnswerYes) return;
        auto m = ManagerOf(item);
        if (!m) return;
        auto empty = m->CreateTaxItems();
        if (m->SaveObjects(empty.get(), "SAVETYPE=DELFFYF;", nullptr) != 0) {
            UI()->ShowMessage(m->GetLastError() ? m->GetLastError()->GetErrorMsg() : std::string());
            return;
        }
        // Hidden only after the data is gone: a failed save returns above and leaves the form
        // enabled with its rows. The management tree is rebuilt before the overview so that its
        // check box follows the new flag.
        item->SetEnable(false);
        BuildManagementTree();
        GetGatherInfo();
        ShowGatherInfo();
        RefreshShowInfo();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeBZSB::btnSBBBSClick() {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.btnSBBBSClick");
    try {
        auto menus = svcbase::GetMenuManager();
        const std::string code = viewfw::IsTaxManagementMode()
                                     ? std::string("B2103-03-00-00-00")
                                     : (menus ? menus->MakeFuncCode("103-02-00-00-00") : std::string("103-02-00-00-00"));
        std::string result;
        // The view closes only if the declaration function could be opened; otherwise it stays and
        // shows the reason returned in the same string.
        if (globalvars::GetPlatformManager()->OpenFunction(0, code, result)) close();
        else UI()->ShowMessage(portal::GetFuncParamsValue(result, "ExecuteMsg"));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- fiscal unified payroll ----

void TFrmIncomeBZSB::UpdateFiscalButtons() {
    auto config = SysConfig();
    auto agent = globalvars::GetGlobalVars()->GetKjywrInfo();
    const bool admin = agent && agent->GetIsAdminInstitute();
    btnCZTFYJSE->setVisible(config && config->GetShowCZTFYJSE() && admin);
    // Year and month always fill six digits, so comparing the strings as text gives calendar
    // order. The date is the computer's own, not the income month shown.
    const bool download = config && config->GetHasDownLoadCZTFKJXX() && admin &&
                          QDate::currentDate().toString(QStringLiteral("yyyyMM")) >= QStringLiteral("201611");
    btnCZTFNetDown->setVisible(download);
    // The download takes precedence: when it is offered, the button for the tax already paid is
    // hidden even if its own setting allows it. The download button stays visible but disabled
    // once the month is locked.
    if (download) {
        btnCZTFYJSE->hide();
        auto sb = SBInfo();
        btnCZTFNetDown->setEnabled(!(sb && sb->SBLock(kReportSB0603, sdyf_)));
    }
    LayoutFiscalButtons();
}

void TFrmIncomeBZSB::LayoutFiscalButtons() {
    int x = 5, gaps = 0, widths = 0;
    for (viewfw::TITSSpeedButton* b : {btnCZTFNetDown, btnCZTFYJSE}) {
        // isHidden() rather than isVisible(): a button inside a hidden panel is never visible, so
        // the latter would keep the panel hidden for good once it had been empty.
        if (b->isHidden()) continue;
        b->move(x, 6);
        x += b->width() + 10;
        widths += b->width();
        ++gaps;
    }
    // One button 110 wide gives a panel of 110 + 0 + 30 = 140. Two buttons of 110 and 130 would
    // give 240 + 10 + 30 = 280, with the second starting at 5 + 110 + 10 = 125.
    plovapnlSBBFS->resize(widths + 10 * std::max(0, gaps - 1) + 30, 42);
    plovapnlSBBFS->setVisible(gaps > 0);
}

void TFrmIncomeBZSB::btnCZTFYJSEClick() {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.btnCZTFYJSEClick");
    try {
        const std::string area = globalvars::GetPlatformManager()->GetRegionCode();
        // Region codes that begin with "45" are refused from this income month on. The income
        // month decides here, not today's date, so earlier months can still be opened.
        if (area.rfind("45", 0) == 0 && sdyf_ >= "201601") {
            UI()->ShowMessage("财政统发功能仅限于税款所属期为2016年1月1日前由财政部门已经代扣代缴的税款,\r\n"
                              "2016年1月1日后不再允许扣除财政统发已缴税款。");
            return;
        }
        // The dialog's entry point takes the exported routine's parameter form, a pointer to a
        // writable buffer. A zero-filled one stands for no parameters, and the vector keeps it
        // alive until the call returns.
        std::vector<char> buffer(kShowParamsSize, 0);
        char* p = buffer.data();
        ShowCZTFDYYJSEView(0, 0, &p);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeBZSB::btnCZTFNetDownClick() {
    svcbase::MethodTrace trace("TFrmIncomeBZSB.btnCZTFNetDownClick");
    try {
        auto cztf = svc::QueryIntf<svc::ITaxCZTFManager>(svcbase::GetTaxService()->GetTaxCZTFManager());
        auto wages = svcbase::GetTaxService()->GetTaxZCGZXJManager();
        if (!cztf || !wages) return;
        svc::Ref<svc::ITaxItems> downloaded;
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        const int got = cztf->GetCZTFSBData(downloaded, progress.get());
        // Closed before the result is looked at, so that the progress window does not stay behind
        // a message on either path.
        if (progress && progress->IsShowing()) progress->Close();
        if (got != 0) {
            UI()->ShowMessage(cztf->GetLastError() ? cztf->GetLastError()->GetErrorMsg() : std::string());
            UpdateFiscalButtons();
            return;
        }
        // Even a successful download may leave a message with the manager. It is taken now and
        // added to the final result, so the clerk sees it together with the list.
        const std::string report = cztf->GetLastError() ? cztf->GetLastError()->GetErrorMsg() : std::string();
        // CheckExistsTaxItems: the month's normal wages by taxpayer.
        auto condition = wages->CreateQueryCondition();
        condition->SetSDXM(svcbase::GetSDXMCodeDict()->GetCode0101());
        condition->SetSDYF_Q(sdyf_);
        condition->SetSDYF_Z(sdyf_);
        auto stored = wages->CreateTaxItems();
        if (wages->LoadObjects(stored.get(), true, condition.get(), nullptr) != 0) {
            UI()->ShowMessage(wages->GetLastError() ? wages->GetLastError()->GetErrorMsg() : std::string());
            UpdateFiscalButtons();
            return;
        }
        auto zzlx = svcbase::GetZZLXCodeDict();
        auto lineOf = [&zzlx](svc::ITaxItem* item) {
            return "【姓名：" + item->GetXM() + "，证照类型：" + zzlx->CodeToName(item->GetZZLX()) +
                   "，证照号码：" + item->GetZZHM() + "】";
        };
        std::string updateLines, downloadLines;
        int existing = 0;
        const int n = downloaded ? downloaded->GetCount() : 0;
        for (int i = 0; i < n; ++i) {
            auto row = downloaded->GetTaxItem(i);
            if (!row) continue;
            // A person counts as existing only if the month's stored row has a nonzero amount; a
            // stored row of zero raises no question. With five people downloaded and two such
            // matches, the question names two, while the final list names all five.
            if (stored->GetCount() > 0) {
                const int at = stored->IndexOfNSRID(row->GetNSRID());
                auto match = at >= 0 ? stored->GetTaxItem(at) : svc::Ref<svc::ITaxItem>();
                if (match && match->GetSRE_CJ() != winsys::Currency()) {
                    ++existing;
                    updateLines += (updateLines.empty() ? "" : "\r\n") + lineOf(row.get());
                }
            }
            downloadLines += (downloadLines.empty() ? "" : "\r\n") + lineOf(row.get());
        }
        if (existing > 0) {
            const std::string text = "更新消息\r\n以下[" + std::to_string(existing) +
                                     "]个人员已存在[正常工资薪金]数据，继续下载将自动更新\r\n" + kLine51 + "\r\n" +
                                     updateLines + "\r\n" + kLine51;
            if (UI()->ShowResult(text, false, "继续下载;取消", "结果") != 1) {
                UpdateFiscalButtons();
                return;
            }
        }
        // The whole download is saved, including people who already had data, once the clerk has
        // agreed. An empty download skips the save and still ends in the result window with a
        // count of 0.
        if (n > 0 && wages->SaveObjects(downloaded.get(), "SAVETYPE=INSERT;", nullptr) != 0) {
            svcbase::LogMessage("TFrmIncomeBZSB.btnCZTFNetDownClick: " +
                                (wages->GetLastError() ? wages->GetLastError()->GetErrorMsg() : std::string()));
            UI()->ShowMessage("数据保存失败!");
            UpdateFiscalButtons();
            return;
        }
        std::string result = "下载成功\r\n共下载[" + std::to_string(n) + "]个人员[正常工资薪金]数据" + kLine51 + "\r\n" +
                             downloadLines + "\r\n" + kLine51;
        if (!report.empty()) result += "\r\n出错消息" + kLine51 + "\r\n" + report + "\r\n" + kLine51;
        UI()->ShowResult(result, false, "保存;关闭", "结果");
        GetGatherInfo();
        ShowGatherInfo();
        RefreshShowInfo();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // Stands after the catch so that the buttons are also brought up to date when an exception
    // ended the download. The early returns above, once the managers are found, make the same call
    // themselves.
    UpdateFiscalButtons();
}

// ---- form events ----

void TFrmIncomeBZSB::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // Each showing starts with a fresh question about hiding filled forms; see
    // SetReportItemEnable.
    hideAsked_ = false;
    // Shown again (its tab chosen after a list in another tab saved or
    // deleted incomes, a correction started or the month moved): the month,
    // the declaration type, the totals and the forms' state are read anew.
    try {
        ShowDeclareInfo();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeBZSB.FormShow]") + e.what());
    }
    GetGatherInfo();
    ShowGatherInfo();
    tmrShowInfo->start();
    // Needs the month that ShowDeclareInfo has just read, since the download button's lock is
    // checked for it.
    UpdateFiscalButtons();
    auto config = SysConfig();
    if (config && config->GetShowZBXSYJKBX() && ContainerWnd) {
        // Static because a posted message is handled after this function has returned, and it
        // carries only a pointer to the name's characters. A local string would be gone by then.
        static const std::string formName = "FrmIncomeBZSB";
        winsys::PostMessage(ContainerWnd, kZBXSYJKBXMsg, winsys::WPARAM(Handle()),
                            reinterpret_cast<winsys::LPARAM>(formName.c_str()));
    }
    VSTShowInfo->setFocus();
}

winsys::LRESULT TFrmIncomeBZSB::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kIncomeWindowGoneMsg) {
        // The amounts may have changed, so totals and rows are read again. The month, the
        // declaration type and the management tree are left as they are; FormShow renews the first
        // two.
        GetGatherInfo();
        ShowGatherInfo();
        RefreshShowInfo();
        return 0;
    }
    return viewfw::Tfrm_DKDJCustomForm::WndProc(msg, wParam, lParam);
}

bool TFrmIncomeBZSB::eventFilter(QObject* watched, QEvent* e) {
    // A click elsewhere, or another application, hides the management tree.
    if (plovapnlSDXM->isVisible() &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::ApplicationDeactivate)) {
        const QPoint cursor = QCursor::pos();
        const bool inTree = plovapnlSDXM->rect().contains(plovapnlSDXM->mapFromGlobal(cursor));
        // The button is left out on purpose: the filter sees the press before the button does, so
        // hiding the panel here would make the button's toggle open it again. Leaving the
        // application hides the panel wherever the cursor is.
        const bool inButton = btnSDXM->rect().contains(btnSDXM->mapFromGlobal(cursor));
        if (e->type() == QEvent::ApplicationDeactivate || (!inTree && !inButton)) plovapnlSDXM->hide();
    }
    // The click is not consumed, so it still reaches the widget it was meant for unless the base
    // class filters it.
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(watched, e);
}

void ShowStandardModeView(winsys::HWND appHandle, int32_t, char** params) {
    // Only the creation of the form is supplied here, without an owner widget; the shared routine
    // gets the parameters and calls the factory.
    RunShowRoutine("ShowStandardMode", appHandle, params,
                   [](const TShowContext&) -> viewfw::Tfrm_DKDJCustomForm* { return new TFrmIncomeBZSB(nullptr); });
}

}  // namespace sheafview::incomemodes
