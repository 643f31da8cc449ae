// The details of one taxpayer's declared income rows.
#include "subapp/views/sheafview/stats/srtj_details.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <exception>
#include <filesystem>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/string_list.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/stats/srtj_main.h"

namespace sheafview::stats {

using query::Q;

// Shows one taxpayer's declared income rows for a range of months in a modal dialog, with a query
// by report and income item, sorting, export and a print preview. Prepare stores the months and
// the taxpayer row and builds the columns, and the first show starts a timer that runs LoadData.
// LoadData turns the report and item choice into income-item codes through ChosenSDXM, loads
// items_ through provider_, sorts it and fills shown_ and the grid. The grid and the print both
// read shown_, so Prepare has to come before any query, and a query before a print.
TfrmSRTJDetails::TfrmSRTJDetails() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmSRTJDetails"));
    setWindowTitle(QStringLiteral("纳税人明细数据"));
    SetSysTitle(QStringLiteral("纳税人收入明细"));
    SetClientSize(1060, 560);
    RealignBody();
    QWidget* client = pnlDlgClient;
    auto label = [client](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), client);
        l->setGeometry(x, y, w, 28);
        return l;
    };
    label("所得月份：", 12, 8, 70);
    EdtSdyfQ = new QLineEdit(client);
    EdtSdyfQ->setObjectName(QStringLiteral("EdtSdyfQ"));
    EdtSdyfQ->setReadOnly(true);
    EdtSdyfQ->setGeometry(84, 8, 100, 28);
    label("－", 188, 8, 16);
    EdtSdyfZ = new QLineEdit(client);
    EdtSdyfZ->setObjectName(QStringLiteral("EdtSdyfZ"));
    EdtSdyfZ->setReadOnly(true);
    EdtSdyfZ->setGeometry(206, 8, 100, 28);
    for (QLineEdit* box : {EdtSdyfQ, EdtSdyfZ}) {
        // A month box holds a month's characters only: a text with any other
        // empties it, so the query never reads a garbled month.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), box));
        // setText bypasses the validator, so texts set by code are filtered here. The inner
        // setText raises textChanged again; that second pass finds kept equal to text and stops,
        // because both an empty text and a filtered month pass through unchanged.
        connect(box, &QLineEdit::textChanged, this, [box](const QString& text) {
            const QString kept = Q(FilterMonthText(winsys::Trim(query::S(text))));
            if (kept != text) box->setText(kept);
        });
        box->installEventFilter(this);
    }
    label("申报表：", 320, 8, 60);
    cbxBBLB = new viewfw::TITSComboBox(client);
    cbxBBLB->setObjectName(QStringLiteral("cbxBBLB"));
    cbxBBLB->SetStyle(viewfw::csDropDownList);
    cbxBBLB->setGeometry(382, 8, 180, 28);
    cbxBBLB->addItem(QStringLiteral("－请选择－"));
    cbxBBLB->addItem(QStringLiteral("扣缴所得税报告表"));
    // Stays true when the setting can't be read, so the restricted-share report is still offered
    // after a logged error.
    bool xsg = true;
    try {
        xsg = globalvars::GetSysConfig()->GetShowXSG();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJDetails.FormCreate]") + e.what());
    }
    if (xsg) cbxBBLB->addItem(QStringLiteral("限售股转让所得报告表"));
    label("所得项目：", 572, 8, 70);
    edtSDXM = new QLineEdit(client);
    edtSDXM->setObjectName(QStringLiteral("edtSDXM"));
    edtSDXM->setReadOnly(true);
    edtSDXM->setGeometry(644, 8, 180, 28);
    edtSDXM->installEventFilter(this);
    btn1 = new viewfw::TITSSpeedButton(client);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->SetCaption(QStringLiteral("查询"));
    btn1->setGeometry(840, 8, 80, 28);
    btn1->OnClick = [this](QObject*) { LoadData(); };
    btnDel = new viewfw::TITSSpeedButton(client);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->SetCaption(QStringLiteral("重置"));
    btnDel->SetButtonKind(viewfw::mbkCancel);
    btnDel->setGeometry(928, 8, 80, 28);
    btnDel->OnClick = [this](QObject*) { Reset(); };
    label("姓名：", 12, 44, 44);
    lblXm = label("", 58, 44, 120);
    lblXm->setObjectName(QStringLiteral("lblXm"));
    label("工号：", 190, 44, 44);
    lblGh = label("", 236, 44, 100);
    lblGh->setObjectName(QStringLiteral("lblGh"));
    label("证照号码：", 350, 44, 70);
    lblZzhm = label("", 422, 44, 220);
    lblZzhm->setObjectName(QStringLiteral("lblZzhm"));
    auto* pnlMain = new QWidget(client);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setGeometry(8, 80, client->width() - 16, client->height() - 132);
    btnSearch = new viewfw::TITSSpeedButton(client);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->SetCaption(QStringLiteral("打印预览"));
    btnSearch->setGeometry(client->width() - 300, client->height() - 44, 90, 32);
    btnSearch->OnClick = [this](QObject*) { DoPrint(); };
    btnAdd = new viewfw::TITSSpeedButton(client);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->SetCaption(QStringLiteral("导出"));
    btnAdd->setGeometry(client->width() - 200, client->height() - 44, 90, 32);
    btnAdd->OnClick = [this](QObject*) {
        // The export is the owner's work: without a handler the button does nothing. It gets the
        // months given to Prepare, not the texts of the boxes.
        if (exportEvent_) exportEvent_(start_, end_);
    };
    btnModify = new viewfw::TITSSpeedButton(client);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnModify->SetCaption(QStringLiteral("关闭"));
    btnModify->SetButtonKind(viewfw::mbkCancel);
    btnModify->setGeometry(client->width() - 100, client->height() - 44, 90, 32);
    btnModify->OnClick = [this](QObject*) { reject(); };
    // The income items of the withholding report, one row per category of
    // the report fill mode (its items under a category of several).
    pnlItems = new QWidget(client);
    // Starts with height 0 and hidden. cbxBBLBChange sets the height, and a height above 0 is what
    // later tells edtSDXMClick that there is a list to open. The top of 36 is the lower edge of
    // edtSDXM (8 + 28).
    pnlItems->setObjectName(QStringLiteral("pnlItems"));
    pnlItems->setGeometry(644, 36, 290, 0);
    pnlItems->hide();
    vstItems = new QTreeWidget(pnlItems);
    vstItems->setObjectName(QStringLiteral("vstItems"));
    vstItems->setHeaderHidden(true);
    vstItems->setColumnCount(1);
    vstItems->setColumnWidth(0, 270);
    vstItems->setStyleSheet(QStringLiteral("QTreeView::item { height: 25px; }"));
    connect(vstItems, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row, int) { PickItem(row); });
    try {
        // A failure here is only logged and the dialog still opens. Querying without a chosen item
        // keeps working, since ChosenSDXM takes its codes from the dictionary and not from these
        // categories.
        categories_.LoadCategories();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJDetails.FormCreate]") + e.what());
    }
    // Set before the signal is connected, so the change handler runs once, by the direct call
    // below. That call needs categories_, vstItems, pnlItems and edtSDXM, which is why it comes
    // after they are set up.
    cbxBBLB->setCurrentIndex(1);
    connect(cbxBBLB, &QComboBox::currentIndexChanged, this, [this](int) { cbxBBLBChange(); });
    cbxBBLBChange();
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    // The short single-shot delay lets showEvent return to the event loop before the first query
    // starts, so the load doesn't run inside the show itself.
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, [this] { LoadData(); });

    items_ = svcbase::GetTaxService()->GetTaxKJSBManager()->CreateTaxItems();
    grid_ = std::make_unique<viewfw::TVSTGridViewer>(pnlMain);
    grid_->SetValueObject(new viewfw::TBusinessValueObject());
    grid_->ApplyStyle(viewfw::IsTaxManagementMode() ? 3 : 2);
    // Cell texts are worked out on demand from the row object, so a change in CellText shows
    // without reloading the data.
    grid_->Events.SetOnGetText([this](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text, int column,
                                      int) { text = CellText(row, column); });
    grid_->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
    // Calls all nodes equal, so the grid has no order of its own. The order of the rows comes from
    // SortBy in LoadData, which the print then shares.
    grid_->vstMain()->OnCompareNodes = [](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode*, int,
                                          int& r) { r = 0; };
}

