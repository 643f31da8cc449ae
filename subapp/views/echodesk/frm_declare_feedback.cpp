// The declaration and feedback view: its controls, grid, start work,
// countdown and printing, and the export that makes it.
#include "subapp/views/echodesk/frm_declare_feedback.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/nsr_declare.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "contracts/services/zbx_health_managers.h"
#include "contracts/services/zbx_pension_managers.h"
#include "contracts/values/func_params.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/echodesk/ca_verify.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/echodesk/reminder.h"
#include "subapp/views/echodesk/report_generator.h"
#include "subapp/views/framework/custom_hint.h"
#include "subapp/views/framework/show_routine.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"

namespace echodesk {

namespace {

const QColor kHeaderFill(0xF4, 0xF6, 0xF9);
const QColor kHeaderLine(0xEC, 0xED, 0xF1);
const QColor kOddRow(0xF2, 0xF2, 0xF2);
const QColor kLinkColor(0x1B, 0x6F, 0xD8);
const QColor kSelectedRow(0xDC, 0xEB, 0xFA);

// One grid column as designed. The width serves twice: as the starting width and, in
// ShareColumnWidths, as the figure from which the columns share the grid's room.
struct TColumnDef {
    const char* caption;
    int width;
    uint8_t alignment;   // 0 left, 1 right, 2 centre
};
// The entries stand in the order of the col constants. BuildControls adds the columns in this
// order and later addresses them as Column(colOperation) and kColumns[colOperation], so moving an
// entry here without its constant would hide, paint and hit-test the wrong column.
const TColumnDef kColumns[kDeclareColumnCount] = {
    {"", 22, 0},          {"申报种类", 130, 0}, {"报表状态", 110, 0},       {"纳税人数", 80, 1},
    {"收入总额", 80, 1},  {"应纳税额", 80, 1},  {"应补（退）税额", 100, 1}, {"实缴税额", 80, 1},
    {"反馈/操作", 155, 2}, {"申报类型", 80, 0}, {"最近发送时间", 115, 0}};

constexpr const char* kSignHint =
    "因税局档案电子化需要，\n\r若您之前没有使用ＣＡ申报，请完成对历史申报数据的补签。\n\r"
    "点击补签后，系统将会将您历史申报数据进行档案电子化处理并上传税局存储，此动作不会对数据产生影响，请放心使用！";


// The parent widget owns the button. The height is fixed at 30 and no position is set here;
// LayoutControls and LayoutHeader place the buttons once it is known which of them are hidden.
viewfw::TITSSpeedButton* Button(QWidget* parent, const char* name, const char* caption, int width) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->resize(width, 30);
    return b;
}

svc::Ref<svc::ISysConfig> Config() { return globalvars::GetSysConfig(); }

}  // namespace

// The view's blue, and the tax-management software's and the "Tavrin2" run mode's brown.
QColor FeedbackMarkColour() {
    // The two mode tests are joined before the choice is made, so either mode alone gives the
    // brown.
    return viewfw::IsTaxManagementMode() || viewfw::IsTavrin2Mode() ? QColor(0xCA, 0x8B, 0x42) : QColor(0x36, 0x7A, 0xB4);
}

namespace {

// The operation column's picture: a small round mark in the view's colour.
QPixmap OperationPicture(const QString& letter) {
    QPixmap pm(18, 18);
    // A new QPixmap holds undefined pixels; without this fill the corners outside the circle could
    // show rubbish over the row's stripe or tint.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(FeedbackMarkColour());
    p.setPen(Qt::NoPen);
    p.drawEllipse(0, 0, 18, 18);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, letter);
    return pm;
}

// The insurance platform's policies of the month not deducted yet: listed
// for the clerk, who may go and deduct them ("立即修改" stops the
// generation) or go on. True when the generation may go on.
template <class Manager, class Items>
bool InsuranceCheck(Manager* manager, const char* heading, const char* funcCode) {
    // A manager that could not be had counts as nothing to report, so the generation goes on.
    if (!manager) return true;
    auto ui = UI();
    auto condition = manager->NewQueryCondition();
    condition->SetDKZT("0");
    svc::Ref<Items> items;
    // A failed query is shown to the clerk but does not hold up the generation; the answer false
    // is kept for the clerk's own choice to go and deduct.
    if (manager->LoadObjects(items, condition.get(), nullptr) != 0) {
        ui->ShowMessage(ErrorText(manager->GetLastError().get()));
        return true;
    }
    if (!items || items->GetCount() == 0) return true;
    auto dict = svcbase::GetZZLXCodeDict();
    std::string text = heading;
    for (int i = 0; i < items->GetCount(); ++i) {
        auto p = items->GetPolicy(i);
        std::string type = p->GetZZLX();
        if (dict) {
            // The dictionary turns the type code into its name. Without a dictionary, or for a
            // code it does not know, the code itself stays in the text.
            if (auto name = dict->GetNameByCode(type)) type = *name;
        }
        text += "姓名[" + p->GetXM() + "] 证照类型[" + type + "] 证照号码[" + p->GetZZHM() + "] \r\n\r\n";
    }
    // The answers count from 1 in the order of the caption list, so 1 is "立即修改". Any other answer
    // lets the generation continue.
    if (ui->ShowChoice("结果", text, "立即修改;不处理") != 1) return true;
    OpenFunc(MenuCode(funcCode), "DataPos=2;MenuSelect=1;");
    return false;
}

}  // namespace

