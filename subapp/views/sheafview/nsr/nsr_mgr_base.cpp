// The taxpayer list form: layout, start-up, loading, paging, counts, tabs.
#include "subapp/views/sheafview/nsr/nsr_mgr_base.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_declare.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "platform/vcl/controls.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/custom_hint.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"

namespace sheafview {

namespace {

constexpr int kDefaultPageSize = 1000;
constexpr int kMaxPageSize = 10000;

QLabel* NsrLabel(const QString& text, QWidget* parent, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

viewfw::TITSSpeedButton* NsrButton(const QString& caption, QWidget* parent, const char* name, int width = 80) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(caption);
    b->resize(width, 28);
    return b;
}

viewfw::TPopControl* NsrPop(const QString& caption, QWidget* parent, const char* name) {
    auto* p = new viewfw::TPopControl(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->SetText(caption);
    p->SetDefaultText(caption);
    p->resize(92, 28);
    return p;
}

// A page size typed by the user: a whole number, else nothing.
bool NsrParsePageSize(const QString& text, int& value) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok) return false;
    value = v > kMaxPageSize * 10 ? kMaxPageSize * 10 : v < -1 ? -1 : int(v);
    return true;
}

}  // namespace

// ---- TNsrTab ---------------------------------------------------------------

TNsrTab::TNsrTab(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(96, 30);
    SetStateIndex(2);
}

void TNsrTab::SetStateIndex(int state) {
    state_ = state;
    // Selected: blue text over a blue bottom line; otherwise grey.
    setStyleSheet(state == 1 ? QStringLiteral("QLabel { color: #4185F2; border-bottom: 2px solid #4185F2; }")
                             : QStringLiteral("QLabel { color: #555555; border-bottom: 2px solid transparent; }"));
}

void TNsrTab::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
}

// ---- TfrmNsrMgrBase --------------------------------------------------------

TfrmNsrMgrBase::TfrmNsrMgrBase(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frmNsrMgrBase"));
    setWindowTitle(QStringLiteral("纳税人信息管理"));
    resize(1100, 640);
    BuildToolBar();
    BuildSearchPanel();
    BuildBody();
    tmFormInit = new QTimer(this);
    tmFormInit->setObjectName(QStringLiteral("tmFormInit"));
    tmFormInit->setSingleShot(true);
    tmFormInit->setInterval(10);
    connect(tmFormInit, &QTimer::timeout, this, [this] { tmFormInitTimer(); });
    // The maximise and restore buttons redraw the list at the new size.
    for (QPushButton* b : {spToolPageMax, spToolPageForm})
        connect(b, &QPushButton::clicked, this, [this] {
            InitColumns();
            LoadData(true);
        });
}