TfrmSRTJDetails::~TfrmSRTJDetails() {
    // The grid goes first because its DataList holds raw pointers to rows that shown_ keeps alive.
    grid_.reset();
    shown_.clear();
}

// Must run before the dialog is shown: LoadData reads start_, end_, summary_ and the columnSet_
// made by BuildGrid. With a null row the three taxpayer labels keep their texts, and the query is
// sent with an empty taxpayer ID.
void TfrmSRTJDetails::Prepare(const std::string& start, const std::string& end, svc::ITaxItem* row,
                              const std::vector<TDetailColumn>& columns) {
    start_ = start;
    end_ = end;
    summary_ = row;
    EdtSdyfQ->setText(Q(query::MonthIn(start, "yyyy-mm")));
    EdtSdyfZ->setText(Q(query::MonthIn(end, "yyyy-mm")));
    if (row) {
        lblXm->setText(Q(row->GetXM()));
        lblGh->setText(Q(row->GetGH()));
        lblZzhm->setText(Q(row->GetZZHM()));
    }
    BuildGrid(columns);
}

// True only when the dialog ends as accepted. The close button rejects, so leaving by it gives
// false.
bool TfrmSRTJDetails::Execute(const std::string& start, const std::string& end, svc::ITaxItem* row,
                              const std::vector<TDetailColumn>& columns) {
    Prepare(start, end, row, columns);
    return ShowModal() == QDialog::Accepted;
}

