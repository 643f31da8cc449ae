// The reduction entry dialog and its entry ShowJMSXEdit.
#include "subapp/views/sheafview/jmxx/jmsx_edit.h"

#include <QCloseEvent>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <exception>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/jmxx/jmxx_main.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"

namespace sheafview {

using namespace jmxx;

namespace {

// Edits the reduction details of the record focused in the main view's grid, one row of edits per
// detail. The work is done on copy_: TakeRecordOfFocusedRow fills it from the grid's record,
// Prepare shows it, ReadRows writes the rows back into it, and only a successful SaveRecord copies
// it to the grid's record. One drop-down list serves all rows, with kind_ and row_ naming the edit
// it belongs to. reference_ holds a snapshot of the rows as last loaded or saved, and MayLeave
// compares against it before the clerk steps to another record or closes. Texts set by code are
// put between DetachChangeHandlers and AttachChangeHandlers, so that they do not start a search.
constexpr char kMatterPlaceholder[] = "请输入减免事项内容";
constexpr char kNaturePlaceholder[] = "请输入减免性质内容";
constexpr int kSearchLimit = 50;

viewfw::TITSEdit* RowEdit(QWidget* parent, const QString& name, int x, int w) {
    auto* e = new viewfw::TITSEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, 4, w, 28);
    e->SetTabOnEnter(false);
    return e;
}

QLabel* ClickImage(const char* text, QWidget* parent, const QString& name, int x) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(x, 8, 20, 20);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("QLabel { color: #4185F2; font-weight: bold; }"));
    return l;
}

// The record's income item is author's remuneration, whose details the
// system makes itself.
bool IsAuthorIncome(svc::IJMRecord* record) {
    // A null record counts as not being author's remuneration, so callers may pass copy_ without
    // testing it first.
    return record && record->GetSDXM() == svcbase::GetSDXMCodeDict()->GetCode0501();
}

}  // namespace

