// The insurance platform views' shared form: search, tabs, download,
// automatic deduction, export, print and the introduction document.
#include "subapp/views/sheafview/insure/insurance_platform_base.h"

#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/ca_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/insure/insurance_dialogs.h"
#include "subapp/views/sheafview/insure/insurance_support.h"

namespace sheafview::insure {

namespace {

constexpr int kZbxTabTagBase = 70;
const vcl::TColor kZbxTabDown = vcl::RGB(67, 130, 196);
const vcl::TColor kZbxTabUp = vcl::RGB(255, 255, 255);
const vcl::TColor kZbxTabUpFont = vcl::RGB(102, 102, 102);

// Enables the button again on every way out.
struct ZbxButtonGuard {
    viewfw::TITSSpeedButton* button;
    ~ZbxButtonGuard() { button->setEnabled(true); }
};

}  // namespace

TZbxInsuranceBase::TZbxInsuranceBase(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    resize(1100, 640);
    QWidget* top = NewPanel(pnlClient, "pnlTop", 80, vcl::alTop);
    lbl_NY = NewLabel(top, "lbl_NY", "2014年07月");
    lbl_NY->setGeometry(16, 8, 140, 24);
    lblBBInfo = NewLabel(top, "lblBBInfo", "");
    lblBBInfo->setGeometry(160, 8, 400, 24);
    lblBBInfo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    btnAutoFill = NewButton(top, "btnAutoFill", "自动扣除", 90);
    btnDownload = NewButton(top, "btnDownload", "下载保单信息", 110);
    btnExport = NewButton(top, "btnExport", "导出", 70);
    btnPrint = NewButton(top, "btnPrint", "打印", 70);
    btnQuery = NewButton(top, "btnQuery", "展开查询条件", 110);
    int x = 16;
    for (viewfw::TITSSpeedButton* b : {btnAutoFill, btnDownload, btnExport, btnPrint, btnQuery}) {
        b->move(x, 44);
        x += b->width() + 8;
    }
    btnAutoFill->OnClick = [this](QObject*) { btnAutoFillClick(); };
    btnDownload->OnClick = [this](QObject*) { btnDownloadClick(); };
    btnExport->OnClick = [this](QObject*) { btnExportClick(); };
    btnPrint->OnClick = [this](QObject*) { btnPrintClick(); };
    btnQuery->OnClick = [this](QObject*) { btnQueryClick(); };

    pnlQuery = NewPanel(pnlClient, "pnlQuery", 44, vcl::alTop);
    edtXM = new viewfw::TITSEdit(pnlQuery);
    edtXM->setObjectName(QStringLiteral("edtXM"));
    edtXM->setMaxLength(50);
    searchX_ = 16;
    AddSearchEdit(edtXM, "lblYDBF3", "姓名：");
    btnSearch = NewButton(pnlQuery, "btnSearch", "查询", 70);
    btnSearch->move(searchX_, 8);
    btnSearch->OnClick = [this](QObject*) { btnSearchClick(); };
    pnlQuery->hide();

    QWidget* tabs = NewPanel(pnlClient, "pnlTabs", 36, vcl::alTop);
    btnAll = NewButton(tabs, "btnAll", "全部", 90);
    btnDone = NewButton(tabs, "btnDone", "本月已扣除", 100);
    btnUnDone = NewButton(tabs, "btnUnDone", "本月未扣除", 100);
    x = 16;
    int tag = kZbxTabTagBase;
    for (viewfw::TITSSpeedButton* b : {btnAll, btnDone, btnUnDone}) {
        b->move(x, 4);
        b->setProperty("Tag", tag++);
        x += b->width() + 4;
    }
    pnlData = NewPanel(pnlClient, "pnlData", 300, vcl::alClient);
    imgYWZY->OnClick = [this](QObject*) { imgYWZYClick(); };
    InitTabButtons();
}

TZbxInsuranceBase::~TZbxInsuranceBase() { grid_.reset(); }

void TZbxInsuranceBase::AddSearchEdit(viewfw::TITSEdit* edit, const char* labelName, const char* caption) {
    QLabel* l = NewLabel(pnlQuery, labelName, caption);
    l->setGeometry(searchX_, 8, l->sizeHint().width(), 28);
    searchX_ += l->sizeHint().width() + 2;
    edit->setParent(pnlQuery);
    edit->setGeometry(searchX_, 8, 150, 28);
    edit->SetTabOnEnter(false);
    edit->show();
    searchX_ += 150 + 16;
    if (btnSearch) btnSearch->move(searchX_, 8);
}

void TZbxInsuranceBase::InitGrid() {
    grid_ = std::make_unique<viewfw::TVSTGridViewer>(pnlData);
    grid_->SetValueObject(new viewfw::TBusinessValueObject());
    grid_->Events.SetOnGetText([this](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text, int column,
                                      int) { GridGetText(row, text, column); });
    grid_->Options.SetSortable(true);
    grid_->Options.SetShowFooter(false);
    grid_->SetFooterHeight(0);
    grid_->Options.SetShowCheckBox(true);
    grid_->Options.SetShowSelectAll(true);
    grid_->Columns.Clear();
    viewfw::TVSTColumn* check = grid_->Columns.Add();
    check->Width = 35;
    check->Fixed = true;
    check->SortType = 3;
    for (const TColumnDef& d : Columns()) {
        viewfw::TVSTColumn* c = grid_->Columns.Add();
        c->Caption = d.caption;
        c->PropName = d.prop;
        c->Width = d.width;
        c->Fixed = d.frozen;
        c->Visible = true;
        c->ReadOnly = true;
        c->Alignment = d.amount ? 1 : 0;
        c->SortType = d.amount ? 0 : 1;
    }
    grid_->BuildGrid();
    grid_->ApplyStyle(viewfw::IsTaxManagementMode() ? 3 : 2);
    gridReady_ = true;
}

void TZbxInsuranceBase::InitTabButtons() {
    tabButtons_ = {btnAll, btnDone, btnUnDone};
    for (viewfw::TITSSpeedButton* b : tabButtons_) b->OnClick = [this, b](QObject*) { TabButtonClick(b); };
    btnAll->SetDown(true);
    stateFilter_ = 0;
}

void TZbxInsuranceBase::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    winsys::PostMessage(Handle(), kCheckDeclaredMsg, 0, 0);
    pnlRight1->show();
    for (viewfw::TITSSpeedButton* b : tabButtons_) MarkTab(b, b == btnAll);
    std::string month = CurrentMonth();
    if (auto funcs = viewfw::BaseFuncsOrNull()) month = funcs->FormatMonth(month, "yyyy年MM月");
    lbl_NY->setText(QString::fromStdString(month));
    if (!LoadData()) Tell("加载数据失败。");
}

