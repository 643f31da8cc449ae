// The taxpayer edit form: its controls, the layout of the two kinds, the
// lists, showing the working item and reading it back, and the rules that
// tie fields together. The checks and the save are in
// frm_nsr_edit_checks.cpp.
#include "subapp/views/sheafview/nsredit/frm_nsr_edit_view.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <map>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

using namespace nsredit;
using viewfw::kSelectPrompt;

namespace {

// Builds the taxpayer edit form and moves data between its controls and the working copy item_.
// FormShow settles the layout and fills the lists; the timer then shows the data, hooks the exit
// events and sets dataShown_. SetDataToView and GetDataFromView are opposites, so a field added to
// one belongs in the other as well. The change handlers lock or clear dependent fields and also
// run while data is shown. lblChangeClick reads the form, turns foreign_ over and runs the same
// sequence again without rebuilding the controls.
const QString kPrompt = QString::fromUtf8(kSelectPrompt);

// A panel of the person's data: a caption line over a grid of fields, two
// (caption, field) pairs a row.
struct PanelGrid {
    QWidget* panel;
    QGridLayout* grid;
    // Row 0 belongs to the panel's title, so fields start in row 1. col counts pairs, 0 or 1, not
    // grid columns.
    int row = 1, col = 0;
};

PanelGrid NewPanel(QWidget* parent, QVBoxLayout* into, const char* name, const char* caption) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 6, 12, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto* title = new QLabel(QString::fromUtf8(caption), panel);
    title->setObjectName(QStringLiteral("lblTitle_") + QString::fromLatin1(name));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    // Six columns are two pairs of three: caption, field and a spare one. The fields stand in
    // columns 1 and 4, which get the minimum width below.
    grid->addWidget(title, 0, 0, 1, 6);
    grid->setColumnMinimumWidth(1, 200);
    grid->setColumnMinimumWidth(4, 200);
    into->addWidget(panel);
    return {panel, grid};
}

// A star and a caption, then the field, in the next free place of the grid;
// wide takes the whole row. Answers the caption label.
QLabel* AddField(PanelGrid& p, const char* caption, QWidget* field, bool star = false, bool wide = false,
                 QLabel** starOut = nullptr) {
    // A wide field needs a row of its own, so a half-filled row is left as it is and the next one
    // is used.
    if (wide && p.col != 0) {
        ++p.row;
        p.col = 0;
    }
    auto* box = new QWidget(p.panel);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addStretch();
    auto* s = new QLabel(QStringLiteral("*"), box);
    s->setStyleSheet(QStringLiteral("color: #E02020;"));
    s->setVisible(star);
    h->addWidget(s);
    auto* label = new QLabel(QString::fromUtf8(caption), box);
    h->addWidget(label);
    // Hands out the star itself for callers that switch it on and off later, such as the one
    // beside the disability number.
    if (starOut) *starOut = s;
    // The first pair starts at grid column 0, the second at 3: with col 1 the caption goes into
    // column 3 and the field into column 4.
    const int c = p.col * 3;
    p.grid->addWidget(box, p.row, c);
    if (wide) {
        // col is 0 here, so the field covers columns 1 to 4 and ends level with the second field
        // of the other rows.
        p.grid->addWidget(field, p.row, c + 1, 1, 4);
        ++p.row;
        return label;
    }
    p.grid->addWidget(field, p.row, c + 1);
    // After the second pair the place moves to the start of the next row.
    if (++p.col == 2) {
        p.col = 0;
        ++p.row;
    }
    return label;
}

// Creates a control under its object name. The name matters beyond display: the exit checks cut
// off its first six characters to get the property, so a renamed edit, combo or date box would be
// verified as something else.
template <class T>
T* Named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setMinimumHeight(26);
    return w;
}

viewfw::TITSEdit* Edit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* e = Named<viewfw::TITSEdit>(parent, name);
    e->SetTabOnEnter(false);
    // A length of 0 means no limit is set, and the control keeps its default.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

viewfw::TITSComboBox* Combo(QWidget* parent, const char* name) {
    auto* c = Named<viewfw::TITSComboBox>(parent, name);
    c->SetStyle(viewfw::csDropDownList);
    c->SetTabOnEnter(false);
    return c;
}

viewfw::TgsLumaskinDateEdit* DateEdit(QWidget* parent, const char* name, std::vector<viewfw::TgsLumaskinDateEdit*>& all) {
    auto* d = Named<viewfw::TgsLumaskinDateEdit>(parent, name);
    d->SetDateFmt(QStringLiteral("yyyy-MM-dd"));
    // Registration is part of creation, because HookControlEvents and ControlValues reach the date
    // boxes through this list alone.
    all.push_back(d);
    return d;
}

// Selects the entry with that text, else the first entry.
void SelectOrFirst(viewfw::TITSComboBox* combo, const QString& text) {
    // A text that is not found gives -1 and selects entry 0: the prompt in lists that lead with
    // it, the first real entry in the others. An empty list gets -1, no selection.
    const int i = combo->findText(text);
    combo->setCurrentIndex(i >= 0 ? i : (combo->count() > 0 ? 0 : -1));
}

void ShowDate(viewfw::TgsLumaskinDateEdit* edit, double day) {
    edit->SetDate(ToQDate(day));
    // The empty date is shown as an empty text, which ReadDate turns back into the empty date, so
    // a date nobody entered survives showing and reading.
    if (IsEmptyDate(day)) edit->SetText(QString());
}

// The date a box holds: a text emptied by hand is the empty date, whatever
// the calendar still shows.
double ReadDate(viewfw::TgsLumaskinDateEdit* edit) {
    if (edit->Text().trimmed().isEmpty()) return FromQDate(viewfw::MinDate());
    return FromQDate(edit->Date());
}

std::string YesNoText(bool yes) {
    // The words come from the dictionary that GetDataFromView later uses to parse them, so the
    // lists and the parser agree.
    auto sifu = svcbase::GetSIFUCodeDict();
    std::string t;
    if (yes) sifu->GetYesText(t);
    else sifu->GetNoText(t);
    return t;
}

void Fill(viewfw::TITSComboBox* combo, const QStringList& items, bool prompt) {
    // Cleared first because FillLists runs again when the kind changes; the entries would double
    // otherwise.
    combo->clear();
    if (prompt) combo->addItem(kPrompt);
    combo->addItems(items);
}

// The prompt line leads the list: choosing it clears the box's choice.
void Fill(viewfw::TIntelligentSearch* box, const QStringList& items) {
    box->ClearItems();
    box->AddItem(kPrompt, nullptr);
    for (const auto& item : items) box->AddItem(item, nullptr);
    box->SetDefaultText(kPrompt);
}

// Names of the identity types with these codes, in this order.
QStringList ZZLXNames(std::initializer_list<const char*> codes) {
    auto dict = svcbase::GetZZLXCodeDict();
    // A code without a name in the dictionary is left out, so the list can be shorter than the
    // codes given.
    QStringList out;
    for (const char* code : codes)
        if (auto name = dict->GetNameByCode(code)) out << Q(*name);
    return out;
}

}  // namespace

TfrmNsrEditView::TfrmNsrEditView(int mode, svc::INsrItem* source, bool foreign)
    : viewfw::Tfrm_DKDJCustomDlg(nullptr), mode_(mode), foreign_(foreign) {
    svcbase::MethodTrace trace("TfrmNsrEditView.FormCreate");
    setObjectName(QStringLiteral("frmNsrEditView"));
    SetClientSize(860, 600);
    RealignBody();
    manager_ = nsraccess::TaxNsrManager();
    // The constructor can throw; ShowNsrEditView catches it, records it and answers 0.
    if (!manager_) throw std::runtime_error("创建纳税人管理接口失败！");
    // The form edits this separate item. The caller's source is only written by DoSave, after the
    // save succeeded.
    item_ = manager_->NewNsrItem();
    if (mode_ != 0 && source) item_->AssignFrom(source);
    // source_ stays null for an added person even if a source was passed, and the code that
    // compares old and new values tests for that.
    source_ = svc::Ref<svc::INsrItem>(mode_ != 0 ? source : nullptr);
    hints_ = std::make_unique<viewfw::TGSDKDJHintMgr>();
    BuildControls();
    tmrSetData = new QTimer(this);
    tmrSetData->setObjectName(QStringLiteral("tmrSetData"));
    // The timer fires once, 100 ms after FormShow starts it, so the data is filled in after the
    // show event has been handled.
    tmrSetData->setInterval(100);
    tmrSetData->setSingleShot(true);
    connect(tmrSetData, &QTimer::timeout, this, [this] { tmrSetDataTimer(); });
    SetTabOrder(pnlJBXX);
    SetTabOrder(pnlLXFS);
    SetTabOrder(pnlRZSGXX);
}