// The controls are built before the start work, because the start work shows, hides and renames
// buttons. An exception in the start work goes to the trace and does not leave the constructor, so
// the window exists even then.
TFrmDeclareFeedback::TFrmDeclareFeedback(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("FrmDeclareFeedback"));
    setWindowTitle(QStringLiteral("申报及反馈"));
    resize(1100, 640);
    BuildControls();
    CaVerify = [] { return DoCaVerify(); };
    RegionalNotice = [this](const std::string& office) { ShowRegionalNotice(this, office); };

    // FormCreate.
    svcbase::MethodTrace trace("TFrmDeclareFeedback.FormCreate");
    try {
        // A list of the view's own. LoadSBFKData fills it with the accepted records, and clearing
        // it leaves the list it reads from alone.
        rows_ = globalvars::GetSBInfo()->NewDeclareInfos();
        // declare_ stays empty when the data-access service cannot be had.
        if (auto access = DataAccess()) declare_ = access->GetDeclareFeedback();
        auto config = Config();
        if (config && config->GetSimpleDeclareMode()) {
            auto agent = globalvars::GetKjywrInfo();
            // In simple mode the view offers one way of sending. With GetSBMS() and GetZCMS() both
            // 0 and an agent present, mediumMode_ becomes true and the export button replaces the
            // send button; if either value is 1, or there is no agent, the send button stays.
            // Outside simple mode this block is skipped and both buttons remain.
            mediumMode_ = agent && agent->GetSBMS() != 1 && config->GetZCMS() != 1;
            btnFSSBJZ->setVisible(mediumMode_);
            btnFSSBJZ->setEnabled(mediumMode_);
            btnFSSBWL->setVisible(!mediumMode_);
            btnFSSBWL->setEnabled(!mediumMode_);
            btnHQFK->SetCaption(mediumMode_ ? QStringLiteral("导入反馈文件") : QStringLiteral("获取反馈"));
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

TFrmDeclareFeedback::~TFrmDeclareFeedback() {
    viewfw::PostMainViewMessage(2);
    // The nodes hold plain record pointers, and rows_ is released before the base class deletes
    // the grid as a child widget. Clearing the grid here drops the nodes while the records' list
    // still exists.
    VSTSBFKGrid->Clear();
}

// Creates the controls, menus and timers and wires their handlers. Only the month and countdown
// labels get a final place here; the remaining controls are placed by LayoutControls, and what
// depends on the company or the configuration starts hidden and is decided in FormShow or after
// the generation.
void TFrmDeclareFeedback::BuildControls() {
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* caption = new QLabel(QStringLiteral("所得月份："), pnlTop);
    caption->setGeometry(16, 10, 70, 24);
    lblSDYF = new QLabel(pnlTop);
    lblSDYF->setObjectName(QStringLiteral("lblSDYF"));
    lblSDYF->setGeometry(86, 10, 120, 24);
    lblTime = new QLabel(pnlTop);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setGeometry(210, 10, 200, 24);
    btnDXDY = Button(pnlTop, "btnDXDY", "申报提醒订阅", 110);
    btnDXDY->hide();
    pnlsfdy = new QLabel(QStringLiteral("订阅申报提醒，按期申报不遗漏"), pnlTop);
    pnlsfdy->setObjectName(QStringLiteral("pnlsfdy"));
    pnlsfdy->hide();
    pnlDepartmentSetting = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#1B6FD8\">分部门申报设置</a>"), pnlTop);
    pnlDepartmentSetting->setObjectName(QStringLiteral("pnlDepartmentSetting"));
    pnlDepartmentSetting->hide();
    connect(pnlDepartmentSetting, &QLabel::linkActivated, this, [this] { DepartmentSettingClick(); });

    btnFSSBWL = Button(this, "btnFSSBWL", "发送申报", 90);
    btnFSSBJZ = Button(this, "btnFSSBJZ", "导出申报文件", 110);
    btnHQFK = Button(this, "btnHQFK", "获取反馈▼", 100);
    btnPrint = Button(this, "btnPrint", "打印", 70);
    btnSignData = Button(this, "btnSignData", "补签", 70);
    btnSignData->hide();
    btnSignData->setToolTip(QString::fromUtf8(kSignHint));
    btnSKJN = Button(this, "btnSKJN", "立即缴款", 90);
    // The drop-down menus stand out from the view with a frame of their own
    // (the platform's menu look draws none on this white view).
    auto framed = [this] {
        auto* menu = new QMenu(this);
        menu->setStyleSheet(QStringLiteral(
            "QMenu { background: white; border: 1px solid #B4B4B4; padding: 2px 0; }"
            "QMenu::item { color: #333333; padding: 6px 28px 6px 16px; }"
            "QMenu::item:selected { background: #E8F1FD; color: #1B6FD8; }"
            "QMenu::item:disabled { color: #999999; }"));
        return menu;
    };
    pmFSSB = framed();
    mniWLSB = pmFSSB->addAction(QStringLiteral("网络申报"));
    mniWLSB->setObjectName(QStringLiteral("mniWLSB"));
    mniJZSB = pmFSSB->addAction(QStringLiteral("介质申报"));
    mniJZSB->setObjectName(QStringLiteral("mniJZSB"));
    pmHQFK = framed();
    mniWLFK = pmHQFK->addAction(QStringLiteral("网络反馈"));
    mniWLFK->setObjectName(QStringLiteral("mniWLFK"));
    mniJZFK = pmHQFK->addAction(QStringLiteral("介质反馈"));
    mniJZFK->setObjectName(QStringLiteral("mniJZFK"));

    VSTSBFKGrid = new viewfw::TVSTStringTree(this);
    VSTSBFKGrid->setObjectName(QStringLiteral("VSTSBFKGrid"));
    // Adding the columns in table order makes a column's index equal to its place in kColumns.
    for (const auto& c : kColumns) {
        auto& col = VSTSBFKGrid->Model()->AddColumn();
        col.Text = QString::fromUtf8(c.caption);
        col.Width = c.width;
        col.Alignment = c.alignment;
        col.Clickable = false;
    }
    // Hidden until RefreshSBFKView finds a row with something to void or to show.
    VSTSBFKGrid->Model()->Column(colOperation).Visible = false;
    VSTSBFKGrid->Model()->ColumnsChanged();
    VSTSBFKGrid->SetDefaultNodeHeight(36);
    VSTSBFKGrid->SetHeaderHeight(36);
    // The check boxes follow the selection, so several checked rows need several selected rows.
    // With single selection, checking a second row would uncheck the first.
    VSTSBFKGrid->MultiSelect = true;
    VSTSBFKGrid->FullRowSelect = true;
    VSTSBFKGrid->CheckSupport = true;
    // The columns share the grid's width, never narrower than their figures;
    // where a narrow tab leaves too little room the grid scrolls.
    std::vector<int> designed;
    for (const auto& c : kColumns) designed.push_back(c.width);
    // The feedback column paints its link and mark itself.
    VSTSBFKGrid->Model()->Column(colOperation).MinWidth = kColumns[colOperation].width;
    VSTSBFKGrid->ShareColumnWidths(std::move(designed));
    VSTSBFKGrid->SetHorzScrollBar(true);
    // The filter notes where the mouse went down; GridClick relies on that, since OnClick passes
    // no position.
    VSTSBFKGrid->installEventFilter(this);

    pnlTip = new QWidget(this);
    pnlTip->setObjectName(QStringLiteral("pnlTip"));
    pnlTip->hide();
    ImageWLSB = new QLabel(pnlTip);
    ImageWLSB->setObjectName(QStringLiteral("ImageWLSB"));
    ImageJZSB = new QLabel(pnlTip);
    ImageJZSB->setObjectName(QStringLiteral("ImageJZSB"));
    ImageJZSB->hide();

    tmrSBFK = new QTimer(this);
    // One tick is one second, the unit in which countdown_ is kept.
    tmrSBFK->setInterval(1000);
    // The month's reports are generated once the view is out of its show
    // and on the screen, at the event loop's next pass: the opener finishes
    // first, and the generation's progress follows the view at once (a
    // pause of its own left the window standing still before the work).
    tmrCreateData = new QTimer(this);
    tmrCreateData->setInterval(0);
    tmrCreateData->setSingleShot(true);

    connect(tmrSBFK, &QTimer::timeout, this, [this] { tmrSBFKTimer(); });
    connect(tmrCreateData, &QTimer::timeout, this, [this] { tmrCreateDataTimer(); });
    // Both send buttons share one handler, which is told by its argument which of them was
    // pressed.
    btnFSSBWL->OnClick = [this](QObject*) { btnFSSBClick(btnFSSBWL); };
    btnFSSBJZ->OnClick = [this](QObject*) { btnFSSBClick(btnFSSBJZ); };
    btnHQFK->OnClick = [this](QObject*) { btnHQFKClick(); };
    btnPrint->OnClick = [this](QObject*) { btnPrintClick(); };
    btnSignData->OnClick = [this](QObject*) { btnSignDataClick(); };
    btnSKJN->OnClick = [this](QObject*) { btnSKJNClick(); };
    btnDXDY->OnClick = [this](QObject*) { ShowSubscription("DKDJ2.1"); };
    connect(mniWLSB, &QAction::triggered, this, [this] { mniWLSBClick(); });
    connect(mniJZSB, &QAction::triggered, this, [this] { mniJZSBClick(); });
    connect(mniWLFK, &QAction::triggered, this, [this] { mniWLFKClick(); });
    connect(mniJZFK, &QAction::triggered, this, [this] { mniJZFKClick(); });

    // Ties a node to the record of the same index in rows_. The node borrows a plain pointer and
    // holds no reference, so after a change to rows_ the grid has to be rebuilt, as
    // RefreshSBFKView does. An index past the end gives a null record, which RowAt's callers test
    // for.
    VSTSBFKGrid->OnInitNode = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode* node) {
        node->Data = node->Index < uint32_t(rows_->GetCount()) ? rows_->GetDeclareInfo(int(node->Index)).get()
                                                               : nullptr;
        node->CheckBox = true;
        // A lone row needs no choice and starts checked; RefreshSBFKView then selects it, so that
        // box and selection agree.
        if (rows_->GetCount() == 1) node->CheckState = Qt::Checked;
    };
    // Asked for while the grid paints, so an exception is logged here and the cell stays blank
    // instead of the error passing through the paint code.
    VSTSBFKGrid->OnGetText = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& text) {
        try {
            if (column == colOperation) return;
            text = Q(DeclareCellText(RowAt(node), column));
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TFrmDeclareFeedback.VSTSBFKGridGetText]") + e.what());
        }
    };
    // The name column looks like a link because HotZoneAt treats it as one.
    VSTSBFKGrid->OnPaintText = [](viewfw::TVSTStringTree*, viewfw::TVSTTextStyle& style, viewfw::TVSTNode*,
                                  int column) {
        style.Font.setFamily(QStringLiteral("微软雅黑"));
        if (column == colName) {
            style.Font.setUnderline(true);
            style.Color = kLinkColor;
        }
    };
    // Stripes go by the visible position: row 0 is white, row 1 grey, row 2 white again.
    VSTSBFKGrid->OnBeforeCellPaint = [](viewfw::TVSTStringTree* tree, QPainter& p, viewfw::TVSTNode* node, int,
                                        const QRect& cell) {
        p.fillRect(cell, tree->VisibleIndexOf(node) % 2 ? kOddRow : QColor(Qt::white));
    };
    // A checked row is tinted, its texts stay as they are.
    VSTSBFKGrid->OnPaintSelection = [](viewfw::TVSTStringTree*, QPainter& p, viewfw::TVSTNode*, int, const QRect& cell,
                                       bool& handled) {
        p.fillRect(cell, kSelectedRow);
        handled = true;
    };
    VSTSBFKGrid->OnAfterCellPaint = [this](viewfw::TVSTStringTree*, QPainter& p, viewfw::TVSTNode* node, int column,
                                           const QRect& cell) {
        if (column == colOperation) GridPaintOperation(p, node, cell);
    };
    VSTSBFKGrid->OnHeaderDraw = [](viewfw::TVSTStringTree*, QPainter& p, int, const QRect& r) {
        p.fillRect(r, kHeaderFill);
        p.setPen(kHeaderLine);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    // The hand only over what a click acts on.
    VSTSBFKGrid->OnGetCursor = [this](viewfw::TVSTStringTree* tree, int, Qt::CursorShape& cursor) {
        // The cursor position comes in screen coordinates, while HotZoneAt expects the grid's own,
        // the same kind as the recorded press point.
        if (HotZoneAt(tree->mapFromGlobal(QCursor::pos())) != THotZone::None) cursor = Qt::PointingHandCursor;
    };
    // The check boxes follow the selection and the other way round.
    VSTSBFKGrid->OnChange = [](viewfw::TVSTStringTree* tree, viewfw::TVSTNode*) {
        for (auto* n = tree->GetFirst(); n; n = tree->GetNextSibling(n)) {
            const Qt::CheckState want = n->Selected ? Qt::Checked : Qt::Unchecked;
            if (n->CheckState != want) n->CheckState = want;
        }
        tree->update();
    };
    VSTSBFKGrid->OnChecked = [](viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node) {
        const bool checked = node->CheckState == Qt::Checked;
        if (node->Selected != checked) tree->SetSelected(node, checked);
    };
    // Ctrl+A checks the rows through SetCheckState, and OnChecked carries each check over to the
    // selection. The grid's default handling of the key is switched off.
    VSTSBFKGrid->OnKeyAction = [](viewfw::TVSTStringTree* tree, int key, Qt::KeyboardModifiers mods, bool& doDefault) {
        if (key == Qt::Key_A && (mods & Qt::ControlModifier)) {
            doDefault = false;
            for (auto* n = tree->GetFirst(); n; n = tree->GetNextSibling(n)) tree->SetCheckState(n, Qt::Checked);
        }
    };
    VSTSBFKGrid->OnClick = [this](viewfw::TVSTStringTree*) { GridClick(); };
}

