// The personal income statistics view: conditions and their checks, the
// query, the grid with its saved sort, the details, and the Show export.
#include "subapp/views/sheafview/stats/srtj_main.h"

#include <QFontMetrics>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <exception>

#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/stats/srtj_details.h"
#include "subapp/views/sheafview/stats/srtj_export_set.h"

namespace sheafview::stats {

using query::Q;
using query::QueryUI;
using query::S;

namespace {

// A QPointer goes back to null by itself when the view is destroyed, so SRTJMainView returns null
// rather than a dangling pointer once the tab is gone.
QPointer<TfrmSRTJMain> g_srtjMain;

// One column of the summary grid. BuildGrid turns each entry into a grid column, and the cell text
// handler looks entries up again by column index.
struct SumColumn {
    const char* caption;
    const char* prop;
    int width;
    uint8_t sort;   // 0 numbers, 1 text, 3 none
    int footer;     // 0 none, 1 sum, 4 record count
};

// The position in this array is the grid's column index, so the order here must stay the order in
// which BuildGrid adds the columns. The first entry has no property; the cell text handler skips
// column 0.
constexpr SumColumn kSumColumns[] = {{"", "", 40, 3, 0},
                                     {"工号", "GH", 60, 1, 0},
                                     {"姓名", "XM", 85, 1, 4},
                                     {"证照号码", "ZZHM", 140, 1, 0},
                                     {"收入额", "SRE", 110, 0, 1},
                                     {"允许扣除的税费", "YXKCSF", 120, 0, 1},
                                     {"减免税额", "JMSE", 90, 0, 1},
                                     {"应补（退）税额", "SJYNSE", 110, 0, 1}};

// These captions are data as well as labels: ticked ones are joined into edtNSRLX, and LoadData
// searches that text for words such as "股东", which matches inside "股东/投资者". Rewording a caption
// here without changing LoadData drops its filter. The picker's size is also worked out for five
// entries.
constexpr const char* kTypes[] = {"股东/投资者", "雇员", "外籍人", "残疾烈属孤老", "特定行业"};

std::string Trimmed(QLineEdit* e) { return winsys::Trim(S(e->text())); }

}  // namespace

// Builds the column list for the details dialog afresh on each call, so a changed setting shows
// the next time the dialog is opened.
std::vector<TDetailColumn> DetailColumns() {
    std::vector<TDetailColumn> cols = {
        {"所得月份", "SDYF", 90, 0},          {"申报表", "BBLB", 180, 4},           {"所得项目", "SDXM", 160, 0},
        {"收入额", "SRE", 80, 1},             {"基本养老保险费", "YLBX", 90, 1},    {"基本医疗保险费", "YLOBX", 90, 1},
        {"失业保险费", "SYBX", 70, 1},        {"住房公积金", "ZFGJJ", 80, 1},       {"年金", "QTNJ", 90, 1},
        {"商业健康保险", "QTSYJKBX", 90, 1},  {"投资抵扣", "QTTZDK", 90, 1},        {"其他通讯费", "QTTXF", 90, 1},
        {"税延养老保险", "QTSYYLBX", 90, 1},  {"其他扣除", "QTQTFY", 90, 1},        {"免税所得", "MSSD", 90, 1},
        {"减除费用", "FYKCBZ", 90, 0},        {"允许扣除的税费", "YXKCSF", 100, 1}, {"准予扣除的捐赠额", "ZYKCJZE", 110, 1},
        {"应纳税所得额", "YNSSDE", 90, 1},    {"税率", "SL", 60, 0},                {"减免税额", "JMSE", 90, 1},
        {"应扣缴税额", "YINGKJSE", 100, 1},   {"已扣缴税额", "YSBSE", 100, 1},      {"应补（退）税额", "SJYNSE", 100, 1}};
    // Starts as false so that a configuration that can't be read leaves the QTTXF column out; the
    // failure is logged and the other columns are still returned.
    bool telephone = false;
    try {
        telephone = globalvars::GetSysConfig()->GetShowQTTXF();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.DetailColumns]") + e.what());
    }
    if (!telephone)
        std::erase_if(cols, [](const TDetailColumn& c) { return c.Prop == "QTTXF"; });
    return cols;
}

// Turns two six-character months into a readable period: "202301" and "202312" give
// "2023年01月至2023年12月". Any other length on either side, an empty month included, gives an empty
// string. Only the length is checked, not that the characters are digits.
std::string PeriodText(const std::string& start, const std::string& end) {
    if (start.size() != 6 || end.size() != 6) return {};
    return start.substr(0, 4) + "年" + start.substr(4, 2) + "月至" + end.substr(0, 4) + "年" + end.substr(4, 2) + "月";
}

// Joins name, number and type as name + number + "_" + type. The extension is added after the
// cleaning, so the result ends in ".xlsx" whatever the data holds.
std::string DetailFileName(const std::string& xm, const std::string& zzhm, const std::string& zzlx) {
    // Name and number come from the clerk's data: a "/" or ".." in them must
    // not lead the file out of the export folder.
    return query::SafeFileName(winsys::Trim(xm) + winsys::Trim(zzhm) + "_" + zzlx) + ".xlsx";
}

// Returns null while no view created by ShowGRSRTJView exists, so callers must check the result.
TfrmSRTJMain* SRTJMainView() { return g_srtjMain.data(); }

namespace {
// The width of the conditions' single-row layout of the age and buttons.
constexpr int kWideConditions = 1050;
// Where the tip starts in the tool bar, right of the title and its button.
constexpr int kTipLeft = 270;
}  // namespace