winsys::LRESULT TZbxInsuranceBase::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCheckDeclaredMsg) {
        CheckDeclared();
        return 0;
    }
    return viewfw::Tfrm_DKDJCustomForm::WndProc(msg, wParam, lParam);
}

void TZbxInsuranceBase::CheckDeclared() {
    if (MonthLocked("SB0603", CurrentMonth())) {
        Tell(DeclaredMessage());
        btnAutoFill->setEnabled(false);
    } else {
        btnAutoFill->setEnabled(true);
    }
}

bool TZbxInsuranceBase::LoadData() {
    svcbase::MethodTrace trace(LogName() + ".LoadData");
    if (!gridReady_) return false;
    try {
        grid_->DataList.clear();
        std::vector<svc::Ref<svc::IBusinessObject>> rows;
        std::string error;
        if (LoadRows(rows, error) != 0) {
            Tell(error);
            return false;
        }
        items_ = std::move(rows);
        grid_->BeginUpdate();
        try {
            for (const auto& row : items_) grid_->DataList.push_back(row.get());
            grid_->ShowData();
        } catch (...) {
            grid_->EndUpdate();
            throw;
        }
        grid_->EndUpdate();
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + LogName() + ".LoadData]" + e.what());
        return false;
    }
}

void TZbxInsuranceBase::FilterByState(int state) {
    if (!gridReady_) return;
    stateFilter_ = state;
    grid_->BeginUpdate();
    grid_->DataList.clear();
    for (const auto& row : items_) {
        const std::string dkzt = row->GetPropTextByName("DKZT");
        if (state == 0 || (state == 1 && dkzt == "1") || (state == 2 && dkzt == "0")) grid_->DataList.push_back(row.get());
    }
    grid_->ShowData();
    grid_->EndUpdate();
}