Tfrm_JMSXEdit::Tfrm_JMSXEdit(TFrm_JMSXMain* main) : viewfw::Tfrm_DKDJCustomDlg(nullptr), main_(main) {
    setObjectName(QStringLiteral("frm_JMSXEdit"));
    setWindowTitle(QStringLiteral("减免事项填写"));
    SetSysTitle(QStringLiteral("减免事项填写"));
    SetClientSize(760, 210);
    RealignBody();
    QWidget* client = pnlDlgClient;
    const TPersonLine person = PlacePersonLine(client, 10, {20, 196, 420}, {120, 150, 170});
    lblXM = person.xm;
    lblZZLX = person.zzlx;
    lblZZHM = person.zzhm;
    PlacedLabel(client, "总减免税额：", 20, 36, 86);
    lblTotalJMSE = PlacedLabel(client, "", 106, 36, 120);
    lblTotalJMSE->setObjectName(QStringLiteral("lblTotalJMSE"));
    InfoLine(client, "温馨提示：减免事项和减免性质支持对输入内容模糊搜索！", "lblInfo", 250, 38, 480, 24);

    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i + 1);
        auto* p = new QFrame(client);
        p->setObjectName(QStringLiteral("pnlJMXX") + n);
        // Rows are 40 high from y = 70, so the row with index 2 starts at 150. ShowRecord uses the
        // same numbers when it places the rows again.
        p->setGeometry(0, 70 + 40 * i, 760, 40);
        PlacedLabel(p, "减免事项：", 10, 4, 72);
        edtJMSX[i] = RowEdit(p, QStringLiteral("edtJMSX") + n, 82, 210);
        PlacedLabel(p, "减免性质：", 322, 4, 72);
        edtJMXZ[i] = RowEdit(p, QStringLiteral("edtJMXZ") + n, 394, 150);
        for (int k = 0; k < 2; ++k) {
            QLabel* arrow = new QLabel(QStringLiteral("▼"), p);
            arrow->setObjectName(QStringLiteral("img") + QString::number(2 * i + k + 1));
            arrow->setAlignment(Qt::AlignCenter);
            arrow->setGeometry(k == 0 ? 292 : 544, 4, 20, 28);
            arrow->setCursor(Qt::PointingHandCursor);
            arrow->installEventFilter(this);
            // Row i owns the entries 2*i (matter) and 2*i + 1 (nature); imgClick undoes this
            // mapping. The object names count from 1, so row 1 holds img[2] and img[3], named img3
            // and img4.
            img[2 * i + k] = arrow;
        }
        PlacedLabel(p, "减免税额：", 572, 4, 72);
        edtJMSE[i] = RowEdit(p, QStringLiteral("edtJMSE") + n, 644, 80);
        edtJMSE[i]->SetInputStyle(viewfw::ISNumber);
        edtJMSE[i]->SetDecimalLength(2);
        edtJMSE[i]->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetPlaceholder(edtJMSX[i], QString::fromUtf8(kMatterPlaceholder));
        SetPlaceholder(edtJMXZ[i], QString::fromUtf8(kNaturePlaceholder));
        // The row index is captured by value, because the handlers run long after the loop has
        // ended.
        edtJMSX[i]->OnEnter = [this, i](QObject*) { JMSXOnEnter(i); };
        edtJMSX[i]->OnExit = [this, i](QObject*) { JMSXOnExit(i); };
        edtJMXZ[i]->OnEnter = [this, i](QObject*) { JMXZOnEnter(i); };
        edtJMXZ[i]->OnExit = [this, i](QObject*) { JMXZOnExit(i); };
        connect(edtJMSX[i], &QLineEdit::textChanged, this, [this, i] {
            if (changeHooked_) JMSXOnChange(i);
        });
        connect(edtJMXZ[i], &QLineEdit::textChanged, this, [this, i] {
            if (changeHooked_) JMXZOnChange(i);
        });
        if (i == 0) {
            imgAdd1 = ClickImage("+", p, QStringLiteral("imgAdd1"), 732);
            imgAdd1->installEventFilter(this);
            // The first row carries the add button in place of a remove button, so it cannot be
            // removed. Code that goes through imgDec starts at 1.
            imgDec[0] = nullptr;
        } else {
            imgDec[i] = ClickImage("−", p, QStringLiteral("imgDec") + n, 732);
            imgDec[i]->installEventFilter(this);
        }
        pnlJMXX[i] = p;
        p->hide();
    }
    lstSearch = MakeSearchList(client, pnlSearch, this, [this] { lstSearchClick(); });
    lstSearch->setGeometry(1, 1, 298, 178);
    pnlSearch->resize(300, 180);
    // A press on the dialog's bare surface (its labels and rows pass presses
    // on to it) closes an open list, as a drop-down does.
    client->installEventFilter(this);

    auto button = [this](const char* caption, const char* name, int x) {
        auto* b = new viewfw::TITSSpeedButton(pnl_bottom);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, 11, 80, 30);
        return b;
    };
    btnPrev = button("上一条", "btnPrev", 300);
    btnNext = button("下一条", "btnNext", 390);
    btnSave = button("保存", "btnSave", 480);
    btnClose = button("关闭", "btnClose", 570);
    btnClose->SetButtonKind(viewfw::mbkCancel);
    btnPrev->OnClick = [this](QObject*) { btnPrevClick(); };
    btnNext->OnClick = [this](QObject*) { btnNextClick(); };
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnClose->OnClick = [this](QObject*) { btnCloseClick(); };

    // Creation: the matter names and the working copy of the focused record.
    if (main_ && main_->Dict) matterNames_ = DictLines(main_->Dict->GetValidJmsxmcList());
    // copy_ has to exist before the next call, which assigns the focused record to it. Without a
    // main view or manager it stays null, and the methods that use it test for that.
    if (main_ && main_->Manager) copy_ = main_->Manager->NewJMRecord();
    TakeRecordOfFocusedRow();
}

Tfrm_JMSXEdit::~Tfrm_JMSXEdit() = default;

// Without a main view the dialog counts as locked, just as when the view is not editable.
bool Tfrm_JMSXEdit::Locked() const { return !main_ || !main_->Editable; }

// Keeps the grid's own record in listRecord_ and copies its content into copy_. Edits thus leave
// the grid untouched until a save succeeds.
void Tfrm_JMSXEdit::TakeRecordOfFocusedRow() {
    listRecord_ = svc::Ref<svc::IJMRecord>(main_ ? main_->RecordOf(main_->VSTJMSX->FocusedNode()) : nullptr);
    if (listRecord_ && copy_) copy_->AssignFrom(listRecord_.get());
}