// Builds the widgets, then the grid, but loads nothing: columns are added on the first FormShow,
// and the month lists and first query follow from tmInit. The grid is built last because its
// handlers use buttons created above.
TfrmSRTJMain::TfrmSRTJMain(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frmSRTJMain"));
    setWindowTitle(QStringLiteral("个人收入统计"));
    resize(1200, 680);
    QWidget* bar = pnlToolBar;
    auto* title = new QLabel(QStringLiteral("个人收入统计"), bar);
    title->setGeometry(12, 6, 120, 28);
    btnSearch = new viewfw::TITSSpeedButton(bar);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->SetCaption(QStringLiteral("收折查询条件"));
    btnSearch->setGeometry(140, 6, 110, 28);
    btnSearch->OnClick = [this](QObject*) {
        // isHidden reports an explicit hide, even while the form itself is not on screen, which
        // isVisible would not. LayoutParts must follow, since the panels below move up or down
        // with the conditions.
        pnlInfo->setVisible(pnlInfo->isHidden());
        btnSearch->SetCaption(pnlInfo->isHidden() ? QStringLiteral("展开查询条件") : QStringLiteral("收折查询条件"));
        LayoutParts();
    };
    lblWXTS = new QLabel(QStringLiteral("温馨提示：该查询统计表仅能查询【已申报】数据，且暂不支持统计特定行业工资薪金报告表的收入。"),
                         bar);
    lblWXTS->setObjectName(QStringLiteral("lblWXTS"));
    lblWXTS->setGeometry(270, 6, 760, 28);

    QWidget* client = pnlClient;
    pnlInfo = new kit::TPlovaPanel(client);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->resize(client->width(), 126);
    // Returns the label so that those LayoutParts has to move later, lblNl and lblNlTo, can be
    // kept in members.
    auto label = [this](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), pnlInfo);
        l->setGeometry(x, y, w, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto edit = [this](const char* name, int x, int y, int w) {
        auto* e = new viewfw::TITSEdit(pnlInfo);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, y, w, 28);
        return e;
    };
    // The month boxes are editable: a month can be picked or typed. Typed text is therefore
    // checked in CheckConditions and tidied by FormatMonthBox when the box loses focus.
    auto monthBox = [this](const char* name, int x, int y) {
        auto* c = new QComboBox(pnlInfo);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setGeometry(x, y, 120, 28);
        return c;
    };
    auto list = [this](const char* name, int x, int y, std::initializer_list<const char*> items) {
        auto* c = new viewfw::TITSComboBox(pnlInfo);
        c->setObjectName(QString::fromLatin1(name));
        c->SetStyle(viewfw::csDropDownList);
        c->setGeometry(x, y, 110, 28);
        for (const char* i : items) c->addItem(QString::fromUtf8(i));
        return c;
    };
    label("所得月份：", 0, 8, 80);
    EdtSdyfQ = monthBox("EdtSdyfQ", 82, 8);
    label("至", 204, 8, 20);
    EdtSdyfZ = monthBox("EdtSdyfZ", 226, 8);
    label("收入额：", 350, 8, 70);
    edtSreQ = edit("edtSreQ", 422, 8, 100);
    label("至", 524, 8, 20);
    edtSreZ = edit("edtSreZ", 546, 8, 100);
    label("姓名：", 0, 46, 80);
    EdtName = edit("EdtName", 82, 46, 120);
    label("工号：", 204, 46, 40);
    EdtGh = edit("EdtGh", 246, 46, 100);
    label("证照号码：", 350, 46, 70);
    EdtZzhm = edit("EdtZzhm", 422, 46, 224);
    label("纳税人类型：", 0, 84, 80);
    edtNSRLX = edit("edtNSRLX", 82, 84, 264);
    // The text is written by VSTNSRLXClick from the ticks in the picker, not typed; a mouse press
    // on the edit opens the picker through eventFilter.
    edtNSRLX->setReadOnly(true);
    edtNSRLX->setText(QStringLiteral("－请选择－"));
    edtNSRLX->installEventFilter(this);
    label("性别：", 350, 84, 70);
    cbxXB = list("cbxXB", 422, 84, {"－请选择－", "男", "女"});
    label("人员状态：", 536, 84, 70);
    cbxRYZT = list("cbxRYZT", 608, 84, {"－请选择－", "正常", "非正常"});
    // The age fields and the two buttons get only starting positions here. LayoutParts sets them
    // again on each resize, so moving one for good means changing it there.
    lblNl = label("年龄：", 650, 8, 50);
    edtNlQ = edit("edtNlQ", 702, 8, 60);
    lblNlTo = label("至", 764, 8, 20);
    edtNlZ = edit("edtNlZ", 786, 8, 60);
    // The pattern limits the characters, not the form: "1.2.3" can still be typed. CheckConditions
    // therefore parses the amounts before comparing them.
    for (viewfw::TITSEdit* e : {edtSreQ, edtSreZ})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    for (viewfw::TITSEdit* e : {edtNlQ, edtNlZ})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    for (QComboBox* box : {EdtSdyfQ, EdtSdyfZ}) {
        // Seven characters are enough for "yyyy-mm", such as "2023-01". Shorter input without the
        // dash is accepted too and left to the month checks.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]{0,7}")), box));
        // editTextChanged fires for typing, for picking from the list and for setEditText, so the
        // income range follows the months however they change.
        connect(box, &QComboBox::editTextChanged, this, [this] { UpdateIncomeEdits(); });
        box->installEventFilter(this);
    }
    // Sex and person status share the end month's handlers: a change
    // re-evaluates the income range, leaving them shows the end month as
    // "yyyy-mm".
    for (viewfw::TITSComboBox* box : {cbxXB, cbxRYZT}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateIncomeEdits(); });
        box->installEventFilter(this);
    }
    btn5 = new viewfw::TITSSpeedButton(pnlInfo);
    btn5->setObjectName(QStringLiteral("btn5"));
    btn5->SetCaption(QStringLiteral("查询"));
    btn5->setGeometry(870, 8, 80, 28);
    btn5->OnClick = [this](QObject*) { btn5Click(); };
    btnDel = new viewfw::TITSSpeedButton(pnlInfo);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->SetCaption(QStringLiteral("重置"));
    btnDel->SetButtonKind(viewfw::mbkCancel);
    btnDel->setGeometry(960, 8, 80, 28);
    btnDel->OnClick = [this](QObject*) { ClearConditions(); };
    QWidget::setTabOrder(EdtSdyfQ, EdtSdyfZ);
    QWidget::setTabOrder(EdtSdyfZ, edtSreQ);
    QWidget::setTabOrder(edtSreQ, edtSreZ);
    QWidget::setTabOrder(edtSreZ, edtNlQ);
    QWidget::setTabOrder(edtNlQ, edtNlZ);
    QWidget::setTabOrder(edtNlZ, EdtName);
    QWidget::setTabOrder(EdtName, EdtGh);
    QWidget::setTabOrder(EdtGh, EdtZzhm);

    // The picker is a child of the form, not of pnlInfo, because a child is clipped to its parent
    // and the list hangs down over the panels below the conditions.
    plovapnlNSRLX = new kit::TPlovaPanel(this);
    // The height is 5 * 25 + 30 = 155. The list starts at 26 and is 125 high, so it ends at 151
    // and leaves a margin of 4. Another entry in kTypes needs both fives raised.
    plovapnlNSRLX->setObjectName(QStringLiteral("plovapnlNSRLX"));
    // The close button above the list.
    plovapnlNSRLX->resize(267, 5 * 25 + 30);
    VSTNSRLX = new QListWidget(plovapnlNSRLX);
    VSTNSRLX->setObjectName(QStringLiteral("VSTNSRLX"));
    VSTNSRLX->setGeometry(4, 26, 259, 5 * 25);
    for (const char* t : kTypes) {
        auto* item = new QListWidgetItem(QString::fromUtf8(t), VSTNSRLX);
        // Without the selectable flag a row can be ticked but not highlighted, so the check state
        // is the only state a row carries.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(247, 25));
    }
    // Connected after the loop so that setting up the items does not run the handler. From then on
    // ticks set by code, as in ClearConditions, trigger it just like clicks.
    connect(VSTNSRLX, &QListWidget::itemChanged, this, [this] { VSTNSRLXClick(); });
    sBtnClose = new viewfw::TITSSpeedButton(plovapnlNSRLX);
    sBtnClose->setObjectName(QStringLiteral("sBtnClose"));
    sBtnClose->SetCaption(QStringLiteral("×"));
    sBtnClose->setToolTip(QStringLiteral("关闭选择框"));
    sBtnClose->setGeometry(267 - 24, 4, 20, 20);
    sBtnClose->OnClick = [this](QObject*) { HideTypePicker(); };
    plovapnlNSRLX->hide();

    plovapnl10 = new kit::TPlovaPanel(client);
    plovapnl10->setObjectName(QStringLiteral("plovapnl10"));
    plovapnl10->resize(client->width(), 40);
    auto action = [this](const char* name, const char* caption, int x, int w) {
        auto* b = new viewfw::TITSSpeedButton(plovapnl10);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, 6, w, 28);
        // The action buttons start disabled because there are no rows yet; ShowRows switches them
        // according to the row count.
        b->setEnabled(false);
        return b;
    };
    btnCKMX = action("btnCKMX", "查看明细", 10, 90);
    btnPrint = action("btnPrint", "打印清单", 108, 90);
    // The list print is not tied to the rows shown: without rows it says
    // there is nothing to print.
    btnPrint->setEnabled(true);
    btnDYQD = action("btnDYQD", "打印预览", 206, 90);
    btnDCQD = action("btnDCQD", "导出清单", 304, 90);
    btnDCSRNSMX = action("btnDCSRNSMX", "导出收入纳税明细", 402, 140);
    btnCKMX->OnClick = [this](QObject*) { ShowDetails(); };
    // Both print buttons preview the same list.
    btnPrint->OnClick = [this](QObject*) { DoPrint(); };
    btnDYQD->OnClick = [this](QObject*) { DoPrint(); };
    btnDCQD->OnClick = [this](QObject*) { ExportList(); };
    btnDCSRNSMX->OnClick = [this](QObject*) { ExportDetailsOfQuery(); };
    lblAllCount = new QLabel(QStringLiteral("共0条记录"), plovapnl10);
    lblAllCount->setObjectName(QStringLiteral("lblAllCount"));
    lblAllCount->setGeometry(558, 6, 160, 28);
    PlovaPanel2 = new kit::TPlovaPanel(client);
    PlovaPanel2->setObjectName(QStringLiteral("PlovaPanel2"));
    // Runs the first query once, 10 ms after FormShow, from the event loop rather than inside
    // FormShow. The timer is a child of the view, so it cannot fire after the view is destroyed.
    tmInit = new QTimer(this);
    tmInit->setSingleShot(true);
    tmInit->setInterval(10);
    connect(tmInit, &QTimer::timeout, this, [this] {
        tmInit->stop();
        InitConditions();
        btn5Click();
    });
    // Held as a replaceable function, which ShowDetails calls with the period of the last
    // successful query. The dialog is deleted as soon as Execute returns, so nothing may keep a
    // pointer to it. Its export request comes back to this view through ExportDetailsForPeriod.
    OpenDetails = [this](const std::string& start, const std::string& end, svc::ITaxItem* row) {
        auto* dialog = new TfrmSRTJDetails();
        dialog->SetExportEvent([this](const std::string& s, const std::string& e) { ExportDetailsForPeriod(s, e); });
        dialog->Execute(start, end, row, DetailColumns());
        delete dialog;
    };
    // The start flag is a reference, so the dialog's choice reaches the caller beside the return
    // value.
    OpenExportSettings = [](const std::vector<std::string>& columns, bool& start) {
        TfrmSRTJExportSet dialog;
        return dialog.Execute(columns, start);
    };

    svcbase::MethodTrace trace("TfrmSRTJMain.FormCreate");
    try {
        items_ = svcbase::GetTaxService()->GetTaxKJSBManager()->CreateTaxItems();
        grid_ = std::make_unique<viewfw::TVSTGridViewer>(PlovaPanel2);
        grid_->SetValueObject(new viewfw::TBusinessValueObject());
        grid_->ApplyStyle(viewfw::IsTaxManagementMode() ? 3 : 4);
        grid_->Options.SetShowCheckBox(true);
        grid_->Options.SetShowSelectAll(true);
        grid_->Events.SetOnGetText([](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text, int column,
                                      int) {
            // The cast gives null for a row that is not a tax item; the text is then left as the
            // grid passed it in. The bounds check keeps the index inside kSumColumns and passes
            // over the untitled first column.
            auto* item = dynamic_cast<svc::ITaxItem*>(row);
            if (!item || column <= 0 || column >= int(std::size(kSumColumns))) return;
            // Every property without a branch of its own is formatted as an amount with two
            // decimals. A new text column in kSumColumns needs a branch here, or its text will be
            // treated as a number.
            const std::string prop = kSumColumns[column].prop;
            if (prop == "GH") text = item->GetGH();
            else if (prop == "XM") text = item->GetXM();
            else if (prop == "ZZHM") text = item->GetZZHM();
            else text = winsys::Currency::ParseOr(item->GetPropTextByName(prop)).ToString(2);
        });
        // If the cast yields null, ShowDetails falls back to the ticked rows, the same path as the
        // button.
        grid_->Events.SetOnDblClick(
            [this](svc::IBusinessObject* row, int) { ShowDetails(dynamic_cast<svc::ITaxItem*>(row)); });
        // The caption follows every selection change, also those of several
        // rows at once (select-all, Ctrl+A), which the grid's change event
        // leaves out: the tree's own change handler is chained instead.
        viewfw::TVSTStringTree* tree = grid_->vstMain();
        // The grid's own handler is moved into the lambda and called first, so the grid has
        // handled the change before the caption reads the selection. Replacing OnChange without
        // calling it would cut the grid off from its tree's changes.
        tree->OnChange = [this, hub = std::move(tree->OnChange)](viewfw::TVSTStringTree* t, viewfw::TVSTNode* n) {
            if (hub) hub(t, n);
            UpdateDetailExportCaption();
        };
        grid_->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
        // Comparing all nodes as equal keeps the tree from reordering rows itself. The order comes
        // from the saved sort, applied to items_ in ShowRows.
        grid_->vstMain()->OnCompareNodes = [](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode*, int,
                                              int& r) { r = 0; };
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// The application filter is removed first, as the picker may still be open. The grid goes before
// shown_ because its DataList holds plain pointers to rows that shown_ keeps referenced.
TfrmSRTJMain::~TfrmSRTJMain() {
    qApp->removeEventFilter(this);
    grid_.reset();
    shown_.clear();
}

void TfrmSRTJMain::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // The form can be shown repeatedly; the columns, the focus and the first query belong to the
    // first time only, so coming back to the view keeps its rows and conditions.
    if (shownOnce_) return;
    shownOnce_ = true;
    BuildGrid();
    LayoutParts();
    EdtSdyfQ->setFocus(Qt::OtherFocusReason);
    tmInit->start();
}

