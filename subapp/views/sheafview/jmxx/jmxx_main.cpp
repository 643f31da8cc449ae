// The reduction information view: its controls, loading, grids, marks,
// tabs, check column and the opening of its dialogs, and the Show export's
// steps.
#include "subapp/views/sheafview/jmxx/jmxx_main.h"

#include <QMouseEvent>
#include <QPainter>
#include <exception>

#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/shared_values.h"
#include "contracts/services/sys_config.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/jmxx/jmsx_batch_mod.h"
#include "subapp/views/sheafview/jmxx/jmsx_edit.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"
#include "subapp/views/sheafview/jmxx/ssxd_edit.h"
#include "subapp/views/sheafview/nsr/nsr_mgr_base.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview {

using namespace jmxx;

namespace {

// A QPointer clears itself when the view is destroyed, so JMSXMainView() returns null after
// closing instead of a dangling pointer. The factory in ShowJMXXView sets it, and a later opening
// replaces the earlier view here.
QPointer<TFrm_JMSXMain> g_jmsxMain;

constexpr char kJmxxNotice[] =
    "尊敬的扣缴义务人：\r\n    鉴于您已填写减免税额，如果您已在税务机关办理相应的减免税备案，请忽略该提示；如果未在税务机关"
    "办理过相关备案，需要您前往相应的税务机关办理税收减免备案，但不影响您本次申报。";
constexpr char kJmsxHint[] = "如下背景标识为红色的减免收入信息需补充减免事项，或总减免税额与明细事项减免税额汇总数不一致！";
constexpr char kSsxdHint[] = "如下背景标识为红色的减免收入信息需补充税收协定！";

QLabel* JmxxLabel(const char* text, QWidget* parent, const char* name) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

viewfw::TITSSpeedButton* JmxxButton(const char* caption, QWidget* parent, const char* name) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->resize(80, 28);
    return b;
}

// Reads one switch of the system configuration through a member pointer. A missing configuration
// and a throwing getter both count as false, so callers treat an unreadable switch like one that
// is off and need no handling of their own.
bool SysFlag(bool (svc::ISysConfig::*getter)()) {
    try {
        auto config = globalvars::GetSysConfig();
        return config && (config.get()->*getter)();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrm_JMSXMain.SysConfig]") + e.what());
        return false;
    }
}

}  // namespace

TFrm_JMSXMain* JMSXMainView() { return g_jmsxMain.data(); }

// The controls are built before any service is asked, because the second half already changes grid
// columns, the right panel and the treaty tab. A failure in that half is traced and the view still
// opens, with Dict, Manager or the lists possibly null; later methods test for that.
TFrm_JMSXMain::TFrm_JMSXMain(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("Frm_JMSXMain"));
    setWindowTitle(QStringLiteral("减免信息"));
    resize(1100, 640);
    BuildControls();
    tmrInit = new QTimer(this);
    tmrInit->setObjectName(QStringLiteral("tmrInit"));
    tmrInit->setInterval(10);
    connect(tmrInit, &QTimer::timeout, this, [this] { tmrInitTimer(); });
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setInterval(5);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });

    // FormCreate: the dictionary, the three lists, the columns and panels.
    svcbase::MethodTrace trace("TFrm_JMSXMain.FormCreate");
    try {
        Dict = svcbase::GetJMXXCodeDict();
        Manager = svcbase::GetJMXXManager();
        // The three lists are made together and only with a manager. LoadData tests Manager alone
        // before it uses them, so a new list belongs in this block too.
        if (Manager) {
            JMSXItems = Manager->NewJMSXItems();
            SSXDItems = Manager->NewSSXDItems();
            Records = Manager->NewJMRecords();
        }
        // Without the batch switch the check column is hidden. RefreshGrids reads the same switch
        // for the select-all box, which lies over that column's header, so the two must stay in
        // step.
        if (!SysFlag(&svc::ISysConfig::GetShowJMSXPLXG)) {
            VSTJMSX->Model()->Column(0).Visible = false;
            VSTJMSX->Model()->ColumnsChanged();
        }
        std::string area;
        // The inner try keeps a failed region lookup from skipping the treaty tab setting below;
        // area then just stays empty.
        try {
            area = globalvars::GetPlatformManager()->GetRegionCode();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TFrm_JMSXMain.FormCreate]") + e.what());
        }
        // Only the first two characters count: "310000" gives "31" and hides the panel, "110000"
        // shows it. An empty code also shows it, since substr(0, 2) of an empty string is valid
        // and yields an empty string.
        rightPanel_ = area.substr(0, 2) != "31";
        pnlRight1->setVisible(rightPanel_);
        bool hideTreaty = false;
        // The treaty tab is hidden only on an exact match of the shared value. If the factory or
        // the shared values are missing, hideTreaty stays false and the tab remains.
        if (auto factory = svcbase::GetServiceFactory())
            if (auto shared = factory->GetSharedValues())
                hideTreaty = shared->Value("SubApp_SJGL_SHOWHIDESSXD") == "HIDESSXD";
        btnSSXD->setVisible(!hideTreaty);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

TFrm_JMSXMain::~TFrm_JMSXMain() = default;

