// The income window's form: its controls, its title from the function code,
// the main view's notice on close and destruction, the way back to the
// income overview, and the controller's hook of the window procedure.
#include "subapp/views/sheafview/income/income_form_base.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sub_app_info.h"
#include "platform/vcl/controls.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/pager_button.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/income/income_base.h"

namespace sheafview::income {

namespace {

// These are menu codes, not function codes: each goes through MenuFuncCode before it is compared
// with FuncCode or opened.
constexpr const char* kTDHYMenuCode = "101-02-03-00-00";
constexpr const char* kXSGMenuCode = "101-02-02-00-00";
constexpr const char* kJYSBMenuCode = "101-03-01-00-00";
constexpr const char* kIncomeOverviewMenuCode = "101-02-00-01-00";

// The button keeps its size in a layout (it tells the layout no size of its
// own, and would be squeezed to nothing).
viewfw::TITSSpeedButton* FormButton(QWidget* parent, const char* name, const char* caption, int width = 72) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->setFixedSize(width, 28);
    return b;
}

// An empty name is allowed: the captions and units around the totals are made that way, so they
// cannot be looked up by object name.
QLabel* FormLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// With outer, a panel of the kit, which lays out the aligned panels put in
// it (it also keeps its children's enabled states while it is disabled: no
// place for buttons the controller switches).
QWidget* FormPanel(QWidget* parent, const char* name, int height, vcl::TAlign align, bool outer = false) {
    QWidget* p = outer ? new kit::TPlovaPanel(parent) : new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAutoFillBackground(true);
    // The height is set before the alignment. With VCL-style alignment a top or bottom panel keeps
    // its own height and takes its width from the parent, while for alClient the height given here
    // is only a starting size.
    p->resize(parent->width(), height);
    vcl::SetAlign(p, align);
    return p;
}

QAction* MenuAction(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Without a menu manager the menu code comes back unchanged, so callers still get a usable string
// and compare or open the bare code.
std::string MenuFuncCode(const std::string& menuCode) {
    auto menus = svcbase::GetMenuManager();
    return menus ? menus->MakeFuncCode(menuCode) : menuCode;
}

// The code without a leading code of the running or the tax-management
// sub-application.
std::string FuncCodeRest(const std::string& code) {
    // Both prefixes start empty and stay so when a lookup gives nothing. An exception ends the
    // lookups but keeps a prefix already read, so the function still works with what it has.
    std::string running, nsgl;
    try {
        if (auto info = globalvars::GetSubAppInfo()) running = info->GetCode();
        if (auto info = globalvars::GetNsglSubAppInfo()) nsgl = info->GetCode();
    } catch (const std::exception&) {
    }
    // At most one prefix is removed, the running sub-application's being tried first. The size
    // test skips an empty or odd-length prefix. With a running code "AB", "AB101-02" becomes
    // "101-02", and "101-02" stays as it is.
    for (const std::string& prefix : {running, nsgl})
        if (prefix.size() == 2 && code.compare(0, 2, prefix) == 0) return code.substr(2);
    return code;
}

}  // namespace

// Builds the whole control tree and connects no signal; the controllers attach their handlers
// later. The header gives the control pointers no initial value, so each of them has to be
// assigned here before anything reads it.
TFrmIncomeBase::TFrmIncomeBase(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("FrmIncomeBase"));
    resize(1100, 660);
    // The income windows carry their buttons in their own head: the base's
    // tool bar would stand as an empty band over the totals.
    pnlToolBar->hide();
    // The head is an outer kit panel because two aligned panels sit in it: PanelTop takes 36 of
    // its 96 pixels and the tool bar panel gets the remaining 60.
    pnlHead = FormPanel(pnlClient, "pnlHead", 96, vcl::alTop, true);
    PanelTop = FormPanel(pnlHead, "PanelTop", 36, vcl::alTop);
    auto* top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(12, 0, 12, 0);
    lblBBInfo = FormLabel(PanelTop, "lblBBInfo", "扣缴个人所得税报告表填写：");
    lblBBInfo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lbl_NY = FormLabel(PanelTop, "lbl_NY", "");
    top->addWidget(lblBBInfo);
    top->addWidget(lbl_NY);
    top->addSpacing(24);
    // The value parameter is a reference to the form's own pointer, so the label made here is
    // stored in the member as well as in the layout. Only that label has a name; the caption and
    // the unit never change.
    auto addTotal = [&](const char* caption, QLabel*& value, const char* name, const char* unit) {
        top->addWidget(FormLabel(PanelTop, "", caption));
        value = FormLabel(PanelTop, name, "0");
        top->addWidget(value);
        top->addWidget(FormLabel(PanelTop, "", unit));
    };
    addTotal("申报总人数：", lblRS, "lblRS", " 人");
    addTotal("收入总额：", lblSRZE, "lblSRZE", " 元");
    addTotal("应纳税额：", lblYNSE, "lblYNSE", " 元");
    addTotal("应扣缴税额：", lblSNSE, "lblSNSE", " 元");
    top->addStretch(1);

