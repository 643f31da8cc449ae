// The simple-mode income entry view and its export's work.
#include "subapp/views/sheafview/incomemodes/income_jysb.h"

#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QGuiApplication>
#include <exception>
#include <filesystem>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

#include "contracts/services/base_funcs.h"
#include "contracts/services/data_access.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/export_info.h"
#include "contracts/services/import_info.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/print_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/values/func_params.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/custom_col_dialog.h"
#include "subapp/views/framework/edit_col_dialog.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/framework/sb_list_provider.h"
#include "subapp/views/sheafview/importer/import_rule.h"
#include "subapp/views/sheafview/importer/import_text_file.h"
#include "subapp/views/sheafview/importer/import_wizard.h"
#include "subapp/views/sheafview/incomeedit/income_cell_editor.h"
#include "subapp/views/sheafview/incomeedit/income_edit_dialog.h"
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"
#include "subapp/views/sheafview/incomemodes/tax_item_error_list.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::incomemodes {

namespace {

// Shows one month's wage rows of a tax item manager in a paged grid, and lets the user edit,
// delete, import, generate, export and print them. The manager holds the rows, the query
// condition, the page position, the totals and the last error; the view reads them back after an
// action instead of keeping its own copy. A short timer started by the constructor runs the first
// load, which prepares the manager and columns, loads the rows, checks whether the month is
// declared and then offers imports. LoadData leads to ShowGridData, which refreshes buttons,
// totals, page and grid. The flag locked_ turns the view read-only, so code that enables controls
// has to respect it.
constexpr int kSidePanelWidth = 360;

// A QPointer becomes null by itself when the widget is destroyed, so SimpleModeView cannot hand
// out a dead view. A second view replaces the first here, because the constructor writes it
// without a test.
QPointer<TFrmIncomeJYSB> g_simple;
svc::IDataAccessService* g_dataAccess = nullptr;

svc::Ref<svc::IDataAccessService> DataAccess() {
    return svcbase::GetService(g_dataAccess, "创建数据库访问接口失败！", svcbase::AccessorFailure::Log,
                               "[TFrmIncomeJYSB.DataAccess]");
}

viewfw::TITSSpeedButton* Button(QWidget* parent, const char* name, const char* caption, int width = 70) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->resize(width, 28);
    return b;
}

// The name may be null, as for the captions in the search bar. Labels that Relayout has to find
// later need an object name, since the captions of the totals row are not kept in members.
QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    if (name) l->setObjectName(QString::fromUtf8(name));
    l->adjustSize();
    return l;
}

// Gives an empty string both for a null manager and for a manager without error information, so an
// empty result does not mean that the call before it succeeded.
std::string ErrorText(svc::ITaxItemManager* m) {
    auto e = m ? m->GetLastError() : svc::Ref<svc::IErrorInfo>();
    return e ? e->GetErrorMsg() : std::string();
}

// A column description's width in pixels (small widths count characters),
// scaled by screen width / 1280 on screens of 1280 pixels and more.
int ScaledWidth(int width) {
    // Widths from 1 to 59 are taken as characters, 60 and more as pixels, and zero or less becomes
    // 100 pixels. A width of 10 gives 10 * 8 + 16 = 96 pixels; on a screen 1920 wide that becomes
    // 96 * 1920 / 1280 = 144. Without a primary screen no scaling takes place.
    const int pixels = width > 0 && width < 60 ? width * 8 + 16 : width > 0 ? width : 100;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int sw = screen ? screen->geometry().width() : 0;
    return sw >= 1280 ? pixels * sw / 1280 : pixels;
}

}  // namespace

TFrmIncomeJYSB* SimpleModeView() { return g_simple.data(); }