void TfrmSRTJMain::FormClose() {
    viewfw::Tfrm_DKDJCustomForm::FormClose();
    viewfw::PostMainViewMessage(2);
}

// Clears the columns first, so running it again does not double them. The columns are filled in
// before BindColumnSet and the grid's own BuildGrid work on them.
void TfrmSRTJMain::BuildGrid() {
    svcbase::MethodTrace trace("TfrmSRTJMain.BuildGrid");
    grid_->Columns.Clear();
    for (const SumColumn& c : kSumColumns) {
        viewfw::TVSTColumn* col = grid_->Columns.Add();
        col->Caption = c.caption;
        col->PropName = c.prop;
        col->Width = c.width;
        col->SortType = c.sort;
        col->Alignment = c.footer == 1 ? 1 : 0;
        col->Visible = true;
        if (c.footer == 4) {
            col->Footer->SummaryType = 4;
            col->Footer->DisplayFormat = "记录数：0";
            col->Footer->Alignment = 0;
        } else if (c.footer == 1) {
            col->DataType = 2;
            col->Footer->SummaryType = 1;
            col->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
            col->Footer->Alignment = 1;
        }
    }
    // Keeps the binding for later: SaveHeaderSort stores a header click through it, and ShowRows
    // reads the sort back with SavedSort.
    columnSet_ = query::BindColumnSet(grid_.get(), kColumnSet);
    grid_->BuildGrid();
}