    tlbMainToolBar = FormPanel(pnlHead, "tlbMainToolBar", 40, vcl::alClient);
    auto* bar = new QHBoxLayout(tlbMainToolBar);
    bar->setContentsMargins(12, 4, 12, 4);
    BtnSDXM = FormButton(tlbMainToolBar, "BtnSDXM", "所得项目", 84);
    // The button is hidden but still joins the layout below. A Qt box layout gives no room to a
    // hidden widget, so showing it later puts it in its place without rebuilding the bar.
    BtnSDXM->hide();
    BtnSave = FormButton(tlbMainToolBar, "BtnSave", "保存");
    BtnSave->hide();
    BtnAdd = FormButton(tlbMainToolBar, "BtnAdd", "增加");
    BtnDel = FormButton(tlbMainToolBar, "BtnDel", "删除");
    BtnModify = FormButton(tlbMainToolBar, "BtnModify", "修改");
    BtnFind = FormButton(tlbMainToolBar, "BtnFind", "展开查询条件", 110);
    BtnImport = FormButton(tlbMainToolBar, "BtnImport", "导入");
    Btnexport = FormButton(tlbMainToolBar, "Btnexport", "导出");
    BtnPrint = FormButton(tlbMainToolBar, "BtnPrint", "打印");
    BtnAdvance = FormButton(tlbMainToolBar, "BtnAdvance", "高级");
    // The order of this list is the order of the buttons from left to right.
    for (viewfw::TITSSpeedButton* b :
         {BtnSDXM, BtnSave, BtnAdd, BtnDel, BtnModify, BtnFind, BtnImport, Btnexport, BtnPrint, BtnAdvance})
        bar->addWidget(b);
    bar->addStretch(1);

    MenuExport = new QMenu(this);
    MenuExport->setObjectName(QStringLiteral("MenuExport"));
    miExportCurPage = MenuAction(MenuExport, "miExportCurPage", "导出当页");
    miExportAll = MenuAction(MenuExport, "miExportAll", "导出全部");
    // The data tells the export which rows to take: DoExport in income_kinds.cpp reads it as a
    // number, where 0 means the current page and any other value the whole list. Changing these
    // values changes what gets exported.
    miExportAll->setData(1);
    miExportCurPage->setData(0);
    Btnexport->SetPopupMenu(MenuExport);
    pm_Advance = new QMenu(this);
    pm_Advance->setObjectName(QStringLiteral("pm_Advance"));
    miModify = MenuAction(pm_Advance, "miModify", "修改");
    miDel = MenuAction(pm_Advance, "miDel", "删除");
    miPrint = MenuAction(pm_Advance, "miPrint", "打印");
    N1 = MenuAction(pm_Advance, "N1", "自定义显示列");
    miEditCol = MenuAction(pm_Advance, "miEditCol", "批量修改");
    miMonthDelete = MenuAction(pm_Advance, "miMonthDelete", "整月数据清除");
    // Starts hidden; TFrmIncomeDeleteMonth::CreateObj sets the visibility from the clear flag of
    // the income kind.
    miMonthDelete->setVisible(false);
    miZeroIncome = MenuAction(pm_Advance, "miZeroIncome", "为没有工资信息的员工生成零工资");
    miZeroIncome->setVisible(false);
    BtnAdvance->SetPopupMenu(pm_Advance);
    // Unlike the export and advanced menus, this one is not attached to its button. Several kinds
    // open it themselves in ImportData, at the lower edge of BtnImport.
    pm_Import = new QMenu(this);
    pm_Import->setObjectName(QStringLiteral("pm_Import"));
    N_ImportFile = MenuAction(pm_Import, "N_ImportFile", "导入数据");
    N_ModuleDownload = MenuAction(pm_Import, "N_ModuleDownload", "模板下载");

    tbcSearchPanel = FormPanel(pnlClient, "tbcSearchPanel", 60, vcl::alTop);
    pnlSearch = FormPanel(tbcSearchPanel, "pnlSearch", 60, vcl::alClient);
    tbcSearchPanel->hide();

    pnlTip = FormPanel(pnlClient, "pnlTip", 24, vcl::alBottom);
    auto* tip = new QHBoxLayout(pnlTip);
    tip->setContentsMargins(12, 0, 12, 0);
    lblWXTS = FormLabel(pnlTip, "lblWXTS",
                        "温馨提示：身份验证状态为“验证通过”和“暂不验证”的人员才能进行申报操作，请及时进行“报送登记”和“获取反馈”。");
    lblWXTS->setStyleSheet(QStringLiteral("color: #C00000;"));
    tip->addWidget(lblWXTS);
    tip->addStretch(1);

    Panel1 = FormPanel(pnlClient, "Panel1", 32, vcl::alBottom);
    auto* pages = new QHBoxLayout(Panel1);
    pages->setContentsMargins(12, 0, 12, 0);
    lblSDYF = FormLabel(Panel1, "lblSDYF", "所得月份：");
    LBYF = new QComboBox(Panel1);
    LBYF->setObjectName(QStringLiteral("LBYF"));
    LBYF->setMinimumWidth(110);
    pages->addWidget(lblSDYF);
    pages->addWidget(LBYF);
    pages->addSpacing(16);
    pages->addWidget(FormLabel(Panel1, "", "应扣缴税额："));
    lbl_sjynse = FormLabel(Panel1, "lbl_sjynse", "0.00");
    pages->addWidget(lbl_sjynse);
    pages->addStretch(1);
    lblPageRecCount = FormLabel(Panel1, "lblPageRecCount", "共0条记录");
    lblPageInfo = FormLabel(Panel1, "lblPageInfo", "0/0");
    imgPagePrev = viewfw::PagerArrowButton(Panel1, "imgPagePrev", "<");
    imgPageNext = viewfw::PagerArrowButton(Panel1, "imgPageNext", ">");
    // In spite of its name this box holds the number of records per page, as the label placed
    // before it says, and not the number of a page to go to.
    edtPageNum = new QLineEdit(Panel1);
    edtPageNum->setObjectName(QStringLiteral("edtPageNum"));
    edtPageNum->setFixedWidth(60);
    btnPageNum = FormButton(Panel1, "btnPageNum", "确定", 48);
    pages->addWidget(lblPageRecCount);
    pages->addSpacing(8);
    pages->addWidget(imgPagePrev);
    pages->addWidget(lblPageInfo);
    pages->addWidget(imgPageNext);
    pages->addWidget(FormLabel(Panel1, "", "  每页显示条数"));
    pages->addWidget(edtPageNum);
    pages->addWidget(btnPageNum);
    // This button and img_Open are created hidden and are not added to the row's layout, so
    // showing one of them also means giving it a position.
    img_Close = new kit::TPNGImageButtonEx(Panel1);
    img_Close->setObjectName(QStringLiteral("img_Close"));
    img_Close->hide();
    img_Open = new kit::TPNGImageButtonEx(Panel1);
    img_Open->setObjectName(QStringLiteral("img_Open"));
    img_Open->hide();

    tbcClientPanel = FormPanel(pnlClient, "tbcClientPanel", 400, vcl::alClient);

    // The timer is only prepared here: it fires once, 10 ms after someone starts it, and has to be
    // started again for another run.
    tmInitSystem = new QTimer(this);
    tmInitSystem->setObjectName(QStringLiteral("tmInitSystem"));
    tmInitSystem->setInterval(10);
    tmInitSystem->setSingleShot(true);
}

// Within a destructor a virtual call reaches this class's own FormDestroy, never an override in a
// derived class. The destroyed_ flag makes the call harmless when FormDestroy has already run.
TFrmIncomeBase::~TFrmIncomeBase() { FormDestroy(); }

// Has to run before the form is shown, because FormShow derives the title from FuncCode. A null
// controller is accepted and still gives 0; ControllerObject then returns null.
int TFrmIncomeBase::InitIncome(const std::string& funcCode, svc::Ref<IIncomeBase> controller) {
    try {
        FuncCode = funcCode;
        controller_ = std::move(controller);
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeBase.InitIncome]") + e.what());
        return -1;
    }
}

TIncomeBase* TFrmIncomeBase::ControllerObject() const {
    // The cast gives null both when there is no controller and when the controller is some other
    // implementation of IIncomeBase, so callers have to test the result.
    return controller_ ? dynamic_cast<TIncomeBase*>(controller_.get()) : nullptr;
}

bool TFrmIncomeBase::SameFuncCode(const std::string& a, const std::string& b) {
    // The length is tested on the codes as given, before a prefix is removed, so two equal codes
    // of two characters still count as different.
    if (a.size() < 3 || b.size() < 3) return false;
    return QString::fromStdString(FuncCodeRest(a)).compare(QString::fromStdString(FuncCodeRest(b)),
                                                           Qt::CaseInsensitive) == 0;
}