// Builds the widgets first, then connects the events, and fetches the services last. Positions are
// mostly left to Relayout; the search bar's contents are placed here once, as they do not depend
// on the window's size.
TFrmIncomeJYSB::TFrmIncomeJYSB(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("FrmIncomeJYSB"));
    setWindowTitle(QStringLiteral("扣缴个人所得税报告表填写"));
    // Qt holds back the resize event of a widget that is not shown yet, so Relayout does not run
    // on the labels and buttons that are still to be created below.
    resize(1200, 700);
    // Header.
    lblSDYF = Label(this, "lblSDYF", "");
    lblBBInfo = Label(this, "lblBBInfo", "扣缴个人所得税报告表填写。申报类型：");
    lblSBLX = Label(this, "lblSBLX", "");
    btnCXGZ = Button(this, "btnCXGZ", "撤销更正", 80);
    // Stays hidden until ShowDeclareInfo finds a correction record for the month.
    btnCXGZ->hide();
    btnSBBBS = Button(this, "btnSBBBS", "申报表报送", 100);
    // Totals.
    Label(this, "lblRSCaption", "申报人数");
    lblRS = Label(this, "lblRS", "0人");
    Label(this, "lblSRZECaption", "收入总额");
    lblSRZE = Label(this, "lblSRZE", "0.00元");
    Label(this, "lblYNSECaption", "应纳税额");
    lblYNSE = Label(this, "lblYNSE", "0.00元");
    Label(this, "lblSNSECaption", "实际应纳税额");
    lblSNSE = Label(this, "lblSNSE", "0.00元");
    // Tool buttons.
    btnAdd = Button(this, "btnAdd", "添加");
    btnEdit = Button(this, "btnEdit", "编辑");
    btnDelete = Button(this, "btnDelete", "删除");
    btnCopy = Button(this, "btnCopy", "复制");
    btnImport = Button(this, "btnImport", "导入");
    btnExport = Button(this, "btnExport", "导出 ▼");
    btnAdvance = Button(this, "btnAdvance", "高级 ▼");
    btnPrint = Button(this, "btnPrint", "打印");
    btnSearchShow = Button(this, "btnSearchShow", "展开查询条件", 110);
    // Search bar.
    plovapnlSearch = new kit::TPlovaPanel(this);
    plovapnlSearch->setObjectName(QStringLiteral("plovapnlSearch"));
    plovapnlSearch->hide();
    // The running left edge of the search bar, which the lambda below captures by reference and
    // moves on. With a caption 40 pixels wide at x = 8, the edit starts at 50 and ends at 170, and
    // x becomes 178, which leaves a gap of 8 pixels. The combo box is 20 pixels wider and so adds
    // 150 instead of 130.
    int x = 8;
    auto searchEdit = [this, &x](const char* name, const char* caption) {
        auto* l = Label(plovapnlSearch, nullptr, caption);
        l->move(x, 10);
        auto* e = new viewfw::TITSEdit(plovapnlSearch);
        e->setObjectName(QString::fromUtf8(name));
        e->setGeometry(x + l->width() + 2, 6, 120, 26);
        x += l->width() + 130;
        return e;
    };
    edtGH = searchEdit("edtGH", "工号：");
    edtXM = searchEdit("edtXM", "姓名：");
    {
        auto* l = Label(plovapnlSearch, nullptr, "证照类型：");
        l->move(x, 10);
        cbbZZLX = new viewfw::TITSComboBox(plovapnlSearch);
        cbbZZLX->setObjectName(QStringLiteral("cbbZZLX"));
        cbbZZLX->setGeometry(x + l->width() + 2, 6, 140, 26);
        x += l->width() + 150;
    }
    edtZZHM = searchEdit("edtZZHM", "证照号码：");
    btnSearch = Button(plovapnlSearch, "btnSearch", "查 找");
    btnSearch->move(x, 5);
    btnClear = Button(plovapnlSearch, "btnClear", "清 除");
    btnClear->SetButtonKind(viewfw::mbkCancel);
    btnClear->move(x + 78, 5);
    // List and paging.
    plovapnlMain = new kit::TPlovaPanel(this);
    plovapnlMain->setObjectName(QStringLiteral("plovapnlMain"));
    btnPagePrev = Button(this, "btnPagePrev", "上一页");
    btnPageNext = Button(this, "btnPageNext", "下一页");
    lblPageInfo = Label(this, "lblPageInfo", "0/0");
    lblPageRecCount = Label(this, "lblPageRecCount", "共0条记录");
    // Side help panel.
    plovapnlHideShow = new kit::TPlovaPanel(this);
    plovapnlHideShow->setObjectName(QStringLiteral("plovapnlHideShow"));
    plovapnlHideShow->hide();
    wbShow = new QTextBrowser(plovapnlHideShow);
    wbShow->setObjectName(QStringLiteral("wbShow"));
    // Keeps the text browser from following a clicked link and replacing the help page.
    wbShow->setOpenLinks(false);
    pnlbtn = new kit::TPlovaPanel(this);
    pnlbtn->setObjectName(QStringLiteral("pnlbtn"));
    pnlbtn->hide();
    btnHide = Button(pnlbtn, "btnHide", "›", 20);
    btnHide->setGeometry(0, 0, 20, 60);
    // Menus.
    pmExport = new QMenu(this);
    miExportCurPage = pmExport->addAction(QStringLiteral("导出当页"));
    miExportCurPage->setObjectName(QStringLiteral("miExportCurPage"));
    miExportAll = pmExport->addAction(QStringLiteral("导出全部"));
    miExportAll->setObjectName(QStringLiteral("miExportAll"));
    // DoExport tells the two actions apart by this value. The current page action carries no data,
    // which reads as 0 there.
    miExportAll->setData(1);
    pmAdvance = new QMenu(this);
    N1 = pmAdvance->addAction(QStringLiteral("自定义显示列"));
    N1->setObjectName(QStringLiteral("N1"));
    miEditCol = pmAdvance->addAction(QStringLiteral("编辑整列"));
    miEditCol->setObjectName(QStringLiteral("miEditCol"));
    miMonthDelete = pmAdvance->addAction(QStringLiteral("整月数据清除"));
    miMonthDelete->setObjectName(QStringLiteral("miMonthDelete"));
    miZeroIncome = pmAdvance->addAction(QStringLiteral("生成零工资"));
    miZeroIncome->setObjectName(QStringLiteral("miZeroIncome"));
    tmInitSystem = new QTimer(this);
    // A single shot of 10 ms moves the first load out of the constructor into the event loop. The
    // load can show messages and even close the window, which should not happen while the object
    // is still being built.
    tmInitSystem->setInterval(10);
    tmInitSystem->setSingleShot(true);

    // Events.
    connect(tmInitSystem, &QTimer::timeout, this, [this] {
        ShowDeclareInfo();
        LoadDataOnTimer();
    });
    btnAdd->OnClick = [this](QObject*) { AddData(); };
    btnEdit->OnClick = [this](QObject*) { ModifyData(); };
    btnDelete->OnClick = [this](QObject*) { DoDeleteData(); };
    btnCopy->OnClick = [this](QObject*) { DoCopy(); };
    btnImport->OnClick = [this](QObject*) { DoImport(); };
    btnPrint->OnClick = [this](QObject*) { DoPrint(); };
    btnExport->OnClick = [this](QObject*) { pmExport->popup(btnExport->mapToGlobal(QPoint(0, btnExport->height()))); };
    btnAdvance->OnClick = [this](QObject*) {
        pmAdvance->popup(btnAdvance->mapToGlobal(QPoint(0, btnAdvance->height())));
    };
    connect(miExportCurPage, &QAction::triggered, this, [this] { DoExport(miExportCurPage); });
    connect(miExportAll, &QAction::triggered, this, [this] { DoExport(miExportAll); });
    connect(N1, &QAction::triggered, this, [this] {
        // The grid and the manager can both be null here if the try block at the end of the
        // constructor was left early, hence the tests in this and other handlers.
        if (grid_) viewfw::ShowCustomColDialog(*grid_, manager_ ? manager_->GetItemCaption() : std::string());
    });
    connect(miEditCol, &QAction::triggered, this, [this] { DoEditeCol(); });
    connect(miMonthDelete, &QAction::triggered, this, [this] { MonthDelete(); });
    connect(miZeroIncome, &QAction::triggered, this, [this] { miZeroIncomeClick(); });
    btnSearch->OnClick = [this](QObject*) {
        // The new list is empty, but passing one at all is what makes LoadData run the taxpayer
        // check. What the check puts into it is not shown after a search, unlike at the first
        // load.
        auto errors = manager_ ? manager_->CreateTaxItems() : svc::Ref<svc::ITaxItems>();
        LoadData(errors.get(), nullptr);
    };
    btnClear->OnClick = [this](QObject*) { btnClearClick(); };
    btnSearchShow->OnClick = [this](QObject*) { btnSearchShowClick(); };
    btnPagePrev->OnClick = [this](QObject*) { PreviousPage(); };
    btnPageNext->OnClick = [this](QObject*) { NextPage(); };
    btnSBBBS->OnClick = [this](QObject*) { btnSBBBSClick(); };
    btnCXGZ->OnClick = [this](QObject*) { btnCXGZClick(); };
    btnHide->OnClick = [this](QObject*) { btnHideClick(); };
    // The constructor does not create the two help buttons itself, so they are tested before a
    // handler is attached.
    if (imgYWZY) imgYWZY->OnClick = [this](QObject*) {
        imgYWZYClick();
        ShowYWZY();
    };
    if (imgCJWT) imgCJWT->OnClick = [this](QObject*) {
        imgCJWTClick();
        ShowCJWT();
    };

    // FormCreate.
    try {
        sdyf_ = globalvars::GetGlobalVars()->GetSBInfo()->GetSDYF();
        manager_ = svcbase::GetTaxService()->GetTaxZCGZXJManager();
        // The mode is set on the manager, not on the view, and the destructor takes it back. Both
        // calls have to stay paired.
        if (manager_) manager_->SetJYMode(true);
        grid_ = std::make_unique<viewfw::TVSTGridViewer>(plovapnlMain);
        grid_->Editable = true;
        grid_->SetValueObject(new viewfw::TTaxItemValueObject(manager_.get()));
        grid_->Events.SetOnDblClick([this](svc::IBusinessObject*, int) { EditFocusedRow(); });
        // A changed cell is computed and saved by the manager; the saved row
        // repaints and the totals follow.
        grid_->Events.SetOnCreateEditor(
            [this](svc::IBusinessObject*, int, std::unique_ptr<viewfw::IVTEditLink>& editor) {
                // The editor gets two callbacks: one opens the full edit dialog for the focused
                // row, the other reports a save. Kind 1 is an update of an existing row, which
                // EditSaved repaints in place; other kinds make it fill the page again.
                editor = std::make_unique<sheafview::TPropertyEditLink_TaxBase>(
                    manager_.get(), [this](svc::IBusinessObject*) { EditFocusedRow(); },
                    [this](int kind) { EditSaved(kind == 1); });
            });
        grid_->Events.OnCompare = [](const viewfw::TPropVariant& a, const viewfw::TPropVariant& b,
                                     const std::string& prop, int& result) {
            // Zero means equal, and it stays so for properties other than GH and SL and when the
            // base functions are not available.
            result = 0;
            auto funcs = BaseFuncs();
            if (!funcs) return;
            if (prop == "GH") result = funcs->CompareGH(viewfw::PropVariantText(a), viewfw::PropVariantText(b));
            else if (prop == "SL") result = funcs->CompareSL(viewfw::PropVariantText(a), viewfw::PropVariantText(b));
        };
        grid_->ApplyStyle(2);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeJYSB.FormCreate]") + e.what());
    }
    tmInitSystem->start();
    g_simple = this;
}

// The grid goes first: its value object was given a plain pointer to the manager, and its
// callbacks capture this view. The manager's mode is reset after that, when no cell can ask for a
// value any more.
TFrmIncomeJYSB::~TFrmIncomeJYSB() {
    grid_.reset();
    if (manager_) manager_->SetJYMode(false);
    // The main view recounts once the view is gone.
    viewfw::PostMainViewMessage(2);
}

// ---- layout ----

void TFrmIncomeJYSB::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    Relayout();
}

