// The income edit dialog: form, taxpayer choice, frame, saving, navigation.
#include "subapp/views/sheafview/incomeedit/frm_income_edit_base.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

using nsredit::Q;
using nsredit::S;
using nsredit::TrimmedS;

namespace {

// Runs a modal dialog that adds, edits or browses one income row. The dialog works on row_, its
// own copy of the list's row; values move from the controls into row_ through SetBaseInfoToData
// and back through SetBaseInfoToView and the frame manager, and DoSave verifies row_, stores it
// and copies it back to the list. The taxpayer comes from a search over nsrs_: pickedNsr_ is the
// entry chosen, appliedNsr_ the copy handed to the row. SetManagers and the item names must be in
// place before Execute, which calls Prepare and then shows the form. Snapshots of the control
// values decide whether leaving a row asks to save.
constexpr vcl::TColor kPromptColor = 13158601;   // grey of the prompts
constexpr vcl::TColor kTextColor = 3355443;      // the typed values

// The low byte of a TColor is red, the next green, the third blue. kPromptColor 13158601 is
// 200*65536 + 200*256 + 201, so it becomes QColor(201, 200, 200); kTextColor gives 51 for each
// channel.
QColor IncomeEditColor(vcl::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QLabel* IncomeEditLabel(QWidget* parent, const char* text, int x, int y, int w) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

viewfw::TITSEdit* IncomeEditEdit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new viewfw::TITSEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, 24);
    e->SetTabOnEnter(false);
    return e;
}

QDateEdit* IncomeEditDate(QWidget* parent, const char* name, int x, int y) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setGeometry(x, y, 130, 24);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

viewfw::TITSSpeedButton* IncomeEditButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf8(caption));
    return b;
}

// The answer can be null, so callers test it before use; without a UI service messages are
// dropped, and each question has its own rule for what a missing answer means.
svc::Ref<svc::IUIService> IncomeEditUI() { return viewfw::UIServiceOrNull(); }

// The report a save leaves in the temporary folder (named by the manager's
// error, code 2) goes when the save's handling ends, shown or not, by
// whatever path the form leaves: nothing else removes it.
class IncomeSaveReportGone {
public:
    // The path is copied here, so a later change of the manager's last error does not matter. With
    // a null error or another code file_ stays empty and the destructor has nothing to remove.
    explicit IncomeSaveReportGone(svc::IErrorInfo* error) {
        if (error && error->GetErrorCode() == svc::err::kReportFile) file_ = error->GetErrorMsg();
    }
    ~IncomeSaveReportGone() {
        if (file_.empty()) return;
        std::error_code ec;
        // The error_code overload reports a failure through ec instead of throwing. An exception
        // from this destructor would end the program, and a file that is already gone is no
        // problem.
        std::filesystem::remove(winsys::ToNativePath(file_), ec);
    }
    // One object stands for one file; a copy would remove the report as soon as the first of the
    // two went out of scope.
    IncomeSaveReportGone(const IncomeSaveReportGone&) = delete;
    IncomeSaveReportGone& operator=(const IncomeSaveReportGone&) = delete;

private:
    std::string file_;
};

void IncomeEditMessage(const std::string& text) {
    if (auto ui = IncomeEditUI()) ui->ShowMessage(text);
}

std::string ManagerErrorText(svc::ITaxItemManager* m) {
    if (!m) return {};
    auto e = m->GetLastError();
    return e ? e->GetErrorMsg() : std::string();
}

std::string IncomeRowError(svc::ITaxItem* row) {
    if (!row) return {};
    auto e = row->GetLastError();
    return e ? e->GetErrorMsg() : std::string();
}

std::string DictName(const std::string& code) {
    auto dict = svcbase::GetSDXMCodeDict();
    return dict ? dict->CodeToName(code) : std::string();
}

}  // namespace

// ---- form ------------------------------------------------------------------------

TFrmIncomeEditBase::TFrmIncomeEditBase(QWidget* owner) : viewfw::Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("FrmIncomeEditBase"));
    // The controls must exist before the next steps: the event filter goes on lstNsr, and the
    // frame manager is built on tbcClientPanel.
    BuildForm();
    // Form creation.
    lstNsr->installEventFilter(this);
    // The dialog keeps its own list of persons to search, filled in FormShow. Without the taxpayer
    // manager nsrs_ stays null, which the search methods and FormShow test for.
    if (auto nsrs = nsraccess::TaxNsrManager()) nsrs_ = nsrs->NewNsrItems();
    frames_ = std::make_unique<viewfw::TFrameManager>(tbcClientPanel);
}

// The constructor does not call this, so whoever creates the dialog has to. Until DoFormCreate has
// run, the item row is still shown as BuildForm left it.
void TFrmIncomeEditBase::CompleteCreation() { DoFormCreate(); }

TFrmIncomeEditBase::~TFrmIncomeEditBase() {
    try {
        // The frames go first, while the panel they were built on still exists. From here frames_
        // is null, so DoFormDestroy must not reach for a frame. The try block matters because an
        // exception leaving a destructor ends the program.
        frames_.reset();
        DoFormDestroy();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.FormDestroy]") + e.what());
    }
}