// The months are filled before ClearConditions, which leaves them alone but ends by deciding from
// them whether the income range can be entered.
void TfrmSRTJMain::InitConditions() {
    const std::vector<std::string> months = query::DeclaredMonths();
    query::FillMonthBox(EdtSdyfQ, months, "yyyy-mm");
    query::FillMonthBox(EdtSdyfZ, months, "yyyy-mm");
    ClearConditions();
}

// Resets every condition except the two months, so a reset keeps the chosen period. It does not
// query; the rows on screen stay until the next search.
void TfrmSRTJMain::ClearConditions() {
    for (QLineEdit* e : {static_cast<QLineEdit*>(EdtName), static_cast<QLineEdit*>(EdtGh),
                         static_cast<QLineEdit*>(EdtZzhm), static_cast<QLineEdit*>(edtNlQ),
                         static_cast<QLineEdit*>(edtNlZ), static_cast<QLineEdit*>(edtSreQ),
                         static_cast<QLineEdit*>(edtSreZ)})
        e->clear();
    edtSreQ->setEnabled(true);
    edtSreZ->setEnabled(true);
    cbxRYZT->setCurrentIndex(0);
    cbxXB->setCurrentIndex(0);
    edtNSRLX->clear();
    // Each item that really changes fires itemChanged, and VSTNSRLXClick rewrites the edit from
    // the ticks that are left. After the last one the text is empty.
    for (int i = 0; i < VSTNSRLX->count(); ++i) VSTNSRLX->item(i)->setCheckState(Qt::Unchecked);
    edtNSRLX->clear();
    UpdateIncomeEdits();
}

