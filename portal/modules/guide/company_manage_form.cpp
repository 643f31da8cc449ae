// The company management page: the list manager of the operator, the search,
// and the actions on the selected company.
#include "portal/modules/guide/company_manage_form.h"

#include <QCursor>
#include <algorithm>
#include <utility>

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/companysel/companysel_manage.h"
#include "portal/modules/companysel/companysel_select.h"
#include "portal/modules/forms/input_dialog.h"
#include "portal/modules/guide/company_add_form.h"
#include "portal/modules/guide/company_info_form.h"
#include "portal/modules/guide/guide_entry.h"
#include "portal/modules/login/session.h"

namespace keelhub {
namespace {

// Lists the operator's companies, filters them and runs the actions on the selected one. list_
// holds the companies; Search asks it for the matching ones, keeps their pointers in rows_ and
// adds one tree item per pointer in the same order, so a tree index is also an index into rows_.
// The constructor settles serverList_, which turns the editing actions off, and realNameColumn_,
// which adds the third column. It does not load the companies: ShowCompanyManageForm does that
// through LoadAndSearch. After an edit in a dialog, LoadCompanies has to run before Search, as
// Search only filters what list_ already holds.
std::string ManageUser(const char* key) {
    const portal::TDataVO* user = basalt::GetUserInfoVO();
    return user ? user->getStringParameter(key, "") : std::string();
}

void ManageMsg(int msgNo, const std::string& param = {}) { basalt::InforMsgA(msgNo, "", param, 0); }

// Buttons are 72 wide and callers place them 76 apart (4, 80, 156 and so on), which leaves a gap
// of 4.
QPushButton* ManageToolButton(QWidget* parent, const char* text, int x) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setGeometry(x, 4, 72, 26);
    return b;
}

}  // namespace