void TFrmIncomeEditBase::BuildForm() {
    SetClientSize(780, 180);
    RealignBody();
    auto* layout = new QVBoxLayout(pnlDlgClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlSDXM = new QWidget(pnlDlgClient);
    pnlSDXM->setObjectName(QStringLiteral("pnlSDXM"));
    pnlSDXM->setFixedHeight(30);
    lblSDXM = IncomeEditLabel(pnlSDXM, "所得项目：", 10, 3, 90);
    lblSDXM->setObjectName(QStringLiteral("lblSDXM"));
    cbbEdtSDXM = new viewfw::TITSComboBox(pnlSDXM);
    cbbEdtSDXM->setObjectName(QStringLiteral("cbbEdtSDXM"));
    cbbEdtSDXM->SetStyle(viewfw::csDropDownList);
    cbbEdtSDXM->setGeometry(105, 3, 230, 24);
    lblSDZM = IncomeEditLabel(pnlSDXM, "所得子目：", 350, 3, 90);
    lblSDZM->setObjectName(QStringLiteral("lblSDZM"));
    cbbEdtSDZM = new viewfw::TITSComboBox(pnlSDXM);
    cbbEdtSDZM->setObjectName(QStringLiteral("cbbEdtSDZM"));
    cbbEdtSDZM->SetStyle(viewfw::csDropDownList);
    cbbEdtSDZM->SetDropDownCount(12);
    cbbEdtSDZM->setGeometry(445, 3, 230, 24);
    layout->addWidget(pnlSDXM);

    pnlNSRInfo = new QWidget(pnlDlgClient);
    pnlNSRInfo->setObjectName(QStringLiteral("pnlNSRInfo"));
    pnlNSRInfo->setFixedHeight(120);
    pnlNSRInfo->setFocusPolicy(Qt::StrongFocus);
    auto* caption = new QLabel(QStringLiteral("基本信息"), pnlNSRInfo);
    caption->setGeometry(10, 2, 120, 20);
    IncomeEditLabel(pnlNSRInfo, "工号：", 10, 26, 90);
    edtEdtGH = IncomeEditEdit(pnlNSRInfo, "edtEdtGH", 105, 26, 130);
    IncomeEditLabel(pnlNSRInfo, "姓名：", 240, 26, 90);
    edtEdtXM = IncomeEditEdit(pnlNSRInfo, "edtEdtXM", 335, 26, 130);
    IncomeEditLabel(pnlNSRInfo, "证照类型：", 470, 26, 90);
    edtEdtZZLX = IncomeEditEdit(pnlNSRInfo, "edtEdtZZLX", 565, 26, 140);
    // This field is filled from the chosen person, the virtual taxpayer or the loaded row.
    // CheckNsrInfo relies on that: an empty ID type means that no taxpayer has been taken.
    edtEdtZZLX->setReadOnly(true);
    IncomeEditLabel(pnlNSRInfo, "证照号码：", 10, 58, 90);
    edtEdtZZHM = IncomeEditEdit(pnlNSRInfo, "edtEdtZZHM", 105, 58, 180);
    IncomeEditLabel(pnlNSRInfo, "所得期间起：", 290, 58, 100);
    dtpEdtQSRQ = IncomeEditDate(pnlNSRInfo, "dtpEdtQSRQ", 395, 58);
    IncomeEditLabel(pnlNSRInfo, "所得期间止：", 525, 58, 100);
    dtpEdtZZRQ = IncomeEditDate(pnlNSRInfo, "dtpEdtZZRQ", 630, 58);

    pnlXnnsr = new QWidget(pnlNSRInfo);
    pnlXnnsr->setObjectName(QStringLiteral("pnlXnnsr"));
    // The third row of the panel starts at 88 and is 32 high, so it needs the panel height of 123
    // that UpdateNsrPanels sets; at height 90 it is cut off.
    pnlXnnsr->setGeometry(0, 88, 340, 32);
    IncomeEditLabel(pnlXnnsr, "虚拟纳税人：", 10, 2, 90);
    cbbEdtXnnsr = new viewfw::TITSComboBox(pnlXnnsr);
    cbbEdtXnnsr->setObjectName(QStringLiteral("cbbEdtXnnsr"));
    cbbEdtXnnsr->SetStyle(viewfw::csDropDownList);
    cbbEdtXnnsr->setGeometry(105, 2, 180, 24);
    pnlXnnsr->setVisible(false);

    pnlNJLQ = new QWidget(pnlNSRInfo);
    pnlNJLQ->setObjectName(QStringLiteral("pnlNJLQ"));
    pnlNJLQ->setGeometry(340, 88, 370, 32);
    rbNJLX_QYNJ = new viewfw::TITSRadioButton(pnlNJLQ);
    rbNJLX_QYNJ->setObjectName(QStringLiteral("rbNJLX_QYNJ"));
    rbNJLX_QYNJ->setText(QStringLiteral("企业年金"));
    rbNJLX_QYNJ->setGeometry(20, 4, 100, 22);
    rbNJLX_QYNJ->setChecked(true);
    rbNJLX_ZYNJ = new viewfw::TITSRadioButton(pnlNJLQ);
    rbNJLX_ZYNJ->setObjectName(QStringLiteral("rbNJLX_ZYNJ"));
    rbNJLX_ZYNJ->setText(QStringLiteral("职业年金"));
    rbNJLX_ZYNJ->setGeometry(130, 4, 100, 22);
    pnlNJLQ->setVisible(false);

    pnlHZSB = new QWidget(pnlNSRInfo);
    pnlHZSB->setObjectName(QStringLiteral("pnlHZSB"));
    // This is the same rectangle as that of pnlNJLQ, so the two panels cannot be shown side by
    // side; the one created later would lie on top.
    pnlHZSB->setGeometry(340, 88, 370, 32);
    IncomeEditLabel(pnlHZSB, "申报方式：", 0, 4, 80);
    rBtnMX = new viewfw::TITSRadioButton(pnlHZSB);
    rBtnMX->setObjectName(QStringLiteral("rBtnMX"));
    rBtnMX->setText(QStringLiteral("明细申报"));
    rBtnMX->setGeometry(90, 4, 100, 22);
    rBtnMX->setChecked(true);
    rBtnHZSB = new viewfw::TITSRadioButton(pnlHZSB);
    rBtnHZSB->setObjectName(QStringLiteral("rBtnHZSB"));
    rBtnHZSB->setText(QStringLiteral("汇总申报"));
    rBtnHZSB->setGeometry(200, 4, 100, 22);
    pnlHZSB->setVisible(false);
    layout->addWidget(pnlNSRInfo);

    tbcClientPanel = new QWidget(pnlDlgClient);
    tbcClientPanel->setObjectName(QStringLiteral("tbcClientPanel"));
    tbcClientPanel->setAutoFillBackground(true);
    layout->addWidget(tbcClientPanel, 1);

    btnSave = IncomeEditButton(pnl_bottom, "btnSave", "保存");
    btnSave->SetButtonKind(viewfw::mbkOK);
    btnBtnPrev = IncomeEditButton(pnl_bottom, "btnBtnPrev", "上一条");
    btnBtnNext = IncomeEditButton(pnl_bottom, "btnBtnNext", "下一条");
    btnCancel = IncomeEditButton(pnl_bottom, "btnCancel", "关闭");
    btnCancel->SetButtonKind(viewfw::mbkClose);
    btnBtnPrev->setVisible(false);
    btnBtnNext->setVisible(false);
    auto* bar = new QHBoxLayout(pnl_bottom);
    bar->setContentsMargins(10, 8, 16, 8);
    bar->addStretch(1);
    for (auto* b : {btnBtnPrev, btnBtnNext, btnSave, btnCancel}) {
        b->setFixedSize(80, 30);
        bar->addWidget(b);
    }

    // The list is a child of the client panel but is not added to its layout. It floats over the
    // other controls, and PlaceNsrList sets its position each time it is shown.
    pnlListBox = new QWidget(pnlDlgClient);
    pnlListBox->setObjectName(QStringLiteral("pnlListBox"));
    auto* listLayout = new QVBoxLayout(pnlListBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    lstNsr = new QListWidget(pnlListBox);
    lstNsr->setObjectName(QStringLiteral("lstNsr"));
    listLayout->addWidget(lstNsr);
    pnlListBox->setVisible(false);

    // The three search edits share one wiring: keys go through eventFilter to SearchEditKey, and
    // text changes and focus changes drive the list. textChanged also fires when code sets the
    // text, which is why SetPrompt and SetDark hold the search while they write.
    for (auto* e : {edtEdtGH, edtEdtXM, edtEdtZZHM}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { SearchEditChanged(e); });
        e->OnEnter = [this, e](QObject*) { SearchEditEntered(e); };
        e->OnExit = [this](QObject*) { SearchEditLeft(); };
    }
    edtEdtZZLX->OnKeyPress = [this](QObject*, QChar& key) {
        if (key == QChar('\r')) {
            edtEdtZZHM->setFocus(Qt::TabFocusReason);
            // Clearing the key consumes the Enter, so it only moves the focus to the ID number.
            key = QChar();
        }
    };
    // A single click already takes the person; the same handler serves Enter in the list and in
    // the search edits.
    connect(lstNsr, &QListWidget::itemClicked, this, [this] { DoDoubleClick(); });
    connect(lstNsr, &QListWidget::itemDoubleClicked, this, [this] { DoDoubleClick(); });
    btnSave->OnClick = [this](QObject*) { DoSave(); };
    btnCancel->OnClick = [this](QObject*) { close(); };
    btnBtnPrev->OnClick = [this](QObject*) { NavigateRecord(false); };
    btnBtnNext->OnClick = [this](QObject*) { NavigateRecord(true); };
    // Qt emits activated when the user picks an entry, not when code moves the current index.
    // DoChangeSDXM relies on this when it puts the old entry back after a failed save.
    connect(cbbEdtSDXM, &QComboBox::activated, this, [this] { DoChangeSDXM(); });
    // The filter sees the mouse press before the drop-down opens and notes the current index,
    // which DoChangeSDXM needs to go back.
    cbbEdtSDXM->installEventFilter(this);
    connect(cbbEdtXnnsr, &QComboBox::activated, this, [this] { cbbEdtXnnsrSelect(); });
    rBtnMX->OnClick = [this](QObject*) { rBtnMXClick(); };
    rBtnHZSB->OnClick = [this](QObject*) { rBtnHZSBClick(); };
    connect(rBtnMX, &QRadioButton::clicked, this, [this] { rBtnMXClick(); });
    connect(rBtnHZSB, &QRadioButton::clicked, this, [this] { rBtnHZSBClick(); });
    // The annuity kind picks the item by position, so the names given to SetItemNames must have
    // the enterprise annuity at 0 and the occupational one at 1. With a shorter list the choice
    // stays as it is.
    auto selectAnnuityName = [this](int index) {
        if (index < cbbEdtSDXM->count()) cbbEdtSDXM->SetItemIndex(index);
    };
    connect(rbNJLX_QYNJ, &QRadioButton::toggled, this, [selectAnnuityName](bool on) {
        if (on) selectAnnuityName(0);
    });
    connect(rbNJLX_ZYNJ, &QRadioButton::toggled, this, [selectAnnuityName](bool on) {
        if (on) selectAnnuityName(1);
    });
    QPalette p = tbcClientPanel->palette();
    p.setColor(QPalette::Window, Qt::white);
    tbcClientPanel->setPalette(p);
    for (auto* e : {edtEdtGH, edtEdtXM, edtEdtZZHM}) {
        QPalette ep = e->palette();
        ep.setColor(QPalette::Text, IncomeEditColor(kTextColor));
        e->setPalette(ep);
    }
    SetPrompt(edtEdtGH, kPromptGH);
    SetPrompt(edtEdtXM, kPromptXM);
    SetPrompt(edtEdtZZHM, kPromptZZHM);
    QWidget::setTabOrder(edtEdtGH, edtEdtXM);
    QWidget::setTabOrder(edtEdtXM, edtEdtZZHM);
}

void TFrmIncomeEditBase::Relayout() {
    // The dialog is as tall as what it shows: the item row when shown, the
    // taxpayer panel (fixed heights, read before the layout applies them)
    // and the frame, so a hidden panel leaves no band.
    viewfw::TFrameBase* f = frames_ ? frames_->CurrentFrame() : nullptr;
    if (!f) return;
    // The heights are read as maximumHeight because setFixedHeight changes that at once, while
    // height() waits for the layout. With a panel of 90 and a frame 300 high and 700 wide, h is 90
    // + 300 + 10 = 400, or 430 with the item row, and the width stays at the minimum of 780.
    int h = pnlNSRInfo->maximumHeight() + f->GetFrameHeight() + 10;
    // isVisibleTo tells whether the row will show once the dialog does; isVisible would be false
    // for it before the dialog is on screen.
    if (pnlSDXM->isVisibleTo(this)) h += pnlSDXM->maximumHeight();
    SetClientSize(std::max(780, f->GetFrameWidth() + 10), h);
    RealignBody();
}

void TFrmIncomeEditBase::DoFormCreate() {
    // Without item choice the item panel goes and the form is shorter.
    pnlSDXM->setVisible(false);
}

// The names must be there before Prepare, which refuses to open when they are all blank and, in
// add mode, takes the item code from the current one.
void TFrmIncomeEditBase::SetItemNames(const QStringList& names) {
    cbbEdtSDXM->clear();
    cbbEdtSDXM->addItems(names);
}

void TFrmIncomeEditBase::ShowItemPanel(bool visible) {
    pnlSDXM->setVisible(visible);
    Relayout();
}

void TFrmIncomeEditBase::WidenItemDropDown() { viewfw::AdjustComboDropWidth(cbbEdtSDXM); }

// ---- prompts and the search list --------------------------------------------------

void TFrmIncomeEditBase::SetPrompt(viewfw::TITSEdit* edit, const char* prompt) {
    // The prompt is the edit's placeholder: its text stays empty.
    TSearchHold hold(*this);
    // Clearing a filled edit emits textChanged; the hold keeps SearchEditChanged from taking it
    // for typing and opening the person list.
    edit->clear();
    edit->setPlaceholderText(QString::fromUtf8(prompt));
    QPalette p = edit->palette();
    p.setColor(QPalette::PlaceholderText, IncomeEditColor(kPromptColor));
    edit->setPalette(p);
}

void TFrmIncomeEditBase::SetDark(viewfw::TITSEdit* edit, const QString& text) {
    TSearchHold hold(*this);
    edit->setText(text);
}

QString TFrmIncomeEditBase::RealText(viewfw::TITSEdit* edit) const { return edit->text(); }

viewfw::TITSEdit* TFrmIncomeEditBase::SearchEditOf(QObject* o) const {
    if (o == edtEdtGH) return edtEdtGH;
    if (o == edtEdtXM) return edtEdtXM;
    if (o == edtEdtZZHM) return edtEdtZZHM;
    return nullptr;
}

// Entering an edit opens the list at once: filtered when the edit has text, else with everybody
// who has a value in that field. A locked edit opens nothing.
void TFrmIncomeEditBase::SearchEditEntered(viewfw::TITSEdit* edit) {
    if (!edit->isEnabled() || edit->isReadOnly()) return;
    activeEdit_ = edit;
    // While the staff number edit is being entered, SearchEditChanged stays quiet, so a text
    // change during entry does not start a second search.
    ghEntering_ = edit == edtEdtGH;
    if (!RealText(edit).trimmed().isEmpty()) SearchNsr(edit);
    else ListAllNsr(edit);
    ghEntering_ = false;
}

void TFrmIncomeEditBase::SearchEditChanged(viewfw::TITSEdit* edit) {
    if (searchHeld_ || ghEntering_) return;
    activeEdit_ = edit;
    if (!RealText(edit).trimmed().isEmpty()) SearchNsr(edit);
    else ListAllNsr(edit);
}

void TFrmIncomeEditBase::SearchEditLeft() {
    QWidget* to = QApplication::focusWidget();
    // Focus moving into the list, or staying on the edit being searched, is still part of the
    // search. Without this test the list would be hidden before a click on it could take a person.
    if (to == lstNsr || (to && to == activeEdit_)) return;
    RestoreNsrPrompts();
    HideNsrList();
}

void TFrmIncomeEditBase::PlaceNsrList(viewfw::TITSEdit* edit) {
    // The ID number column gets 60 pixels more than its edit, 180 + 60 = 240, because its lines
    // also carry the name.
    const int width = edit == edtEdtZZHM ? edit->width() + 60 : edit->width();
    // The list overlaps the bottom two pixels of the edit. For the staff number edit at (105, 26),
    // 24 high, it starts at (105, 48) of the taxpayer panel, and 30 lower in the client panel when
    // the item row is shown.
    const QPoint at = edit->mapTo(pnlDlgClient, QPoint(0, edit->height() - 2));
    pnlListBox->setGeometry(at.x(), at.y(), width, 120);
    pnlListBox->raise();
    pnlListBox->show();
}

void TFrmIncomeEditBase::AddNsrLine(viewfw::TITSEdit* edit, svc::INsrItem* nsr, int index) {
    QString line;
    const QString gh = Q(nsr->GetGH()), xm = Q(nsr->GetXM()), zzhm = Q(nsr->GetZZHM());
    if (edit == edtEdtXM) line = gh.isEmpty() ? xm : xm + "[" + gh + "]";
    else if (edit == edtEdtGH) line = gh + "[" + xm + "]";
    else line = zzhm + "[" + xm + "]";
    auto* item = new QListWidgetItem(line, lstNsr);
    item->setData(Qt::UserRole, index);
}

void TFrmIncomeEditBase::SearchNsr(viewfw::TITSEdit* edit) {
    const QString typed = RealText(edit).trimmed();
    if (typed.isEmpty() || !nsrs_) {
        HideNsrList();
        return;
    }
    lstNsr->clear();
    searchEdit_ = edit;
    // Both sides are put in upper case and compared as a substring, so "p00" finds "P0001" and
    // "12" finds "A123".
    const QString upper = typed.toUpper();
    // The scan ends as soon as kNsrSearchLimit hits are listed, which bounds the work for each key
    // typed; later matches appear only after more characters are typed.
    for (int i = 0, n = nsrs_->GetCount(); i < n && lstNsr->count() < kNsrSearchLimit; ++i) {
        auto nsr = nsrs_->GetNsrItem(i);
        if (!nsr) continue;
        const std::string field = edit == edtEdtGH ? nsr->GetGH() : edit == edtEdtXM ? nsr->GetXM() : nsr->GetZZHM();
        if (Q(field).toUpper().contains(upper)) AddNsrLine(edit, nsr.get(), i);
    }
    if (lstNsr->count() == 0) {
        HideNsrList();
        return;
    }
    // The first hit is made current so that Enter takes it without an arrow key.
    lstNsr->setCurrentRow(0);
    PlaceNsrList(edit);
}

void TFrmIncomeEditBase::ListAllNsr(viewfw::TITSEdit* edit) {
    if (!nsrs_) return;
    lstNsr->clear();
    searchEdit_ = edit;
    for (int i = 0, n = nsrs_->GetCount(); i < n && lstNsr->count() < kNsrSearchLimit; ++i) {
        auto nsr = nsrs_->GetNsrItem(i);
        if (!nsr) continue;
        const std::string field = edit == edtEdtGH ? nsr->GetGH() : edit == edtEdtXM ? nsr->GetXM() : nsr->GetZZHM();
        // Persons without a value in the searched field are skipped, since their line would begin
        // with nothing to recognise them by.
        if (!field.empty()) AddNsrLine(edit, nsr.get(), i);
    }
    if (lstNsr->count() == 0) {
        HideNsrList();
        return;
    }
    lstNsr->setCurrentRow(0);
    PlaceNsrList(edit);
}

void TFrmIncomeEditBase::HideNsrList() { pnlListBox->setVisible(false); }

// A true answer consumes the key, so neither the edit nor the dialog sees it. That is what keeps
// Enter in a search edit from saving the row and Escape from closing the dialog, as keyPressEvent
// would do.
bool TFrmIncomeEditBase::SearchEditKey(viewfw::TITSEdit* edit, QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        if (pnlListBox->isVisible() && lstNsr->count() > 0) {
            const int row = lstNsr->currentRow();
            if (key == Qt::Key_Down && row < lstNsr->count() - 1) lstNsr->setCurrentRow(row + 1);
            if (key == Qt::Key_Up && row > 0) lstNsr->setCurrentRow(row - 1);
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        HideNsrList();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // This has to be read first, because DoDoubleClick hides the list. It tells an Enter that
        // took a person from the list from one typed with no list open.
        const bool listed = pnlListBox->isVisible() && lstNsr->count() > 0;
        DoDoubleClick();
        // The person taken, the clerk goes on with the income.
        if (listed && pickedNsr_ && sdxm_ != "0109") FocusFirstFrameControl();
        else if (edit == edtEdtGH) edtEdtXM->setFocus(Qt::TabFocusReason);
        else if (edit == edtEdtZZHM && sdxm_ != "0109") FocusFirstFrameControl();
        return true;
    }
    if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        // Typing a new staff number or ID number makes the other two fields stale, so they are
        // emptied before the key reaches the edit. Typing in the name leaves them alone, and the
        // false answer below lets the character through.
        if (edit == edtEdtGH) {
            SetPrompt(edtEdtXM, kPromptXM);
            SetPrompt(edtEdtZZHM, kPromptZZHM);
        } else if (edit == edtEdtZZHM) {
            SetPrompt(edtEdtXM, kPromptXM);
            SetPrompt(edtEdtGH, kPromptGH);
        }
    }
    return false;
}