// The income range can be entered only while both months hold something besides blanks; one month
// alone leaves it disabled.
void TfrmSRTJMain::UpdateIncomeEdits() {
    const bool both = !EdtSdyfQ->currentText().trimmed().isEmpty() && !EdtSdyfZ->currentText().trimmed().isEmpty();
    edtSreQ->setEnabled(both);
    edtSreZ->setEnabled(both);
}

// Rebuilds the whole text from the ticks instead of adding to it, so it follows the list order and
// not the order of clicking: ticking "外籍人" and then "雇员" gives "雇员,外籍人". LoadData takes the types
// from this text.
void TfrmSRTJMain::VSTNSRLXClick() {
    QStringList ticked;
    for (int i = 0; i < VSTNSRLX->count(); ++i)
        if (VSTNSRLX->item(i)->checkState() == Qt::Checked) ticked << VSTNSRLX->item(i)->text();
    edtNSRLX->setText(ticked.join(QStringLiteral(",")));
}

// Stops at the first condition that fails, shows its message and puts the focus on the field to
// correct. Each range must be filled at both ends or left blank at both. Any exception counts as a
// failed check, so no query runs on input that could not be judged.
bool TfrmSRTJMain::CheckConditions() {
    auto ui = QueryUI();
    auto fail = [&](const std::string& message, QWidget* focus) {
        ui->ShowMessage(message);
        focus->setFocus(Qt::OtherFocusReason);
        return false;
    };
    try {
        const std::string from = winsys::Trim(S(EdtSdyfQ->currentText()));
        const std::string to = winsys::Trim(S(EdtSdyfZ->currentText()));
        if (from.empty() && !to.empty()) return fail("起始所得月份不能为空，请输入！", EdtSdyfQ);
        if (to.empty() && !from.empty()) return fail("截止所得月份不能为空，请输入！", EdtSdyfZ);
        std::string msg;
        if (!CheckIncomeMonth(from, msg)) return fail(msg, EdtSdyfQ);
        if (!CheckIncomeMonth(to, msg)) return fail(msg, EdtSdyfZ);
        std::string a, b;
        NormalizeIncomeMonth(from, false, a);
        NormalizeIncomeMonth(to, false, b);
        // The normalized months are compared as text, which gives date order as long as both have
        // the same fixed-width form, as "202303" and "202311" do. Equal months pass, so a single
        // month can be queried.
        if (a > b) return fail("起始所得月份不能大于截止所得月份，请重新输入！", EdtSdyfQ);
        const std::string ageFrom = Trimmed(edtNlQ), ageTo = Trimmed(edtNlZ);
        if (ageFrom.empty() && !ageTo.empty()) return fail("请输入起始年龄！", edtNlQ);
        if (ageTo.empty() && !ageFrom.empty()) return fail("请输入截止年龄！", edtNlZ);
        // The two checks above ensure that ageTo is filled whenever ageFrom is. A number too large
        // for int makes stoi throw, which ends in the general error message below.
        if (!ageFrom.empty() && std::stoi(ageTo) < std::stoi(ageFrom)) return fail("起始年龄不能大于截止年龄！", edtNlQ);
        const std::string sreFrom = Trimmed(edtSreQ), sreTo = Trimmed(edtSreZ);
        if (sreFrom.empty() && !sreTo.empty()) return fail("请输入起始收入额！", edtSreQ);
        if (sreTo.empty() && !sreFrom.empty()) return fail("请输入截止收入额！", edtSreZ);
        if (!sreFrom.empty()) {
            auto x = winsys::Currency::Parse(sreFrom), y = winsys::Currency::Parse(sreTo);
            // Reached with input such as "1.2.3", which the validator lets through; the throw
            // leads to the same message as other unexpected failures.
            if (!x || !y) throw std::invalid_argument("收入额不是数字");
            if (*y < *x) return fail("起始收入额不能大于截止收入额！", edtSreQ);
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.CheckConditions]") + e.what());
        ui->ShowErrorMessage("检验查询条件时出现异常！");
        return false;
    }
}