TfrmNsrEditView::~TfrmNsrEditView() = default;

// Creates the controls of both kinds at once. InitView only shows and hides panels, so a change of
// kind keeps these objects and their events. Creation order counts as well: DoCheckViewData and
// ShowFirstWrongField follow it, and it decides which wrong field is named first.
void TfrmNsrEditView::BuildControls() {
    auto* client = new QVBoxLayout(pnlDlgClient);
    client->setContentsMargins(0, 0, 0, 0);
    pnlRYXX = new QScrollArea(pnlDlgClient);
    pnlRYXX->setObjectName(QStringLiteral("pnlRYXX"));
    pnlRYXX->setWidgetResizable(true);
    pnlRYXX->setFrameShape(QFrame::NoFrame);
    scrlbarRYXX = pnlRYXX->verticalScrollBar();
    scrlbarRYXX->setObjectName(QStringLiteral("scrlbarRYXX"));
    client->addWidget(pnlRYXX);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pnlRYXXBody"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    pnlRYXX->setWidget(body);
    // Wheel turns over the viewport go to eventFilter, which hands them to FormMouseWheel.
    pnlRYXX->viewport()->installEventFilter(this);

    // 基本信息
    PanelGrid jb = NewPanel(body, v, "pnlJBXX", "基本信息");
    pnlJBXX = jb.panel;
    {
        auto* status = new QWidget(pnlJBXX);
        auto* h = new QHBoxLayout(status);
        h->setContentsMargins(0, 0, 0, 0);
        btnZC = Named<viewfw::TITSRadioButton>(status, "btnZC");
        btnZC->setText(QStringLiteral("正常"));
        btnFZC = Named<viewfw::TITSRadioButton>(status, "btnFZC");
        btnFZC->setText(QStringLiteral("非正常"));
        h->addWidget(btnZC);
        h->addWidget(btnFZC);
        h->addStretch();
        AddField(jb, "人员状态：", status, true);
        lblChange = new QLabel(QStringLiteral("修改为境外人员"), pnlJBXX);
        lblChange->setObjectName(QStringLiteral("lblChange"));
        lblChange->setStyleSheet(QStringLiteral("color: #2084B7; text-decoration: underline;"));
        lblChange->setCursor(Qt::PointingHandCursor);
        // Hidden until cbbEdtZZLXChange finds an identity type that allows the change of kind.
        lblChange->hide();
        // A QLabel has no click signal, so the mouse release is caught in eventFilter.
        lblChange->installEventFilter(this);
        AddField(jb, "", lblChange);
    }
    {
        // Both name boxes share one grid cell. InitView narrows the first from 200 to 70 to make
        // room when the second one is shown.
        auto* names = new QWidget(pnlJBXX);
        auto* h = new QHBoxLayout(names);
        h->setContentsMargins(0, 0, 0, 0);
        edtEdtXM = Edit(names, "edtEdtXM", 74);
        h->addWidget(edtEdtXM);
        lblZWXMStar = new QLabel(QStringLiteral("*"), names);
        lblZWXMStar->setStyleSheet(QStringLiteral("color: #E02020;"));
        lblZWXM = new QLabel(QStringLiteral("中文名："), names);
        lblZWXM->setObjectName(QStringLiteral("lblZWXM"));
        edtEdtXMZW = Edit(names, "edtEdtXMZW", 74);
        h->addWidget(lblZWXMStar);
        h->addWidget(lblZWXM);
        h->addWidget(edtEdtXMZW);
        lblXM = AddField(jb, "姓名：", names, true, false, &lblXMStar);
        lblXM->setObjectName(QStringLiteral("lblXM"));
    }
    cbbEdtGJ = Named<viewfw::TIntelligentSearch>(pnlJBXX, "cbbEdtGJ");
    // The tag is the property OnSearchCompleteSelect verifies, so it has to match the item's
    // property name.
    cbbEdtGJ->SetExtraTag("GJ");
    AddField(jb, "国籍(地区)：", cbbEdtGJ, true);
    cbbEdtZZLX = Combo(pnlJBXX, "cbbEdtZZLX");
    AddField(jb, "证照类型：", cbbEdtZZLX, true);
    edtEdtZZHM = Edit(pnlJBXX, "edtEdtZZHM", 20);
    AddField(jb, "证照号码：", edtEdtZZHM, true);
    cbbEdtXB = Combo(pnlJBXX, "cbbEdtXB");
    lblXB = AddField(jb, "性别：", cbbEdtXB, true);
    lblXB->setObjectName(QStringLiteral("lblXB"));
    dtpEdtCSNY = DateEdit(pnlJBXX, "dtpEdtCSNY", dates_);
    AddField(jb, "出生年月：", dtpEdtCSNY, true);
    cbbEdtXL = Combo(pnlJBXX, "cbbEdtXL");
    AddField(jb, "学历：", cbbEdtXL);
    vlcZY = Named<viewfw::TVertListControl>(pnlJBXX, "vlcZY");
    vlcZY->SetExtraTag("ZY");
    AddField(jb, "职业：", vlcZY);
    edtEdtNSRSBH = Edit(pnlJBXX, "edtEdtNSRSBH");
    // Shown only: the clerk cannot type here, and GetDataFromView writes the same text back.
    edtEdtNSRSBH->setEnabled(false);
    AddField(jb, "纳税人识别号：", edtEdtNSRSBH);
    {
        auto* flags = new QWidget(pnlJBXX);
        auto* h = new QHBoxLayout(flags);
        h->setContentsMargins(0, 0, 0, 0);
        chbEdtSFCJ = Named<viewfw::TITSCheckBox>(flags, "chbEdtSFCJ");
        chbEdtSFCJ->setText(QStringLiteral("残疾"));
        chbEdtSFLS = Named<viewfw::TITSCheckBox>(flags, "chbEdtSFLS");
        chbEdtSFLS->setText(QStringLiteral("烈属"));
        chbEdtSFGL = Named<viewfw::TITSCheckBox>(flags, "chbEdtSFGL");
        chbEdtSFGL->setText(QStringLiteral("孤老"));
        h->addWidget(chbEdtSFCJ);
        h->addWidget(chbEdtSFLS);
        h->addWidget(chbEdtSFGL);
        h->addStretch();
        AddField(jb, "", flags);
    }
    edtEdtCJZH = Edit(pnlJBXX, "edtEdtCJZH");
    // The star starts hidden and follows the 残疾 box, both when the box is clicked and when data is
    // shown.
    AddField(jb, "残疾证号：", edtEdtCJZH, false, false, &lblCJZHStar);
    edtEdtLSZH = Edit(pnlJBXX, "edtEdtLSZH");
    AddField(jb, "烈属证号：", edtEdtLSZH);
    edtEdtBZ = Edit(pnlJBXX, "edtEdtBZ", 250);
    AddField(jb, "备注：", edtEdtBZ, false, true);

    // 联系方式
    PanelGrid lx = NewPanel(body, v, "pnlLXFS", "联系方式");
    pnlLXFS = lx.panel;
    vlcLXDZ = Named<viewfw::TVertListControl>(pnlLXFS, "vlcLXDZ");
    AddField(lx, "经常居住地：", vlcLXDZ);
    edtEdtLXDZ = Edit(pnlLXFS, "edtEdtLXDZ", 80);
    AddField(lx, "", edtEdtLXDZ);
    vlcHJDZ = Named<viewfw::TVertListControl>(pnlLXFS, "vlcHJDZ");
    AddField(lx, "户籍地址：", vlcHJDZ);
    // An edit in spite of its prefix. The prefix still has six characters, so the exit check gets
    // HJSZD_XXDZ.
    cbbEdtHJSZD_XXDZ = Edit(pnlLXFS, "cbbEdtHJSZD_XXDZ", 80);
    AddField(lx, "", cbbEdtHJSZD_XXDZ);
    edtEdtLXDH = Edit(pnlLXFS, "edtEdtLXDH", 11);
    // lbl_DH is the star beside the caption, not the caption; InitView shows it when the
    // configuration asks for the phone number to be checked.
    AddField(lx, "手机号码：", edtEdtLXDH, true, false, &lbl_DH);
    lbl_DH->setObjectName(QStringLiteral("lbl_DH"));
    edtEdtDZYX = Edit(pnlLXFS, "edtEdtDZYX", 100);
    AddField(lx, "电子邮箱：", edtEdtDZYX);
    cbbEdtKHYH = Named<viewfw::TIntelligentSearch>(pnlLXFS, "cbbEdtKHYH");
    cbbEdtKHYH->SetExtraTag("KHYH");
    AddField(lx, "开户银行：", cbbEdtKHYH);
    edtEdtYHZH = Edit(pnlLXFS, "edtEdtYHZH");
    AddField(lx, "银行账号：", edtEdtYHZH);

    // 任职受雇信息
    PanelGrid rz = NewPanel(body, v, "pnlRZSGXX", "任职受雇信息");
    pnlRZSGXX = rz.panel;
    dtpEdtRZRQ = DateEdit(pnlRZSGXX, "dtpEdtRZRQ", dates_);
    AddField(rz, "任职受雇日期：", dtpEdtRZRQ);
    dtpEdtLZRQ = DateEdit(pnlRZSGXX, "dtpEdtLZRQ", dates_);
    AddField(rz, "离职日期：", dtpEdtLZRQ);
    cbbEdtSFGY = Combo(pnlRZSGXX, "cbbEdtSFGY");
    AddField(rz, "是否雇员：", cbbEdtSFGY, true);
    cbbEdtSFTDHY = Combo(pnlRZSGXX, "cbbEdtSFTDHY");
    AddField(rz, "是否特定行业：", cbbEdtSFTDHY);
    cbbEdtSFGD = Combo(pnlRZSGXX, "cbbEdtSFGD");
    AddField(rz, "是否股东、投资者：", cbbEdtSFGD);
    cbbEdtSFTSTZR = Combo(pnlRZSGXX, "cbbEdtSFTSTZR");
    AddField(rz, "是否天使投资个人：", cbbEdtSFTSTZR);
    edtEdtGSGBZE = Edit(pnlRZSGXX, "edtEdtGSGBZE");
    // Filled from the agent by FillLists and not read back into the item.
    edtEdtGSGBZE->setEnabled(false);
    AddField(rz, "公司股本总额：", edtEdtGSGBZE);
    edtEdtGRGBZE = Edit(pnlRZSGXX, "edtEdtGRGBZE");
    AddField(rz, "个人投资总额：", edtEdtGRGBZE);
    edtEdtGH = Edit(pnlRZSGXX, "edtEdtGH");
    AddField(rz, "工号：", edtEdtGH);

    // 境内无住所信息
    PanelGrid wz = NewPanel(body, v, "pnlJNWZSXX", "境内无住所信息");
    pnlJNWZSXX = wz.panel;
    cbbEdtSFWZS = Combo(pnlJNWZSXX, "cbbEdtSFWZS");
    AddField(wz, "境内有无住所：", cbbEdtSFWZS, true);
    cbbEdtCSD = Named<viewfw::TIntelligentSearch>(pnlJNWZSXX, "cbbEdtCSD");
    cbbEdtCSD->SetExtraTag("CSD");
    AddField(wz, "出生地：", cbbEdtCSD);
    edtEdtJWNSRSBH = Edit(pnlJNWZSXX, "edtEdtJWNSRSBH");
    AddField(wz, "境外纳税人识别号：", edtEdtJWNSRSBH);
    dtpEdtSCRJSJ = DateEdit(pnlJNWZSXX, "dtpEdtSCRJSJ", dates_);
    AddField(wz, "首次入境时间：", dtpEdtSCRJSJ);
    dtpEdtLHSJ = DateEdit(pnlJNWZSXX, "dtpEdtLHSJ", dates_);
    AddField(wz, "来华时间：", dtpEdtLHSJ);
    dtpEdtYJLJSJ = DateEdit(pnlJNWZSXX, "dtpEdtYJLJSJ", dates_);
    AddField(wz, "预计离境时间：", dtpEdtYJLJSJ);
    edtEdtYJLJDD = Edit(pnlJNWZSXX, "edtEdtYJLJDD");
    AddField(wz, "预计离境地点：", edtEdtYJLJDD);
    // Five characters allow at most 99999, which fits the int it is converted to.
    edtEdtRZQX = Edit(pnlJNWZSXX, "edtEdtRZQX", 5);
    AddField(wz, "任职期限（天）：", edtEdtRZQX);
    cbbEdtJNZW = Combo(pnlJNWZSXX, "cbbEdtJNZW");
    AddField(wz, "境内职务：", cbbEdtJNZW);
    cbbEdtJWZW = Combo(pnlJNWZSXX, "cbbEdtJWZW");
    AddField(wz, "境外职务：", cbbEdtJWZW);
    cbbEdtZFD = Combo(pnlJNWZSXX, "cbbEdtZFD");
    AddField(wz, "支付地：", cbbEdtZFD);
    cbbEdtJWZFDGJ = Named<viewfw::TIntelligentSearch>(pnlJNWZSXX, "cbbEdtJWZFDGJ");
    cbbEdtJWZFDGJ->SetExtraTag("JWZFDGJ");
    AddField(wz, "境外支付地(国别/地区)：", cbbEdtJWZFDGJ);

    PanelGrid jn = NewPanel(body, v, "pnlJNRZSGXX", "境内任职受雇信息");
    pnlJNRZSGXX = jn.panel;
    // The assignment inside the call stores the member and passes the same pointer on to the grid.
    AddField(jn, "单位名称：", edtEdtJNRZDWMC = Edit(pnlJNRZSGXX, "edtEdtJNRZDWMC"));
    AddField(jn, "单位地址：", edtEdtJNRZDWDZ = Edit(pnlJNRZSGXX, "edtEdtJNRZDWDZ"));
    AddField(jn, "扣缴义务人编码：", edtEdtJNRZKJYWRBM = Edit(pnlJNRZSGXX, "edtEdtJNRZKJYWRBM"));
    AddField(jn, "邮政编码：", edtEdtJNRZYZBM = Edit(pnlJNRZSGXX, "edtEdtJNRZYZBM"));
    PanelGrid sp = NewPanel(body, v, "pnlJNSPQYXX", "境内受聘签约信息");
    pnlJNSPQYXX = sp.panel;
    AddField(sp, "单位名称：", edtEdtJNSPDWMC = Edit(pnlJNSPQYXX, "edtEdtJNSPDWMC"));
    AddField(sp, "单位地址：", edtEdtJNSPDWDZ = Edit(pnlJNSPQYXX, "edtEdtJNSPDWDZ"));
    AddField(sp, "扣缴义务人编码：", edtEdtJNSPKJYWRBM = Edit(pnlJNSPQYXX, "edtEdtJNSPKJYWRBM"));
    AddField(sp, "邮政编码：", edtEdtJNSPYZBM = Edit(pnlJNSPQYXX, "edtEdtJNSPYZBM"));
    PanelGrid pq = NewPanel(body, v, "pnlJWPQDWXX", "境外派遣单位信息");
    pnlJWPQDWXX = pq.panel;
    AddField(pq, "单位名称：", edtEdtJWPQDWMC = Edit(pnlJWPQDWXX, "edtEdtJWPQDWMC"));
    AddField(pq, "单位地址：", edtEdtJWPQDWDZ = Edit(pnlJWPQDWXX, "edtEdtJWPQDWDZ"));
    PanelGrid jw = NewPanel(body, v, "pnlJWXX", "境外信息");
    pnlJWXX = jw.panel;
    AddField(jw, "境外支付方名称：", edtEdtJWZFFMC = Edit(pnlJWXX, "edtEdtJWZFFMC"));
    AddField(jw, "境外联系地址：", edtEdtJWZFFDZ = Edit(pnlJWXX, "edtEdtJWZFFDZ"));
    AddField(jw, "邮政编码：", edtEdtJWZFFYZBM = Edit(pnlJWXX, "edtEdtJWZFFYZBM"));

    PanelGrid zj = NewPanel(body, v, "pnlZJXX", "证件信息");
    pnlZJXX = zj.panel;
    // Must follow NewPanel for pnlZJXX, whose grid layout it casts and extends.
    BuildCertificatePanel();
    v->addStretch();

    btnSave = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(660, 11, 80, 30);
    btnCancel = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->setGeometry(750, 11, 80, 30);

    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    // close ends in reject, so cancelling asks about unsaved changes, while the save button goes
    // straight to DoSave.
    btnCancel->OnClick = [this](QObject*) { close(); };
    connect(btnZC, &QRadioButton::clicked, this, [this] { btnZCClick(); });
    connect(btnFZC, &QRadioButton::clicked, this, [this] { btnFZCClick(); });
    chbEdtSFCJ->OnClick = [this](QObject*) { chbEdtSFCJClick(); };
    chbEdtSFLS->OnClick = [this](QObject*) { chbEdtSFLSClick(); };
    // activated and clicked fire for the clerk's action, not for a change made in code. That is
    // why SetDataToView calls the matching handlers itself.
    connect(cbbEdtZZLX, &QComboBox::activated, this, [this] { cbbEdtZZLXChange(); });
    connect(cbbEdtSFGD, &QComboBox::activated, this, [this] { cbbEdtSFGDChange(); });
    connect(cbbEdtZFD, &QComboBox::activated, this, [this] { cbbEdtZFDChange(); });
    connect(cbbEdtSFWZS, &QComboBox::activated, this, [this] { cbbEdtSFWZSChange(); });
    edtEdtRZQX->OnKeyPress = [](QObject*, QChar& key) {
        // The key is passed by reference, and a null character in its place drops the keystroke.
        if (!RZQXKeyAllowed(key)) key = QChar();
    };
    for (auto* e : {edtEdtJNRZYZBM, edtEdtJWZFFYZBM, edtEdtJNSPYZBM})
        e->OnKeyPress = [](QObject*, QChar& key) {
            if (!PostcodeKeyAllowed(key)) key = QChar();
        };
}

