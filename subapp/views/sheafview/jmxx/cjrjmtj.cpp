// The disabled persons' reduction statistics: conditions, query, grid with
// its footer, and the Show export's steps.
#include "subapp/views/sheafview/jmxx/cjrjmtj.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <unordered_map>

#include "contracts/services/sb_info.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview {

using namespace jmxx;

namespace {

// A guarded pointer: Qt sets it to null when the form is destroyed, so CJRJMTJView returns null
// from then on instead of a dangling address.
QPointer<Tfrm_CJRJMTJ> g_cjrjmtj;

// Stands at index 0 of both month lists as a prompt. It is no month code, so CheckMonths and Query
// treat index 0 as "no month chosen".
constexpr char kNoMonth[] = "－请选择－";

// What the grid reads of a detail: the taxpayer's fields by their names,
// the detail's own month, item and amount.
class TCjrStatValues final : public viewfw::TPropValueBase {
public:
    // Gives the grid raw values by property name, where GetCellText gives display text: SDXM and
    // ZZLX come back as codes here and as names there. A row that is no detail yields an empty
    // variant. A detail without a taxpayer yields an empty string for names other than the three
    // of its own.
    viewfw::TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& prop) override {
        auto item = svc::QueryIntf<svc::IJMSXItem>(row);
        if (!item) return {};
        if (prop == "JMSE") return item->GetJMSE();
        if (prop == "SDYF") return item->GetSDYF();
        if (prop == "SDXM") return item->GetSDXM();
        auto nsr = item->GetNsrItem();
        if (!nsr) return std::string();
        if (prop == "GH") return nsr->GetGH();
        if (prop == "XM") return nsr->GetXM();
        if (prop == "ZZLX") return nsr->GetZZLX();
        if (prop == "ZZHM") return nsr->GetZZHM();
        return {};
    }
    // Values set through this object are dropped, so the details cannot be changed by way of it.
    void SetPropValue(svc::IBusinessObject*, const std::string&, const viewfw::TPropVariant&) override {}
};

// Texts compare without letter case.
int CjrCompareText(const std::string& a, const std::string& b) {
    // The lowered strings compare by byte value, with no locale collation, so Chinese names do not
    // come in a dictionary order.
    return winsys::AsciiLower(a).compare(winsys::AsciiLower(b));
}

// Work numbers compare as numbers when both are, else as texts.
int CompareWorkNumbers(const std::string& a, const std::string& b) {
    int64_t x = 0, y = 0;
    // As numbers, "9" comes before "10"; as texts, "A10" comes before "A9". Two spellings of one
    // number give 0, which leaves the order to the name.
    if (winsys::TryStrToInt64(a, x) && winsys::TryStrToInt64(b, y)) return x < y ? -1 : x > y ? 1 : 0;
    const int c = CjrCompareText(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Reads one taxpayer field through a member pointer, so the cells and the sort share one null
// check: a missing detail or a detail without a taxpayer gives an empty string.
std::string NsrText(svc::IJMSXItem* item, std::string (svc::INsrItem::*getter)()) {
    auto nsr = item ? item->GetNsrItem() : svc::Ref<svc::INsrItem>();
    return nsr ? (nsr.get()->*getter)() : std::string();
}

}  // namespace

Tfrm_CJRJMTJ* CJRJMTJView() { return g_cjrjmtj.data(); }

Tfrm_CJRJMTJ::Tfrm_CJRJMTJ(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frm_CJRJMTJ"));
    setWindowTitle(QStringLiteral("残疾人减免统计"));
    resize(1100, 640);
    QWidget* bar = pnlToolBar;
    auto* title = new QLabel(QStringLiteral("残疾人减免统计"), bar);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setGeometry(12, 6, 140, 28);
    imgShowhint = new QLabel(QStringLiteral("?"), bar);
    imgShowhint->setObjectName(QStringLiteral("imgShowhint"));
    imgShowhint->setGeometry(150, 12, 16, 16);
    imgShowhint->setAlignment(Qt::AlignCenter);
    imgShowhint->setStyleSheet(QStringLiteral("QLabel { color: white; background: #4185F2; border-radius: 8px; }"));
    // The label has no hover signal of its own; eventFilter picks up its Enter and Leave events to
    // show and hide pnlHint.
    imgShowhint->installEventFilter(this);
    btn_Find = new viewfw::TITSSpeedButton(bar);
    btn_Find->setObjectName(QStringLiteral("btn_Find"));
    btn_Find->SetCaption(QStringLiteral("收折查询条件"));
    btn_Find->setGeometry(190, 6, 110, 28);
    btn_Find->OnClick = [this](QObject*) { btn_FindClick(); };

    QWidget* client = pnlClient;
    pnl_Search = new kit::TPlovaPanel(client);
    pnl_Search->setObjectName(QStringLiteral("pnl_Search"));
    pnl_Search->resize(client->width(), 84);
    vcl::SetAlign(pnl_Search, vcl::alTop);
    auto label = [this](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), pnl_Search);
        l->setGeometry(x, y, w, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    auto edit = [this](const char* name, int x, int y) {
        auto* e = new viewfw::TITSEdit(pnl_Search);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, y, 150, 28);
        return e;
    };
    auto combo = [this](const char* name, int x, int y) {
        auto* c = new viewfw::TITSComboBox(pnl_Search);
        c->setObjectName(QString::fromLatin1(name));
        // A drop-down list takes no typed text, so the current index alone tells the choice.
        // CheckMonths and Query rely on that and read nothing but the index.
        c->SetStyle(viewfw::csDropDownList);
        c->setGeometry(x, y, 130, 28);
        return c;
    };
    label("姓名：", 10, 8, 60);
    edtEdtXM = edit("edtEdtXM", 72, 8);
    label("所得月份：", 230, 8, 80);
    cbbQSSBYF = combo("cbbQSSBYF", 312, 8);
    label("至", 444, 8, 24);
    cbbZZSBYF = combo("cbbZZSBYF", 470, 8);
    label("证照号码：", 10, 46, 60);
    edtEdtZZHM = edit("edtEdtZZHM", 72, 46);
    label("工号：", 230, 46, 80);
    edt_GH = edit("edt_GH", 312, 46);
    btnSearch = new viewfw::TITSSpeedButton(pnl_Search);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->SetCaption(QStringLiteral("查询"));
    btnSearch->setGeometry(620, 8, 80, 28);
    btnSearch->OnClick = [this](QObject*) { btnSearchClick(); };
    btnClear = new viewfw::TITSSpeedButton(pnl_Search);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->SetCaption(QStringLiteral("重置"));
    btnClear->SetButtonKind(viewfw::mbkCancel);
    btnClear->setGeometry(710, 8, 80, 28);
    btnClear->OnClick = [this](QObject*) { btnClearClick(); };
    QWidget::setTabOrder(edtEdtXM, cbbQSSBYF);
    QWidget::setTabOrder(cbbQSSBYF, cbbZZSBYF);
    QWidget::setTabOrder(cbbZZSBYF, edtEdtZZHM);
    QWidget::setTabOrder(edtEdtZZHM, edt_GH);

    pnl_VST = new kit::TPlovaPanel(client);
    pnl_VST->setObjectName(QStringLiteral("pnl_VST"));
    vcl::SetAlign(pnl_VST, vcl::alClient);
    tbcClientPanel = new QWidget(pnl_VST);
    tbcClientPanel->setObjectName(QStringLiteral("tbcClientPanel"));
    vcl::SetAlign(tbcClientPanel, vcl::alClient);
    // A child of the client panel rather than of the toolbar, so that it can lie over the search
    // panel and the grid. It has no alignment and stays hidden until eventFilter places it.
    pnlHint = new QLabel(QStringLiteral("残疾人减免统计：列出所选所得月份内已填写“残疾、孤老、烈属减征个人所得税”减免事项的"
                                        "残疾人员减免明细，可按姓名、证照号码和工号筛选。"),
                         client);
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    pnlHint->setWordWrap(true);
    pnlHint->setStyleSheet(QStringLiteral("QLabel { background: #FFFBE6; border: 1px solid #E5C07B; padding: 6px; }"));
    pnlHint->resize(420, 60);
    pnlHint->hide();

    // FormCreate: the manager, the grid viewer and the query condition.
    svcbase::MethodTrace trace("Tfrm_CJRJMTJ.FormCreate");
    // An exception here is recorded and the form still comes into being. Without a manager
    // condition_ stays unset, and Query then returns false before touching either.
    try {
        manager_ = svcbase::GetJMXXManager();
        grid_ = std::make_unique<viewfw::TVSTGridViewer>(tbcClientPanel);
        grid_->SetValueObject(new TCjrStatValues());
        if (manager_) condition_ = manager_->NewJMSXQueryCondition();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// The body runs before members and child widgets are destroyed, so the viewer goes while
// tbcClientPanel, which it was built on, and the rows held by result_ still exist.
Tfrm_CJRJMTJ::~Tfrm_CJRJMTJ() { grid_.reset(); }

// The base part runs at each show, the set-up below once. The flag is set before the work, so a
// set-up that threw is not tried again, and a later show keeps the months and texts the user has
// entered.
void Tfrm_CJRJMTJ::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    if (shownOnce_) return;
    shownOnce_ = true;
    svcbase::MethodTrace trace("Tfrm_CJRJMTJ.FormShow");
    try {
        FillMonths();
        BuildColumns();
        grid_->ApplyStyle(viewfw::IsTaxManagementMode() ? 3 : 2);
        grid_->SetFooterHeight(grid_->GetRowHeight());
        edtEdtXM->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void Tfrm_CJRJMTJ::FillMonths() {
    svc::Ref<svc::IStringList> months;
    if (manager_) manager_->JMXXSDYFList(months);
    // The prompt takes slot 0 so that a combo index is also the index into monthCodes_. Query
    // depends on this match; adding or sorting entries in one of them alone would send the wrong
    // month.
    monthCodes_.assign(1, kNoMonth);
    for (int i = 0; months && i < months->Count(); ++i) monthCodes_.push_back(months->Get(i));
    const std::string current = globalvars::GetSBInfo()->GetSDYF();
    for (viewfw::TITSComboBox* c : {cbbQSSBYF, cbbZZSBYF}) {
        c->clear();
        // The current month is preselected in both lists, so the form opens on a range of one
        // month. With codes {prompt, "202403", "202402"} and "202402" as current, at becomes 2; a
        // current month that is not listed leaves the prompt selected.
        int at = 0;
        for (size_t i = 0; i < monthCodes_.size(); ++i) {
            c->addItem(Q(i == 0 ? monthCodes_[i] : MonthText(monthCodes_[i])));
            if (i > 0 && monthCodes_[i] == current) at = int(i);
        }
        c->setCurrentIndex(at);
    }
}

void Tfrm_CJRJMTJ::BuildColumns() {
    struct Col {
        const char* caption;
        const char* prop;
        int width;
        uint8_t align;
        uint8_t sort;
    };
    // The order is a contract: GetCellText switches on the column's position, and the footer
    // set-up below fetches columns 0 and 7 by number. A column inserted or moved here needs both
    // changed with it. The first column has no property name because its text is the row's place
    // in the list.
    static const Col cols[] = {{"序号", "", 100, 0, 3},        {"工号", "GH", 80, 0, 1},
                               {"姓名", "XM", 80, 0, 1},       {"证照类型", "ZZLX", 100, 0, 1},
                               {"证照号码", "ZZHM", 150, 0, 1}, {"所得月份", "SDYF", 90, 1, 1},
                               {"所得项目", "SDXM", 140, 1, 1}, {"减免税额", "JMSE", 90, 1, 0}};
    grid_->Columns.Clear();
    for (const Col& c : cols) {
        viewfw::TVSTColumn* col = grid_->Columns.Add();
        col->Caption = c.caption;
        col->PropName = c.prop;
        col->Width = c.width;
        col->Alignment = c.align;
        col->SortType = c.sort;
        col->Visible = true;
        col->Fixed = false;
    }
    viewfw::TVSTColumn* first = grid_->Columns.GetColumn(0);
    first->Footer->SummaryType = 4;
    first->Footer->DisplayFormat = "记录数：0";
    first->Footer->Alignment = 0;
    viewfw::TVSTColumn* amount = grid_->Columns.GetColumn(7);
    amount->DataType = 2;
    amount->Footer->SummaryType = 1;
    amount->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
    amount->Footer->Alignment = 1;
    // The cell text is replaced by GetCellText's result, which is where codes become names and the
    // amount gets its format.
    grid_->Events.SetOnGetText([this](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text, int column,
                                      int) { text = GetCellText(row, column); });
    grid_->BuildGrid();
    // The columns share the grid's width, never narrower than a figure or
    // the footer's sum.
    std::vector<int> designed;
    for (const Col& c : cols) designed.push_back(c.width);
    grid_->vstMain()->ShareColumnWidths(std::move(designed));
    grid_->Frame()->RecalcScrollRanges();
}

// A row that is no detail, or a column outside the grid's range, gives an empty cell.
std::string Tfrm_CJRJMTJ::GetCellText(svc::IBusinessObject* row, int column) {
    auto item = svc::QueryIntf<svc::IJMSXItem>(row);
    if (!item || column < 0 || column >= grid_->Columns.Count()) return {};
    switch (column) {
    case 0: {
        // The serial number is the row's current place in DataList, not a stored value, so it
        // follows the sort: a row found at offset 2 shows "3". The search is linear for each such
        // cell.
        const auto& rows = grid_->DataList;
        const auto at = std::find(rows.begin(), rows.end(), row);
        return at == rows.end() ? std::string() : std::to_string(at - rows.begin() + 1);
    }
    case 1: return NsrText(item.get(), &svc::INsrItem::GetGH);
    case 2: return NsrText(item.get(), &svc::INsrItem::GetXM);
    case 3: return ZZLXName(NsrText(item.get(), &svc::INsrItem::GetZZLX));
    case 4: return NsrText(item.get(), &svc::INsrItem::GetZZHM);
    case 5: return item->GetSDYF();
    // An item code that the dictionary does not know shows as an empty cell, not as the bare code.
    case 6: return svcbase::GetSDXMCodeDict()->GetNameByCode(item->GetSDXM()).value_or("");
    case 7: return Amount(item->GetJMSE());
    default: return {};
    }
}

// Accepts both months or neither; neither means no limit by month. Testing for <= 0 covers the
// prompt at 0 as well as Qt's -1 for a list without a selection.
bool Tfrm_CJRJMTJ::CheckMonths() {
    const int from = cbbQSSBYF->currentIndex(), to = cbbZZSBYF->currentIndex();
    if (from <= 0 && to <= 0) return true;
    if (from <= 0 || to <= 0) {
        UI()->ShowMessage("请选择所得月份的起止时间！");
        return false;
    }
    // Newest first: a start listed above the end is later than it.
    if (from < to) {
        // With the newest month at index 1, a start at 1 and an end at 3 is refused, while a start
        // at 3 and an end at 1 passes. Equal indexes pass too and ask for a single month.
        UI()->ShowMessage("终止所得月份不应小于开始所得月份！");
        return false;
    }
    return true;
}

// Fills the condition from the fields and loads the matching details into result_. False means
// that nothing new was loaded; the caller then leaves the grid as it is.
bool Tfrm_CJRJMTJ::Query() {
    if (!manager_ || !condition_) return false;
    const int from = cbbQSSBYF->currentIndex(), to = cbbZZSBYF->currentIndex();
    const bool range = from > 0 && to > 0;
    // The condition object is reused between searches, so the bounds are written even when no
    // range is chosen; otherwise the previous search's months would still apply. Start index 2 and
    // end index 1 in {prompt, "202403", "202402"} give "202402" to "202403".
    condition_->SetSDYF_Q(range ? monthCodes_[size_t(from)] : std::string());
    condition_->SetSDYF_Z(range ? monthCodes_[size_t(to)] : std::string());
    condition_->SetXM(S(edtEdtXM->text()));
    condition_->SetZZHM(S(edtEdtZZHM->text()));
    condition_->SetGH(S(edt_GH->text()));
    auto dict = svcbase::GetJMXXCodeDict();
    // Limits the search to one reduction item. Its code comes from the dictionary, and the fixed
    // code stands in when there is no dictionary.
    condition_->SetJMDM(dict ? dict->GetCJRJmsxdm() : std::string("SXA031900042"));
    // The manager reads the details only beside the month's working tables;
    // a statistics opened first would otherwise find nothing. Preparing
    // them writes no detail.
    if (manager_->Init(globalvars::GetSBInfo()->GetSDYF(), "AutoCreateJMRecord=0;") != 0) return false;
    // Loaded into a local first: the grid's rows are raw pointers to items of the earlier result,
    // so result_ must keep that one when the load fails.
    svc::Ref<svc::IJMSXItems> found;
    if (manager_->LoadJMSX(condition_.get(), found, nullptr) != 0) return false;
    // From here until ShowRows clears DataList, the grid's pointers refer to the replaced result.
    // ShowRows therefore has to follow directly, as it does in btnSearchClick.
    result_ = found;
    return true;
}

void Tfrm_CJRJMTJ::btnSearchClick() {
    svcbase::MethodTrace trace("Tfrm_CJRJMTJ.btnSearchClick");
    try {
        // The order matters: a refused month range stops before the manager is asked, and a failed
        // query stops before the grid is emptied.
        if (CheckMonths() && Query()) ShowRows();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Rebuilds the grid's list from result_. BeginUpdate is matched by EndUpdate on both ways out, and
// the exception goes on to btnSearchClick, which records it.
void Tfrm_CJRJMTJ::ShowRows() {
    grid_->BeginUpdate();
    try {
        grid_->DataList.clear();
        // DataList takes raw pointers while GetItem's reference ends with the statement, so the
        // rows rely on result_ to keep the items alive.
        for (int i = 0; result_ && i < result_->Count(); ++i) grid_->DataList.push_back(result_->GetItem(i).get());
        // By work number, then name, then the newest month first.
        std::stable_sort(grid_->DataList.begin(), grid_->DataList.end(),
                         [](svc::IBusinessObject* x, svc::IBusinessObject* y) {
                             auto a = svc::QueryIntf<svc::IJMSXItem>(x), b = svc::QueryIntf<svc::IJMSXItem>(y);
                             const int gh = CompareWorkNumbers(NsrText(a.get(), &svc::INsrItem::GetGH),
                                                               NsrText(b.get(), &svc::INsrItem::GetGH));
                             if (gh != 0) return gh < 0;
                             const int xm = CjrCompareText(NsrText(a.get(), &svc::INsrItem::GetXM),
                                                                NsrText(b.get(), &svc::INsrItem::GetXM));
                             if (xm != 0) return xm < 0;
                             // The comparison is turned round for the month: "202403" against
                             // "202402" gives a positive result, so the later month goes first.
                             // Details equal in all three keys keep the order in which the manager
                             // returned them, as the sort is stable.
                             return CjrCompareText(a->GetSDYF(), b->GetSDYF()) > 0;
                         });
        grid_->ShowData();
    } catch (...) {
        grid_->EndUpdate();
        throw;
    }
    grid_->EndUpdate();
}

// Puts the months back to the prompt, not to the current month the form opened with, so the next
// search has no month limit. No query runs here, and the rows shown stay.
void Tfrm_CJRJMTJ::btnClearClick() {
    cbbQSSBYF->setCurrentIndex(0);
    cbbZZSBYF->setCurrentIndex(0);
    edtEdtXM->clear();
    edtEdtZZHM->clear();
    edt_GH->clear();
}

void Tfrm_CJRJMTJ::btn_FindClick() {
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // while the form is not on screen. The caption names what the next click does.
    const bool show = pnl_Search->isHidden();
    pnl_Search->setVisible(show);
    btn_Find->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
    LayoutSearch();
}

void Tfrm_CJRJMTJ::LayoutSearch() {
    QWidget* client = pnlClient;
    // With the search panel's height of 84 and a client 600 high, the grid gets 516 from y 84
    // down; with the panel hidden it gets the full 600 from y 0.
    const int top = pnl_Search->isHidden() ? 0 : pnl_Search->height();
    pnl_VST->setGeometry(0, top, client->width(), client->height() - top);
    tbcClientPanel->setGeometry(0, 0, pnl_VST->width(), pnl_VST->height());
}

void Tfrm_CJRJMTJ::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    LayoutSearch();
}

// Reacts to the hint label alone and still passes the event on to the base class, so the label's
// normal handling is kept.
bool Tfrm_CJRJMTJ::eventFilter(QObject* o, QEvent* e) {
    if (o == imgShowhint && (e->type() == QEvent::Enter || e->type() == QEvent::Leave)) {
        if (e->type() == QEvent::Enter) {
            // The point under the label is taken to form coordinates and then to the client
            // panel's, because pnlHint is positioned relative to that panel. Raising it afterwards
            // puts it above its siblings, the search panel and the grid.
            const QPoint at = imgShowhint->mapTo(this, QPoint(0, imgShowhint->height()));
            pnlHint->move(pnlClient->mapFrom(this, at));
            pnlHint->show();
            pnlHint->raise();
        } else {
            pnlHint->hide();
        }
    }
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(o, e);
}

// ---- the Show export ----------------------------------------------------------------------------

void ShowCJRJMTJView(winsys::HWND appHandle, int32_t, char** params) {
    // Filled inside the lambda and read after RunShowRoutine returns, so the code replaces
    // whatever FuncCode the form got during the routine. If it stays empty, for lack of base
    // functions or of the parameter, the form keeps the FuncCode it has.
    std::string funCode;
    viewfw::Tfrm_DKDJCustomForm* made =
        RunShowRoutine("ShowCJRJMTJ", appHandle, params, [&funCode](const TShowContext& context) {
            if (auto funcs = viewfw::BaseFuncsOrNull()) funCode = funcs->GetParamValue(context.params, "FunCode");
            auto* view = new Tfrm_CJRJMTJ(nullptr);
            // Registered as soon as the form is constructed, so CJRJMTJView can find it while the
            // rest of the routine runs. A later call points it to the newer form.
            g_cjrjmtj = view;
            return view;
        });
    // "FunCode" names the function before "funccode" does.
    if (made && !funCode.empty()) made->FuncCode = viewfw::ViewFuncCode(funCode);
}

}  // namespace sheafview