// The shared path for the search button, the Return key and the first query from tmInit. The error
// window opens only when the load failed and left error details; an exception inside LoadData
// returns false with none and is just traced.
void TfrmSRTJMain::btn5Click() {
    query::RecordQueryUse("0401010008", "查询统计-个人收入统计_查询");
    HideTypePicker();
    if (!CheckConditions()) return;
    svc::IErrorInfo* errors = nullptr;
    if (!LoadData(errors) && errors) viewfw::ShowErrorInfo("查询明细", errors, "关闭");
}

// Reads the conditions straight from the widgets, loads items_ and shows the rows. On false,
// errors holds the provider's details, or null if an exception ended the load. Each way out closes
// the progress view.
bool TfrmSRTJMain::LoadData(svc::IErrorInfo*& errors) {
    svcbase::MethodTrace trace("TfrmSRTJMain.LoadData");
    errors = nullptr;
    svc::Ref<svc::IProgressView> progress;
    try {
        progress = QueryUI()->GetProgressView();
        if (progress) progress->Show("正在查询个人收入统计数据，请稍等", 100, "进度");
        svc::Ref<svc::ITaxQueryCondition> tax = provider_.NewQueryCondition();
        svc::Ref<svc::INsrQueryCondition> nsr = provider_.NewNsrQueryCondition();
        nsr->SetXM(Trimmed(EdtName));
        nsr->SetGH(Trimmed(EdtGh));
        nsr->SetZZHM(Trimmed(EdtZzhm));
        nsr->SetHasAdvOption(true);
        const std::string types = S(edtNSRLX->text());
        // A plain substring search in the joined captions, so no word searched for may occur
        // inside the caption of a different type.
        auto has = [&types](const char* t) { return types.find(t) != std::string::npos; };
        if (has("全部")) {
            nsr->SetSFGY(1), nsr->SetSFGD(1), nsr->SetSFJWRY(1), nsr->SetSFCJLSGL(1), nsr->SetSFTDHY(1);
        }
        if (has("雇员")) nsr->SetSFGY(1);
        if (has("股东")) nsr->SetSFGD(1);
        if (has("外籍人")) nsr->SetSFJWRY(1);
        if (has("特定行业")) nsr->SetSFTDHY(1);
        if (has("残疾烈属孤老")) nsr->SetSFCJLSGL(1);
        const int status = cbxRYZT->currentIndex();
        // Maps list positions to condition values: 0 or no choice gives -1 for no restriction, 1
        // ("正常") gives 0 and 2 ("非正常") gives 1.
        nsr->SetNSRZT(status <= 0 ? -1 : status == 1 ? 0 : 1);
        int64_t age = 0;
        // A blank bound falls back to 0 or 400, a range wide enough to leave no real age out.
        nsr->SetAGE_Q(winsys::TryStrToInt64(Trimmed(edtNlQ), age) ? int(age) : 0);
        nsr->SetAGE_Z(winsys::TryStrToInt64(Trimmed(edtNlZ), age) ? int(age) : 400);
        const int sex = cbxXB->currentIndex();
        // Unlike the status, the sex uses the list position itself: 1 for "男", 2 for "女", and -1
        // when nothing is chosen.
        nsr->SetXB(sex <= 0 ? -1 : sex);
        std::string from, to;
        NormalizeIncomeMonth(winsys::Trim(S(EdtSdyfQ->currentText())), false, from);
        NormalizeIncomeMonth(winsys::Trim(S(EdtSdyfZ->currentText())), false, to);
        tax->SetSDYF_Q(from);
        tax->SetSDYF_Z(to);
        // Minus one stands for a missing bound. The validator admits no minus sign, so it cannot
        // clash with an amount that was typed.
        const winsys::Currency none = winsys::Currency::FromInt(-1);
        tax->SetSRE_Q(winsys::Currency::Parse(Trimmed(edtSreQ)).value_or(none));
        tax->SetSRE_Z(winsys::Currency::Parse(Trimmed(edtSreZ)).value_or(none));
        tax->SetPreciseQuery(true);
        lastNsr_ = nsr;
        lastTax_ = tax;
        items_->Clear();
        // The grid must not keep rows the list no longer holds.
        grid_->DataList.clear();
        // Released after DataList is emptied, since the grid's pointers rely on these references.
        shown_.clear();
        // Any result other than 0 is a failure. The grid is then redrawn without rows, so old
        // results cannot be taken for the answer to the new conditions.
        if (provider_.LoadData(items_, tax.get(), nsr.get(), progress.get()) != 0) {
            grid_->ShowData();
            if (progress) progress->Close();
            errors = provider_.LastError();
            return false;
        }
        ShowRows();
        // Set only after a successful load, so the details open for the period that the rows
        // belong to, even if the month boxes have been edited since.
        start_ = from;
        end_ = to;
        if (progress) progress->Close();
        return true;
    } catch (const std::exception& e) {
        if (progress) progress->Close();
        trace.Fail(std::string("[TfrmSRTJMain.LoadData]") + e.what());
        return false;
    }
}