void TZbxInsuranceBase::MarkTab(viewfw::TITSSpeedButton* b, bool pressed) {
    // The tabs paint in their own colours, not by the button's kind: the
    // tab in force is filled blue with white text, the others are white
    // with grey text.
    b->SetOwnColors(true);
    b->SetColor(pressed ? kZbxTabDown : kZbxTabUp);
    b->SetHotTrackColor(pressed ? kZbxTabDown : kZbxTabUp);
    b->SetFontColor(pressed ? kZbxTabUp : kZbxTabUpFont);
    b->update();
}

void TZbxInsuranceBase::TabButtonClick(viewfw::TITSSpeedButton* sender) {
    int state = -1;
    for (viewfw::TITSSpeedButton* b : tabButtons_) {
        const bool pressed = b == sender;
        b->SetDown(pressed);
        MarkTab(b, pressed);
        if (pressed) state = b->property("Tag").toInt() - kZbxTabTagBase;
    }
    if (state >= 0 && state <= 2) FilterByState(state);
    if (gridReady_) grid_->vstMain()->SetOffsetY(0);
}

void TZbxInsuranceBase::btnQueryClick() {
    const bool show = pnlQuery->isHidden();
    pnlQuery->setVisible(show);
    btnQuery->SetDown(show);
    btnQuery->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
    if (show) edtXM->setFocus();
}

void TZbxInsuranceBase::btnSearchClick() {
    if (!LoadData()) Tell("加载数据失败。");
    if (stateFilter_ != 0) {
        // "全部" is chosen as by a click; the load shows every row already.
        TabButtonClick(btnAll);
        stateFilter_ = 0;
    }
}

void TZbxInsuranceBase::btnDownloadClick() {
    btnDownload->setEnabled(false);
    ZbxButtonGuard guard{btnDownload};
    try {
        std::string digest;
        auto ca = globalvars::GetCAManager();
        if (ca && ca->GetCertType() == "0006") {
            std::string password;
            if (InputSBMM(password) != 1) return;
            digest = DeclarePasswordDigest(password);
            password.assign(password.size(), '\0');
        }
        auto zddk = svcbase::GetZBXZDDKManager();
        if (zddk->DownLoadSFPZInfo(digest, Kind(), nullptr) == -1) {
            Tell(zddk->GetLastError()->GetErrorMsg());
            return;
        }
        std::string error;
        const int count = DownloadPolicies(error);
        if (count < 0) {
            Tell(error);
            return;
        }
        Tell("系统已下载到" + std::to_string(count) + "位纳税人的" + InsuranceName() + "信息，您可在列表中查看。");
        if (!LoadData()) Tell("加载数据失败。");
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + LogName() + ".btnDownloadClick]" + e.what());
    }
}

void TZbxInsuranceBase::btnAutoFillClick() {
    std::vector<svc::IBusinessObject*> rows = SelectedRows();
    if (rows.empty()) {
        Tell("请选择需要自动扣除的数据项。");
        return;
    }
    std::string sdxm;
    if (!SelectAutoDeductItem(sdxm, Kind())) return;
    std::string report;
    if (Deduct(rows, sdxm, report) != 0) {
        Tell(report);
        return;
    }
    if (!LoadData()) Tell("加载数据失败。");
    FilterByState(stateFilter_);
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowResult(report, false, "关闭", "结果");
}