void TfrmSRTJDetails::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // A dialog can be shown again after being hidden; the flag keeps the focus change and the
    // automatic query to the first time.
    if (started_) return;
    started_ = true;
    cbxBBLB->setFocus(Qt::OtherFocusReason);
    Timer1->start();
}

void TfrmSRTJDetails::keyPressEvent(QKeyEvent* e) {
    // Return queries, the dialog's default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Returns without calling the base class, so the key can't also trigger the base dialog's
        // own handling of Return.
        LoadData();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Replaces the columns with the caller's list. The three descriptive columns (SDYF, BBLB, SDXM)
// get the text sort type and one alignment, the others the second sort type and alignment. A Prop
// is also the key by which CellText finds the value, so a new name must be either handled there or
// be a property of the row.
void TfrmSRTJDetails::BuildGrid(const std::vector<TDetailColumn>& columns) {
    grid_->Columns.Clear();
    for (const TDetailColumn& c : columns) {
        viewfw::TVSTColumn* col = grid_->Columns.Add();
        col->Caption = c.Caption;
        col->PropName = c.Prop;
        col->Width = c.Width;
        col->Visible = true;
        const bool text = c.Prop == "SDYF" || c.Prop == "BBLB" || c.Prop == "SDXM";
        col->SortType = text ? 1 : 0;
        col->Alignment = text ? 0 : 1;
        // Footer 4 shows a record count and Footer 1 an amount such as 1,234.50; any other value
        // leaves the footer unset.
        if (c.Footer == 4) {
            col->Footer->SummaryType = 4;
            col->Footer->DisplayFormat = "记录数：0";
        } else if (c.Footer == 1) {
            col->DataType = 2;
            col->Footer->SummaryType = 1;
            col->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
            col->Footer->Alignment = 1;
        }
    }
    // Bound once the columns exist. LoadData reads the saved sort from this column set and
    // VSTSortEvent writes it, so both depend on this line having run.
    columnSet_ = query::BindColumnSet(grid_.get(), kColumnSet);
    grid_->BuildGrid();
}

// Runs the query and refills the grid; false means a refused load or an exception. The months come
// from start_ and end_ as given to Prepare, so the boxes only display them.
bool TfrmSRTJDetails::LoadData() {
    svcbase::MethodTrace trace("TfrmSRTJDetails.LoadData");
    try {
        svc::Ref<svc::ITaxQueryCondition> condition = provider_.NewQueryCondition();
        condition->SetSDYF_Q(start_);
        condition->SetSDYF_Z(end_);
        condition->SetNSRID(summary_ ? summary_->GetNSRID() : std::string());
        condition->SetPreciseQuery(true);
        condition->SetSDXM(ChosenSDXM());
        // The raw pointers are dropped before the references that keep their rows alive, so
        // DataList at no point refers to a released row.
        grid_->DataList.clear();
        shown_.clear();
        svc::Ref<svc::IProgressView> progress = query::QueryUI()->GetProgressView();
        if (provider_.LoadData(items_, condition.get(), nullptr, progress.get()) != 0) {
            // Both lists are already empty here, so this clears the old rows from the screen
            // before the error is shown, and they can't be taken for the result of the failed
            // query.
            grid_->ShowData();
            viewfw::ShowErrorInfo("查询明细", provider_.LastError(), "关闭");
            return false;
        }
        bool ascending = true;
        std::string field;
        // Sorting comes before the copy below because shown_ and DataList take over the order of
        // items_. Without a saved sort the rows stay in the provider's order.
        if (query::SavedSort(columnSet_.get(), ascending, field)) items_->SortBy(field, "", ascending, true);
        for (int i = 0; i < items_->GetCount(); ++i) {
            svc::Ref<svc::ITaxItem> row = items_->GetTaxItem(i);
            if (!row) continue;
            // DataList takes a plain pointer, so this reference is what keeps the row alive while
            // the grid shows it. It also gives the print the same rows in the same order.
            shown_.push_back(row);
            grid_->DataList.push_back(row.get());
        }
        grid_->ShowData();
        return true;
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSRTJDetails.LoadData]") + e.what());
        return false;
    }
}

