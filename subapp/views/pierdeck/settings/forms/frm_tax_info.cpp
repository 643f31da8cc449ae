/*
 * Shows when each kind of tax information was updated and runs the update by download or file
 * import. The constructor builds the widgets, obtains the manager, and then calls ShowColumns and
 * LoadInitData, in that order. Both tool buttons end in DoSave, which differs only by mode; a
 * successful update fills rows_, and RefreshGrid redraws the table from it. Until then rows_ is
 * empty, so the first load yields only blank lines, as many as the manager's list has entries.
 */
#include "subapp/views/pierdeck/settings/forms/frm_tax_info.h"

#include <QHeaderView>

#include "contracts/services/ca_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/pierdeck/forms/startup_notice_forms.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"

namespace pierdeck {

namespace {

// The import position lies 32 pixels lower, the height of the file panel: 35 + 32 = 67. The grid
// keeps its height and only moves.
constexpr int kGridTopDownload = 35, kGridTopImport = 67, kGridHeight = 335;

}  // namespace

// A host without updateCompany, such as the default argument, counts as not given and is replaced
// by DefaultTaxInfoHost(). A caller that passes its own host must therefore set at least that
// member.
Tfrm_TaxInfoMgr::Tfrm_TaxInfoMgr(QWidget* owner, settings::TaxInfoHost host)
    : viewfw::Tfrm_DKDJCustomForm(owner),
      host_(host.updateCompany ? std::move(host) : settings::DefaultTaxInfoHost()),
      values_(new settings::TRevenueValueObject()) {
    svcbase::MethodTrace trace("Tfrm_ConfigInfoMgr.InitForm");
    setObjectName(QStringLiteral("frm_TaxInfoMgr"));
    resize(559, 465);
    setStyleSheet(QStringLiteral("#frm_TaxInfoMgr { background: white; }"));
    btnSave = MakeToolButton(this, "btnSave", "导入");
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnDownLoad = MakeToolButton(this, "btnDownLoad", "下载");
    btnDownLoad->move(96, kToolButtonTop);
    btnDownLoad->OnClick = [this](QObject*) { btnDownLoadClick(); };

    QWidget* c = pnlClient;
    pnlDownload = new kit::TPlovaPanel(c);
    pnlDownload->setObjectName(QStringLiteral("pnlDownload"));
    pnlDownload->setGeometry(0, 0, 540, 30);
    rbnDownload = new QRadioButton(QStringLiteral("网络下载"), pnlDownload);
    rbnDownload->setObjectName(QStringLiteral("rbnDownload"));
    rbnDownload->setGeometry(16, 4, 120, 22);
    rbnDownload->setChecked(true);
    rbnMediumImp = new QRadioButton(QStringLiteral("介质导入"), pnlDownload);
    rbnMediumImp->setObjectName(QStringLiteral("rbnMediumImp"));
    rbnMediumImp->setGeometry(140, 4, 120, 22);
    // This panel and the file panel share the same place at the top. The radio buttons only move
    // the grid; the update mode comes from the tool button pressed.
    pnlDownload->hide();
    connect(rbnDownload, &QRadioButton::clicked, this, [this] { rbnDownloadClick(); });
    connect(rbnMediumImp, &QRadioButton::clicked, this, [this] { rbnMediumImpClick(); });

    pnlFile = new kit::TPlovaPanel(c);
    pnlFile->setObjectName(QStringLiteral("pnlFile"));
    pnlFile->setGeometry(0, 0, 540, 32);
    auto* label = new QLabel(QStringLiteral("请选择导入文件："), pnlFile);
    label->setGeometry(16, 4, 110, 24);
    edtPZBFileName = new QLineEdit(pnlFile);
    edtPZBFileName->setObjectName(QStringLiteral("edtPZBFileName"));
    edtPZBFileName->setGeometry(130, 4, 300, 24);
    edtPZBFileName->setReadOnly(true);
    sBtnSelectPzbFile = new QPushButton(QStringLiteral("选择"), pnlFile);
    sBtnSelectPzbFile->setObjectName(QStringLiteral("sBtnSelectPzbFile"));
    sBtnSelectPzbFile->setGeometry(436, 3, 64, 26);
    connect(sBtnSelectPzbFile, &QPushButton::clicked, this, [this] { sBtnSelectPzbFileClick(); });

    VSTGrid = new QTableWidget(c);
    VSTGrid->setObjectName(QStringLiteral("VSTGrid"));
    VSTGrid->setGeometry(0, kGridTopDownload, 540, kGridHeight);
    VSTGrid->verticalHeader()->hide();
    VSTGrid->verticalHeader()->setDefaultSectionSize(30);
    VSTGrid->horizontalHeader()->setFixedHeight(30);
    VSTGrid->horizontalHeader()->setSectionsMovable(false);
    VSTGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VSTGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The header in the tool bar's colour with a raised edge below and right.
    VSTGrid->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #eef3f9; border: 0; border-right: 1px solid #a0a0a0;"
        " border-bottom: 1px solid #a0a0a0; padding-left: 4px; }"));

    auto platform = globalvars::GetPlatformManager();
    // rfind with position 0 is a prefix test: a code of "310000" matches, while "113100" does not,
    // although it contains the same digits.
    setWindowTitle(platform && platform->GetCurrentXZQHDM().rfind("31", 0) == 0 ? QStringLiteral("申报设置")
                                                                                 : QStringLiteral("设置中心"));
    // Must be set before LoadInitData, which shows an empty grid when there is no manager.
    // ShowColumns also has to run first, because RefreshGrid puts its items into columns that must
    // already exist.
    manager_ = svcbase::GetDKDJManager();
    ShowColumns();
    LoadInitData();
    btnDownLoad->setFocus();
}

Tfrm_TaxInfoMgr::~Tfrm_TaxInfoMgr() = default;

void Tfrm_TaxInfoMgr::ShowColumns() {
    svcbase::MethodTrace trace("Tfrm_ConfigInfoMgr.ShowColumns");
    // Column 0 is hidden but still counted, so the visible texts sit at indexes 1 to 3, in line
    // with the order used in RefreshGrid.
    const struct {
        const char* caption;
        int width;
        bool visible;
    } columns[] = {{"", 50, false}, {"项目名称", 180, true}, {"原更新时间", 170, true}, {"最新更新时间", 170, true}};
    VSTGrid->setColumnCount(4);
    for (int i = 0; i < 4; ++i) {
        auto* head = new QTableWidgetItem(QString::fromUtf8(columns[i].caption));
        head->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        VSTGrid->setHorizontalHeaderItem(i, head);
        VSTGrid->setColumnWidth(i, columns[i].width);
        VSTGrid->setColumnHidden(i, !columns[i].visible);
    }
    VSTGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void Tfrm_TaxInfoMgr::LoadInitData() {
    svcbase::MethodTrace trace("Tfrm_ConfigInfoMgr.LoadInitData");
    if (!manager_) return RefreshGrid(0);
    infos_ = manager_->NewRevenueInfos();
    auto ui = globalvars::GetUIService();
    if (ui) ui->ShowWaitView("正在获取税务局信息，请稍等");
    // A standard exception is logged and not passed on, so the wait view is still taken down and
    // the page still opens.
    try {
        if (infos_) manager_->LoadRevenueInfos(infos_.get(), true, "");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_ConfigInfoMgr.LoadInitData]") + e.what());
    }
    if (ui) ui->HideWaitView();
    // Only the number of entries is taken from the list here. The manager's last error is checked
    // afterwards even if the load threw, and is shown when it has a text.
    RefreshGrid(infos_ ? infos_->GetCount() : 0);
    if (auto error = manager_->GetLastError(); error && !error->GetErrorMsg().empty())
        viewfw::ShowErrorInfo("结果显示", error.get(), "关闭");
}

void Tfrm_TaxInfoMgr::RefreshGrid(int rowCount) {
    VSTGrid->setRowCount(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        // A row beyond rows_ gets a null pointer and therefore empty texts. With rows_ empty and a
        // rowCount of 3, three lines appear whose visible cells are blank.
        const settings::RevenueRow* row = r < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(r)] : nullptr;
        const QString texts[] = {QString::number(r + 1), row ? QString::fromStdString(row->name) : QString(),
                                 row ? QString::fromStdString(row->previous) : QString(),
                                 row ? QString::fromStdString(row->latest) : QString()};
        for (int col = 0; col < 4; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refreshing
            // repeatedly does not pile up items.
            VSTGrid->setItem(r, col, item);
        }
    }
}

void Tfrm_TaxInfoMgr::sBtnSelectPzbFileClick() {
    auto ca = globalvars::GetCAManager();
    if (!ca) return;
    std::string path, shown, message;
    const bool ok = ca->SelectRevenueFile(path, shown, message);
    // A message is shown whether or not a file was chosen. On failure the method then returns, so
    // the earlier choice stays in force.
    if (!message.empty()) SettingsSay(message);
    if (!ok) return;
    // The field shows the display text, while the import reads file_. Changing the field alone
    // would have no effect on what is imported.
    edtPZBFileName->setText(QString::fromStdString(shown));
    file_ = path;
}

void Tfrm_TaxInfoMgr::rbnDownloadClick() {
    VSTGrid->setGeometry(VSTGrid->x(), kGridTopDownload, VSTGrid->width(), kGridHeight);
}

void Tfrm_TaxInfoMgr::rbnMediumImpClick() {
    VSTGrid->setGeometry(VSTGrid->x(), kGridTopImport, VSTGrid->width(), kGridHeight);
}

// Mode 1 downloads and any other value imports. Only the import needs a file, so a download
// ignores whatever was chosen before.
void Tfrm_TaxInfoMgr::DoSave(int mode) {
    const bool download = mode == 1;
    std::string file;
    if (!download) {
        const settings::ImportFile f = settings::CheckImportFile(file_);
        // An empty file name is the sign of refusal, and the update is not started.
        if (f.file.empty()) return SettingsSay(f.message);
        file = f.file;
    }
    auto agent = globalvars::GetKjywrInfo();
    const settings::TaxInfoUpdate r = settings::UpdateTaxInfo(agent.get(), download, file, host_);
    // On failure rows_ and the grid keep the times they had, and only the message at the end is
    // shown.
    if (r.ok) {
        auto ui = globalvars::GetUIService();
        auto progress = ui ? ui->GetProgressView() : svc::Ref<svc::IProgressView>();
        // The update has already finished here, so the progress view covers just the refilling of
        // the grid. It is closed before the hint and the message, so it does not stay open behind
        // them.
        if (progress) progress->Show("正在处理，请稍候....", 100, "进度");
        settings::FillRevenueRows(rows_, r.previous, r.latest);
        RefreshGrid(static_cast<int>(rows_.size()));
        if (progress) progress->Close();
        if (r.departmentFilingChanged) ShowFBMBACancelHint();
    }
    // Reached on success and failure alike; an empty message means there is nothing to tell the
    // user.
    if (!r.message.empty()) SettingsSay(r.message);
}

}  // namespace pierdeck