int Tfrm_JMSXEdit::VisibleRows() const {
    int n = 0;
    // isHidden() tells whether the row itself was hidden. isVisible() would be false for every row
    // while the dialog is not yet on screen, and Prepare runs before ShowModal.
    for (QFrame* p : pnlJMXX)
        if (!p->isHidden()) ++n;
    return n;
}

// Redraws the whole dialog from copy_, so anything typed must have been read into copy_ before.
// With renewReference the shown state becomes the unmodified one. Adding or removing a row passes
// false, so that IsModified still sees the change.
void Tfrm_JMSXEdit::Prepare(bool renewReference) {
    DetachChangeHandlers();
    const bool locked = Locked();
    for (int i = 0; i < kRows; ++i)
        for (viewfw::TITSEdit* e : {edtJMSX[i], edtJMXZ[i], edtJMSE[i]}) e->setReadOnly(locked);
    imgAdd1->setEnabled(!locked);
    viewfw::TVSTNode* focused = main_ ? main_->VSTJMSX->FocusedNode() : nullptr;
    // Stepping is possible only while the focused grid node has a neighbour on that side; without
    // a focused node both buttons are off.
    btnPrev->setEnabled(focused && main_->VSTJMSX->GetPreviousSibling(focused));
    btnNext->setEnabled(focused && main_->VSTJMSX->GetNextSibling(focused));
    pnlSearch->hide();
    if (copy_) ShowRecord(copy_.get());
    AttachChangeHandlers();
    if (renewReference) reference_ = TakeSnapshot();
}

void Tfrm_JMSXEdit::ShowRecord(svc::IJMRecord* record) {
    auto nsr = record->GetNsrItem();
    lblZZLX->setText(Q(nsr ? ZZLXName(nsr->GetZZLX()) : ""));
    lblZZHM->setText(Q(nsr ? nsr->GetZZHM() : ""));
    lblXM->setText(Q(nsr ? nsr->GetXM() : ""));
    lblTotalJMSE->setText(Q(Amount(record->GetJMSE())));
    // All rows are emptied and hidden first, so that nothing of a previous record with more
    // details remains.
    for (int i = 0; i < kRows; ++i) {
        edtJMSX[i]->clear();
        edtJMXZ[i]->clear();
        edtJMSE[i]->setText(QStringLiteral("0.00"));
        pnlJMXX[i]->hide();
    }
    auto details = record->GetJMSXItems();
    // For author's remuneration with this single detail, the detail is raised to the record's
    // total if it is lower. With a total of 100.00 and a detail of 70.00 the row shows 100.00. The
    // change goes into the record passed in, not just into the display.
    if (IsAuthorIncome(record) && details->Count() == 1) {
        auto only = details->GetItem(0);
        if (only->GetJMSX() == "SXA031999999" && record->GetJMSE() > only->GetJMSE()) only->SetJMSE(record->GetJMSE());
    }
    for (int i = 0; i < details->Count() && i < kRows; ++i) ShowDetail(i, details->GetItem(i).get());
    // The height follows the number of rows shown: three rows give 290, one row gives 210. A
    // record without details keeps the height of one row.
    SetClientSize(760, 40 * std::max(1, VisibleRows()) + 170);
    RealignBody();
    for (int i = 0; i < kRows; ++i) pnlJMXX[i]->move(0, 70 + 40 * i);
}

// Shows the names for the codes the detail stores. The nature's name is looked up with the
// matter's code as well, since a nature is known only within its matter. Without a dictionary both
// names stay empty.
void Tfrm_JMSXEdit::ShowDetail(int row, svc::IJMSXItem* detail) {
    pnlJMXX[row]->show();
    auto dict = main_ ? main_->Dict : svc::Ref<svc::IJMXXCodeDict>();
    edtJMSX[row]->setText(Q(dict ? dict->GetJmsxmcByJmsxdm(detail->GetJMSX()) : ""));
    edtJMXZ[row]->setText(Q(dict ? dict->GetJmxzmcByJmxzdm(detail->GetJMSX(), detail->GetJMXZ()) : ""));
    edtJMSE[row]->setText(Q(Amount(detail->GetJMSE())));
}

// ---- searching -----------------------------------------------------------------------

