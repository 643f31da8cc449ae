// The company selection form and OpenCompanySelectform, which shows it.
#include "portal/modules/companysel/companysel_form.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/message_table.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/common/guide_hook.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/company_othinfo_mgr.h"
#include "portal/modules/companysel/companysel_init_proc.h"
#include "portal/modules/companysel/companysel_login_check.h"
#include "portal/modules/companysel/companysel_manage.h"
#include "portal/modules/companysel/companysel_select.h"
#include "portal/modules/forms/input_dialog.h"

namespace keelhub {
namespace {

std::atomic<TCompanySelectFormHook> g_selectFormHook{nullptr};

constexpr int kSelFormIdOk = 1;
constexpr const char* kNoCompanyOfRole =
    "当前操作员所属的角色没有分配企业，请联系系统管理员在“权限分配”中为该角色分配企业。";
constexpr int kSelFormOkCancelQuestion = 0x01 | 0x20;

QString SelFormQ(const std::string& s) { return QString::fromStdString(s); }

std::string SelMainAppCode() {
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    return frame ? frame->appCode : std::string();
}

}  // namespace

void SetCompanySelectFormHook(TCompanySelectFormHook hook) { g_selectFormHook = hook; }

Tfrm_CompanySelect::Tfrm_CompanySelect(QWidget* owner, const std::string& ignoreQyid, bool large,
                                       TCompanyListMgr* list)
    : kit::Tfrm_CustomDlgNew(owner), ignoreQyid_(ignoreQyid), large_(large), list_(list) {
    setObjectName(QStringLiteral("frm_CompanySelect"));
    SetSysTitle(QStringLiteral("单位选择"));
    SetClientSize(464, 360);
    RealignBody();
    basalt::CloseSplash();
    columns_ = std::make_unique<TCompanyOthinfoMgr>();
    codeCaption_ = orvix::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号");
    nameCaption_ = orvix::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称");

    auto button = [this](QWidget* parent, const char* name, const QString& text) {
        auto* b = new lumaskin::TModalSpeedButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        return b;
    };
    sBtnNewComp = button(pnl_bottom, "sBtnNewComp", QStringLiteral("新建单位"));
    sBtnNewComp->hide();
    sBtnNewComp->setEnabled(false);
    sBtnConfirm = button(pnl_bottom, "sBtnConfirm", QStringLiteral("确定"));
    btnAddCompany = button(pnl_bottom, "btnAddCompany", QStringLiteral("增加企业"));
    btnAddCompany->hide();
    btnAuthSearch = button(pnl_bottom, "btnAuthSearch", QStringLiteral("实名查询"));
    sBtnConfirm->setGeometry(pnl_bottom->width() - 86, 11, 70, 30);
    btnAddCompany->setGeometry(16, 11, 80, 30);
    btnAuthSearch->setGeometry(104, 11, 80, 30);

    Label1 = new QLabel(pnl_client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 12, 90, 24);
    edtSbh = new lumaskin::TLumaskinEdit(pnl_client);
    edtSbh->setObjectName(QStringLiteral("edtSbh"));
    edtSbh->setGeometry(100, 12, 130, 24);
    Label2 = new QLabel(pnl_client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(236, 12, 70, 24);
    edtName = new lumaskin::TLumaskinEdit(pnl_client);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setGeometry(306, 12, 100, 24);
    btnQuery = button(pnl_client, "btnQuery", QStringLiteral("查询"));
    btnQuery->setGeometry(412, 12, 44, 24);

    vstCompList = new vcl::TVirtualStringTree(pnl_client);
    vstCompList->setObjectName(QStringLiteral("vstCompList"));
    vstCompList->setGeometry(8, 44, pnl_client->width() - 16, pnl_client->height() - 52);
    vstCompList->HeaderOptions |= vcl::hoOwnerDraw;
    vstCompList->AutoSort = true;
    vstCompList->SelectionOptions |= vcl::toFullRowSelect;
    vstCompList->setHeaderLabels({SelFormQ(codeCaption_), SelFormQ(nameCaption_)});
    vstCompList->setColumnWidth(0, 167);
    vstCompList->setColumnWidth(1, 264);
    vstCompList->setMouseTracking(true);
    // The form's own painting; the common look adds its rows and header.
    vstCompList->OnPaintText = [this](vcl::TVirtualStringTree*, QTreeWidgetItem* item, int column, QColor& c) {
        c = Qt::black;
        if (column == deleteColumn_) c = vcl::ToQColor(vcl::clBlue);
        if (item && item->isSelected()) c = vcl::ToQColor(vcl::clHighlightText);
    };
    kit::GetDoohckeyMgr()->AttachTree(vstCompList, false, true);
    // Sorting compares the clicked column's texts ignoring case.
    vstCompList->setSortingEnabled(false);
    // The form's own header colour over the common look, with a raised edge
    // at its bottom and right.
    vstCompList->OnAdvancedHeaderDraw = [look = vstCompList->OnAdvancedHeaderDraw](
                                            vcl::TVirtualStringTree* t, QPainter& p, const QRect& r, int column) {
        if (look) look(t, p, r, column);
        p.fillRect(r, vcl::ToQColor(0xFFF2E4));
        p.fillRect(r.right(), r.top(), 1, r.height(), vcl::ToQColor(vcl::clBtnShadow));
        p.fillRect(r.left(), r.bottom(), r.width(), 1, vcl::ToQColor(vcl::clBtnShadow));
    };

    lblNoCompany = new QLabel(SelFormQ(kNoCompanyOfRole), pnl_client);
    lblNoCompany->setObjectName(QStringLiteral("lblNoCompany"));
    lblNoCompany->setWordWrap(true);
    lblNoCompany->setAlignment(Qt::AlignCenter);
    lblNoCompany->setStyleSheet(QStringLiteral("color: #C00000; background: transparent;"));
    lblNoCompany->hide();

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(sBtnConfirm, &QPushButton::clicked, this, [this] { sBtnConfirmClick(); });
    connect(btnAddCompany, &QPushButton::clicked, this, [this] { btnAddCompanyClick(); });
    connect(btnAuthSearch, &QPushButton::clicked, this, [this] { btnAuthSearchClick(); });
    connect(vstCompList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column != deleteColumn_) sBtnConfirmClick();
    });
    connect(vstCompList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        const int row = vstCompList->indexOfTopLevelItem(item);
        if (column == deleteColumn_ && deleteColumn_ >= 0) {
            DeleteRow(row);
        } else if (column == realNameColumn_ && realNameColumn_ >= 0) {
            ShowRealNameTip(row);
        }
    });
    connect(edtSbh, &QLineEdit::returnPressed, this, [this] { btnQueryClick(); });
    connect(edtName, &QLineEdit::returnPressed, this, [this] { btnQueryClick(); });
    edtSbh->installEventFilter(this);
    vstCompList->viewport()->installEventFilter(this);
}

