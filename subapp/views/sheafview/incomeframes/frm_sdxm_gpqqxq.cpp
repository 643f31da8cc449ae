// The stock-option exercise frame, its exercise dialog and exercise frame.
#include "subapp/views/sheafview/incomeframes/frm_sdxm_gpqqxq.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>

#include "contracts/services/sb_info.h"
#include "platform/winsys/text.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/incomeedit/income_frame_layout.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

namespace {

// Edits an income row made up of single stock exercises: a row frame with a grid, a modal dialog
// opened from it, and the exercise frame inside that dialog. Adding or changing hands a new item
// or a copy to ShowGPQQXQMX, and only a result of 0 brings it into the row. FillGrid and
// RecomputeAndShow then renew the grid and the row's figures. Inside the dialog each change makes
// the exercise compute its income again. Hooks and flags such as loading_ keep values written by
// the program from being taken for the clerk's input.
constexpr char kStockIncomplete[] = "纳税人信息不全，不能编辑信息，请检查！";
constexpr char kRestrictedStock[] = "XZXGP";

// A date kept as a day number, as the grid shows it: empty for no date.
std::string StockDateText(double day) {
    const QDate d = nsredit::ToQDate(day);
    // Day 0 is 1899-12-30 and means no date, so that day and earlier ones give an empty text; day
    // 45292 gives 2024-01-01.
    if (!d.isValid() || d <= QDate(1899, 12, 30)) return {};
    return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// Without a UI service the message is dropped silently.
void StockMessage(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

// A caption and its control on one line of a stock-option form.
template <class T>
T* StockField(QWidget* owner, int x, int y, int captionWidth, const char* caption, T* control, QLabel** label = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(caption), owner);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(x, y, captionWidth, 24);
    // The control comes in without a parent; from here on the owner holds it and deletes it.
    control->setParent(owner);
    // The control starts 4 pixels after its caption and is 150 wide. With x = 0 and a caption of
    // 230 it spans 234 to 384, clear of the right column at 400.
    control->setGeometry(x + captionWidth + 4, y, 150, 24);
    if (label) *label = l;
    return control;
}

viewfw::TITSEdit* StockNumber(const char* name, int decimals, int maxLength, bool readOnly = false) {
    auto* e = new viewfw::TITSEdit(nullptr);
    e->setObjectName(QString::fromLatin1(name));
    e->SetDecimalLength(decimals);
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (readOnly) TTaxEditFrame::SetEditLocked(e, true);
    return e;
}

}  // namespace

// ---- the frame of the income row ----

Tfrm_gpqqxq::Tfrm_gpqqxq(QWidget* owner) : TTaxEditFrame(owner) {
    setObjectName(QStringLiteral("frm_gpqqxq"));
    TIncomeFrameGrid g(this);
    g.Section("收入及免税");
    edtEdtSRE = g.Money(0, "edtEdtSRE", "本月行权收入：", false);
    edtSRZE = g.Money(1, "edtSRZE", "含税收入额：", true);
    cbbEdtGDYFS = g.Combo(2, "cbbEdtGDYFS", "规定月份数：");
    cbbEdtGDYFS->addItems({QStringLiteral("-请选择-"), QStringLiteral("1个月"), QStringLiteral("2个月"),
                           QStringLiteral("3个月"), QStringLiteral("4个月"), QStringLiteral("5个月"),
                           QStringLiteral("6个月"), QStringLiteral("7个月"), QStringLiteral("8个月"),
                           QStringLiteral("9个月"), QStringLiteral("10个月"), QStringLiteral("11个月"),
                           QStringLiteral("12个月以上")});
    // The last entry stands selected until WriteDataToITSComboBox puts in the row's own list and
    // choice.
    cbbEdtGDYFS->SetItemIndex(cbbEdtGDYFS->count() - 1);
    g.NextRow();
    edtEdtMSSD = g.Money(0, "edtEdtMSSD", "免税所得：", false);
    edtEdtMSXMHJ = g.Money(1, "edtEdtMSXMHJ", "免税项目合计：", true);
    // The field is hidden but stays bound to MSXMHJ in BindControls. Its caption is a separate
    // label and has to be hidden as well.
    edtEdtMSXMHJ->hide();
    if (QLabel* l = TIncomeFrameGrid::CaptionOf(edtEdtMSXMHJ)) l->hide();
    g.NextRow();
    const int gridTop = g.Bottom() - 26;
    btnAdd = new viewfw::TITSSpeedButton(this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->SetCaption(QStringLiteral("添加"));
    btnAdd->setGeometry(10, gridTop, 70, 26);
    btnMod = new viewfw::TITSSpeedButton(this);
    btnMod->setObjectName(QStringLiteral("btnMod"));
    btnMod->SetCaption(QStringLiteral("修改"));
    btnMod->setGeometry(86, gridTop, 70, 26);
    btnDel = new viewfw::TITSSpeedButton(this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->SetCaption(QStringLiteral("删除"));
    btnDel->setGeometry(162, gridTop, 70, 26);
    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    pnlGrid->setGeometry(10, gridTop + 30, 3 * TIncomeFrameGrid::kColumnWidth - 12, 150);
    // The exercise grid begins at gridTop + 30 and is 150 high, so it ends at gridTop + 180; the
    // second part of the form starts 6 pixels below.
    TIncomeFrameGrid rest(this, gridTop + 186);
    rest.Section("扣除及减除");
    edtEdtQT = rest.Money(0, "edtEdtQT", "其他：", false);
    btnQT = rest.DetailButton(0, "btnQT", "请单击本按钮打开附表录入其他明细信息");
    edtEdtZYKCJZE = rest.Money(2, "edtEdtZYKCJZE", "本年累计准予扣除捐赠额：", false);
    rest.NextRow();
    edtEdtKCJJCXMHJ = rest.Money(0, "edtEdtKCJJCXMHJ", "扣除及减除项目合计：", true);
    rest.NextRow();
    rest.Section("税款计算");
    edtEdtLJXQSR = rest.Money(0, "edtEdtLJXQSR", "本年度累计行权应纳税所得额(不含本月)：", false);
    edtEdtYJSE = rest.Money(1, "edtEdtYJSE", "本年累计已纳税额：", false);
    edtBCYNSSDE = rest.Money(2, "edtBCYNSSDE", "本次应纳税所得额：", true);
    rest.NextRow();
    edtEdtYNSSDE = rest.Money(0, "edtEdtYNSSDE", "本年累计应纳税所得额：", true);
    lblEdtSL = rest.ValueLabel(1, "lblEdtSL", "税率：", "%");
    edtEdtSSKCS = rest.Money(2, "edtEdtSSKCS", "速算扣除数：", true);
    rest.NextRow();
    edtEdtYNSE = rest.Money(0, "edtEdtYNSE", "本年累计应纳税额：", true);
    edtEdtJMSE = rest.Money(1, "edtEdtJMSE", "本年累计减免税额：", false);
    edtEdtSJYNSE = rest.Money(2, "edtEdtSJYNSE", "应补（退）税额：", true);
    rest.NextRow();
    edtEdtYingKJSE = rest.Money(0, "edtEdtYingKJSE", "应扣缴税额：", true);
    rest.NextRow();
    edtEdtBZ = rest.Text(0, "edtEdtBZ", "备注：", 256);
    rest.NextRow();
    // Must run after the last caption is made, since it looks at the labels that exist now.
    // "本年累计应纳税所得额：" has 11 characters and wraps, "本年累计已纳税额：" has 9 and does not.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text().size() > 10) l->setWordWrap(true);
    // The size is set before the tips panel is placed, because the panel takes its position and
    // width from it.
    resize(8 + 3 * TIncomeFrameGrid::kColumnWidth, rest.Bottom() + 30);
    pnlTips->setGeometry(0, height() - 25, width(), 25);

    grid = std::make_unique<viewfw::TVSTGridViewer>(pnlGrid);
    grid->Options.SetSortable(false);
    grid->Options.SetShowFooter(false);
    grid->Options.SetShowCheckBox(true);
    grid->Options.SetShowSelectAll(true);
    grid->ApplyStyle(2);
    grid->SetRowHeight(25);
    grid->Events.SetOnGetText([](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text, int column, int) {
        text = CellText(svc::QueryIntf<svc::IGPQQXQSRMXItem>(row).get(), column);
    });
    // A double click goes by the selection, as the "修改" button does, and ends in the same
    // ModifyDetail.
    grid->Events.SetOnDblClick([this](svc::IBusinessObject*, int) {
        if (auto selected = SelectedDetail()) ModifyDetail(selected);
    });
    BuildColumns();

    btnAdd->OnClick = [this](QObject*) { btnAddClick(); };
    btnMod->OnClick = [this](QObject*) { btnModClick(); };
    btnDel->OnClick = [this](QObject*) { btnDelClick(); };
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

// The viewer works on pnlGrid, so it goes first, while the panel still exists; the child widgets
// are deleted later by the base class.
Tfrm_gpqqxq::~Tfrm_gpqqxq() { grid.reset(); }

// Gives a null reference when Data is not a row of this kind, which is why the callers test it
// before use.
svc::Ref<svc::ITaxItemGPQQXQSR> Tfrm_gpqqxq::Row() const { return svc::QueryIntf<svc::ITaxItemGPQQXQSR>(Data); }

// The property names do not follow the control names throughout: edtEdtSRE holds SRE_CJ while
// edtSRZE holds SRE, and edtEdtYJSE holds YSBSE. Old bindings are dropped first, so a repeated
// call does not bind twice.
void Tfrm_gpqqxq::BindControls() {
    UnbindAllControls();
    BindControl("SRE_CJ", edtEdtSRE);
    BindControl("SRE", edtSRZE);
    BindControl("GDYFS", cbbEdtGDYFS);
    BindControl("LJXQSR", edtEdtLJXQSR);
    BindControl("YSBSE", edtEdtYJSE);
    BindControl("SL", lblEdtSL);
    BindControl("SSKCS", edtEdtSSKCS);
    BindControl("YNSSDE", edtEdtYNSSDE);
    BindControl("YNSE", edtEdtYNSE);
    BindControl("JMSE", edtEdtJMSE);
    BindControl("SJYNSE", edtEdtSJYNSE);
    BindControl("ZYKCJZE", edtEdtZYKCJZE);
    BindControl("MSXMHJ", edtEdtMSXMHJ);
    BindControl("QT", edtEdtQT);
    BindControl("MSSD", edtEdtMSSD);
    BindControl("KCJJCXMHJ", edtEdtKCJJCXMHJ);
    BindControl("BZ", edtEdtBZ);
    BindControl("BCYNSSDE", edtBCYNSSDE);
    BindControl("YINGKJSE", edtEdtYingKJSE);
}

// The lock is read once per Init and kept in locked_, which FillGrid and ModifyDetail go by.
// Without running services the frame counts as unlocked.
void Tfrm_gpqqxq::Init(int editMode, const std::string& itemCaption) {
    TTaxEditFrame::Init(editMode, itemCaption);
    locked_ = false;
    if (viewfw::ServicesRunning())
        if (auto sb = globalvars::GetSBInfo()) locked_ = sb->SBLock("SB0603", "");
    // The amount is not typed here: btnQT opens the detail sheet, and btnQTClick brings the result
    // into this field.
    SetEditLocked(edtEdtQT, true);
    BuildColumns();
    FillGrid();
}

void Tfrm_gpqqxq::AfterShowData() {
    TTaxEditFrame::AfterShowData();
    BuildColumns();
    FillGrid();
}

// Runs when the frame is given other data; AfterShowData then loads the new row's exercises.
void Tfrm_gpqqxq::AfterDataAssign() {
    // The grid lists the previous row's exercises until it is filled again.
    grid->DataList.clear();
    grid->ShowData();
}

// The order of the columns is tied to CellText, which picks the value by column number. Column 0
// has no caption and gets no text. A column put in or moved here needs the same change there.
void Tfrm_gpqqxq::BuildColumns() {
    struct Col {
        const char* caption;
        int width;
        uint8_t align;
    };
    static const Col cols[] = {{"", 30, 0}, {"类型", 120, 0}, {"行权日/解禁日", 150, 0}, {"施权日", 150, 0},
                               {"本次行权收入", 160, 1}};
    grid->Columns.Clear();
    for (const Col& c : cols) {
        viewfw::TVSTColumn* col = grid->Columns.Add();
        col->Caption = c.caption;
        col->Width = c.width;
        col->Alignment = c.align;
        col->SortType = 3;
    }
    grid->Columns.GetColumn(0)->Fixed = true;
    grid->Columns.GetColumn(4)->DataType = 2;
    grid->BuildGrid();
}

std::string Tfrm_gpqqxq::CellText(svc::IGPQQXQSRMXItem* detail, int column) {
    if (!detail) return {};
    switch (column) {
    case 1: {
        auto dict = svcbase::GetGQSRCodeDict();
        // Without the dictionary the cell shows the bare code instead of the name.
        return dict ? dict->CodeToName(detail->GetGPQQSRLB()) : detail->GetGPQQSRLB();
    }
    case 2:
        // One column serves two dates: the release date JJR for kind XZXGP, the exercise date XQR
        // for the other kinds.
        return StockDateText(detail->GetGPQQSRLB() == kRestrictedStock ? detail->GetJJR() : detail->GetXQR());
    case 3:
        return StockDateText(detail->GetSQR());
    case 4:
        return detail->GetBCXQSR().ToString(2);
    default:
        return {};
    }
}

// Reads the row's exercises anew, so it has to follow each change to them. With no row or no
// exercises the list is empty and "修改" and "删除" are disabled.
void Tfrm_gpqqxq::FillGrid() {
    auto row = Row();
    grid->BeginUpdate();
    grid->DataList.clear();
    if (auto details = row ? row->GetMXItems() : svc::Ref<svc::IGPQQXQSRMXItems>())
        for (int i = 0; i < details->GetCount(); ++i)
            if (auto d = details->GetMXItem(i)) grid->DataList.push_back(d.get());
    grid->ShowData();
    grid->EndUpdate();
    grid->Refresh();
    btnAdd->setEnabled(!locked_);
    // While locked the button is off, but a double click still reaches ModifyDetail, which then
    // opens the exercise in browse mode.
    btnMod->setEnabled(!grid->DataList.empty() && !locked_);
    btnDel->setEnabled(btnMod->isEnabled());
}

// Several exercises can be ticked; the first one counts here, while btnDelClick takes them all.
svc::Ref<svc::IGPQQXQSRMXItem> Tfrm_gpqqxq::SelectedDetail() {
    const auto& selected = grid->GetSelectedData();
    if (selected.empty()) return {};
    return svc::QueryIntf<svc::IGPQQXQSRMXItem>(selected.front());
}

// When ProcessDataOnChange answers false, the figures on the form are left as they are.
void Tfrm_gpqqxq::RecomputeAndShow() {
    if (ProcessDataOnChange()) DoShowData(nullptr);
}

// Filling an edit puts "3" into EDITSTATE, while adding, changing and deleting exercises put in
// "2". The tag therefore tells which of the two came last.
void Tfrm_gpqqxq::WriteDataToLumaskinEdit(QWidget* control) {
    TTaxEditFrame::WriteDataToLumaskinEdit(control);
    try {
        if (auto row = Row()) row->SetTagParam("EDITSTATE", "3");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_gpqqxq.WriteDataToLumaskinEdit]") + e.what());
    }
}

void Tfrm_gpqqxq::WriteDataToITSComboBox(QWidget* control) {
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo) return;
    try {
        auto row = Row();
        if (!row || GetControlPropName(control) != "GDYFS") return;
        // Clearing and refilling the list would otherwise signal index changes, as if the clerk
        // had chosen another entry.
        const QSignalBlocker hold(combo);
        std::string list;
        int index = 0;
        // The list is replaced only when the row delivers one (result 0); otherwise the present
        // entries stay.
        if (row->GetGDYFSList(list, index) == 0) {
            combo->clear();
            combo->addItems(nsredit::ListLines(list));
            combo->SetItemIndex(index);
        }
        std::string name;
        row->GDYFSToStr(row->GetGDYFS(), name);
        // The row's own value has the last word over the index set above. It is looked up by name,
        // and a name missing from the list selects the first entry.
        const int at = combo->findText(QString::fromStdString(name));
        combo->SetItemIndex(at >= 0 ? at : 0);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_gpqqxq.WriteDataToITSComboBox]") + e.what());
    }
}

void Tfrm_gpqqxq::ReadDataFromITSComboBox(QWidget* control) {
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo || !Data) return;
    try {
        const std::string prop = GetControlPropName(control);
        const std::string text = combo->Text().trimmed().toStdString();
        auto row = Row();
        // The row keeps GDYFS as a value and not as the text shown, so the text is converted
        // first; other lists store their text directly.
        if (prop == "GDYFS" && row)
            row->SetGDYFS(row->StrToGDYFS(text));
        else
            Data->SetPropTextByName(prop, text);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_gpqqxq.ReadDataFromITSComboBox]") + e.what());
    }
}

// The counter makes a change inside the exercises visible to whoever compares frame strings. If
// the base text stays "abc", the result goes from "abc0" to "abc1" after one change, even with the
// same values in the bound fields.
QString Tfrm_gpqqxq::GetFrameString() { return TTaxEditFrame::GetFrameString() + QString::number(changeCount_); }

void Tfrm_gpqqxq::btnAddClick() {
    auto row = Row();
    if (!row) return;
    row->SetTagParam("EDITSTATE", "2");
    // An exercise can be added only once the row has a ZZLX; otherwise the clerk gets the message
    // and no dialog.
    if (winsys::Trim(row->GetZZLX()).empty()) {
        ShowFrameMessage(kStockIncomplete);
        return;
    }
    auto details = row->GetMXItems();
    auto detail = details ? details->NewItem() : svc::Ref<svc::IGPQQXQSRMXItem>();
    if (!detail) return;
    // The new exercise takes NSRID and SDYF from the row before the dialog opens, since the dialog
    // has no fields for them.
    detail->SetNSRID(row->GetNSRID());
    detail->SetSDYF(row->GetSDYF());
    saved_ = false;
    // The item joins the row's list only after the dialog was confirmed. On cancel it is dropped
    // and the list has never seen it.
    if (ShowGPQQXQMX(viewfw::kEditModeAdd, detail.get(), saved_) == 0) {
        details->AddItem(detail.get());
        FillGrid();
        RecomputeAndShow();
    }
    if (saved_) ++changeCount_;
}

void Tfrm_gpqqxq::btnModClick() {
    auto selected = SelectedDetail();
    if (!selected) {
        ShowFrameMessage("请选择需要修改的数据项。");
        return;
    }
    ModifyDetail(selected);
}

// The dialog works on a copy, so leaving it without saving keeps the selected exercise unchanged;
// only a result of 0 copies the values back. In a locked month it opens for browsing.
void Tfrm_gpqqxq::ModifyDetail(svc::Ref<svc::IGPQQXQSRMXItem> selected) {
    auto row = Row();
    if (!row || !selected) return;
    row->SetTagParam("EDITSTATE", "2");
    auto details = row->GetMXItems();
    auto copy = details ? details->NewItem() : svc::Ref<svc::IGPQQXQSRMXItem>();
    if (!copy) return;
    copy->AssignFrom(selected.get());
    saved_ = false;
    if (ShowGPQQXQMX(locked_ ? viewfw::kEditModeBrowse : viewfw::kEditModeEdit, copy.get(), saved_) == 0) {
        selected->AssignFrom(copy.get());
        FillGrid();
        RecomputeAndShow();
    }
    if (saved_) ++changeCount_;
}

void Tfrm_gpqqxq::btnDelClick() {
    auto row = Row();
    if (!row) return;
    // The selection is gathered before anything is deleted, because FillGrid empties the list it
    // refers to.
    std::vector<svc::Ref<svc::IGPQQXQSRMXItem>> chosen;
    for (svc::IBusinessObject* o : grid->GetSelectedData())
        if (auto d = svc::QueryIntf<svc::IGPQQXQSRMXItem>(o)) chosen.push_back(d);
    if (chosen.empty()) {
        ShowFrameMessage("请选择需要删除的数据项。");
        return;
    }
    auto ui = viewfw::UIServiceOrNull();
    // With no UI service nobody can confirm, so nothing is deleted. An answer other than yes also
    // ends here.
    if (!ui || ui->ShowQuestion("是否确认删除所选数据项？", svc::kQuestionYesNo) != svc::kAnswerYes) return;
    row->SetTagParam("EDITSTATE", "2");
    auto details = row->GetMXItems();
    // Deletes from the last chosen to the first.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) details->DeleteItem(it->get());
    FillGrid();
    RecomputeAndShow();
    // No dialog reports back here, so the counter is raised directly once the deletion is done.
    ++changeCount_;
}

void Tfrm_gpqqxq::btnQTClick() {
    if (OpenQTDetail("个人股票期权行权收入", edtEdtQT)) {
        // The field is locked for typing, so its text is fetched from the row after the detail
        // sheet has closed. The focus then moves on to the next field open for entry.
        if (auto row = TaxItem()) edtEdtQT->setText(QString::fromStdString(row->GetPropTextByName("QT")));
        edtEdtZYKCJZE->setFocus();
    }
}

// ---- the exercise frame ----

Tframe_gpqqxq_mx::Tframe_gpqqxq_mx(QWidget* owner) : viewfw::TFrameBase(owner) {
    setObjectName(QStringLiteral("frame_gpqqxq_mx"));
    // Captions start at 0 and at kRight. Those on the right are 60 narrower, so their controls
    // start at 400 + 170 + 4 = 574 and end at 724, inside the width of 800.
    constexpr int kCap = 230, kRight = 400;
    cbb_GPQQLX = StockField(this, 0, 8, kCap, "类型：", new viewfw::TITSComboBox(nullptr));
    cbb_GPQQLX->setObjectName(QStringLiteral("cbb_GPQQLX"));
    cbb_GPQQLX->SetStyle(viewfw::csDropDownList);
    // Read-only because the exercise computes this income itself, in CalcBCXQSR.
    edtBCXQSR = StockField(this, kRight, 8, kCap - 60, "本次行权收入：", StockNumber("edtBCXQSR", 2, 11, true));
    auto date = [](const char* name) {
        auto* d = new viewfw::TgsLumaskinDateEdit(nullptr);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };
    edtXQR = StockField(this, 0, 40, kCap, "行权日：", date("edtXQR"), &lblXQR);
    edtSQR = StockField(this, kRight, 40, kCap - 60, "施权日：", date("edtSQR"), &lblSQR);
    edtJJR = StockField(this, 0, 72, kCap, "解禁日：", date("edtJJR"), &lblJJR);
    edtJJR->hide();
    lblJJR->hide();

    pnlStock = new QWidget(this);
    pnlStock->setObjectName(QStringLiteral("pnlStock"));
    pnlStock->setGeometry(0, 104, 800, 64);
    edtGPMC = StockField(pnlStock, 0, 0, kCap, "股票名称（简称）：", new viewfw::TITSEdit(nullptr));
    edtGPMC->setObjectName(QStringLiteral("edtGPMC"));
    edtGPMC->setMaxLength(40);
    edtGPDM = StockField(pnlStock, kRight, 0, kCap - 60, "股票代码：", new viewfw::TITSEdit(nullptr));
    edtGPDM->setObjectName(QStringLiteral("edtGPDM"));
    edtGPDM->setMaxLength(20);
    cbb_GPLX = StockField(pnlStock, 0, 32, kCap, "股票类型：", new viewfw::TITSComboBox(nullptr));
    cbb_GPLX->setObjectName(QStringLiteral("cbb_GPLX"));
    cbb_GPLX->SetStyle(viewfw::csDropDownList);

    pcSRMS = new QStackedWidget(this);
    pcSRMS->setObjectName(QStringLiteral("pcSRMS"));
    pcSRMS->setGeometry(0, 172, 800, 100);
    // The pages are added in the order of the kinds: RelativeAct uses the index of the kind list
    // as the page index. A page put in between would shift the later kinds to the wrong fields.
    auto page = [this](const char* name) {
        auto* p = new QWidget;
        p->setObjectName(QString::fromLatin1(name));
        pcSRMS->addWidget(p);
        return p;
    };
    QWidget* gpqq = page("tsGPQQ");
    edtGPQQXQGPMGJG = StockField(gpqq, 0, 0, kCap, "行权股票的每股市场价：", StockNumber("edtGPQQXQGPMGJG", 4, 13));
    edtGPQQZFMGSQJG = StockField(gpqq, kRight, 0, kCap - 60, "股票期权支付的每股施权价：",
                                 StockNumber("edtGPQQZFMGSQJG", 4, 13));
    edtGPQQGPSL = StockField(gpqq, 0, 32, kCap, "股票数量：", StockNumber("edtGPQQGPSL", 0, 11));
    QWidget* gpzzq = page("tsGPZZQ");
    edtGPZZXQRGPJG = StockField(gpzzq, 0, 0, kCap, "行权日股票价格：", StockNumber("edtGPZZXQRGPJG", 4, 13));
    edtGPZZSQRGPJG = StockField(gpzzq, kRight, 0, kCap - 60, "施权日股票价格：", StockNumber("edtGPZZSQRGPJG", 4, 13));
    edtGPZZXQGPFS = StockField(gpzzq, 0, 32, kCap, "行权股票份数：", StockNumber("edtGPZZXQGPFS", 0, 11));
    QWidget* xzxgp = page("tsXZXGP");
    edtXZXGPDJRJG = StockField(xzxgp, 0, 0, kCap, "股票登记日股票市价：", StockNumber("edtXZXGPDJRJG", 4, 13));
    edtXZXGPJJZJG = StockField(xzxgp, kRight, 0, kCap - 60, "本批次解禁股票当日市价：",
                               StockNumber("edtXZXGPJJZJG", 4, 13));
    QLabel* released = nullptr;
    edtXZXGPJJGPFS =
        StockField(xzxgp, 0, 32, kCap, "本批次解禁股票份数：", StockNumber("edtXZXGPJJGPFS", 4, 11), &released);
    released->setToolTip(QStringLiteral("被激励对象限制性股票在本批次解禁的股票数量。"));
    edtXZXGPJJGPFS->setToolTip(released->toolTip());

    pnlXZXExtras = new QWidget(this);
    pnlXZXExtras->setObjectName(QStringLiteral("pnlXZXExtras"));
    pnlXZXExtras->setGeometry(0, 276, 800, 64);
    edtXZXGPBJLDXGPFS = StockField(pnlXZXExtras, 0, 0, kCap, "被激励对象获得的限制性股票总份数：",
                                   StockNumber("edtXZXGPBJLDXGPFS", 4, 11));
    edtXZXGPBJLDXZFJE = StockField(pnlXZXExtras, 0, 32, kCap, "被激励对象实际支付的资金总额：",
                                   StockNumber("edtXZXGPBJLDXZFJE", 2, 11));
    pnlXZXExtras->hide();
    resize(800, 344);

    if (viewfw::ServicesRunning()) {
        if (auto types = svcbase::GetGPLXCodeDict()) {
            // The prompt takes index 0 and pushes each stock type one place down from its
            // dictionary position; WriteDataToITSComboBox adds 1 for that. The kind list has no
            // prompt, so its indexes match the dictionary.
            cbb_GPLX->addItem(QStringLiteral("－请选择－"));
            cbb_GPLX->addItems(nsredit::ListLines(types->GetNameList()));
        }
        if (auto kinds = svcbase::GetGQSRCodeDict()) cbb_GPQQLX->addItems(nsredit::ListLines(kinds->GetNameList()));
    }
    cbb_GPLX->SetItemIndex(0);
    cbb_GPQQLX->SetItemIndex(0);
    // A kind chosen by the clerk resets the fields, so the handler has to stay quiet while the
    // program itself sets the list.
    connect(cbb_GPQQLX, &QComboBox::currentIndexChanged, this, [this] {
        if (!ChangesSuspended() && !loading_) cbb_GPQQLXSelect();
    });
}

// The fields of all three kinds are bound at the same time, including those on hidden pages. They
// are written into the exercise too, which is why ResetControls has to cover them all.
void Tframe_gpqqxq_mx::BindControls() {
    UnbindAllControls();
    BindControl("GPQQSRLB", cbb_GPQQLX);
    BindControl("XQR", edtXQR);
    BindControl("SQR", edtSQR);
    BindControl("JJR", edtJJR);
    BindControl("GPMC", edtGPMC);
    BindControl("GPDM", edtGPDM);
    BindControl("GPLX", cbb_GPLX);
    BindControl("BCXQSR", edtBCXQSR);
    BindControl("GPQQXQGPMGJG", edtGPQQXQGPMGJG);
    BindControl("GPQQZFMGSQJG", edtGPQQZFMGSQJG);
    BindControl("GPQQGPSL", edtGPQQGPSL);
    BindControl("GPZZXQRGPJG", edtGPZZXQRGPJG);
    BindControl("GPZZSQRGPJG", edtGPZZSQRGPJG);
    BindControl("GPZZXQGPFS", edtGPZZXQGPFS);
    BindControl("XZXGPDJRJG", edtXZXGPDJRJG);
    BindControl("XZXGPJJZJG", edtXZXGPJJZJG);
    BindControl("XZXGPJJGPFS", edtXZXGPJJGPFS);
    BindControl("XZXGPBJLDXGPFS", edtXZXGPBJLDXGPFS);
    BindControl("XZXGPBJLDXZFJE", edtXZXGPBJLDXZFJE);
}

// Sets today's date, empty names and zeros in the number of decimals of each field. loading_ keeps
// the hooks from answering. It is false on return whatever it was before, so a caller that needs
// it set must set it afterwards, as Init does.
void Tframe_gpqqxq_mx::ResetControls() {
    loading_ = true;
    for (auto* d : {edtXQR, edtSQR, edtJJR}) d->SetDate(QDate::currentDate());
    edtGPMC->clear();
    edtGPDM->clear();
    cbb_GPLX->SetItemIndex(0);
    for (auto* e : {edtGPQQXQGPMGJG, edtGPQQZFMGSQJG, edtGPZZXQRGPJG, edtGPZZSQRGPJG, edtXZXGPDJRJG, edtXZXGPJJZJG})
        e->setText(QStringLiteral("0.0000"));
    for (auto* e : {edtGPQQGPSL, edtGPZZXQGPFS}) e->setText(QStringLiteral("0"));
    for (auto* e : {edtXZXGPJJGPFS, edtXZXGPBJLDXGPFS}) e->setText(QStringLiteral("0.0000"));
    for (auto* e : {edtXZXGPBJLDXZFJE, edtBCXQSR}) e->setText(QStringLiteral("0.00"));
    loading_ = false;
}

void Tframe_gpqqxq_mx::Init(int editMode, const std::string& itemCaption) {
    viewfw::TFrameBase::Init(editMode, itemCaption);
    // The hooks of an earlier Init are cut first; otherwise one keystroke would start the change
    // handling twice.
    for (auto& c : hooks_) QObject::disconnect(c);
    hooks_.clear();
    for (int i = 0; i < GetBoundControlCount(); ++i) {
        QWidget* c = GetBoundControl(i);
        if (auto* e = qobject_cast<viewfw::TITSEdit*>(c)) {
            // Read-only edits get no hook: BCXQSR is rewritten after each calculation and must not
            // start another one.
            if (!e->isReadOnly())
                hooks_.push_back(connect(e, &QLineEdit::textChanged, this, [this, e] {
                    if (!loading_) DoDataChangeEvent(e);
                }));
        } else if (auto* combo = qobject_cast<viewfw::TITSComboBox*>(c)) {
            // The kind has a handling of its own (cbb_GPQQLXSelect).
            if (combo->isEnabled() && combo != cbb_GPQQLX)
                hooks_.push_back(connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
                    if (!loading_) DoDataChangeEvent(combo);
                }));
        } else if (auto* d = qobject_cast<viewfw::TgsLumaskinDateEdit*>(c)) {
            if (d->isEnabled() && d->EditControl())
                hooks_.push_back(connect(d->EditControl(), &QLineEdit::textChanged, this, [this, d] {
                    if (!loading_) DoDataChangeEvent(d);
                }));
        }
    }
    // Runs with the hooks already in place, but they are held back by loading_, so the defaults do
    // not reach the exercise from here.
    ResetControls();
    auto detail = svc::QueryIntf<svc::IGPQQXQSRMXItem>(Data);
    auto kinds = viewfw::ServicesRunning() ? svcbase::GetGQSRCodeDict() : svc::Ref<svc::IGQSRCodeDict>();
    loading_ = true;
    if (editMode == viewfw::kEditModeAdd) {
        cbb_GPQQLX->SetItemIndex(0);
        // A new exercise starts with the option kind; its code is stored at once, so that the
        // lookup below finds it.
        if (detail && kinds) detail->SetGPQQSRLB(kinds->GetGQSR_GPQQ());
    } else if (editMode == viewfw::kEditModeEdit) {
        // The kind of an existing exercise is fixed, since choosing another would reset its
        // entries.
        cbb_GPQQLX->setEnabled(false);
    } else if (editMode == viewfw::kEditModeBrowse) {
        for (auto* d : {edtXQR, edtSQR, edtJJR}) d->setEnabled(false);
    }
    if (detail && kinds) {
        // A code missing from the dictionary leaves the list where it stands.
        const int at = kinds->IndexOfCode(detail->GetGPQQSRLB());
        if (at >= 0) cbb_GPQQLX->SetItemIndex(at);
    }
    loading_ = false;
    // The index was set under loading_, so the list's own handler did not run, and the pages and
    // dates have to be switched by hand.
    RelativeAct();
}

// Shows the fields for the chosen kind. Index 0 has its page, the stock panel and the XQR and SQR
// dates; index 1 is the same without the stock panel; index 2 swaps those dates for JJR and adds
// the extra panel. With nothing selected the view stays as it is, and an index past the last page
// keeps the present page.
void Tframe_gpqqxq_mx::RelativeAct() {
    const int i = cbb_GPQQLX->currentIndex();
    if (i < 0) return;
    if (i < pcSRMS->count()) pcSRMS->setCurrentIndex(i);
    const bool restricted = i == 2;
    pnlStock->setVisible(i != 1);
    pnlXZXExtras->setVisible(restricted);
    for (QWidget* w : std::initializer_list<QWidget*>{lblXQR, edtXQR, lblSQR, edtSQR}) w->setVisible(!restricted);
    for (QWidget* w : std::initializer_list<QWidget*>{lblJJR, edtJJR}) w->setVisible(restricted);
    if (i == 0) {
        lblXQR->setToolTip(QStringLiteral("员工根据股票期权计划选择购买股票行使权利的当日。"));
        lblSQR->setToolTip(QStringLiteral("公司授予员工按股票期权计划可以购买股票权利的日期。"));
    } else if (i == 1) {
        lblXQR->setToolTip(QStringLiteral("员工购买股票行使权利的当日。"));
        lblSQR->setToolTip(QStringLiteral("上市公司授予员工可以购买股票权利的日期。"));
    }
}

// The order counts: the reset comes first, so that figures typed for the old kind do not stay
// behind on a page now hidden.
void Tframe_gpqqxq_mx::cbb_GPQQLXSelect() {
    ResetControls();
    // The defaults go into the exercise with the new kind, which computes
    // its income again.
    SetViewToData();
    ProcessDataOnChange();
    // Brings the newly computed income back into the form before the fields are switched.
    DoShowData(nullptr);
    RelativeAct();
}

// The result is always true, so a computed income is always shown, also when there is no exercise
// behind the frame.
bool Tframe_gpqqxq_mx::ProcessDataOnChange() {
    if (auto detail = svc::QueryIntf<svc::IGPQQXQSRMXItem>(Data)) detail->CalcBCXQSR();
    return true;
}

void Tframe_gpqqxq_mx::ReadDataFromITSComboBox(QWidget* control) {
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo || !Data) return;
    try {
        const std::string prop = GetControlPropName(control);
        const std::string text = combo->Text().trimmed().toStdString();
        if (prop == "GPLX") {
            auto types = svcbase::GetGPLXCodeDict();
            // Only a name known to the dictionary is stored. The prompt in the first entry is
            // none, so leaving it selected stores an empty text.
            Data->SetPropTextByName(prop, types && types->IndexOfName(text) >= 0 ? text : std::string());
        } else if (prop == "GPQQSRLB") {
            auto kinds = svcbase::GetGQSRCodeDict();
            // The list shows names, but the exercise keeps the code.
            Data->SetPropTextByName(prop, kinds ? kinds->NameToCode(text) : std::string());
        } else {
            Data->SetPropTextByName(prop, text);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tframe_gpqqxq_mx.ReadDataFromITSComboBox]") + e.what());
    }
}

void Tframe_gpqqxq_mx::WriteDataToITSComboBox(QWidget* control) {
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo || !Data) return;
    try {
        const std::string prop = GetControlPropName(control);
        const std::string stored = Data->GetPropTextByName(prop);
        // Without this block, showing a stored kind would run cbb_GPQQLXSelect and overwrite the
        // exercise's figures with defaults.
        const QSignalBlocker hold(combo);
        if (prop == "GPLX") {
            auto types = svcbase::GetGPLXCodeDict();
            // The added 1 skips the prompt: position 2 in the dictionary is entry 3 in the list.
            // An unknown name gives -1 + 1 = 0, which is the prompt itself.
            const int at = types ? types->IndexOfName(stored) + 1 : 0;
            combo->SetItemIndex(at >= 0 && at < combo->count() ? at : 0);
        } else if (prop == "GPQQSRLB") {
            auto kinds = svcbase::GetGQSRCodeDict();
            const int at = kinds ? kinds->IndexOfCode(stored) : -1;
            // There is no prompt to fall back on here, so an unknown code leaves the selection
            // alone.
            if (at >= 0 && at < combo->count()) combo->SetItemIndex(at);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tframe_gpqqxq_mx.WriteDataToITSComboBox]") + e.what());
    }
}

void Tframe_gpqqxq_mx::WriteDataToDateEdit(QWidget* control) {
    viewfw::TFrameBase::WriteDataToDateEdit(control);
    // Day 0 (1899-12-30) is no date.
    auto* d = qobject_cast<viewfw::TgsLumaskinDateEdit*>(control);
    // The base class has just written the date as it stands, so the field is emptied afterwards.
    if (d && d->Date() == QDate(1899, 12, 30)) d->SetText(QString());
}

// ---- the exercise dialog ----

Tfrm_gpqqxq_mx::Tfrm_gpqqxq_mx(int editMode, svc::IGPQQXQSRMXItem* detail)
    : viewfw::Tfrm_DKDJCustomDlg(nullptr), editMode_(editMode), detail_(detail) {
    setObjectName(QStringLiteral("frm_gpqqxq_mx"));
    setWindowTitle(QStringLiteral("个人股票期权行权收入"));
    SetSysTitle(QStringLiteral("个人股票期权行权收入"));
    SetClientSize(820, 360);
    RealignBody();
    frames_ = std::make_unique<viewfw::TFrameManager>(pnlDlgClient);
    btnSave = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("确定"));
    btnSave->setGeometry(600, 11, 80, 30);
    btnCancel = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("关闭"));
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->setGeometry(690, 11, 80, 30);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnCancel->OnClick = [this](QObject*) { reject(); };
}

// The frame manager was built on pnlDlgClient and is let go while that panel still exists.
Tfrm_gpqqxq_mx::~Tfrm_gpqqxq_mx() { frames_.reset(); }

// Null when the current frame is of another type or there is none; Modified and DoSave then answer
// false.
Tframe_gpqqxq_mx* Tfrm_gpqqxq_mx::Frame() const {
    return frames_ ? qobject_cast<Tframe_gpqqxq_mx*>(frames_->CurrentFrame()) : nullptr;
}

// The order is fixed: the frames are registered before one is looked up by its code, the exercise
// and the mode are handed over before the frame is shown, and its values are written last.
void Tfrm_gpqqxq_mx::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    svcbase::MethodTrace trace("Tfrm_gpqqxq_mx.FormShow");
    try {
        RegisterIncomeFrames();
        frames_->AssignData(detail_.get());
        frames_->Init(editMode_, "");
        if (!frames_->ShowFrame("010999")) {
            svcbase::LogMessage("[Tfrm_gpqqxq_mx.FormShow]" + frames_->LastError());
            return;
        }
        frames_->SetDataToView();
        // Taken after the values are on display, so that defaults and formatting do not count as
        // changes by the clerk.
        snapshot_ = Snapshot();
        if (editMode_ == viewfw::kEditModeBrowse) {
            frames_->SetReadOnly();
            btnSave->setEnabled(false);
        }
        if (auto* f = Frame()) f->cbb_GPQQLX->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

QString Tfrm_gpqqxq_mx::Snapshot() {
    return viewfw::GetControlValuesStr(pnlDlgClient) + (frames_ ? frames_->GetFrameString() : QString());
}

bool Tfrm_gpqqxq_mx::Modified() { return Frame() && Snapshot() != snapshot_; }

// Writes the form into the exercise and lets it check itself; 0 means accepted. On refusal the
// message is shown and the focus goes to the property Verify named. The exercise holds the typed
// values by then, but ModifyDetail passed a copy, so the one in the grid is untouched.
bool Tfrm_gpqqxq_mx::DoSave() {
    try {
        if (!detail_ || !Frame()) return false;
        frames_->SetViewToData();
        std::string prop;
        if (detail_->Verify(prop) != 0) {
            auto error = detail_->GetLastError();
            StockMessage(error ? error->GetErrorMsg() : std::string());
            Frame()->SetFocusByPropName(prop);
            return false;
        }
        // The stored state becomes the new basis, so Modified answers false from here on.
        snapshot_ = Snapshot();
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_gpqqxq_mx.DoSave]") + e.what());
        return false;
    }
}

void Tfrm_gpqqxq_mx::btnSaveClick() {
    // Enter arrives here through keyPressEvent without passing the button, so a disabled button
    // has to be respected explicitly.
    if (!btnSave->isEnabled()) return;
    // Has to be asked before DoSave, which renews the snapshot and would make the answer false.
    if (Modified()) saved_ = true;
    if (!DoSave()) {
        saved_ = false;
        return;
    }
    closing_ = true;
    accept();
}

// Unsaved changes bring up a question. Yes saves and closes as accepted, just like the "确定"
// button, and a failed check keeps the dialog open; otherwise the changes are dropped. With
// closing_ set no question comes.
void Tfrm_gpqqxq_mx::reject() {
    if (!closing_ && Modified()) {
        auto ui = viewfw::UIServiceOrNull();
        if (ui && ui->ShowQuestion("您是否保存当前的修改？", svc::kQuestionYesNo) == svc::kAnswerYes) {
            saved_ = true;
            if (!DoSave()) {
                saved_ = false;
                return;
            }
            closing_ = true;
            accept();
            return;
        }
    }
    closing_ = true;
    viewfw::Tfrm_DKDJCustomDlg::reject();
}

void Tfrm_gpqqxq_mx::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Gives 0 only for a confirmed dialog. Cancelling and exceptions both give -1 with saved false, so
// the callers need a single test before they take over the exercise.
int ShowGPQQXQMX(int editMode, svc::IGPQQXQSRMXItem* detail, bool& saved) {
    saved = false;
    try {
        Tfrm_gpqqxq_mx dialog(editMode, detail);
        if (dialog.ShowModal() != QDialog::Accepted) return -1;
        saved = dialog.Saved();
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowGPQQXQMX]") + e.what());
        return -1;
    }
}

}  // namespace sheafview

// FormShow asks the frame manager for "010999", so that code has to stay the same in both places.
SHEAF_INCOME_FRAME(sheafview::Tfrm_gpqqxq, "0109", "")
SHEAF_INCOME_FRAME(sheafview::Tframe_gpqqxq_mx, "010999", "")