void TfrmSRTJDetails::VSTSortEvent(viewfw::TVSTColumn* column, bool ascending) {
    try {
        // The header click only saves the new sort; the reload then reads it back through
        // SavedSort and applies it to items_. When nothing was saved, no query is run.
        if (query::SaveHeaderSort(columnSet_.get(), column, ascending, kColumnSet)) LoadData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJDetails.VSTSortEvent]排序异常") + e.what());
    }
}

// Gives the text of one cell by the column's property name: first the columns with a wording of
// their own, then any other property as an amount. An unknown column or a row that is no ITaxItem
// gives an empty cell.
std::string TfrmSRTJDetails::CellText(svc::IBusinessObject* row, int column) {
    auto* item = dynamic_cast<svc::ITaxItem*>(row);
    viewfw::TVSTColumn* col = grid_->Columns.GetColumn(column);
    if (!item || !col) return {};
    const std::string& p = col->PropName;
    auto dict = svcbase::GetSDXMCodeDict();
    if (p == "SDYF") return query::MonthIn(item->GetSDYF(), "yyyy年MM月");
    if (p == "BBLB") {
        const std::string b = item->GetBBLB();
        // An unknown report code leaves the cell empty, whereas the print shows the code itself.
        return b == "SB0603" ? "扣缴所得税报告表" : b == "SB0636" ? "限售股转让所得报告表"
                                                   : b == "SB0611" ? "特定行业工资薪金报告表" : "";
    }
    if (p == "SDXM") {
        // The grid names special-industry wages by the row's ID type: the
        // resident ID documents read as normal wages, any other as the
        // foreigners' wages (the print goes by the foreign-person flag).
        std::string code = item->GetSDXM();
        if (code == dict->GetCode0106()) {
            const std::string zzlx = item->GetZZLX();
            auto ids = svcbase::GetZZLXCodeDict();
            // An empty ID type, or no ID dictionary at all, counts as not resident, so such a row
            // gets the name of the foreigners' wages.
            const bool resident =
                ids && !zzlx.empty() && (zzlx == ids->GetCode10() || zzlx == ids->GetCode30() || zzlx == ids->GetCode40());
            code = resident ? dict->GetCode0101() : dict->GetCode0102();
        }
        return dict->GetNameByCode(code).value_or("");
    }
    // Only an amount above zero is shown, with two decimals; zero or less reads as "不减除".
    if (p == "FYKCBZ") return item->GetFYKCBZ() > winsys::Currency{} ? item->GetFYKCBZ().ToString(2) : "不减除";
    if (p == "SL") return item->GetSL().ToPlainString() + "%";
    // Reached by the remaining columns, which are all treated as amounts. A property the row
    // doesn't have gives an empty cell instead of a zero. A new text column needs a branch of its
    // own above, or its text would be parsed as a number.
    if (!item->HasProp(p)) return {};
    return winsys::Currency::ParseOr(item->GetPropTextByName(p)).ToString(2);
}