// Places everything by hand, from left to right, with the width of one control deciding where the
// next begins. It therefore has to run after a header or totals text changes, and not just after a
// resize; ShowDeclareInfo and ShowTotals end with it for that reason.
void TFrmIncomeJYSB::Relayout() {
    for (QLabel* l : {lblSDYF, lblBBInfo, lblSBLX}) l->adjustSize();
    // The usable right edge, less the help column while that is visible. With a window of 1200 and
    // a column of 100 pixels it is 1100, and the 100 pixel submission button lands at 1100 - 100 -
    // 16 = 984.
    const int right = width() - (pnlRight1 && pnlRight1->isVisible() ? pnlRight1->width() : 0);
    lblSDYF->move(16, 12);
    lblBBInfo->move(lblSDYF->x() + lblSDYF->width() + 16, 12);
    lblSBLX->move(lblBBInfo->x() + lblBBInfo->width() + 2, 12);
    btnCXGZ->move(lblSBLX->x() + lblSBLX->width() + 10, 7);
    btnSBBBS->move(std::max(16, right - btnSBBBS->width() - 16), 7);
    int x = 16;
    for (const char* name : {"lblRSCaption", "lblRS", "lblSRZECaption", "lblSRZE", "lblYNSECaption", "lblYNSE",
                             "lblSNSECaption", "lblSNSE"}) {
        // Looked up by object name among the direct children. A label renamed in the constructor
        // would drop out of this row without an error, as a name that is not found is skipped.
        auto* l = findChild<QLabel*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        if (!l) continue;
        l->adjustSize();
        l->move(x, 44);
        // A caption stands 6 pixels before its value, and a value 24 pixels before the next
        // caption. The ending of the object name decides which of the two it is.
        x += l->width() + (QString::fromUtf8(name).endsWith(QLatin1String("Caption")) ? 6 : 24);
    }
    x = 16;
    for (viewfw::TITSSpeedButton* b : {btnAdd, btnEdit, btnDelete, btnCopy, btnImport, btnExport, btnAdvance, btnPrint}) {
        b->move(x, 72);
        x += b->width() + 6;
    }
    btnSearchShow->move(std::max(x, right - btnSearchShow->width() - 16), 72);
    int top = 106;
    // Asks isHidden rather than isVisible, because a child of a window not yet on screen counts as
    // not visible even when it has been switched on.
    if (!plovapnlSearch->isHidden()) {
        plovapnlSearch->setGeometry(16, top, std::max(200, right - 32), 40);
        top += 44;
    }
    // The lowest 36 pixels belong to the paging row. At a height of 700 the list ends above 664:
    // with the search bar closed it starts at 106 and is 554 high, with the bar open it starts at
    // 150 and is 510 high.
    const int bottom = height() - 36;
    plovapnlMain->setGeometry(16, top, std::max(200, right - 32), std::max(80, bottom - top - 4));
    btnPagePrev->move(std::max(16, right - 300), bottom + 4);
    lblPageInfo->move(btnPagePrev->x() + btnPagePrev->width() + 8, bottom + 9);
    btnPageNext->move(lblPageInfo->x() + 50, bottom + 4);
    lblPageRecCount->move(btnPageNext->x() + btnPageNext->width() + 8, bottom + 9);
    LayoutSidePanel();
}

void TFrmIncomeJYSB::LayoutSidePanel() {
    // As high as the client area, at the right edge left of the help column.
    const int right = width() - (pnlRight1 && pnlRight1->isVisible() ? pnlRight1->width() : 0);
    plovapnlHideShow->setGeometry(right - kSidePanelWidth, 0, kSidePanelWidth, height());
    wbShow->setGeometry(0, 0, kSidePanelWidth, height());
    // The strip with the hide button sits directly left of the panel, centred in height. In a
    // window of 1200 by 700 without a help column the panel starts at 840 and the strip at 820,
    // 320 from the top. Both are raised, since they overlap the list.
    pnlbtn->setGeometry(right - kSidePanelWidth - 20, (height() - 60) / 2, 20, 60);
    plovapnlHideShow->raise();
    pnlbtn->raise();
}

void TFrmIncomeJYSB::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::showEvent(e);
    // True for a later show made by the program. Before the first load has finished loadedOnce_ is
    // false, and spontaneous events come from the window system, such as a restore from the task
    // bar; neither should trigger the checks below. The value is taken now because the event
    // object is gone when the deferred lambda runs.
    const bool again = loadedOnce_ && !e->spontaneous();
    QTimer::singleShot(0, this, [this, again] {
        // Shown again (its tab brought forward): a month that is no longer
        // the working one closes the view, one declared meanwhile locks.
        if (again) {
            auto sb = globalvars::GetGlobalVars()->GetSBInfo();
            if (sb && sb->GetSDYF() != sdyf_) {
                // The rows and the manager's query belong to the month the view was opened for, so
                // the view is not switched over to another month. The return keeps the focus code
                // below from running on a closing window.
                close();
                return;
            }
            // A correction started or revoked elsewhere changes the type the
            // header reads and whether the correction may be cancelled here.
            ShowDeclareInfo();
            // An unlocked view may have to lock, a locked one may have to open. A locked month
            // that is still declared falls through both branches, which spares the user a repeated
            // lock message.
            if (!locked_) {
                CheckDeclared();
            } else if (!MonthDeclared()) {
                // A correction opened the month again: what the lock closed
                // opens, and the rows load as at the first load.
                locked_ = false;
                if (grid_) grid_->Editable = true;
                for (QWidget* w : {static_cast<QWidget*>(btnAdd), static_cast<QWidget*>(btnImport)}) w->setEnabled(true);
                for (QAction* a : {miEditCol, miMonthDelete, miZeroIncome}) a->setEnabled(true);
                LoadDataOnTimer();
            }
        }
        if (!plovapnlSearch->isHidden()) edtGH->setFocus();
        else if (grid_) grid_->vstMain()->setFocus();
    });
}

void TFrmIncomeJYSB::keyPressEvent(QKeyEvent* e) {
    // Return in the search bar searches; elsewhere it opens the focused row.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // isAncestorOf is asked about the focused widget, so Return searches only while the focus
        // is inside the open search bar. The click handler is called directly and does the same as
        // the button.
        if (!plovapnlSearch->isHidden() && plovapnlSearch->isAncestorOf(focusWidget())) btnSearch->OnClick(btnSearch);
        else EditFocusedRow();
        return;
    }
    viewfw::Tfrm_DKDJCustomForm::keyPressEvent(e);
}

// ---- header, totals, lock ----

void TFrmIncomeJYSB::ShowDeclareInfo() {
    lblSDYF->setText(Q(MonthText(sdyf_)));
    lblSDYF->adjustSize();
    auto sb = globalvars::GetGlobalVars()->GetSBInfo();
    svc::Ref<svc::IDeclareInfo> record = sb ? sb->GetCurDeclareInfo() : svc::Ref<svc::IDeclareInfo>();
    // No record counts as type 0, a normal declaration. Types other than 0, 1 and 3 leave the
    // label and the button as they were.
    const int type = record ? record->GetSBLX() : 0;
    if (type == 0) {
        lblSBLX->setText(QStringLiteral("正常申报"));
        btnCXGZ->hide();
    } else if (type == 1) {
        lblSBLX->setText(QStringLiteral("更正申报"));
        btnCXGZ->show();
    } else if (type == 3) {
        lblSBLX->setText(QStringLiteral("补录申报"));
        btnCXGZ->hide();
    }
    Relayout();
}

// The figures come from the manager and are not added up from the grid, so they do not depend on
// the page shown. The fields are set along with the labels.
void TFrmIncomeJYSB::ShowTotals() {
    if (!manager_) return;
    People = manager_->GetCurTotalRS();
    Income = manager_->GetCurTotalSRE();
    Tax = manager_->GetCurTotalYNSE();
    TaxToWithhold = manager_->GetCurTotalSJYNSE();
    lblRS->setText(QString::number(People) + QStringLiteral("人"));
    lblSRZE->setText(Q(Amount2(Income) + "元"));
    lblYNSE->setText(Q(Amount2(Tax) + "元"));
    lblSNSE->setText(Q(Amount2(TaxToWithhold) + "元"));
    Relayout();
}

bool TFrmIncomeJYSB::MonthDeclared() {
    auto hub = globalvars::GetGlobalVars();
    auto sb = hub->GetSBInfo();
    auto config = hub->GetSysConfig();
    // Chooses the report whose lock counts. With GetConnectedBIMS true it is kReportSB0603;
    // otherwise the manager's own report code is used, with kReportSB0603 again as the fallback
    // for a missing manager or an empty code.
    const std::string report =
        config && config->GetConnectedBIMS() ? std::string(kReportSB0603)
                                             : (manager_ && !manager_->GetBBLB().empty() ? manager_->GetBBLB()
                                                                                         : std::string(kReportSB0603));
    // Without declaration information the month counts as not declared, which leaves the view open
    // for editing.
    return sb && sb->SBLock(report, sdyf_);
}