// Refills the grid from items_. The exception is caught inside, so EndUpdate is reached to match
// BeginUpdate even when a step fails.
void TfrmSRTJMain::ShowRows() {
    grid_->BeginUpdate();
    try {
        grid_->DataList.clear();
        shown_.clear();
        bool ascending = true;
        std::string field;
        // The saved sort is applied to items_ before the rows are copied, because the grid does no
        // sorting of its own.
        if (query::SavedSort(columnSet_.get(), ascending, field)) items_->SortBy(field, "", ascending, true);
        for (int i = 0; i < items_->GetCount(); ++i) {
            svc::Ref<svc::ITaxItem> row = items_->GetTaxItem(i);
            if (!row) continue;
            // shown_ holds a counted reference to each row while DataList gets the plain pointer.
            // Dropping this line would leave nothing here to guarantee that the grid's pointers
            // stay valid.
            shown_.push_back(row);
            grid_->DataList.push_back(row.get());
        }
        grid_->ShowData();
        // Counted from shown_, not from items_, because null rows are skipped above.
        const int n = int(shown_.size());
        // Must come after ShowData, as it writes over the summary values the grid leaves for an
        // empty list.
        if (n == 0) ShowEmptyFooter();
        lblAllCount->setText(Q("共" + std::to_string(n) + "条记录"));
        for (viewfw::TITSSpeedButton* b : {btnDYQD, btnDCQD, btnDCSRNSMX, btnCKMX}) b->setEnabled(n > 0);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.ShowRows]") + e.what());
    }
    grid_->EndUpdate();
    UpdateDetailExportCaption();
}

void TfrmSRTJMain::ShowEmptyFooter() {
    // The grid leaves its footer blank over no rows; this list reads
    // "记录数：0" and zero sums then, so an empty result looks like one.
    std::vector<std::string>& values = grid_->SummaryValues;
    // One entry per column, so the index of a value equals that of its column; columns without a
    // summary keep an empty string.
    values.assign(size_t(grid_->Columns.Count()), std::string());
    for (int i = 0; i < grid_->Columns.Count(); ++i) {
        const viewfw::TVSTFooterColumn& footer = *grid_->Columns.GetColumn(i)->Footer;
        const auto kind = footer.SummaryType == 4 ? viewfw::TSummaryValue::Integer : viewfw::TSummaryValue::Number;
        if (footer.SummaryType == 1 || footer.SummaryType == 4)
            values[size_t(i)] = viewfw::FormatSummaryValue(viewfw::TSummaryValue::Of(kind, winsys::Currency()),
                                                           footer.SummaryType, footer.DisplayFormat);
    }
    grid_->FooterViewer()->Refresh();
}

// Highlighted rows, not ticked ones, decide the caption. The test of grid_ matters during
// destruction: resetting the pointer nulls it before the grid is deleted, so a late change event
// finds null here.
void TfrmSRTJMain::UpdateDetailExportCaption() {
    btnDCSRNSMX->SetCaption(grid_ && !grid_->GetSelectedData().empty() ? QStringLiteral("导出选中记录")
                                                                      : QStringLiteral("导出收入纳税明细"));
}

// A header click is saved first and the query then run again, since ShowRows picks the order up
// from the saved sort. If SaveHeaderSort returns false, nothing is reloaded.
void TfrmSRTJMain::VSTSortEvent(viewfw::TVSTColumn* column, bool ascending) {
    try {
        if (!query::SaveHeaderSort(columnSet_.get(), column, ascending, kColumnSet)) return;
        svc::IErrorInfo* errors = nullptr;
        if (!LoadData(errors) && errors) viewfw::ShowErrorInfo("查询个人收入统计", errors, "关闭");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.VSTSortEvent]排序异常") + e.what());
    }
}

// Returns ticked rows as plain pointers. They are valid until the next load clears shown_, so they
// must not be kept across a query.
std::vector<svc::ITaxItem*> TfrmSRTJMain::CheckedRows() {
    std::vector<svc::ITaxItem*> rows;
    for (svc::IBusinessObject* o : grid_->GetCheckedData())
        if (auto* item = dynamic_cast<svc::ITaxItem*>(o)) rows.push_back(item);
    return rows;
}