void Tfrm_JMSXEdit::PlaceSearch(QWidget* edit) {
    const QPoint at = edit->mapTo(pnlDlgClient, QPoint(0, edit->height()));
    pnlSearch->move(at);
    // The list is at least 300 wide even under a narrower edit: the nature's edit has 150, so its
    // list is wider than the edit and shows longer names.
    pnlSearch->resize(std::max(300, edit->width()), 180);
    lstSearch->resize(pnlSearch->width() - 2, 178);
    pnlSearch->show();
    pnlSearch->raise();
}

void Tfrm_JMSXEdit::HideSearch() { pnlSearch->hide(); }

void Tfrm_JMSXEdit::JMSXOnEnter(int row) {
    kind_ = 1;
    // Set before the search, which returns at once when the dialog is locked; the list's owner is
    // known in that case too.
    row_ = row;
    JMSXOnChange(row);
}

void Tfrm_JMSXEdit::JMXZOnEnter(int row) {
    kind_ = 2;
    row_ = row;
    JMXZOnChange(row);
}

// Fills the list with the matters that contain the typed text and opens it under this row's edit.
void Tfrm_JMSXEdit::JMSXOnChange(int row) {
    if (Locked()) return;
    lstSearch->clear();
    lstSearch->addItems(NamesContaining(matterNames_, edtJMSX[row]->text(), kSearchLimit));
    PlaceSearch(edtJMSX[row]);
    kind_ = 1;
    row_ = row;
    if (edtJMSX[row]->text().isEmpty()) {
        // An emptied matter empties its nature. The handlers are off meanwhile, since the nature's
        // own handler would take over the list and set kind_ to 2.
        DetachChangeHandlers();
        edtJMXZ[row]->clear();
        AttachChangeHandlers();
    }
}

void Tfrm_JMSXEdit::JMXZOnChange(int row) {
    if (Locked() || !main_ || !main_->Dict) return;
    lstSearch->clear();
    // The natures offered are those of the matter now typed in the same row, so they are fetched
    // on every change.
    const std::string code = main_->Dict->GetJmsxdmByJmsxmc(TrimmedS(edtJMSX[row]->text()));
    natureNames_ = DictLines(main_->Dict->GetValidJmxzmcList(code));
    lstSearch->addItems(NamesContaining(natureNames_, edtJMXZ[row]->text(), kSearchLimit));
    PlaceSearch(edtJMXZ[row]);
    kind_ = 2;
    row_ = row;
}

void Tfrm_JMSXEdit::JMSXOnExit(int) {
    // The list stays open when the focus has moved into it; hiding it here would lose the choice
    // the clerk is about to make.
    if (!(lstSearch->hasFocus() && pnlSearch->isVisible())) HideSearch();
}

void Tfrm_JMSXEdit::JMXZOnExit(int) {
    if (!lstSearch->hasFocus()) HideSearch();
}

void Tfrm_JMSXEdit::lstSearchClick() {
    QListWidgetItem* chosen = lstSearch->currentItem();
    // kind_ is 0 until an edit has been entered, and then row_ names no row to fill.
    if (!chosen || kind_ == 0 || !main_ || !main_->Dict) return;
    DetachChangeHandlers();
    const QString name = chosen->text();
    if (kind_ == 1) {
        edtJMSX[row_]->setText(name);
        const std::string code = main_->Dict->GetJmsxdmByJmsxmc(S(name));
        // The nature is kept only if the chosen matter is the one copy_ holds for this row. Row i
        // shows detail i, so row_ also indexes the details.
        auto details = copy_ ? copy_->GetJMSXItems() : svc::Ref<svc::IJMSXItems>();
        auto detail = details && row_ < details->Count() ? details->GetItem(row_) : svc::Ref<svc::IJMSXItem>();
        if (!detail || detail->GetJMSX() != code) edtJMXZ[row_]->clear();
        const QStringList natures = DictLines(main_->Dict->GetValidJmxzmcList(code));
        // A matter with exactly one valid nature leaves no choice, so that nature is filled in.
        if (natures.size() == 1) edtJMXZ[row_]->setText(natures.front());
    } else {
        edtJMXZ[row_]->setText(name);
    }
    HideSearch();
    AttachChangeHandlers();
}