void TFrmDeclareFeedback::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    LayoutControls();
}

// Places everything from the current size and from which controls are hidden, so it has to run
// again after a change of visibility. isHidden asks for an explicit hide, which gives the right
// answer even before the window is on the screen, when isVisible would be false for all the
// children.
void TFrmDeclareFeedback::LayoutControls() {
    const int w = width();
    pnlTop->setGeometry(0, 0, w, 44);
    int x = 16;
    for (auto* b : {btnFSSBWL, btnFSSBJZ, btnHQFK, btnPrint, btnSignData}) {
        // A hidden button takes no room and the next one moves up. With both send buttons shown,
        // the first (90 wide) stands at 16, the second (110 wide) at 116 and the feedback button
        // at 236.
        if (b->isHidden()) continue;
        b->move(x, 50);
        x += b->width() + 10;
    }
    const int tipHeight = pnlTip->isHidden() ? 0 : pnlTip->height();
    // 90 pixels are kept above the grid and 56 below it for the payment button. At a height of 640
    // without the hint panel the grid is 494 high and ends at 584, while the button starts at 594.
    // The lower bounds keep the sizes positive in a very small window.
    VSTSBFKGrid->setGeometry(16, 90, std::max(100, w - 32), std::max(60, height() - 90 - 56 - tipHeight));
    // A hidden hint panel is given height 0 here, which is why FormShow sets its height again
    // before showing it.
    pnlTip->setGeometry(16, VSTSBFKGrid->geometry().bottom() + 4, std::max(100, w - 32), tipHeight);
    btnSKJN->move(w - btnSKJN->width() - 20, height() - 46);
    // Comes after pnlTop has its new width, from which the header is measured.
    LayoutHeader();
}