bool TfrmNsrEditView::RZQXKeyAllowed(QChar key) {
    const ushort c = key.unicode();
    return (c >= '0' && c <= '9') || c == 8 || c == 13 || c == 3;   // digits, backspace, Enter, Ctrl+C
}

bool TfrmNsrEditView::PostcodeKeyAllowed(QChar key) { return RZQXKeyAllowed(key) || key.unicode() == 22; }   // and Ctrl+V

void TfrmNsrEditView::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // dataShown_ is set once the timer has shown the data. A later show event, such as after the
    // window was hidden, therefore does not load the item over what the clerk has typed.
    if (!dataShown_) FormShow();
}

void TfrmNsrEditView::FormShow() {
    svcbase::MethodTrace trace("TfrmNsrEditView.FormShow");
    try {
        viewfw::Tfrm_DKDJCustomDlg::FormShow();
        // The layout comes first and the lists second, since both depend on foreign_. The timer
        // starts last because SetDataToView picks its entries from the filled lists.
        InitView();
        DoFormControlsInit();
        tmrSetData->start();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrEditView::InitView() {
    svcbase::MethodTrace trace("TfrmNsrEditView.InitView");
    try {
        scrlbarRYXX->setValue(0);
        // The link offers the other kind, not the current one.
        lblChange->setText(foreign_ ? QStringLiteral("修改为境内人员") : QStringLiteral("修改为境外人员"));
        // The domestic layout first.
        edtEdtXM->setFixedWidth(200);
        lblXM->setText(QStringLiteral("姓名："));
        lblZWXMStar->hide();
        lblZWXM->hide();
        edtEdtXMZW->hide();
        // Everything belonging to a foreign person is hidden first and shown again below as
        // needed. This resets the form when a foreign person is changed to a domestic one.
        for (QWidget* p : {pnlZJXX, pnlJWXX, pnlJWPQDWXX, pnlJNSPQYXX, pnlJNRZSGXX, pnlJNWZSXX}) p->hide();
        auto config = globalvars::GetSysConfig();
        if (foreign_) {
            lblZWXMStar->show();
            lblZWXM->show();
            edtEdtXMZW->show();
            lblXM->setText(QStringLiteral("英文名："));
            edtEdtXM->setFixedWidth(70);
            pnlJNWZSXX->show();
            // The extra panels and the certificate panel exclude each other: with both switches
            // on, only the extra panels appear.
            if (config->GetSupportForeignExtraInfo()) {
                for (QWidget* p : {pnlJNRZSGXX, pnlJNSPQYXX, pnlJWPQDWXX, pnlJWXX}) p->show();
            } else if (config->GetIsCqwjr()) {
                pnlZJXX->show();
            }
        }
        // Either of the two phone check switches is enough to mark the field as required.
        lbl_DH->setVisible(config->GetCheckLXDH() || config->GetOnlyCheckGYLXDH());
        hints_->ExchangeControls("", this, true);
        const QString title = foreign_ ? QStringLiteral("境外人员信息") : QStringLiteral("境内人员信息");
        setWindowTitle(title);
        SetSysTitle(title);
        pnlJBXX->setFocus();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrEditView::DoFormControlsInit() {
    svcbase::MethodTrace trace("TfrmNsrEditView.DoFormControlsInit");
    try {
        FillLists();
        // Loaded whenever the switch is on, also for a domestic person,
        // whose panel stays hidden.
        LoadCertificates();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrEditView::FillLists() {
    Fill(cbbEdtXB, ListLines(svcbase::GetNSRXBCodeDict()->GetNameList()), false);
    cbbEdtXB->setCurrentIndex(0);
    // Yes is entry 0 and no is entry 1, so the indexes below start the employee question at yes
    // and the other three at no.
    const QStringList yesNo{Q(YesNoText(true)), Q(YesNoText(false))};
    Fill(cbbEdtSFGD, yesNo, false);
    cbbEdtSFGD->setCurrentIndex(1);
    Fill(cbbEdtSFGY, yesNo, false);
    cbbEdtSFGY->setCurrentIndex(0);
    Fill(cbbEdtSFTDHY, yesNo, false);
    cbbEdtSFTDHY->setCurrentIndex(1);
    Fill(cbbEdtSFTSTZR, yesNo, false);
    cbbEdtSFTSTZR->setCurrentIndex(1);
    vlcZY->DefaultText = kPrompt;
    Fill(cbbEdtXL, ListLines(svcbase::GetXELICodeDict()->GetNameList()), true);
    cbbEdtXL->setCurrentIndex(0);
    vlcLXDZ->DefaultText = kPrompt;
    vlcHJDZ->DefaultText = kPrompt;
    Fill(cbbEdtKHYH, ListLines(svcbase::GetBanksCodeDict()->GetNameList()));
    auto gjdq = svcbase::GetGJDQCodeDict();
    // Only the lists the current kind uses are filled. lblChangeClick runs this again after the
    // kind has changed, so the identity types match the new kind.
    if (foreign_) {
        const QStringList countries = ListLines(gjdq->GetShortNameList());
        for (auto* box : {cbbEdtGJ, cbbEdtJWZFDGJ, cbbEdtCSD}) Fill(box, countries);
        // The names appear in the order of these codes, after the prompt at index 0.
        Fill(cbbEdtZZLX, ZZLXNames({"208", "227", "210", "213", "219", "221", "220", "233"}), true);
        cbbEdtZZLX->setCurrentIndex(0);
        const QStringList posts = ListLines(svcbase::GetZIWUCodeDict()->GetNameList());
        Fill(cbbEdtJNZW, posts, true);
        Fill(cbbEdtJWZW, posts, true);
        cbbEdtJNZW->setCurrentIndex(0);
        cbbEdtJWZW->setCurrentIndex(0);
        Fill(cbbEdtZFD, ListLines(svcbase::GetZIFDCodeDict()->GetNameList()), false);
        cbbEdtZFD->setCurrentIndex(0);
        Fill(cbbEdtSFWZS, ListLines(svcbase::GetJNYWZSCodeDict()->GetNameList()), true);
        cbbEdtSFWZS->setCurrentIndex(0);
    } else {
        // A domestic person gets China as the fixed text of the nationality box, with no list to
        // fill.
        cbbEdtGJ->SetText(Q(gjdq->GetChinaShortName()));
        Fill(cbbEdtZZLX, ZZLXNames({"10", "30", "40", "227", "203"}), true);
        // The identity card is the preset type; if its name is missing from the list, the prompt
        // is selected.
        SelectOrFirst(cbbEdtZZLX, Q(svcbase::GetZZLXCodeDict()->GetSFZName()));
    }
    if (auto agent = globalvars::GetKjywrInfo())
        edtEdtGSGBZE->setText(Q(agent->GetGSGBZE().ToString(2)));
}

void TfrmNsrEditView::tmrSetDataTimer() {
    tmrSetData->stop();
    SetDataToView();
    // Hooked after the data is in place, so that filling the boxes does not set off the field
    // checks.
    HookControlEvents();
    dataShown_ = true;
    // The clerk starts typing in the first field that takes input.
    for (QWidget* w : {static_cast<QWidget*>(edtEdtXM), static_cast<QWidget*>(edtEdtXMZW), static_cast<QWidget*>(edtEdtLXDH)})
        if (w->isEnabled() && !w->isHidden()) {
            // The name may be locked and the Chinese name box is hidden for a domestic person, so
            // the first box that is enabled and not hidden gets the focus. If none is, the focus
            // stays where it was.
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
}

void TfrmNsrEditView::SetDataToView() {
    svcbase::MethodTrace trace("TfrmNsrEditView.SetDataToView");
    if (!item_) return;
    try {
        svc::INsrItem* it = item_.get();
        // The click handlers are used because they set status_ along with the buttons, and status_
        // is what GetDataFromView stores.
        if (it->GetNSRZT() != 0) btnFZCClick();
        else btnZCClick();
        auto zzlx = svcbase::GetZZLXCodeDict();
        auto gjdq = svcbase::GetGJDQCodeDict();
        edtEdtXM->setText(Q(it->GetPropTextByName("XM")));
        if (foreign_) {
            edtEdtXMZW->setText(Q(it->GetXMZW()));
            cbbEdtGJ->SetText(Q(gjdq->GetShortNameByCode(it->GetGJ()).value_or("")));
        }
        const QString typeName = Q(zzlx->GetNameByCode(it->GetZZLX()).value_or(""));
        SelectOrFirst(cbbEdtZZLX, typeName);
        // Selecting an entry in code does not fire activated, so the locks and the star that
        // depend on the type are applied here.
        cbbEdtZZLXChange();
        edtEdtZZHM->setText(Q(it->GetZZHM()));
        SelectOrFirst(cbbEdtXB, Q(svcbase::GetNSRXBCodeDict()->GetNameByCode(std::to_string(it->GetXB())).value_or("")));
        ShowDate(dtpEdtCSNY, it->GetCSNY());
        SelectOrFirst(cbbEdtXL, Q(svcbase::GetXELICodeDict()->GetNameByCode(it->GetXL()).value_or("")));
        const std::string zy = it->GetZY();
        if (!zy.empty()) {
            auto ziye = svcbase::GetZIYECodeDict();
            // The first character of the code is its category: a code 40100 would look up category
            // 4 for the first box and the full code for the second.
            const std::string category = zy.substr(0, 1);
            vlcZY->SetBox1Text(Q(ziye->GetNameByCode(category).value_or("")));
            vlcZY->SetBox2Text(Q(ziye->GetOccupationName(category, zy)));
        } else {
            vlcZY->ClearSelection();
        }
        edtEdtNSRSBH->setText(Q(it->GetNSRSBH()));
        {
            // The handlers are taken off while the boxes are ticked, as the clicks belong to the
            // clerk's changes and clear numbers. They go back on below, and the enabled states are
            // then set by hand.
            auto cj = std::exchange(chbEdtSFCJ->OnClick, nullptr);
            auto ls = std::exchange(chbEdtSFLS->OnClick, nullptr);
            chbEdtSFCJ->SetChecked(it->GetSFCJ());
            chbEdtSFLS->SetChecked(it->GetSFLS());
            chbEdtSFGL->SetChecked(it->GetSFGL());
            chbEdtSFCJ->OnClick = cj;
            chbEdtSFLS->OnClick = ls;
        }
        edtEdtCJZH->setEnabled(chbEdtSFCJ->Checked());
        lblCJZHStar->setVisible(chbEdtSFCJ->Checked());
        edtEdtLSZH->setEnabled(chbEdtSFLS->Checked());
        edtEdtCJZH->setText(Q(it->GetCJZH()));
        edtEdtLSZH->setText(Q(it->GetLSZH()));
        edtEdtBZ->setText(Q(it->GetNSRBZ()));
        auto jzdz = svcbase::GetJZDZCodeDict();
        // Shows one address from its four codes. A lookup at a lower level needs the codes above
        // it, so an empty province leaves the whole box cleared; a code without a name shows as an
        // empty level.
        auto showAddress = [&](viewfw::TVertListControl* box, const std::string& p, const std::string& c,
                               const std::string& d, const std::string& s) {
            box->ClearSelection();
            if (p.empty()) return;
            box->SetBox1Text(Q(jzdz->GetProvinceNameByCode(p).value_or("")));
            if (!c.empty()) box->SetBox2Text(Q(jzdz->GetCityNameByCode(p, c).value_or("")));
            if (!d.empty()) box->SetBox3Text(Q(jzdz->GetCountyNameByCode(p, c, d).value_or("")));
            if (!s.empty()) box->SetBox4Text(Q(jzdz->GetStreetNameByCode(p, c, d, s).value_or("")));
        };
        showAddress(vlcLXDZ, it->GetLXDZ_SHENG(), it->GetLXDZ_SHI(), it->GetLXDZ_QX(), it->GetLXDZ_JD());
        edtEdtLXDZ->setText(Q(it->GetLXDZ()));
        showAddress(vlcHJDZ, it->GetHJSZD_SHENG(), it->GetHJSZD_SHI(), it->GetHJSZD_QX(), it->GetHJSZD_JD());
        cbbEdtHJSZD_XXDZ->setText(Q(it->GetHJSZD_XXDZ()));
        edtEdtLXDH->setText(Q(it->GetLXDH()));
        edtEdtDZYX->setText(Q(it->GetDZYX()));
        cbbEdtKHYH->SetText(Q(svcbase::GetBanksCodeDict()->GetNameByCode(it->GetKHYH()).value_or("")));
        edtEdtYHZH->setText(Q(it->GetYHZH()));
        ShowDate(dtpEdtRZRQ, it->GetRZSGRQ());
        ShowDate(dtpEdtLZRQ, it->GetLZRQ());
        cbbEdtSFGY->SetText(Q(YesNoText(it->GetSFGY())));
        cbbEdtSFTDHY->SetText(Q(YesNoText(it->GetSFTDHY())));
        cbbEdtSFGD->SetText(Q(YesNoText(it->GetSFGD())));
        // Fills the two fields that depend on this answer, SFTSTZR and GRGBZE, from item_.
        cbbEdtSFGDChange();
        edtEdtGH->setText(Q(it->GetGH()));
        // isHidden tells whether the panel itself was hidden by InitView, whatever the state of
        // the window around it.
        if (!pnlJNWZSXX->isHidden()) {
            cbbEdtCSD->SetText(Q(gjdq->GetShortNameByCode(it->GetCSD()).value_or("")));
            edtEdtJWNSRSBH->setText(Q(it->GetJWNSRSBH()));
            ShowDate(dtpEdtSCRJSJ, it->GetSCRJSJ());
            ShowDate(dtpEdtLHSJ, it->GetLHSJ());
            ShowDate(dtpEdtYJLJSJ, it->GetYJLJSJ());
            edtEdtYJLJDD->setText(Q(it->GetYJLJDD()));
            edtEdtRZQX->setText(QString::number(it->GetRZQX()));
            auto ziwu = svcbase::GetZIWUCodeDict();
            SelectOrFirst(cbbEdtJNZW, Q(ziwu->GetNameByCode(std::to_string(it->GetJNZW())).value_or("")));
            SelectOrFirst(cbbEdtJWZW, Q(ziwu->GetNameByCode(std::to_string(it->GetJWZW())).value_or("")));
            SelectOrFirst(cbbEdtZFD,
                          Q(svcbase::GetZIFDCodeDict()->GetNameByCode(std::to_string(it->GetZFD())).value_or("")));
            cbbEdtZFDChange();
            cbbEdtJWZFDGJ->SetText(Q(gjdq->GetShortNameByCode(it->GetJWZFDGJ()).value_or("")));
            SelectOrFirst(cbbEdtSFWZS, Q(svcbase::GetJNYWZSCodeDict()->GetNameByFlag(it->GetSFWZS())));
            // Comes after the panel's values: any answer but 无 clears and locks them, and an
            // earlier call would have its work overwritten.
            cbbEdtSFWZSChange();
        }
        for (const auto& [edit, prop] : ExtraFields())
            if (!edit->parentWidget()->isHidden()) edit->setText(Q(it->GetPropTextByName(prop)));

        // Locks of the identity verification.
        const int rzzt = it->GetRZZT();
        // State 0 leaves all four fields open. State 2 locks the name as well as type and number;
        // with state 3, for instance, the name can be edited while type and number are locked.
        edtEdtXM->setEnabled(rzzt != 2);
        cbbEdtZZLX->setEnabled(rzzt == 0);
        edtEdtZZHM->setEnabled(rzzt == 0);
        if (foreign_) cbbEdtGJ->setEnabled(rzzt == 0);
        // A person waiting for the authority's answer stays as it is.
        if (it->GetSBZT() == 1) {
            // Comes after the single locks so that it overrides them. The disabled button also
            // stops the Enter key, since keyPressEvent tests it.
            btnSave->setEnabled(false);
            SetControlEnable(pnlRYXX, false);
        }
        // Taken after all values and dependent fields are set, so closing an untouched form
        // compares equal and asks nothing.
        snapshot_ = ControlValues();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Writes the controls into item_, not into source_, and is run by the field checks as well as by
// the save. It must therefore be fit to run many times, also on a half-filled form: unknown names
// become empty codes or 0 and do not stop the read.
void TfrmNsrEditView::GetDataFromView() {
    svcbase::MethodTrace trace("TfrmNsrEditView.GetDataFromView");
    if (!item_) return;
    try {
        svc::INsrItem* it = item_.get();
        it->SetNSRZT(status_);
        it->SetXM(TrimmedS(edtEdtXM->text()));
        it->SetXMZW(TrimmedS(edtEdtXMZW->text()));
        auto gjdq = svcbase::GetGJDQCodeDict();
        // Turns the text of a country box into its code; a text the dictionary cannot match gives
        // an empty code.
        auto code = [&](const QString& text) { return gjdq->FindCode(TrimmedS(text)).value_or(""); };
        it->SetGJ(code(cbbEdtGJ->Text()));
        auto zzlx = svcbase::GetZZLXCodeDict();
        it->SetZZLX(zzlx->GetCodeByName(S(cbbEdtZZLX->Text())).value_or(""));
        it->SetZZHM(TrimmedS(edtEdtZZHM->text()));
        // No matching name falls back to "0", so atoi always gets a string.
        it->SetXB(std::atoi(svcbase::GetNSRXBCodeDict()->GetCodeByName(S(cbbEdtXB->Text())).value_or("0").c_str()));
        it->SetCSNY(ReadDate(dtpEdtCSNY));
        it->SetXL(svcbase::GetXELICodeDict()->GetCodeByName(TrimmedS(cbbEdtXL->Text())).value_or(""));
        it->SetZY(svcbase::GetZIYECodeDict()->GetOccupationCode(S(vlcZY->Box1Text()), S(vlcZY->Box2Text())));
        it->SetNSRSBH(TrimmedS(edtEdtNSRSBH->text()));
        it->SetSFCJ(chbEdtSFCJ->Checked());
        it->SetSFLS(chbEdtSFLS->Checked());
        it->SetSFGL(chbEdtSFGL->Checked());
        it->SetCJZH(TrimmedS(edtEdtCJZH->text()));
        it->SetLSZH(TrimmedS(edtEdtLSZH->text()));
        it->SetNSRBZ(TrimmedS(edtEdtBZ->text()));
        auto jzdz = svcbase::GetJZDZCodeDict();
        // The reverse of showAddress, from names to codes. Each level is looked up under the names
        // above it, since the same name can occur in different places. The setters are passed as
        // member pointers, so one lambda serves both addresses.
        auto readAddress = [&](viewfw::TVertListControl* box, auto setP, auto setC, auto setD, auto setS) {
            const std::string p = S(box->Box1Text()), c = S(box->Box2Text()), d = S(box->Box3Text()),
                              s = S(box->Box4Text());
            const std::string pc = jzdz->GetProvinceCodeByName(p).value_or("");
            const std::string cc = jzdz->GetCityCodeByName(p, c).value_or("");
            const std::string dc = jzdz->GetCountyCodeByName(p, c, d).value_or("");
            (it->*setP)(pc);
            (it->*setC)(cc);
            (it->*setD)(dc);
            (it->*setS)(jzdz->GetStreetCodeByName(p, c, d, s).value_or(""));
        };
        readAddress(vlcLXDZ, &svc::INsrItem::SetLXDZ_SHENG, &svc::INsrItem::SetLXDZ_SHI, &svc::INsrItem::SetLXDZ_QX,
                    &svc::INsrItem::SetLXDZ_JD);
        it->SetLXDZ(TrimmedS(edtEdtLXDZ->text()));
        readAddress(vlcHJDZ, &svc::INsrItem::SetHJSZD_SHENG, &svc::INsrItem::SetHJSZD_SHI,
                    &svc::INsrItem::SetHJSZD_QX, &svc::INsrItem::SetHJSZD_JD);
        it->SetHJSZD_XXDZ(TrimmedS(cbbEdtHJSZD_XXDZ->text()));
        it->SetLXDH(TrimmedS(edtEdtLXDH->text()));
        it->SetDZYX(TrimmedS(edtEdtDZYX->text()));
        it->SetKHYH(svcbase::GetBanksCodeDict()->GetCodeByName(TrimmedS(cbbEdtKHYH->Text())).value_or(""));
        it->SetYHZH(TrimmedS(edtEdtYHZH->text()));
        it->SetRZSGRQ(ReadDate(dtpEdtRZRQ));
        it->SetLZRQ(ReadDate(dtpEdtLZRQ));
        auto sifu = svcbase::GetSIFUCodeDict();
        it->SetSFGY(sifu->ParseYesNo(S(cbbEdtSFGY->Text())) == 1);
        it->SetSFTDHY(sifu->ParseYesNo(S(cbbEdtSFTDHY->Text())) == 1);
        it->SetSFGD(sifu->ParseYesNo(S(cbbEdtSFGD->Text())) == 1);
        const int angel = sifu->ParseYesNo(S(cbbEdtSFTSTZR->Text()));
        // Three states are kept: 1 for yes, 0 for no and -1 for a text that is neither.
        // cbbEdtSFGDChange reads the value back when the shareholder answer changes.
        it->SetSFTSTZR(angel == 1 ? 1 : angel == 0 ? 0 : -1);
        // An amount that cannot be parsed is stored as the default Currency value instead of
        // failing the read.
        it->SetGRGBZE(winsys::Currency::ParseOr(TrimmedS(edtEdtGRGBZE->text()), winsys::Currency()));
        it->SetGH(TrimmedS(edtEdtGH->text()));
        // With the panel hidden, its values in item_ are left alone and not overwritten from boxes
        // that were not filled.
        if (!pnlJNWZSXX->isHidden()) {
            it->SetCSD(code(cbbEdtCSD->Text()));
            it->SetJWNSRSBH(TrimmedS(edtEdtJWNSRSBH->text()));
            it->SetSCRJSJ(ReadDate(dtpEdtSCRJSJ));
            it->SetLHSJ(ReadDate(dtpEdtLHSJ));
            it->SetYJLJSJ(ReadDate(dtpEdtYJLJSJ));
            it->SetYJLJDD(TrimmedS(edtEdtYJLJDD->text()));
            bool ok = false;
            const int term = edtEdtRZQX->text().trimmed().toInt(&ok);
            // "30" is stored as 30; an empty box or one that is no number is stored as 0.
            it->SetRZQX(ok ? term : 0);
            auto ziwu = svcbase::GetZIWUCodeDict();
            it->SetJNZW(std::atoi(ziwu->GetCodeByName(S(cbbEdtJNZW->Text())).value_or("0").c_str()));
            it->SetJWZW(std::atoi(ziwu->GetCodeByName(S(cbbEdtJWZW->Text())).value_or("0").c_str()));
            it->SetZFD(std::atoi(svcbase::GetZIFDCodeDict()->GetCodeByName(S(cbbEdtZFD->Text())).value_or("0").c_str()));
            it->SetJWZFDGJ(code(cbbEdtJWZFDGJ->Text()));
            it->SetSFWZS(svcbase::GetJNYWZSCodeDict()->GetFlagByName(S(cbbEdtSFWZS->Text())));
        }
        for (const auto& [edit, prop] : ExtraFields())
            if (!edit->parentWidget()->isHidden()) it->SetPropTextByName(prop, S(edit->text()));

        // The kind follows the form, so after lblChangeClick the next read stores the new one.
        it->SetSFJWRY(foreign_);
        it->SetSBZT(0);
        // State 3 stands for the recorded name. Changing the name drops it to 0; changing only
        // other fields keeps it. Without a source_ there is nothing to compare with.
        if (it->GetRZZT() == 3 && source_ && it->GetXM() != source_->GetXM()) it->SetRZZT(0);
        it->SetSFCJLSGL(false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// One table of edits and property names serves both showing and reading, so a field added here is
// handled in both directions. Both loops test the edit's parent, so the edit must sit directly in
// the panel that InitView shows or hides.
std::vector<std::pair<viewfw::TITSEdit*, const char*>> TfrmNsrEditView::ExtraFields() const {
    return {{edtEdtJNRZDWMC, "JNRZDWMC"},       {edtEdtJNRZDWDZ, "JNRZDWDZ"}, {edtEdtJNRZKJYWRBM, "JNRZKJYWRBM"},
            {edtEdtJNRZYZBM, "JNRZYZBM"},       {edtEdtJNSPDWMC, "JNSPDWMC"}, {edtEdtJNSPDWDZ, "JNSPDWDZ"},
            {edtEdtJNSPKJYWRBM, "JNSPKJYWRBM"}, {edtEdtJNSPYZBM, "JNSPYZBM"}, {edtEdtJWPQDWMC, "JWPQDWMC"},
            {edtEdtJWPQDWDZ, "JWPQDWDZ"},       {edtEdtJWZFFMC, "JWZFFMC"},   {edtEdtJWZFFDZ, "JWZFFDZ"},
            {edtEdtJWZFFYZBM, "JWZFFYZBM"}};
}

// Joins the contents of the form into one string that is only compared with an earlier one. The
// date boxes and the status button are added by hand; a switch from 正常 to 非正常, for example, drops
// the "|ZC" at the end.
QString TfrmNsrEditView::ControlValues() {
    QString out = viewfw::GetControlValuesStr(pnlRYXX->widget());
    for (auto* d : dates_)
        if (!d->isHidden()) out += QLatin1Char('|') + d->Text();
    if (btnZC->isChecked()) out += QStringLiteral("|ZC");
    return out;
}

void TfrmNsrEditView::HookControlEvents() {
    svcbase::MethodTrace trace("TfrmNsrEditView.HookControlEvents");
    // The timer also fires after a change of kind. The controls are the same objects then, so one
    // round of hooks is enough.
    if (hooked_) return;
    hooked_ = true;
    auto ziye = svcbase::GetZIYECodeDict();
    // The lists of this box are fetched when the clerk opens them: the categories first, then the
    // occupations of the chosen category. The lambdas hold their own copy of the dictionary
    // reference.
    vlcZY->OnBlankClick = [ziye](QObject*, QString& list) { list = Q(ziye->GetNameList()); };
    vlcZY->OnListClick1 = [ziye](QObject*, const QString& category, QString& list) {
        list = Q(ziye->GetOccupations(S(category)));
    };
    auto jzdz = svcbase::GetJZDZCodeDict();
    for (auto* box : {vlcLXDZ, vlcHJDZ}) {
        box->OnBlankClick = [jzdz](QObject*, QString& list) { list = Q(jzdz->GetProvinceNameList()); };
        // Each click delivers the next level and gets the names chosen so far. A name without a
        // list below it gives an empty list.
        box->OnListClick1 = [jzdz](QObject*, const QString& p, QString& list) {
            list = Q(jzdz->GetCityNameList(S(p)).value_or(""));
        };
        box->OnListClick2 = [jzdz](QObject*, const QString& p, const QString& c, QString& list) {
            list = Q(jzdz->GetCountyNameList(S(p), S(c)).value_or(""));
        };
        box->OnListClick3 = [jzdz](QObject*, const QString& p, const QString& c, const QString& d, QString& list) {
            list = Q(jzdz->GetStreetNameList(S(p), S(c), S(d)).value_or(""));
        };
    }
    // findChildren also reaches controls in hidden panels, so those are ready when a change of
    // kind shows them.
    for (auto* e : pnlRYXX->widget()->findChildren<viewfw::TITSEdit*>())
        e->OnExit = [this](QObject* sender) { onITSEditExit(sender); };
    for (auto* s : pnlRYXX->widget()->findChildren<viewfw::TIntelligentSearch*>())
        s->OnCompleteSelect = [this](QObject* sender, void*) { OnSearchCompleteSelect(sender); };
    for (auto* d : dates_) d->OnExit = [this](QObject* sender) { OnDateEditExit(sender); };
    for (auto* c : pnlRYXX->widget()->findChildren<viewfw::TITSComboBox*>())
        c->OnExit = [this](QObject* sender) { OnComoBoxExit(sender); };
}

void TfrmNsrEditView::SetTabOrder(QWidget* container) {
    // Windowed children by top, then left, each followed by its own.
    std::vector<QWidget*> order;
    // A std::function, since a lambda held in auto could not call itself by name.
    std::function<void(QWidget*)> collect = [&](QWidget* parent) {
        std::vector<QWidget*> kids;
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) kids.push_back(w);
        // Positions are compared among siblings only. Children at (200,10), (0,40) and (0,10) come
        // out as (0,10), (200,10), (0,40).
        std::stable_sort(kids.begin(), kids.end(), [parent](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(parent, QPoint()), pb = b->mapTo(parent, QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        for (QWidget* w : kids) {
            // Containers that take no Tab focus are not listed themselves, but their children are
            // still collected in their place.
            if (w->focusPolicy() & Qt::TabFocus) order.push_back(w);
            collect(w);
        }
    };
    collect(container);
    // Links each control to the one before it; with fewer than two controls nothing changes.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfrmNsrEditView::SetControlEnable(QWidget* container, bool enabled) { SetControlEnable(container, enabled, true); }

void TfrmNsrEditView::SetControlEnable(QWidget* container, bool enabled, bool top) {
    // Panels stay enabled themselves, so their inputs can be switched one by one later.
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        // Counted as a panel: a name starting with pnl, a scroll bar, a scroll area, or a widget
        // with a layout that is neither a combo box nor a date box. Qt disables the children of a
        // disabled widget, so a locked panel would keep a single field from being opened again.
        // The scroll bar stays usable on a locked form.
        const bool isPanel = w->objectName().startsWith(QStringLiteral("pnl")) || qobject_cast<QScrollBar*>(w) ||
                             w->inherits("QScrollArea") || (w->layout() && !qobject_cast<QComboBox*>(w) &&
                                                              !qobject_cast<viewfw::TgsLumaskinDateEdit*>(w));
        if (!isPanel) w->setEnabled(enabled);
        SetControlEnable(w, enabled, false);
    }
    (void)top;
}

void TfrmNsrEditView::btnZCClick() {
    btnZC->setChecked(true);
    btnFZC->setChecked(false);
    // status_ is the value that is saved and that CheckDataBeforeUpload tests; the buttons only
    // show it, so the three are always set together.
    status_ = 0;
}

void TfrmNsrEditView::btnFZCClick() {
    btnFZC->setChecked(true);
    btnZC->setChecked(false);
    status_ = 1;
}

void TfrmNsrEditView::chbEdtSFCJClick() {
    const bool on = chbEdtSFCJ->Checked();
    edtEdtCJZH->setEnabled(on);
    lblCJZHStar->setVisible(on);
    // Unticking empties the number, so the next read stores none for a person no longer marked as
    // disabled.
    if (!on) edtEdtCJZH->clear();
}

void TfrmNsrEditView::chbEdtSFLSClick() {
    const bool on = chbEdtSFLS->Checked();
    edtEdtLSZH->setEnabled(on);
    // As with the disability number, a number without its tick is not kept; this field has no star
    // to switch.
    if (!on) edtEdtLSZH->clear();
}

void TfrmNsrEditView::cbbEdtZZLXChange() {
    const std::string code = svcbase::GetZZLXCodeDict()->GetCodeByName(S(cbbEdtZZLX->Text())).value_or("");
    // The star marks the Chinese name as required for a foreign person, except under the types 233
    // and 208. For a domestic person it stays hidden.
    lblZWXMStar->setVisible(foreign_ && code != "233" && code != "208");
    // The resident identity card gives sex and birth date.
    const bool card = code == "10";
    // With type 10 the two boxes are locked, because CheckField fills them from the number; typing
    // in them would be overwritten.
    cbbEdtXB->setEnabled(!card);
    dtpEdtCSNY->setEnabled(!card);
    // Type 227 is in the lists of both kinds, so it can be kept when the kind changes.
    lblChange->setVisible(code == "227");
}

void TfrmNsrEditView::cbbEdtSFGDChange() {
    // Any answer but 是 sets the angel investor answer to 否 and the amount to 0 and locks both, so
    // no old value is saved with a person who is not a shareholder.
    if (cbbEdtSFGD->Text() != QStringLiteral("是")) {
        cbbEdtSFTSTZR->SetText(QStringLiteral("否"));
        edtEdtGRGBZE->setText(QStringLiteral("0"));
        cbbEdtSFTSTZR->setEnabled(false);
        edtEdtGRGBZE->setEnabled(false);
        return;
    }
    cbbEdtSFTSTZR->setEnabled(true);
    edtEdtGRGBZE->setEnabled(true);
    const int angel = item_ ? item_->GetSFTSTZR() : -1;
    if (angel == 1) cbbEdtSFTSTZR->SetText(QStringLiteral("是"));
    else if (angel == 0) cbbEdtSFTSTZR->SetText(QStringLiteral("否"));
    else SelectOrFirst(cbbEdtSFTSTZR, kPrompt);
    // Going back to 是 brings up the amount held in item_, which is the one from the last read of
    // the form.
    edtEdtGRGBZE->setText(item_ ? Q(item_->GetGRGBZE().ToPlainString()) : QStringLiteral("0"));
}

void TfrmNsrEditView::cbbEdtZFDChange() {
    // The first entry of the list locks the country box; any other place of payment opens it.
    cbbEdtJWZFDGJ->setEnabled(cbbEdtZFD->currentIndex() != 0);
}

void TfrmNsrEditView::cbbEdtSFWZSChange() {
    if (cbbEdtSFWZS->Text() != QStringLiteral("无")) {
        // Locks the whole panel and then empties it, so values that apply only to a person without
        // a domicile are not saved for others.
        SetControlEnable(pnlJNWZSXX, false);
        cbbEdtCSD->SetText(QString());
        edtEdtJWNSRSBH->clear();
        // MinDate is the value ReadDate uses for an emptied box.
        for (auto* d : {dtpEdtSCRJSJ, dtpEdtLHSJ, dtpEdtYJLJSJ}) ShowDate(d, FromQDate(viewfw::MinDate()));
        edtEdtYJLJDD->clear();
        edtEdtRZQX->setText(QStringLiteral("0"));
        for (auto* c : {cbbEdtJNZW, cbbEdtJWZW, cbbEdtZFD}) c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        // This box was locked along with the rest of its panel; left so, the clerk could not
        // change the answer any more.
        cbbEdtSFWZS->setEnabled(true);
        cbbEdtSFWZS->parentWidget()->setEnabled(true);
        return;
    }
    SetControlEnable(pnlJNWZSXX, true);
    // Opening the whole panel opened the country box too, so its own rule is applied again.
    cbbEdtJWZFDGJ->setEnabled(cbbEdtZFD->currentIndex() != 0);
}

void TfrmNsrEditView::lblChangeClick() {
    svcbase::MethodTrace trace("TfrmNsrEditView.lblChangeClick");
    try {
        if (foreign_) {
            // The name moves with the kind: the Chinese name becomes the only name of a domestic
            // person, while a domestic name becomes the Chinese name and leaves the English one
            // empty to be typed.
            edtEdtXM->setText(edtEdtXMZW->text());
            item_->SetXM(TrimmedS(edtEdtXMZW->text()));
        } else {
            edtEdtXMZW->setText(edtEdtXM->text());
            item_->SetXMZW(TrimmedS(edtEdtXM->text()));
            edtEdtXM->clear();
            item_->SetXM("");
        }
        // The form must be read before the kind turns over, because FillLists resets the choices
        // and InitView may hide the panels that are read here. The timer then shows the values
        // again from item_.
        GetDataFromView();
        foreign_ = !foreign_;
        InitView();
        DoFormControlsInit();
        tmrSetData->start();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrEditView::FormMouseWheel(int delta) {
    // Only every eighth wheel event moves the form, which evens out devices that send many small
    // ones. A delta of 120 then gives a step of 24.
    if (++wheel_ % 8 != 0) return;
    const int step = std::abs(delta) / 5;
    // A positive delta is a turn away from the user and scrolls up. The scroll bar itself keeps
    // the value within its range.
    scrlbarRYXX->setValue(scrlbarRYXX->value() + (delta > 0 ? -step : step));
    pnlJBXX->setFocus();
}

bool TfrmNsrEditView::eventFilter(QObject* o, QEvent* e) {
    if (o == pnlRYXX->viewport() && e->type() == QEvent::Wheel) {
        FormMouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
        // The event ends here; passed on, it would make the scroll area scroll by its own measure
        // as well.
        return true;
    }
    // The null test is needed because the filter is installed on the scroll area before
    // BuildCertificatePanel creates the table.
    if (vstZJXX && o == vstZJXX->viewport() &&
        (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)) {
        const QModelIndex at = vstZJXX->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        vstZJXX->viewport()->setCursor(at.isValid() && at.column() == 4 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A release outside the rows has no valid index and is ignored. The event still goes on to
        // the base class, so the table handles its own selection.
        if (e->type() == QEvent::MouseButtonRelease && at.isValid()) vstZJXXClick(at.row(), at.column());
    }
    if (o == lblChange && e->type() == QEvent::MouseButtonRelease) {
        lblChangeClick();
        return true;
    }
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void TfrmNsrEditView::keyPressEvent(QKeyEvent* e) {
    // Enter saves from any field that does not use the key itself. With the button locked it goes
    // to the base class instead.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && btnSave->isEnabled()) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Returning without done leaves the dialog open, which is how a refused close takes effect.
void TfrmNsrEditView::reject() {
    // Escape, "取消" and the title bar's close all come here (QDialog's
    // close event rejects), so each goes through the close question.
    if (!FormCloseQuery()) return;
    // A save from the question closes as a save by the button does.
    done(closeResult_);
}

}  // namespace sheafview
