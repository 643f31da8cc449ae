// The tax-treaty entry dialog and its entry ShowSSXDEdit.
#include "subapp/views/sheafview/jmxx/ssxd_edit.h"

#include <QCloseEvent>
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

// The dialog edits the treaty entry whose row is focused in the main view's grid, and it works
// directly on that view's grid, dictionary and manager. Prepare loads the focused entry into the
// controls and must run before the dialog is shown and after each move to another row. Input stays
// in the controls until SaveEntry checks it and writes it into the shared entry. Closing and
// stepping first pass MayLeave, which compares controls and entry. While code sets the treaty
// name, changeHooked_ is off, so the search list does not open by itself.
constexpr char kChoosePrompt[] = "—请选择—";
constexpr char kTreatyPlaceholder[] = "请输入税收协定名称";
constexpr char kArticlePlaceholder[] = "请输入税收协定条款";
constexpr char kRoyaltiesType[] = "12";

// What a save writes into the entry, kept to put back after a failure.
struct TTreatyValues {
    std::string xdnr, ssxddm, ssxdtk, jmsx, jmxz;
    // The values must stand in the order of the fields above, as the braces fill them by position;
    // all are strings, so a swap would compile.
    static TTreatyValues Of(svc::ISSXDItem* e) {
        return {e->GetXDNR(), e->GetSSXDDM(), e->GetSSXDTK(), e->GetSSXDJMSXDM(), e->GetSSXDJMXZDM()};
    }
    // Changes only the entry in memory; nothing is stored.
    void Into(svc::ISSXDItem* e) const {
        e->SetXDNR(xdnr);
        e->SetSSXDDM(ssxddm);
        e->SetSSXDTK(ssxdtk);
        e->SetSSXDJMSXDM(jmsx);
        e->SetSSXDJMXZDM(jmxz);
    }
};

}  // namespace