// Fills the header from the right, 25 pixels in from the edge. In a header 1100 wide the
// subscription button ends at 1075; if it is 110 wide it starts at 965, and the department link
// then ends at 955. When the button is hidden, the link takes its place at the edge.
void TFrmDeclareFeedback::LayoutHeader() {
    int right = pnlTop->width() - 25;
    for (QWidget* wgt : {static_cast<QWidget*>(btnDXDY), static_cast<QWidget*>(pnlDepartmentSetting)}) {
        if (wgt->isHidden()) continue;
        wgt->adjustSize();
        right -= wgt->width();
        wgt->move(right, 6);
        right -= 10;
    }
    pnlsfdy->adjustSize();
    // Placed against the subscription button's left side, so the button must have been moved
    // first.
    pnlsfdy->move(btnDXDY->x() - 50 - pnlsfdy->width(), 6);
}

// Settles what depends on the month, the company and the configuration, and leaves the slow
// generation to tmrCreateData. The base class goes first and LayoutControls last, since the
// positions follow from the visibilities chosen in between.
void TFrmDeclareFeedback::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    svcbase::MethodTrace trace("TFrmDeclareFeedback.FormShow");
    try {
        auto sb = globalvars::GetSBInfo();
        lblSDYF->setText(Q(MonthText(sb->GetSDYF())));
        // The hint pictures of the two ways of declaring.
        const std::string images = viewfw::ImagesPath();
        const QString wl = Q(images + "WLSBHint.jpg"), jz = Q(images + "JZSBHint.jpg");
        // Both pictures must be there; if one is missing, the whole hint panel is hidden and the
        // grid gets its room.
        if (!images.empty() && QFileInfo::exists(wl) && QFileInfo::exists(jz)) {
            ImageWLSB->setPixmap(QPixmap(wl));
            ImageJZSB->setPixmap(QPixmap(jz));
            ImageWLSB->adjustSize();
            ImageJZSB->adjustSize();
            auto config = Config();
            QLabel* shown = ImageWLSB;
            if (config && config->GetSimpleDeclareMode() && mediumMode_) shown = ImageJZSB;
            ImageWLSB->setVisible(shown == ImageWLSB);
            ImageJZSB->setVisible(shown == ImageJZSB);
            // The height has to be set before LayoutControls, which reads it to shorten the grid.
            pnlTip->resize(pnlTip->width(), shown->height() + 5);
            pnlTip->show();
        } else {
            pnlTip->hide();
        }
        // The payment button unless its menu is hidden or no payment page
        // of the company's payment mode is installed to open.
        bool payHidden = false;
        // Without a menu manager no menu counts as hidden, and CanPay alone decides about the
        // button.
        if (auto menus = svcbase::GetMenuManager()) {
            const std::string pay = menus->MakeFuncCode("104-04-00-00-00");
            for (const auto& code : menus->GetHideMenus())
                if (code == pay) payHidden = true;
        }
        btnSKJN->setVisible(!payHidden && CanPay());
        // This only arms the timer. The generation does not run inside this call, so the settings
        // below are still made first as long as no events are processed in between.
        tmrCreateData->start();
        auto config = Config();
        if (config && config->GetNeedSSTX()) {
            std::string error;
            auto agent = globalvars::GetKjywrInfo();
            // The answer 0 hides the invitation text and any other answer shows it. The button
            // itself appears whatever the answer is.
            const int answer = GetSSTXExistDY(agent ? agent->GetDJXH() : std::string(), error);
            svcbase::LogMessage("订阅标记:" + std::to_string(answer));
            btnDXDY->show();
            pnlsfdy->setVisible(answer != 0);
        }
        auto agent = globalvars::GetKjywrInfo();
        // The link is for a company whose GetFBMSBBABZ() is 1 and whose agent record has no
        // GetBMBH() value; without an agent it stays hidden.
        pnlDepartmentSetting->setVisible(agent && agent->GetFBMSBBABZ() == 1 && agent->GetBMBH().empty());
        LayoutControls();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmDeclareFeedback::FormClose() { viewfw::Tfrm_DKDJCustomForm::FormClose(); }

// Runs the checks that may stop the month's generation, then generates the reports, fills the grid
// and takes up a countdown still running. A check that stops the work returns at once, which
// leaves the grid without rows and the sign button hidden.
void TFrmDeclareFeedback::tmrCreateDataTimer() {
    tmrCreateData->stop();
    svcbase::MethodTrace trace("TFrmDeclareFeedback.tmrCreateDataTimer");
    try {
        auto ui = UI();
        auto hub = globalvars::GetGlobalVars();
        auto config = Config();
        auto agent = globalvars::GetKjywrInfo();
        // A notice for region codes beginning with 11, and it does not stop the work. The end date
        // is excluded: 31 July 2016 at 23:00 still shows it, 1 August at 00:00 does not.
        if (RegionCode().substr(0, 2) == "11") {
            const svcbase::TDateTime now = svcbase::Now();
            if (now >= svcbase::EncodeDate(2016, 6, 1) && now < svcbase::EncodeDate(2016, 8, 1))
                ui->ShowMessage("本系统从2016年8月申报期正式使用，2016年6月、7月为体验操作。请您通过原申报方式进行个税申报。");
        }
        if (agent && agent->GetSBMS() == 1) {
            // The unsent taxpayers are checked on the manager's loaded list.
            auto nsr = nsraccess::TaxNsrManager();
            // The check is a second interface of the same manager object, which may not offer it;
            // then the check is skipped.
            auto manager = svc::QueryIntf<svc::ITaxNsrDeclare>(nsr);
            // The list has to be loaded before CheckErrorData can look through it, so a failed
            // load ends the work with its message.
            if (nsr && nsr->Init(0, nullptr) != 0) {
                ui->ShowMessage(ErrorText(nsr->GetLastError().get()));
                return;
            }
            if (manager && manager->CheckErrorData() != 0) {
                // After a failed check the error text carries the path of a result file, not a
                // message: it is given to the result viewer and the file is removed afterwards.
                const std::string file = ErrorText(nsr->GetLastError().get());
                if (!file.empty()) {
                    // The answer 2 is the second caption, "马上报送", and opens the function for
                    // sending the taxpayers. With the other answers the generation stops as well.
                    if (ui->ShowResult(file, true, "保存提示;马上报送;暂不报送", "结果") == 2)
                        OpenFunc(MenuCode("101-01-00-00-00"));
                    // Removed once the viewer has returned, whichever button was chosen, because
                    // the viewer needs the file while it is open.
                    std::remove(file.c_str());
                }
                // Leaves even when no file was named: a failed check stops the generation in both
                // cases.
                return;
            }
        }
        if (config && config->GetIsCqwjr()) {
            auto vouchers = svcbase::GetCqwjrPzxxManager();
            // Only -1 stops the work; other results, or no voucher manager, let it continue. The
            // clerk's choice in the box makes no difference to that.
            if (vouchers && vouchers->CheckPzxx(nullptr) == -1) {
                ui->ShowChoice("结果", ErrorText(vouchers->GetLastError().get()), "保存;关闭");
                return;
            }
        }
        if (config && config->GetShowZBXZDDK()) {
            constexpr const char* kRuleLine = "===================================================\r\n\r\n";
            const std::string health = std::string("系统检测到有以下纳税人可以享受商业健康险税优抵扣，但本月未享受，请确认：\r\n") + kRuleLine;
            const std::string pension = std::string("系统检测到有以下纳税人可以享受税延养老险税优抵扣，但本月未享受，请确认：\r\n") + kRuleLine;
            // A platform manager that cannot be had checks nothing (logged).
            svc::Ref<svc::IZBXSYJKBXManager> healthManager;
            svc::Ref<svc::IZBXSYYLBXManager> pensionManager;
            // An exception while getting the first manager skips the second too; one from the
            // second leaves the first in place. InsuranceCheck accepts an empty manager and lets
            // the work go on.
            try {
                healthManager = svcbase::GetZBXSYJKBXManager();
                pensionManager = svcbase::GetZBXSYYLBXManager();
            } catch (const std::exception& e) {
                trace.Fail(e.what());
            }
            // The health policies are asked about first. If the clerk goes off to deduct them, the
            // pension check is not made at all, so two functions are not opened one after the
            // other.
            if (!InsuranceCheck<svc::IZBXSYJKBXManager, svc::IZBXSYJKBXItems>(healthManager.get(), health.c_str(),
                                                                             "101-02-06-01-00") ||
                !InsuranceCheck<svc::IZBXSYYLBXManager, svc::IZBXSYYLBXItems>(pensionManager.get(), pension.c_str(),
                                                                             "101-02-06-02-00"))
                return;
        }
        TTaxReportDataGenerator generator;
        // The data must be loaded before the reports are built; a false from either step ends the
        // work here.
        if (!generator.LoadData() || !generator.BuildTaxData()) return;
        // Has to come after the generation and before LoadSBFKData, so that the rows are read from
        // refreshed declaration records.
        hub->GetSBInfo()->RefreshDeclareInfos();
        LoadSBFKData();
        // The wait is worked out from the time of the last feedback and the configured interval,
        // so closing and reopening the view does not cut it short. Without a configuration the
        // interval is 0.
        countdown_ = CountdownSeconds(globalvars::GetUserConfig()->GetLastSBFKTime(), config ? config->GetFkInterval() : 0,
                                      svcbase::Now());
        if (countdown_ > 0) StartCountdown();
        btnSignData->setVisible(NeedSignData());
        // The sign button may just have appeared, and the row of buttons has to make room for it.
        LayoutControls();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Hidden buttons are left as they are. In simple mode the constructor disabled the unused send
// button, and enabling both here after a countdown would undo that.
void TFrmDeclareFeedback::SetSendButtonsEnabled(bool enabled) {
    for (auto* b : {btnFSSBWL, btnFSSBJZ})
        if (!b->isHidden()) b->setEnabled(enabled);
}

// The caller sets countdown_ first. The label is written by the timer, so the first figure appears
// after one second and is already one lower than the starting value.
void TFrmDeclareFeedback::StartCountdown() {
    SetSendButtonsEnabled(false);
    btnHQFK->setEnabled(false);
    tmrSBFK->start();
}

// One second of the countdown. Starting from 3, the ticks show 2, 1 and 0; the fourth makes it -1,
// clears the label and enables the buttons again.
void TFrmDeclareFeedback::tmrSBFKTimer() {
    --countdown_;
    if (countdown_ >= 0) {
        lblTime->setText(QString::number(countdown_));
        btnPrint->hide();
        // Repeated on each tick, so a send button enabled by something else in the meantime is
        // disabled again within a second.
        SetSendButtonsEnabled(false);
        return;
    }
    lblTime->clear();
    SetSendButtonsEnabled(true);
    btnHQFK->setEnabled(true);
    auto config = Config();
    // Loaded again for the next StartCountdown, since the value has just run down to -1.
    countdown_ = config ? config->GetFkInterval() : 0;
    tmrSBFK->stop();
    btnPrint->show();
    // The print button is back and needs its place among the others.
    LayoutControls();
}

// After a sending, feedback or import: the rows again, the main view told.
void TFrmDeclareFeedback::AfterAction() {
    LoadSBFKData();
    viewfw::PostMainViewMessage(2);
    // Counts the messages posted from here; the one the destructor posts is not included.
    ++mainViewPosts_;
}

// Fills rows_ with the current month's records and shows them. The tests are made on each load, so
// a record that has changed since can appear or drop out.
void TFrmDeclareFeedback::LoadSBFKData() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.LoadSBFKData");
    try {
        rows_->Clear();
        auto sb = globalvars::GetSBInfo();
        const std::string sdyf = sb->GetSDYF();
        // Mode 0 applies when there is no fill-mode manager, and then no report kind is left out
        // below.
        int fillMode = 0;
        if (auto modes = svcbase::GetReportFillModeManager()) fillMode = modes->GetFillMode();
        auto all = TSBListProvider().AllRecords();
        for (int i = 0; all && i < all->GetCount(); ++i) {
            auto r = all->GetDeclareInfo(i);
            // Left out are other months, reports still to be generated and reports without
            // taxpayers. A record of the right month with GetNSRS() 0 therefore gives no row.
            if (!r || r->GetSDYF() != sdyf || r->NeedsGeneration() || r->GetNSRS() == 0) continue;
            // In fill mode 1 these two report kinds are not listed, even if they have taxpayers.
            if (fillMode == 1 && (r->GetBBLB() == kReportSB0636 || r->GetBBLB() == kReportSB0611)) continue;
            rows_->Add(r.get());
        }
        // Passes the view's own list, which RefreshSBFKView recognises and does not copy.
        RefreshSBFKView(rows_.get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Rebuilds the grid from the given list: first whether the operation column is needed, then the
// rows, then their checks and selection. An outside list is copied into rows_, because the nodes
// look their records up there.
void TFrmDeclareFeedback::RefreshSBFKView(svc::IDeclareInfos* list) {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.RefreshSBFKView");
    try {
        auto config = Config();
        columnOperation_ = false;
        // With GetConnectedBIMS() set the column stays hidden whatever the rows would offer.
        // Otherwise one row that can be voided or has feedback is enough, and the search ends
        // there.
        if (!config || !config->GetConnectedBIMS()) {
            for (int i = 0; list && i < list->GetCount(); ++i) {
                auto r = list->GetDeclareInfo(i);
                if (CanVoid(r.get()) || ShowsFeedback(r.get())) {
                    columnOperation_ = true;
                    break;
                }
            }
        }
        VSTSBFKGrid->Model()->Column(colOperation).Visible = columnOperation_;
        VSTSBFKGrid->Model()->ColumnsChanged();
        // Held until the new rows are initialised and selected, so that the steps in between are
        // not drawn one by one.
        VSTSBFKGrid->BeginUpdate();
        VSTSBFKGrid->Clear();
        // Without the comparison, being given rows_ itself would clear the list before copying
        // from it, and the grid would come out empty.
        if (list && list != rows_.get()) {
            rows_->Clear();
            for (int i = 0; i < list->GetCount(); ++i) rows_->Add(list->GetDeclareInfo(i).get());
        }
        VSTSBFKGrid->SetRootNodeCount(uint32_t(rows_->GetCount()));
        // Initialise the rows now, so that a single row shows checked.
        for (auto* n = VSTSBFKGrid->GetFirst(); n; n = VSTSBFKGrid->GetNextSibling(n)) {
            // OnInitNode checked the node without selecting it. Left unselected, the row would
            // lose its check at the next selection change, because OnChange copies the selection
            // to the boxes.
            if (n->CheckState == Qt::Checked) VSTSBFKGrid->SetSelected(n, true);
        }
        VSTSBFKGrid->EndUpdate();
        VSTSBFKGrid->update();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

bool TFrmDeclareFeedback::ColumnOperationVisible() const { return columnOperation_; }

svc::IDeclareInfo* TFrmDeclareFeedback::RowAt(viewfw::TVSTNode* node) const {
    return node ? static_cast<svc::IDeclareInfo*>(node->Data) : nullptr;
}

// Appends the checked records in grid order and does not clear the list first, so callers wanting
// just the checked rows pass a fresh one.
void TFrmDeclareFeedback::GetSelectList(svc::IDeclareInfos* list) {
    if (!list) return;
    for (auto* n = VSTSBFKGrid->GetFirst(); n; n = VSTSBFKGrid->GetNextSibling(n))
        if (n->CheckState == Qt::Checked && RowAt(n)) list->Add(RowAt(n));
}

// Goes through SetCheckState, so OnChecked brings the selection along. An index outside the grid
// changes nothing.
void TFrmDeclareFeedback::CheckRow(int index, bool checked) {
    int i = 0;
    for (auto* n = VSTSBFKGrid->GetFirst(); n; n = VSTSBFKGrid->GetNextSibling(n), ++i)
        if (i == index) VSTSBFKGrid->SetCheckState(n, checked ? Qt::Checked : Qt::Unchecked);
}

// A record with GetSBFS() 1 can be voided in state 4 and in no other; with GetSBFS() 0 the
// correction service decides, and without that service the answer is no. Painting, hit-testing and
// clicking all ask here, so the mark appears exactly where a click would act. It runs during
// painting and mouse moves and should stay quick.
bool TFrmDeclareFeedback::CanVoid(svc::IDeclareInfo* record) {
    if (!record) return false;
    if (record->GetStateCode() == 4 && record->GetSBFS() == 1) return true;
    if (record->GetSBFS() != 0) return false;
    auto access = DataAccess();
    auto amend = access ? access->GetAmendDeclare() : svc::Ref<svc::IAmendDeclare>();
    return amend && amend->CanInvalid(record);
}

namespace {

// Where the operation column's pictures lie in a cell.
QRect VoidPictureRect(const QRect& cell) {
    // The 18-pixel picture sits in the middle of the cell. Painting and HotZoneAt both take the
    // rectangle from here, so the clickable area cannot drift from the drawn one.
    return QRect(cell.center().x() - 9, cell.center().y() - 9, 18, 18);
}

// The icon follows the text: 8 pixels of indent, the text's width, then a gap of 12. With the cell
// starting at 500 and a text 60 wide it lies at 580; without a text it is centred. The font must
// be the one the text is painted with, or the measured place is off.
QRect FeedbackIconRect(const QRect& cell, const QString& text, const QFont& font) {
    const int textWidth = text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text);
    const int left = text.isEmpty() ? cell.center().x() - 9 : cell.left() + 8 + textWidth + 12;
    return QRect(left, cell.center().y() - 9, 18, 18);
}

}  // namespace

void TFrmDeclareFeedback::GridPaintOperation(QPainter& p, viewfw::TVSTNode* node, const QRect& cell) {
    svc::IDeclareInfo* r = RowAt(node);
    if (!r) return;
    // Voiding comes before feedback: a row that allows both shows the void mark alone, and
    // HotZoneAt and OperationClick keep the same order.
    if (CanVoid(r)) {
        p.drawPixmap(VoidPictureRect(cell), OperationPicture(QStringLiteral("废")));
        return;
    }
    if (!ShowsFeedback(r)) return;
    QFont font(QStringLiteral("微软雅黑"));
    p.setFont(font);
    const QString text = Q(FeedbackCellText(r));
    p.setPen(kLinkColor);
    // The indent of 8 is the one FeedbackIconRect counts with; change both together.
    p.drawText(cell.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.drawPixmap(FeedbackIconRect(cell, text, font), OperationPicture(QStringLiteral("i")));
}

// Notes the press for GridClick and checks the row on release. A press in the check column is left
// out of the latter, since checking the row again on release would undo the clerk's unchecking.
bool TFrmDeclareFeedback::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VSTSBFKGrid) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            pressPoint_ = me->position().toPoint();
            pressNode_ = VSTSBFKGrid->NodeAt(pressPoint_);
            pressColumn_ = VSTSBFKGrid->ColumnAt(pressPoint_.x());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Releasing the mouse checks the row under it.
            if (auto* node = VSTSBFKGrid->NodeAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                node && node->CheckState != Qt::Checked && pressColumn_ != colCheck)
                VSTSBFKGrid->SetCheckState(node, Qt::Checked);
        }
    }
    // The events are only observed; they go on to the base class, so the grid still does its own
    // selecting and clicking.
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(watched, event);
}

// Says what a click at p, in the grid's own coordinates, would act on. The cursor and GridClick
// both use it, so the hand and the action agree. Empty space, a node without a record and an
// exception all give None.
TFrmDeclareFeedback::THotZone TFrmDeclareFeedback::HotZoneAt(QPoint p) {
    try {
        viewfw::TVSTNode* node = VSTSBFKGrid->NodeAt(p);
        const int column = VSTSBFKGrid->ColumnAt(p.x());
        svc::IDeclareInfo* r = node ? RowAt(node) : nullptr;
        if (!r) return THotZone::None;
        const QRect cell = VSTSBFKGrid->CellRect(node, column);
        if (column == colOperation && VSTSBFKGrid->Model()->Column(colOperation).Visible) {
            // For a row that can be voided the rest of the cell is dead: its feedback is not
            // drawn, so it must not answer a click either.
            if (CanVoid(r)) return VoidPictureRect(cell).contains(p) ? THotZone::VoidPicture : THotZone::None;
            if (ShowsFeedback(r) &&
                FeedbackIconRect(cell, Q(FeedbackCellText(r)), QFont(QStringLiteral("微软雅黑"))).contains(p))
                return THotZone::FeedbackIcon;
        } else if (column == colName && QRect(cell.left() + 5, cell.top(), 145, 30).contains(p)) {
            // The link area is a fixed box, 5 pixels in from the left, 145 wide and 30 high from
            // the top of the row. It does not depend on the length of the name.
            return THotZone::ReportLink;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.VSTSBFKGridMouseMove]") + e.what());
    }
    return THotZone::None;
}

// Acts on the place where the mouse went down. The noted press is taken and reset first, so
// another click event without a new press does nothing.
void TFrmDeclareFeedback::GridClick() {
    viewfw::TVSTNode* node = pressNode_;
    pressNode_ = nullptr;
    pressColumn_ = -1;
    // The rows may have been rebuilt between press and click, leaving a pointer to a node that is
    // gone. The grid is asked whether it still has the node before RowAt reads from it.
    if (!node || !VSTSBFKGrid->IsNodeOfTree(node)) return;
    svc::IDeclareInfo* r = RowAt(node);
    // The node must also still lie under the press point; after a scroll or a reload another row
    // may be there.
    if (!r || VSTSBFKGrid->NodeAt(pressPoint_) != node) return;
    try {
        switch (HotZoneAt(pressPoint_)) {
            case THotZone::VoidPicture: VoidRow(r); break;
            case THotZone::FeedbackIcon: ShowFeedbackDetails(r); break;
            case THotZone::ReportLink: OpenFunc(MenuCode("101-03-02-00-00")); break;
            case THotZone::None: break;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[打开申报表查询失败]") + e.what());
    }
}

// The row's action by index, without a mouse position. It goes by the record alone and does not
// ask whether the operation column is visible.
void TFrmDeclareFeedback::OperationClick(int index) {
    auto r = rows_->GetDeclareInfo(index);
    if (!r) return;
    if (CanVoid(r.get())) VoidRow(r.get());
    else if (ShowsFeedback(r.get())) ShowFeedbackDetails(r.get());
}

void TFrmDeclareFeedback::btnPrintClick() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.btnPrintClick");
    try {
        // A fresh list, because GetSelectList only appends.
        auto list = globalvars::GetSBInfo()->NewDeclareInfos();
        GetSelectList(list.get());
        if (list->GetCount() == 0) {
            UI()->ShowMessage("请选择需要打印的数据。");
            return;
        }
        auto access = DataAccess();
        if (!access) return;
        auto progress = UI()->NewProgressView();
        if (access->PrintDeclareInfos(list.get(), 1, progress.get()) == -1) {
            const std::string msg = ErrorText(access->GetLastError().get());
            UI()->ShowMessage(msg);
            svcbase::LogMessage("TFrmDeclareFeedback.btnPrintClick:" + msg);
            return;
        }
        // The declaration information comes as a report file: the clerk
        // reads it in the result viewer, where it can be saved or printed.
        if (progress) progress->Close();
        viewfw::ShowErrorInfo("打印", access->GetLastError().get(), "关闭");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmDeclareFeedback::DepartmentSettingClick() {
    auto manager = DKDJCompanyManager();
    auto setter = manager ? manager->GetBranchSetter() : svc::Ref<svc::IDKDJBranchSetter>();
    auto agent = globalvars::GetKjywrInfo();
    if (!setter || !agent) {
        UI()->ShowMessage("分部门申报设置未能打开：部门设置功能未加载。");
        return;
    }
    // True from the setter means the setting has been made: the link is no longer needed and the
    // header closes the gap. The link's going affects nothing below the header, so LayoutHeader is
    // enough.
    if (setter->BranchSet(agent.get())) {
        pnlDepartmentSetting->hide();
        LayoutHeader();
    }
}

// Opens the subscription page for the given channel, then notes the subscription and asks for its
// state again. If the page does not open, nothing is noted.
void TFrmDeclareFeedback::ShowSubscription(const std::string& channel) {
    if (!OpenFunc(MenuCode("103-01-01-00-00"), "dlqd=" + channel + ";")) return;
    if (auto agent = globalvars::GetKjywrInfo())
        SetUserValue("IsSMSSubscribed", std::to_string(agent->GetKJYWRID()), "1");
    std::string error;
    auto agent = globalvars::GetKjywrInfo();
    // The invitation goes only when the query answers 0, as in FormShow; the value noted above
    // does not decide it.
    if (GetSSTXExistDY(agent ? agent->GetDJXH() : std::string(), error) == 0) pnlsfdy->hide();
}

bool ShowDeclareAndFeedbackView(winsys::HWND appHandle, int32_t reserved, char** params) {
    (void)reserved;
    svcbase::MethodTrace trace("ShowDeclareAndFeedback");
    try {
        const std::string given = params && *params ? viewfw::ReadShowParams(*params) : std::string();
        // KeyValue carries the income month to open with. Without it the view opens on the month
        // already set.
        const std::string month = portal::GetFuncParamsValue(given, "KeyValue");
        if (!month.empty()) {
            auto system = svcbase::GetDKDJManager();
            // The month is switched before the form is made, since FormShow and LoadSBFKData read
            // the current month. If the switch fails, the clerk is told and the view still opens,
            // on whatever month is then current.
            if (!system || system->SetSDYF(month, kReportSB0603, nullptr, {}) != 0) UI()->ShowMessage("切换所得月份失败");
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    return viewfw::RunShowRoutine("ShowDeclareAndFeedback", appHandle, params,
                                  [](const viewfw::TShowContext&) -> viewfw::Tfrm_DKDJCustomForm* {
                                      // Made without an owner and handed to the show routine; the
                                      // export answers true when that routine returns a form.
                                      return new TFrmDeclareFeedback(nullptr);
                                  }) != nullptr;
}

}  // namespace echodesk