std::vector<svc::IBusinessObject*> TZbxInsuranceBase::SelectedRows() {
    std::vector<svc::IBusinessObject*> out;
    if (!gridReady_) return out;
    for (viewfw::TVSTNode* n : grid_->vstMain()->GetSelectedNodes())
        if (svc::IBusinessObject* row = viewfw::RowOf(n)) out.push_back(row);
    return out;
}

void TZbxInsuranceBase::btnExportClick() {
    std::vector<svc::IBusinessObject*> rows = SelectedRows();
    if (rows.empty()) {
        Tell(ExportEmptyMessage());
        return;
    }
    std::string name, code;
    try {
        auto agent = globalvars::GetKjywrInfo();
        if (agent) name = agent->GetKJYWRMC(), code = agent->GetKJYWRBM();
    } catch (const std::exception&) {
    }
    std::string file = name + "(" + code + ")_" + CurrentMonth() + "_" + InsuranceName() + "扣除信息";
    auto ui = viewfw::UIServiceOrNull();
    if (!ui || !ui->SaveFileDialog(ExportTitle(), kWorkbookFilter, "xlsx", file) || file.empty()) return;
    file = WithWorkbookExt(file);
    auto funcs = viewfw::BaseFuncsOrNull();
    if (funcs && funcs->IsFileInUse(file)) {
        Tell("\"" + BareFileName(file) + "\"文件正在被使用，请先关闭该文件，再进行本操作。");
        return;
    }
    if (funcs && !funcs->CheckSaveFile(file)) return;
    std::string error;
    if (Export(rows, file, error) == -1)
        Tell("导出失败。" + error);
    else
        Tell("导出成功");
}

void TZbxInsuranceBase::btnPrintClick() {
    std::vector<svc::IBusinessObject*> rows = SelectedRows();
    if (rows.empty()) {
        Tell(PrintEmptyMessage());
        return;
    }
    std::string error;
    if (Print(rows, error) == -1) Tell("打印失败。" + error);
}

void TZbxInsuranceBase::imgYWZYClick() {
    std::string help;
    try {
        help = globalvars::GetSubAppInfo()->GetHelpPath();
    } catch (const std::exception&) {
    }
    const std::string file = winsys::ToNativePath(winsys::JoinPath(help, IntroductionFile()));
    const std::string name = IntroductionFile().substr(0, IntroductionFile().rfind('.'));
    if (help.empty() || !winsys::FileExists(file)) {
        Tell(name + "文件不存在。");
        return;
    }
    // The desktop's program for the document opens it.
    std::string error;
    if (winsys::ShellExecute("open", file, "", "", &error) < 0) {
        // The clerk is told which file it is and where it lies, to open it
        // another way; a desktop without its document opener is named so.
        if (error.find("xdg-open") != std::string::npos)
            Tell("功能简介打开失败：本机没有安装可打开文档的查看程序，无法打开“" + IntroductionFile() +
                 "”。请安装文档查看程序后重试，或直接打开该文件：" + file);
        else
            Tell("功能简介打开失败：无法打开“" + IntroductionFile() + "”（" + file + "）。");
        svcbase::LogMessage("Tfrm_ZBXInsurance.imgIntroduceClick 功能简介打开失败：" + error);
    }
}

void TZbxInsuranceBase::GridGetText(svc::IBusinessObject* row, std::string& text, int column) {
    text.clear();
    if (!row || column <= 0) return;
    try {
        text = CellText(row, column);
    } catch (const std::exception&) {
        text = "error";
    }
}

std::string TZbxInsuranceBase::CountryName(const std::string& code) {
    try {
        return svcbase::GetGJDQCodeDict()->CodeToName(code);
    } catch (const std::exception&) {
        return code;
    }
}

std::string TZbxInsuranceBase::Amount(svc::IBusinessObject* row, const char* prop) {
    auto v = winsys::Currency::Parse(winsys::Trim(row->GetPropTextByName(prop)));
    return (v ? *v : winsys::Currency()).ToString(2);
}

}  // namespace sheafview::insure