// Runs before the services are fetched, so the handlers installed here must cope with lists that
// are still null. Every control gets a parent, which deletes it in the Qt way.
void TFrm_JMSXMain::BuildControls() {
    QWidget* bar = pnlToolBar;
    lbl3 = JmxxLabel("个人所得税减免税事项报告表", bar, "lbl3");
    lbl3->setFont(kit::MakeFont("微软雅黑", 11, false, true));
    lblSDYF = JmxxLabel("", bar, "lblSDYF");
    btn_Import = JmxxButton("导入▼", bar, "btn_Import");
    pnlAfterImport = new QWidget(bar);
    pnlAfterImport->setObjectName(QStringLiteral("pnlAfterImport"));
    btnExport = JmxxButton("导出", bar, "btnExport");
    btnModify = JmxxButton("修改", bar, "btnModify");
    pm_Import = new QMenu(this);
    pm_Import->setObjectName(QStringLiteral("pm_Import"));
    N_Import = pm_Import->addAction(QStringLiteral("导入文件"));
    N_Import->setObjectName(QStringLiteral("N_Import"));
    N_MBXZ = pm_Import->addAction(QStringLiteral("模板下载"));
    N_MBXZ->setObjectName(QStringLiteral("N_MBXZ"));
    connect(N_Import, &QAction::triggered, this, [this] { N_ImportClick(); });
    connect(N_MBXZ, &QAction::triggered, this, [this] { N_MBXZClick(); });
    // popup() takes screen coordinates, so the button's lower left corner is mapped to them to
    // hang the menu directly under the button.
    btn_Import->OnClick = [this](QObject*) {
        pm_Import->popup(btn_Import->mapToGlobal(QPoint(0, btn_Import->height())));
    };
    btnExport->OnClick = [this](QObject*) { btnExportClick(); };
    btnModify->OnClick = [this](QObject*) { btnModifyClick(); };

    QWidget* client = pnlClient;
    // The report kinds, the totals and the two tabs with their hint.
    auto* pnlTop = new kit::TPlovaPanel(client);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->resize(client->width(), 34);
    vcl::SetAlign(pnlTop, vcl::alTop);
    lblBBLB = JmxxLabel("报表类别：", pnlTop, "lblBBLB");
    lblBBLB->setGeometry(12, 7, 70, 20);
    pnlBBLB = new kit::TPlovaPanel(pnlTop);
    pnlBBLB->setObjectName(QStringLiteral("pnlBBLB"));
    pnlBBLB->setGeometry(84, 3, 360, 28);
    rbBBLBKJSDSBGB = new viewfw::TITSRadioButton(pnlBBLB);
    rbBBLBKJSDSBGB->setObjectName(QStringLiteral("rbBBLBKJSDSBGB"));
    rbBBLBKJSDSBGB->setText(QStringLiteral("扣缴所得税报告表"));
    rbBBLBKJSDSBGB->setGeometry(0, 4, 150, 20);
    rbBBLBKJSDSBGB->setChecked(true);
    rbBBLBTDHY = new viewfw::TITSRadioButton(pnlBBLB);
    rbBBLBTDHY->setObjectName(QStringLiteral("rbBBLBTDHY"));
    rbBBLBTDHY->setText(QStringLiteral("特定行业工资薪金报告表"));
    rbBBLBTDHY->setGeometry(160, 4, 190, 20);
    // clicked comes from the user's clicks and not from setChecked(), so the preselection in
    // tmrInitTimer does not start a second load. Clicking the button that is already chosen does
    // reload.
    for (viewfw::TITSRadioButton* rb : {rbBBLBKJSDSBGB, rbBBLBTDHY})
        connect(rb, &QRadioButton::clicked, this, [this] { rbBBLBChange(); });
    auto* jmrcCaption = JmxxLabel("减免人次：", pnlTop, "lblJMRCCaption");
    jmrcCaption->setToolTip(QStringLiteral("总人数是指在职的境内人员和境外人员的合计人数，不包括离职（非正常）人员"));
    jmrcCaption->setGeometry(470, 7, 70, 20);
    lblJMRC = JmxxLabel("0", pnlTop, "lblJMRC");
    lblJMRC->setGeometry(540, 7, 50, 20);
    JmxxLabel(" 人", pnlTop, "lblJMRCUnit")->setGeometry(590, 7, 24, 20);
    JmxxLabel("减免税额：", pnlTop, "lblJMSECaption")->setGeometry(630, 7, 70, 20);
    lblJMSE = JmxxLabel("0.00", pnlTop, "lblJMSE");
    lblJMSE->setGeometry(700, 7, 110, 20);
    JmxxLabel("元", pnlTop, "lblJMSEUnit")->setGeometry(810, 7, 20, 20);

    pnlHint = new kit::TPlovaPanel(client);
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    pnlHint->resize(client->width(), 34);
    vcl::SetAlign(pnlHint, vcl::alTop);
    btnJMSX = new TNsrTab(QStringLiteral("减免事项"), pnlHint);
    btnJMSX->setObjectName(QStringLiteral("btnJMSX"));
    btnJMSX->move(12, 2);
    // State index 1 marks the active tab and 2 the inactive one. ReductionTabActive reads this
    // state, so it also decides which grid btnModifyClick works on.
    btnJMSX->SetStateIndex(1);
    btnJMSX->OnClick = [this](QObject*) { btnJMSXClick(); };
    btnSSXD = new TNsrTab(QStringLiteral("税收协定"), pnlHint);
    btnSSXD->setObjectName(QStringLiteral("btnSSXD"));
    btnSSXD->move(112, 2);
    btnSSXD->SetStateIndex(2);
    btnSSXD->OnClick = [this](QObject*) { btnSSXDClick(); };
    lblHint = JmxxLabel(kJmsxHint, pnlHint, "lblHint");
    lblHint->setStyleSheet(QStringLiteral("color: #E55A4E;"));
    lblHint->setGeometry(220, 7, 700, 20);

    pnlJMSX = new kit::TPlovaPanel(client);
    pnlJMSX->setObjectName(QStringLiteral("pnlJMSX"));
    vcl::SetAlign(pnlJMSX, vcl::alClient);
    VSTJMSX = new viewfw::TVSTStringTree(pnlJMSX);
    VSTJMSX->setObjectName(QStringLiteral("VSTJMSX"));
    vcl::SetAlign(VSTJMSX, vcl::alClient);
    BuildGrid(VSTJMSX, true);
    chbExportAll = new viewfw::TITSCheckBox(pnlJMSX);
    chbExportAll->setObjectName(QStringLiteral("chbExportAll"));
    chbExportAll->hide();
    // SetExportAllChecked clears exportAllHooked_ while it changes the box, so that an update from
    // code is not taken for a click that ticks or unticks every row.
    chbExportAll->OnClick = [this](QObject*) {
        if (exportAllHooked_) chbExportAllClick();
    };
    // Both body panels fill the client area, so only one may be visible at a time; the tab
    // handlers switch them as a pair.
    pnlSSHD = new kit::TPlovaPanel(client);
    pnlSSHD->setObjectName(QStringLiteral("pnlSSHD"));
    vcl::SetAlign(pnlSSHD, vcl::alClient);
    VSTSSXD = new viewfw::TVSTStringTree(pnlSSHD);
    VSTSSXD->setObjectName(QStringLiteral("VSTSSXD"));
    vcl::SetAlign(VSTSSXD, vcl::alClient);
    BuildGrid(VSTSSXD, false);
    pnlSSHD->hide();
    LayoutBody();
}