void Tfrm_JMSXEdit::lstSearchKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        lstSearchClick();
        return;
    }
    if (key != Qt::Key_Down && key != Qt::Key_Up) return;
    // The stepped name goes into the edit without a search; otherwise the list would be filtered
    // down to that name and the next step would find no neighbour.
    DetachChangeHandlers();
    const QString name = StepSearchList(lstSearch, key == Qt::Key_Down);
    if (!name.isEmpty()) (kind_ == 1 ? edtJMSX : edtJMXZ)[row_]->setText(name);
    AttachChangeHandlers();
}

void Tfrm_JMSXEdit::imgClick(int index) {
    // Even indexes are matters and odd ones natures, and half the index is the row: 5 is the
    // nature of row 2. Giving the edit the focus is enough, as its OnEnter opens the list.
    if (index < 0 || index >= 2 * kRows) return;
    (index % 2 == 0 ? edtJMSX : edtJMXZ)[index / 2]->setFocus(Qt::MouseFocusReason);
}

void Tfrm_JMSXEdit::DropSearch() {
    DetachChangeHandlers();
    HideSearch();
    // The focus goes to a button, so that no edit keeps the caret and a return to one opens its
    // list again.
    btnClose->setFocus(Qt::OtherFocusReason);
    AttachChangeHandlers();
}

bool Tfrm_JMSXEdit::event(QEvent* e) {
    // Another window taking over closes the list.
    if (e->type() == QEvent::WindowDeactivate) HideSearch();
    return viewfw::Tfrm_DKDJCustomDlg::event(e);
}

bool Tfrm_JMSXEdit::eventFilter(QObject* o, QEvent* e) {
    if (o == pnlDlgClient && e->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
        if (b == Qt::LeftButton || b == Qt::RightButton) DropSearch();
    }
    // The arrows and the add and remove signs are plain labels, so their clicks are recognised
    // here by the release of a mouse button.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == imgAdd1) {
            imgAdd1Click();
            return true;
        }
        for (int i = 0; i < 2 * kRows; ++i)
            if (o == img[i]) {
                imgClick(i);
                return true;
            }
        for (int i = 1; i < kRows; ++i)
            if (o == imgDec[i]) {
                imgDecClick(i);
                return true;
            }
    }
    if (o == lstSearch && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Consumed here, so that Return in the list chooses an entry and does not reach
        // keyPressEvent, which would save.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
            lstSearchKeyDown(key);
            return true;
        }
    }
    if (o == lstSearch && e->type() == QEvent::FocusOut) HideSearch();
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

// ---- rows ------------------------------------------------------------------------------

void Tfrm_JMSXEdit::imgAdd1Click() {
    if (Locked() || !copy_) return;
    if (copy_->GetJMSXItems()->Count() >= kRows) {
        UI()->ShowMessage("添加失败，最多允许添加5条减免事项明细。");
        return;
    }
    // Prepare redraws every row from copy_, so what was typed has to be read into it first or it
    // would be lost.
    ReadRows(copy_.get());
    auto fresh = copy_->NewJMSXItem();
    copy_->GetJMSXItems()->Add(fresh.get());
    Prepare(false);
}

void Tfrm_JMSXEdit::imgDecClick(int row) {
    if (Locked() || !copy_ || row < 1) return;
    // What was typed in the other rows stays.
    ReadRows(copy_.get());
    auto details = copy_->GetJMSXItems();
    // Later details move up by one: removing row 1 of three leaves two, and the former row 2 is
    // shown as row 1 after the redraw.
    if (row < details->Count()) details->Delete(row);
    Prepare(false);
}