// ---- the income-item choice ----

bool TfrmSRTJDetails::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == EdtSdyfQ || watched == EdtSdyfZ) && event->type() == QEvent::FocusOut) {
        // Leaving a month box shows its month as "yyyy-mm".
        auto* box = static_cast<QLineEdit*>(watched);
        auto funcs = viewfw::BaseFuncsOrNull();
        const std::string shown =
            funcs ? funcs->FormatMonth(winsys::Trim(query::S(box->text())), "yyyy-mm") : std::string();
        // Without the base functions, or when no month comes back, the box keeps what it had.
        if (!shown.empty()) box->setText(Q(shown));
    }
    if (watched == edtSDXM && event->type() == QEvent::MouseButtonPress) {
        edtSDXMClick();
    } else if (event->type() == QEvent::MouseButtonPress && pnlItems->isVisible()) {
        // A press outside the drop-down and its box closes the drop-down.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Compared in screen coordinates, because while the drop-down is open the filter sits on
        // the whole application and the press may belong to any widget.
        auto inside = [&global](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(global); };
        if (!inside(pnlItems) && !inside(edtSDXM)) {
            pnlItems->hide();
            // The application-wide filter is needed only while the drop-down is open. The filters
            // on the month boxes and edtSDXM are separate and stay.
            qApp->removeEventFilter(this);
        }
    }
    // The press is passed on, so the click that closes the drop-down still reaches the widget
    // under it.
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(watched, event);
}

// Rebuilds the item list for the chosen report and resets itemManager_ and edtSDXM with it, so an
// earlier item choice is lost. Reports are told apart by the combo text, so the captions added in
// the constructor must equal the query constants compared here.
void TfrmSRTJDetails::cbxBBLBChange() {
    vstItems->clear();
    const QString report = cbxBBLB->currentText();
    auto tax = svcbase::GetTaxService();
    int rows = 0;
    if (report == Q(query::kReportKJSDS)) {
        itemManager_ = tax ? tax->GetTaxKJSBManager() : nullptr;
        auto* prompt = new QTreeWidgetItem(vstItems, QStringList(Q(query::kSelectPrompt)));
        // PickItem knows the prompt by its place as the first top-level row, not by this -1, so it
        // has to stay first.
        prompt->setData(0, Qt::UserRole, -1);
        auto& cats = categories_.Categories();
        for (int c = 0; c < int(cats.size()); ++c) {
            auto& items = cats[size_t(c)].items;
            auto* row = new QTreeWidgetItem(vstItems);
            row->setData(0, Qt::UserRole, -1);
            if (items.size() == 1) {
                row->setText(0, Q(items[0].name));
                // Category and item are packed into one number as category * 1000 + item, which
                // PickItem takes apart again: item 3 of category 2 is 2003, and 2003 / 1000 = 2,
                // 2003 % 1000 = 3. This holds for up to 1000 items in a category.
                row->setData(0, Qt::UserRole, c * 1000);
            } else if (!items.empty()) {
                // A category of several items is a heading, not a choice.
                row->setText(0, Q(cats[size_t(c)].name));
                row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
                // Marks the heading for PickItem. Clearing the selectable flag isn't enough, as
                // the row stays enabled and itemClicked is still raised for it.
                row->setData(0, Qt::UserRole + 1, true);
                for (int i = 0; i < int(items.size()); ++i) {
                    auto* child = new QTreeWidgetItem(row, QStringList(Q(items[size_t(i)].name)));
                    child->setData(0, Qt::UserRole, c * 1000 + i);
                }
            }
        }
        vstItems->expandAll();
        rows = 9;
        edtSDXM->setText(Q(query::kSelectPrompt));
    } else if (report == Q(query::kReportXSG)) {
        itemManager_ = tax ? tax->GetTaxXSGManager() : nullptr;
        // This report has no list to choose from: rows stays 0, so the drop-down can't open and
        // the box just names the report's one manager.
        edtSDXM->setText(Q(itemManager_ ? itemManager_->GetManagerName() : std::string()));
    } else {
        itemManager_ = nullptr;
        edtSDXM->setText(Q(query::kSelectPrompt));
    }
    // Nine rows of the 25 pixels set in the style sheet, plus 5, give 230; a longer list scrolls.
    // The other reports give 0, which also hides a panel still open.
    const int height = rows == 0 ? 0 : rows * 25 + 5;
    pnlItems->resize(290, height);
    vstItems->setGeometry(0, 0, 290, height);
    if (height == 0) pnlItems->hide();
}