bool TFrmIncomeEditBase::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (auto* edit = SearchEditOf(o)) return SearchEditKey(edit, k);
        if (o == lstNsr && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            DoDoubleClick();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonPress && o == cbbEdtSDXM) {
        // The index is noted before the drop-down can change it; by the time activated fires, the
        // old choice is no longer in the box.
        itemIndexBeforeDrop_ = cbbEdtSDXM->ItemIndex();
    } else if (e->type() == QEvent::FocusOut && o == lstNsr) {
        QWidget* to = QApplication::focusWidget();
        // Going back from the list to the edit being searched continues the search; any other
        // target ends it, just as SearchEditLeft does for the edits.
        if (to != activeEdit_) {
            RestoreNsrPrompts();
            HideNsrList();
        }
    }
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void TFrmIncomeEditBase::mousePressEvent(QMouseEvent* e) {
    // A click outside the search edits and the list ends the search.
    const QPoint global = e->globalPosition().toPoint();
    // The test uses global coordinates because the edits and the list sit in different parents. A
    // hidden list counts as outside, although its old rectangle may lie under the pointer.
    auto inside = [&global](QWidget* w) { return w->isVisible() && w->rect().contains(w->mapFromGlobal(global)); };
    if (!inside(edtEdtGH) && !inside(edtEdtXM) && !inside(edtEdtZZHM) && !inside(pnlListBox)) {
        RestoreNsrPrompts();
        HideNsrList();
        // The press may have landed on something that takes no focus. Moving the focus to the save
        // button makes sure the cursor leaves the search edit.
        if (edtEdtGH->hasFocus() || edtEdtXM->hasFocus() || edtEdtZZHM->hasFocus()) btnSave->setFocus();
    }
    viewfw::Tfrm_DKDJCustomDlg::mousePressEvent(e);
}

// Takes the current line, or the first if none is current, and carries the person through: picked,
// shown in the edits, copied to appliedNsr_, written into the row and recomputed. An empty list
// leaves everything as it was.
void TFrmIncomeEditBase::DoDoubleClick() {
    if (lstNsr->count() == 0 || !nsrs_) return;
    QListWidgetItem* item = lstNsr->currentItem();
    if (!item) item = lstNsr->item(0);
    pickedNsr_ = nsrs_->GetNsrItem(item->data(Qt::UserRole).toInt());
    if (!pickedNsr_) return;
    viewfw::TITSEdit* edit = searchEdit_ ? searchEdit_ : edtEdtXM;
    {
        TSearchHold hold(*this);
        // The searched edit gets the full value first, because ApplyChosenNsr stops when that edit
        // is empty.
        if (edit == edtEdtGH) SetDark(edtEdtGH, Q(pickedNsr_->GetGH()));
        else if (edit == edtEdtXM) SetDark(edtEdtXM, Q(pickedNsr_->GetXM()));
        else SetDark(edtEdtZZHM, Q(pickedNsr_->GetZZHM()));
        ApplyChosenNsr(edit);
        ApplyNsrToItem(true, true);
        edit->setFocus(Qt::OtherFocusReason);
    }
    // Hiding comes last on purpose: setting the focus back to the edit can run SearchEditEntered,
    // which opens the list again.
    HideNsrList();
}

void TFrmIncomeEditBase::ApplyChosenNsr(viewfw::TITSEdit* guard) {
    // For a search by name either the name or the ID number is enough; for the other two edits
    // their own text must be there.
    const bool hasText = guard == edtEdtXM ? !RealText(edtEdtXM).isEmpty() || !RealText(edtEdtZZHM).isEmpty()
                                           : !RealText(guard).isEmpty();
    if (!hasText || !pickedNsr_) return;
    if (!appliedNsr_)
        if (auto m = nsraccess::TaxNsrManager()) appliedNsr_ = m->NewNsrItem();
    if (!appliedNsr_) return;
    // The row is later given this copy, not the entry of the search list. appliedNsr_ is created
    // on first use and filled again for each further choice.
    appliedNsr_->AssignFrom(pickedNsr_.get());
    TSearchHold hold(*this);
    SetDark(edtEdtGH, Q(appliedNsr_->GetGH()));
    SetDark(edtEdtXM, Q(appliedNsr_->GetXM()));
    SetDark(edtEdtZZHM, Q(appliedNsr_->GetZZHM()));
    auto zzlx = svcbase::GetZZLXCodeDict();
    // Without the dictionary the raw code is shown. SetBaseInfoToData makes the matching choice on
    // the way back, turning the name into a code only when the dictionary is there.
    edtEdtZZLX->setText(Q(zzlx ? zzlx->CodeToName(appliedNsr_->GetZZLX()) : appliedNsr_->GetZZLX()));
    ShowPeriod();
}

void TFrmIncomeEditBase::ShowPeriod() {
    if (!row_) return;
    dtpEdtQSRQ->setDate(nsredit::ToQDate(row_->GetQSRQ()));
    dtpEdtZZRQ->setDate(nsredit::ToQDate(row_->GetZZRQ()));
}

void TFrmIncomeEditBase::ApplyNsrToItem(bool applyNsr, bool recompute) {
    try {
        // What the clerk has typed goes into the row first. Otherwise the SetDataToView below
        // would overwrite amounts typed before the person was chosen with the row's older values.
        SetBaseInfoToData();
        if (applyNsr && appliedNsr_ && row_) {
            row_->SetNsrItem(appliedNsr_.get());
            GetHistoryTaxItemData(row_.get());
            // The tax is computed after the person and the history data are in the row, since both
            // may change its figures. A failure is reported, but the frame is still refreshed with
            // what the row holds.
            if (recompute && row_->CalcTax(row_->GetTag()) != 0) IncomeEditMessage(IncomeRowError(row_.get()));
        }
        frames_->SetDataToView();
        HideNsrList();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.ApplyNsrToItem]") + e.what());
    }
}

void TFrmIncomeEditBase::RestoreNsrPrompts() {
    TSearchHold hold(*this);
    // With a person picked, all three edits go back to that person, so a half-typed search text is
    // dropped. Without one, typed text stays and only the empty edits get their prompt.
    if (pickedNsr_) {
        SetDark(edtEdtGH, Q(pickedNsr_->GetGH()));
        SetDark(edtEdtXM, Q(pickedNsr_->GetXM()));
        SetDark(edtEdtZZHM, Q(pickedNsr_->GetZZHM()));
        return;
    }
    if (RealText(edtEdtGH).isEmpty()) SetPrompt(edtEdtGH, kPromptGH);
    if (RealText(edtEdtXM).isEmpty()) SetPrompt(edtEdtXM, kPromptXM);
    if (RealText(edtEdtZZHM).isEmpty()) SetPrompt(edtEdtZZHM, kPromptZZHM);
}

void TFrmIncomeEditBase::ClearNsrInfo() {
    {
        TSearchHold hold(*this);
        appliedNsr_ = {};
        pickedNsr_ = {};
        SetPrompt(edtEdtGH, kPromptGH);
        SetPrompt(edtEdtXM, kPromptXM);
        SetPrompt(edtEdtZZHM, kPromptZZHM);
        edtEdtZZLX->clear();
        if (cbbEdtXnnsr->count() > 0) cbbEdtXnnsr->SetItemIndex(0);
        for (auto* e : {edtEdtGH, edtEdtXM, edtEdtZZHM}) e->setEnabled(true);
    }
    // The frame shows whatever row it was last assigned; row_ itself is not cleared here. DoSave
    // therefore assigns the fresh row before it calls this method.
    frames_->SetDataToView();
}

// ---- virtual taxpayers ------------------------------------------------------------

void TFrmIncomeEditBase::BuildVirtualNsr() {
    auto m = nsraccess::TaxNsrManager();
    if (!m) return;
    appliedNsr_ = m->NewNsrItem();
    auto zzlx = svcbase::GetZZLXCodeDict();
    const std::string special = zzlx ? zzlx->GetSpecialCode() : std::string("50");
    const std::string choice = S(cbbEdtXnnsr->Text());
    std::string zzhm, name;
    // Summary declaration wins over the choice in the box and has a number but no name. With
    // neither a summary nor a known choice appliedNsr_ ends up empty, which ApplyVirtualNsr tests.
    if (declareMode_ == kDeclareSummary) {
        zzhm = "HZSB0000000000";
    } else if (choice == kXnnsrShareholders) {
        viewfw::GetAgentPseudoNo(zzhm);
        name = kXnnsrShareholders;
    } else if (choice == kXnnsrCreditCoop) {
        zzhm = "NCXYS0000000000";
        name = kXnnsrCreditCoop;
    } else {
        appliedNsr_ = {};
        return;
    }
    appliedNsr_->SetZZLX(special);
    appliedNsr_->SetZZHM(zzhm);
    // The id is the special ID type, an underscore and the number: with the fallback code "50" a
    // summary row gets "50_HZSB0000000000".
    appliedNsr_->SetNSRID(special + "_" + zzhm);
    appliedNsr_->SetXM(name);
}

void TFrmIncomeEditBase::ApplyVirtualNsr() {
    appliedNsr_ = {};
    // The text must stay equal to the first entry that UpdateNsrPanels adds, as that entry means
    // no virtual taxpayer. Summary mode builds one even while it is selected.
    if (S(cbbEdtXnnsr->Text()) != "－请选择－" || declareMode_ == kDeclareSummary) {
        BuildVirtualNsr();
        if (!appliedNsr_) return;
        {
            TSearchHold hold(*this);
            SetDark(edtEdtXM, Q(appliedNsr_->GetXM()));
            auto zzlx = svcbase::GetZZLXCodeDict();
            edtEdtZZLX->setText(Q(zzlx ? zzlx->GetSpecialName() : std::string("特殊证件类型")));
            SetDark(edtEdtZZHM, Q(appliedNsr_->GetZZHM()));
            SetDark(edtEdtGH, QString());
        }
        // The edits are locked because the virtual taxpayer's data is fixed. Choosing the first
        // entry again, or ClearNsrInfo, opens them.
        for (auto* e : {edtEdtGH, edtEdtXM, edtEdtZZHM}) e->setEnabled(false);
    } else {
        SetPrompt(edtEdtGH, kPromptGH);
        SetPrompt(edtEdtXM, kPromptXM);
        SetPrompt(edtEdtZZHM, kPromptZZHM);
        edtEdtZZLX->clear();
        for (auto* e : {edtEdtGH, edtEdtXM, edtEdtZZHM}) e->setEnabled(true);
    }
}

void TFrmIncomeEditBase::cbbEdtXnnsrSelect() {
    ApplyVirtualNsr();
    // The virtual taxpayer also becomes the picked one, so that RestoreNsrPrompts does not bring
    // back a person chosen before. Choosing the first entry leaves both empty.
    pickedNsr_ = appliedNsr_;
    SetBaseInfoToData();
    if (row_ && row_->CalcTax("") != 0) IncomeEditMessage(IncomeRowError(row_.get()));
    frames_->SetDataToView();
}

void TFrmIncomeEditBase::rBtnHZSBClick() {
    // The mode must be set before ApplyVirtualNsr, which reads it to decide which taxpayer to
    // build.
    declareMode_ = kDeclareSummary;
    ApplyVirtualNsr();
    pickedNsr_ = appliedNsr_;
    SetBaseInfoToData();
    for (auto* e : {edtEdtGH, edtEdtXM, edtEdtZZHM}) e->setEnabled(false);
}

void TFrmIncomeEditBase::rBtnMXClick() {
    declareMode_.clear();
    // When adding, the summary taxpayer is taken out so that a person can be chosen. When
    // modifying, the row keeps its taxpayer and only the mode is reset.
    if (editMode_ != kIncomeEditModify) ClearNsrInfo();
}

void TFrmIncomeEditBase::UpdateNsrPanels() {
    bool showXnnsr = false, hzsb = false;
    if (viewfw::ServicesRunning())
        if (auto config = globalvars::GetSysConfig()) {
            showXnnsr = sdxm_ == "0701" && config->GetShowXnNsr();
            hzsb = (sdxm_ == "1001" || sdxm_ == "9901") && config->GetHZSB();
        }
    pnlXnnsr->setVisible(showXnnsr);
    // 123 makes room for the third row, which ends at 88 + 32 = 120; 90 leaves just the two rows
    // above it.
    pnlNSRInfo->setFixedHeight(showXnnsr || pnlNJLQ->isVisibleTo(pnlNSRInfo) ? 123 : 90);
    cbbEdtXnnsr->clear();
    cbbEdtXnnsr->addItem(QStringLiteral("－请选择－"));
    bool listed = false;
    if (viewfw::ServicesRunning())
        if (auto agent = globalvars::GetKjywrInfo()) listed = agent->GetSFSS();
    if (listed) cbbEdtXnnsr->addItem(QString::fromUtf8(kXnnsrShareholders));
    cbbEdtXnnsr->addItem(QString::fromUtf8(kXnnsrCreditCoop));
    // A row saved for a virtual taxpayer carries that entry's text as its name, so the box shows
    // it again. With a real person, or without a row, findText gives no hit and the first entry is
    // selected.
    const int at = row_ ? cbbEdtXnnsr->findText(Q(row_->GetXM())) : -1;
    cbbEdtXnnsr->SetItemIndex(at >= 0 ? at : 0);
    pnlHZSB->setVisible(hzsb);
    if (hzsb) {
        pnlNSRInfo->setFixedHeight(123);
        // The summary choice shares the third row with the virtual taxpayer box and turns that box
        // on too, overriding the visibility set above. FormShow repeats this rule.
        pnlXnnsr->setVisible(true);
    }
    // This comes last because Relayout reads the panel height that was just set.
    Relayout();
}

// ---- rows --------------------------------------------------------------------------

void TFrmIncomeEditBase::SetManagers(svc::ITaxItemManager* manager, svc::ITaxItem* listRow) {
    // This has to happen before Prepare. The list row may be null when adding; in the other modes
    // it gives the item code and the values, and a save writes back to it.
    manager_ = svc::Ref<svc::ITaxItemManager>(manager);
    listRow_ = svc::Ref<svc::ITaxItem>(listRow);
}

bool TFrmIncomeEditBase::CreateTaxItem(const std::string& code, svc::Ref<svc::ITaxItem>& row) {
    try {
        // The new row is built in a local and handed over only on success, so after a failure the
        // caller's row is unchanged. The exception goes no further than the log; callers see false
        // or look at the row.
        svc::Ref<svc::ITaxItem> made;
        if (!manager_ || manager_->NewTaxItem(made, code) != 0 || !made)
            throw std::runtime_error("创建TaxItemManager.NewTaxItem所得项目[" + code + "]对象失败！");
        row = made;
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.CreateTaxItem]") + e.what());
        return false;
    }
}

std::string TFrmIncomeEditBase::ItemCaption() { return manager_ ? manager_->GetItemCaption() : std::string(); }

void TFrmIncomeEditBase::ShowRowFrame(const std::string& code) {
    RegisterIncomeFrames();
    // The frame manager gets the row, the mode and the caption before it is asked for a frame.
    // This method does not fill the controls: callers follow it with SetDataToView or
    // SetBaseInfoToView.
    frames_->AssignData(row_.get());
    frames_->Init(editMode_, ItemCaption());
    // A code without a frame is logged by the manager; the dialog keeps
    // the frame it had (or none).
    if (!frames_->ShowFrame(code)) return;
    // The dialog takes the frame's size below the taxpayer panels.
    Relayout();
}

bool TFrmIncomeEditBase::Execute(int mode) {
    try {
        if (!Prepare(mode)) return false;
        ShowModal();
        // The answer is true once a save has succeeded while the dialog was open, even if a later
        // row was then left without saving, so the caller knows its list has changed.
        return changed_;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.Execute]") + e.what());
        return false;
    }
}

bool TFrmIncomeEditBase::Prepare(int mode) {
    changed_ = false;
    editMode_ = mode;
    if (mode != kIncomeEditAdd && listRow_) {
        sdxm_ = listRow_->GetSDXM();
    } else {
        auto dict = svcbase::GetSDXMCodeDict();
        sdxm_ = dict ? dict->NameToCode(S(cbbEdtSDXM->Text())) : std::string();
    }
    // A manager for a single item decides the code itself, whatever the row or the box says. A
    // list of "0101" replaces sdxm_; "0101,0102" has a comma and leaves it.
    if (manager_ && !manager_->IsMultiSDXM()) {
        const std::string list = manager_->GetSDXMList();
        if (!list.empty() && list.find(',') == std::string::npos) sdxm_ = list;
    }
    QStringList items;
    for (int i = 0; i < cbbEdtSDXM->count(); ++i) items << cbbEdtSDXM->itemText(i);
    // Joining the entries catches both an empty box and one holding nothing but blank names.
    if (items.join(QString()).trimmed().isEmpty()) {
        IncomeEditMessage("所得项目基础数据有问题：所得项目为空，请联系服务商！");
        return false;
    }
    if (sdxm_.empty()) {
        IncomeEditMessage("所得项目[" + S(cbbEdtSDXM->Text()) + "]在编码字典中不存在：信息获取不对，请联系服务商！");
        return false;
    }
    CreateTaxItem(sdxm_, row_);
    // The list's row is copied, not edited in place, so closing without saving leaves the list as
    // it was. DoSave copies the values back.
    if (row_ && mode != kIncomeEditAdd && listRow_) row_->AssignFrom(listRow_.get());
    std::string message;
    bool cancel = false;
    DoFormInit(message, cancel);
    if (!message.empty()) IncomeEditMessage(message);
    return !cancel;
}

void TFrmIncomeEditBase::DoFormInit(std::string& message, bool& cancel) {
    try {
        if (editMode_ == kIncomeEditAdd) SetSysTitle(Q(ItemCaption() + " 新增"));
        else if (editMode_ == kIncomeEditModify) SetSysTitle(Q(ItemCaption() + " 编辑"));
        else SetSysTitle(Q(DictName(sdxm_) + " 浏览"));
        setWindowTitle(SysTitle());
        // The ID type comes with the chosen person and takes no typing: it
        // lies in the form's colour.
        edtEdtZZLX->SetColor(pnl_client->Color());
        // Prepare does not look at the result of CreateTaxItem; a row that could not be made is
        // caught here and turns into the message and cancel that keep the dialog from opening.
        if (!row_) throw std::runtime_error("创建TaxItemManager.NewTaxItem所得项目[" + sdxm_ + "]对象失败！");
        ShowRowFrame(sdxm_);
        UpdateNsrPanels();
        const bool period = sdxm_ == "0110";
        dtpEdtQSRQ->setEnabled(period);
        dtpEdtZZRQ->setEnabled(period);
        btnSave->setVisible(true);
        btnBtnPrev->setVisible(false);
        btnBtnNext->setVisible(false);
        switch (editMode_) {
        case kIncomeEditAdd:
            ShowPeriod();
            frames_->SetDataToView();
            break;
        case kIncomeEditModify:
        case kIncomeEditBrowse:
            btnBtnPrev->setVisible(true);
            btnBtnNext->setVisible(true);
            // The values are shown before the controls are locked. SetBaseInfoToView also selects
            // the item, the period and the declaration mode from the row.
            SetBaseInfoToView();
            LockBaseInfo();
            break;
        default:
            btnSave->setVisible(false);
            SetBaseInfoToView();
            LockBaseInfo();
            break;
        }
        // The snapshot has to follow the filling of the controls, so that the values the dialog
        // opened with do not count as changes when it closes.
        TakeSnapshot();
        if (editMode_ == kIncomeEditBrowse) SetReadOnlyMode();
    } catch (const std::exception& e) {
        message = e.what();
        cancel = true;
        saved_ = true;
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.DoFormInit]") + e.what());
    }
}

void TFrmIncomeEditBase::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    bool showXnnsr = false;
    if (viewfw::ServicesRunning())
        if (auto config = globalvars::GetSysConfig()) showXnnsr = sdxm_ == "0701" && config->GetShowXnNsr();
    pnlXnnsr->setVisible(showXnnsr || pnlHZSB->isVisibleTo(pnlNSRInfo));
    HideNsrList();
    if (!nsrs_ || !manager_) return;
    // The search list is rebuilt on each showing, from the manager's persons without those whose
    // GetSFYC is true. Line numbers stored by AddNsrLine point into this list, so the person list
    // is hidden beforehand.
    nsrs_->Clear();
    if (auto all = manager_->GetNsrInfos())
        for (int i = 0, n = all->GetCount(); i < n; ++i)
            if (auto nsr = all->GetNsrItem(i); nsr && !nsr->GetSFYC()) nsrs_->AddNsr(nsr.get());
    // The first field takes the focus once the window is active: the name
    // when adding (the person is found by name as a rule), else the frame's
    // first field (the taxpayer is locked then).
    if (editMode_ == kIncomeEditAdd && edtEdtXM->isEnabled())
        QTimer::singleShot(0, edtEdtXM, [this] { edtEdtXM->setFocus(Qt::OtherFocusReason); });
    else
        QTimer::singleShot(0, this, [this] { FocusFirstFrameControl(); });
}

void TFrmIncomeEditBase::LockBaseInfo() {
    // An existing row keeps its taxpayer and item; only its amounts are edited. The ID type is
    // read-only already, and the period dates follow the item code set in DoFormInit.
    for (QWidget* w : std::initializer_list<QWidget*>{edtEdtGH, edtEdtXM, edtEdtZZHM, cbbEdtSDXM, cbbEdtSDZM, cbbEdtXnnsr,
                                                      rbNJLX_QYNJ, rbNJLX_ZYNJ, rBtnMX, rBtnHZSB})
        w->setEnabled(false);
}

void TFrmIncomeEditBase::SetReadOnlyMode() {
    viewfw::ForEachOwnedComponent(this, [](QObject* o) {
        if (auto* e = qobject_cast<viewfw::TITSEdit*>(o)) e->setReadOnly(true);
        else if (auto* c = qobject_cast<viewfw::TITSComboBox*>(o)) c->setEnabled(false);
        else if (auto* d = qobject_cast<QDateEdit*>(o)) d->setEnabled(false);
    });
    for (auto* e : {edtEdtGH, edtEdtXM, edtEdtZZHM, edtEdtZZLX}) e->setReadOnly(true);
    frames_->SetReadOnly();
    btnSave->setEnabled(false);
}

QWidget* TFrmIncomeEditBase::FocusFirstFrameControl() {
    // Without a frame there is nothing to focus and the answer is null; it is also null when no
    // control qualifies, and then the focus stays where it was.
    viewfw::TFrameBase* f = frames_->CurrentFrame();
    if (!f) return nullptr;
    // The frame's tab chain gives the order of its controls.
    QWidget* best = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // frame. Controls outside the frame are passed over.
    for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain()) {
        if (!f->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        bool bound = false;
        // Only controls bound to a property of the row count, so helper controls on the frame do
        // not take the first focus. Of these, an editable edit or a combo box stops the walk.
        for (int i = 0; i < f->GetBoundControlCount(); ++i) bound = bound || f->GetBoundControl(i) == w;
        if (!bound || !w->isEnabled() || !w->isVisibleTo(f)) continue;
        if (auto* e = qobject_cast<viewfw::TITSEdit*>(w); e && !e->isReadOnly()) {
            best = w;
            break;
        }
        if (qobject_cast<viewfw::TITSComboBox*>(w)) {
            best = w;
            break;
        }
    }
    if (best) best->setFocus(Qt::TabFocusReason);
    return best;
}

void TFrmIncomeEditBase::GetHistoryTaxItemData(svc::ITaxItem* row) {
    try {
        if (!row || !row->GetNeedHistoryData() || !manager_) return;
        historyCheck_ = true;
        // When modifying, the frame's current values are written to the row before the manager
        // loads into it, so that typed values are not lost.
        if (editMode_ == kIncomeEditModify) frames_->SetViewToData();
        bool found = false;
        if (manager_->LoadExistData(row, found) == -1) {
            IncomeEditMessage(ManagerErrorText(manager_.get()));
            return;
        }
        if (!found) {
            svc::Ref<svc::ITaxItem> fresh;
            if (manager_->NewTaxItem(fresh, row->GetSDXM()) == 0 && fresh) {
                // With no earlier data the row is reset to a fresh one for the same taxpayer, so
                // that figures left from a previously chosen person do not stay.
                fresh->SetNsrItem(row->GetNsrItem().get());
                if (row->GetSDXM() == "0111")
                    if (auto zhcs = svcbase::GetZHCSCodeDict()) fresh->SetFYKCBZ(zhcs->GetBZSSD());
                // The values are copied into the existing object rather than replacing it, because
                // the frame manager and the caller hold a pointer to that object.
                row->AssignFrom(fresh.get());
            }
            // historyCheck_ becomes true only when the basic data could be filled in; the
            // manager's message is kept beside it, not shown here.
            historyCheck_ = manager_->UpdateTaxItemBasicData(row, nullptr, 0) == 0;
            historyMessage_ = ManagerErrorText(manager_.get());
        }
        // The frame gets its chance to react to the new data before the controls are filled from
        // the row.
        if (auto* f = frames_->CurrentFrame()) f->AfterDataAssign();
        frames_->SetDataToView();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.GetHistoryTaxItemData]") + e.what());
    }
}

void TFrmIncomeEditBase::SetBaseInfoToData() {
    if (!row_) return;
    auto zzlx = svcbase::GetZZLXCodeDict();
    auto sdxm = svcbase::GetSDXMCodeDict();
    const std::string gh = TrimmedS(RealText(edtEdtGH)), xm = TrimmedS(RealText(edtEdtXM)),
                      zzhm = TrimmedS(RealText(edtEdtZZHM));
    row_->SetGH(gh);
    const std::string zzlxName = TrimmedS(edtEdtZZLX->text());
    // The edit holds the type's name while the row stores its code. Without the dictionary the
    // text is taken as it is, matching how it was shown.
    row_->SetZZLX(zzlx ? zzlx->NameToCode(zzlxName) : zzlxName);
    row_->SetXM(xm);
    row_->SetZZHM(zzhm);
    row_->SetSDXM(sdxm_);
    row_->SetQSRQ(nsredit::FromQDate(dtpEdtQSRQ->date()));
    row_->SetZZRQ(nsredit::FromQDate(dtpEdtZZRQ->date()));
    if (viewfw::ServicesRunning())
        if (auto sb = globalvars::GetSBInfo()) row_->SetSDYF(sb->GetSDYF());
    // The sub-item is written only when its box is on view; otherwise the row keeps the one it
    // has.
    if (sdxm && cbbEdtSDZM->isVisibleTo(this))
        row_->SetSDZM(sdxm->GetSDZMDMByMC(sdxm_, TrimmedS(cbbEdtSDZM->Text())));
    // When all three fields have been emptied the earlier person must not be written to the row
    // again, so the applied copy is dropped before the insert branch uses it.
    if (gh.empty() && zzhm.empty() && xm.empty()) appliedNsr_ = {};
    if (editMode_ != kIncomeEditAdd) {
        row_->SetTagParam(svc::kTaxTagSaveType, "UPDATE");
    } else {
        // The tag does more than inform the manager: DoSave reads it back to decide whether to add
        // the row to the list or to update an entry.
        row_->SetTagParam(svc::kTaxTagSaveType, "INSERT");
        // The person is set after the single fields. For a virtual taxpayer this is the step that
        // brings the built NSRID into the row.
        if (appliedNsr_) row_->SetNsrItem(appliedNsr_.get());
    }
    frames_->SetViewToData();
}

void TFrmIncomeEditBase::SetBaseInfoToView() {
    if (!row_) return;
    {
        TSearchHold hold(*this);
        auto zzlx = svcbase::GetZZLXCodeDict();
        SetDark(edtEdtGH, Q(row_->GetGH()));
        edtEdtZZLX->setText(Q(zzlx ? zzlx->CodeToName(row_->GetZZLX()) : row_->GetZZLX()));
        SetDark(edtEdtXM, Q(row_->GetXM()));
        SetDark(edtEdtZZHM, Q(row_->GetZZHM()));
        const int at = cbbEdtSDXM->findText(Q(DictName(row_->GetSDXM())));
        if (at >= 0) cbbEdtSDXM->SetItemIndex(at);
        ShowPeriod();
        std::string summary;
        viewfw::GetSummaryDeclNo(summary);
        // Setting the radio buttons here only displays the row. With signals on, the click
        // handlers could run and replace or clear the taxpayer that was just loaded.
        const QSignalBlocker b1(rBtnMX), b2(rBtnHZSB);
        // A row belongs to a summary declaration when its taxpayer id equals the summary number.
        // An empty number is excluded, or else a row without an id would match it.
        if (!summary.empty() && row_->GetNSRID() == summary) rBtnHZSB->setChecked(true);
        else rBtnMX->setChecked(true);
    }
    if (manager_ && manager_->GetSDXMList() == "0109") manager_->UpdateTaxItemBasicData(row_.get(), nullptr, 0);
    // The amount is remembered as it was shown, after the basic data update above.
    // VerifyBeforeSave compares against it to see whether the clerk changed the field.
    shownYSBSE_ = row_->GetPropTextByName("YSBSE");
    frames_->SetDataToView();
    TakeSnapshot();
    saved_ = false;
}

void TFrmIncomeEditBase::ShowSubItems(const std::string& code, const std::string& sdzm) {
    auto dict = svcbase::GetSDXMCodeDict();
    cbbEdtSDZM->clear();
    // A line may hold several names separated by commas: "A,B" gives two entries, and empty parts
    // are dropped. An item without sub-items leaves the box empty, and then box and label are
    // hidden.
    if (dict)
        for (const QString& name : nsredit::ListLines(dict->GetSDZMNames(code).value_or("")))
            for (const QString& part : name.split(QChar(',')))
                if (!part.isEmpty()) cbbEdtSDZM->addItem(part);
    const bool any = cbbEdtSDZM->count() > 0;
    cbbEdtSDZM->setVisible(any);
    lblSDZM->setVisible(any);
    if (any) {
        const int at = dict ? dict->IndexOfSDZMDM(code, sdzm) : -1;
        // A sub-item that is not found gives -1 and falls back to the first entry, as does an
        // index beyond the entries listed.
        cbbEdtSDZM->SetItemIndex(at >= 0 && at < cbbEdtSDZM->count() ? at : 0);
    }
}

void TFrmIncomeEditBase::DoChangeSDXM() {
    try {
        // Only the frame's own values are compared here; a taxpayer chosen without any change in
        // the frame raises no question.
        if (frames_->GetFrameString() != frameSnapshot_) {
            auto ui = IncomeEditUI();
            // sdxm_ still names the previous item at this point, so the save stores the row under
            // the item it was entered for. If that save fails the box returns to the old entry;
            // answering no drops the input.
            if (ui && ui->ShowQuestion("数据已修改，是否保存？", svc::kQuestionYesNo) == svc::kAnswerYes && !DoSave()) {
                cbbEdtSDXM->SetItemIndex(itemIndexBeforeDrop_);
                return;
            }
        }
        ClearNsrInfo();
        auto dict = svcbase::GetSDXMCodeDict();
        sdxm_ = dict ? dict->NameToCode(S(cbbEdtSDXM->Text())) : std::string();
        CreateTaxItem(sdxm_, row_);
        ShowSubItems(sdxm_, row_ ? row_->GetSDZM() : std::string());
        ShowRowFrame(sdxm_);
        ShowPeriod();
        const bool period = sdxm_ == "0111" || sdxm_ == "0110" || sdxm_ == "0107" || sdxm_ == "0108";
        dtpEdtQSRQ->setEnabled(period);
        dtpEdtZZRQ->setEnabled(period);
        frames_->SetDataToView();
        // The empty row of the new item becomes the state to compare with, so switching again
        // straight away asks nothing.
        TakeSnapshot();
        UpdateNsrPanels();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.DoChangeSDXM]") + e.what());
    }
}

// ---- saving --------------------------------------------------------------------------

bool TFrmIncomeEditBase::CheckNsrInfo() {
    // Typing a name alone does not fill the ID type; taking a person from the list or a virtual
    // taxpayer does. So this one field shows whether a taxpayer was really chosen.
    if (!edtEdtZZLX->text().trimmed().isEmpty()) return true;
    IncomeEditMessage("纳税人信息不全，系统不能进行保存，请检查！");
    edtEdtXM->setFocus();
    return false;
}

bool TFrmIncomeEditBase::VerifyBeforeSave() {
    if (!CheckNsrInfo()) return false;
    if (!CheckBeforeSave()) return false;
    if (manager_->GetSDXMList() == "0109" && manager_->UpdateTaxItemBasicData(row_.get(), nullptr, 0) != 0) {
        IncomeEditMessage(ManagerErrorText(manager_.get()));
        return false;
    }
    auto ui = IncomeEditUI();
    if (viewfw::ServicesRunning()) {
        auto sb = globalvars::GetSBInfo();
        auto config = globalvars::GetSysConfig();
        // The question concerns item 0401 alone, and only when the setting lets the clerk edit
        // this amount and it differs from the one shown on opening.
        if (sb && config && row_->GetSDXM() == "0401" && config->GetCanEditLWBCYSBSE() &&
            row_->GetPropTextByName("YSBSE") != shownYSBSE_) {
            bool correction = false;
            if (auto infos = sb->GetDeclareInfos())
                for (int i = 0, n = infos->GetCount(); i < n; ++i) {
                    auto info = infos->GetDeclareInfo(i);
                    // One declaration of the same month with report SB0603 and type 1 is enough to
                    // treat this save as a correction.
                    if (info && info->GetSDYF() == sb->GetSDYF() && info->GetBBLB() == "SB0603" && info->GetSBLX() == 1)
                        correction = true;
                }
            if (correction && ui &&
                ui->ShowQuestion("更正申报[已缴税额]无需填写上次申报已缴纳的补退税额，请确认是否正确填写？",
                                 svc::kQuestionYesNo) != svc::kAnswerYes) {
                frames_->SetFocusByPropName("YSBSE");
                return false;
            }
        }
    }
    std::string caption;
    const int result = manager_->VerifyObject(row_.get(), caption, "");
    std::string prop;
    // The check names the column by its caption; the property name found for it selects the rule
    // below and tells the frame which field to focus.
    if (auto columns = manager_->GetColumnInfos()) prop = columns->PropNameOfCaption(caption);
    auto focusProp = [this, &prop] {
        try {
            frames_->SetFocusByPropName(prop);
        } catch (const std::exception&) {
            // Nothing to focus.
        }
    };
    // Without a UI service the answer counts as no, so a warning that needs consent stops the
    // save.
    auto ask = [&ui](const std::string& text) { return ui && ui->ShowQuestion(text, svc::kQuestionYesNo) == svc::kAnswerYes; };
    auto twoDecimals = [](winsys::Currency c) { return c.ToString(2); };
    // Result 0 lets the save go on, 1 is a warning judged by column, 4 asks with the manager's own
    // text, and every other value refuses with the manager's error.
    switch (result) {
    case 0:
        return true;
    case 1: {
        auto zhcs = svcbase::GetZHCSCodeDict();
        auto config = viewfw::ServicesRunning() ? globalvars::GetSysConfig() : svc::Ref<svc::ISysConfig>();
        auto app = viewfw::ServicesRunning() ? globalvars::GetSubAppInfo() : svc::Ref<svc::ISubAppInfo>();
        const bool taxManagement = viewfw::IsTaxManagementMode();
        char buf[512];
        if (prop == "ZFGJJ") {
            // Without the dictionary the limit is zero and the text names 0.00; the manager has
            // already decided that the amount is too high, this value only words the question.
            const winsys::Currency limit = zhcs ? zhcs->GetZYKCGJJBySDYF(row_->GetSDYF()) : winsys::Currency();
            std::string text;
            if (taxManagement && config && !config->GetCXGJJYXKC()) {
                text = "您填写的公积金已超过本地可扣除上限" + twoDecimals(limit) + "元，系统将按照上限值为您扣除，请注意。";
            } else {
                std::snprintf(buf, sizeof buf,
                              "您填写的公积金已超过本地可扣除上限%.2f元，请确认已正确填写吗？并请确认填写的收入额是否已包含单位缴纳公积金超过上限部分",
                              limit.ToDouble());
                text = buf;
            }
            if (!ask(text)) {
                focusProp();
                return false;
            }
            return true;
        }
        if (prop == "QTNJ") {
            const winsys::Currency month = zhcs ? zhcs->GetZYKCNJBySDYF(row_->GetSDYF()) : winsys::Currency();
            std::string text;
            if (row_->GetBBLB() != "SB0611") {
                if (taxManagement && config && !config->GetCXNJYXKC()) {
                    text = "您填写的年金已超过本地可扣除上限" + twoDecimals(month) + "元，系统将按照上限值为您扣除，请注意。";
                } else {
                    std::snprintf(buf, sizeof buf,
                                  "您填写的年金已超过本地可扣除上限%.2f元，请确认已正确填写吗？并请确认填写的收入额是否已包含单位缴纳年金超过上限部分",
                                  month.ToDouble());
                    text = buf;
                }
            } else {
                // The limit for SB0611 is the monthly one times the number of months in FTYFS:
                // 1000 a month over 12 months is shown as 12000.00. An empty or non-numeric text
                // counts as 0 months.
                const int months = std::atoi(row_->GetPropTextByName("FTYFS").c_str());
                std::snprintf(buf, sizeof buf, "您填写的【年金】已超过本地缴存上限%.2f，请确认已正确填写？",
                              month.ToDouble() * months);
                text = buf;
            }
            if (!ask(text)) {
                focusProp();
                return false;
            }
            return true;
        }
        if (prop == "QTSYJKBX") {
            double limit = 200;
            // The fixed 200 holds for one month; for SB0611 it is multiplied by FTYFS, so 12
            // months give 2400.00.
            if (row_->GetBBLB() == "SB0611") limit *= std::atoi(row_->GetPropTextByName("FTYFS").c_str());
            std::snprintf(buf, sizeof buf, "你填写的【商业健康保险费】超过上限[%.2f]元，请确认是否已正确填写？", limit);
            return ask(buf);
        }
        if (prop == "QTSYYLBX") {
            winsys::Currency limit;
            auto pension = svcbase::GetSYYLBXManager();
            // Outside SB0611 a monthly limit is asked for without any income; for SB0611 the limit
            // depends on the row's income, so that is passed along.
            if (row_->GetBBLB() != "SB0611") {
                if (pension) limit = pension->GetSyylbxSx("SB0603", true, {}, {}, {});
                std::snprintf(buf, sizeof buf, "税延养老保险费每月最多允许扣除[%.2f]元，您填写的值已超上限，是否继续保存？",
                              limit.ToDouble());
            } else {
                if (pension) limit = pension->GetSyylbxSx("SB0611", true, row_->GetSRE(), {}, {});
                std::snprintf(buf, sizeof buf,
                              "当前纳税人本年度税延养老保险费扣除上限为[%.2f]，您填写的值已超上限，是否继续保存？",
                              limit.ToDouble());
            }
            return ask(buf);
        }
        // For a column without its own question the warning is shown and the save goes on.
        viewfw::ShowErrorInfo("报表编辑", manager_->GetLastError().get(), "关闭");
        Q_UNUSED(app);
        return true;
    }
    case 4:
        if (ask(ManagerErrorText(manager_.get()))) return true;
        focusProp();
        return false;
    default:
        focusProp();
        viewfw::ShowErrorInfo("报表编辑", manager_->GetLastError().get(), "关闭");
        return false;
    }
}

void TFrmIncomeEditBase::ShowSaveError() {
    // Only adding and modifying have a caption for the error; in another mode a failed save shows
    // nothing here.
    if (editMode_ == kIncomeEditAdd) viewfw::ShowErrorInfo("新增报表", manager_->GetLastError().get(), "关闭");
    else if (editMode_ == kIncomeEditModify) viewfw::ShowErrorInfo("修改报表", manager_->GetLastError().get(), "关闭");
}

bool TFrmIncomeEditBase::DoSave() {
    try {
        saved_ = false;
        if (!manager_ || !row_) return false;
        // The controls are written to the row before the checks, so that what is verified is
        // exactly what is saved.
        SetBaseInfoToData();
        if (!VerifyBeforeSave()) return false;
        const std::string params = editMode_ == kIncomeEditAdd ? "SAVETYPE=INSERT;" : "SAVETYPE=UPDATE;";
        auto list = manager_->CreateTaxItems();
        if (!list) throw std::runtime_error("创建收入列表失败！");
        // SaveObjects works on a list, so the single row is wrapped in one.
        list->AddTaxItem(row_.get());
        const int result = manager_->SaveObjects(list.get(), params, nullptr);
        // It must be created right after the save, while the manager's last error is still that of
        // the save, and before the first return. As a local it lives until the method is left, so
        // ShowSaveError can still open the report.
        const IncomeSaveReportGone report(manager_->GetLastError().get());
        if (row_->GetTagParam(svc::kTaxTagSaveType) == "INSERT") {
            if (result != 0) {
                ShowSaveError();
                return false;
            }
            if (auto loaded = manager_->GetTaxItems()) loaded->AddTaxItem(row_.get());
            IncomeEditMessage("新增成功！");
            changed_ = true;
            if (OnSaved) OnSaved(0);
            svc::Ref<svc::ITaxItem> fresh;
            // After an insert the dialog stays open for the next row. That row gets a new object,
            // so further typing does not write on in the one just handed to the list.
            if (CreateTaxItem(sdxm_, fresh)) {
                row_ = fresh;
                frames_->AssignData(row_.get());
            }
            ClearNsrInfo();
            const QSignalBlocker b1(rBtnMX), b2(rBtnHZSB);
            rBtnMX->setChecked(true);
            rBtnHZSB->setChecked(false);
            declareMode_.clear();
            // The next row starts where the first one did.
            if (edtEdtXM->isEnabled()) edtEdtXM->setFocus(Qt::OtherFocusReason);
        } else {
            if (result != 0) {
                ShowSaveError();
                return false;
            }
            changed_ = true;
            if (auto loaded = manager_->GetTaxItems()) {
                // The loaded list is searched by the row's unique key, and the entry found becomes
                // listRow_, because it may be a different object from the one the dialog was
                // opened with.
                const int at = loaded->IndexOfKey(row_->GetUniqueKey());
                if (at >= 0)
                    if (auto old = loaded->GetTaxItem(at)) {
                        old->AssignFrom(row_.get());
                        listRow_ = old;
                    }
            }
            // This also covers a key that is not in the loaded list: the row the dialog was opened
            // with still gets the saved values. The second test avoids copying a row onto itself.
            if (listRow_ && listRow_.get() != row_.get()) listRow_->AssignFrom(row_.get());
            IncomeEditMessage("修改成功！");
            if (OnSaved) OnSaved(1);
        }
        // The saved state becomes the new reference, so closing or moving on right after a save
        // asks nothing.
        TakeSnapshot();
        saved_ = true;
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.DoSave]") + e.what());
        return false;
    }
}

void TFrmIncomeEditBase::TakeSnapshot() {
    // Two snapshots are kept: the frame's values alone for a change of item, and control values
    // plus frame values for closing and navigating. IsDataModified must join the two parts in the
    // same order.
    frameSnapshot_ = frames_->GetFrameString();
    snapshot_ = viewfw::GetControlValuesStr(tbcClientPanel) + frameSnapshot_;
}

bool TFrmIncomeEditBase::IsDataModified() {
    return viewfw::GetControlValuesStr(tbcClientPanel) + frames_->GetFrameString() != snapshot_;
}

int TFrmIncomeEditBase::AskSaveChanges() {
    if (!IsDataModified()) return 0;
    auto ui = IncomeEditUI();
    if (!ui) return 0;
    // 1 is save, 2 is discard and 3 is cancel. Anything else becomes 0, the same answer as for
    // unchanged data or a missing UI service, and callers go on with 0 as they do with 2.
    const int answer = ui->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消");
    return answer >= 1 && answer <= 3 ? answer : 0;
}

void TFrmIncomeEditBase::NavigateRecord(bool next) {
    try {
        const int answer = AskSaveChanges();
        if (answer == 1 && !DoSave()) return;
        if (answer == 3) return;
        bool atLast = false, atFirst = false;
        if (OnNavigate) {
            svc::Ref<svc::ITaxItem> row;
            // The owner of the list finds the neighbour and reports whether an end has been
            // reached. If it returns no row, the current one stays and only the buttons change.
            OnNavigate(next, row, atLast, atFirst);
            if (row) {
                listRow_ = row;
                sdxm_ = row->GetSDXM();
                // The neighbour is copied into a new working row, as in Prepare, so that edits do
                // not touch the list before they are saved.
                if (CreateTaxItem(sdxm_, row_)) row_->AssignFrom(listRow_.get());
                ShowRowFrame(sdxm_);
                UpdateNsrPanels();
                declareMode_.clear();
                // This fills the controls and takes a new snapshot. It comes after the frame for
                // the row's item is shown, since that may be a different frame from the one
                // before.
                SetBaseInfoToView();
            }
        }
        btnBtnPrev->setEnabled(!atFirst);
        btnBtnNext->setEnabled(!atLast);
        HideNsrList();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmIncomeEditBase.NavigateRecord]") + e.what());
    }
}

void TFrmIncomeEditBase::closeEvent(QCloseEvent* e) {
    // Answered once per close (the modal loop may ask again on reject).
    if (editMode_ == kIncomeEditBrowse) {
        // Browsing changes nothing, so the dialog closes without a question.
        viewfw::Tfrm_DKDJCustomDlg::closeEvent(e);
        return;
    }
    const int answer = AskSaveChanges();
    // Both cancelling and a save that failed keep the dialog open, so the input is not lost;
    // discarding, or having no changes, lets it close.
    if (answer == 3 || (answer == 1 && !DoSave())) {
        e->ignore();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::closeEvent(e);
}

bool TFrmIncomeEditBase::focusNextPrevChild(bool next) {
    // Tab passes over the computed (read-only) amounts: the clerk types
    // into the fields that take input.
    QWidget* from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from)) return viewfw::Tfrm_DKDJCustomDlg::focusNextPrevChild(next);
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // A widget with a focus proxy would hand the focus on to another one, so it is passed
        // over, as are widgets that do not accept Tab.
        if (!isAncestorOf(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isVisibleTo(this) || !w->isEnabled()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // The walk came round to its start without finding a field that takes input; Qt's own order
    // then decides.
    return viewfw::Tfrm_DKDJCustomDlg::focusNextPrevChild(next);
}

void TFrmIncomeEditBase::keyPressEvent(QKeyEvent* e) {
    // Enter saves from wherever the key was not consumed before; the search edits and the person
    // list consume theirs. The button's state is checked so that browsing, where it is disabled,
    // cannot save.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && btnSave->isVisible() && btnSave->isEnabled()) {
        DoSave();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // close() leads through closeEvent, so Escape asks about unsaved changes just like the
        // close button.
        close();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

}  // namespace sheafview