void Tfrm_CompanySelect::ShowRealNameTip(int row) {
    TBusy busy(this);
    // The module library's one balloon, 10 pixels below the cursor.
    const std::string hint = RealNameHintOfRow(row);
    if (hint.empty()) {
        BalloonPopupObj()->CloseBalloon();
    } else {
        const QPoint at = QCursor::pos();
        BalloonPopupObj()->PopupHint(hint, at.x(), at.y() + 10);
    }
}

Tfrm_CompanySelect::~Tfrm_CompanySelect() { kit::GetDoohckeyMgr()->DetachTree(vstCompList); }

void Tfrm_CompanySelect::SetShowAddButton(bool show) { btnAddCompany->setVisible(show); }

Tfrm_CompanySelect::TBusy::TBusy(Tfrm_CompanySelect* form) : form_(form) { ++form_->busy_; }

Tfrm_CompanySelect::TBusy::~TBusy() {
    if (--form_->busy_ == 0 && form_->reloadDue_) QTimer::singleShot(0, form_, [f = form_] { f->ReloadWhenIdle(); });
}

void Tfrm_CompanySelect::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormShow();
    raise();
    activateWindow();
    FormActivate();
    if (TCompanySelectFormHook hook = g_selectFormHook.load())
        QTimer::singleShot(0, this, [this, hook] { hook(this); });
}

// Each time the clerk comes back to the form the list is loaded again (a
// company added meanwhile shows). Not inside the activation itself, and
// not while a handler runs; a window the load shows (the status window)
// does not count as leaving the form, so the load never repeats itself.
void Tfrm_CompanySelect::changeEvent(QEvent* e) {
    kit::Tfrm_CustomDlgNew::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !shown_) return;
    if (!isActiveWindow()) {
        QWidget* to = QApplication::activeWindow();
        leftIdle_ = !loading_ && !(to && to->windowType() == Qt::SplashScreen);
    } else if (leftIdle_) {
        leftIdle_ = false;
        reloadDue_ = true;
        QTimer::singleShot(0, this, [this] { ReloadWhenIdle(); });
    }
}