void TfrmSRTJDetails::edtSDXMClick() {
    if (cbxBBLB->currentIndex() <= 0) {
        query::QueryUI()->ShowMessage("请先选择申报表。");
        return;
    }
    // Worked out before cbxBBLBChange, which may itself hide the panel. A height of 0 means the
    // report has no list.
    const bool show = pnlItems->isHidden() && pnlItems->height() > 0;
    // Refills the list and thereby puts the box back to its default, so opening the drop-down and
    // leaving it without a pick means no single item is chosen.
    cbxBBLBChange();
    pnlItems->setVisible(show);
    if (show) {
        // Keeps the panel above the grid area, which is its sibling and lies partly under it.
        pnlItems->raise();
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

void TfrmSRTJDetails::PickItem(QTreeWidgetItem* row) {
    // A heading leaves the drop-down open, so one of its items can be clicked next.
    if (!row || row->data(0, Qt::UserRole + 1).toBool()) return;   // a category heading
    const int at = row->data(0, Qt::UserRole).toInt();
    auto& cats = categories_.Categories();
    // The prompt row stands for no single item: the prompt text put back in the box makes
    // ChosenSDXM send the whole list of codes.
    if (row->parent() == nullptr && vstItems->indexOfTopLevelItem(row) == 0) {
        itemManager_ = svcbase::GetTaxService()->GetTaxKJSBManager();
        // Both indexes are checked against the loaded categories before use. The -1 of a row
        // without items fails the first test and the click is ignored.
        edtSDXM->setText(Q(query::kSelectPrompt));
    } else if (at >= 0 && size_t(at / 1000) < cats.size() && size_t(at % 1000) < cats[size_t(at / 1000)].items.size()) {
        itemManager_ = cats[size_t(at / 1000)].items[size_t(at % 1000)].manager;
        edtSDXM->setText(Q(itemManager_ ? itemManager_->GetManagerName() : std::string()));
    } else {
        return;
    }
    pnlItems->hide();
    // Clears the current row, so the next opening doesn't start with the last pick highlighted.
    vstItems->setCurrentItem(nullptr);
    qApp->removeEventFilter(this);
}

void TfrmSRTJDetails::Reset() {
    // Moving to the prompt entry raises the change handler, which clears itemManager_ and empties
    // the list. The rows on screen stay until the next query.
    cbxBBLB->setCurrentIndex(0);
    edtSDXM->setText(Q(query::kSelectPrompt));
    pnlItems->hide();
}

// Gives the income-item codes for the query, from one of three sources: empty when no report is
// chosen, the filtered dictionary list for the withholding report without an item, or else the
// codes of the chosen manager.
std::string TfrmSRTJDetails::ChosenSDXM() {
    const QString report = cbxBBLB->currentText();
    if (cbxBBLB->currentIndex() <= 0) return {};
    if (report == Q(query::kReportKJSDS) && edtSDXM->text() == Q(query::kSelectPrompt)) {
        // Every income item of the dictionary but the restricted shares and
        // the special-industry wages, which have reports of their own.
        auto dict = svcbase::GetSDXMCodeDict();
        std::string codes;
        // Line ends are made uniform first, so the split works for both kinds. Blank lines are
        // skipped and the rest joined by commas: lines A, blank, B give "A,B".
        const std::string list = winsys::ReplaceAll(dict->GetCodeList(), "\r\n", "\n");
        for (std::string& code : winsys::Split(list, '\n', false)) {
            code = winsys::Trim(code);
            if (code.empty() || code == dict->GetCode0904() || code == dict->GetCode0106()) continue;
            codes += (codes.empty() ? "" : ",") + code;
        }
        return codes;
    }
    // Covers a picked item as well as the restricted-share report, whose manager cbxBBLBChange has
    // set. Without a manager the result is empty.
    return itemManager_ ? itemManager_->GetSDXMList() : std::string();
}

// ---- the print preview ----

svc::Ref<svc::IMemDataSet> TfrmSRTJDetails::CreateDetailPrintTable() {
    // Builds the in-memory table for the report layout, one record for each row in shown_. Null is
    // returned after the user has been told, so the caller just stops.
    svc::Ref<svc::IMemDataSet> data = query::QueryFuncs()->NewMemDataSet();
    if (!data) {
        query::QueryUI()->ShowMessage("打印纳税人明细数据失败，原因：打开打印临时表失败，请联系服务商！");
        return {};
    }
    struct TextField {
        const char* name;
        int size;
    };
    for (const TextField& f : {TextField{"nsrxm", 100}, {"zzlx", 50}, {"zzhm", 100}, {"ffyf", 50}, {"bblb", 100},
                               {"sdxm", 100}, {"qsrq", 20}, {"zzrq", 20}})
        data->AddFieldDef(f.name, svc::kMemFieldString, 0, f.size);
    // The amounts, each with the property it is read from.
    static const std::pair<const char*, const char*> kAmounts1[] = {
        {"sre", "SRE"},       {"ylbx", "YLBX"},         {"ylobx", "YLOBX"},       {"qtnj", "QTNJ"},
        {"qtsyjkbx", "QTSYJKBX"}, {"qtsyylbx", "QTSYYLBX"}, {"qttzdk", "QTTZDK"}, {"qttxf", "QTTXF"},
        {"qtqtfy", "QTQTFY"}, {"sybx", "SYBX"},         {"zfgjj", "ZFGJJ"},       {"qtmssd", "QT"},
        {"mssd", "MSSD"},     {"sqkcxmhj", "SQKCXMHJ"}, {"msxmhj", "MSXMHJ"},     {"yxkcsy", "YXKCSF"}};
    static const std::pair<const char*, const char*> kAmounts2[] = {
        {"zykcdjze", "ZYKCJZE"}, {"ynssde", "YNSSDE"}, {"sl", "SL"},     {"sskcs", "SSKCS"}, {"ynse", "YNSE"},
        {"jmse", "JMSE"},        {"YINGKJSE", "YINGKJSE"}, {"YSBSE", "YSBSE"}, {"sjynse", "SJYNSE"}};
    // The two amount lists are apart only so that the text field fykcbz stands between them in the
    // field order. Each pair is used twice, here to declare the field and below to fill it, so an
    // added amount needs just one new pair.
    for (const auto& [field, prop] : kAmounts1) data->AddFieldDef(field, svc::kMemFieldFloat, 0, 0);
    data->AddFieldDef("fykcbz", svc::kMemFieldString, 0, 10);
    for (const auto& [field, prop] : kAmounts2) data->AddFieldDef(field, svc::kMemFieldFloat, 0, 0);
    data->AddFieldDef("bz", svc::kMemFieldString, 0, 50);
    data->AddFieldDef("bs", svc::kMemFieldString, 0, 10);
    // The field definitions have to be complete before this call, and records can be appended only
    // after it.
    data->CreateDataSet();
    auto sdxmDict = svcbase::GetSDXMCodeDict();
    auto zzlxDict = svcbase::GetZZLXCodeDict();
    auto amount = [](svc::ITaxItem* row, const char* prop) {
        // The fields are numeric, so a property the row lacks is printed as 0, where the grid
        // leaves the cell empty.
        return row->HasProp(prop) ? winsys::Currency::ParseOr(row->GetPropTextByName(prop)).ToDouble() : 0.0;
    };
    for (const auto& row : shown_) {
        data->Append();
        data->SetFieldAsString("nsrxm", row->GetXM());
        // Falls back to the code itself when the dictionary has no name for it, so the printed
        // field still identifies the document type.
        data->SetFieldAsString("zzlx", zzlxDict->GetNameByCode(row->GetZZLX()).value_or(row->GetZZLX()));
        data->SetFieldAsString("zzhm", row->GetZZHM());
        data->SetFieldAsString("ffyf", query::MonthIn(row->GetSDYF(), "yyyy年MM月"));
        const std::string b = row->GetBBLB();
        data->SetFieldAsString("bblb", b == "SB0603" ? "扣缴所得税报告表" : b == "SB0636" ? "限售股转让所得报告表"
                                                     : b == "SB0611" ? "特定行业工资薪金报告表" : b);
        // The print names the special-industry wage item by the person's
        // foreign flag (the grid by the identity type).
        std::string code = row->GetSDXM();
        if (code == sdxmDict->GetCode0106()) {
            auto nsr = row->GetNsrItem();
            // A row without a taxpayer record counts as not foreign and gets 0101.
            code = nsr && nsr->GetSFJWRY() ? "0102" : "0101";
        }
        data->SetFieldAsString("sdxm", sdxmDict->GetNameByCode(code).value_or(code));
        // A date of zero or less means none and prints as an empty text, not as the calendar's
        // base day.
        auto day = [](double d) { return d > 0 ? svcbase::FormatDateTime("yyyy-mm-dd", d) : std::string(); };
        data->SetFieldAsString("qsrq", day(row->GetQSRQ()));
        data->SetFieldAsString("zzrq", day(row->GetZZRQ()));
        for (const auto& [field, prop] : kAmounts1) data->SetFieldAsFloat(field, amount(row.get(), prop));
        for (const auto& [field, prop] : kAmounts2) data->SetFieldAsFloat(field, amount(row.get(), prop));
        data->SetFieldAsString("fykcbz", row->GetFYKCBZ() > winsys::Currency{} ? row->GetFYKCBZ().ToString(2) : "不减除");
        data->SetFieldAsString("bz", "");
        data->SetFieldAsString("bs", "正常");
        data->Post();
    }
    return data;
}

void TfrmSRTJDetails::DoPrint() {
    svcbase::MethodTrace trace("TfrmSRTJDetails.DoPrint");
    try {
        // Said before anything is previewed: an empty report is no print.
        if (shown_.empty()) {
            query::QueryUI()->ShowMessage("没有明细数据数据可打印！");
            return;
        }
        const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
        // Stays false when the setting can't be read, so the print falls back to the plain
        // configuration file.
        bool qttxf = false;
        try {
            qttxf = globalvars::GetSysConfig()->GetShowQTTXF();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TfrmSRTJDetails.DoPrint]") + e.what());
        }
        const std::string layout = reports + "nsrjcxxNJXX.rav";
        const std::string config = reports + (qttxf ? "rpt_grsrtjmx_zj.xml" : "rpt_grsrtjmx.xml");
        const std::string printer = reports + "PrinterSet.xml";
        const std::pair<std::string, const char*> files[] = {
            {layout, "打印模板文件不存在！"}, {config, "打印模板配置文件不存在！"}, {printer, "打印配置文件不存在！"}};
        for (const auto& [file, missing] : files) {
            // Checked one by one before the table is built, so a missing file is reported by its
            // own message and no work is wasted.
            if (!std::filesystem::exists(file)) {
                query::QueryUI()->ShowMessage(missing);
                return;
            }
        }
        auto strings = svcbase::GetListService();
        auto vars = strings->NewStringList();
        // Passed on empty: the report call takes a second list, and this print has nothing to put
        // in it.
        auto second = strings->NewStringList();
        auto agent = globalvars::GetKjywrInfo();
        // The variables go as name=value lines. Without agent information the value is empty but
        // the name is still there.
        vars->Add("kjywrbm=" + (agent ? agent->GetKJYWRBM() : std::string()));
        vars->Add("kjywrmc=" + (agent ? agent->GetKJYWRMC() : std::string()));
        vars->Add("sdyf=" + query::MonthIn(start_, "yyyy年MM月") + "至" + query::MonthIn(end_, "yyyy年MM月"));
        vars->Add("date=" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        svc::Ref<svc::IMemDataSet> data = CreateDetailPrintTable();
        if (!data) return;
        std::string message;
        const bool printed = globalvars::GetPlatformManager()->PrintReport(
            layout, config, second.get(), message, vars.get(), data.get(), svcbase::ModuleAppHandle(), 0, 1, printer);
        // Cancelling comes back as a failure with the text "@cancel@", which is no error to show.
        // A failure without any text is passed over silently too.
        if (!printed && message != "@cancel@" && !message.empty()) query::QueryUI()->ShowMessage(message);
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSRTJDetails.DoPrint]") + e.what());
    }
}

}  // namespace sheafview::stats