// Tries the special menu codes first and then asks the fill-mode manager for the rest. Without a
// tax service the first two cases are passed over and fall through to that general lookup.
std::string TFrmIncomeBase::TitleOfFuncCode() const {
    auto itemName = [](svc::Ref<svc::ITaxItemManager> m) { return m ? m->GetSDXMName() : std::string(); };
    auto tax = svcbase::GetTaxService();
    if (SameFuncCode(FuncCode, MenuFuncCode(kTDHYMenuCode)) && tax) return itemName(tax->GetTaxTDHYManager());
    if (SameFuncCode(FuncCode, MenuFuncCode(kXSGMenuCode)) && tax) return itemName(tax->GetTaxXSGManager());
    // This window keeps the caption it already has, so FormShow writes the same text back to the
    // window and copies it to the head label.
    if (SameFuncCode(FuncCode, MenuFuncCode(kJYSBMenuCode))) return windowTitle().toStdString();
    auto menus = svcbase::GetMenuManager();
    // FindCategory gets the code without its sub-application prefix. If there is no menu manager,
    // the local FuncCodeRest does the stripping. With no fill-mode manager the title ends up
    // empty.
    const std::string rest = menus ? menus->StripFuncCodePrefix(FuncCode) : FuncCodeRest(FuncCode);
    auto modes = svcbase::GetReportFillModeManager();
    return modes ? modes->FindCategory(rest) : std::string();
}

void TFrmIncomeBase::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // The title and the notice to the controller share one try block: if finding the title throws,
    // the controller is not told about this showing either.
    try {
        const std::string title = TitleOfFuncCode();
        setWindowTitle(QString::fromStdString(title));
        lblBBInfo->setText(QString::fromStdString(title));
        if (TIncomeBase* controller = ControllerObject()) controller->BroughtForward();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeBase.FormShow]") + e.what());
    }
}

void TFrmIncomeBase::FormClose() {
    viewfw::Tfrm_DKDJCustomForm::FormClose();
    // With this attribute Qt deletes the form once the close is accepted, and the destructor then
    // runs FormDestroy. A close followed by the deletion therefore posts code 2 twice, once from
    // each method.
    setAttribute(Qt::WA_DeleteOnClose, true);
    viewfw::PostMainViewMessage(2);
    ++mainViewPosts_;
}

void TFrmIncomeBase::FormDestroy() {
    if (destroyed_) return;
    // The flag is set before the work begins, so a second call, from the destructor or from
    // something triggered below, returns at once and neither posts nor releases again.
    destroyed_ = true;
    viewfw::PostMainViewMessage(2);
    ++mainViewPosts_;
    // The controller goes before the base class tears down its part, so the hook can no longer be
    // called for messages that arrive during the teardown.
    ReleaseController();
    viewfw::Tfrm_DKDJCustomForm::FormDestroy();
}

void TFrmIncomeBase::ReleaseController() {
    // The hook is dropped before the controller it serves. Releasing the controller may destroy
    // it, and a message arriving then finds no hook and goes to the base class.
    messageHook_ = nullptr;
    controller_ = nullptr;
}

winsys::LRESULT TFrmIncomeBase::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (messageHook_) {
        winsys::LRESULT result = 0;
        // True from the hook means the message is finished and its result is the answer, so the
        // base class never sees it. On false, anything the hook wrote to result is ignored.
        if (messageHook_(msg, wParam, lParam, result)) return result;
    }
    return viewfw::Tfrm_DKDJCustomForm::WndProc(msg, wParam, lParam);
}

void TFrmIncomeBase::resizeEvent(QResizeEvent* e) { viewfw::Tfrm_DKDJCustomForm::resizeEvent(e); }

void TFrmIncomeBase::spToolPageCloseClick() {
    // The call names kit::Tfrm_CustomEx directly, so an override in the class between would be
    // passed over. After this call the form may be on its way to deletion, and the code below uses
    // no member of it; keep it that way.
    kit::Tfrm_CustomEx::spToolPageCloseClick();
    try {
        std::string result;
        auto platform = globalvars::GetPlatformManager();
        // On failure OpenFunction leaves a parameter string in result, from which the ExecuteMsg
        // value is shown to the user. Without the base functions the message shown is empty, and
        // without a platform manager nothing is opened or reported.
        if (platform && !platform->OpenFunction(0, MenuFuncCode(kIncomeOverviewMenuCode), result)) {
            std::string msg;
            if (auto funcs = viewfw::BaseFuncsOrNull()) msg = funcs->GetParamValue(result, "ExecuteMsg");
            if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(msg);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeBase.spToolPageCloseClick]") + e.what());
    }
}

}  // namespace sheafview::income
