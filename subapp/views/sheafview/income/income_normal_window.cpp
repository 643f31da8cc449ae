// The main income window: its operation bar, the income-item switch menu,
// the tip line, the report submission, and the controller made from the
// function code through the class registry.
#include "subapp/views/sheafview/income/income_normal_window.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/list_service.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/platform_manager.h"
#include "platform/vcl/controls.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/shell_routines.h"
#include "subapp/views/framework/view_services.h"

namespace sheafview::income {

namespace {

// Builds the income window's operation bar and switch menu on top of the base form, and routes
// their clicks. The constructor sets up the widgets, the four mirrored buttons get their handlers
// later in UpdateButtonState, and InitIncomeByFuncCode looks up a controller class in classList_,
// creates it and hands it to InitIncome. That list must therefore be filled before the lookup
// runs. The item name in lblBBInfo is the state shared by the tip line, the report button and the
// submission, which compare it with names asked from the tax service. Destruction releases the
// class list and notifies the window in hostHandle_ once.
viewfw::TITSSpeedButton* BarButton(QWidget* parent, const char* name, const char* caption, int width = 72) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->resize(width, 30);
    b->setMinimumSize(width, 30);
    return b;
}

// One row of the switch menu: name becomes the action's object name, caption is UTF-8 text, and
// menuCode is stored as the action's data.
struct TSDXMEntry {
    const char* name;
    const char* caption;
    const char* menuCode;
};

// Row order is the order shown in the menu. The last column holds menu codes, not function codes,
// so EntryFuncCode has to convert them before they are compared with or opened as a function.
constexpr TSDXMEntry kSDXMEntries[] = {
    {"MenuItem1", "正常工资薪金收入", "101-02-01-01-00"},
    {"MenuItem2", "外籍人员正常工资薪金收入", "101-02-01-02-00"},
    {"N2", "全年一次性奖金收入", "101-02-01-03-00"},
    {"N3", "无住所个人取得数月奖金收入", "101-02-01-04-00"},
    {"N4", "内退一次性补偿收入", "101-02-01-05-00"},
    {"N5", "提前退休一次性补贴收入", "101-02-01-06-00"},
    {"N6", "解除劳动合同一次性补偿收入", "101-02-01-07-00"},
    {"N7", "股票期权行权收入", "101-02-01-08-00"},
    {"N8", "2014年前企业年金（企业缴纳部分）", "101-02-01-09-00"},
    {"N10", "年金（领取）收入", "101-02-01-10-00"},
    {"N9", "非工资薪金收入", "101-02-01-11-00"},
};

// Turns a menu code into a function code through the menu manager. Without a manager the menu code
// comes back unchanged, so callers still get a non-empty string for a non-empty entry.
std::string EntryFuncCode(const std::string& menuCode) {
    auto menus = svcbase::GetMenuManager();
    return menus ? menus->MakeFuncCode(menuCode) : menuCode;
}

// Takes a pointer to one of the tax service's getters, so one helper serves each income item. The
// answer is empty both when the service is absent and when the getter gives no manager; a caller
// comparing names has to bear in mind that two empty strings are equal.
std::string ManagerName(svc::Ref<svc::ITaxItemManager> (svc::ITaxService::*getter)()) {
    auto tax = svcbase::GetTaxService();
    if (!tax) return {};
    svc::Ref<svc::ITaxItemManager> m = ((*tax).*getter)();
    return m ? m->GetSDXMName() : std::string();
}

}  // namespace