// Builds the controls once; the combo boxes and edits below the type row get their places later,
// from ArrangeRows. Without a main view the dialog still builds, but its dictionary lists stay
// empty and Locked holds.
Tfrm_SSXDEdit_G3::Tfrm_SSXDEdit_G3(TFrm_JMSXMain* main) : viewfw::Tfrm_DKDJCustomDlg(nullptr), main_(main) {
    setObjectName(QStringLiteral("frm_SSXDEdit_G3"));
    setWindowTitle(QStringLiteral("税收协定填写"));
    SetSysTitle(QStringLiteral("税收协定填写"));
    SetClientSize(620, 305);
    RealignBody();
    QWidget* client = pnlDlgClient;
    const TPersonLine person = PlacePersonLine(client, 8, {20, 180, 376}, {110, 120, 160});
    lblXM = person.xm;
    lblZZLX = person.zzlx;
    lblZZHM = person.zzhm;
    PlacedLabel(client, "减免税额：", 20, 36, 72);
    lblJMSE = PlacedLabel(client, "", 92, 36, 120);
    lblJMSE->setObjectName(QStringLiteral("lblJMSE"));
    pnlSDLX = new QFrame(client);
    pnlSDLX->setObjectName(QStringLiteral("pnlSDLX"));
    PlacedLabel(pnlSDLX, "所得类型：", 20, 0, 80);
    cbxSDLX = new viewfw::TITSComboBox(pnlSDLX);
    cbxSDLX->setObjectName(QStringLiteral("cbxSDLX"));
    cbxSDLX->SetStyle(viewfw::csDropDownList);
    cbxSDLX->setGeometry(100, 0, 300, 25);
    auto combo = [client](const char* name) {
        auto* c = new viewfw::TITSComboBox(client);
        c->setObjectName(QString::fromLatin1(name));
        c->SetStyle(viewfw::csDropDownList);
        return c;
    };
    cbxJMSX = combo("cbxJMSX");
    cbxJMXZ = combo("cbxJMXZ");
    edtSSXDMC = new viewfw::TITSEdit(client);
    edtSSXDMC->setObjectName(QStringLiteral("edtSSXDMC"));
    edtSSXDMC->SetTabOnEnter(false);
    SetPlaceholder(edtSSXDMC, QString::fromUtf8(kTreatyPlaceholder));
    img1 = new QLabel(QStringLiteral("▼"), client);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter turns the release of the mouse button into
    // img1Click.
    img1->installEventFilter(this);
    edtSSXDTK = new viewfw::TITSEdit(client);
    edtSSXDTK->setObjectName(QStringLiteral("edtSSXDTK"));
    edtSSXDTK->SetTabOnEnter(false);
    SetPlaceholder(edtSSXDTK, QString::fromUtf8(kArticlePlaceholder));
    // The caption is also the object name by which ArrangeRows finds the label, so the texts in
    // both places must match.
    for (const char* caption : {"减免事项：", "减免性质：", "协定名称：", "协定条款："}) {
        auto* l = PlacedLabel(client, caption, 20, 0, 80);
        l->setObjectName(QString::fromUtf8(caption));
    }
    InfoLine(client, "温馨提示：协定名称支持对输入内容模糊搜索！", "PnlInfo", 20, 60, 400, 20);
    lstSearch = MakeSearchList(client, pnlSearch, this, [this] { lstSearchClick(); });
    // A press on the dialog's bare surface (its labels pass presses on to
    // it) closes an open list, as a drop-down does.
    client->installEventFilter(this);
    connect(cbxSDLX, &QComboBox::currentIndexChanged, this, [this] { cbxSDLXChange(); });
    connect(edtSSXDMC, &QLineEdit::textChanged, this, [this] {
        if (changeHooked_) edtSSXDMCChange();
    });
    edtSSXDMC->OnEnter = [this](QObject*) { edtSSXDMCEnter(); };
    // Leaving the edit closes the list unless the focus went into the list itself, as it does with
    // the Down key.
    edtSSXDMC->OnExit = [this](QObject*) {
        if (!(lstSearch->hasFocus() && pnlSearch->isVisible())) pnlSearch->hide();
    };
    edtSSXDMC->installEventFilter(this);

    auto button = [this](const char* caption, const char* name, int x) {
        auto* b = new viewfw::TITSSpeedButton(pnl_bottom);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, 11, 80, 30);
        return b;
    };
    btnPrev = button("上一条", "btnPrev", 170);
    btnNext = button("下一条", "btnNext", 260);
    btnSave = button("保存", "btnSave", 350);
    btnClose = button("关闭", "btnClose", 440);
    btnClose->SetButtonKind(viewfw::mbkCancel);
    btnPrev->OnClick = [this](QObject*) { btnPrevClick(); };
    btnNext->OnClick = [this](QObject*) { btnNextClick(); };
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnClose->OnClick = [this](QObject*) { btnCloseClick(); };

    // Creation: the income types and the valid treaty names.
    auto dict = main_ ? main_->Dict : svc::Ref<svc::IJMXXCodeDict>();
    // Blocks the combo box until the constructor ends. The first item added moves the index from
    // -1 to 0, which would otherwise run cbxSDLXChange before an entry is loaded.
    const QSignalBlocker quiet(cbxSDLX);
    // Row 0 is the prompt, and its data is the prompt text too. IncomeType turns that back into an
    // empty code, and CheckInput refuses the row.
    cbxSDLX->addItem(QString::fromUtf8(kChoosePrompt), QString::fromUtf8(kChoosePrompt));
    if (dict) {
        for (const std::string& type : {dict->GetLxXdnrdm(), dict->GetGxXdnrdm()})
            cbxSDLX->addItem(Q(dict->GetXdnrmcByXdnrdm(type)), Q(type));
        treatyNames_ = DictLines(dict->GetValidSsxdmcList());
    }
}

Tfrm_SSXDEdit_G3::~Tfrm_SSXDEdit_G3() = default;

bool Tfrm_SSXDEdit_G3::Locked() const { return !main_ || !main_->Editable; }

// False as well when no entry is loaded, so the type row is then hidden.
bool Tfrm_SSXDEdit_G3::IsInterestIncome() const {
    return entry_ && entry_->GetSDXM() == svcbase::GetSDXMCodeDict()->GetCode0701();
}

// Entries of other income always give "12", whatever the hidden combo box holds. For interest
// income the result is the chosen code, or empty while the prompt is selected.
std::string Tfrm_SSXDEdit_G3::IncomeType() const {
    if (!IsInterestIncome()) return kRoyaltiesType;
    const std::string code = S(cbxSDLX->currentData().toString());
    return code == kChoosePrompt ? std::string() : code;
}

// Reads everything anew from the focused row, so input that was not saved is lost; callers ask
// MayLeave first.
void Tfrm_SSXDEdit_G3::Prepare() {
    const bool locked = Locked();
    cbxSDLX->setEnabled(!locked);
    edtSSXDMC->setReadOnly(locked);
    edtSSXDTK->setReadOnly(locked);
    viewfw::TVSTNode* focused = main_ ? main_->VSTSSXD->FocusedNode() : nullptr;
    btnPrev->setEnabled(focused && main_->VSTSSXD->GetPreviousSibling(focused));
    btnNext->setEnabled(focused && main_->VSTSSXD->GetNextSibling(focused));
    // Set before ArrangeRows, IsInterestIncome and FillMatterAndNature, which all depend on the
    // loaded entry.
    entry_ = svc::Ref<svc::ISSXDItem>(main_ ? main_->EntryOf(focused) : nullptr);
    ArrangeRows();
    // From here on main_ is not null, since an entry can only come from it.
    if (!entry_) return;
    auto nsr = entry_->GetNsrItem();
    lblZZLX->setText(Q(nsr ? ZZLXName(nsr->GetZZLX()) : ""));
    lblZZHM->setText(Q(nsr ? nsr->GetZZHM() : ""));
    lblXM->setText(Q(nsr ? nsr->GetXM() : ""));
    lblJMSE->setText(Q(Amount(entry_->GetJMSE())));
    // Setting the name would otherwise open the search list through textChanged.
    changeHooked_ = false;
    edtSSXDTK->setText(Q(entry_->GetSSXDTK()));
    edtSSXDMC->setText(Q(main_->Dict ? main_->Dict->GetSsxdmcBySsxddm(entry_->GetSSXDDM()) : ""));
    changeHooked_ = true;
    {
        // The change handler is kept quiet and FillMatterAndNature is called once below, because
        // the lists must also be refilled when the index stays the same from one entry to the
        // next.
        const QSignalBlocker quiet(cbxSDLX);
        int at = 0;
        // The row is found by the name of the stored type; a type that is not among the rows falls
        // back to the prompt at row 0.
        if (IsInterestIncome() && !entry_->GetXDNR().empty() && main_->Dict) {
            at = cbxSDLX->findText(Q(main_->Dict->GetXdnrmcByXdnrdm(entry_->GetXDNR())));
            if (at < 0) at = 0;
        }
        cbxSDLX->setCurrentIndex(at);
    }
    FillMatterAndNature();
    pnlSearch->hide();
}

void Tfrm_SSXDEdit_G3::ArrangeRows() {
    const bool interest = IsInterestIncome();
    // Without the type row everything below moves up by its 25 pixels: the matter box stands at
    // 101 for interest income and at 76 otherwise, and the client height goes from 330 to 305.
    const int shift = interest ? 0 : 25;
    SetClientSize(620, interest ? 330 : 305);
    RealignBody();
    pnlSDLX->setGeometry(0, 72, 620, interest ? 25 : 0);
    pnlSDLX->setVisible(interest);
    auto place = [this](const char* caption, int labelY) {
        if (auto* l = pnlDlgClient->findChild<QLabel*>(QString::fromUtf8(caption))) l->move(20, labelY);
    };
    place("减免事项：", 105 - shift);
    cbxJMSX->setGeometry(100, 101 - shift, 300, 25);
    place("减免性质：", 137 - shift);
    cbxJMXZ->setGeometry(100, 133 - shift, 470, 25);
    place("协定名称：", 170 - shift);
    edtSSXDMC->setGeometry(100, 167 - shift, 300, 28);
    img1->setGeometry(404, 167 - shift, 20, 28);
    place("协定条款：", 202 - shift);
    edtSSXDTK->setGeometry(100, 199 - shift, 470, 28);
}

// Each box gets at most one item, derived from the income type. The matter must be filled first,
// because the nature is looked up by type and matter together. Where the dictionary gives no code
// the box stays at index -1, which CheckInput refuses.
void Tfrm_SSXDEdit_G3::FillMatterAndNature() {
    cbxJMSX->clear();
    cbxJMXZ->clear();
    auto dict = main_ ? main_->Dict : svc::Ref<svc::IJMXXCodeDict>();
    const std::string type = IncomeType();
    // An empty type means that the prompt is still selected, so both boxes stay empty until a type
    // is chosen.
    if (!dict || type.empty()) return;
    const std::string matter = dict->GetTreatyJmsxdm(type);
    if (!matter.empty()) cbxJMSX->addItem(Q(dict->GetTreatyJmsxmc(type)), Q(matter));
    cbxJMSX->setCurrentIndex(cbxJMSX->count() > 0 ? 0 : -1);
    const std::string chosen = cbxJMSX->currentIndex() >= 0 ? S(cbxJMSX->currentData().toString()) : std::string();
    const std::string nature = dict->GetTreatyJmxzdm(type, chosen);
    if (!nature.empty()) cbxJMXZ->addItem(Q(dict->GetTreatyJmxzmc(type, chosen)), Q(nature));
    cbxJMXZ->setCurrentIndex(cbxJMXZ->count() > 0 ? 0 : -1);
}

void Tfrm_SSXDEdit_G3::cbxSDLXChange() { FillMatterAndNature(); }

// ---- treaty name search ----------------------------------------------------------------

void Tfrm_SSXDEdit_G3::ShowTreatyList(const QString& text) {
    lstSearch->clear();
    lstSearch->addItems(NamesContaining(treatyNames_, text, 0));
    // The list panel is a child of the client panel, not of the edit, so the place just under the
    // edit is converted to client coordinates.
    const QPoint at = edtSSXDMC->mapTo(pnlDlgClient, QPoint(0, edtSSXDMC->height() + 1));
    pnlSearch->setGeometry(at.x(), at.y(), 470, 150);
    // One pixel is left free on each side for the frame: 470 x 150 gives 468 x 148.
    lstSearch->setGeometry(1, 1, 468, 148);
    pnlSearch->show();
    // The panel covers the article row, so it has to lie above those controls.
    pnlSearch->raise();
}

void Tfrm_SSXDEdit_G3::edtSSXDMCEnter() {
    if (!Locked()) edtSSXDMCChange();
}

void Tfrm_SSXDEdit_G3::edtSSXDMCChange() {
    if (!Locked()) ShowTreatyList(edtSSXDMC->text());
}

// The arrow lists all names, whatever is typed in the edit.
void Tfrm_SSXDEdit_G3::img1Click() {
    if (!Locked()) ShowTreatyList(QString());
}

void Tfrm_SSXDEdit_G3::lstSearchClick() {
    QListWidgetItem* chosen = lstSearch->currentItem();
    // Enter can arrive with no current row; the typed name is then kept and the list stays open.
    if (!chosen) return;
    // With the hook on, setting the text would filter the list again by the chosen name.
    changeHooked_ = false;
    edtSSXDMC->setText(chosen->text());
    changeHooked_ = true;
    pnlSearch->hide();
}

void Tfrm_SSXDEdit_G3::lstSearchKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        lstSearchClick();
        return;
    }
    changeHooked_ = false;
    // eventFilter sends only Enter, Return, Down and Up here, so a key other than Down means Up at
    // this point.
    const QString name = StepSearchList(lstSearch, key == Qt::Key_Down);
    // The edit follows the highlighted row while the list keeps its filter, so the clerk can go on
    // stepping through the same names.
    if (!name.isEmpty()) edtSSXDMC->setText(name);
    changeHooked_ = true;
}

void Tfrm_SSXDEdit_G3::DropSearch() {
    changeHooked_ = false;
    pnlSearch->hide();
    // Takes the focus out of the edit, so that a later click into it counts as entering and opens
    // the list again.
    btnClose->setFocus(Qt::OtherFocusReason);
    changeHooked_ = true;
}

bool Tfrm_SSXDEdit_G3::event(QEvent* e) {
    // Another window taking over closes the list.
    if (e->type() == QEvent::WindowDeactivate) pnlSearch->hide();
    return viewfw::Tfrm_DKDJCustomDlg::event(e);
}

bool Tfrm_SSXDEdit_G3::eventFilter(QObject* o, QEvent* e) {
    if (o == img1 && e->type() == QEvent::MouseButtonRelease) {
        img1Click();
        return true;
    }
    // The press is only observed, not consumed; it goes on to the base class below.
    if (o == pnlDlgClient && e->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
        if (b == Qt::LeftButton || b == Qt::RightButton) DropSearch();
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Down in the edit moves into the open list at its first row and takes that name over. The
        // hook is off because the new text would otherwise narrow the list to it.
        if (o == edtSSXDMC && key == Qt::Key_Down && pnlSearch->isVisible() && lstSearch->count() > 0) {
            changeHooked_ = false;
            lstSearch->setFocus();
            lstSearch->setCurrentRow(0);
            edtSSXDMC->setText(lstSearch->item(0)->text());
            changeHooked_ = true;
            return true;
        }
        // Consumed here so that the list widget does not move the row a second time and Enter does
        // not reach the dialog, where it saves.
        if (o == lstSearch && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
            lstSearchKeyDown(key);
            return true;
        }
    }
    if (o == lstSearch && e->type() == QEvent::FocusOut) pnlSearch->hide();
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

// ---- checks and save -------------------------------------------------------------------

bool Tfrm_SSXDEdit_G3::CheckInput() {
    auto fail = [](QWidget* focus, const char* text) {
        focus->setFocus();
        UI()->ShowMessage(text);
        return false;
    };
    // Covers the prompt at 0 and an empty selection at -1.
    if (IsInterestIncome() && cbxSDLX->currentIndex() <= 0) return fail(cbxSDLX, "请选择所得类型。");
    if (edtSSXDTK->text().trimmed().isEmpty()) return fail(edtSSXDTK, "请填写税收协定条款。");
    // The name may be typed freely, so it counts only if the dictionary finds a code for it;
    // SaveEntry converts the same trimmed text.
    if (!main_->Dict || main_->Dict->GetSsxddmBySsxdmc(TrimmedS(edtSSXDMC->text())).empty())
        return fail(edtSSXDMC, "请选择正确的税收协定名称。");
    if (cbxJMSX->currentIndex() < 0) return fail(cbxJMSX, "请选择减免事项。");
    if (cbxJMXZ->currentIndex() < 0) return fail(cbxJMXZ, "请选择减免性质。");
    return true;
}

bool Tfrm_SSXDEdit_G3::SaveEntry() {
    svcbase::MethodTrace trace("Tfrm_SSXDEdit_G3.SaveEntry");
    try {
        // CheckInput comes last, as it needs main_ and shows messages.
        if (!entry_ || !main_ || !main_->Manager || !CheckInput()) return false;
        // Taken before the first setter, because the entry is the same object that the main view's
        // list holds.
        const TTreatyValues before = TTreatyValues::Of(entry_.get());
        entry_->SetXDNR(IncomeType());
        entry_->SetSSXDTK(TrimmedS(edtSSXDTK->text()));
        entry_->SetSSXDDM(main_->Dict->GetSsxddmBySsxdmc(TrimmedS(edtSSXDMC->text())));
        entry_->SetSSXDJMSXDM(S(cbxJMSX->currentData().toString()));
        entry_->SetSSXDJMXZDM(S(cbxJMXZ->currentData().toString()));
        if (main_->Manager->SaveSSXD(entry_.get()) == 0) {
            UI()->ShowMessage("保存成功");
            return true;
        }
        // The list keeps what is stored; the clerk's input stays in the
        // dialog to be saved again.
        before.Into(entry_.get());
        auto error = main_->Manager->GetLastError();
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

// Compares the controls with the entry, so the answer is no again after a successful save. Matter
// and nature are left out, as they follow from the type.
bool Tfrm_SSXDEdit_G3::IsModified() {
    if (!entry_) return false;
    if (TrimmedS(edtSSXDTK->text()) != entry_->GetSSXDTK()) return true;
    if (IsInterestIncome()) {
        // Without this an entry that has no type yet would count as changed, since the text of the
        // prompt differs from the empty name.
        const bool untouched = cbxSDLX->currentIndex() == 0 && entry_->GetXDNR().empty();
        const std::string name = main_->Dict ? main_->Dict->GetXdnrmcByXdnrdm(entry_->GetXDNR()) : "";
        if (!untouched && S(cbxSDLX->currentText()) != name) return true;
    }
    // Codes are compared, not texts, so blanks around the name are no change.
    const std::string code = main_->Dict ? main_->Dict->GetSsxddmBySsxdmc(TrimmedS(edtSSXDMC->text())) : "";
    return code != entry_->GetSSXDDM();
}

void Tfrm_SSXDEdit_G3::btnSaveClick() {
    SaveEntry();
    // The main view's refresh timer starts after a failed save too.
    if (main_) main_->tmrRefresh->start();
}

// Choosing to save lets the clerk leave only if the save succeeds. Choosing not to save loses just
// the input in the controls, as the entry has not been touched. Any other answer stays in the
// dialog.
bool Tfrm_SSXDEdit_G3::MayLeave() {
    if (!IsModified()) return true;
    switch (UI()->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消")) {
    case 1: return SaveEntry();
    case 2: return true;
    default: return false;
    }
}

void Tfrm_SSXDEdit_G3::Step(bool forward) {
    // Asked before the focus moves, because a save writes to the entry that is loaded now.
    if (!main_ || !MayLeave()) return;
    viewfw::TVSTStringTree* grid = main_->VSTSSXD;
    viewfw::TVSTNode* focused = grid->FocusedNode();
    viewfw::TVSTNode* to =
        focused ? (forward ? grid->GetNextSibling(focused) : grid->GetPreviousSibling(focused)) : nullptr;
    if (to) {
        // The old selection is cleared first, so that the grid ends with just the new row selected
        // and focused.
        grid->ClearSelection();
        grid->SetFocusedNode(to);
        grid->SetSelected(to, true);
        if (!forward) main_->tmrRefresh->start();
    }
    // Runs without a neighbouring row too; the controls then go back to the values of the current
    // entry.
    Prepare();
}

void Tfrm_SSXDEdit_G3::btnPrevClick() { Step(false); }
void Tfrm_SSXDEdit_G3::btnNextClick() { Step(true); }

void Tfrm_SSXDEdit_G3::closeEvent(QCloseEvent* e) {
    if (!MayLeave()) {
        e->ignore();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::closeEvent(e);
}

void Tfrm_SSXDEdit_G3::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // The matter and nature only show what the type gives.
    cbxJMSX->setEnabled(false);
    cbxJMXZ->setEnabled(false);
    // The type box takes the focus only for interest income in an editable month; otherwise the
    // article edit does.
    QWidget* first = cbxSDLX->isVisible() && cbxSDLX->isEnabled() ? static_cast<QWidget*>(cbxSDLX) : edtSSXDTK;
    // Waits until the event loop runs again, after the show event is done. With the control as
    // context, the call is dropped if that control is gone by then.
    QTimer::singleShot(0, first, [first] { first->setFocus(Qt::OtherFocusReason); });
}

void Tfrm_SSXDEdit_G3::keyPressEvent(QKeyEvent* e) {
    // Enter in the dialog saves; while the list has the focus it chooses a name instead.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !lstSearch->hasFocus()) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void ShowSSXDEdit(TFrm_JMSXMain* main) {
    svcbase::MethodTrace trace("ShowSSXDEdit");
    // The dialog edits the focused row, so without one it is not opened.
    if (!main || !main->VSTSSXD->FocusedNode()) return;
    Tfrm_SSXDEdit_G3* dialog = nullptr;
    try {
        dialog = new Tfrm_SSXDEdit_G3(main);
        dialog->Prepare();
        dialog->ShowModal();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // The dialog has no parent that would delete it, and this line is also reached after an
    // exception; deleting null does nothing.
    delete dialog;
}

}  // namespace sheafview