Tfrm_CompanyManage::Tfrm_CompanyManage(QWidget* parent) : TAdminPage(parent) {
    setObjectName("frm_CompanyManage");
    resize(800, 560);
    btnFind = ManageToolButton(pnlToolBar, "查找...", 4);
    btnFind->setCheckable(true);
    btnAdd = ManageToolButton(pnlToolBar, "新增", 80);
    btnDelete = ManageToolButton(pnlToolBar, "删除", 156);
    btnModify = ManageToolButton(pnlToolBar, "修改", 232);
    btnClose = ManageToolButton(pnlToolBar, "关闭(&X)", 308);
    btnSMCX = ManageToolButton(pnlToolBar, "实名查询", 384);
    // Stays hidden unless the real-name column is switched on at the end of the constructor.
    btnSMCX->hide();
    for (auto [b, name] : {std::pair{btnFind, "btnFind"}, {btnAdd, "btnAdd"}, {btnDelete, "btnDelete"},
                           {btnModify, "btnModify"}, {btnSMCX, "btnSMCX"}, {btnClose, "btnClose"}})
        b->setObjectName(QString::fromLatin1(name));

    pnlFind = new QWidget(pnlClient);
    pnlFind->setGeometry(0, 0, 800, 40);
    const std::string codeName = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号");
    const std::string nameName = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称");
    auto* l1 = new QLabel(QString::fromStdString(codeName + "："), pnlFind);
    l1->setGeometry(6, 8, 100, 24);
    edtFindNsrsbh = new QLineEdit(pnlFind);
    edtFindNsrsbh->setGeometry(106, 8, 150, 24);
    auto* l2 = new QLabel(QString::fromStdString(nameName + "："), pnlFind);
    l2->setGeometry(262, 8, 80, 24);
    edtFindQymc = new QLineEdit(pnlFind);
    edtFindQymc->setGeometry(342, 8, 150, 24);
    auto* l3 = new QLabel(QString::fromUtf8("系统名称："), pnlFind);
    l3->setGeometry(498, 8, 70, 24);
    edtFindXtmc = new QLineEdit(pnlFind);
    edtFindXtmc->setGeometry(568, 8, 80, 24);
    btnSearch = new QPushButton(QString::fromUtf8("查 找"), pnlFind);
    btnSearch->setGeometry(654, 8, 60, 24);
    btnReset = new QPushButton(QString::fromUtf8("重 置"), pnlFind);
    btnReset->setGeometry(720, 8, 60, 24);
    // The find button starts unchecked, so the find row starts hidden; the toggled handler shows
    // it and moves the list down.
    pnlFind->setVisible(btnFind->isChecked());

    tvCompany = new QTreeWidget(pnlClient);
    tvCompany->setObjectName("tvCompany");
    tvCompany->setGeometry(0, 44, 800, 480);
    tvCompany->setRootIsDecorated(false);
    tvCompany->setColumnCount(2);
    tvCompany->setHeaderLabels({QString::fromStdString(codeName), QString::fromStdString(nameName)});
    tvCompany->setColumnWidth(0, 167);
    tvCompany->setColumnWidth(1, 264);
    // The common list look: odd rows light grey, a light blue header with a
    // raised edge at its bottom and right.
    tvCompany->setAlternatingRowColors(true);
    QPalette listColours = tvCompany->palette();
    listColours.setColor(QPalette::Base, Qt::white);
    listColours.setColor(QPalette::AlternateBase, vcl::ToQColor(16119285));
    tvCompany->setPalette(listColours);
    // A VCL colour keeps blue in its high byte: 16773860 is 0xFFF2E4, which as red, green, blue
    // reads #e4f2ff. Passing it to Qt unconverted would swap red and blue.
    tvCompany->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: none;"
                       " border-right: 1px solid #a0a0a0; border-bottom: 1px solid #a0a0a0; padding-left: 3px; }")
            .arg(vcl::ToQColor(16773860).name()));
    tvCompany->setContextMenuPolicy(Qt::CustomContextMenu);
    pmList = new QMenu(this);
    // The order of these actions matters: for a server list the first three are hidden by
    // position, which leaves only the view action.
    pmList->addAction(QString::fromUtf8("添加新的企业"), this, [this] { AddCompany(); });
    pmList->addAction(QString::fromUtf8("修改所选企业"), this, [this] { EditSelected(); });
    pmList->addAction(QString::fromUtf8("删除所选企业"), this, [this] { DeleteCompanyOf(); });
    pmList->addAction(QString::fromUtf8("查看所选企业信息"), this, [this] { ViewSelected(); });
    // The point comes in viewport coordinates, not those of the tree with its header, so it is the
    // viewport that maps it to the screen.
    connect(tvCompany, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmList->popup(tvCompany->viewport()->mapToGlobal(p)); });
    connect(tvCompany, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    // A double click bypasses the hidden buttons, so the server list is ruled out here as well as
    // inside EditSelected.
    connect(tvCompany, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!serverList_) EditSelected();
    });
    connect(btnFind, &QPushButton::toggled, this, [this](bool down) {
        pnlFind->setVisible(down);
        PlaceList();
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddCompany(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteCompanyOf(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { EditSelected(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { Search(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(btnSMCX, &QPushButton::clicked, this, [this] { SearchRealNames(); });
    connect(tvCompany, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) { ShowRealNameTip(item, column); });
    // Mouse and tooltip events of an item view go to its viewport, so a filter on the tree itself
    // would miss them.
    tvCompany->viewport()->installEventFilter(this);

    // Companies from the tax server's list are the server's to keep: the page
    // lists them and offers no add, delete or edit.
    serverList_ = GetNsrRegMode() == 1;
    if (serverList_) {
        list_ = std::make_unique<TCompanySvrListMgr>();
        for (QPushButton* b : {btnAdd, btnDelete, btnModify}) b->hide();
        const QList<QAction*> actions = pmList->actions();
        for (int i = 0; i < actions.size() && i < 3; ++i) actions[i]->setVisible(false);
    } else {
        list_ = std::make_unique<TCompanyListMgr>(ManageUser("CZY_DM"), ManageUser("CZY_LB"), ManageUser("MAINID"),
                                                  false, true, true);
    }
    const int count = list_->GetCompanyCount(basalt::GetAppVerTypeCode() != "10", GetCurMainID());
    // 500 companies still allow the real-name column if the parameter is "1"; from 501 on there is
    // no such column and the number field gets a search hint instead.
    if (count < 501) {
        const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
        // Without portal information the parameter is asked for with an empty application code;
        // "0" is the default and leaves the column off.
        if (basalt::GetSubAppIndividuationParam(mp ? mp->appCode : std::string(), "ShowSMXX", "0") == "1") {
            realNameColumn_ = true;
            btnSMCX->show();
            tvCompany->setColumnCount(3);
            tvCompany->headerItem()->setText(2, QString::fromUtf8("实名状态"));
            tvCompany->headerItem()->setTextAlignment(2, Qt::AlignCenter);
            tvCompany->setColumnWidth(2, 66);
        }
    } else {
        // The configured length, 6 by default, only fills in the hint text. Search passes on
        // whatever length was typed.
        searchHint_ = QString::fromStdString(
            "输入税号或税号末" + basalt::GetSysConfigParam("SysCofig", "QueryLengthToSwithCompany", "6") + "位");
        edtFindNsrsbh->setPlaceholderText(searchHint_);
        edtFindNsrsbh->setToolTip(searchHint_);
    }
    // Nothing is selected yet, so this starts the page with modify and delete disabled.
    UpdateActions();
}

Tfrm_CompanyManage::~Tfrm_CompanyManage() = default;

// Serves both a click and a resting mouse. A call for another column closes the balloon, so a hint
// does not linger once the user moves to a different cell.
void Tfrm_CompanyManage::ShowRealNameTip(QTreeWidgetItem* item, int column) {
    if (!realNameColumn_ || column != 2) {
        BalloonPopupObj()->CloseBalloon();
        return;
    }
    // The module library's one balloon, 10 pixels below the cursor.
    const portal::TCompanyAllInfo* row = Row(tvCompany->indexOfTopLevelItem(item));
    const std::string hint = row ? RealNameHintText(realNames_, row->main.base.QYSBH.Get()) : std::string();
    // A row without a hint must close the balloon too, or the text of the previous row would stay
    // beside it.
    if (hint.empty()) {
        BalloonPopupObj()->CloseBalloon();
    } else {
        const QPoint at = QCursor::pos();
        BalloonPopupObj()->PopupHint(hint, at.x(), at.y() + 10);
    }
}

bool Tfrm_CompanyManage::eventFilter(QObject* o, QEvent* e) {
    // Resting the mouse on a real-name cell asks for its hint as a click does.
    if (realNameColumn_ && o == tvCompany->viewport() && e->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(e)->pos();
        QTreeWidgetItem* item = tvCompany->itemAt(at);
        // The header translates the x position into a column and allows for horizontal scrolling
        // and changed widths.
        const int column = tvCompany->header()->logicalIndexAt(at.x());
        // Over empty space there is no item; column -1 then makes ShowRealNameTip return before it
        // uses the null pointer.
        ShowRealNameTip(item, item ? column : -1);
        // Returning true ends the tooltip event here, so that Qt does not show a tooltip of its
        // own over the balloon.
        if (item && column == 2) return true;
    }
    return TAdminPage::eventFilter(o, e);
}

// PlaceList reads the size of pnlClient, so the base class handles the resize first.
void Tfrm_CompanyManage::resizeEvent(QResizeEvent* e) {
    TAdminPage::resizeEvent(e);
    PlaceList();
}

// The null test lets a resize that comes before the list is built pass without effect.
void Tfrm_CompanyManage::PlaceList() {
    // The list takes the client area, below the find row while it shows.
    if (!tvCompany) return;
    // With the find row shown and a client height of 500 the list gets 456. At a height of 30 the
    // difference would be -14, which max turns into 0.
    const int top = btnFind->isChecked() ? 44 : 0;
    tvCompany->setGeometry(0, top, pnlClient->width(), std::max(0, pnlClient->height() - top));
}

// An index out of range gives null, including the -1 that indexOfTopLevelItem returns for an item
// it does not know. Callers have to test for it.
const portal::TCompanyAllInfo* Tfrm_CompanyManage::Row(int index) const {
    return index >= 0 && index < RowCount() ? rows_[index] : nullptr;
}

// The pointer is borrowed from rows_, which the next Search refills, so whatever is needed
// afterwards has to be copied out first.
const portal::TCompanyAllInfo* Tfrm_CompanyManage::Selected() const {
    QTreeWidgetItem* item = tvCompany->currentItem();
    if (!item) return nullptr;
    return Row(tvCompany->indexOfTopLevelItem(item));
}

void Tfrm_CompanyManage::UpdateActions() {
    const bool selected = Selected() != nullptr;
    btnModify->setEnabled(selected);
    btnDelete->setEnabled(selected);
}

void Tfrm_CompanyManage::LoadAndSearch() {
    list_->LoadCompanies();
    Search();
}

void Tfrm_CompanyManage::Search() {
    const std::string tax = winsys::Trim(edtFindNsrsbh->text().toStdString());
    const std::string name = winsys::Trim(edtFindQymc->text().toStdString());
    rows_.clear();
    list_->QueryCompanies(&rows_, tax, "", name);
    tvCompany->clear();
    for (const portal::TCompanyAllInfo* row : rows_) {
        auto* item = new QTreeWidgetItem(tvCompany);
        item->setText(0, QString::fromStdString(row->main.base.QYSBH.Get()));
        item->setText(1, QString::fromStdString(row->main.base.QYMC.Get()));
    }
    // The items are new and their third column is blank; it is filled from the statuses already
    // held, without another query.
    FillRealNameColumn();
    // Clearing the tree also drops the selection, so modify and delete are disabled until a row is
    // chosen again.
    UpdateActions();
}

void Tfrm_CompanyManage::FillRealNameColumn() {
    if (!realNameColumn_) return;
    // Both counts bound the loop, so an item without a matching row is skipped rather than read
    // past the end of rows_.
    for (int i = 0; i < tvCompany->topLevelItemCount() && i < RowCount(); ++i) {
        QTreeWidgetItem* item = tvCompany->topLevelItem(i);
        item->setText(2, QString::fromStdString(RealNameStatusText(realNames_, rows_[i]->main.base.QYSBH.Get())));
        item->setTextAlignment(2, Qt::AlignCenter);
    }
}

// Asks for the status of the companies now listed, so a narrower search means a smaller query.
// Without a configured function code it returns before changing anything on the page.
void Tfrm_CompanyManage::SearchRealNames() {
    const std::string funcCode = basalt::GetSubAppIndividuationParam("01", "SMXXSearchFunccode", "");
    if (funcCode.empty()) return;
    basalt::WriteDebugLog("begin Tfrm_CompanyManage.SearchRealNames");
    btnSMCX->setEnabled(false);
    basalt::SplashStatus("正在为您查询实名状态，请稍候。");
    try {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const portal::TCompanyAllInfo* row : rows_)
            rows.emplace_back(row->main.base.QYSBH.Get(), row->main.base.QYID.Get());
        // A failing batch keeps nothing of the run.
        TRealNameList found = realNames_;
        // The run fills found, a copy of the statuses held so far. realNames_ is still untouched
        // if a step fails or an exception is thrown, so the column keeps showing the earlier
        // result.
        const TRealNameQueryOutcome outcome = RunRealNameQuery(this, funcCode, rows, found);
        switch (outcome.step) {
            case TRealNameQueryStep::Done:
                // Saving comes before taking over the result, so the page does not show statuses
                // that would be gone the next time.
                if (SaveSMXXToLocal(found)) {
                    realNames_ = std::move(found);
                    FillRealNameColumn();
                    basalt::InfoMsgBox("实名查询成功.", 0x40);
                } else {
                    basalt::InfoMsgBox("保存实名信息出错，请联系服务提供商或重试", 0x30);
                }
                break;
            case TRealNameQueryStep::Call:
                basalt::InfoMsgBox("查询实名状态出错，请联系服务提供商或重试.", 0x30);
                break;
            case TRealNameQueryStep::Server:
                basalt::InfoMsgBox("查询服务端实名状态出错，ResultMsgStr:[" + outcome.serverMessage + "]", 0x30);
                break;
            case TRealNameQueryStep::Answer:
                basalt::InfoMsgBox("反馈报文解析出错!，请联系服务提供商或重试.", 0x30);
                break;
            case TRealNameQueryStep::RequestFile:
                break;
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("Tfrm_CompanyManage.SearchRealNames err :") + e.what());
        basalt::InfoMsgBox("实名信息查询出现异常，请重试！", 0x30);
    }
    // Placed after the try block so that both the normal end and a caught exception close the
    // splash and release the button.
    basalt::CloseSplash();
    btnSMCX->setEnabled(true);
    basalt::WriteDebugLog("end Tfrm_CompanyManage.SearchRealNames");
}

// Only the input fields are emptied; the list keeps its rows until the next Search.
void Tfrm_CompanyManage::Reset() {
    edtFindNsrsbh->clear();
    edtFindQymc->clear();
    edtFindXtmc->clear();
}

void Tfrm_CompanyManage::AddCompany() {
    if (serverList_) return;
    btnAdd->setEnabled(false);
    // There are two ways to add a company. The first does not report whether one was added, so the
    // list is searched again in any case; the second does, and Search runs only when it returns
    // true.
    if (MulGuideAddsCompanies()) {
        AddCompanyByMulGuide(list_.get());
        btnAdd->setEnabled(true);
        Search();
        return;
    }
    const bool added = AddCompanyByGuide(list_.get());
    btnAdd->setEnabled(true);
    if (added) Search();
}

// The dialog is reached through its function code, with its settings packed into one parameter
// string that each SetFuncParamsValue call extends and returns.
void Tfrm_CompanyManage::EditSelected() {
    if (serverList_) return;
    const portal::TCompanyAllInfo* row = Selected();
    if (!row) {
        ManageMsg(106004);
        return;
    }
    std::string params = portal::SetFuncParamsValue("", "QYID", row->main.base.QYID.Get());
    params = portal::SetFuncParamsValue(params, "CLOSEPREV", "false");
    params = portal::SetFuncParamsValue(params, "TOVIEW", "false");
    params = portal::SetFuncParamsValue(params, "Width", "614");
    params = portal::SetFuncParamsValue(params, "Height", "386");
    params = portal::SetFuncParamsValue(params, "canResize", "0");
    // The list is read again (the dialog may have renamed the company),
    // the edited company still the chosen row.
    const std::string qyid = row->main.base.QYID.Get();
    // From the reload on, row is not used again; the copied id stands in for it.
    if (DoExecuteFunc(parentWidget(), "01004-01-16-00-00", params)) {
        list_->LoadCompanies();
        Search();
        // Search has built new items, so the company is found again by its id. If the search text
        // no longer matches it, for instance after a rename, no row is selected.
        for (int i = 0; i < RowCount(); ++i)
            if (rows_[static_cast<size_t>(i)]->main.base.QYID.Get() == qyid)
                tvCompany->setCurrentItem(tvCompany->topLevelItem(i));
    }
}

// Uses the small modify dialog instead of the function call. The dialog hands back no data, so the
// list is loaded again, and the selection is not restored.
void Tfrm_CompanyManage::ModifySelectedWithDialog() {
    if (serverList_) return;
    const portal::TCompanyAllInfo* row = Selected();
    if (!row) {
        ManageMsg(106004);
        return;
    }
    if (ShowCompanyModifyForm(row->main)) {
        list_->LoadCompanies();
        Search();
    }
}

// Has no test for a server list, because looking at a company is allowed there too. The form opens
// read-only, so nothing needs reloading afterwards.
void Tfrm_CompanyManage::ViewSelected() {
    const portal::TCompanyAllInfo* row = Selected();
    if (!row) {
        ManageMsg(106004);
        return;
    }
    ShowCompanyInfoForm(row->main.base.QYID.Get(), true);
}

void Tfrm_CompanyManage::DeleteCompanyOf() {
    if (serverList_) return;
    const portal::TCompanyAllInfo* row = Selected();
    if (!row) {
        ManageMsg(106004);
        return;
    }
    const std::string qyid = row->main.base.QYID.Get();
    // The namespace prefix is needed: inside the class the plain name finds this method, which
    // takes no arguments, and hides the free function that deletes. The list is searched again
    // only if that function returns true.
    if (keelhub::DeleteCompanyOf(list_.get(), qyid, row->main.base.QYSBH.Get())) Search();
}

// The order matters: CompleteConstruction is called once the constructor has returned, and the
// first load comes after the page has its size. A form with a parent is deleted along with it;
// without one it belongs to the caller.
Tfrm_CompanyManage* ShowCompanyManageForm(QWidget* parent) {
    auto* form = new Tfrm_CompanyManage(parent);
    form->CompleteConstruction();
    if (parent) form->setGeometry(parent->rect());
    form->LoadAndSearch();
    return form;
}

}  // namespace keelhub