TFrmIncomeNormalBase::TFrmIncomeNormalBase(QWidget* owner) : TFrmIncomeBase(owner) {
    setObjectName(QStringLiteral("FrmIncomeNormalBase"));
    // Without a list service classList_ stays null, and InitIncomeByFuncCode then answers that the
    // function code is not supported.
    if (auto lists = svcbase::GetListService()) classList_ = lists->NewNamedClassList();
    BtnSDXM->show();
    miZeroIncome->setText(QStringLiteral("生成零工资"));
    lblWXTS->setText(QStringLiteral("雇员不允许填写劳务报酬所得。"));

    pmSDXM = new QMenu(this);
    pmSDXM->setObjectName(QStringLiteral("pmSDXM"));
    for (const TSDXMEntry& e : kSDXMEntries) {
        QAction* a = pmSDXM->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        a->setToolTip(QString::fromLatin1(e.menuCode));
        // The click and popup handlers read the menu code back from this data, so an action added
        // without it leads to the message about a missing function number.
        a->setData(QString::fromLatin1(e.menuCode));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { pmiSDXMClick(a); });
    }
    // The check marks are worked out each time the menu is about to open, whichever of the two
    // buttons opens it, so they follow the current FuncCode.
    connect(pmSDXM, &QMenu::aboutToShow, this, [this] { pmSDXMPopup(); });
    BtnSDXM->SetPopupMenu(pmSDXM);
    // The point (0, height) is the button's lower left corner, which makes the menu drop down
    // directly below it. The other menu buttons use the same calculation.
    BtnSDXM->OnClick = [this](QObject*) { pmSDXM->popup(BtnSDXM->mapToGlobal(QPoint(0, BtnSDXM->height()))); };

    pnl_Operater = new QWidget(pnlHead);
    pnl_Operater->setObjectName(QStringLiteral("pnl_Operater"));
    pnl_Operater->setAutoFillBackground(true);
    vcl::SetAlign(pnl_Operater, vcl::alBottom);
    pnl_Operater->resize(pnlHead->width(), 44);
    auto* bar = new QHBoxLayout(pnl_Operater);
    bar->setContentsMargins(12, 6, 12, 6);
    // These four buttons get no handler here. UpdateButtonState copies the handlers and the
    // enabled state from the base tool buttons, so until it has run a click on them does nothing.
    btn_Add = BarButton(pnl_Operater, "btn_Add", "添加");
    btn_Modify = BarButton(pnl_Operater, "btn_Modify", "修改");
    btn_Del = BarButton(pnl_Operater, "btn_Del", "删除");
    btn_Print = BarButton(pnl_Operater, "btn_Print", "打印");
    btn_Import = BarButton(pnl_Operater, "btn_Import", "导入");
    btn_SDXM = BarButton(pnl_Operater, "btn_SDXM", "所得项目 ▼", 96);
    // The layout order is set by this list, not by the order of creation above: the item switch
    // comes first and printing last. The stretch that follows pushes the remaining parts to the
    // right edge.
    for (QWidget* w : {static_cast<QWidget*>(btn_SDXM), static_cast<QWidget*>(btn_Add),
                       static_cast<QWidget*>(btn_Modify), static_cast<QWidget*>(btn_Del),
                       static_cast<QWidget*>(btn_Import), static_cast<QWidget*>(btn_Print)})
        bar->addWidget(w);
    bar->addStretch(1);
    pnlOperaterRight = new QWidget(pnl_Operater);
    pnlOperaterRight->setObjectName(QStringLiteral("pnlOperaterRight"));
    auto* right = new QHBoxLayout(pnlOperaterRight);
    right->setContentsMargins(0, 0, 0, 0);
    btn_Export = BarButton(pnlOperaterRight, "btn_Export", "导出");
    btn_Find = BarButton(pnlOperaterRight, "btn_Find", "展开查询条件", 110);
    btn_Advance = BarButton(pnlOperaterRight, "btn_Advance", "更多操作", 90);
    right->addWidget(btn_Export);
    right->addWidget(btn_Find);
    right->addWidget(btn_Advance);
    btnSBBBS = new kit::TPNGImageButtonEx(pnl_Operater);
    btnSBBBS->setObjectName(QStringLiteral("btnSBBBS"));
    btnSBBBS->SetCaption(QStringLiteral("报表报送"));
    btnSBBBS->setFixedSize(100, 30);
    // Hidden until UpdateButtonState finds an income item that has its own report.
    btnSBBBS->hide();
    pnl7 = new QWidget(pnl_Operater);
    pnl7->setObjectName(QStringLiteral("pnl7"));
    auto* back = new QHBoxLayout(pnl7);
    back->setContentsMargins(0, 0, 0, 0);
    lblReturn = new QLabel(QStringLiteral("返回"), pnl7);
    lblReturn->setObjectName(QStringLiteral("lblReturn"));
    lblReturn->setCursor(Qt::PointingHandCursor);
    lblReturn->setStyleSheet(QStringLiteral("color: #1F5FAF; text-decoration: underline;"));
    // A QLabel has no click signal, so the mouse release is caught in eventFilter, which needs
    // this registration.
    lblReturn->installEventFilter(this);
    back->addWidget(lblReturn);
    bar->addWidget(btnSBBBS);
    bar->addWidget(pnlOperaterRight);
    bar->addWidget(pnl7);
    // The operation bar takes the base tool bar's place: the head holds the
    // totals line and the bar, with no empty band between them.
    tlbMainToolBar->hide();
    // Relies on pnl_Operater already having its height of 44, set above; a PanelTop of 30, for
    // example, gives a head of 74.
    pnlHead->resize(pnlHead->width(), PanelTop->height() + pnl_Operater->height());

    // Both names are further pointers to the base form's pnlTip, not new widgets, so showing or
    // hiding one affects the same panel.
    pnlTipBk = pnlTip;
    pnl18 = pnlTip;
    pnlbtn = new QWidget(this);
    pnlbtn->setObjectName(QStringLiteral("pnlbtn"));
    pnlbtn->hide();
    btnHide = new kit::TPNGImageButtonEx(pnlbtn);
    btnHide->setObjectName(QStringLiteral("btnHide"));
    btnHide->OnClick = [this](QObject*) { pnlbtn->hide(); };

    btn_SDXM->OnClick = [this](QObject*) {
        pmSDXM->popup(btn_SDXM->mapToGlobal(QPoint(0, btn_SDXM->height())));
    };
    btn_Import->OnClick = [this](QObject*) { pm_Import->popup(btn_Import->mapToGlobal(QPoint(0, btn_Import->height()))); };
    btn_Export->OnClick = [this](QObject*) { MenuExport->popup(btn_Export->mapToGlobal(QPoint(0, btn_Export->height()))); };
    btn_Advance->OnClick = [this](QObject*) {
        pm_Advance->popup(btn_Advance->mapToGlobal(QPoint(0, btn_Advance->height())));
    };
    btn_Find->OnClick = [this](QObject*) { btn_FindClick(); };
    btnSBBBS->OnClick = [this](QObject*) { btnSBBBSClick(); };
    // The handler may itself change the text, which raises this signal again; edtPageNumChange
    // ends that after one nested call.
    connect(edtPageNum, &QLineEdit::textChanged, this, [this] { edtPageNumChange(); });
}