void Tfrm_CompanySelect::ReloadWhenIdle() {
    if (!reloadDue_ || busy_ > 0 || loading_ || !isVisible()) return;
    reloadDue_ = false;
    FormActivate();
}

bool Tfrm_CompanySelect::eventFilter(QObject* o, QEvent* e) {
    if (o == edtSbh && e->type() == QEvent::FocusIn) edtSbhEnter();
    // Resting the mouse on a real-name cell asks for its hint as a click does.
    if (o == vstCompList->viewport() && e->type() == QEvent::ToolTip && realNameColumn_ >= 0) {
        const QPoint at = static_cast<QHelpEvent*>(e)->pos();
        QTreeWidgetItem* item = vstCompList->itemAt(at);
        if (item && vstCompList->header()->logicalIndexAt(at.x()) == realNameColumn_) {
            ShowRealNameTip(vstCompList->indexOfTopLevelItem(item));
            return true;
        }
        BalloonPopupObj()->CloseBalloon();
    }
    return kit::Tfrm_CustomDlgNew::eventFilter(o, e);
}

void Tfrm_CompanySelect::reject() {
    TBusy busy(this);
    if (!CloseConfirm.empty() && basalt::InfoMsgBox(CloseConfirm, kSelFormOkCancelQuestion) != kSelFormIdOk) return;
    kit::Tfrm_CustomDlgNew::reject();
}

void Tfrm_CompanySelect::BuildColumns() {
    std::vector<TCompanyListColumn> cols = columns_->ApplyColumns(false);
    QStringList labels;
    std::vector<int> widths;
    if (cols.empty()) {
        labels << SelFormQ(codeCaption_) << SelFormQ(nameCaption_);
        widths = {167, 264};
    } else {
        for (const auto& c : cols) {
            labels << SelFormQ(c.caption);
            widths.push_back(c.width);
        }
    }
    labels[0] = SelFormQ(codeCaption_);
    labels[1] = SelFormQ(nameCaption_);
    realNameColumn_ = deleteColumn_ = -1;
    if (realNameMode_) {
        realNameColumn_ = labels.size();
        labels << QStringLiteral("实名状态");
        widths.push_back(66);
    }
    const bool deleteOn = orvix::GetFrameAppCode() != "A01" && !btnAddCompany->isHidden();
    if (deleteOn) {
        deleteColumn_ = labels.size();
        labels << QString();
        widths.push_back(56);
    }
    vstCompList->setColumnCount(labels.size());
    vstCompList->setHeaderLabels(labels);
    for (int i = 0; i < int(widths.size()); ++i) vstCompList->setColumnWidth(i, widths[size_t(i)]);
    if (realNameColumn_ >= 0) vstCompList->headerItem()->setTextAlignment(realNameColumn_, Qt::AlignCenter);
}

void Tfrm_CompanySelect::FormShow() {
    realNameMode_ = basalt::GetSubAppIndividuationParam(SelMainAppCode(), "ShowSMXX", "0") == "1";
    btnAuthSearch->setVisible(realNameMode_);
    if (btnAddCompany->isHidden() && realNameMode_) btnAuthSearch->move(btnAddCompany->pos());
    BuildColumns();
    Label1->setText(SelFormQ(codeCaption_ + "："));
    Label2->setText(SelFormQ(nameCaption_ + "："));
    if (large_) {
        const std::string length = orvix::GetSysConfigParam("SysCofig", "QueryLengthToSwithCompany", "6");
        largeHint_ = SelFormQ("输入税号或税号末" + (length.empty() ? std::string("6") : length) + "位");
        edtSbh->setPlaceholderText(largeHint_);
        edtSbh->setText(largeHint_);
        QPalette pal = edtSbh->palette();
        pal.setColor(QPalette::Text, Qt::gray);
        edtSbh->setPalette(pal);
    } else {
        int sum = 0;
        for (int i = 0; i < vstCompList->columnCount(); ++i) sum += vstCompList->columnWidth(i);
        int w = 50 + sum;
        w = std::max(w, vstCompList->width() + 20);
        w = std::min(w, 650);
        SetClientSize(w, height() - pnl_Titile->height() - pnl_bottom->height());
        RealignBody();
        vstCompList->resize(w - vstCompList->x() - 12, vstCompList->height());
        sBtnConfirm->move(pnl_bottom->width() - sBtnConfirm->width() - 16, sBtnConfirm->y());
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width()) / 2, y());
        }
    }
}