// Sets up either grid: with reductions true the one of reduction records, with check boxes and
// multiple selection, otherwise the treaty grid with single selection. The handlers capture the
// flag by value, because they run long after this method has returned.
void TFrm_JMSXMain::BuildGrid(viewfw::TVSTStringTree* tree, bool reductions) {
    tree->SetDefaultNodeHeight(30);
    tree->SetHeaderHeight(36);
    tree->PaintOptions = viewfw::poHorzGridLines | viewfw::poVertGridLines;
    tree->HeaderFont = kit::MakeFont("微软雅黑", 9, false, false);
    tree->setFont(kit::MakeFont("微软雅黑", 9, false, false));
    tree->FullRowSelect = true;
    tree->MultiSelect = reductions;
    tree->CheckSupport = reductions;
    struct Col {
        const char* caption;
        int width;
    };
    // The position in these tables is the column number used in OnGetText, in the Visible and
    // Alignment settings below, and in FormCreate and tmrInitTimer. Inserting a column in the
    // middle means renumbering all of those.
    static const Col jmsx[] = {{"", 30},           {"姓名", 80},     {"证照类型", 150}, {"证照号码", 150},
                               {"所得项目", 200},  {"减免事项", 200}, {"减免性质", 200}, {"减免税额", 100}};
    static const Col ssxd[] = {{"姓名", 80},           {"证照类型", 100},         {"证照号码", 150},
                               {"所得类型", 120},      {"协定国家(地区)", 100},   {"税收协定内容及条款", 250},
                               {"税收协定内容", 150},  {"税收协定条款", 150},     {"减免税额", 100}};
    auto* model = tree->Model();
    // The two tables have different lengths and so different array types; copying them into
    // vectors gives the conditional one common type. The temporary vector lives until the loop
    // ends.
    for (const Col& c : reductions ? std::vector<Col>(std::begin(jmsx), std::end(jmsx))
                                   : std::vector<Col>(std::begin(ssxd), std::end(ssxd))) {
        viewfw::TVSTHeaderColumn& h = model->AddColumn();
        h.Text = QString::fromUtf8(c.caption);
        h.Width = c.width;
    }
    // A record can hold several details, so matter and nature have no single text per row. Both
    // columns stay hidden and OnGetText has no case for them.
    if (reductions) {
        model->Column(5).Visible = false;
        model->Column(6).Visible = false;
        model->Column(7).Alignment = 1;
    } else {
        model->Column(8).Alignment = 1;
    }
    model->ColumnsChanged();
    // Binds each node to its list entry by index. Data is a plain pointer that holds no reference,
    // so the entry must be kept alive by Records or SSXDItems, and the nodes have to be rebuilt
    // after those lists are loaded again; Reload does so through RefreshGrids.
    tree->OnInitNode = [this, reductions](viewfw::TVSTStringTree* t, viewfw::TVSTNode*, viewfw::TVSTNode* node) {
        const int index = int(node->Index);
        if (reductions) {
            if (Records && index < Records->Count()) node->Data = Records->GetItem(index).get();
            node->CheckBox = true;
        } else if (SSXDItems && index < SSXDItems->Count()) {
            node->Data = SSXDItems->GetItem(index).get();
        }
        (void)t;
    };
    // Texts are fetched on demand and not stored in the nodes, so a repaint is enough to show a
    // changed record. The text is emptied first and exceptions end here, which leaves a blank cell
    // and a log line instead of an exception passing through the tree's drawing.
    tree->OnGetText = [this, reductions](viewfw::TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& text) {
        text.clear();
        try {
            if (reductions) {
                svc::IJMRecord* r = RecordOf(node);
                if (!r) return;
                auto nsr = r->GetNsrItem();
                switch (column) {
                case 1: text = Q(nsr ? nsr->GetXM() : ""); break;
                case 2: text = Q(nsr ? ZZLXName(nsr->GetZZLX()) : ""); break;
                case 3: text = Q(nsr ? nsr->GetZZHM() : ""); break;
                case 4: text = Q(GetRecordSDXMName(r)); break;
                case 7: text = Q(Amount(r->GetJMSE())); break;
                default: break;
                }
                return;
            }
            svc::ISSXDItem* e = EntryOf(node);
            if (!e) return;
            auto nsr = e->GetNsrItem();
            switch (column) {
            case 0: text = Q(nsr ? nsr->GetXM() : ""); break;
            case 1: text = Q(nsr ? ZZLXName(nsr->GetZZLX()) : ""); break;
            case 2: text = Q(nsr ? nsr->GetZZHM() : ""); break;
            case 3: text = Q(Dict ? Dict->GetXdnrmcByXdnrdm(e->GetXDNR()) : ""); break;
            case 4: text = Q(nsr ? GJName(nsr->GetGJ()) : ""); break;
            case 5: text = Q(e->GetSSXDMCJTK()); break;
            case 6: text = Q(Dict ? Dict->GetSsxdmcBySsxddm(e->GetSSXDDM()) : ""); break;
            case 7: text = Q(e->GetSSXDTK()); break;
            case 8: text = Q(Amount(e->GetJMSE())); break;
            default: break;
            }
        } catch (const std::exception& ex) {
            svcbase::LogMessage(std::string("[TFrm_JMSXMain.GetText]") + ex.what());
        }
    };
    // Fills the cell before its text is drawn, with the colour the red hint line refers to. The
    // completeness is worked out anew at each painting, so the mark follows the data without being
    // stored.
    tree->OnBeforeCellPaint = [this](viewfw::TVSTStringTree* t, QPainter& p, viewfw::TVSTNode* node, int,
                                     const QRect& cell) { p.fillRect(cell, RowColor(t, node)); };
    tree->OnPaintText = [](viewfw::TVSTStringTree* t, viewfw::TVSTTextStyle& style, viewfw::TVSTNode* node, int) {
        style.Font.setFamily(QStringLiteral("微软雅黑"));
        // White text is used only where the row is selected, the tree has the focus and tax
        // management mode is off; in all other cases black is used.
        const bool onSelection = !viewfw::IsTaxManagementMode() && node && node->Selected && t->hasFocus();
        style.Color = onSelection ? QColor(Qt::white) : QColor(Qt::black);
    };
    tree->OnHeaderDraw = [](viewfw::TVSTStringTree*, QPainter& p, int, const QRect& r) {
        p.fillRect(r, vcl::ToQColor(16381684));
        p.setPen(vcl::ToQColor(15855084));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    if (reductions) {
        // The methods here that set check states themselves clear checkedHooked_ first. Otherwise
        // their changes would arrive as ticks by the clerk and move the focus and
        // lastCheckedNode_.
        tree->OnChecked = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* node) {
            if (checkedHooked_) VSTJMSXChecked(node);
        };
        tree->OnClick = [this](viewfw::TVSTStringTree*) { VSTJMSXClick(); };
        tree->OnDblClick = [this](viewfw::TVSTStringTree*) { VSTJMSXDblClick(); };
    } else {
        tree->OnDblClick = [this](viewfw::TVSTStringTree*) { VSTSSXDDblClick(); };
    }
    tree->installEventFilter(this);
}