TfrmNsrMgrBase::~TfrmNsrMgrBase() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.FormDestroy");
    try {
        grid_.reset();
        progress_ = nullptr;
        FreeNsrManager();
        viewfw::PostMainViewMessage(2);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::BuildToolBar() {
    QWidget* bar = pnlToolBar;
    lblTitle = NsrLabel(QStringLiteral("人员信息采集"), bar, "lblTitle");
    lblTitle->setFont(kit::MakeFont("微软雅黑", 11, false, true));
    btnAdd = NsrButton(QStringLiteral("添加"), bar, "btnAdd");
    btnAdd->OnClick = [this](QObject*) { AddNSR(); };
    btnModify = NsrButton(QStringLiteral("修改"), bar, "btnModify");
    btnModify->OnClick = [this](QObject*) {
        ModifyNSR();
        ShowNsrCounts();
    };
    btnDel = NsrButton(QStringLiteral("删除"), bar, "btnDel");
    btnDel->OnClick = [this](QObject*) { DeleteNSR(); };
    btnImport = NsrPop(QStringLiteral("导入"), bar, "btnImport");
    btnExport = NsrPop(QStringLiteral("导出"), bar, "btnExport");
    btnTopAdvance = NsrPop(QStringLiteral("更多操作"), bar, "btnTopAdvance");
    for (viewfw::TPopControl* p : {btnImport, btnExport, btnTopAdvance})
        p->OnPopSelect = [this](QObject*, const viewfw::TPopRec& item) { PopSelect(item); };
    btnSearch = NsrButton(QStringLiteral("展开查询条件"), bar, "btnSearch", 110);
    btnSearch->OnClick = [this](QObject*) { btnSearchClick(); };
    btnAdvance = NsrButton(QStringLiteral("高级选项"), bar, "btnAdvance");
    btnAdvance->hide();

    // The menus behind the drop-down buttons; an entry clicks the item of
    // its name.
    auto action = [this](QMenu* menu, const char* caption, const char* name, std::function<void()> run) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run] { run(); });
        actions_[name] = a;
        return a;
    };
    pmImport = new QMenu(this);
    pmImport->setObjectName(QStringLiteral("pmImport"));
    N_ImportFile = action(pmImport, "导入文件", "N_ImportFile", [this] { DoImport(); });
    N_ModuleDownload = action(pmImport, "模板下载", "N_ModuleDownload", [this] {
        std::string help;
        try {
            help = globalvars::GetSubAppInfo()->GetHelpPath();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TfrmNsrMgrBase.DownloadTemplate]") + e.what());
        }
        DownloadTemplate(help + "zy\\人员信息.xlsx");
    });
    pmExport = new QMenu(this);
    pmExport->setObjectName(QStringLiteral("pmExport"));
    DoExportSelected = action(pmExport, "选中人员", "DoExportSelected", [this] { ExportSelected(); });
    DoExportAll = action(pmExport, "全部人员", "DoExportAll", [this] { ExportAll(); });
    pmAdvance = new QMenu(this);
    pmAdvance->setObjectName(QStringLiteral("pmAdvance"));
    miModify = action(pmAdvance, "修改", "miModify", [this] {
        ModifyNSR();
        ShowNsrCounts();
    });
    miDel = action(pmAdvance, "删除", "miDel", [this] { DeleteNSR(); });
    N6 = action(pmAdvance, "批量修改", "N6", [this] {
        BatchModify();
        ShowNsrCounts();
    });
    N12 = action(pmAdvance, "查询已复制人员", "N12", [this] { QueryNsrByClipboard(); });
    CustomShowCol = action(pmAdvance, "自定义显示列", "CustomShowCol", [this] { CustomShowColClick(); });
    HideUnNomalNSR = action(pmAdvance, "隐藏离职人员", "HideUnNomalNSR", [this] { HideUnNomalNSRClick(); });
    ShowUnNomalNSR = action(pmAdvance, "显示离职人员", "ShowUnNomalNSR", [this] { ShowUnNomalNSRClick(); });
    NYCSFZ = action(pmAdvance, "异常身份证处理", "NYCSFZ", [this] { NYCSFZClick(); });
    NChangeZZHM = action(pmAdvance, "更换纳税人证照号码", "NChangeZZHM", [this] { ChangeZZHMClick(); });
    LayoutToolBar();
}

void TfrmNsrMgrBase::LayoutToolBar() {
    int x = 12;
    const int y = (pnlToolBar->height() - 28) / 2 > 0 ? (pnlToolBar->height() - 28) / 2 : 4;
    lblTitle->setGeometry(x, y, 110, 28);
    x += 118;
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnModify, btnDel, btnImport, btnExport, btnTopAdvance,
                                                      btnSearch, btnAdvance}) {
        if (w->isHidden()) continue;
        w->move(x, y);
        x += w->width() + 8;
    }
}