void TFrmIncomeJYSB::CheckDeclared() {
    svcbase::MethodTrace trace("TIncomeBase.CheckDeclared");
    try {
        // This is the place where locked_ is set from the month's state. When the month is open
        // the method returns at once and enables nothing: opening a view that was locked before is
        // up to showEvent and the load.
        locked_ = MonthDeclared();
        if (!locked_) return;
        for (QWidget* w : {static_cast<QWidget*>(btnAdd), static_cast<QWidget*>(btnDelete),
                           static_cast<QWidget*>(btnEdit), static_cast<QWidget*>(btnCopy),
                           static_cast<QWidget*>(btnImport)})
            w->setEnabled(false);
        for (QAction* a : {miEditCol, miMonthDelete, miZeroIncome}) a->setEnabled(false);
        UI()->ShowMessage("您本月[" + sdyf_ + "]数据已经申报，不能修改明细数据！");
        if (grid_) grid_->Editable = false;
        // Both loops are needed. AddGridColumn copies the editable flag when a column is made, so
        // changing the descriptions alone would not reach the columns already in the grid, and
        // changing the columns alone would leave the manager's descriptions editable.
        auto columns = manager_ ? manager_->GetColumnInfos() : svc::Ref<svc::IColumnInfos>();
        for (int i = 0; columns && i < columns->GetCount(); ++i) columns->GetItem(i)->SetEditable(false);
        for (int i = 0; grid_ && i < grid_->Columns.Count(); ++i) grid_->Columns[i]->Editable = false;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Works in two steps whose order matters: the row count enables or disables first, then a locked
// month switches the changing actions off again. Export and print are left out of the second step,
// so a declared month can still be exported and printed.
void TFrmIncomeJYSB::RefreshButtons() {
    auto items = manager_ ? manager_->GetTaxItems() : svc::Ref<svc::ITaxItems>();
    const bool any = items && items->GetCount() > 0;
    for (QWidget* w : {static_cast<QWidget*>(btnDelete), static_cast<QWidget*>(btnEdit),
                       static_cast<QWidget*>(btnExport), static_cast<QWidget*>(btnPrint)})
        w->setEnabled(any);
    miEditCol->setEnabled(any);
    miMonthDelete->setEnabled(any);
    if (locked_) {
        for (QWidget* w : {static_cast<QWidget*>(btnAdd), static_cast<QWidget*>(btnDelete),
                           static_cast<QWidget*>(btnEdit), static_cast<QWidget*>(btnImport)})
            w->setEnabled(false);
        for (QAction* a : {miEditCol, miMonthDelete, miZeroIncome}) a->setEnabled(false);
    }
}

// ---- first load ----

void TFrmIncomeJYSB::PrepareManager(std::string& message, bool& cancel) {
    svcbase::MethodTrace trace("TIncomeBase.PrepareManager");
    UI()->ShowWaitView("正在初始化，请稍等");
    try {
        // The null test comes first so that Init runs only on an existing manager. A result other
        // than 0 is a failure.
        if (!manager_ || manager_->Init(0) != 0) {
            message = manager_ ? ErrorText(manager_.get()) : std::string("正常工资薪金管理对象创建失败！");
            cancel = true;
        } else {
            cbbZZLX->clear();
            cbbZZLX->addItems(Lines(viewfw::InsertSelectPrompt(svcbase::GetZZLXCodeDict()->GetNameListA())));
            // Selects the first entry, so a fresh load starts without a chosen document type;
            // GetQueryCondition turns the select prompt into an empty condition.
            cbbZZLX->SetItemIndex(0);
            // InitColumns catches its own exceptions, so trouble with the columns is logged but
            // does not set cancel.
            InitColumns();
            LayoutSidePanel();
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        message = e.what();
        cancel = true;
    }
    // Stands after the try block so that the wait view is taken away on success, on failure and
    // after an exception.
    UI()->HideWaitView();
}

// The full load sequence. The timer starts it at first; showEvent and the revoking of a correction
// call it directly to build the view anew, so its steps must stand being repeated.
void TFrmIncomeJYSB::LoadDataOnTimer() {
    svcbase::MethodTrace trace("TIncomeBase.LoadDataOnTimer");
    tmInitSystem->stop();
    try {
        std::string message;
        bool cancel = false;
        PrepareManager(message, cancel);
        if (!message.empty()) UI()->ShowMessage(message);
        // A manager that cannot start leaves nothing to load: the window
        // closes and the later steps do not run on it.
        if (cancel) {
            setEnabled(true);
            close();
            return;
        }
        ShowTotals();
        // LoadData writes the search bar's fields into this condition again, so text still
        // standing in the bar continues to filter a repeated load.
        manager_->GetQueryCondition()->DoClear(false);
        auto errors = manager_->CreateTaxItems();
        LoadData(errors.get(), nullptr);
        // Comes before CheckDeclared on purpose: a declared month must be able to switch the copy
        // button off again. In the other order the button could end up enabled on a locked view.
        btnCopy->setEnabled(CheckCanCopyData());
        CheckDeclared();
        loadedOnce_ = true;
        // Offers the import wizard before the employees without wages are counted below. Rows
        // brought in by the wizard thus no longer appear in that count.
        LoadDataAfterProcess();
        if (!locked_) {
            // The errors gathered by LoadData are shown just for an open month, since nobody could
            // correct them in a locked one. The question about zero wages is skipped for the same
            // reason.
            ShowTaxItemErrors(manager_->GetSDXMName(), manager_.get(), errors.get());
            auto nsrManager = nsraccess::TaxNsrManager();
            auto persons = nsrManager ? nsrManager->NewNsrItems() : svc::Ref<svc::INsrItems>();
            if (persons && manager_->LoadNsrByOption(persons.get(), 0, "SDYF=" + sdyf_ + ";", nullptr) == 0 &&
                persons->GetCount() > 0) {
                const std::string question = "尚有[" + std::to_string(persons->GetCount()) + "]名员工没有工资信息。\r\n" +
                                             "系统将为他们生成零工资信息，是否继续？";
                if (UI()->ShowQuestion(question, svc::kQuestionYesNo) == svc::kAnswerYes) DoImportZeroIncome();
            }
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    setEnabled(true);
}

void TFrmIncomeJYSB::LoadDataAfterProcess() {
    // Asks nothing unless the month is open and the manager's head count is 0. The head count is a
    // total of the manager, so an empty search result alone does not bring up the question.
    if (!manager_ || manager_->GetCurTotalRS() != 0 || locked_) return;
    const std::string question = "您本月[" + MonthText(sdyf_) + "]还没有生成过正常工资薪金明细数据，\r\n" +
                                 "需要使用自动导入正常工资薪金数据向导吗？";
    if (UI()->ShowQuestion(question, svc::kQuestionYesNo) == svc::kAnswerYes) DoImport();
}

// ---- list ----

viewfw::TVSTColumn* TFrmIncomeJYSB::AddGridColumn(svc::IColumnInfo* info) {
    viewfw::TVSTColumn* column = grid_->Columns.Add();
    column->Tag = info->GetTag();
    column->Visible = info->GetVisible();
    column->Caption = info->GetCaption();
    column->PropName = info->GetPropName();
    column->Fixed = info->GetFix();
    column->Width = ScaledWidth(info->GetWidth());
    column->ReadOnly = !info->GetIsImport();
    // The cells the manager lets change open the cell editor; a declared
    // month has made every column description read-only.
    column->Editable = info->GetEditable() && !locked_;
    column->Data = info;
    // The column type decides alignment, sorting and data type. Types 1 to 3 and 6 to 8 set no
    // sort type, and unlisted types keep all three settings the new column came with.
    switch (info->GetColumnType()) {
        case 0:
            column->Alignment = 0;
            // GH gets sort type 2 like the columns of type 10, and has its own comparison in the
            // grid's OnCompare handler; other columns of type 0 get 1.
            column->SortType = column->PropName == "GH" ? 2 : 1;
            column->DataType = 0;
            break;
        case 10:
            column->Alignment = 1;
            column->SortType = 2;
            column->DataType = 1;
            break;
        case 1:
        case 2:
        case 3:
            column->Alignment = 1;
            column->DataType = 1;
            break;
        case 6:
        case 7:
        case 8:
            column->Alignment = 1;
            column->DataType = 2;
            break;
        case 11:
            column->Alignment = 0;
            column->SortType = 1;
            column->DataType = 3;
            break;
        default:
            break;
    }
    // Footers as in the lists, without the tag condition.
    const std::string prop = column->PropName;
    const int type = info->GetColumnType();
    // XM carries the record count, columns of type 2 and 3 a sum. SSKCS, FYKCBZ and SL are kept
    // out of the sums although they may have such a type. A sum of 1234.5 appears as 1,234.50 in
    // the format below.
    if (prop == "XM" || ((type == 2 || type == 3) && prop != "SSKCS" && prop != "FYKCBZ" && prop != "SL")) {
        if (prop == "XM") {
            column->Footer->SummaryType = 4;
            column->Footer->DisplayFormat = "记录数：0";
        } else {
            column->Footer->SummaryType = 1;
            column->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
            column->Footer->Alignment = 1;
        }
    }
    return column;
}

void TFrmIncomeJYSB::InitColumns() {
    svcbase::MethodTrace trace("TIncomeBase.InitColumns");
    try {
        // The method runs again with each new load, so the old columns are removed first;
        // otherwise they would pile up.
        grid_->Columns.Clear();
        auto infos = manager_->GetColumnInfos();
        for (int i = 0; infos && i < infos->GetCount(); ++i) {
            svc::Ref<svc::IColumnInfo> info = infos->GetItem(i);
            // Keeps a column that is invisible but exportable. It is added with Visible false, so
            // it exists in the grid without being displayed.
            if (info && (info->GetVisible() || info->GetIsExport())) AddGridColumn(info.get());
        }
        grid_->BuildGrid();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Returns nothing: it copies the search bar into the manager's condition, trimmed. The bar counts
// even while it is folded away, as its visibility is not asked.
void TFrmIncomeJYSB::GetQueryCondition() {
    auto condition = manager_->GetQueryCondition();
    condition->SetGH(TrimmedS(edtGH->text()));
    condition->SetXM(TrimmedS(edtXM->text()));
    const std::string type = S(cbbZZLX->currentText());
    // The select prompt, an empty text and a name without a code all end in an empty string, so an
    // unknown document type behaves like no choice.
    condition->SetZZLX(type == viewfw::kSelectPrompt || type.empty()
                           ? std::string()
                           : svcbase::GetZZLXCodeDict()->GetCodeByName(type).value_or(""));
    condition->SetZZHM(TrimmedS(edtZZHM->text()));
}

// Either parameter may be null. Without an error list the taxpayer check is left out; without a
// progress view the method makes its own and closes it. A view passed in stays open, because the
// caller may be in the middle of its own progress stages.
void TFrmIncomeJYSB::LoadData(svc::ITaxItems* errors, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TIncomeBase.LoadData");
    try {
        if (!manager_) return;
        GetQueryCondition();
        svc::Ref<svc::IProgressView> own;
        if (!progress) {
            own = UI()->NewProgressView();
            progress = own.get();
        }
        // A result of -1 is the failure that ends the load. The check that follows runs after a
        // clean load, and its other return values are turned into 0, so that errors found in the
        // data do not keep the rows from being shown.
        int result = manager_->LoadObjects(nullptr, true, nullptr, progress);
        // The taxpayer check whenever an error list is given.
        if (result == 0 && errors) result = manager_->LoadErrorObjects(errors, 0, progress) == -1 ? -1 : 0;
        if (own && own->IsShowing()) own->Close();
        if (result == -1) {
            ShowManagerErrors("查询结果");
            return;
        }
        // A new result starts at page one, since the old page number may not exist in it.
        ShowGridData(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeJYSB::ShowPageInfo(bool reset) {
    auto page = manager_ ? manager_->GetPageInfo() : svc::Ref<svc::IPageInfo>();
    if (!page) return;
    if (reset) page->GotoPage(1);
    lblPageInfo->setText(QStringLiteral("%1/%2").arg(page->GetPageIndex()).arg(page->GetPageCount()));
    lblPageRecCount->setText(QStringLiteral("共%1条记录").arg(page->GetRecordCount()));
    lblPageInfo->adjustSize();
    lblPageRecCount->adjustSize();
    // Zero pages count as being on the first and the last page at once, which disables both
    // buttons. NextPage and PreviousPage do no test of their own and rely on this.
    const bool last = page->GetPageCount() == 0 || page->IsLastPage();
    const bool first = page->GetPageCount() == 0 || page->IsFirstPage();
    btnPageNext->setEnabled(!last);
    btnPagePrev->setEnabled(!first);
}

void TFrmIncomeJYSB::ShowGridData(bool reset) {
    svcbase::MethodTrace trace("TIncomeBase.ShowGridData");
    try {
        if (!manager_ || !grid_) return;
        RefreshButtons();
        ShowTotals();
        grid_->BeginUpdate();
        // Has to come before PageRows: with reset set it moves the manager to page one, and
        // PageRows cuts the rows by the page number it finds.
        ShowPageInfo(reset);
        grid_->DataList.clear();
        // This collection ends with the method, while the grid is given plain row pointers. The
        // manager's loaded list is what keeps the rows, so code that removes rows from it has to
        // fill the grid again, as the delete methods do.
        auto items = PageRows();
        for (int i = 0; items && i < items->GetCount(); ++i)
            if (auto row = items->GetTaxItem(i)) grid_->DataList.push_back(row.get());
        grid_->EndUpdate();
        grid_->ShowData();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

svc::Ref<svc::ITaxItems> TFrmIncomeJYSB::PageRows() {
    // Taken from the loaded rows by the page's number and size, so the page
    // always shows what the list now holds.
    auto page = manager_ ? manager_->GetPageInfo() : svc::Ref<svc::IPageInfo>();
    auto all = manager_ ? manager_->GetTaxItems() : svc::Ref<svc::ITaxItems>();
    if (!page || !all) return {};
    auto rows = manager_->CreateTaxItems();
    // Size and page number are raised to at least 1, which keeps the first index from going
    // negative. With 20 rows per page, page 3 starts at (3 - 1) * 20 = 40 and takes 40 to 59; of
    // 45 loaded rows it gets 40 to 44. A page beyond the end gives an empty collection, a missing
    // page or list a null one.
    const int size = std::max(1, page->GetPageSize());
    const int first = (std::max(1, page->GetPageIndex()) - 1) * size;
    for (int i = first; i < all->GetCount() && i < first + size; ++i)
        if (auto row = all->GetTaxItem(i)) rows->AddTaxItem(row.get());
    return rows;
}

void TFrmIncomeJYSB::NextPage() {
    if (auto page = manager_ ? manager_->GetPageInfo() : svc::Ref<svc::IPageInfo>()) page->NextPage();
    ShowGridData(false);
}

void TFrmIncomeJYSB::PreviousPage() {
    if (auto page = manager_ ? manager_->GetPageInfo() : svc::Ref<svc::IPageInfo>()) page->PriorPage();
    ShowGridData(false);
}

// Used after successful actions as well, because the manager leaves its outcome report in the last
// error. The temporary reference lives until the call returns, so the pointer passed on stays
// valid during it.
void TFrmIncomeJYSB::ShowManagerErrors(const std::string& title) {
    viewfw::ShowErrorInfo(title, manager_ ? manager_->GetLastError().get() : nullptr, "关闭");
}

// ---- rows ----

void TFrmIncomeJYSB::EditFocusedRow() {
    // The quiet way into ModifyData for a double click, the Return key and the cell editor:
    // without a selection nothing happens, whereas the edit button would answer with a message.
    if (grid_ && !grid_->GetSelectedData().empty()) ModifyData();
}

void TFrmIncomeJYSB::AddData() {
    svcbase::MethodTrace trace("TIncomeBase.AddData");
    try {
        TIncomeEditRequest request;
        request.kind = TIncomeEditKind::Normal;
        request.manager = manager_;
        request.mode = kIncomeEditAdd;
        request.owner = this;
        request.onSaved = [this](int kind) { EditSaved(kind == 1); };
        // The page is filled again when the dialog reports success, in addition to the refreshes
        // that onSaved makes while the dialog is open.
        if (ExecuteIncomeEdit(request)) ShowGridData(false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeJYSB::ModifyData() {
    svcbase::MethodTrace trace("TIncomeBase.ModifyData");
    try {
        svc::IBusinessObject* chosen = grid_ ? grid_->FocusChosenRow() : nullptr;
        if (!chosen) {
            UI()->ShowMessage("请选择修改数据！");
            return;
        }
        auto row = svc::QueryIntf<svc::ITaxItem>(chosen);
        if (!row) throw std::runtime_error("表格数据的关联对象为NIL！");
        const std::string bookmark = grid_->GetBookmark();
        TIncomeEditRequest request;
        request.kind = TIncomeEditKind::Normal;
        request.manager = manager_;
        request.listRow = row;
        // A declared month can still be opened by double click or Return, but then for reading;
        // the edit button is disabled in that state.
        request.mode = locked_ ? kIncomeEditBrowse : kIncomeEditModify;
        request.onSaved = [this](int kind) { EditSaved(kind == 1); };
        // Lets the dialog step through the grid's rows while it is open. The grid's focus moves
        // along, so the row shown in the dialog and the focused row stay the same.
        request.onNavigate = [this](bool next, svc::Ref<svc::ITaxItem>& to, bool& atLast, bool& atFirst) {
            EditNavigate(next, to, atLast, atFirst);
        };
        ExecuteIncomeEdit(request);
        grid_->GotoBookmark();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeJYSB::EditNavigate(bool next, svc::Ref<svc::ITaxItem>& row, bool& atLast, bool& atFirst) {
    viewfw::TVSTStringTree* tree = grid_->vstMain();
    viewfw::TVSTNode* at = tree->FocusedNode();
    // Without a focused row either direction leads to the first one. At an end there is no
    // sibling, the focus stays, and the same row is handed back with its flag set. The siblings
    // are the nodes in the grid, so stepping ends at the edge of the current page.
    viewfw::TVSTNode* to = at ? (next ? tree->GetNextSibling(at) : tree->GetPreviousSibling(at)) : tree->GetFirst();
    if (to) {
        tree->ClearSelection();
        tree->SetFocusedNode(to);
        tree->SetSelected(to, true);
        tree->ScrollIntoView(to);
        at = to;
    }
    row = svc::QueryIntf<svc::ITaxItem>(viewfw::RowOf(at));
    atLast = !at || !tree->GetNextSibling(at);
    atFirst = !at || !tree->GetPreviousSibling(at);
    // Takes the bookmark anew on each step, so that GotoBookmark in ModifyData returns to the row
    // shown last and not to the one the dialog was opened with.
    grid_->GetBookmark();
}

void TFrmIncomeJYSB::EditSaved(bool inPlace) {
    // An update repaints the row and the totals; an insert shows the page again.
    if (inPlace) {
        grid_->Refresh();
        ShowTotals();
    } else {
        ShowGridData(false);
    }
}

void TFrmIncomeJYSB::DoDeleteData() {
    svcbase::MethodTrace trace("TIncomeBase.DoDeleteData");
    try {
        const viewfw::TVSTDataList selected = grid_->GetSelectedData();
        if (selected.empty()) {
            UI()->ShowMessage("请选择要删除的数据。");
            return;
        }
        std::string question;
        // Several rows are asked about by number, a single one by its XM value.
        if (selected.size() > 1) {
            question = "确认要删除这[" + std::to_string(selected.size()) + "]条信息？";
        } else {
            auto one = svc::QueryIntf<svc::ITaxItem>(grid_->FocusChosenRow());
            question = "确认要删除[" + (one ? one->GetXM() : std::string()) + "]这条信息？";
        }
        if (UI()->ShowQuestion(question, svc::kQuestionYesNo) != svc::kAnswerYes) return;
        auto list = manager_->CreateTaxItems();
        for (svc::IBusinessObject* row : selected) {
            auto item = svc::QueryIntf<svc::ITaxItem>(row);
            // One unusable row stops the action before SaveObjects is reached, so nothing is
            // deleted in that case.
            if (!item) throw std::runtime_error("表格数据的关联对象为nil！");
            list->AddTaxItem(item.get());
        }
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        const int result = manager_->SaveObjects(list.get(), "SAVETYPE=DELETE;", progress.get());
        if (progress && progress->IsShowing()) progress->Close();
        // Shown whatever the result, because the report also tells which rows of a successful run
        // were kept.
        ShowManagerErrors("删除结果");
        if (result == 0) {
            // Only the rows the manager deleted leave the loaded list.
            auto loaded = manager_->GetTaxItems();
            for (int i = 0; i < list->GetCount(); ++i) {
                auto item = list->GetTaxItem(i);
                // The manager marks the rows it deleted with SAVERESULT "1". The list passed in is
                // walked while rows leave the loaded one, so the removal does not disturb the
                // loop.
                if (item && item->GetTagParam("SAVERESULT") == "1") loaded->RemoveTaxItem(item.get());
            }
            ShowGridData(false);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeJYSB::DoEditeCol() {
    svcbase::MethodTrace trace("TIncomeBase.DoEditeCol");
    try {
        if (!grid_ || grid_->DataList.empty()) return;
        viewfw::TEditColParam param;
        if (!viewfw::ShowEditColDialog(*grid_, manager_->GetSDXMName(), param)) return;
        auto list = manager_->CreateTaxItems();
        // Scope 0 takes the selected rows, 1 the current page, and other values the whole loaded
        // list. The rows are collected in a list of their own, so the change works on a fixed set.
        if (param.Scope == 0) {
            for (svc::IBusinessObject* row : grid_->GetSelectedData())
                if (auto item = svc::QueryIntf<svc::ITaxItem>(row)) list->AddTaxItem(item.get());
        } else {
            auto source = param.Scope == 1 ? PageRows() : manager_->GetTaxItems();
            for (int i = 0; source && i < source->GetCount(); ++i)
                if (auto item = source->GetTaxItem(i)) list->AddTaxItem(item.get());
        }
        static const char* kSigns[] = {"", "=", "＋", "－", "×", "÷"};
        // The operator number indexes the table: 1 gives the equals sign, 4 the multiplication
        // sign. Numbers outside 1 to 5 give an empty sign rather than reading past the table. The
        // plus and minus are full-width characters and must stay so, as they are passed to the
        // manager as text.
        const std::string sign = param.Operator >= 1 && param.Operator <= 5 ? kSigns[param.Operator] : "";
        // The manager takes the column by its place among its descriptions.
        auto infos = manager_->GetColumnInfos();
        // Found by comparing the trimmed caption, and the first match wins. The grid's own index
        // would not do, since InitColumns leaves out descriptions that are neither visible nor
        // exportable.
        int column = -1;
        for (int i = 0; infos && i < infos->GetCount(); ++i)
            if (winsys::Trim(infos->GetItem(i)->GetCaption()) == param.ColCaption) {
                column = i;
                break;
            }
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        manager_->ModifyEntireColumn(list.get(), column, progress.get(), sign, param.NewValue);
        if (progress && progress->IsShowing()) progress->Close();
        ShowManagerErrors(manager_->GetSDXMName());
        ShowGridData(false);
        if (grid_ && grid_->vstMain()) grid_->vstMain()->SetOffsetX(0);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeJYSB::MonthDelete() {
    svcbase::MethodTrace trace("TFrmIncomeJYSB.MonthDelete");
    try {
        if (UI()->ShowQuestion("是否确定删除整月[" + MonthText(sdyf_) + "]的正常薪金明细数据吗？",
                               svc::kQuestionYesNo) != svc::kAnswerYes)
            return;
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        // No list is passed: the save type tells the manager to delete the whole month, so rows
        // outside the current search or page go too.
        const int result = manager_->SaveObjects(nullptr, "SAVETYPE=DELFFYF;", progress.get());
        if (progress && progress->IsShowing()) progress->Close();
        if (result == -1) {
            viewfw::ShowErrorInfo("整月清除", manager_->GetLastError().get(), "关闭");
            return;
        }
        // The manager got no list and so has marked no rows; the loaded list is emptied here
        // before the grid is filled again.
        manager_->GetTaxItems()->Clear();
        ShowGridData(true);
        UI()->ShowMessage(MonthText(sdyf_) + "的正常薪金明细数据删除成功！");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- import, copy, zero wages ----

bool TFrmIncomeJYSB::DoImport() {
    svcbase::MethodTrace trace("TIncomeBase.DoImport");
    try {
        auto sb = globalvars::GetGlobalVars()->GetSBInfo();
        // Asked anew at the moment of the import, since the month may have been declared elsewhere
        // after this view was loaded and locked_ would not know it yet.
        if (sb && sb->SBLock(kReportSB0603, sdyf_)) {
            UI()->ShowMessage("本发放月份的数据已经正常申报，不能再导入数据！");
            return false;
        }
        std::string month = sdyf_, fileName, mode;
        // The wizard hands its choices back through month, fileName and mode. A mode that matches
        // none of the three below imports nothing, and the method returns false.
        ShowImportWizard(manager_->GetItemCaption(), manager_->GetHistorySBYFList(), manager_->GetImportRuleKey(), month,
                         fileName, mode, manager_->GetColumnInfos().get(), manager_.get());
        // Created before the mode is acted on, so the guard lives until the import has finished
        // reading the file.
        TImportCopyGuard copy(fileName);
        bool done = false;
        if (mode == kImportModeCopy) done = DoImportFromPreMonth(month);
        else if (mode == kImportModeFile) done = DoImportFromFile(fileName);
        else if (mode == kImportModeZero) done = DoImportZeroIncome();
        ShowTotals();
        if (grid_ && grid_->vstMain()) grid_->vstMain()->SetOffsetX(0);
        return done;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool TFrmIncomeJYSB::DoImportFromFile(const std::string& fileName) {
    svcbase::MethodTrace trace("TIncomeBase.DoImportFromFile");
    try {
        if (winsys::Trim(fileName).empty()) return false;
        // Lower-cased, so that a file ending in .XLSX is accepted as well. Other endings are
        // turned down below without a message.
        const std::string ext = winsys::AsciiLower(std::filesystem::path(fileName).extension().string());
        // Two codes are needed because the manager's calls count in opposite ways: ReadImportRule
        // takes 1 for text and 0 for a worksheet, SetFileType takes 0 for text and 1 for a
        // worksheet.
        int kind = -1, infoKind = -1;
        if (ext == ".txt") {
            kind = 1;
            infoKind = 0;
        } else if (ext == ".xls" || ext == ".xlsx" || ext == ".et") {
            kind = 0;
            infoKind = 1;
        } else {
            return false;
        }
        std::string rule;
        bool flag = false;
        if (manager_->ReadImportRule(kind, rule, flag) != 0) {
            ShowManagerErrors("导入结果");
            return false;
        }
        const std::string param = ImportRuleParam(flag, rule);
        auto items = manager_->CreateTaxItems();
        auto info = manager_->CreateImportInfo();
        info->SetFileName(fileName);
        info->SetImportColumns(param);
        info->SetFileType(infoKind);
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        // Reads the file into the new collection; saving is a separate step further down, taken
        // after the user has seen the messages.
        const int result = manager_->ImportObjects(items.get(), info.get(), progress.get(), true);
        if (progress && progress->IsShowing()) progress->Close();
        if (result != 0) {
            ShowManagerErrors("导入结果");
            return false;
        }
        auto error = manager_->GetLastError();
        // With this error code the message is not a text but the path of a report file, which has
        // to be shown as a file and removed afterwards.
        const bool isFile = error && error->GetErrorCode() == svc::err::kReportFile;
        const std::string shown = error ? error->GetErrorMsg() : std::string();
        const bool rows = items->GetCount() > 0;
        // Stays 0 when there is neither a message nor a row. Rows without a message set it to 1
        // and are saved without a question; with a message the user decides, and 1 means to
        // continue.
        int choice = 0;
        if (!shown.empty()) choice = UI()->ShowResult(shown, isFile, rows ? "继续导入;取消" : "关闭", "结果");
        else if (rows) choice = 1;
        // The report file is removed whichever button was pressed, and before the early return, so
        // that cancelling leaves no file behind.
        if (isFile && !shown.empty()) std::filesystem::remove(shown);
        if (!rows || choice != 1) return false;
        // SaveImportObjects.
        svc::Ref<svc::IProgressView> save = UI()->NewProgressView();
        save->Show("正在保存导入数据，请稍等", 100, "进度");
        // Saving fills the first half of the bar, the reload the second. LoadData is given this
        // view for that reason and does not close it.
        save->SetProgressRange(0, 50);
        const int saved = manager_->SaveObjects(items.get(), "SAVETYPE=INSERT;", save.get());
        save->EndProgressStage();
        // Read and copied before the reload, because LoadData works with the same manager and
        // could replace its last error.
        auto errors = manager_->GetLastError();
        const std::string savedErrors = errors ? errors->GetErrorMsg() : std::string();
        const int savedCode = errors ? errors->GetErrorCode() : 0;
        if (saved == 0) {
            save->SetProgressRange(50, 100);
            // An empty list that is not looked at later; it is passed so that the reload includes
            // the taxpayer check.
            auto none = manager_->CreateTaxItems();
            LoadData(none.get(), save.get());
            save->EndProgressStage();
        }
        if (save->IsShowing()) save->Close();
        if (!savedErrors.empty()) {
            if (savedCode == svc::err::kReportFile) {
                UI()->ShowResult(savedErrors, true, "关闭", "导入结果");
                std::filesystem::remove(savedErrors);
            } else {
                UI()->ShowMessage(savedErrors);
            }
        }
        return saved == 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool TFrmIncomeJYSB::DoImportFromPreMonth(const std::string& month) {
    svcbase::MethodTrace trace("TFrmIncomeJYSB.DoImportFromPreMonth");
    try {
        auto loaded = manager_->GetTaxItems();
        // The question appears only if rows are loaded, as the copy may then change them.
        if (loaded && loaded->GetCount() > 0 &&
            UI()->ShowQuestion("您选择的所得期间已经存在收入数据，继续进行导入可能修改现有的数据，是否继续导入？",
                               svc::kQuestionYesNo) != svc::kAnswerYes)
            return false;
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        progress->Show("正在复制数据，请稍等", 100, "进度");
        progress->SetProgressRange(0, 50);
        if (manager_->ImportFromPreMonth(month, 0, nullptr, progress.get()) == -1) {
            progress->Close();
            viewfw::ShowErrorInfo("导入结果", manager_->GetLastError().get(), "关闭");
            return false;
        }
        // This view tells the outcome in its own words: the copy's report
        // is read by nobody.
        svcbase::DropReportFile(manager_->GetLastError().get());
        progress->EndProgressStage();
        progress->SetProgressRange(50, 100);
        auto none = manager_->CreateTaxItems();
        LoadData(none.get(), progress.get());
        progress->EndProgressStage();
        if (progress->IsShowing()) progress->Close();
        UI()->ShowMessage("系统已经从[" + month + "]月份数据生成了[" + sdyf_ + "]月份的工资薪金数据，请检查！");
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Copies straight from the month before the view's month, where the wizard lets the user choose
// the month.
bool TFrmIncomeJYSB::DoCopy() {
    auto funcs = BaseFuncs();
    return DoImportFromPreMonth(funcs ? funcs->GetPriorMonth(sdyf_) : sdyf_);
}

bool TFrmIncomeJYSB::CheckCanCopyData() {
    try {
        auto funcs = BaseFuncs();
        auto sb = globalvars::GetGlobalVars()->GetSBInfo();
        if (!funcs || !sb) return false;
        auto infos = sb->GetDeclareInfos();
        const std::string report = manager_->GetBBLB().empty() ? std::string(kReportSB0603) : manager_->GetBBLB();
        auto record = infos ? infos->FindDeclareInfo(funcs->GetPriorMonth(sdyf_), report) : svc::Ref<svc::IDeclareInfo>();
        // Copying is offered when the previous month has a declaration record whose SBBZ is not 0.
        // A missing service, record or an exception disables the button.
        return record && record->GetSBBZ() != 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeJYSB.CheckCanCopyData]") + e.what());
        return false;
    }
}

// Looks for persons without wage data in the month, creates zero rows for them and reloads. It
// asks for no confirmation itself: the menu item and the first load ask before calling it, and in
// the wizard the choice of the mode is the consent.
bool TFrmIncomeJYSB::DoImportZeroIncome() {
    svcbase::MethodTrace trace("TFrmIncomeJYSB.DoImportZeroIncome");
    try {
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        progress->Show("正在生成零工资数据，请稍等", 100, "进度");
        progress->SetProgressRange(0, 40);
        auto nsrManager = nsraccess::TaxNsrManager();
        auto persons = nsrManager->NewNsrItems();
        if (manager_->LoadNsrByOption(persons.get(), 0, "SDYF=" + sdyf_ + ";", progress.get()) == -1) {
            progress->Close();
            viewfw::ShowErrorInfo("生成结果", manager_->GetLastError().get(), "关闭");
            return false;
        }
        progress->EndProgressStage();
        // Nobody without wage data is told as a message and returned as false, just like a
        // failure.
        if (persons->GetCount() == 0) {
            progress->Close();
            UI()->ShowMessage("当月不存在没有工资信息的员工。");
            return false;
        }
        progress->SetProgressRange(40, 95);
        if (manager_->GenerateZeroSRObjects(persons.get(), manager_->GetTaxItems().get(), progress.get(), "") == -1) {
            progress->Close();
            viewfw::ShowErrorInfo("生成结果", manager_->GetLastError().get(), "关闭");
            return false;
        }
        progress->EndProgressStage();
        progress->SetProgressRange(95, 100);
        // Passes no error list, so this reload leaves out the taxpayer check that the other
        // imports request.
        LoadData(nullptr, progress.get());
        progress->EndProgressStage();
        if (progress->IsShowing()) progress->Close();
        UI()->ShowMessage("系统已根据人员登记信息生成了[" + sdyf_ + "]月份的工资薪金数据，请检查！");
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

void TFrmIncomeJYSB::miZeroIncomeClick() {
    if (UI()->ShowQuestion("您确定要为没有工资信息的员工生成零工资吗?", svc::kQuestionYesNo) == svc::kAnswerYes)
        DoImportZeroIncome();
}

// ---- export, print ----

void TFrmIncomeJYSB::DoExport(QAction* sender) {
    svcbase::MethodTrace trace("TIncomeBase.DoExport");
    try {
        if (!sender) return;
        std::string path = sdyf_ + "_" + manager_->GetSDXMName();
        // The path goes in as the suggested name and comes back as the chosen one; cancelling ends
        // the export.
        if (!UI()->SaveFileDialog("导出" + manager_->GetSDXMName(), "导出EXCEL文件（*.xlsx）|*.xlsx|导出文本文件（*.txt）|*.txt",
                                  ".xlsx", path))
            return;
        path = winsys::Trim(path);
        const bool text = winsys::AsciiLower(std::filesystem::path(path).extension().string()) == ".txt";
        // The file gets the ending of the kind written, and the base
        // functions accept the target (a folder that exists, no file in use).
        const std::string ending = text ? ".txt" : ".xlsx";
        // Keeps the name and the content in step: "a.TXT" stays as it is and is written as text,
        // while "a.csv" becomes "a.csv.xlsx" and is written as a worksheet.
        if (winsys::AsciiLower(std::filesystem::path(path).extension().string()) != ending) path += ending;
        if (auto funcs = BaseFuncs(); funcs && !funcs->CheckExportFile(path)) return;
        auto info = manager_->CreateExportInfo();
        info->SetFileName(path);
        info->SetFileType(text ? 0 : 1);
        auto all = sender->data().toInt() != 0;
        // The full export takes what is loaded, which a search may have narrowed down, and not
        // necessarily the whole month.
        auto rows = all ? manager_->GetTaxItems() : PageRows();
        info->SetItems(svc::QueryIntf<svc::IItems>(rows).get());
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        manager_->ExprotObjects(info.get(), progress.get());
        if (progress && progress->IsShowing()) progress->Close();
        ShowManagerErrors("导出结果");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeJYSB::DoPrint() {
    svcbase::MethodTrace trace("TIncomeBase.DoPrint");
    try {
        // Blocks a second click while the printing runs. RefreshButtons stands after the try block
        // and restores the button by the row count, also after an exception.
        btnPrint->setEnabled(false);
        auto info = manager_->CreatePrintInfo();
        info->SetIntParam(1);
        info->SetItems(svc::QueryIntf<svc::IItems>(PageRows()).get());
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        manager_->PrintObjects(info.get(), "", progress.get());
        if (progress && progress->IsShowing()) progress->Close();
        ShowManagerErrors("打印");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    RefreshButtons();
}

// ---- search bar, submission, correction, help ----

void TFrmIncomeJYSB::btnClearClick() {
    edtGH->clear();
    edtXM->clear();
    edtZZHM->clear();
    cbbZZLX->SetItemIndex(0);
}

void TFrmIncomeJYSB::btnSearchShowClick() {
    // The caption names what the next click will do. Relayout then gives the list the room of the
    // bar or takes it away.
    plovapnlSearch->setHidden(!plovapnlSearch->isHidden());
    btnSearchShow->SetCaption(plovapnlSearch->isHidden() ? QStringLiteral("展开查询条件")
                                                         : QStringLiteral("收折查询条件"));
    Relayout();
    if (!plovapnlSearch->isHidden()) edtGH->setFocus();
}

void TFrmIncomeJYSB::btnSBBBSClick() {
    svcbase::MethodTrace trace("TFrmIncomeJYSB.btnSBBBSClick");
    try {
        auto menus = svcbase::GetMenuManager();
        const std::string code = menus ? menus->MakeFuncCode("103-02-00-00-00") : std::string("103-02-00-00-00");
        std::string result;
        // When the function cannot be opened, the reason is in the result string under
        // "ExecuteMsg".
        if (!globalvars::GetPlatformManager()->OpenFunction(0, code, result))
            UI()->ShowMessage(portal::GetFuncParamsValue(result, "ExecuteMsg"));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmIncomeJYSB::btnCXGZClick() {
    svcbase::MethodTrace trace("TFrmCorrectDeclare.DoCancelAction");
    try {
        auto infos = viewfw::TSBListProvider().AllRecords();
        if (!infos || infos->GetCount() == 0) return;
        // Brings the view in line with the month's new state. LoadDataOnTimer includes
        // CheckDeclared, so the view locks if the month counts as declared after the correction is
        // gone.
        auto reload = [this] {
            ShowDeclareInfo();
            ShowTotals();
            LoadDataOnTimer();
        };
        auto record = infos->FindDeclareInfo(sdyf_, kReportSB0603);
        auto access = DataAccess();
        auto amend = access ? access->GetAmendDeclare() : svc::Ref<svc::IAmendDeclare>();
        // If the correction can no longer be revoked, what the view shows is out of date, so it
        // reloads instead of asking a question that leads nowhere.
        if (!record || !amend || !amend->CanRevokeAmend(record.get())) {
            reload();
            return;
        }
        if (UI()->ShowQuestion("您确定要撤销[" + MonthText(sdyf_) + "]的更正申报吗？", svc::kQuestionYesNo) !=
            svc::kAnswerYes)
            return;
        svc::Ref<svc::IProgressView> progress = UI()->NewProgressView();
        if (amend->RevokeAmend(record.get(), progress.get()) != 0) {
            if (progress->IsShowing()) progress->Close();
            viewfw::ShowErrorInfo("撤销", amend->GetLastError().get(), "关闭");
            return;
        }
        auto dkdj = svcbase::GetDKDJManager();
        // After the revocation the month is set again for the declaration manager, and the view
        // reloads only when that worked, since it reads the current record and the rows from these
        // services.
        if (dkdj && dkdj->SetSDYF(sdyf_, kReportSB0603, progress.get(), "") == 0) {
            if (progress->IsShowing()) progress->Close();
            UI()->ShowMessage("撤销成功！");
            reload();
        } else {
            if (progress->IsShowing()) progress->Close();
            viewfw::ShowErrorInfo("撤销", dkdj ? dkdj->GetLastError().get() : nullptr, "关闭");
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

std::string TFrmIncomeJYSB::HelpFile(int which) {
    auto menus = svcbase::GetMenuManager();
    std::string code = menus ? menus->MakeFuncCode("101-02-01-01-00") : std::string("101-02-01-01-00");
    // Drops the first two characters of the function code, which the file names lack. From
    // "101-02-01-01-00" this leaves "1-02-01-01-00"; page 1 is then "zy/1-02-01-01-00JY.html" and
    // page 2 "qa/1-02-01-01-00.html" below the help path.
    code = code.size() > 2 ? code.substr(2) : code;
    const std::string help = globalvars::GetSubAppInfo() ? globalvars::GetSubAppInfo()->GetHelpPath() : std::string();
    return help + (which == 1 ? "zy/" + code + "JY.html" : "qa/" + code + ".html");
}

void TFrmIncomeJYSB::ShowHelpPage(int which) {
    const char* name = which == 1 ? "[TFrmIncomeJYSB.ShowYWZY]" : "[TFrmIncomeJYSB.ShowCJWT]";
    try {
        // Clicking the shown page's button again hides the panel.
        if (helpShown_ == which && plovapnlHideShow->isVisible()) {
            btnHideClick();
            return;
        }
        const std::string file = winsys::ToNativePath(HelpFile(which));
        QFile page(QString::fromStdString(file));
        // A page that cannot be opened is not treated as an error: the panel opens all the same
        // and names the file it looked for.
        if (page.open(QIODevice::ReadOnly)) wbShow->setHtml(QString::fromUtf8(page.readAll()));
        else wbShow->setPlainText(QStringLiteral("帮助页面不存在：") + QString::fromStdString(file));
        helpShown_ = which;
        if (imgYWZY) imgYWZY->SetDown(which == 1);
        if (imgCJWT) imgCJWT->SetDown(which == 2);
        // Places the panel before it is shown, since the window's size may have changed while it
        // was hidden.
        LayoutSidePanel();
        plovapnlHideShow->show();
        pnlbtn->show();
        plovapnlHideShow->raise();
        pnlbtn->raise();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string(name) + e.what());
    }
}

void TFrmIncomeJYSB::ShowYWZY() { ShowHelpPage(1); }
void TFrmIncomeJYSB::ShowCJWT() { ShowHelpPage(2); }

void TFrmIncomeJYSB::btnHideClick() {
    if (imgYWZY) imgYWZY->SetDown(false);
    if (imgCJWT) imgCJWT->SetDown(false);
    // Zero means that no page is shown, so the next click on a help button opens the panel instead
    // of closing it.
    helpShown_ = 0;
    plovapnlHideShow->hide();
    pnlbtn->hide();
}

void ShowSimpleModeView(winsys::HWND appHandle, int32_t, char** params) {
    // This export's caller names the function under "FunCode".
    const std::string code = params && *params ? portal::GetFuncParamsValue(ReadShowParams(*params), "FunCode") : "";
    // The routine gets a factory and decides when the view is made; it may return null. The view
    // is made without an owner.
    viewfw::Tfrm_DKDJCustomForm* view =
        RunShowRoutine("ShowSimpleMode", appHandle, params,
                       [](const TShowContext&) -> viewfw::Tfrm_DKDJCustomForm* { return new TFrmIncomeJYSB(nullptr); });
    // A call without a function code leaves the view's own FuncCode untouched.
    if (view && !code.empty()) view->FuncCode = viewfw::ViewFuncCode(code);
}

}  // namespace sheafview::incomemodes