void Tfrm_CompanySelect::FormActivate() {
    TBusy busy(this);
    struct TLoading {
        bool& on;
        explicit TLoading(bool& flag) : on(flag) { on = true; }
        ~TLoading() { on = false; }
    } loading(loading_);
    // The row the clerk is on stays chosen when the list comes again.
    std::string qyid = SelectedCompany.main.base.QYID.Get();
    std::string sbh = SelectedCompany.main.base.QYSBH.Get();
    if (QTreeWidgetItem* current = vstCompList->currentItem()) {
        if (const portal::TCompanyAllInfo* e = EntryOfRow(vstCompList->indexOfTopLevelItem(current))) {
            qyid = e->main.base.QYID.Get();
            sbh = e->main.base.QYSBH.Get();
        }
    }
    QApplication::processEvents();
    SetAppInitStatus("正在加载数据...");
    if (list_) {
        list_->LoadCompanies();
        basalt::WriteDebugLog("DoGetMyCompanyInfo end");
        list_->ProcessOtherInfo(columns_.get());
        basalt::WriteDebugLog("DoGetMyCompanyOtherInfo end");
    }
    RebuildFiltered(TaxFilterText(), edtName->text().trimmed().toStdString());
    basalt::WriteDebugLog("FilterMyCompanyInfoEx end");
    CloseAppInitStatus();
    RefreshTree();
    // The operator's companies are those of its role: none loaded means the
    // role was given none, which the empty list would not say.
    const bool noneOfRole = list_ && list_->GetCount() == 0;
    if (noneOfRole) {
        const QRect tree = vstCompList->geometry();
        lblNoCompany->setGeometry(tree.x() + 12, tree.y() + 48, tree.width() - 24, 60);
        lblNoCompany->raise();
    }
    lblNoCompany->setVisible(noneOfRole);
    QTreeWidgetItem* target = vstCompList->topLevelItemCount() > 0 ? vstCompList->topLevelItem(0) : nullptr;
    if (!qyid.empty() || !sbh.empty()) {
        for (int i = 0; i < vstCompList->topLevelItemCount(); ++i) {
            const portal::TCompanyAllInfo* e = EntryOfRow(i);
            if (!e) continue;
            if ((!qyid.empty() && e->main.base.QYID.Get() == qyid) ||
                (!sbh.empty() && winsys::SameText(e->main.base.QYSBH.Get(), sbh))) {
                target = vstCompList->topLevelItem(i);
                break;
            }
        }
    }
    if (target) {
        vstCompList->setCurrentItem(target);
        target->setSelected(true);
        vstCompList->scrollToItem(target);
    }
    // A clerk typing a filter keeps typing.
    QWidget* focus = focusWidget();
    if (focus != edtSbh && focus != edtName) vstCompList->setFocus();
}

void Tfrm_CompanySelect::RebuildFiltered(const std::string& taxFilter, const std::string& nameFilter) {
    filtered_.clear();
    if (list_) list_->QueryCompanies(&filtered_, taxFilter, ignoreQyid_, nameFilter);
}

void Tfrm_CompanySelect::RefreshTree() {
    vstCompList->clear();
    const int columns = vstCompList->columnCount();
    QList<QTreeWidgetItem*> items;
    items.reserve(int(filtered_.size()));
    for (size_t i = 0; i < filtered_.size(); ++i) {
        const portal::TCompanyAllInfo& e = *filtered_[i];
        QStringList texts;
        texts << SelFormQ(e.main.base.QYSBH.Get()) << SelFormQ(e.main.base.QYMC.Get());
        for (int c = 2; c < columns; ++c) {
            if (c == realNameColumn_)
                texts << SelFormQ(RealNameStatusText(realNames_, e.main.base.QYSBH.Get()));
            else if (c == deleteColumn_)
                texts << QStringLiteral("删除");
            else
                texts << (c - 2 < 5 ? SelFormQ(e.OtherInfo[c - 2].Get()) : QString());
        }
        auto* item = new QTreeWidgetItem(texts);
        item->setData(0, Qt::UserRole, qulonglong(i));
        if (realNameColumn_ >= 0) item->setTextAlignment(realNameColumn_, Qt::AlignCenter);
        if (deleteColumn_ >= 0) item->setTextAlignment(deleteColumn_, Qt::AlignCenter);
        items.append(item);
    }
    vstCompList->addTopLevelItems(items);
}