// Returns true when all checks pass and stops at the first failure with a message. It reads the
// edits only and leaves copy_ unchanged, so a refused save does not alter the record. Reattach
// turns the handlers on again on every way out.
bool Tfrm_JMSXEdit::CheckRows() {
    DetachChangeHandlers();
    struct Reattach {
        Tfrm_JMSXEdit* d;
        ~Reattach() { d->AttachChangeHandlers(); }
    } reattach{this};
    auto dict = main_->Dict;
    std::vector<std::pair<std::string, std::string>> seen;
    winsys::Currency sum;
    int shown = 0;
    for (int i = 0; i < kRows; ++i) {
        if (pnlJMXX[i]->isHidden()) continue;
        ++shown;
        const std::string jmsx = dict->GetJmsxdmByJmsxmc(TrimmedS(edtJMSX[i]->text()));
        if (jmsx.empty()) {
            edtJMSX[i]->setFocus();
            UI()->ShowMessage("减免事项不存在，请检查。");
            return false;
        }
        const std::string jmxz = dict->GetJmxzdmByJmxzmc(jmsx, TrimmedS(edtJMXZ[i]->text()));
        if (jmxz.empty()) {
            edtJMXZ[i]->setFocus();
            UI()->ShowMessage("减免性质不存在，请检查。");
            return false;
        }
        const winsys::Currency amount = winsys::Currency::ParseOr(TrimmedS(edtJMSE[i]->text()));
        if (amount.IsZero()) {
            edtJMSE[i]->setFocus();
            UI()->ShowMessage("减免税额不能为0，请检查。");
            return false;
        }
        sum += amount;
        // Compares the pair with all earlier rows; both codes must match to be refused. If rows 1
        // and 3 are equal, k is 0 and shown is 3, and the message names rows 1 and 3, counted from
        // 1 as the clerk sees them.
        for (size_t k = 0; k < seen.size(); ++k)
            if (seen[k].first == jmsx && seen[k].second == jmxz) {
                UI()->ShowMessage("第" + std::to_string(k + 1) + "行与第" + std::to_string(shown) +
                                  "行减免事项与性质均相同，请检查。");
                return false;
            }
        seen.emplace_back(jmsx, jmxz);
    }
    // The rows must add up to the record's total exactly: 60.00 and 40.00 pass for a total of
    // 100.00. With no row shown the sum is zero, which passes only for a total of zero.
    if (copy_->GetJMSE() != sum) {
        UI()->ShowMessage("明细减免事项的汇总减免税额与总减免税额不一致，请检查。");
        return false;
    }
    // Comes last, so this message appears only when the rows are otherwise valid; such a record is
    // refused in any case.
    if (IsAuthorIncome(copy_.get())) {
        UI()->ShowMessage("[稿酬所得]的减免事项等内容，由系统自动生成，不允许修改。");
        return false;
    }
    return true;
}

// Replaces the record's details with the rows shown, turning names back into codes. It does not
// check anything: a save calls CheckRows before it, while adding and removing rows call it on
// unfinished input. The record's own total is not touched.
void Tfrm_JMSXEdit::ReadRows(svc::IJMRecord* record) {
    auto dict = main_->Dict;
    auto details = record->GetJMSXItems();
    details->Clear();
    for (int i = 0; i < kRows; ++i) {
        if (pnlJMXX[i]->isHidden()) continue;
        auto d = record->NewJMSXItem();
        const std::string jmsx = dict->GetJmsxdmByJmsxmc(TrimmedS(edtJMSX[i]->text()));
        d->SetJMSX(jmsx);
        d->SetJMXZ(dict->GetJmxzdmByJmxzmc(jmsx, TrimmedS(edtJMXZ[i]->text())));
        d->SetJMSE(winsys::Currency::ParseOr(TrimmedS(edtJMSE[i]->text())));
        details->Add(d.get());
    }
}

// Returns true only if the record was stored. The steps are ordered so that each failure stops the
// next: check the rows, read them into copy_, let the manager verify, then save. Exceptions go to
// the trace and count as a failed save.
bool Tfrm_JMSXEdit::SaveRecord() {
    svcbase::MethodTrace trace("Tfrm_JMSXEdit.SaveRecord");
    try {
        if (!copy_ || !main_ || !main_->Manager) return false;
        if (!CheckRows()) return false;
        ReadRows(copy_.get());
        auto manager = main_->Manager;
        // Both Verify and SaveJMSX report success with 0; the reason for any other result is
        // fetched from the manager's last error.
        if (manager->Verify(copy_.get()) != 0) {
            viewfw::ShowErrorInfo("校验结果", manager->GetLastError().get(), "关闭");
            return false;
        }
        if (manager->SaveJMSX(copy_.get()) == 0) {
            UI()->ShowMessage("保存成功。");
            // The grid's record takes over the new values only now, so a refused or failed save
            // leaves it as it was.
            if (listRecord_) listRecord_->AssignFrom(copy_.get());
            return true;
        }
        auto error = manager->GetLastError();
        if (error && !error->GetErrorMsg().empty())
            viewfw::ShowErrorInfo("保存结果", error.get(), "关闭");
        else
            UI()->ShowMessage("保存失败");
        return false;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

std::string Tfrm_JMSXEdit::TakeSnapshot() {
    std::string s;
    for (int i = 0; i < kRows; ++i) {
        // Hidden rows count by whether they show, so adding an empty row
        // or removing one is a change too.
        s += pnlJMXX[i]->isHidden() ? "-" : "+";
        // The separators keep the fields apart: "AB" with an empty nature and "A" with the nature
        // "B" would otherwise give the same string. Texts are compared as they stand, so the same
        // amount written differently counts as a change.
        s += S(edtJMSX[i]->text()) + "\x1f" + S(edtJMXZ[i]->text()) + "\x1f" + S(edtJMSE[i]->text()) + "\x1e";
    }
    return s;
}

bool Tfrm_JMSXEdit::IsModified() {
    // Saving such a record is refused, so asking the clerk to save it on leaving would lead
    // nowhere.
    if (IsAuthorIncome(copy_.get())) return false;
    return TakeSnapshot() != reference_;
}

// ---- buttons ---------------------------------------------------------------------------

void Tfrm_JMSXEdit::btnSaveClick() {
    // The reference moves on only after a successful save; after a failure the rows still count as
    // modified.
    if (SaveRecord()) reference_ = TakeSnapshot();
    if (main_) main_->tmrRefresh->start();
}

// Decides whether the shown record may be left. The answers follow the order of the captions: 1
// saves and stays if the save fails, 2 leaves without saving, and anything else stays.
bool Tfrm_JMSXEdit::MayLeave() {
    if (!IsModified()) return true;
    switch (UI()->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消")) {
    case 1:
        if (!SaveRecord()) return false;
        reference_ = TakeSnapshot();
        return true;
    case 2:
        return true;
    default:
        return false;
    }
}

void Tfrm_JMSXEdit::Step(bool forward) {
    svcbase::MethodTrace trace(forward ? "Tfrm_JMSXEdit.btnNextClick" : "Tfrm_JMSXEdit.btnPrevClick");
    try {
        // Asked before the grid's focus moves, because taking the next record overwrites copy_ and
        // with it the unsaved input.
        if (!main_ || !MayLeave()) return;
        viewfw::TVSTStringTree* grid = main_->VSTJMSX;
        viewfw::TVSTNode* focused = grid->FocusedNode();
        viewfw::TVSTNode* to = focused ? (forward ? grid->GetNextSibling(focused) : grid->GetPreviousSibling(focused))
                                       : nullptr;
        if (to) {
            grid->ClearSelection();
            grid->SetFocusedNode(to);
            grid->SetSelected(to, true);
            // Reads the grid's focused node, so it must come after SetFocusedNode.
            TakeRecordOfFocusedRow();
            if (!forward) main_->tmrRefresh->start();
        }
        // Runs without a neighbour too, and then shows copy_ again.
        Prepare();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void Tfrm_JMSXEdit::btnPrevClick() { Step(false); }
void Tfrm_JMSXEdit::btnNextClick() { Step(true); }

void Tfrm_JMSXEdit::closeEvent(QCloseEvent* e) {
    if (!MayLeave()) {
        e->ignore();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::closeEvent(e);
}

void Tfrm_JMSXEdit::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    btnSave->setFocus(Qt::OtherFocusReason);
    // The focus is set once more when the event loop runs again, after the showing is done. With
    // it on the button, no edit is entered and no list opens over the fresh dialog.
    QTimer::singleShot(0, btnSave, [this] { btnSave->setFocus(Qt::OtherFocusReason); });
}

void Tfrm_JMSXEdit::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !lstSearch->hasFocus()) {
        btnSaveClick();
        return;
    }
    // The first Escape closes only the open list; with the list closed, Escape goes to the base
    // dialog.
    if (e->key() == Qt::Key_Escape && pnlSearch->isVisible()) {
        HideSearch();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void ShowJMSXEdit(TFrm_JMSXMain* main) {
    svcbase::MethodTrace trace("ShowJMSXEdit");
    Tfrm_JMSXEdit* dialog = nullptr;
    try {
        dialog = new Tfrm_JMSXEdit(main);
        // Fills the rows and takes the first snapshot before the dialog is shown; without it the
        // comparison in IsModified would have no starting state.
        dialog->Prepare();
        dialog->ShowModal();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // Reached after an exception as well; the pointer is null if the constructor threw, and the
    // delete then does nothing.
    delete dialog;
}

}  // namespace sheafview