void TFrm_JMSXMain::LayoutBody() {
    // Centres the 28 pixel high controls in the bar: a height of 40 gives y = 6. A bar of 28 or
    // less gets the fixed offset 4, which avoids a zero or negative one.
    const int y = pnlToolBar->height() > 28 ? (pnlToolBar->height() - 28) / 2 : 4;
    lbl3->setGeometry(12, y, 230, 28);
    lblSDYF->setGeometry(246, y, 100, 28);
    int x = 360;
    // isVisibleTo() tells whether the button would show once the form does, so the layout is also
    // right before the first showing, when isVisible() is still false. With the 80 wide import
    // button, export stands at 448 and modify at 536; without it they move to 360 and 448.
    if (btn_Import->isVisibleTo(this)) {
        btn_Import->move(x, y);
        x += btn_Import->width();
        pnlAfterImport->setGeometry(x, y, 8, 28);
        x += 8;
    }
    btnExport->move(x, y);
    btnModify->move(x + btnExport->width() + 8, y);
    // The select-all box stands over the header of the check column.
    chbExportAll->setGeometry(8, 10, 16, 16);
    chbExportAll->raise();
}

void TFrm_JMSXMain::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    LayoutBody();
}

bool TFrm_JMSXMain::eventFilter(QObject* o, QEvent* e) {
    // The release is only observed: the base filter decides afterwards whether it goes on to the
    // tree. As a filter runs before the tree's own handler, the mouse-up methods see the state
    // from before the tree has dealt with the release.
    if (e->type() == QEvent::MouseButtonRelease && (o == VSTJMSX || o == VSTSSXD)) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (o == VSTJMSX)
            VSTJMSXMouseUp(at);
        else
            VSTSSXDMouseUp(at);
    }
    if (e->type() == QEvent::Resize && (o == VSTJMSX || o == VSTSSXD)) chbExportAll->raise();
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(o, e);
}