const portal::TCompanyAllInfo* Tfrm_CompanySelect::EntryOfRow(int row) const {
    if (row < 0 || row >= vstCompList->topLevelItemCount()) return nullptr;
    const size_t i = vstCompList->topLevelItem(row)->data(0, Qt::UserRole).toULongLong();
    return i < filtered_.size() ? filtered_[i] : nullptr;
}

std::string Tfrm_CompanySelect::RealNameHintOfRow(int row) const {
    const portal::TCompanyAllInfo* e = EntryOfRow(row);
    return e ? RealNameHintText(realNames_, e->main.base.QYSBH.Get()) : std::string();
}

std::string Tfrm_CompanySelect::TaxFilterText() const {
    const QString text = edtSbh->text().trimmed();
    if (large_ && text == largeHint_) return {};
    return text.toStdString();
}

void Tfrm_CompanySelect::edtSbhEnter() {
    if (large_ && edtSbh->text() == largeHint_) edtSbh->clear();
    QPalette pal = edtSbh->palette();
    pal.setColor(QPalette::Text, vcl::ToQColor(vcl::clWindowText));
    edtSbh->setPalette(pal);
}

void Tfrm_CompanySelect::btnQueryClick() {
    TBusy busy(this);
    RebuildFiltered(TaxFilterText(), edtName->text().trimmed().toStdString());
    RefreshTree();
    if (vstCompList->topLevelItemCount() > 0) {
        vstCompList->setCurrentItem(vstCompList->topLevelItem(0));
        vstCompList->topLevelItem(0)->setSelected(true);
    }
}

void Tfrm_CompanySelect::sBtnConfirmClick() {
    TBusy busy(this);
    if (!sBtnConfirm->isEnabled()) return;
    CheckTime = 0;
    sBtnConfirm->setEnabled(false);
    std::string checkParams;
    std::string nsrsbh;
    try {
        QTreeWidgetItem* item = vstCompList->currentItem();
        if (!item || !item->isSelected()) {
            basalt::InforMsgA(106004, "", "", 0);
            sBtnConfirm->setEnabled(true);
            return;
        }
        const portal::TCompanyAllInfo* e = EntryOfRow(vstCompList->indexOfTopLevelItem(item));
        if (!e) {
            sBtnConfirm->setEnabled(true);
            return;
        }
        SelectedCompany = *e;
        const std::string qyid = e->main.base.QYID.Get();
        nsrsbh = e->main.base.QYSBH.Get();
        if (SwitchMode) {
            sBtnConfirm->setEnabled(true);
            accept();
            return;
        }
        if (!LoadCheckCompanyOnLogin(qyid, nsrsbh, e->main.base.QYMC.Get(), checkParams)) {
            if (CompanyCheckDemandsExit()) {
                sBtnConfirm->setEnabled(true);
                kit::Tfrm_CustomDlgNew::reject();
                return;
            }
            if (!TCompanyMgr().CompanyExists(qyid)) btnQueryClick();
        } else {
            bool close = true;
            const std::string funcCode = basalt::GetSubAppIndividuationParam(SelMainAppCode(), "CanSwitchFuncCode", "");
            if (!funcCode.empty()) {
                std::string p = portal::SetFuncParamsValue("", "Qysbh", nsrsbh);
                p = portal::SetFuncParamsValue(p, "QyId", qyid);
                basalt::WriteDebugLog("begin ExecuteFunc Funcode:[" + funcCode + "], Params:[" + p + "]");
                portal::TParamsBuffer buffer(p, 102400);
                if (basalt::ExecuteFunc(this, funcCode, buffer.Data(), buffer.Size())) {
                    if (portal::GetFuncParamsValue(buffer.Text(), "CanSwitch") != "1") close = false;
                } else {
                    basalt::WriteDebugLog("ExecuteFunc Faile Funcode:[" + funcCode + "], Params:[" + p + "]");
                }
            }
            if (close) accept();
        }
    } catch (const std::exception& ex) {
        const std::string params = std::string("70019501") + basalt::kMessageParamSeparator + nsrsbh;
        basalt::InforMsgA(106005, "", params, 0);
        basalt::Error("1", basalt::GetMsgA(106005, "", params, 0) + ex.what());
    }
    const std::string told = portal::GetFuncParamsValue(checkParams, "LoadCheckCompanyOnLoginTime");
    try {
        CheckTime = told.empty() ? 0 : std::stoll(told);
    } catch (...) {
        CheckTime = 0;
    }
    sBtnConfirm->setEnabled(true);
}