void TfrmNsrMgrBase::BuildBody() {
    QWidget* client = pnlClient;
    // Tabs of the list kinds, with the panel beside them.
    pnlMenu = new kit::TPlovaPanel(client);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->resize(client->width(), 34);
    vcl::SetAlign(pnlMenu, vcl::alTop);
    btnChinese = new TNsrTab(QStringLiteral("境内人员"), pnlMenu);
    btnChinese->setObjectName(QStringLiteral("btnChinese"));
    btnChinese->move(12, 2);
    btnChinese->OnClick = [this](QObject*) { btnChineseClick(); };
    btnForeigner = new TNsrTab(QStringLiteral("境外人员"), pnlMenu);
    btnForeigner->setObjectName(QStringLiteral("btnForeigner"));
    btnForeigner->move(112, 2);
    btnForeigner->OnClick = [this](QObject*) { btnForeignerClick(); };
    btnChinese->SetStateIndex(1);
    pnlMenuRight = new kit::TPlovaPanel(pnlMenu);
    pnlMenuRight->setObjectName(QStringLiteral("pnlMenuRight"));
    pnlMenuRight->hide();

    // Counts of the month and the month itself.
    pnlCount = new kit::TPlovaPanel(client);
    pnlCount->setObjectName(QStringLiteral("pnlCount"));
    pnlCount->resize(client->width(), 30);
    vcl::SetAlign(pnlCount, vcl::alTop);
    img1 = NsrLabel(QString(), pnlCount, "img1");
    img1->setGeometry(12, 7, 16, 16);
    imgRYXD = NsrLabel(QString(), pnlCount, "imgRYXD");
    imgRYXD->hide();
    lblSDYF = NsrLabel(QString(), pnlCount, "lblSDYF");
    lblSDYF->setGeometry(32, 5, 96, 20);
    // Each count: its caption, the number and " 人".
    struct Count {
        QLabel*& caption;
        QLabel*& number;
        const char *text, *captionName, *numberName, *unitName;
        int x, width;
    } counts[] = {{lbl1, lblZRS, "总人数：", "lbl1", "lblZRS", "lbl2", 136, 56},
                  {lbl6, lblBYZJ, "本月新增：", "lbl6", "lblBYZJ", "lbl7", 270, 70},
                  {lbl10, lblFZCZT, "本月减少：", "lbl10", "lblFZCZT", "lbl11", 418, 70}};
    for (Count& c : counts) {
        c.caption = NsrLabel(QString::fromUtf8(c.text), pnlCount, c.captionName);
        c.caption->setGeometry(c.x, 5, c.width, 20);
        c.number = NsrLabel(QStringLiteral("0"), pnlCount, c.numberName);
        c.number->setGeometry(c.x + c.width, 5, 44, 20);
        NsrLabel(QStringLiteral(" 人"), pnlCount, c.unitName)->setGeometry(c.x + c.width + 44, 5, 24, 20);
    }
    lbl1->setToolTip(QStringLiteral("总人数是指在职的境内人员和境外人员的合计人数，不包括离职（非正常）人员"));
    lblWXTS = NsrLabel(QString(), pnlCount, "lblWXTS");
    lblWXTS->setStyleSheet(QStringLiteral("color: #E46C0A;"));
    lblWXTS->setGeometry(566, 5, 700, 20);
    lblWXTS->setWordWrap(true);
    pnlCount->installEventFilter(this);

    // The paging bar.
    pnlPage = new kit::TPlovaPanel(client);
    pnlPage->setObjectName(QStringLiteral("pnlPage"));
    pnlPage->resize(client->width(), 40);
    vcl::SetAlign(pnlPage, vcl::alBottom);
    btnSBBBS = NsrLabel(QStringLiteral("去填写扣缴所得税报告表 >>"), pnlPage, "btnSBBBS");
    btnSBBBS->setStyleSheet(QStringLiteral("color: #4185F2;"));
    btnSBBBS->setCursor(Qt::PointingHandCursor);
    btnSBBBS->setGeometry(12, 10, 190, 20);
    btnSBBBS->installEventFilter(this);
    btnPagePre = NsrButton(QStringLiteral("<"), pnlPage, "btnPagePre", 28);
    btnPagePre->setGeometry(220, 6, 28, 28);
    btnPagePre->OnClick = [this](QObject*) { PreviousPage(); };
    lblPageInfo = NsrLabel(QStringLiteral("0/0"), pnlPage, "lblPageInfo");
    lblPageInfo->setAlignment(Qt::AlignCenter);
    lblPageInfo->setGeometry(252, 10, 70, 20);
    btnPageNext = NsrButton(QStringLiteral(">"), pnlPage, "btnPageNext", 28);
    btnPageNext->setGeometry(326, 6, 28, 28);
    btnPageNext->OnClick = [this](QObject*) { NextPage(); };
    lblPageRecCount = NsrLabel(QStringLiteral("共0条记录"), pnlPage, "lblPageRecCount");
    lblPageRecCount->setGeometry(364, 10, 110, 20);
    auto* lblPerPage = NsrLabel(QStringLiteral("每页"), pnlPage, "lblPerPage");
    lblPerPage->setGeometry(480, 10, 30, 20);
    edtPageNum = new viewfw::TITSEdit(pnlPage);
    edtPageNum->setObjectName(QStringLiteral("edtPageNum"));
    edtPageNum->setGeometry(512, 7, 60, 26);
    connect(edtPageNum, &QLineEdit::textEdited, this, [this] { edtPageNumChange(); });
    connect(edtPageNum, &QLineEdit::returnPressed, this, [this] { btnPageNumClick(); });
    edtPageNum->SetTabOnEnter(false);
    auto* lblItems = NsrLabel(QStringLiteral("条"), pnlPage, "lblItems");
    lblItems->setGeometry(576, 10, 16, 20);
    btnPageNum = NsrButton(QStringLiteral("确定"), pnlPage, "btnPageNum", 56);
    btnPageNum->setGeometry(598, 6, 56, 28);
    btnPageNum->OnClick = [this](QObject*) { btnPageNumClick(); };

    // The grid fills what is left.
    pnlGrid = new kit::TPlovaPanel(client);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    vcl::SetAlign(pnlGrid, vcl::alClient);
}