void TfrmSRTJMain::ShowDetails(svc::ITaxItem* clicked) {
    svcbase::MethodTrace trace("TfrmSRTJMain.btnCKMXClick");
    try {
        // A double-click means the row under the mouse, whatever is ticked.
        svc::ITaxItem* row = clicked;
        if (!row) {
            const std::vector<svc::ITaxItem*> rows = CheckedRows();
            if (rows.empty()) {
                QueryUI()->ShowMessage("请选择要查看的纳税人！");
                return;
            }
            // The details show one taxpayer: with several rows ticked, the first one counts.
            row = rows.front();
        }
        if (OpenDetails) OpenDetails(start_, end_, row);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Places everything from the current sizes, so it can be run at any time. With the tip in the tool
// bar, a client 1200 wide puts the actions at 126 and the grid at 166; one 1000 wide adds the age
// row, moving them to 164 and 204.
void TfrmSRTJMain::LayoutParts() {
    QWidget* client = pnlClient;
    const int w = client->width();
    // The conditions are laid out for a wide tab; on a narrower one (the
    // default window's) the age and the buttons take a row of their own
    // under the others instead of running past the right edge.
    const bool narrow = w < kWideConditions;
    const int ageY = narrow ? 122 : 8;
    lblNl->setGeometry(narrow ? 0 : 650, ageY, narrow ? 80 : 50, 28);
    edtNlQ->setGeometry(narrow ? 82 : 702, ageY, 60, 28);
    lblNlTo->setGeometry(narrow ? 144 : 764, ageY, 20, 28);
    edtNlZ->setGeometry(narrow ? 166 : 786, ageY, 60, 28);
    btn5->setGeometry(narrow ? 422 : 870, ageY, 80, 28);
    btnDel->setGeometry(narrow ? 512 : 960, ageY, 80, 28);
    pnlInfo->resize(w, narrow ? 164 : 126);
    // The tip stands in the tool bar beside the title where its line fits,
    // else on lines of its own above the conditions.
    QWidget* bar = pnlToolBar;
    const bool inBar =
        QFontMetrics(lblWXTS->font()).horizontalAdvance(lblWXTS->text()) <= bar->width() - kTipLeft - 10;
    QWidget* tipParent = inBar ? bar : client;
    // The parent is changed only when the tip really moves. Qt hides a widget that gets a new
    // parent, hence the show call after it.
    if (lblWXTS->parentWidget() != tipParent) {
        lblWXTS->setParent(tipParent);
        lblWXTS->show();
    }
    // Must be set before heightForWidth is asked below, since a label has a height that depends on
    // its width only when it wraps.
    lblWXTS->setWordWrap(!inBar);
    int top = 0;
    if (inBar) {
        lblWXTS->setGeometry(kTipLeft, 6, bar->width() - kTipLeft - 10, 28);
    } else {
        const int tipWidth = std::max(100, w - 24);
        lblWXTS->setGeometry(12, 4, tipWidth, lblWXTS->heightForWidth(tipWidth));
        // bottom() is the last row inside the label, so adding 5 leaves a gap of 4: a label 20
        // high covers 4 to 23 and the next part starts at 28.
        top = lblWXTS->geometry().bottom() + 5;
    }
    // Hidden conditions take no height, so the actions and the grid move up into their place.
    if (!pnlInfo->isHidden()) {
        pnlInfo->setGeometry(0, top, w, pnlInfo->height());
        top += pnlInfo->height();
    }
    plovapnl10->setGeometry(0, top, w, plovapnl10->height());
    top += plovapnl10->height();
    // The height is held at 0 when the parts above already fill a very low window.
    PlovaPanel2->setGeometry(0, top, w, std::max(0, client->height() - top));
}

void TfrmSRTJMain::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    LayoutParts();
}

// With the conditions folded away, Return goes to the base form instead, so no query starts from
// fields the user cannot see.
void TfrmSRTJMain::keyPressEvent(QKeyEvent* e) {
    // Return queries while the conditions show.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !pnlInfo->isHidden()) {
        btn5Click();
        return;
    }
    viewfw::Tfrm_DKDJCustomForm::keyPressEvent(e);
}

void TfrmSRTJMain::ShowTypePicker() {
    // The position is mapped into the form's coordinates because the form is the picker's parent;
    // it opens directly below the edit.
    plovapnlNSRLX->move(edtNSRLX->mapTo(this, QPoint(0, edtNSRLX->height())));
    plovapnlNSRLX->show();
    plovapnlNSRLX->raise();
    // While it is open, a press anywhere else or the program losing
    // activation closes it, as a drop-down does.
    qApp->installEventFilter(this);
}

// Can be called when the picker is already closed, as btn5Click does on each query: removing a
// filter that is not installed does nothing. Each way of closing goes through here, so the
// application filter does not outlive the open list.
void TfrmSRTJMain::HideTypePicker() {
    qApp->removeEventFilter(this);
    plovapnlNSRLX->hide();
}

// Rewrites the box as "yyyy-mm" when the text can be read as a month. An empty result leaves the
// typed text alone, so that CheckConditions can report it and the user can correct it.
void TfrmSRTJMain::FormatMonthBox(QComboBox* box) {
    auto funcs = viewfw::BaseFuncsOrNull();
    const std::string shown = funcs ? funcs->FormatMonth(winsys::Trim(S(box->currentText())), "yyyy-mm") : std::string();
    if (!shown.empty()) box->setEditText(Q(shown));
}

// Serves two installations: on single fields for focus and opening the picker, and on the whole
// application while the picker is open. In the second case events for every object pass through,
// so the tests go by type and object.
bool TfrmSRTJMain::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == EdtSdyfQ || o == EdtSdyfZ || o == cbxXB || o == cbxRYZT))
        FormatMonthBox(o == EdtSdyfQ ? EdtSdyfQ : EdtSdyfZ);
    if (o == edtNSRLX && e->type() == QEvent::MouseButtonPress) {
        ShowTypePicker();
    } else if (o == qApp && e->type() == QEvent::ApplicationDeactivate) {
        HideTypePicker();
    } else if (e->type() == QEvent::MouseButtonPress && !plovapnlNSRLX->isHidden() && o->isWidgetType()) {
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        auto inside = [&at](QWidget* w) { return w->rect().contains(w->mapFromGlobal(at)); };
        if (!inside(edtNSRLX) && !inside(plovapnlNSRLX)) HideTypePicker();
    }
    // The event is passed on and not swallowed, so the press that closes the picker still reaches
    // the button or field under the mouse.
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(o, e);
}

// ---- the Show export ----------------------------------------------------------------------------

void ShowGRSRTJView(winsys::HWND appHandle, int32_t, char** params) {
    query::RecordQueryUse("0401010007", "查询统计-个人收入统计");
    RunShowRoutine("ShowGRSRTJ", appHandle, params, [](const TShowContext&) {
        auto* view = new TfrmSRTJMain(nullptr);
        g_srtjMain = view;
        return view;
    });
}

}  // namespace sheafview::stats