void TFrm_JMSXMain::Tell(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

// ---- start-up and loading ----------------------------------------------------

void TFrm_JMSXMain::HideRightPanel() {
    // Hiding the panel alone would not last, because FormShow sets its visibility from rightPanel_
    // at every showing.
    rightPanel_ = false;
    pnlRight1->hide();
}

void TFrm_JMSXMain::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // The base hides the help panel at every showing; this view keeps it
    // where the company's region has it.
    pnlRight1->setVisible(rightPanel_ && !viewfw::IsTavrin2Mode());
    // The first load runs once, after the showing event.
    if (started_) return;
    started_ = true;
    tmrInit->start();
}

void TFrm_JMSXMain::tmrInitTimer() {
    // A QTimer repeats until it is stopped. Stopping it first keeps the start-up from running
    // again if a message shown during loading processes events.
    tmrInit->stop();
    svcbase::MethodTrace trace("TFrm_JMSXMain.tmrInitTimer");
    try {
        VSTSSXD->Model()->Column(5).Visible = false;
        VSTSSXD->Model()->ColumnsChanged();
        if (SysFlag(&svc::ISysConfig::GetConnectedBIMS)) {
            pnlBBLB->hide();
            lblBBLB->hide();
            // ReportKind takes the report code from the tooltip, so clearing the tooltips makes it
            // return an empty kind whichever button is checked.
            for (viewfw::TITSRadioButton* rb : {rbBBLBKJSDSBGB, rbBBLBTDHY}) {
                rb->setText(QString());
                rb->setToolTip(QString());
            }
        } else {
            rbBBLBKJSDSBGB->setText(QStringLiteral("扣缴所得税报告表"));
            // The tooltip doubles as the storage of the report code that ReportKind returns and
            // LoadData passes to the manager. Changing it for display would change what is loaded.
            rbBBLBKJSDSBGB->setToolTip(QStringLiteral("SB0603"));
            if (SysFlag(&svc::ISysConfig::GetShowTDHY)) {
                rbBBLBTDHY->setText(QStringLiteral("特定行业工资薪金报告表"));
                rbBBLBTDHY->setToolTip(QStringLiteral("SB0611"));
                rbBBLBTDHY->show();
            } else {
                rbBBLBTDHY->hide();
                rbBBLBTDHY->setText(QString());
                rbBBLBTDHY->setToolTip(QString());
            }
        }
        rbBBLBKJSDSBGB->setChecked(true);
        lblSDYF->setText(Q(MonthText(globalvars::GetSBInfo()->GetSDYF())));
        Reload();
        // Comes after Reload because both conditions are its results: JMSXItems has been filled
        // and Editable set from the month's lock. A locked month or one without details shows no
        // notice.
        if (JMSXItems && JMSXItems->Count() > 0 && Editable) Tell(kJmxxNotice);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

std::string TFrm_JMSXMain::ReportKind() const {
    const viewfw::TITSRadioButton* rb = rbBBLBKJSDSBGB->isChecked() ? rbBBLBKJSDSBGB
                                        : rbBBLBTDHY->isChecked()    ? rbBBLBTDHY
                                                                     : nullptr;
    return rb ? S(rb->toolTip()) : std::string();
}

void TFrm_JMSXMain::rbBBLBChange() { Reload(); }

// The grids are refreshed outside the try block and whatever LoadData returned, because their
// nodes point into lists that even a failed load may have changed.
void TFrm_JMSXMain::Reload() {
    svcbase::MethodTrace trace("TFrm_JMSXMain.Reload");
    try {
        if (Dict) Dict->Load(globalvars::GetSBInfo()->GetSDYF());
        LoadData();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    RefreshGrids();
}

// Goes through fixed stages: initialise the month, ask the lock, clear stale data if editable,
// load, show totals. The first failing stage tells the user and returns false, leaving the totals
// of the previous load on display.
bool TFrm_JMSXMain::LoadData() {
    svcbase::MethodTrace trace("TFrm_JMSXMain.LoadData");
    try {
        if (!Manager) return false;
        auto sb = globalvars::GetSBInfo();
        const std::string month = sb->GetSDYF();
        const std::string kind = ReportKind();
        if (Manager->Init(month, "") != 0) {
            Tell("初始化减免信息失败");
            return false;
        }
        // The lock is asked first: the stale details of a declared month
        // belong to its declaration and are never cleaned away.
        Editable = !sb->SBLock(kind.empty() ? "SB0603" : kind, month);
        btnModify->setEnabled(Editable);
        btn_Import->setEnabled(Editable);
        if (Editable) {
            // JMSXItems and SSXDItems serve here as temporary holders of the stale entries and are
            // loaded again further down. If the first call fails, b becomes -1 without the second
            // call, so GetLastError still speaks of the first failure.
            const int a = Manager->LoadNeedDelJMSX(month, JMSXItems, kind, nullptr);
            const int b = a == 0 ? Manager->LoadNeedDelSSXD(month, SSXDItems, kind, nullptr) : -1;
            if (a != 0 || b != 0) {
                viewfw::ShowErrorInfo("加载减免信息结果", Manager->GetLastError().get(), "关闭");
                return false;
            }
            // Stale entries in either list are enough to start the cleaning. The user is told only
            // after the deletion has succeeded; a failed one ends the load.
            if (JMSXItems->Count() + SSXDItems->Count() > 0) {
                if (Manager->DeleteUseLessData(month) != 0) {
                    viewfw::ShowErrorInfo("加载减免信息结果", Manager->GetLastError().get(), "关闭");
                    return false;
                }
                Tell("您本月存在无效数据，已经自动清除。");
            }
        }
        // The first call fills the details and treaty entries, the second the records shown as
        // rows. Because || stops at the first failure, the error text belongs to the call that
        // failed.
        if (Manager->LoadAllData(month, JMSXItems, SSXDItems, kind, nullptr) != 0 ||
            Manager->LoadAllRecord(month, Records, kind, nullptr) != 0) {
            viewfw::ShowErrorInfo("加载减免信息结果", Manager->GetLastError().get(), "关闭");
            return false;
        }
        ShowTotals();
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Adds up both tabs: 3 records of 100.00 each and a treaty result of 2 entries with 50.00 give a
// count of 5 and an amount of 350.00. Records are counted, not distinct persons. SumJMSE returns
// its results through the last two arguments.
void TFrm_JMSXMain::ShowTotals() {
    winsys::Currency sum;
    for (int i = 0; i < Records->Count(); ++i) sum += Records->GetItem(i)->GetJMSE();
    int treatyCount = 0;
    winsys::Currency treatySum;
    SSXDItems->SumJMSE("", "", "", treatyCount, treatySum);
    lblJMRC->setText(QString::number(Records->Count() + treatyCount));
    lblJMSE->setText(Q(Amount(sum + treatySum)));
}

void TFrm_JMSXMain::RefreshGrids() {
    // The remembered node is dropped before Clear() destroys the nodes, otherwise the next click
    // would work with a pointer to a deleted one.
    lastCheckedNode_ = nullptr;
    VSTJMSX->BeginUpdate();
    VSTJMSX->Clear();
    VSTJMSX->SetRootNodeCount(Records ? uint32_t(Records->Count()) : 0);
    chbExportAll->setVisible(SysFlag(&svc::ISysConfig::GetShowJMSXPLXG) && Records && Records->Count() > 0);
    // The rebuilt rows start without ticks, so the select-all box has to start unticked as well,
    // and without running its click handler.
    SetExportAllChecked(false);
    VSTJMSX->EndUpdate();
    VSTSSXD->BeginUpdate();
    VSTSSXD->Clear();
    VSTSSXD->SetRootNodeCount(SSXDItems ? uint32_t(SSXDItems->Count()) : 0);
    VSTSSXD->EndUpdate();
}

// Changes the box without the effect of a click. The hook is restored on the exception path too,
// since leaving it off would make the box ignore the clerk from then on.
void TFrm_JMSXMain::SetExportAllChecked(bool checked) {
    if (chbExportAll->isChecked() == checked) return;
    exportAllHooked_ = false;
    try {
        chbExportAll->setChecked(checked);
    } catch (...) {
        exportAllHooked_ = true;
        throw;
    }
    exportAllHooked_ = true;
}

void TFrm_JMSXMain::tmrRefreshTimer() {
    // Stopping the repeating timer makes each start lead to one repaint. The repaint fetches texts
    // and row colours afresh but keeps nodes, ticks and selection.
    tmrRefresh->stop();
    VSTJMSX->update();
    VSTSSXD->update();
}

// ---- rows ------------------------------------------------------------------------

svc::IJMRecord* TFrm_JMSXMain::RecordOf(viewfw::TVSTNode* node) const {
    // The cast is unchecked and relies on OnInitNode having stored this type, so the node must
    // come from VSTJMSX; nodes of VSTSSXD belong to EntryOf. A null node gives null.
    return node ? static_cast<svc::IJMRecord*>(node->Data) : nullptr;
}

svc::ISSXDItem* TFrm_JMSXMain::EntryOf(viewfw::TVSTNode* node) const {
    return node ? static_cast<svc::ISSXDItem*>(node->Data) : nullptr;
}

bool TFrm_JMSXMain::RecordComplete(svc::IJMRecord* record) {
    if (!record) return false;
    auto details = record->GetJMSXItems();
    auto first = details && details->Count() > 0 ? details->GetItem(0) : svc::Ref<svc::IJMSXItem>();
    return first && !first->GetJMSX().empty() && record->JMSEHJ() == record->GetJMSE();
}

// One filled field out of the three is enough, unlike RecordComplete, which also compares amounts.
bool TFrm_JMSXMain::EntryComplete(svc::ISSXDItem* entry) {
    return entry && (!entry->GetSSXDMCJTK().empty() || !entry->GetSSXDDM().empty() || !entry->GetSSXDTK().empty());
}

QColor TFrm_JMSXMain::RowColor(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node) const {
    // The tree decides how the node's Data is read, so tree and node must belong together. A node
    // without data counts as incomplete and gets the marking colour.
    const bool complete = tree == VSTJMSX ? RecordComplete(RecordOf(node)) : EntryComplete(EntryOf(node));
    return complete ? QColor(Qt::white) : vcl::ToQColor(13364476);
}

std::string TFrm_JMSXMain::GetRecordSDXMName(svc::IJMRecord* record) const {
    if (!record) return {};
    auto dict = svcbase::GetSDXMCodeDict();
    const std::string sdxm = record->GetSDXM();
    // With this switch on, the code's own name is shown and the split by person below is skipped.
    if (SysFlag(&svc::ISysConfig::GetConnectedBIMS)) return dict->GetNameByCode(sdxm).value_or("");
    // This one code is shown under one of two other names, depending on the person's GetSFJWRY()
    // flag: set gives the name of GetCode0102(), unset that of GetCode0101(). A record without a
    // person is treated as unset. The record's code itself is not changed.
    if (sdxm == dict->GetCode0106()) {
        auto nsr = record->GetNsrItem();
        const bool abroad = nsr && nsr->GetSFJWRY();
        return dict->GetNameByCode(abroad ? dict->GetCode0102() : dict->GetCode0101()).value_or("");
    }
    return dict->GetNameByCode(sdxm).value_or("");
}

// ---- tabs ------------------------------------------------------------------------

bool TFrm_JMSXMain::ReductionTabActive() const { return btnJMSX->StateIndex() == 1; }

void TFrm_JMSXMain::btnJMSXClick() {
    btnJMSX->SetStateIndex(1);
    btnSSXD->SetStateIndex(2);
    pnlJMSX->show();
    pnlSSHD->hide();
    lblHint->setText(QString::fromUtf8(kJmsxHint));
    btn_Import->show();
    pnlAfterImport->show();
    // The layout is redone after the visibility changes, because the places of export and modify
    // depend on whether the import button shows.
    LayoutBody();
}

void TFrm_JMSXMain::btnSSXDClick() {
    btnJMSX->SetStateIndex(2);
    btnSSXD->SetStateIndex(1);
    pnlJMSX->hide();
    pnlSSHD->show();
    lblHint->setText(QString::fromUtf8(kSsxdHint));
    btn_Import->hide();
    pnlAfterImport->hide();
    LayoutBody();
}

// ---- check column and selection ---------------------------------------------------

void TFrm_JMSXMain::VSTJMSXChecked(viewfw::TVSTNode* node) {
    // Remembered so that VSTJMSXClick can tell a click on a check box from one on the row itself.
    lastCheckedNode_ = node;
    if (node && node->CheckState == Qt::Checked) VSTJMSX->SetFocusedNode(node);
}

// Keeps ticks and selection in step. After a change of a tick, that row alone is selected or
// deselected and the others stay. After a plain row click, the focused row becomes the only ticked
// one. If four of five rows are selected and the fifth is ticked, count reaches 5 and the
// select-all box is ticked as well.
void TFrm_JMSXMain::VSTJMSXClick() {
    int count = 0;
    VSTJMSX->BeginUpdate();
    checkedHooked_ = false;
    // The node is looked up in the tree before it is touched, because it may have been removed
    // since it was remembered.
    if (lastCheckedNode_ && VSTJMSX->IsNodeOfTree(lastCheckedNode_)) {
        VSTJMSX->SetSelected(lastCheckedNode_, lastCheckedNode_->CheckState == Qt::Checked);
        lastCheckedNode_ = nullptr;
        count = int(VSTJMSX->SelectedCount());
    } else {
        lastCheckedNode_ = nullptr;
        viewfw::TVSTNode* focused = VSTJMSX->FocusedNode();
        for (viewfw::TVSTNode* n = VSTJMSX->GetFirst(); n; n = VSTJMSX->GetNextSibling(n))
            VSTJMSX->SetCheckState(n, n == focused ? Qt::Checked : Qt::Unchecked);
        count = 1;
    }
    checkedHooked_ = true;
    VSTJMSX->EndUpdate();
    const bool all = count == int(VSTJMSX->RootNodeCount());
    if (chbExportAll->isChecked() != all) SetExportAllChecked(all);
}

void TFrm_JMSXMain::chbExportAllClick() {
    if (VSTJMSX->RootNodeCount() == 0) return;
    checkedHooked_ = false;
    VSTJMSX->BeginUpdate();
    const bool on = chbExportAll->isChecked();
    // Rows are selected as well as ticked, since btnModifyClick counts selected rows, not ticked
    // ones, to choose between the single and the batch dialog.
    for (viewfw::TVSTNode* n = VSTJMSX->GetFirst(); n; n = VSTJMSX->GetNextSibling(n)) {
        VSTJMSX->SetCheckState(n, on ? Qt::Checked : Qt::Unchecked);
        VSTJMSX->SetSelected(n, on);
    }
    VSTJMSX->EndUpdate();
    checkedHooked_ = true;
    if (on) VSTJMSX->setFocus();
}

void TFrm_JMSXMain::VSTJMSXMouseUp(QPoint at) {
    // Goes on only for a click in the empty area below the rows; clicks on the header or on a row
    // are left to their own handlers.
    if (VSTJMSX->RootNodeCount() == 0 || at.y() < VSTJMSX->HeaderHeight() || VSTJMSX->NodeAt(at)) return;
    checkedHooked_ = false;
    for (viewfw::TVSTNode* n = VSTJMSX->GetFirst(); n; n = VSTJMSX->GetNextSibling(n))
        if (n->CheckState == Qt::Checked) {
            VSTJMSX->SetCheckState(n, Qt::Unchecked);
            VSTJMSX->SetSelected(n, false);
        }
    checkedHooked_ = true;
    SetExportAllChecked(false);
}

void TFrm_JMSXMain::VSTSSXDMouseUp(QPoint at) {
    if (VSTSSXD->RootNodeCount() == 0 || at.y() < VSTSSXD->HeaderHeight() || VSTSSXD->NodeAt(at)) return;
    VSTSSXD->BeginUpdate();
    VSTSSXD->ClearSelection();
    VSTSSXD->EndUpdate();
    VSTSSXD->update();
}

// ---- dialogs -----------------------------------------------------------------------

void TFrm_JMSXMain::VSTJMSXDblClick() {
    // The openers are function members set by ShowJMXXView; while one is unset, the double click
    // does nothing.
    if (VSTJMSX->SelectedCount() > 0 && OpenEntryEditor) OpenEntryEditor(this);
}

void TFrm_JMSXMain::VSTSSXDDblClick() {
    if (VSTSSXD->FocusedNode() && OpenTreatyEditor) OpenTreatyEditor(this);
}

void TFrm_JMSXMain::btnModifyClick() {
    svcbase::MethodTrace trace("TFrm_JMSXMain.btnModifyClick");
    try {
        if (ReductionTabActive()) {
            const uint32_t n = VSTJMSX->SelectedCount();
            if (n == 0) {
                Tell("请选择需要修改的减免事项。");
            } else if (n == 1) {
                // The entry dialog works on the focused record, which need not be the selected
                // one. Moving the focus first ensures that the row the clerk picked is the one
                // edited.
                if (!VSTJMSX->IsSelected(VSTJMSX->FocusedNode())) VSTJMSX->SetFocusedNode(VSTJMSX->GetFirstSelected());
                if (OpenEntryEditor) OpenEntryEditor(this);
            } else {
                if (OpenBatchDialog) OpenBatchDialog(this);
                // A batch change can touch many records, so everything is loaded again, and this
                // happens even if the dialog was left without a change.
                Reload();
            }
            return;
        }
        if (VSTSSXD->SelectedCount() > 0 || VSTSSXD->IsSelected(VSTSSXD->FocusedNode())) {
            // The selection can exist without a focused row, while the treaty dialog is opened for
            // the focused one, so the first selected row gets the focus.
            if (!VSTSSXD->FocusedNode()) VSTSSXD->SetFocusedNode(VSTSSXD->GetFirstSelected());
            if (OpenTreatyEditor) OpenTreatyEditor(this);
        } else {
            Tell("请选择需要修改的税收协定事项。");
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- the Show export -------------------------------------------------------------------

void ShowJMXXView(winsys::HWND appHandle, int32_t, char** params) {
    viewfw::Tfrm_DKDJCustomForm* made =
        RunShowRoutine("ShowJMXX", appHandle, params, [](const TShowContext& context) {
            // Stays false unless the base functions are available and the parameter is present
            // with exactly the value "1".
            bool cztf = false;
            if (auto funcs = viewfw::BaseFuncsOrNull())
                cztf = funcs->HasParam(context.params, "CZTFCALL") &&
                       funcs->GetParamValue(context.params, "CZTFCALL") == "1";
            auto* view = new TFrm_JMSXMain(nullptr);
            if (cztf) view->HideRightPanel();
            // The dialogs are attached here and not in the constructor, so a view made in another
            // way has no editors until its creator sets them.
            view->OpenEntryEditor = [](TFrm_JMSXMain* v) { ShowJMSXEdit(v); };
            view->OpenTreatyEditor = [](TFrm_JMSXMain* v) { ShowSSXDEdit(v); };
            view->OpenBatchDialog = [](TFrm_JMSXMain* v) {
                // The batch dialog gets only the dictionary and a callback; the changes themselves
                // are made by the view. The callback holds the plain pointer v and may therefore
                // be called only while the view exists.
                ShowJMSXBatchMod(v->Dict.get(), [v](const std::string& s, const std::string& x) {
                    v->ApplyBatchModification(s, x);
                });
            };
            g_jmsxMain = view;
            return view;
        });
    // A code that came with the tax-management sub-application's prefix
    // runs under the running sub-application's own.
    if (made) made->FuncCode = OwnPrefixedFuncCode(made->FuncCode);
}

}  // namespace sheafview