void Tfrm_CompanySelect::btnAddCompanyClick() {
    TBusy busy(this);
    if (MulGuideAddsCompanies()) {
        AddCompanyByMulGuide(list_);
    } else if (!AddCompanyByGuide(list_)) {
        return;
    }
    btnQueryClick();
}

void Tfrm_CompanySelect::DeleteRow(int row) {
    TBusy busy(this);
    const portal::TCompanyAllInfo* e = EntryOfRow(row);
    if (!e) return;
    if (ignoreQyid_.empty() && vstCompList->topLevelItemCount() <= 1) {
        basalt::InfoMsgBox("已经是最后一家企业，不能删除！", 0x30);
        return;
    }
    const std::string qyid = e->main.base.QYID.Get();
    if (DeleteCompanyOf(list_, qyid, e->main.base.QYSBH.Get())) btnQueryClick();
}

void Tfrm_CompanySelect::btnAuthSearchClick() {
    TBusy busy(this);
    if (filtered_.empty()) {
        basalt::InfoMsgBox("当前无单位需要查询!", 0x40);
        return;
    }
    const std::string funcCode = basalt::GetSubAppIndividuationParam("01", "SMXXSearchFunccode", "");
    if (funcCode.empty()) return;
    basalt::SplashStatus("正在为您查询实名状态，请稍候。");
    btnAuthSearch->setEnabled(false);
    try {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto* e : filtered_) rows.emplace_back(e->main.base.QYSBH.Get(), e->main.base.QYID.Get());
        const TRealNameQueryOutcome outcome = RunRealNameQuery(this, funcCode, rows, realNames_);
        switch (outcome.step) {
            case TRealNameQueryStep::Call:
                basalt::InfoMsgBox("查询实名状态出错，请联系服务提供商或重试.", 0x30);
                break;
            case TRealNameQueryStep::Server:
                basalt::InfoMsgBox(outcome.serverMessage.empty()
                                       ? std::string("查询服务端实名状态出错，请重试或联系服务提供商。")
                                       : "查询服务端实名状态出错，" + outcome.serverMessage,
                                   0x30);
                break;
            case TRealNameQueryStep::Answer:
                basalt::InfoMsgBox("反馈报文解析出错!，请联系服务提供商或重试.", 0x30);
                break;
            case TRealNameQueryStep::RequestFile:
            case TRealNameQueryStep::Done:
                break;
        }
        const bool done = outcome.step == TRealNameQueryStep::Done;
        if (done) {
            if (!SaveSMXXToLocal(realNames_)) {
                basalt::InfoMsgBox("保存实名信息出错，请联系服务提供商或重试", 0x30);
            } else {
                RefreshTree();
                basalt::InfoMsgBox("实名查询成功.", 0x40);
            }
        }
    } catch (const std::exception& ex) {
        basalt::WriteDebugLog(std::string("Tfrm_CompanySelect.btnAuthSearchClick err :") + ex.what());
        basalt::InfoMsgBox("实名信息查询出现异常，请重试！", 0x30);
    }
    basalt::CloseSplash();
    btnAuthSearch->setEnabled(true);
}

bool OpenCompanySelectform(TCompanyListMgr* list, portal::TCompanyAllInfo& rec, int64_t& checkMs,
                           const std::string& closeConfirm, bool switchMode, bool showAddButton,
                           const std::string& ignoreQyid, bool large) {
    bool ok = false;
    try {
        auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_CompanySelect>(nullptr, ignoreQyid, large, list);
        form->SelectedCompany = rec;
        form->SetShowAddButton(showAddButton);
        form->SwitchMode = switchMode;
        form->CloseConfirm = closeConfirm;
        ok = form->ShowModal() == QDialog::Accepted;
        if (!switchMode) basalt::WriteDebugLog("开始切换企业 SwitchCompayEvent");
        if (ok) CallSwitchCompayEvent(true);
        if (!switchMode) basalt::WriteDebugLog("结束切换企业 SwitchCompayEvent");
        if (ok) rec = form->SelectedCompany;
        checkMs = form->CheckTime;
        kit::Tfrm_CustomDlgNew::Destroy(form);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[OpenCompanySelectform]") + e.what());
        ok = false;
    }
    return ok;
}

}  // namespace keelhub