// Closes the window when the mouse is released over the return label and consumes the event.
// Events of other objects, and other events of the label, go on to the base filter.
bool TFrmIncomeNormalBase::eventFilter(QObject* o, QEvent* e) {
    if (o == lblReturn && e->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return TFrmIncomeBase::eventFilter(o, e);
}

// Within a destructor the virtual call reaches this class's own FormDestroy, so the notice is sent
// even if nobody called it earlier; goneSent_ prevents a second one.
TFrmIncomeNormalBase::~TFrmIncomeNormalBase() { FormDestroy(); }

// Reads the opener's handle, finds the class for the function code, creates the controller and
// binds it to this window. The string in params is both input and output: the handle is read from
// it first, because the failure paths overwrite it with the message.
int TFrmIncomeNormalBase::InitIncomeByFuncCode(const std::string& funcCode, std::string& params) {
    svcbase::MethodTrace trace("TFrmIncomeNormalBase.InitIncomeByFuncCode");
    try {
        hostHandle_ = 0;
        if (auto funcs = viewfw::BaseFuncsOrNull()) {
            const std::string text = funcs->GetParamValue(params, "Handle");
            // A malformed or out-of-range number makes stoll throw. The inner catch turns that
            // into "no opener", so a bad handle does not stop the window from being set up.
            try {
                size_t used = 0;
                const long long v = text.empty() ? 0 : std::stoll(text, &used);
                // stoll stops at the first character that is not a digit, so the whole text must
                // have been used: "123" is taken, while "123x" uses 3 of 4 characters and leaves
                // the handle at 0.
                if (used == text.size()) hostHandle_ = static_cast<winsys::HWND>(v);
            } catch (const std::exception&) {
                hostHandle_ = 0;
            }
        }
        const svc::ClassRef* cls = classList_ ? classList_->Find(funcCode) : nullptr;
        if (!cls) {
            params = "不支持的功能点[" + funcCode + "]！";
            return -1;
        }
        svc::IInterface* made = cls->CreateInstance();
        if (!made) {
            params = "不支持的功能点[" + funcCode + "]！";
            return -1;
        }
        void* p = nullptr;
        made->QueryInterface(IIncomeBase::kIID, &p);
        // Gives back the reference from CreateInstance. From here the object lives on the one
        // obtained by QueryInterface, and if that failed there is nothing more to release.
        made->Release();
        if (!p) {
            params = "不支持的功能点[" + funcCode + "]！";
            return -1;
        }
        svc::Ref<IIncomeBase> controller(static_cast<IIncomeBase*>(p));
        // Gives back QueryInterface's reference, which must wait until the Ref above holds the
        // object.
        static_cast<IIncomeBase*>(p)->Release();
        // The controller has to know its window before InitIncome uses it. A controller that does
        // not derive from TIncomeBase skips this step.
        if (auto* c = dynamic_cast<TIncomeBase*>(controller.get())) c->Create(this);
        return InitIncome(funcCode, controller);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

// The base runs first, and the tip, month label and buttons are then brought into line with the
// form's current values.
void TFrmIncomeNormalBase::FormShow() {
    TFrmIncomeBase::FormShow();
    ShowItemTip();
    lbl_NY->setText(LBYF->currentText());
    UpdateButtonState();
}

void TFrmIncomeNormalBase::FormDestroy() {
    if (!goneSent_) {
        // Set before the message goes out, so a repeated or nested call skips this block.
        goneSent_ = true;
        classList_ = nullptr;
        // Only a window of this process hears that the income window went: a
        // handle from the parameter string may name any window.
        if (hostHandle_ && viewfw::FindWidgetOfHandle(hostHandle_))
            winsys::SendMessage(hostHandle_, kIncomeWindowGoneMsg, 0, 0);
    }
    TFrmIncomeBase::FormDestroy();
}

// Brings the large buttons into line with the base tool buttons and picks the right-hand controls
// for the run mode. The handlers are copies: a later change to BtnAdd->OnClick reaches btn_Add
// only at the next call.
void TFrmIncomeNormalBase::UpdateButtonState() {
    btn_Add->OnClick = BtnAdd->OnClick;
    btn_Del->OnClick = BtnDel->OnClick;
    btn_Modify->OnClick = BtnModify->OnClick;
    btn_Print->OnClick = BtnPrint->OnClick;
    // OwnEnabled is asked about the base button, not the mirrored one, so the tool button stays
    // the source of the state although its bar is hidden.
    btn_Add->setEnabled(OwnEnabled(BtnAdd));
    btn_Del->setEnabled(OwnEnabled(BtnDel));
    btn_Modify->setEnabled(OwnEnabled(BtnModify));
    btn_Print->setEnabled(OwnEnabled(BtnPrint));
    btn_Import->setEnabled(OwnEnabled(BtnImport));
    btn_Export->setEnabled(OwnEnabled(Btnexport));
    const std::string mode = viewfw::RunMode();
    lblReturn->setVisible(mode != "C4" && !viewfw::IsTavrin2Mode());
    if (viewfw::IsTavrin2Mode()) {
        const std::string item = lblBBInfo->text().toStdString();
        if (item == ManagerName(&svc::ITaxService::GetTaxZCGZXJManager) ||
            item == ManagerName(&svc::ITaxService::GetTaxXSGManager) ||
            item == ManagerName(&svc::ITaxService::GetTaxTDHYManager)) {
            // For these three items the return panel gives way to the report button. The items are
            // the same ones btnSBBBSClick maps to a report, so a change to one list needs the same
            // change in the other.
            pnl7->hide();
            btnSBBBS->show();
        }
    }
}

// Chooses the tip by comparing the shown item name with the managers' names. The empty check
// matters because ManagerName is also empty without a service, and an unset label would then match
// the first branch.
void TFrmIncomeNormalBase::ShowItemTip() {
    const std::string item = lblBBInfo->text().toStdString();
    if (!item.empty() && item == ManagerName(&svc::ITaxService::GetTaxLWBCSDManager)) {
        pnlTip->show();
        lblWXTS->setText(QStringLiteral("雇员不允许填写劳务报酬所得。"));
    } else if (!item.empty() && item == ManagerName(&svc::ITaxService::GetTaxNTYCXBCManager)) {
        pnlTip->show();
        lblWXTS->setText(QStringLiteral(
            "根据政策要求，内退一次性补偿金需与正常工薪所得合并计税，如已填正常工薪所得，请将数据改为0后再行填写本表单！"));
    } else if (!item.empty() && item == ManagerName(&svc::ITaxService::GetTaxQNYCXJJManager)) {
        pnlTip->show();
        lblWXTS->setText(QStringLiteral("当正常工资薪金减除费用为[不减除]时，全年一次性奖金收入计税不再扣除减除费用。"));
    } else {
        pnlTip->hide();
    }
}

void TFrmIncomeNormalBase::pmSDXMPopup() {
    for (QAction* a : pmSDXM->actions()) {
        a->setVisible(true);
        // A checkable action toggles itself when clicked, so the mark is set afresh for each entry
        // and not only for the current one.
        a->setChecked(SameFuncCode(EntryFuncCode(a->data().toString().toStdString()), FuncCode));
    }
}

// Opens the function behind a menu entry through the platform manager. If opening fails, the
// reason is taken from the "ExecuteMsg" value of the result string and shown.
void TFrmIncomeNormalBase::pmiSDXMClick(QAction* entry) {
    const std::string menuCode = entry ? entry->data().toString().toStdString() : std::string();
    if (menuCode.empty()) {
        if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage("当前模块没有配置功能编号，请核实！");
        return;
    }
    const std::string code = EntryFuncCode(menuCode);
    // Choosing the function that is already current does nothing, which avoids opening it again.
    if (SameFuncCode(code, viewfw::GetCurFuncCode())) return;
    std::string result;
    auto platform = globalvars::GetPlatformManager();
    if (platform && !platform->OpenFunction(0, code, result)) {
        std::string msg;
        if (auto funcs = viewfw::BaseFuncsOrNull()) msg = funcs->GetParamValue(result, "ExecuteMsg");
        if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(msg);
    }
}

void TFrmIncomeNormalBase::btn_FindClick() {
    // isHidden reports the panel's own hide state. isVisible would also be false while a parent is
    // hidden, and the toggle would then go the wrong way.
    const bool show = tbcSearchPanel->isHidden();
    tbcSearchPanel->setVisible(show);
    btn_Find->SetDown(show);
    btn_Find->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
}

void TFrmIncomeNormalBase::edtPageNumChange() {
    bool ok = false;
    const long long n = edtPageNum->text().trimmed().toLongLong(&ok);
    // 10000 itself is allowed, while 10001 brings the message and is replaced by 1000. Setting the
    // text calls this method again, and since 1000 passes the test the recursion stops there.
    if (ok && n > 10000) {
        if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage("每页最多显示10000条！");
        edtPageNum->setText(QStringLiteral("1000"));
    }
}

// Submits the report that belongs to the shown income item. The item name selects both the
// manager, which supplies the record count, and the report code passed to the platform.
void TFrmIncomeNormalBase::btnSBBBSClick() {
    svcbase::MethodTrace trace("TFrmIncomeNormalBase.btnSBBBSClick");
    try {
        const std::string item = lblBBInfo->text().toStdString();
        auto tax = svcbase::GetTaxService();
        svc::Ref<svc::ITaxItemManager> m;
        std::string report;
        if (tax && item == ManagerName(&svc::ITaxService::GetTaxZCGZXJManager)) {
            m = tax->GetTaxZCGZXJManager();
            report = "SB0603";
        } else if (tax && item == ManagerName(&svc::ITaxService::GetTaxXSGManager)) {
            m = tax->GetTaxXSGManager();
            report = "SB0636";
        } else if (tax && item == ManagerName(&svc::ITaxService::GetTaxTDHYManager)) {
            m = tax->GetTaxTDHYManager();
            report = "SB0611";
        }
        // An item without a report leaves m null and is answered with the same message as an empty
        // list. The null test must come first, since the count is read through m.
        if (!m || m->GetCurTotalRS() <= 0) {
            if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage("暂无可申报数据。");
            return;
        }
        // The list's own report goes to its submission (the declaration view).
        std::string result;
        auto platform = globalvars::GetPlatformManager();
        if (platform && !platform->ShowReportSubmit(report, result)) {
            std::string msg;
            if (auto funcs = viewfw::BaseFuncsOrNull()) msg = funcs->GetParamValue(result, "ExecuteMsg");
            if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(msg);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview::income