void TfrmNsrMgrBase::CreateView() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.FormCreate");
    try {
        InitNsrManager();
        viewfw::TCustomHint::SetAppHintClass(true);
        CreateGrid(pnlGrid);
        if (manager_) manager_->GetQueryCondition()->SetSFJWRY(0);
        btnChinese->SetStateIndex(1);
        btnForeigner->SetStateIndex(2);
        if (auto modes = svcbase::GetReportFillModeManager(); modes && modes->GetFillMode() == 1) pnlMenu->hide();
        titles_ = GetViewTitles();
        setWindowTitle(QString::fromStdString(titles_.view));
        imgRYXD->hide();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::FreeNsrManager() { manager_ = nullptr; }

TfrmNsrMgrBase::TViewTitles TfrmNsrMgrBase::GetViewTitles() {
    return {"纳税人信息管理", "导入纳税人信息", "导出纳税人信息"};
}

svc::Ref<svc::INsrItems> TfrmNsrMgrBase::QueryItems() {
    return manager_ ? manager_->GetExtraNsrItems() : svc::Ref<svc::INsrItems>();
}

svc::IProgressView* TfrmNsrMgrBase::HostProgress() {
    if (auto ui = viewfw::UIServiceOrNull()) progress_ = ui->GetProgressView();
    return progress_.get();
}

void TfrmNsrMgrBase::Tell(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

bool TfrmNsrMgrBase::Ask(const std::string& text) {
    auto ui = viewfw::UIServiceOrNull();
    if (!ui) return false;
    const int answer = ui->ShowQuestion(text, svc::kQuestionYesNo);
    return answer == svc::kAnswerYes || answer == svc::kAnswerOK;
}

// ---- start-up -------------------------------------------------------------------

void TfrmNsrMgrBase::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // The base hides the help panel at every showing (the host embedding
    // the view shows it again): the started view keeps its panel.
    if (startedUp_) {
        pnlRight1->setVisible(rightPanel_);
        return;
    }
    startedUp_ = true;
    std::string message;
    bool closeForm = false;
    InitForm(message, closeForm);
    if (!message.empty()) Tell(message);
    if (closeForm) QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TfrmNsrMgrBase::InitForm(std::string& message, bool& closeForm) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.InitForm");
    message.clear();
    closeForm = false;
    try {
        const bool hide = globalvars::GetUserConfig()->GetHideNsr();
        ShowUnNomalNSR->setVisible(hide);
        HideUnNomalNSR->setVisible(!hide);
        N12->setVisible(false);
        N6->setVisible(true);
        BuildPopMenus();
        InitControlsValue();
        auto funcs = globalvars::GetBaseFuncs();
        lblSDYF->setText(QString::fromStdString(funcs->FormatYM(globalvars::GetSBInfo()->GetSDYF(), "yyyy年MM月")));
        if (!manager_) {
            message = "创建纳税人管理接口失败！";
            return;
        }
        auto ui = globalvars::GetUIService();
        if (manager_->Init(0, ui ? ui->GetProgressView().get() : nullptr) != 0) {
            message = manager_->GetLastError()->GetErrorMsg();
            return;
        }
        InitColumns();
        if (viewfw::IsTavrin2Mode()) {
            for (QWidget* w : {static_cast<QWidget*>(chbBYWSR), static_cast<QWidget*>(chbBYWSK),
                               static_cast<QWidget*>(chbSYWSR), static_cast<QWidget*>(chbSYWSK)})
                w->show();
            LayoutSearchPanel();
        }
        rightPanel_ = true;
        pnlRight1->show();
        tmFormInit->start();
        ApplyCountPanelStyle();
    } catch (const std::exception& e) {
        message = e.what();
        closeForm = true;
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::tmFormInitTimer() {
    tmFormInit->stop();
    std::string area;
    try {
        area = globalvars::GetPlatformManager()->GetCurrentXZQHDM();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrMgrBase.tmFormInitTimer]") + e.what());
    }
    auto begins = [&](const char* prefix) { return area.rfind(prefix, 0) == 0; };
    if (((begins("44") && !begins("4403")) || begins("62") || begins("50")) && manager_ &&
        manager_->GetCurSdyfNsrCount() == 0)
        ShowDownLoadSbxx();
    DoOnTimeShowView();
}

void TfrmNsrMgrBase::DoOnTimeShowView() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.DoOnTimeShowView");
    setEnabled(false);
    try {
        if (auto dict = svcbase::GetJZDZCodeDict()) (void)dict->GetProvinceNameList();
        if (auto params = svcbase::GetXTCSCodeDict(); params && params->GetNRByCode("GZ_SFYZCXKG") == "Y")
            GetIdentityVerifyResult();
        LoadData(true);
        ShowGNSMView(true);
        ShowRYDJTips();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    setEnabled(true);
    // Enabling the form enables its controls again: the list's own states
    // come back on top.
    UpdateActionStates();
}

void TfrmNsrMgrBase::GetIdentityVerifyResult() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.GetIdentityVerifyResult");
    try {
        auto user = globalvars::GetUserConfig();
        auto agent = globalvars::GetKjywrInfo();
        if (!user || !agent || !manager_) return;
        const std::string key = std::to_string(agent->GetKJYWRID());
        const std::string last = user->ReadUserValue("GetIdentityVerifyResult", key, "");
        if (!last.empty()) {
            const double when = svcbase::StrToDateTimeDefEx(last, svcbase::kMinDateTime);
            // At most once a day, whichever way the clock was set.
            if (when != svcbase::kMinDateTime && std::fabs(svcbase::Now() - when) < 1.0) return;
        }
        svc::Ref<svc::INsrItems> pending = manager_->NewNsrItems();
        svc::Ref<svc::INsrItems> all = manager_->GetNsrItems();
        for (int i = 0; i < all->GetCount(); ++i) {
            svc::Ref<svc::INsrItem> person = all->GetNsrItem(i);
            if (!person || person->GetPropTextByName("RZZT") != "1") continue;
            svc::Ref<svc::INsrItem> copy = manager_->NewNsrItem();
            copy->AssignFrom(person.get());
            pending->AddNsr(copy.get());
            QCoreApplication::processEvents();
        }
        // Nobody in verification: nothing to ask, and no empty message to show.
        if (auto declare = svc::QueryIntf<svc::ITaxNsrDeclare>(manager_);
            declare && pending->GetCount() > 0 && declare->GetIdentityVerifyResult(pending.get(), HostProgress()) != 0)
            Tell(manager_->GetLastError()->GetErrorMsg());
        user->WriteUserValue("GetIdentityVerifyResult", key,
                             svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", svcbase::Now()));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::ShowRYDJTips() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.ShowRYDJTips");
    try {
        auto user = globalvars::GetUserConfig();
        auto agent = globalvars::GetKjywrInfo();
        if (!user || !agent || !manager_) return;
        const std::string key = "IsShowRYDJTips" + std::to_string(agent->GetKJYWRID());
        if (!user->ReadUserValue("ShowRYDJTips", key, "").empty()) return;
        svc::Ref<svc::INsrItems> all = manager_->GetNsrItems();
        bool found = false;
        for (int i = 0; i < all->GetCount() && !found; ++i) {
            svc::Ref<svc::INsrItem> p = all->GetNsrItem(i);
            found = p && p->GetPropTextByName("RZZT") == "3" && p->GetNSRZT() == 0;
        }
        if (!found) return;
        bool ticked = false;
        if (auto ui = viewfw::UIServiceOrNull())
            ui->ShowMessageWithCheck(
                "当前存在“身份验证状态”为“验证不通过”的人员，请及时修正身份信息，并重新报送登记。", ticked,
                "不再提示");
        if (ticked) user->WriteUserValue("ShowRYDJTips", key, "1");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- loading and paging ---------------------------------------------------------

void TfrmNsrMgrBase::LoadData(bool withProgress) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.LoadData");
    try {
        if (!manager_) return;
        const QDate from = dtGXSJ_Q->Text().trimmed().isEmpty() ? QDate() : dtGXSJ_Q->Date();
        const QDate to = dtGXSJ_Z->Text().trimmed().isEmpty() ? QDate() : dtGXSJ_Z->Date();
        if (from.isValid() && to.isValid() && from > to) {
            Tell("[更新时间]起始日期不能大于终止日期。");
            return;
        }
        svc::IProgressView* progress = withProgress ? HostProgress() : nullptr;
        BuildQueryCondition();
        if (manager_->LoadObjects(QueryItems().get(), true, manager_->GetQueryCondition().get(), progress) != 0)
            trace.Fail(manager_->GetLastError()->GetErrorMsg());
        UpdateActionStates();
        ShowGridData(true, false);
        ScrollGridLeft();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::ShowGridData(bool toFirstPage, bool sorted) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.ShowGridData");
    if (!grid_ || !manager_) return;
    grid_->BeginUpdate();
    try {
        int size = kDefaultPageSize;
        if (auto dkdj = svcbase::GetDKDJManager()) size = dkdj->GetPageSize();
        if (size <= 0) size = kDefaultPageSize;
        edtPageNum->setText(QString::number(size));
        RefrashPageInfo(toFirstPage);
        grid_->DataList.clear();
        svc::Ref<svc::INsrItems> page = manager_->GetPageNsrItems();
        if (page && sorted) ApplySort(page.get());
        for (int i = 0; page && i < page->GetCount(); ++i)
            if (svc::Ref<svc::INsrItem> person = page->GetNsrItem(i)) grid_->DataList.push_back(person.get());
        grid_->ShowData();
        ShowNsrCounts();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    grid_->EndUpdate();
}

void TfrmNsrMgrBase::RefrashPageInfo(bool toFirstPage) {
    if (!manager_) return;
    svc::Ref<svc::INsrPageInfo> info = manager_->GetPageInfo();
    if (!info) return;
    if (toFirstPage) info->SetPageIndex(1);
    lblPageInfo->setText(QStringLiteral("%1/%2").arg(info->GetPageIndex()).arg(info->GetPageCount()));
    svc::Ref<svc::INsrItems> all = QueryItems();
    lblPageRecCount->setText(QStringLiteral("共%1条记录").arg(all ? all->GetCount() : 0));
}

void TfrmNsrMgrBase::NextPage() {
    if (!manager_ || !manager_->GetPageInfo()) return;
    manager_->GetPageInfo()->NextPage();
    ShowGridData(false, false);
}

void TfrmNsrMgrBase::PreviousPage() {
    if (!manager_ || !manager_->GetPageInfo()) return;
    manager_->GetPageInfo()->PriorPage();
    ShowGridData(false, false);
}

void TfrmNsrMgrBase::btnPageNumClick() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.btnPageNumClick");
    try {
        int size = 0;
        if (!NsrParsePageSize(edtPageNum->text(), size) || size <= 0) size = kDefaultPageSize;
        if (size > kMaxPageSize) size = kDefaultPageSize;
        if (auto dkdj = svcbase::GetDKDJManager()) dkdj->SetPageSize(size);
        if (manager_ && manager_->GetPageInfo()) manager_->GetPageInfo()->SetPageSize(size);
        ShowGridData(true, false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::edtPageNumChange() {
    // Letters are left as typed ("确定" then gives the default); only a
    // number past the limit is refused here.
    int size = 0;
    if (!NsrParsePageSize(edtPageNum->text(), size) || size <= kMaxPageSize) return;
    Tell("每页最多显示10000条！");
    edtPageNum->setText(QString::number(kDefaultPageSize));
}

void TfrmNsrMgrBase::ShowNsrCounts() {
    if (!manager_) return;
    lblZRS->setText(QString::number(manager_->GetCurSdyfNsrCount() + manager_->GetCurSdyfFGYCount()));
    lblBYZJ->setText(QString::number(manager_->GetCurSdyfNewIncNsrCount()));
    lblFZCZT->setText(QString::number(manager_->GetCurSdyfDecNsrCount()));
}

void TfrmNsrMgrBase::UpdateActionStates() {
    svc::Ref<svc::INsrItems> all = QueryItems();
    const bool any = all && all->GetCount() > 0;
    btnDel->setEnabled(any);
    btnExport->setEnabled(any);
    btnModify->setEnabled(any);
    miDel->setEnabled(any);
    miModify->setEnabled(any);
    for (const char* name : {"miDel", "miModify"})
        if (viewfw::TPopRec* rec = PopRecord(name)) rec->Enabled = any;
}

void TfrmNsrMgrBase::ApplyCountPanelStyle() {
    if (!viewfw::IsTaxManagementMode() && !viewfw::IsTavrin2Mode()) return;
    img1->setProperty("StateIndex", 2);
    // TColor 0x4982AC and 0xD8F2FF are blue-green-red.
    const QString style = QStringLiteral("color: #AC8249; background-color: #FFF2D8;");
    for (QLabel* l : {lbl1, lbl6, lbl10, lblZRS, lblBYZJ, lblFZCZT}) l->setStyleSheet(style);
}

// ---- tabs -------------------------------------------------------------------------

void TfrmNsrMgrBase::btnChineseClick() {
    btnChinese->SetStateIndex(1);
    btnForeigner->SetStateIndex(2);
    if (manager_) manager_->GetQueryCondition()->SetSFJWRY(0);
    listKind_ = 0;
    InitControlsValue();
    InitColumns();
    LoadData(false);
}

void TfrmNsrMgrBase::btnForeignerClick() {
    btnForeigner->SetStateIndex(1);
    btnChinese->SetStateIndex(2);
    if (manager_) manager_->GetQueryCondition()->SetSFJWRY(1);
    listKind_ = 1;
    InitControlsValue();
    InitColumns();
    LoadData(false);
}

// ---- window ----------------------------------------------------------------------

void TfrmNsrMgrBase::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    LayoutToolBar();
    if (grid_ && grid_->vstMain()) grid_->vstMain()->update();
}

void TfrmNsrMgrBase::closeEvent(QCloseEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::closeEvent(e);
    viewfw::TCustomHint::SetAppHintClass(false);
}

void TfrmNsrMgrBase::LayoutTip() {
    // The tip follows the counts on their line when it fits there, else it
    // takes a line of its own under them, wrapped at the view's edge.
    constexpr int kTipLeft = 566, kLineHeight = 30;
    const int room = pnlCount->width() - kTipLeft - 8;
    const int needed = lblWXTS->fontMetrics().horizontalAdvance(lblWXTS->text());
    int height = kLineHeight;
    if (lblWXTS->text().isEmpty() || needed <= room) {
        lblWXTS->setGeometry(kTipLeft, 5, std::max(room, 0), 20);
    } else {
        const int width = std::max(pnlCount->width() - 40, 100);
        const int tip = std::max(20, lblWXTS->heightForWidth(width));
        lblWXTS->setGeometry(32, kLineHeight - 2, width, tip);
        height = kLineHeight - 2 + tip + 4;
    }
    if (pnlCount->height() != height) {
        pnlCount->resize(pnlCount->width(), height);
        // The panels aligned under it move with it.
        if (pnlCount->parentWidget()) QCoreApplication::postEvent(pnlCount->parentWidget(), new QEvent(QEvent::LayoutRequest));
    }
}

bool TfrmNsrMgrBase::eventFilter(QObject* o, QEvent* e) {
    if (o == pnlSearchArea && e->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(e)->size().width() != static_cast<QResizeEvent*>(e)->oldSize().width())
        LayoutSearchPanel();
    if (o == pnlCount && e->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(e)->size().width() != static_cast<QResizeEvent*>(e)->oldSize().width())
        LayoutTip();
    if (o == btnSBBBS && e->type() == QEvent::MouseButtonRelease) {
        btnSBBBSClick();
        return true;
    }
    if (grid_ && o == grid_->vstMain() && e->type() == QEvent::MouseMove)
        GridMouseMove(static_cast<QMouseEvent*>(e)->position().toPoint());
    if (o == img3 && e->type() == QEvent::MouseButtonRelease) {
        edtGJ->setFocus();
        return true;
    }
    if (e->type() == QEvent::KeyPress && (o == edtGJ || o == lstNsr) &&
        NationalityKey(this, o, static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::ApplicationActivate)
        WatchNationalityList(QCursor::pos());
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(o, e);
}

winsys::LRESULT TfrmNsrMgrBase::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloseQueryMsg) {
        CloseQuery(reinterpret_cast<TCloseQueryRec*>(lParam));
        return 1;
    }
    return viewfw::Tfrm_DKDJCustomForm::WndProc(msg, wParam, lParam);
}

void TfrmNsrMgrBase::CloseQuery(TCloseQueryRec* rec) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.CloseQuery");
    try {
        if (!globalvars::GetSysConfig()->GetIsCqwjr()) return;
        auto vouchers = svcbase::GetCqwjrPzxxManager();
        if (!vouchers || vouchers->CheckPzxx(nullptr) != -1) return;
        auto ui = viewfw::UIServiceOrNull();
        if (!ui) return;
        const int pressed =
            ui->ShowResult(vouchers->GetLastError()->GetErrorMsg(), false, "保存提示;马上更正;暂不更正", "结果");
        if (!rec) return;
        if (pressed == 2) {
            rec->CanClose = false;
            const std::string code = globalvars::GetSubAppInfo()->GetCode() + "101-01-00-00-00";
            rec->FuncCode = QString::fromStdString(code).toStdU16String();
        } else {
            rec->CanClose = true;
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview
