// The taxpayer list's search panel: its controls filled from the code
// dictionaries, copied into the manager's query condition before each query,
// the reset, the nationality search of the foreign list, and hiding and
// showing departed persons.
#include <QCoreApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <algorithm>
#include <exception>

#include "contracts/services/outside_managers.h"
#include "contracts/services/user_config.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsr/nsr_mgr_base.h"

namespace sheafview {

namespace {

// Serves twice: as the placeholder of edtGJ and, in BuildQueryCondition, as a text that counts as
// nothing typed. Both uses must keep the same string.
constexpr const char* kGJHint = "请输入国籍(地区)名称";
// "Any" of the condition's yes/no fields.
constexpr uint8_t kAnyFlag = 255;

// The dictionaries hand over their names as one text with a name on each line. Both line endings
// are accepted and empty lines dropped, so "A\r\n\r\nB\n" gives A and B with no blank entry at the
// end.
QStringList SearchLines(const std::string& text) {
    QStringList out;
    for (const QString& line : QString::fromStdString(text).split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!line.isEmpty()) out << line;
    return out;
}

// Signals are blocked while the list is rebuilt, so no change handler sees a half-filled combo.
// With prompt set, index 0 is the "no choice" entry, and the resets rely on this; without it,
// index 0 is the dictionary's first entry.
void SearchFill(viewfw::TITSComboBox* combo, const QStringList& items, bool prompt) {
    combo->blockSignals(true);
    combo->clear();
    if (prompt) combo->addItem(QString::fromUtf8(viewfw::kSelectPrompt));
    combo->addItems(items);
    if (combo->count() > 0) combo->SetItemIndex(0);
    combo->blockSignals(false);
}

// Goes by the text and not by the index, so it gives the right answer for combos filled without
// the prompt too.
bool SearchNoChoice(const QString& text) { return text.trimmed() == QString::fromUtf8(viewfw::kSelectPrompt); }

QLabel* SearchCaption(const char* text, QWidget* parent, int w = 80) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->resize(w, 26);
    return l;
}

template <class T>
T* SearchField(QWidget* parent, const char* name, int w = 150) {
    auto* f = new T(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->resize(w, 26);
    return f;
}

// A column of the search panel, and the pitch of its rows.
constexpr int kCellWidth = 250, kRowPitch = 32, kTopMargin = 6, kBottomMargin = 10;
// Where a cell's field starts, right of its caption.
constexpr int kFieldLeft = 84;

}  // namespace

// Creates the controls and records them in searchCells_ in display order; LayoutSearchPanel then
// gives them their places. It must run once and before the other methods here: a second run would
// append the cells again, and the others use the controls without null checks.
void TfrmNsrMgrBase::BuildSearchPanel() {
    pnlSearchArea = new kit::TPlovaPanel(pnlClient);
    pnlSearchArea->setObjectName(QStringLiteral("pnlSearchArea"));
    pnlSearchArea->resize(pnlClient->width(), 112);
    vcl::SetAlign(pnlSearchArea, vcl::alTop);
    pnlBasicSearch = new kit::TPlovaPanel(pnlSearchArea);
    pnlBasicSearch->setObjectName(QStringLiteral("pnlBasicSearch"));
    pnlBasicSearch->setFixedHeight(112);
    vcl::SetAlign(pnlBasicSearch, vcl::alTop);
    QWidget* p = pnlBasicSearch;
    // The offsets of the parts count from the cell's own corner, and span is the number of columns
    // the cell takes. The order of the calls is the order on screen.
    auto cell = [this](std::vector<std::pair<QWidget*, QPoint>> parts, int span = 1) {
        searchCells_.push_back({std::move(parts), span});
    };
    auto field = [&cell](QLabel* caption, QWidget* f) { cell({{caption, {0, 0}}, {f, {kFieldLeft, 0}}}); };

    field(SearchCaption("工号:", p), edtGH_search = SearchField<viewfw::TITSEdit>(p, "edtGH_search"));
    field(SearchCaption("姓名:", p), edtXM_search = SearchField<viewfw::TITSEdit>(p, "edtXM_search"));
    field(SearchCaption("证照类型:", p), cbxZZLX_search = SearchField<viewfw::TITSComboBox>(p, "cbxZZLX_search"));
    field(SearchCaption("证照号码:", p), edtZZHM_search = SearchField<viewfw::TITSEdit>(p, "edtZZHM_search"));

    auto* gjCaption = SearchCaption("国籍(地区):", p);
    cbxGJ_search = SearchField<viewfw::TITSComboBox>(p, "cbxGJ_search");
    edtGJ = SearchField<viewfw::TITSEdit>(p, "edtGJ", 124);
    edtGJ->setPlaceholderText(QString::fromUtf8(kGJHint));
    // Enter in this edit belongs to NationalityKey, which takes the highlighted nationality.
    edtGJ->SetTabOnEnter(false);
    edtGJ->hide();
    edtGJ->installEventFilter(this);
    // textEdited comes from typing only. The setText in TakeNationality and the clear in
    // ShowNationalityControls therefore do not open the list again, as they would with
    // textChanged.
    connect(edtGJ, &QLineEdit::textEdited, this, [this] { edtGJChange(); });
    edtGJ->OnEnter = [this](QObject*) { edtGJEnter(); };
    edtGJ->OnExit = [this](QObject*) { edtGJExit(); };
    pnlSearch = new kit::TPlovaPanel(p);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlSearch->resize(26, 26);
    img3 = new QLabel(pnlSearch);
    img3->setObjectName(QStringLiteral("img3"));
    const QPixmap magnifier(QString::fromStdString(winsys::ToNativePath(viewfw::ImagesPath() + "Nsr/imgSearch.png")));
    if (!magnifier.isNull()) img3->setPixmap(magnifier);
    img3->setAlignment(Qt::AlignCenter);
    img3->setGeometry(0, 0, 26, 26);
    img3->setCursor(Qt::PointingHandCursor);
    img3->installEventFilter(this);
    pnlSearch->hide();
    // The combo and the edit share one place because ShowNationalityControls shows only one of
    // them. The edit's 124 pixels and the magnifier's 26 make up the combo's 150.
    cell({{gjCaption, {0, 0}}, {cbxGJ_search, {kFieldLeft, 0}}, {edtGJ, {kFieldLeft, 0}}, {pnlSearch, {kFieldLeft + 124, 0}}});
    lblGXSJ = SearchCaption("更新时间：", p);
    lblGXSJ->setObjectName(QStringLiteral("lblGXSJ"));
    dtGXSJ_Q = SearchField<viewfw::TgsLumaskinDateEdit>(p, "dtGXSJ_Q", 120);
    auto* to = new QLabel(QStringLiteral("至"), p);
    to->resize(16, 26);
    dtGXSJ_Z = SearchField<viewfw::TgsLumaskinDateEdit>(p, "dtGXSJ_Z", 120);
    for (viewfw::TgsLumaskinDateEdit* d : {dtGXSJ_Q, dtGXSJ_Z}) {
        d->SetDateFmt(QStringLiteral("yyyy-mm-dd"));
        d->SetDisplayText(QString());
    }
    // The last edit starts at 228 and is 120 wide, so the cell ends at 348: too wide for one
    // column of 250, within two.
    cell({{lblGXSJ, {0, 0}}, {dtGXSJ_Q, {kFieldLeft, 0}}, {to, {208, 0}}, {dtGXSJ_Z, {228, 0}}}, 2);
    field(SearchCaption("人员状态:", p), cbxNSRZT_search = SearchField<viewfw::TITSComboBox>(p, "cbxNSRZT_search"));

    field(SearchCaption("是否孤疾残老:", p),
          cbxSFJCLSGL_search = SearchField<viewfw::TITSComboBox>(p, "cbxSFJCLSGL_search"));
    // This caption is 110 wide instead of 80. Starting at -30 it still ends at 80, in line with
    // the other captions.
    cell({{SearchCaption("是否股东、投资者:", p, 110), {-30, 0}},
          {cbxSFGDTZZ_search = SearchField<viewfw::TITSComboBox>(p, "cbxSFGDTZZ_search"), {kFieldLeft, 0}}});
    lblSFGY = SearchCaption("是否雇员：", p);
    lblSFGY->setObjectName(QStringLiteral("lblSFGY"));
    field(lblSFGY, cbxSFGY_search = SearchField<viewfw::TITSComboBox>(p, "cbxSFGY_search"));
    btn1 = new viewfw::TITSSpeedButton(p);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->SetCaption(QStringLiteral("查询"));
    btn1->resize(70, 28);
    btn1->OnClick = [this](QObject*) { LoadData(true); };
    btn6 = new viewfw::TITSSpeedButton(p);
    btn6->setObjectName(QStringLiteral("btn6"));
    btn6->SetCaption(QStringLiteral("重置"));
    btn6->SetButtonKind(viewfw::mbkCancel);
    btn6->resize(70, 28);
    // The reset only puts the controls back and starts no query itself.
    btn6->OnClick = [this](QObject*) { ResetQueryConditions(); };
    cell({{btn1, {kFieldLeft, 0}}, {btn6, {kFieldLeft + 78, 0}}});

    // The income flags of the "Tavrin2" mode, on a line under the rest.
    chbBYWSR = SearchField<viewfw::TITSCheckBox>(p, "chbBYWSR", 100);
    chbBYWSR->setText(QStringLiteral("本月无收入"));
    chbBYWSK = SearchField<viewfw::TITSCheckBox>(p, "chbBYWSK", 100);
    chbBYWSK->setText(QStringLiteral("本月无税款"));
    chbSYWSR = SearchField<viewfw::TITSCheckBox>(p, "chbSYWSR", 100);
    chbSYWSR->setText(QStringLiteral("上月无收入"));
    chbSYWSK = SearchField<viewfw::TITSCheckBox>(p, "chbSYWSK", 100);
    chbSYWSK->setText(QStringLiteral("上月无税款"));
    // LayoutSearchPanel looks at chbBYWSR alone to decide whether this line takes space, so the
    // four boxes must be shown or hidden together.
    for (QWidget* w : {static_cast<QWidget*>(chbBYWSR), static_cast<QWidget*>(chbBYWSK),
                       static_cast<QWidget*>(chbSYWSR), static_cast<QWidget*>(chbSYWSK)})
        w->hide();
    pnlSearchArea->installEventFilter(this);
    LayoutSearchPanel();

    // The nationality drop list, placed under edtGJ when it shows.
    pnlListBox = new kit::TPlovaPanel(pnlSearchArea);
    pnlListBox->setObjectName(QStringLiteral("pnlListBox"));
    lstNsr = new QListWidget(pnlListBox);
    lstNsr->setObjectName(QStringLiteral("lstNsr"));
    vcl::SetAlign(lstNsr, vcl::alClient);
    lstNsr->installEventFilter(this);
    connect(lstNsr, &QListWidget::itemDoubleClicked, this, [this] { TakeNationality(); });
    pnlListBox->hide();
    // The panel starts closed.
    pnlSearchArea->hide();
}

// Flows the cells from left to right, wraps them into rows, puts the income boxes below when they
// are shown, and fits the panel heights to the result. A width of 984 gives (984 + 16) / 250 = 4
// columns, 983 gives 3.
void TfrmNsrMgrBase::LayoutSearchPanel() {
    // As many columns as the view is wide (the last cell's field ends 16
    // pixels short of its column), at least one: nothing lies beyond the
    // view's right edge at any width.
    const int columns = std::max(1, (pnlSearchArea->width() + 16) / kCellWidth);
    int column = 0, row = 0;
    for (const TSearchCell& c : searchCells_) {
        // Where only one column fits, the two-column date cell counts as one, so the column count
        // never passes the row's end.
        const int span = std::min(c.span, columns);
        // A cell wraps only when something already stands in its row, so a wide cell can't leave
        // an empty row above it.
        if (column > 0 && column + span > columns) column = 0, ++row;
        // The offset of -30 lifts x from 0 to 30 in the first column, which puts that caption at 0
        // and its field at 114. In the second column x is already 250 and stays.
        QPoint at(column * kCellWidth, kTopMargin + row * kRowPitch);
        // A caption longer than its place reaches into the column before;
        // in the first column it pushes its cell right instead.
        for (const auto& part : c.parts) at.setX(std::max(at.x(), -part.second.x()));
        for (const auto& [w, offset] : c.parts) w->move(at + offset);
        column += span;
    }
    // row is the index of the last row, hence the + 1. With four columns the cells of
    // BuildSearchPanel fill three rows: 6 + 3 * 32 + 10 = 112, the height the panel is created
    // with.
    int height = kTopMargin + (row + 1) * kRowPitch + kBottomMargin;
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // search panel is closed, and the line would then be left out of the height.
    if (!chbBYWSR->isHidden()) {
        const int y = kTopMargin + (row + 1) * kRowPitch;
        int i = 0;
        for (QWidget* w : {static_cast<QWidget*>(chbBYWSR), static_cast<QWidget*>(chbBYWSK),
                           static_cast<QWidget*>(chbSYWSR), static_cast<QWidget*>(chbSYWSK)}) {
            // The boxes wrap with the same columns as the cells: with three columns the fourth box
            // (i = 3) goes to column 0, 24 pixels lower.
            w->move(i % columns * kCellWidth + kFieldLeft, y + i / columns * 24);
            ++i;
        }
        // Rounds the number of lines up: three columns give (4 + 3 - 1) / 3 = 2 lines and 48
        // pixels, four columns give one line and 24.
        height += 24 * ((4 + columns - 1) / columns);
    }
    // Heights are set only when they differ, so a repeated layout at the same width resizes
    // nothing. The outer panel is left alone while it is not visible; btnSearchClick sets its
    // height when it is toggled.
    if (pnlBasicSearch->height() != height) pnlBasicSearch->setFixedHeight(height);
    if (pnlSearchArea->isVisible() && pnlSearchArea->height() != height) pnlSearchArea->setFixedHeight(height);
}

// Fills the controls from the dictionaries and sets their starting values. An exception goes to
// the trace and ends the filling there, so the controls further down keep what they had.
void TfrmNsrMgrBase::InitControlsValue() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.InitControlsValue");
    try {
        const bool foreign = manager_ && manager_->GetQueryCondition()->GetSFJWRY() == 1;
        auto zzlx = svcbase::GetZZLXCodeDict();
        SearchFill(cbxZZLX_search, SearchLines(foreign ? zzlx->GetForeignNames() : zzlx->GetDomesticNames()), true);
        ShowNationalityControls();
        SearchFill(cbxNSRZT_search, SearchLines(svcbase::GetNSRZTCodeDict()->GetNameList()), true);
        // With departed persons hidden, the status starts at the name of code "0", and the next
        // query is limited to it. If the dictionary has no name for that code, the prompt stays
        // selected, which means no limit.
        if (globalvars::GetUserConfig()->GetHideNsr()) {
            const auto normal = svcbase::GetNSRZTCodeDict()->GetNameByCode("0");
            cbxNSRZT_search->SetItemIndex(normal ? cbxNSRZT_search->findText(QString::fromStdString(*normal)) : 0);
        }
        // These three combos get no prompt, so their first entry is the dictionary's own. What it
        // means for the query is decided by the flag lambda in BuildQueryCondition.
        const QStringList yesNo = SearchLines(svcbase::GetSIFUCodeDict()->GetTextList());
        for (viewfw::TITSComboBox* c : {cbxSFJCLSGL_search, cbxSFGDTZZ_search, cbxSFGY_search}) SearchFill(c, yesNo, false);
        for (viewfw::TgsLumaskinDateEdit* d : {dtGXSJ_Q, dtGXSJ_Z}) d->SetText(QString());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Writes every search field of the condition, also for empty controls, so nothing of the previous
// query stays behind. Names chosen in the combos are turned into dictionary codes on the way.
void TfrmNsrMgrBase::BuildQueryCondition() {
    if (!manager_) return;
    svc::Ref<svc::INsrQueryCondition> c = manager_->GetQueryCondition();
    auto text = [](QLineEdit* e) { return e->text().trimmed().toStdString(); };
    c->SetGH(text(edtGH_search));
    c->SetXM(text(edtXM_search));
    std::string zzlx;
    // A name for which the dictionary has no code ends as an empty string, the same as no choice.
    if (!SearchNoChoice(cbxZZLX_search->Text()) && !cbxZZLX_search->Text().trimmed().isEmpty())
        zzlx = svcbase::GetZZLXCodeDict()->GetCodeByName(cbxZZLX_search->Text().trimmed().toStdString()).value_or("");
    c->SetZZLX(zzlx);
    c->SetZZHM(text(edtZZHM_search));
    // Only the control in use may be read. ShowNationalityControls hides the other one without
    // clearing it, so it can still hold an old text.
    QString gj = c->GetSFJWRY() == 1 ? edtGJ->text().trimmed() : cbxGJ_search->Text().trimmed();
    if (SearchNoChoice(gj) || gj == QString::fromUtf8(kGJHint)) gj.clear();
    // A typed text that has no code in the dictionary leaves the nationality empty, as if nothing
    // had been typed.
    c->SetGJ(gj.isEmpty() ? std::string()
                          : svcbase::GetGJDQCodeDict()->GetCodeByName(gj.toStdString()).value_or(""));
    // -1 means any status. 0 can't serve for that, since code "0" is a real status and is what the
    // hide setting selects.
    int nsrzt = -1;
    if (!SearchNoChoice(cbxNSRZT_search->Text()) && !cbxNSRZT_search->Text().trimmed().isEmpty()) {
        const std::string code =
            svcbase::GetNSRZTCodeDict()->GetCodeByName(cbxNSRZT_search->Text().trimmed().toStdString()).value_or("");
        nsrzt = code.empty() ? -1 : std::atoi(code.c_str());
    }
    c->SetNSRZT(nsrzt);
    // The prompt, an empty text and a text that parses to a negative number all become kAnyFlag.
    // The sign must be tested before the cast, because the field is an unsigned byte.
    auto flag = [](viewfw::TITSComboBox* combo) -> uint8_t {
        if (SearchNoChoice(combo->Text()) || combo->Text().trimmed().isEmpty()) return kAnyFlag;
        const int v = svcbase::GetSIFUCodeDict()->ParseYesNoInt(combo->Text().trimmed().toStdString());
        return v < 0 ? kAnyFlag : uint8_t(v);
    };
    c->SetSFCJLSGL(flag(cbxSFJCLSGL_search));
    c->SetSFGD(flag(cbxSFGDTZZ_search));
    c->SetSFGY(flag(cbxSFGY_search));
    // The boxes are copied even while they are hidden; ResetQueryConditions unticks them.
    c->SetBYWSR(chbBYWSR->Checked());
    c->SetBYWSK(chbBYWSK->Checked());
    c->SetSYWSR(chbSYWSR->Checked());
    c->SetSYWSK(chbSYWSK->Checked());
    // An empty date edit means no bound.
    auto day = [](viewfw::TgsLumaskinDateEdit* d) {
        // The text is tested beside the date, so a cleared edit gives no bound whatever date it
        // reports. Qt's format needs MM for the month, unlike the mm handed to SetDateFmt; 5 March
        // 2024 becomes "2024-03-05".
        return d->Text().trimmed().isEmpty() || !d->Date().isValid()
                   ? std::string()
                   : d->Date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    };
    c->SetGXSJ_Q(day(dtGXSJ_Q));
    c->SetGXSJ_Z(day(dtGXSJ_Z));
    c->SetHasAdvOption(true);
}

// Puts the controls back to their starting values. The manager's condition keeps the old ones
// until BuildQueryCondition runs again.
void TfrmNsrMgrBase::ResetQueryConditions() {
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtGH_search), static_cast<QLineEdit*>(edtXM_search),
                         static_cast<QLineEdit*>(edtZZHM_search)})
        e->clear();
    if (cbxZZLX_search->count() > 0) cbxZZLX_search->SetItemIndex(0);
    // Also resets the nationality: the foreign list gets an empty edit, the other one a refilled
    // combo standing on its prompt.
    ShowNationalityControls();
    cbxNSRZT_search->SetItemIndex(0);
    // The status gets a try block of its own, so a failing setting or dictionary is logged and the
    // controls below are still reset.
    try {
        if (globalvars::GetUserConfig()->GetHideNsr()) {
            const auto normal = svcbase::GetNSRZTCodeDict()->GetNameByCode("0");
            if (normal) cbxNSRZT_search->SetItemIndex(cbxNSRZT_search->findText(QString::fromStdString(*normal)));
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrMgrBase.ResetQueryConditions]") + e.what());
    }
    for (viewfw::TITSComboBox* c : {cbxSFJCLSGL_search, cbxSFGDTZZ_search, cbxSFGY_search})
        if (c->count() > 0) c->SetItemIndex(0);
    for (viewfw::TITSCheckBox* b : {chbBYWSR, chbBYWSK, chbSYWSR, chbSYWSK}) b->SetChecked(false);
    for (viewfw::TgsLumaskinDateEdit* d : {dtGXSJ_Q, dtGXSJ_Z}) d->SetText(QString());
}

// Opens or closes the panel. The layout runs after the visibility has changed and works out the
// height of pnlBasicSearch, which the outer panel then takes over. The explicit height is needed
// because LayoutSearchPanel skips an outer panel that isn't visible.
void TfrmNsrMgrBase::btnSearchClick() {
    const bool open = pnlSearchArea->isHidden();
    pnlSearchArea->setVisible(open);
    LayoutSearchPanel();
    pnlSearchArea->setFixedHeight(pnlBasicSearch->height());
    btnSearch->SetDown(open);
    btnSearch->SetCaption(open ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
    LayoutToolBar();
}

// ---- nationality ------------------------------------------------------------------

void TfrmNsrMgrBase::ShowNationalityControls() {
    // Without a manager the view counts as not foreign and shows the combo.
    const bool foreign = manager_ && manager_->GetQueryCondition()->GetSFJWRY() == 1;
    pnlListBox->hide();
    if (foreign) {
        cbxGJ_search->hide();
        cbxGJ_search->setEnabled(false);
        // The hidden combo still supplies the place, so LayoutSearchPanel must have positioned it
        // before. The edit gives up the magnifier's width, and the magnifier is moved afterwards
        // because its place follows from the edit's new geometry.
        edtGJ->setGeometry(cbxGJ_search->x(), cbxGJ_search->y(), cbxGJ_search->width() - pnlSearch->width(),
                           pnlSearch->height());
        edtGJ->clear();
        edtGJ->show();
        pnlSearch->move(edtGJ->x() + edtGJ->width(), edtGJ->y());
        pnlSearch->show();
        return;
    }
    cbxGJ_search->show();
    cbxGJ_search->setEnabled(true);
    try {
        // The refill also moves the selection back to the prompt. If the dictionary fails, the
        // error is logged and the foreign controls are still hidden below.
        SearchFill(cbxGJ_search, SearchLines(svcbase::GetGJDQCodeDict()->GetNameList()), true);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrMgrBase.ShowNationalityControls]") + e.what());
    }
    edtGJ->hide();
    pnlSearch->hide();
}

// Shows the names that contain the typed text at any position, or the whole list when all is set
// or nothing is typed: "国" finds both "美国" and "英国". A failing dictionary leaves no names, which
// closes the list like a search without a hit.
void TfrmNsrMgrBase::FillNationalityList(QLineEdit* edit, bool all) {
    QStringList names;
    try {
        names = SearchLines(svcbase::GetGJDQCodeDict()->GetNameList());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrMgrBase.FillNationalityList]") + e.what());
    }
    names.sort();
    const QString typed = edit->text().trimmed();
    lstNsr->clear();
    for (const QString& n : names)
        if (all || typed.isEmpty() || n.contains(typed)) lstNsr->addItem(n);
    if (lstNsr->count() == 0) {
        pnlListBox->hide();
        return;
    }
    // The first hit is selected at once, so Enter takes it without an arrow key.
    lstNsr->setCurrentRow(0);
    if (edit == edtGJ && edit->height() != pnlSearch->height()) edit->setFixedHeight(pnlSearch->height());
    // The list is a child of pnlSearchArea, so the place under the edit must be given in that
    // panel's coordinates. It overlaps the edit by 2 pixels and spans the edit and the magnifier:
    // 124 + 26 - 1 = 149.
    const QPoint under = edit->mapTo(pnlSearchArea, QPoint(0, edit->height() - 2));
    pnlListBox->setGeometry(under.x(), under.y(), edit->width() + pnlSearch->width() - 1, 120);
    pnlListBox->show();
    pnlListBox->raise();
}

// Entering the edit offers every nationality, even when one is already filled in, so it can be
// exchanged without deleting it first.
void TfrmNsrMgrBase::edtGJEnter() { FillNationalityList(edtGJ, true); }

void TfrmNsrMgrBase::edtGJChange() {
    edtGJ->setStyleSheet(QStringLiteral("color: #333333;"));
    const bool typed = !edtGJ->text().trimmed().isEmpty();
    // While there is text, the edit drops its right line, the side on which the magnifier adjoins.
    edtGJ->SetSideLines(typed ? viewfw::TSideLines(viewfw::SL_LEFT | viewfw::SL_TOP | viewfw::SL_BUTTOM)
                              : viewfw::kAllSideLines);
    FillNationalityList(edtGJ, !typed);
}

void TfrmNsrMgrBase::edtGJExit() {
    // When the focus goes to the list, the user is choosing from it. Hiding it here would take it
    // away before a double click or Enter reaches TakeNationality.
    if (QApplication::focusWidget() == lstNsr) return;
    pnlListBox->hide();
    edtGJ->SetSideLines(viewfw::kAllSideLines);
}

// Copies the selected name into the edit and closes the list; with nothing selected it only
// closes.
void TfrmNsrMgrBase::TakeNationality() {
    const auto selected = lstNsr->selectedItems();
    if (!selected.isEmpty()) {
        edtGJ->setText(selected.first()->text());
        if (edtGJ->isEnabled()) edtGJ->setFocus();
    }
    // The hiding must come last: giving edtGJ the focus runs edtGJEnter, which opens the list
    // again.
    pnlListBox->hide();
}

// Closes the list once the cursor is over neither the edit nor the list; the magnifier counts as
// outside. Each rectangle is in its widget's own coordinates, so the global position is mapped for
// each of them.
void TfrmNsrMgrBase::WatchNationalityList(const QPoint& globalCursor) {
    if (pnlListBox->isHidden() && !edtGJ->isVisible()) return;
    const bool overEdit = edtGJ->isVisible() && edtGJ->rect().contains(edtGJ->mapFromGlobal(globalCursor));
    const bool overList = pnlListBox->isVisible() && pnlListBox->rect().contains(pnlListBox->mapFromGlobal(globalCursor));
    if (overEdit || overList) return;
    pnlListBox->hide();
    // Moving the focus away means that a later click into the edit enters it anew and opens the
    // list through edtGJEnter.
    if (edtGJ->hasFocus()) btn1->setFocus();
}

// The keys of the nationality edit and list (called from eventFilter).
bool NationalityKey(TfrmNsrMgrBase* view, QObject* o, QKeyEvent* k) {
    // Returning true means that the key has been used up. The focus can stay in the edit while the
    // arrow keys move the list's selection.
    QListWidget* list = view->lstNsr;
    const bool shown = view->pnlListBox->isVisible();
    if (o == view->edtGJ) {
        switch (k->key()) {
            case Qt::Key_Down:
                // The selection stops at the last row and does not wrap. The arrow keys are used
                // up even while the list is closed.
                if (shown && list->currentRow() < list->count() - 1) list->setCurrentRow(list->currentRow() + 1);
                return true;
            case Qt::Key_Up:
                if (shown && list->currentRow() > 0) list->setCurrentRow(list->currentRow() - 1);
                return true;
            case Qt::Key_Escape:
                view->pnlListBox->hide();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                view->TakeNationality();
                return true;
            default:
                return false;
        }
    }
    // With the focus in the list only Enter is handled, on the main block or the keypad; the arrow
    // keys are left to QListWidget.
    if (o == list && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        view->TakeNationality();
        return true;
    }
    return false;
}

// ---- departed persons -------------------------------------------------------------

void TfrmNsrMgrBase::HideUnNomalNSRClick() {
    // Stores the setting, tells the count, swaps the two commands and queries again. An exception
    // is logged and skips the steps that were still to come.
    svcbase::MethodTrace trace("TfrmNsrMgrBase.HideUnNomalNSRClick");
    try {
        globalvars::GetUserConfig()->SetHideNsr(true);
        if (auto maintain = svcbase::GetDataMaintainManager()) maintain->SetHideAbnormal(1);
        const int count = manager_ ? manager_->GetNonNormalNsrCount(nullptr) : 0;
        Tell("共隐藏[" + std::to_string(count) + "]条非正常纳税人信息。");
        HideUnNomalNSR->setVisible(false);
        ShowUnNomalNSR->setVisible(true);
        // The same command exists as a control and as a record found by name, and both must switch
        // together. A record that isn't found is passed over.
        if (viewfw::TPopRec* r = PopRecord("HideUnNomalNSR")) r->Visible = false;
        if (viewfw::TPopRec* r = PopRecord("ShowUnNomalNSR")) r->Visible = true;
        const auto normal = svcbase::GetNSRZTCodeDict()->GetNameByCode("0");
        // The status must be selected before LoadData, because the query takes its condition from
        // the controls.
        if (normal) cbxNSRZT_search->SetItemIndex(cbxNSRZT_search->findText(QString::fromStdString(*normal)));
        LoadData(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::ShowUnNomalNSRClick() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.ShowUnNomalNSRClick");
    try {
        globalvars::GetUserConfig()->SetHideNsr(false);
        if (auto maintain = svcbase::GetDataMaintainManager()) maintain->SetHideAbnormal(0);
        const int count = manager_ ? manager_->GetNonNormalNsrCount(nullptr) : 0;
        Tell("共恢复[" + std::to_string(count) + "]条非正常纳税人信息。");
        ShowUnNomalNSR->setVisible(false);
        HideUnNomalNSR->setVisible(true);
        if (viewfw::TPopRec* r = PopRecord("ShowUnNomalNSR")) r->Visible = false;
        if (viewfw::TPopRec* r = PopRecord("HideUnNomalNSR")) r->Visible = true;
        // Index 0 is the prompt, which BuildQueryCondition turns into -1, any status, so the query
        // below is no longer limited to one status.
        cbxNSRZT_search->SetItemIndex(0);
        LoadData(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview
