// The income lists' query-condition frames.
#include "subapp/views/sheafview/incomemodes/income_search_frames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <exception>

#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"

namespace sheafview::incomemodes {

namespace {

constexpr int kLabelWidth = 70;
constexpr int kControlWidth = 120;
constexpr int kRowTop = 7;
constexpr int kGap = 8;
// A control is 26 high, so a row step of 34 leaves 8 between rows. Places and heightForWidth both
// count in this step; a change must suit both.
constexpr int kRowHeight = 34;
constexpr int kLeft = 10;
// The buttons' panel of the base stands at the right (170 wide); the frame
// of one row is 60 high.
constexpr int kButtonsWidth = 170;
constexpr int kOneRowHeight = 60;
constexpr vcl::TColor kCountryPromptColor = 0xC8C8C9;
constexpr vcl::TColor kCountryTypedColor = 0x333333;

// The dictionary's ID-type names without its special entry.
std::string IdTypesButSpecial() {
    // Lines drops blank lines, so an empty special name excludes nothing. The result has one name
    // a line with CR LF, the form FillCombo expects.
    auto dict = svcbase::GetZZLXCodeDict();
    const std::string special = dict->GetSpecialName();
    std::string out;
    for (const QString& name : Lines(dict->GetNameList()))
        if (S(name) != special) out += S(name) + "\r\n";
    return out;
}

std::string CaptionOf(const svc::Ref<svc::ITaxItemManager>& manager) {
    // A null manager gives an empty caption. Callers that compare captions must rule out the empty
    // one, or two absent managers would count as equal.
    return manager ? manager->GetItemCaption() : std::string();
}

// A TColor keeps red in its low byte and blue in its third, the reverse of the usual RRGGBB
// reading. 0xC8C8C9 therefore becomes red 0xC9, green 0xC8, blue 0xC8.
QColor ColorOf(vcl::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The magnifier beside the country box, drawn (no font has to hold it).
QPixmap MagnifierPixmap() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.6));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    return pixmap;
}

}  // namespace

// An interface that is not an income manager gives an empty text, which FillCombo turns into a box
// with the prompt alone.
std::string ManagerSDXMNames(svc::IInterface* manager) {
    auto m = svc::QueryIntf<svc::ITaxItemManager>(manager);
    if (!m) return {};
    auto dict = svcbase::GetSDXMCodeDict();
    std::vector<std::string> seen;
    std::string out;
    for (const QString& code : Q(m->GetSDXMList()).split(',', Qt::SkipEmptyParts)) {
        const std::string c = TrimmedS(code);
        // Codes are compared after trimming, so "0101, 0101" yields one name. The search is
        // linear, which keeps the manager's order without a second container.
        if (c.empty() || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
        const std::string name = dict->CodeToName(c);
        // A code the dictionary has no name for is left out rather than shown as a blank line.
        if (!name.empty()) out += name + "\r\n";
    }
    return out;
}

TIncomeSearchFrame::TIncomeSearchFrame(QWidget* owner, svc::IInterface* manager)
    : viewfw::TSearchFrame(owner, manager) {}

QLabel* TIncomeSearchFrame::AddLabel(const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), pnlSearchCZ);
    // This is only a first place, with all conditions in one row from nextX_. LayoutConditions
    // sets the final one as soon as the frame gets a resize event.
    label->setGeometry(nextX_, kRowTop, LabelWidth(label), 26);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

int TIncomeSearchFrame::LabelWidth(const QWidget* label) {
    // A longer caption ("国籍(地区)：") takes the room it needs in the font
    // the frame's style gave it.
    auto* l = qobject_cast<const QLabel*>(label);
    // The width is measured on every call and not stored, because the label's font can change
    // after construction. Short captions share 70, so their controls line up; 6 is added to a
    // measured text. Anything that is not a QLabel counts as 70.
    return std::max(kLabelWidth, l ? l->fontMetrics().horizontalAdvance(l->text()) + 6 : 0);
}

// The order of these calls is the order on screen, since Places walks conditions_ from front to
// back. The label must already have its width, as the control is set directly behind it.
void TIncomeSearchFrame::AddCondition(QLabel* label, QWidget* control) {
    control->setGeometry(nextX_ + label->width(), kRowTop, kControlWidth, 26);
    conditions_.push_back({label, control, {}});
    nextX_ += label->width() + kControlWidth + kGap;
}

viewfw::TITSEdit* TIncomeSearchFrame::AddEdit(const char* name, const char* caption) {
    QLabel* label = AddLabel(caption);
    auto* edit = new viewfw::TITSEdit(pnlSearchCZ);
    edit->setObjectName(QString::fromUtf8(name));
    AddCondition(label, edit);
    return edit;
}

viewfw::TITSComboBox* TIncomeSearchFrame::AddCombo(const char* name, const char* caption) {
    QLabel* label = AddLabel(caption);
    auto* combo = new viewfw::TITSComboBox(pnlSearchCZ);
    combo->setObjectName(QString::fromUtf8(name));
    AddCondition(label, combo);
    return combo;
}

// The offset is taken from the current positions, so the widget must have its geometry before this
// call. In the country box the edit gets offset (0, 0) and the magnifier panel (96, 0). Without a
// condition to attach to, nothing happens.
void TIncomeSearchFrame::KeepWithLastCondition(QWidget* w) {
    if (!w || conditions_.empty()) return;
    TCondition& c = conditions_.back();
    c.with.emplace_back(w, w->pos() - c.control->pos());
}

// The result has one point for each condition, in the same order. With 70 wide labels a condition
// takes 190 and the next starts 198 further on. At width 800 the right limit is 630: conditions at
// 10, 208 and 406 fit (406 + 190 = 596), the fourth would end at 794 and starts a second row at y
// 41.
std::vector<QPoint> TIncomeSearchFrame::Places(int width) const {
    // Left to right, a new row when the next would reach the buttons.
    const int right = width - kButtonsWidth;
    std::vector<QPoint> places;
    int x = kLeft, row = 0;
    for (const TCondition& c : conditions_) {
        const int w = LabelWidth(c.label) + kControlWidth;
        // The first condition of a row is placed even if it is too wide. Without the x > kLeft
        // test a very narrow frame would start a new row and leave an empty one above.
        if (x > kLeft && x + w > right) {
            x = kLeft;
            ++row;
        }
        places.emplace_back(x, kRowTop + row * kRowHeight);
        x += w + kGap;
    }
    return places;
}

int TIncomeSearchFrame::heightForWidth(int width) const {
    const std::vector<QPoint> places = Places(width);
    // Rows never decrease along the list, so the last place tells their number. Four conditions at
    // width 800 end at y 41, giving (41 - 7) / 34 + 1 = 2 rows and a height of 60 + 34 = 94. A
    // frame without conditions keeps the height of one row.
    const int rows = places.empty() ? 1 : (places.back().y() - kRowTop) / kRowHeight + 1;
    return kOneRowHeight + (rows - 1) * kRowHeight;
}

// Uses the same Places as heightForWidth, so the rows drawn match the height asked for. Only
// positions and label widths change; controls keep their size, and companions follow at their
// stored offset.
void TIncomeSearchFrame::LayoutConditions() {
    const std::vector<QPoint> places = Places(width());
    for (size_t i = 0; i < conditions_.size(); ++i) {
        const TCondition& c = conditions_[i];
        const QPoint at = places[i];
        const int labelWidth = LabelWidth(c.label);
        c.label->setGeometry(at.x(), at.y(), labelWidth, c.label->height());
        const QPoint control(at.x() + labelWidth, at.y());
        c.control->move(control);
        for (const auto& [w, offset] : c.with) w->move(control + offset);
    }
}

void TIncomeSearchFrame::resizeEvent(QResizeEvent* e) {
    viewfw::TSearchFrame::resizeEvent(e);
    LayoutConditions();
}

// Clearing first lets InitConditions run again, as a reset does, without doubling the entries. The
// prompt line comes first, so index 0 means no condition. A null box is accepted.
void TIncomeSearchFrame::FillCombo(viewfw::TITSComboBox* combo, const std::string& lines) {
    if (!combo) return;
    combo->clear();
    combo->addItems(Lines(viewfw::InsertSelectPrompt(lines)));
    combo->SetItemIndex(0);
}

void TIncomeSearchFrame::AttachTo(QWidget* container) {
    viewfw::TSearchFrame::AttachTo(container);
    // Boxes a frame does not have are null and are skipped, so this one loop serves every derived
    // frame.
    for (viewfw::TITSComboBox* c : {cbbEdtZZLX, cbbEdtGJ, cbbEdtSDXM})
        if (c) viewfw::AdjustComboDropWidth(c);
}

// ---- TFrmBZCX, TFrmZCGZCX ----

TFrmBZCX::TFrmBZCX(QWidget* owner, svc::IInterface* manager) : TIncomeSearchFrame(owner, manager) {
    setObjectName(QStringLiteral("FrmBZCX"));
    edtEdtGH = AddEdit("edtEdtGH", "工号：");
    edtEdtXM = AddEdit("edtEdtXM", "姓名：");
    cbbEdtZZLX = AddCombo("cbbEdtZZLX", "证照类型：");
    edtEdtZZHM = AddEdit("edtEdtZZHM", "证照号码：");
}

void TFrmBZCX::InitConditions() {
    svcbase::MethodTrace trace("TFrmBZCX.InitConditions");
    try {
        // The two compensation lists are told by their manager's item name.
        const std::string caption = CaptionOf(svc::QueryIntf<svc::ITaxItemManager>(Manager()));
        auto tax = svcbase::GetTaxService();
        // The test for an empty caption matters: without it a missing manager would match a
        // compensation manager that is missing as well, and the list would wrongly offer only the
        // residents' types.
        const bool residentsOnly = !caption.empty() && (caption == CaptionOf(tax->GetTaxNTYCXBCManager()) ||
                                                        caption == CaptionOf(tax->GetTaxJCLDHTYCXBCManager()));
        FillCombo(cbbEdtZZLX, residentsOnly ? svcbase::GetZZLXCodeDict()->GetNameListA() : IdTypesButSpecial());
    } catch (const std::exception& e) {
        // A failing dictionary is traced and not passed on, so the frame still opens; boxes not
        // yet filled keep what they had.
        trace.Fail(e.what());
    }
}

// Only the list of ID types differs from the base class. The constructor is inherited, so the
// object name stays "FrmBZCX" here too.
void TFrmZCGZCX::InitConditions() {
    svcbase::MethodTrace trace("TFrmZCGZCX.InitConditions");
    try {
        FillCombo(cbbEdtZZLX, svcbase::GetZZLXCodeDict()->GetNameListA());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- TFrmXSGCX, TFrmFGZCX ----

TFrmXSGCX::TFrmXSGCX(QWidget* owner, svc::IInterface* manager) : TIncomeSearchFrame(owner, manager) {
    setObjectName(QStringLiteral("FrmXSGCX"));
    cbbEdtZZLX = AddCombo("cbbEdtZZLX", "证照类型：");
    edtEdtZZHM = AddEdit("edtEdtZZHM", "证照号码：");
    edtEdtXM = AddEdit("edtEdtXM", "姓名：");
    edtEdtZQZHH = AddEdit("edtEdtZQZHH", "证券帐户号：");
}

void TFrmXSGCX::InitConditions() {
    svcbase::MethodTrace trace("TFrmXSGCX.InitConditions");
    try {
        // The securities account is a plain edit, so the ID type box is the only control that
        // needs a list.
        FillCombo(cbbEdtZZLX, IdTypesButSpecial());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

TFrmFGZCX::TFrmFGZCX(QWidget* owner, svc::IInterface* manager) : TIncomeSearchFrame(owner, manager) {
    setObjectName(QStringLiteral("FrmFGZCX"));
    edtEdtXM = AddEdit("edtEdtXM", "姓名：");
    edtEdtGH = AddEdit("edtEdtGH", "工号：");
    cbbEdtZZLX = AddCombo("cbbEdtZZLX", "证照类型：");
    edtEdtZZHM = AddEdit("edtEdtZZHM", "证照号码：");
    // The designed half-width prompt, replaced when the frame initialises.
    cbbEdtZZLX->addItem(QStringLiteral("-请选择-"));
}

void TFrmFGZCX::InitConditions() {
    svcbase::MethodTrace trace("TFrmFGZCX.InitConditions");
    try {
        FillCombo(cbbEdtZZLX, IdTypesButSpecial());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- TFrmWJCX ----

TFrmWJCX::TFrmWJCX(QWidget* owner, svc::IInterface* manager) : TIncomeSearchFrame(owner, manager) {
    setObjectName(QStringLiteral("FrmWJCX"));
    edtEdtGH = AddEdit("edtEdtGH", "工号：");
    edtEdtXM = AddEdit("edtEdtXM", "姓名：");
    cbbEdtZZLX = AddCombo("cbbEdtZZLX", "证照类型：");
    edtEdtZZHM = AddEdit("edtEdtZZHM", "证照号码：");
    // This combo box remains the country condition although the user never sees it: InitConditions
    // hides it and SearchClick sets its index from the typed text. The edit and the magnifier
    // panel share its 120 of width as 96 and 24.
    cbbEdtGJ = AddCombo("cbbEdtGJ", "国籍(地区)：");
    const int x = cbbEdtGJ->x();
    lblGJ = nullptr;
    edtGJ = new viewfw::TITSEdit(pnlSearchCZ);
    edtGJ->setObjectName(QStringLiteral("edtGJ"));
    edtGJ->setGeometry(x, kRowTop, kControlWidth - 24, 26);
    pnlSearch = new QWidget(pnlSearchCZ);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlSearch->setGeometry(x + kControlWidth - 24, kRowTop, 24, 26);
    // Without these two calls a wrap onto another row would move the hidden combo box and leave
    // the visible edit and magnifier behind.
    KeepWithLastCondition(edtGJ);
    KeepWithLastCondition(pnlSearch);
    img3 = new QLabel(pnlSearch);
    img3->setObjectName(QStringLiteral("img3"));
    img3->setGeometry(0, 0, 24, 26);
    img3->setPixmap(MagnifierPixmap());
    img3->setAlignment(Qt::AlignCenter);
    img3->setCursor(Qt::PointingHandCursor);
    img3->installEventFilter(this);
    pnlListBox = new QWidget(this);
    pnlListBox->setObjectName(QStringLiteral("pnlListBox"));
    pnlListBox->hide();
    lstNsr = new QListWidget(pnlListBox);
    lstNsr->setObjectName(QStringLiteral("lstNsr"));
    lstNsr->installEventFilter(this);
    connect(lstNsr, &QListWidget::itemDoubleClicked, this, [this] { TakeSelection(); });
    edtGJ->installEventFilter(this);
    // changing_ marks texts the frame sets itself. Only the user's typing may recolour the edit
    // and open the list.
    connect(edtGJ, &QLineEdit::textChanged, this, [this] {
        if (!changing_) edtGJChange();
    });
    // The base's button actions are replaced, because the country text has to be turned into a
    // combo box index before the search runs, and a reset has to bring the prompt back.
    btnSearch->OnClick = [this](QObject*) { SearchClick(); };
    btnClear->OnClick = [this](QObject*) { ClearClick(); };
}

// The frame may be destroyed while its list is open and the filter still sits on the application.
// Removing a filter that is not installed does nothing.
TFrmWJCX::~TFrmWJCX() { qApp->removeEventFilter(this); }

void TFrmWJCX::InitConditions() {
    svcbase::MethodTrace trace("TFrmWJCX.InitConditions");
    try {
        FillCombo(cbbEdtZZLX, svcbase::GetZZLXCodeDict()->GetNameListB());
        const std::string names = svcbase::GetGJDQCodeDict()->GetNameList();
        FillCombo(cbbEdtGJ, names);
        // The drop-down list works on its own sorted copy, while the combo box keeps the
        // dictionary's order. The two are matched by name, never by position.
        countries_ = Lines(names);
        countries_.sort();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // These steps stand after the try block so that the country box also looks right when a
    // dictionary failed.
    cbbEdtGJ->hide();
    cbbEdtGJ->setEnabled(false);
    pnlListBox->hide();
    ShowPrompt();
}

// The state is read from the text itself, with no flag kept beside it. A user who typed exactly
// the prompt would therefore be taken as having entered nothing.
bool TFrmWJCX::ShowsPrompt() const { return edtGJ->text() == QString::fromUtf8(kCountryPrompt); }

void TFrmWJCX::ShowPrompt() {
    // The guard keeps textChanged from running edtGJChange, which would give the prompt the colour
    // of typed text and open the list.
    changing_ = true;
    edtGJ->setText(QString::fromUtf8(kCountryPrompt));
    changing_ = false;
    QPalette p = edtGJ->palette();
    p.setColor(QPalette::Text, ColorOf(kCountryPromptColor));
    edtGJ->setPalette(p);
}

void TFrmWJCX::edtGJChange() {
    QPalette p = edtGJ->palette();
    p.setColor(QPalette::Text, ColorOf(kCountryTypedColor));
    edtGJ->setPalette(p);
    FillCountryList();
    // With a typed text the edit leaves its right border to the list.
    edtGJ->SetSideLines(edtGJ->text().trimmed().isEmpty() ? viewfw::kAllSideLines
                                                           : viewfw::TSideLines(viewfw::SL_LEFT | viewfw::SL_TOP |
                                                                                viewfw::SL_BUTTOM));
}

// An empty edit lists every country; otherwise a name matches if it contains the text anywhere. No
// match closes the list. It runs on each change of the text, and installing the application filter
// again is harmless, as Qt keeps it once per object.
void TFrmWJCX::FillCountryList() {
    const QString text = ShowsPrompt() ? QString() : edtGJ->text().trimmed();
    lstNsr->clear();
    for (const QString& name : countries_)
        if (text.isEmpty() || name.contains(text)) lstNsr->addItem(name);
    if (lstNsr->count() == 0) {
        pnlListBox->hide();
        qApp->removeEventFilter(this);
        return;
    }
    // The first match is preselected, so Enter takes it without an arrow key.
    lstNsr->setCurrentRow(0);
    // On the window area above the edit, under the edit and the magnifier.
    QWidget* area = window();
    // The frame is only as high as its rows and would clip a list 120 high, so the list becomes a
    // child of the window. setParent hides a widget, hence show and raise must follow.
    if (pnlListBox->parentWidget() != area) pnlListBox->setParent(area);
    const QPoint at = edtGJ->mapTo(area, QPoint(0, edtGJ->height() - 2));
    pnlListBox->setGeometry(at.x(), at.y(), edtGJ->width() + pnlSearch->width() - 1, 120);
    lstNsr->setGeometry(0, 0, pnlListBox->width(), 120);
    pnlListBox->show();
    pnlListBox->raise();
    qApp->installEventFilter(this);
}

void TFrmWJCX::TakeSelection() {
    const auto chosen = lstNsr->selectedItems();
    if (!chosen.isEmpty()) {
        // The guard prevents the chosen name from filtering and reopening the list. Since the
        // change handler is skipped, the typed colour has to be set here by hand.
        changing_ = true;
        edtGJ->setText(chosen.front()->text());
        changing_ = false;
        QPalette p = edtGJ->palette();
        p.setColor(QPalette::Text, ColorOf(kCountryTypedColor));
        edtGJ->setPalette(p);
        if (edtGJ->isEnabled()) edtGJ->setFocus();
    }
    pnlListBox->hide();
    qApp->removeEventFilter(this);
}

// The ways out of the country box that take no entry end here. Running it twice changes nothing
// more, which matters because moving the focus below can itself raise the edit's FocusOut.
void TFrmWJCX::LeaveCountry() {
    pnlListBox->hide();
    qApp->removeEventFilter(this);
    if (edtGJ->text().trimmed().isEmpty()) ShowPrompt();
    // The prompt is removed only on FocusIn. If the edit kept the focus, the user would type into
    // the prompt text.
    if (edtGJ->hasFocus()) btnSearch->setFocus();
}

void TFrmWJCX::SearchClick() {
    int index = 0;
    if (!ShowsPrompt()) {
        // Exactly that name, or none at all (an empty country condition).
        index = cbbEdtGJ->findText(edtGJ->text(), Qt::MatchExactly);
        // Index 0 is the box's own prompt line and would mean no condition, so it is treated like
        // a name not found. A typed text that is no exact country name thus gives -1 and not a
        // search over all countries.
        if (index <= 0) index = -1;
    }
    cbbEdtGJ->SetItemIndex(index);
    btnSearchClick();
}

void TFrmWJCX::ClearClick() {
    // InitConditions has to follow the clearing: it refills the boxes at index 0 and puts the
    // prompt back into the country edit.
    ClearConditions();
    InitConditions();
    edtEdtGH->setFocus();
}

// The filter sits on the edit, the list and the magnifier for good, and on the whole application
// while the list is open. The application's filters run first, so an event of the edit can pass
// here twice; the handled keys return true, which stops the second pass and moves the row by one,
// not two.
bool TFrmWJCX::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (watched == edtGJ) {
        if (type == QEvent::FocusIn && ShowsPrompt()) {
            // The clearing is done silently and edtGJChange is called once by hand, which sets the
            // typed colour and opens the full list.
            changing_ = true;
            edtGJ->clear();
            changing_ = false;
            edtGJChange();
        } else if (type == QEvent::FocusOut && !lstNsr->hasFocus() && !pnlListBox->isAncestorOf(qApp->focusWidget())) {
            // Focus that moves into the list does not count as leaving; otherwise the list would
            // vanish before a double click could choose a row.
            LeaveCountry();
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            const bool listed = pnlListBox->isVisible() && lstNsr->count() > 0;
            if ((key == Qt::Key_Down || key == Qt::Key_Up) && listed) {
                const int row = lstNsr->currentRow() + (key == Qt::Key_Down ? 1 : -1);
                // The row stops at both ends and does not wrap: Up on row 0 stays at 0.
                lstNsr->setCurrentRow(std::clamp(row, 0, lstNsr->count() - 1));
                return true;
            }
            if (key == Qt::Key_Escape) {
                pnlListBox->hide();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (listed) TakeSelection();
                return true;
            }
        }
    } else if (watched == lstNsr && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TakeSelection();
            return true;
        }
    } else if (watched == img3 && type == QEvent::MouseButtonRelease) {
        // The focus does the work: if the prompt is showing, the FocusIn branch clears it and
        // opens the list.
        edtGJ->setFocus();
        return true;
    } else if (pnlListBox->isVisible() && (type == QEvent::MouseButtonPress || type == QEvent::ApplicationDeactivate)) {
        // A click elsewhere or another application closes the list.
        const QPoint cursor = QCursor::pos();
        const bool inEdit = edtGJ->rect().contains(edtGJ->mapFromGlobal(cursor));
        const bool inList = pnlListBox->rect().contains(pnlListBox->mapFromGlobal(cursor));
        // The event is not consumed, so the click that closes the list still reaches the control
        // it was meant for.
        if (type == QEvent::ApplicationDeactivate || (!inEdit && !inList)) LeaveCountry();
    }
    return TIncomeSearchFrame::eventFilter(watched, e);
}

// ---- TFrmBZCX2, TFrmWJCX2 ----

TFrmBZCX2::TFrmBZCX2(QWidget* owner, svc::IInterface* manager) : TIncomeSearchFrame(owner, manager) {
    setObjectName(QStringLiteral("FrmBZCX2"));
    edtEdtZZHM = AddEdit("edtEdtZZHM", "证照号码：");
    cbbEdtZZLX = AddCombo("cbbEdtZZLX", "证照类型：");
    edtEdtGH = AddEdit("edtEdtGH", "工号：");
    edtEdtXM = AddEdit("edtEdtXM", "姓名：");
    cbbEdtSDXM = AddCombo("cbbEdtSDXM", "所得项目：");
}

void TFrmBZCX2::InitConditions() {
    svcbase::MethodTrace trace("TFrmBZCX2.InitConditions");
    try {
        FillCombo(cbbEdtZZLX, svcbase::GetZZLXCodeDict()->GetNameListA());
        // The items come from the manager the frame was made for, so the same frame offers
        // different items for different managers. ID types are filled first and stay usable if
        // this step fails.
        FillCombo(cbbEdtSDXM, ManagerSDXMNames(Manager()));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

TFrmWJCX2::TFrmWJCX2(QWidget* owner, svc::IInterface* manager) : TIncomeSearchFrame(owner, manager) {
    setObjectName(QStringLiteral("FrmWJCX2"));
    edtEdtXM = AddEdit("edtEdtXM", "姓名：");
    edtEdtGH = AddEdit("edtEdtGH", "工号：");
    cbbEdtZZLX = AddCombo("cbbEdtZZLX", "证照类型：");
    edtEdtZZHM = AddEdit("edtEdtZZHM", "证照号码：");
    cbbEdtGJ = AddCombo("cbbEdtGJ", "国籍(地区)：");
    cbbEdtSDXM = AddCombo("cbbEdtSDXM", "所得项目：");
}

void TFrmWJCX2::InitConditions() {
    svcbase::MethodTrace trace("TFrmWJCX2.InitConditions");
    try {
        FillCombo(cbbEdtZZLX, svcbase::GetZZLXCodeDict()->GetNameListB());
        // Here the country box is visible and chosen from directly, so the base's search and reset
        // actions stay in place, unlike in TFrmWJCX.
        FillCombo(cbbEdtGJ, svcbase::GetGJDQCodeDict()->GetNameList());
        FillCombo(cbbEdtSDXM, ManagerSDXMNames(Manager()));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview::incomemodes
